#pragma once
#include <string_view>

namespace qs {
// A pop-up at the bottom of the screen with one or two lines; beeps, waits
// for any key and puts the screen back.
void MessageBox(std::string_view firstLine, std::string_view secondLine);
}  // namespace qs
