// The moving-bar menu of the title screen.
#pragma once
#include <string>
#include <vector>

#include "platform/keycodes.h"

namespace qs {

struct MenuItem {
    std::string text;
    int disabled = 0;  // negative: disabled
    int help = 0;      // help shown on F1
};

// Runs the menu until an item is chosen (returns 13) or Esc (27); the bar's
// item is left in selection (1-based).
KeyCode MenuSelect(const std::vector<MenuItem>& items, int& selection);

}  // namespace qs
