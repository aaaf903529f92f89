// A framed window that lists rows of text and lets the user pick one: the
// line list of a script, the uses of a label, what a save would change.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keycodes.h"

namespace qs {

// The cells of a row of the list window, and of its title with the blanks
// around it.
constexpr int ListRowWidth = 74;
constexpr int ListTitleWidth = ListRowWidth - 4;

struct ListRow {
    std::string text;  // CP437; cut to the window
    int attr = -1;     // the row's colour; -1: the window's own
};

struct ListChoice {
    int index = -1;   // the row chosen with Enter; -1: none
    KeyCode key = 0;  // the key that closed the window (Enter, Esc, or one of `extraKeys`)
    int bar = -1;     // a pick list: the row the bar stood on when it closed
};

// Shows the rows in a window over rows 3-23 with the title in its top
// frame and a key line at its foot, the bar on row `start`; arrows, PgUp/PgDn,
// Home/End move the bar; Enter chooses, Esc (and any of `extraKeys`) closes.
// With `pick` false, the rows are only read: there is no bar, the same keys
// scroll them (the arrows by a row), and any other key closes.
// The cells under the window are put back.
ListChoice ListWindow(std::string_view title, const std::vector<ListRow>& rows, int start, bool pick,
                      std::string_view keyLine, const std::vector<KeyCode>& extraKeys = {});
// The same for `count` rows made as they come into sight, each once: a list
// of every line of a script shows a screenful of them.
using RowMaker = std::function<ListRow(int index)>;
ListChoice ListWindow(std::string_view title, int count, const RowMaker& makeRow, int start, bool pick,
                      std::string_view keyLine, const std::vector<KeyCode>& extraKeys = {});

// Asks for a line of text in a framed box at the foot of the screen; true
// when Enter took it (`text` is then what was typed), false after Esc.
bool AskText(std::string_view title, std::string_view question, std::string& text);

// Asks which of a few options (at most 4) to take, in a framed box at the
// foot of the screen, the bar on the first: Up, Down and Tab move it, Enter
// takes the option under it, and the first letter of an option takes that
// one at once. Returns the option's index, or -1 after Esc.
int AskChoice(std::string_view title, std::string_view question, const std::vector<std::string>& options);

// The cells a notice has on row 4.
constexpr int NoticeWidth = 76;

// A title, row or notice of `width` cells: the text around a name (a path,
// a typed text) stays whole and the name gives way in its middle.
std::string FitName(std::string_view before, std::string_view name, std::string_view after, int width);

// A short text on row 4, the row no form uses, saying why a key did
// nothing; it goes at the next key and needs none of its own.
void ShowNotice(std::string_view text);
// The notice of a name F2 cannot open, with what is wrong with it.
void ShowNameRefused(std::string_view name);
// Draws the notice again over a screen drawn anew since it was shown.
void RedrawNotice();
// Removes the notice now (the keyboard does so at the next key).
void ClearNotice();

}  // namespace qs
