// The state the whole program shares, owned by start-up and the main menu.
#pragma once
#include <array>
#include <string>

#include "model/cnf_state.h"
#include "ui/screen.h"

namespace qs {

struct ShellState {
    std::string cnfName;                 // current .CNF file
    CnfState cnfState = CnfState::None;
    // The program's own directory (with a trailing separator, or empty): where
    // new files go and bare names are looked for.
    std::string programDir;
    std::string browseDrive;             // "C:"
    std::string browseDir;               // "\\" for the root
    std::array<SavedCell, ScreenCells> screenSave{};
    int savedCursorRow = 1;
    int menuSelection = 1;
};

ShellState& Shell();
void ResetShellState();

}  // namespace qs
