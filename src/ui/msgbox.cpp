#include "ui/msgbox.h"

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/state.h"

namespace qs {

namespace {

// Columns 6-75: a blank inside each side of the frame.
constexpr std::size_t LineRoom = 70;

// The lines a text takes in the box. A message names its file last, so a
// name too long for what is left after the words before it keeps its end
// (the start of the path goes, the file's own name stays); any other text
// too long goes on in the next line at a blank, so no sentence is cut.
std::vector<std::string> FitLines(std::string_view line) {
    std::vector<std::string> out;
    std::string rest(line);
    while (rest.size() > LineRoom) {
        const std::size_t last = rest.find_last_of(' ');
        const std::size_t lead = last == std::string::npos ? 0 : last + 1;
        if (lead <= LineRoom / 2) {
            out.push_back(rest.substr(0, lead) + CutKeepingEnd(std::string_view(rest).substr(lead), LineRoom - lead));
            return out;
        }
        const std::size_t blank = rest.find_last_of(' ', LineRoom);
        // A blank only at the very start: there is no word to break at.
        if (blank == 0 || blank == std::string::npos) {
            out.push_back(CutKeepingEnd(rest, LineRoom));
            return out;
        }
        out.push_back(rest.substr(0, blank));
        const std::size_t next = rest.find_first_not_of(' ', blank);
        if (next == std::string::npos) return out;
        rest = " " + rest.substr(next);
    }
    out.push_back(std::move(rest));
    return out;
}

// Beyond this the box would cover the page it was opened on.
constexpr std::size_t MaxLines = 4;

}  // namespace

void MessageBox(std::string_view firstLine, std::string_view secondLine) {
    bool twoLines = false;
    for (char c : secondLine)
        if (c != ' ' && c != '\0') twoLines = true;
    std::vector<std::string> lines = FitLines(firstLine);
    if (twoLines)
        for (std::string& l : FitLines(secondLine)) lines.push_back(std::move(l));
    if (lines.size() > MaxLines) lines.resize(MaxLines);
    const int count = static_cast<int>(lines.size());
    // The last line stays on row 21 and the box grows upwards.
    const int top = 20 - count;
    // The script editor's free-memory figure ends a column right of the box:
    // its last digit left beside the corner would read as a figure of its
    // own, so the box hides the part it does not cover as well.
    const UiState& ui = Ui();
    const int right = ui.figureRow >= top && ui.figureRow <= 23 && ui.figureCol + 4 > 77 ? ui.figureCol + 4 : 77;
    const SavedBlock save = SaveCells(top, 4, 23, right);
    if (right > 77) ClearBlock(ui.figureRow, 78, ui.figureRow, right, Color(ColorRole::Window));
    ClearBlock(top, 4, 23, 77, Color(ColorRole::Window));
    if (Ui().framesOn) DrawFrame(top, 4, 23, 77, 1, Color(ColorRole::MenuWindow));
    for (int i = 0; i < count; ++i) PrintAt(top + 2 + i, 6, lines[static_cast<std::size_t>(i)], -1);
    Tone(4096, 10);
    GetKey();
    RestoreCells(save);
}

}  // namespace qs
