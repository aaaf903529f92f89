// What the shell keeps for one run. None of it is process-wide: start-up
// owns the ShellState, and the menu's state travels in the edit session.
#pragma once
#include <array>
#include <string>

#include "model/cnf_state.h"
#include "ui/screen.h"

namespace qs {

// Where the file listing starts.
struct BrowsePlace {
    std::string drive;  // "C:"
    std::string dir;    // "\\" for the root
};

// What the main menu works on from one choice to the next: the
// configuration named or chosen last, where the file listing starts, and
// the item the bar stands on.
struct MenuState {
    std::string cnfName;
    CnfState cnfState = CnfState::None;
    BrowsePlace browse;
    int selection = 1;
};

// What start-up finds and the way out needs: the program's own directory
// (with a trailing separator, or empty), where new files go and bare names
// are looked for; and the screen and cursor row found at start, put back at
// exit.
struct ShellState {
    std::string programDir;
    std::array<SavedCell, ScreenCells> screenSave{};
    int savedCursorRow = 1;
};

}  // namespace qs
