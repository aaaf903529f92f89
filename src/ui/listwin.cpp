/*
 * Runs the modal list and question boxes and the one-line notice on row 4. Both ListWindow forms
 * end in ShowList, which redraws the whole window, waits for a key and moves either the bar or the
 * top row. Each box saves the cells under it before drawing and puts them back before it returns,
 * so boxes can be opened over each other. The notice saves no cells: its flag and text live in
 * Ui(), and GetKey removes it through ClearNotice after the next key.
 */
#include "ui/listwin.h"

#include <algorithm>

#include "model/paths.h"
#include "model/text.h"
#include "platform/cp437.h"
#include "ui/fieldedit.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/state.h"

namespace qs {

namespace {

constexpr int Top = 3, Bottom = 23, Left = 3, Right = 78;
constexpr int FirstRow = Top + 1, LastRow = Bottom - 2;  // the foot row holds the keys
// 21 - 4 + 1 = 18 rows in sight, which is also the step of PgUp and PgDn.
constexpr int Rows = LastRow - FirstRow + 1;
constexpr int Width = Right - Left - 1;
static_assert(Width == ListRowWidth);
constexpr int NoticeRow = 4;

// Cuts or pads with blanks to exactly `width` cells, so that printing the result also wipes what
// stood there before. The width must not be negative: as a size_t it would become huge.
std::string Fit(std::string_view text, int width) {
    std::string s(text.substr(0, static_cast<size_t>(width)));
    s.resize(static_cast<size_t>(width), ' ');
    return s;
}

using RowAt = std::function<const ListRow&(int index)>;

ListChoice ShowList(std::string_view title, int count, const RowAt& rowAt, int start, bool pick,
                    std::string_view keyLine, const std::vector<KeyCode>& extraKeys) {
    // Must come before SaveCells: the notice row lies under this window, and a notice saved with
    // the cells would come back at RestoreCells with its flag already cleared.
    ClearNotice();
    const SavedBlock save = SaveCells(Top, Left, Bottom, Right);
    int bar = count == 0 ? 0 : std::clamp(start, 0, count - 1);
    int first = 0;
    ListChoice choice;
    for (;;) {
        // A pick list shows its bar; a list that is only read has none, and
        // its top row moves by itself.
        if (pick && bar < first) first = bar;
        // Scrolls just far enough to bring the bar into sight. With start 30 of 50 rows, first
        // becomes 30 - 18 + 1 = 13, and the bar stands on the lowest row shown.
        if (pick && bar >= first + Rows) first = bar - Rows + 1;
        ClearBlock(Top, Left, Bottom, Right, Color(ColorRole::Window));
        if (Ui().framesOn) DrawFrame(Top, Left, Bottom, Right, 1, Color(ColorRole::Frame));
        const std::string head = " " + std::string(title) + " ";
        PrintAt(Top, Left + 2, head.substr(0, static_cast<size_t>(ListTitleWidth + 2)), Color(ColorRole::Label));
        for (int i = 0; i < Rows && first + i < count; ++i) {
            const ListRow& row = rowAt(first + i);
            const bool selected = pick && first + i == bar;
            const int attr = selected ? Color(ColorRole::Highlight)
                                      : (row.attr >= 0 ? row.attr : Color(ColorRole::Value));
            // The rest of the row is blank already: only its colour is given.
            const std::string_view text = std::string_view(row.text).substr(0, static_cast<size_t>(Width));
            PrintAt(FirstRow + i, Left + 1, text, attr);
            PaintAttr(FirstRow + i, Left + 1 + static_cast<int>(text.size()), Width - static_cast<int>(text.size()),
                      attr);
        }
        if (count == 0) PrintAt(FirstRow, Left + 2, "(nothing)", Color(ColorRole::Value));
        // Which rows are shown stays in sight; a long key line gives way.
        std::string range;
        if (count > Rows)
            range = "  " + std::to_string(first + 1) + "-" + std::to_string(std::min(first + Rows, count)) + " of " +
                    std::to_string(count);
        // The range takes its cells first and the key line is cut to the rest: "  14-31 of 50"
        // needs 13, which leaves 61 of 74. The padding of the keys is then trimmed so that the
        // range follows them directly.
        const std::string keys = Fit(" " + std::string(keyLine), Width - static_cast<int>(range.size()));
        const std::string foot = range.empty() ? keys : keys.substr(0, keys.find_last_not_of(' ') + 1) + range;
        PrintAt(Bottom - 1, Left + 1, Fit(foot, Width), Color(ColorRole::KeyBar));

        const KeyCode key = GetKey();
        const int last = std::max(count - 1, 0);
        const int lastFirst = std::max(count - Rows, 0);
        // One set of movement keys serves both kinds of list. The bar may go to the last row, but
        // the top row stops where the last screenful begins: with 50 rows, at 49 and 32
        // respectively. An empty list gives 0 for both.
        int& moved = pick ? bar : first;
        const int end = pick ? last : lastFirst;
        if (key == Key::Up)
            moved = std::max(moved - 1, 0);
        else if (key == Key::Down)
            moved = std::min(moved + 1, end);
        else if (key == Key::PgUp)
            moved = std::max(moved - Rows, 0);
        else if (key == Key::PgDn)
            moved = std::min(moved + Rows, end);
        else if (key == Key::Home)
            moved = 0;
        else if (key == Key::End)
            moved = end;
        else if (pick && key == Key::Enter && count > 0) {
            choice.index = bar;
            choice.key = key;
            break;
        } else if (!pick || key == Key::Esc || std::find(extraKeys.begin(), extraKeys.end(), key) != extraKeys.end()) {
            // The movement keys are tested first, so one of them in extraKeys would still move and
            // not close the list. The index stays -1 here; in a read-only list Enter also arrives
            // here.
            choice.key = key;
            break;
        } else {
            Beep();
        }
    }
    RestoreCells(save);
    // Set after Esc and the extra keys as well, so a caller can tell which row such a key was
    // meant for.
    if (pick && count > 0) choice.bar = bar;
    return choice;
}

}  // namespace

ListChoice ListWindow(std::string_view title, const std::vector<ListRow>& rows, int start, bool pick,
                      std::string_view keyLine, const std::vector<KeyCode>& extraKeys) {
    return ShowList(
        title, static_cast<int>(rows.size()), [&rows](int i) -> const ListRow& { return rows[static_cast<size_t>(i)]; },
        start, pick, keyLine, extraKeys);
}

ListChoice ListWindow(std::string_view title, int count, const RowMaker& makeRow, int start, bool pick,
                      std::string_view keyLine, const std::vector<KeyCode>& extraKeys) {
    // Sized once and never grown, because ShowList holds references into it while it draws.
    // ShowList asks for the visible rows again after every key; `known` keeps makeRow from running
    // twice for the same row.
    std::vector<ListRow> made(static_cast<size_t>(std::max(count, 0)));
    std::vector<bool> known(made.size());
    auto rowAt = [&](int i) -> const ListRow& {
        const auto at = static_cast<size_t>(i);
        if (!known[at]) {
            made[at] = makeRow(i);
            known[at] = true;
        }
        return made[at];
    };
    return ShowList(title, count, rowAt, start, pick, keyLine, extraKeys);
}

bool AskText(std::string_view title, std::string_view question, std::string& text) {
    ClearNotice();
    constexpr int BoxTop = 17, BoxBottom = 23, FieldRow = 21, FieldCol = 5, FieldWidth = 60;
    const SavedBlock save = SaveCells(BoxTop, 1, BoxBottom, 80);
    ClearBlock(BoxTop, 1, BoxBottom, 80, Color(ColorRole::Window));
    if (Ui().framesOn) DrawFrame(BoxTop, 1, BoxBottom, 80, 1, Color(ColorRole::Frame));
    PrintAt(BoxTop, 4, title, Color(ColorRole::Label));
    PrintAt(BoxTop + 2, 5, question, -1);
    PrintAt(BoxBottom - 1, 5, "Enter=Take it  Esc=Leave it", Color(ColorRole::KeyBar));
    PaintAttr(FieldRow, FieldCol, FieldWidth, Color(ColorRole::Highlight));
    // The editing is done on a copy, so the caller's text is untouched unless Enter ends it.
    std::string typed = text;
    KeyCode key = 0;
    constexpr uint32_t Mode = InputMode::InsToggles | InputMode::BeepOnRefuse;
    EditField(typed, FieldWidth, key, FieldRow, FieldCol, KeyBit::Enter | KeyBit::Esc, KeyBit::Enter, Mode,
              FieldRules{});
    RestoreCells(save);
    if (key != Key::Enter) return false;
    text = typed;
    return true;
}

int AskChoice(std::string_view title, std::string_view question, const std::vector<std::string>& options) {
    ClearNotice();
    constexpr int BoxBottom = 23, OptionCol = 7, OptionWidth = 68;
    // Options beyond the fourth are neither shown nor selectable. With none there is nothing to
    // ask, and the result is the same -1 as after Esc.
    const int count = std::clamp(static_cast<int>(options.size()), 0, 4);
    if (count == 0) return -1;
    // The foot of the box is fixed and the top rises with the count: 4 options give top 14, the
    // question on row 16, the options on rows 17 to 20 and the keys on row 22.
    const int top = BoxBottom - count - 5;
    const SavedBlock save = SaveCells(top, 1, BoxBottom, 80);
    ClearBlock(top, 1, BoxBottom, 80, Color(ColorRole::Window));
    if (Ui().framesOn) DrawFrame(top, 1, BoxBottom, 80, 1, Color(ColorRole::Frame));
    PrintAt(top, 4, title, Color(ColorRole::Label));
    PrintAt(top + 2, 5, question, -1);
    PrintAt(BoxBottom - 1, 5, "Enter=Take it  Esc=Leave it  Up/Down=Another  or its first letter",
            Color(ColorRole::KeyBar));
    HideCursor();
    int bar = 0;
    int chosen = -1;
    for (;;) {
        for (int i = 0; i < count; ++i)
            PrintAt(top + 3 + i, OptionCol, Fit(" " + options[static_cast<size_t>(i)], OptionWidth),
                    i == bar ? Color(ColorRole::Highlight) : Color(ColorRole::Value));
        const KeyCode key = GetKey();
        if (key == Key::Up || key == Key::ShiftTab) {
            // Adding count before the modulo keeps the value from going negative: with 3 options,
            // Up from 0 gives (0 + 2) % 3 = 2.
            bar = (bar + count - 1) % count;
        } else if (key == Key::Down || key == Key::Tab) {
            bar = (bar + 1) % count;
        } else if (key == Key::Home || key == Key::PgUp) {
            bar = 0;
        } else if (key == Key::End || key == Key::PgDn) {
            bar = count - 1;
        } else if (key == Key::Enter) {
            chosen = bar;
            break;
        } else if (key == Key::Esc) {
            break;
        } else {
            // The case of the letter does not matter. When two options begin with the same letter
            // the earlier one is taken, so the later one can only be reached with the bar.
            int letter = -1;
            if (key > 0 && key < 256)
                for (int i = 0; i < count && letter < 0; ++i) {
                    const std::string& o = options[static_cast<size_t>(i)];
                    if (!o.empty() &&
                        UpperAscii(std::string(1, o[0])) == UpperAscii(std::string(1, static_cast<char>(key))))
                        letter = i;
                }
            if (letter >= 0) {
                chosen = letter;
                break;
            }
            Beep();
        }
    }
    RestoreCells(save);
    return chosen;
}

std::string FitName(std::string_view before, std::string_view name, std::string_view after, int width) {
    // Only the name is shortened. If the words around it already exceed the width, room is 0 and
    // the result is still wider than asked for.
    const int room = std::max(width - static_cast<int>(before.size() + after.size()), 0);
    return std::string(before) + CutInMiddle(name, static_cast<size_t>(room)) + std::string(after);
}

void ShowNotice(std::string_view text) {
    // One leading blank and 76 cells of text fill columns 2 to 78, the same cells ClearNotice
    // blanks. A shorter notice therefore covers a longer one completely.
    PrintAt(NoticeRow, 2, Fit(" " + std::string(text), NoticeWidth + 1), Color(ColorRole::KeyBar));
    Ui().noticeShown = true;
    Ui().noticeText = std::string(text);
}

void ShowNameRefused(std::string_view name) {
    const std::string why = ForbiddenInDosName(name);
    ShowNotice(FitName(
        "\"", name,
        why.empty() ? "\" is not a valid file name, so it cannot be opened." : "\" cannot be opened: " + why + ".",
        NoticeWidth));
}

void RedrawNotice() {
    // Passes a copy, since ShowNotice assigns to noticeText while its argument is still a view.
    if (Ui().noticeShown) ShowNotice(std::string(Ui().noticeText));
}

void ClearNotice() {
    // GetKey calls this after every key, so without the test it would blank row 4 each time, even
    // where a window has drawn there.
    if (!Ui().noticeShown) return;
    Ui().noticeShown = false;
    ClearBlock(NoticeRow, 2, NoticeRow, 78, Color(ColorRole::Window));
}

}  // namespace qs
