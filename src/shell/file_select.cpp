#include "shell/file_select.h"

#include <iterator>
#include <string>

#include "model/cnf_state.h"
#include "model/paths.h"
#include "model/text.h"
#include "platform/cp437.h"
#include "shell/dirops.h"
#include "shell/shell_state.h"
#include "ui/keys.h"
#include "ui/msgbox.h"
#include "ui/screen.h"

namespace qs {

namespace {

constexpr int VisibleRows = 7;
constexpr int VisibleCols = 5;
constexpr int Visible = VisibleRows * VisibleCols;  // also what PgUp and PgDn move

// The rows under the list end where its box does.
constexpr int RowEnd = 77;
constexpr int CountRow = 7, CountCol = 7;
constexpr int NameRow = 19, NameCol = 18;
constexpr int PathRow = 20, PathCol = 11;
const std::string PathLabel = "Path : ";

// Writes a text that may not fit between the column and the end of the row:
// the row is cleared first, so nothing of a longer text before it remains,
// and a text too long keeps its end.
void PrintToRowEnd(int row, int col, std::string_view text, int attr) {
    ClearBlock(row, col, row, RowEnd, -1);
    PrintAt(row, col, CutKeepingEnd(text, static_cast<std::size_t>(RowEnd - col + 1)), attr);
}

void ShowPath(std::string_view shownPath) {
    PrintAt(PathRow, PathCol, PathLabel, -1);
    PrintToRowEnd(PathRow, PathCol + static_cast<int>(PathLabel.size()), Utf8ToCp437Display(shownPath), -1);
}

void DrawListFrame() {
    int c = Color(ColorRole::Frame);
    std::string top = "\xDA" + std::string(70, '\xC4') + "\xBF";
    std::string bottom = "\xC0" + std::string(70, '\xC4') + "\xD9";
    PrintAt(9, 6, top, c);
    PrintAt(17, 6, bottom, c);
    for (int r = 10; r <= 16; ++r) {
        PrintAt(r, 6, "\xB3", c);
        PrintAt(r, 77, "\xB3", c);
    }
    ClearBlock(10, 7, 16, 76, Color(ColorRole::MenuItem));
}

void DrawEntries(const EntryList& list, int top, int current) {
    int n = static_cast<int>(list.size());
    for (int c = 0; c < VisibleCols; ++c)
        for (int r = 0; r < VisibleRows; ++r) {
            int e = top + VisibleRows * c + r;
            int row = 10 + r, col = 8 + 14 * c;
            if (e <= n)
                PrintAt(row, col, list[static_cast<size_t>(e - 1)].shown,
                        e == current ? Color(ColorRole::MenuBar) : Color(ColorRole::MenuItem));
            else
                PrintAt(row, col, std::string(EntryWidth, ' '), Color(ColorRole::MenuItem));
        }
    PrintToRowEnd(NameRow, NameCol, Utf8ToCp437Display(list[static_cast<size_t>(current - 1)].name),
                  Color(ColorRole::StatusLine));
}

// The first entry shown moves by whole columns of the window (they fill top
// to bottom), so it always heads a column, and no further than it must to
// show the current one.
void KeepInView(int current, int& top) {
    while (current - top >= Visible) top += VisibleRows;
    while (current < top) top -= VisibleRows;
}

// The first entry shown when the last page is full: the furthest PgDn scrolls.
int LastPageTop(int n) {
    if (n <= Visible) return 1;
    return 1 + (n - Visible + VisibleRows - 1) / VisibleRows * VisibleRows;
}

unsigned char FoldCase(int c) { return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }

// A typed character moves the bar to the next entry beginning with it,
// going round past the last; 0 when there is none.
int NextStartingWith(const EntryList& list, int current, KeyCode key) {
    const int n = static_cast<int>(list.size());
    for (int step = 1; step <= n; ++step) {
        const int e = (current - 1 + step) % n + 1;
        const std::string& shown = list[static_cast<size_t>(e - 1)].shown;
        if (FoldCase(static_cast<unsigned char>(shown[0])) == FoldCase(key)) return e;
    }
    return 0;
}

bool IsTypedCharacter(KeyCode key) { return key >= ' ' && key <= 0xFE && key != 0x7F; }

}  // namespace

// The list window: returns the key that ended it and the entry under the bar.
KeyCode FileListWindow(const EntryList& list, int& chosen) {
    int n = static_cast<int>(list.size());
    PrintToRowEnd(CountRow, CountCol, IntToStr(static_cast<int16_t>(n > 9999 ? 9999 : n)) + " file(s) found",
                  Color(ColorRole::StatusLine));
    PrintAt(NameRow, 7, "Filename : ", Color(ColorRole::StatusLine));
    PrintAt(24, 5, "Use cursor keys to select file then press <ENTER>", Color(ColorRole::StatusLine));
    DrawListFrame();
    int top = 1, current = 1;
    for (;;) {
        DrawEntries(list, top, current);
        chosen = current;
        KeyCode key = GetKey();
        if (key == Key::Down) {
            if (current < n) ++current;
        } else if (key == Key::Up) {
            if (current > 1) --current;
        } else if (key == Key::Left) {
            current = current <= VisibleRows ? 1 : current - VisibleRows;
        } else if (key == Key::Right) {
            current = current + VisibleRows > n ? n : current + VisibleRows;
        } else if (key == Key::Home) {
            current = top = 1;
        } else if (key == Key::End) {
            current = n;
        } else if (key == Key::PgDn) {
            current = current + Visible > n ? n : current + Visible;
            top = top + Visible > LastPageTop(n) ? LastPageTop(n) : top + Visible;
        } else if (key == Key::PgUp) {
            current = current - Visible < 1 ? 1 : current - Visible;
            top = top - Visible < 1 ? 1 : top - Visible;
        } else if (IsTypedCharacter(key)) {
            const int next = NextStartingWith(list, current, key);
            if (next == 0)
                Beep();
            else
                current = next;
        } else {
            return key;
        }
        KeepInView(current, top);
    }
}

bool FileSelect(BrowsePlace& from, std::string& name, std::string_view pattern) {
    ClearBlock(5, 4, 24, 75, 0x07);
    std::string browse = from.drive + EnsureTrailing(from.dir, "\\");
    for (;;) {
        std::string spec = browse + std::string(pattern);
        std::string shown = browse.empty() ? browse : browse.substr(0, browse.size() - 1);
        size_t lastSep = shown.rfind('\\');
        std::string parent = lastSep == std::string::npos ? browse : shown.substr(0, lastSep + 1);
        ShowPath(shown);

        EntryList list, dirList;
        ListDirectory(list, dirList, spec);
        int files = static_cast<int>(list.size());
        int extra = 0;
        if (browse.size() > 3) {
            list.push_back(MakeEntry("\\"));
            list.push_back(MakeEntry(".."));
            extra = 2;
        }
        int dirs = static_cast<int>(dirList.size());
        list.insert(list.end(), std::make_move_iterator(dirList.begin()), std::make_move_iterator(dirList.end()));
        for (const char d : DriveLetters()) list.push_back(MakeEntry(std::string(1, d) + ":"));

        SetCursor(7, 1, false, 6, 7);
        int chosen = 1;
        KeyCode key;
        do {
            key = FileListWindow(list, chosen);
        } while (key != Key::Enter && key != Key::Esc);
        if (key == Key::Esc) return false;

        const FileEntry& entry = list[static_cast<size_t>(chosen - 1)];
        // A host name may hold a "\", which in a DOS path splits it into a
        // directory and a name: another file would be opened and written.
        const bool named = chosen <= files || (chosen > files + extra && chosen <= files + extra + dirs);
        if (named && entry.name.find('\\') != std::string::npos) {
            MessageBox(" " + Utf8ToCp437Display(entry.name) + " cannot be opened:",
                       " a DOS path cannot hold a name with \"\\\" in it. Rename it on the host.");
            continue;
        }
        if (chosen > files + extra + dirs) {
            browse = entry.name + EnsureTrailing(CurrentDir(entry.name), "\\");
        } else if (extra && chosen == files + 2) {
            browse = parent;
        } else if (extra && chosen == files + 1) {
            browse = browse.substr(0, 3);
        } else if (chosen > files) {
            browse += entry.name + "\\";
        } else {
            name = browse + entry.name;
            from.drive = browse.substr(0, 2);
            std::string dir = browse.size() > 2 ? browse.substr(2) : "\\";
            if (dir.size() > 1 && dir.back() == '\\') dir.pop_back();
            from.dir = dir;
            return true;
        }
    }
}

}  // namespace qs
