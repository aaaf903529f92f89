// Whether a file's bytes look like text at all: a script or a configuration
// is text, and a binary opened as one shows only undefined lines.
#pragma once
#include <string>
#include <string_view>

namespace qs {

// Empty when the bytes read as text; otherwise what they look like, as a
// phrase for a question or a warning ("it holds 12 NUL bytes", "900 of its
// 1000 bytes are control characters"). Text is judged up to the end mark
// (1Ah), after which a text file may carry a record of its own, unless what
// follows the mark is most of the file.
std::string NotTextReason(std::string_view bytes);

}  // namespace qs
