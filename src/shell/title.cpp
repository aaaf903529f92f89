/*
 * Draws the title screen and runs the main menu loop, which leads from a menu choice, through the
 * file listing if need be, into the configuration editor. The loop repaints the whole screen on
 * each pass, so whatever the editor or the listing left there is covered. The configuration's name
 * and state, the bar's position and the edits live in the caller's session, so they carry over
 * from one pass to the next.
 */
#include "shell/title.h"

#include <cstdio>
#include <string>
#include <vector>

#include "config/config_editor.h"
#include "model/paths.h"
#include "platform/clock.h"
#include "shell/file_select.h"
#include "shell/shell_state.h"
#include "ui/helpwin.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/state.h"

namespace qs {

namespace {

// The remainder is taken twice so that a negative value still gives two digits: 2024 gives "24",
// and -5 gives "95".
std::string TwoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", ((v % 100) + 100) % 100);
    return buf;
}

std::vector<MenuItem> MainMenuItems(const MenuState& menu) {
    return {
        {" Edit Current .CNF File", menu.cnfState == CnfState::Loaded ? 0 : -1, 205},
        {" Create NEW .CNF File", 0, 207},
        {" Edit existing .CNF File", 0, 209},
    };
}

}  // namespace

void StatusIndicators(bool on) {
    if (!Ui().framesOn) return;
    ClockDisplay(25, 5, Color(ColorRole::StatusLine), on ? 1 : 0);
    LockKeyDisplay(25, 55, Color(ColorRole::StatusLine), on ? 1 : 0);
}

void DrawTitleScreen() {
    HideCursor();
    ClearBlock(1, 1, 25, 80, Color(ColorRole::Label));
    if (Ui().framesOn) DrawFrame(1, 1, 25, 80, 2, Color(ColorRole::Frame));
    PrintAt(2, 28, "Querioscan Editor v1.01", Color(ColorRole::Title));
    ClearBlock(5, 6, 24, 75, Color(ColorRole::MenuWindow));
    std::string separator = "\xC7" + std::string(68, '\xC4') + "\xB6";
    if (Ui().framesOn) {
        DrawFrame(5, 6, 24, 75, 4, -1);
        TimeOfDay t = CurrentTimeOfDay();
        CalendarDate d = CurrentDate();
        PrintAt(25, 4, " " + FormatClock(t.hours, t.minutes, t.seconds) + " ", Color(ColorRole::StatusLine));
        PrintAt(25, 17, " " + TwoDigits(d.month) + "-" + TwoDigits(d.day) + "-" + TwoDigits(d.year) + " ",
                Color(ColorRole::StatusLine));
        PrintAt(25, 48, " caps:      num:      ins:     ", Color(ColorRole::StatusLine));
    } else {
        // Without frames the two joining characters become blanks, so the line keeps its 70 cells,
        // columns 6 to 75.
        separator.front() = ' ';
        separator.back() = ' ';
    }
    PrintAt(7, 6, separator, -1);
    PrintAt(24, 7, "   Use arrow keys to move bar, press ENTER to select, ESC to exit   ", Color(ColorRole::MenuHint));
    StatusIndicators(true);
    KeySet accept, exitKeys;
    FieldView menu;
    KeyBar(accept, exitKeys, KeyBarContext::MainMenu, menu);
    std::string title = "Main Menu";
    // Centred on column 40: nine characters, halved to 4, start at column 36.
    PrintAt(6, 40 - static_cast<int>(title.size()) / 2, title, Color(ColorRole::MenuHeading));
    PaintAttr(6, 59, 16, Color(ColorRole::MenuItem));
}

void MainLoop(EditSession& session) {
    MenuState& menu = session.menu;
    for (;;) {
        std::vector<MenuItem> items = MainMenuItems(menu);
        DrawTitleScreen();
        int chosen;
        KeyCode key;
        // A file named on the command line opens without a menu key. If the state is still
        // CommandLine on the next pass, it opens again.
        if (menu.cnfState == CnfState::CommandLine) {
            chosen = 1;
            key = Key::Enter;
        } else {
            key = MenuSelect(items, menu.selection);
            chosen = menu.selection;
        }
        if (key == Key::Esc) return;
        // Esc in the file listing goes back to the menu and opens nothing.
        if (chosen == 3) {
            // A cancelled listing skips the state change below, so an earlier configuration stays
            // as it was.
            if (!FileSelect(menu.browse, menu.cnfName, "*.CNF")) continue;
            menu.cnfState = CnfState::Loaded;
        }
        if (chosen == 2) {
            menu.cnfName.clear();
            menu.cnfState = CnfState::None;
        }
        // A new file has state None as well, so it is tested by its choice; item 1 with state None
        // only redraws the menu.
        if (chosen == 2 || menu.cnfState != CnfState::None) {
            // The levels of the configuration edited before are closed.
            session.scripts = ScriptSession{};
            ConfigEditor(session.config, menu.cnfName, menu.cnfState);
        }
    }
}

}  // namespace qs
