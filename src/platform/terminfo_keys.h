// The key sequences that the current terminal's terminfo entry names, for
// the key decoder to try before its own knowledge of the usual forms.
#pragma once
#include <vector>

#include "platform/keydecode.h"

namespace qs {

// Reads the key capabilities of the terminal set up by setupterm or initscr
// (empty when there is none). Absent and cancelled capabilities are left
// out, and so is every sequence that does not begin with ESC.
std::vector<KeySequence> BuildTerminfoKeyTable();

}  // namespace qs
