// Choosing a .CNF file from a directory listing.
#pragma once
#include <string>
#include <string_view>

#include "shell/shell_state.h"

namespace qs {
// Lists the files matching the pattern, the root and parent entries, the
// subdirectories and the drives, starting at `from`; true when a file was
// chosen (name set, and `from` moved to its directory for the next time).
bool FileSelect(BrowsePlace& from, std::string& name, std::string_view pattern);
}  // namespace qs
