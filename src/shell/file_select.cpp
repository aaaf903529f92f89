#include "shell/file_select.h"

#include <string>

#include "config/cnf_state.h"
#include "shell/dirops.h"
#include "shell/shell_state.h"
#include "ui/keys.h"
#include "ui/paths.h"
#include "ui/screen.h"
#include "ui/text.h"

namespace qs {

namespace {

constexpr int VisibleRows = 7;
constexpr int VisibleCols = 5;
constexpr int Visible = VisibleRows * VisibleCols;

void DrawListFrame() {
    int c = Color(1);
    std::string top = "\xDA" + std::string(70, '\xC4') + "\xBF";
    std::string bottom = "\xC0" + std::string(70, '\xC4') + "\xD9";
    PrintAt(9, 6, top, c);
    PrintAt(17, 6, bottom, c);
    for (int r = 10; r <= 16; ++r) {
        PrintAt(r, 6, "\xB3", c);
        PrintAt(r, 77, "\xB3", c);
    }
    ClearBlock(10, 7, 16, 76, Color(6));
}

void DrawEntries(const EntryList& list, int top, int current) {
    int n = static_cast<int>(list.size());
    for (int c = 0; c < VisibleCols; ++c)
        for (int r = 0; r < VisibleRows; ++r) {
            int e = top + VisibleRows * c + r;
            int row = 10 + r, col = 8 + 14 * c;
            if (e <= n)
                PrintAt(row, col, list[static_cast<size_t>(e - 1)].shown, e == current ? Color(7) : Color(6));
            else
                PrintAt(row, col, std::string(EntryWidth, ' '), Color(6));
        }
    PrintAt(19, 18, list[static_cast<size_t>(current - 1)].shown, Color(2));
}

}  // namespace

// The list window: returns the key that ended it and the entry under the bar.
KeyCode FileListWindow(const EntryList& list, int& chosen) {
    int n = static_cast<int>(list.size());
    PrintAt(7, 7, IntToStr(static_cast<int16_t>(n > 9999 ? 9999 : n)) + " file(s) found", Color(2));
    PrintAt(19, 7, "Filename : ", Color(2));
    PrintAt(24, 5, "Use cursor keys to select file then press <ENTER>", Color(2));
    DrawListFrame();
    int top = 1, current = 1;
    for (;;) {
        DrawEntries(list, top, current);
        chosen = current;
        KeyCode key = GetKey();
        if (key == Key::Down) {
            if (current < n) {
                ++current;
                if (current - top >= Visible) top += VisibleRows;
            }
        } else if (key == Key::Up) {
            if (current > 1) {
                --current;
                if (current < top) top -= VisibleRows;
            }
        } else if (key == Key::Left) {
            if (current <= VisibleRows) {
                top = 1;
                current = 1;
            } else {
                current -= VisibleRows;
                if (current < top) top -= VisibleRows;
            }
        } else if (key == Key::Right) {
            current = current + VisibleRows > n ? n : current + VisibleRows;
            while (current - top >= Visible) top += VisibleRows;
        } else {
            return key;
        }
    }
}

bool FileSelect(std::string& name, std::string_view pattern) {
    ShellState& sh = Shell();
    ClearBlock(5, 4, 24, 75, 0x07);
    std::string browse = sh.browseDrive + EnsureTrailing(sh.browseDir, "\\");
    for (;;) {
        std::string spec = browse + std::string(pattern);
        std::string allSpec = browse + "*.*";
        std::string shown = browse.empty() ? browse : browse.substr(0, browse.size() - 1);
        size_t lastSep = shown.rfind('\\');
        std::string parent = lastSep == std::string::npos ? browse : shown.substr(0, lastSep + 1);
        PrintAt(20, 11, "Path : " + shown + std::string(32, ' '), -1);

        EntryList list;
        int files = ListFiles(list, spec);
        int extra = 0;
        if (browse.size() > 3) {
            list.push_back(MakeEntry("\\"));
            list.push_back(MakeEntry(".."));
            extra = 2;
        }
        int dirs = ListDirs(list, allSpec);
        char lastDrive = LastDriveLetter();
        for (char d = 'A'; d <= lastDrive; ++d) {
            list.push_back(MakeEntry(std::string(1, d) + ":"));
        }

        SetCursor(7, 1, false, 6, 7);
        int chosen = 1;
        KeyCode key;
        do {
            key = FileListWindow(list, chosen);
        } while (key != Key::Enter && key != Key::Esc);
        if (key == Key::Esc) return false;

        const FileEntry& entry = list[static_cast<size_t>(chosen - 1)];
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
            sh.browseDrive = browse.substr(0, 2);
            std::string dir = browse.size() > 2 ? browse.substr(2) : "\\";
            if (dir.size() > 1 && dir.back() == '\\') dir.pop_back();
            sh.browseDir = dir;
            sh.cnfState = CnfState::Loaded;
            return true;
        }
    }
}

}  // namespace qs
