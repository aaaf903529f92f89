#include "ui/msgbox.h"

#include <string>

#include "platform/cp437.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/state.h"

namespace qs {

namespace {

// Columns 6-75: a blank inside each side of the frame.
constexpr std::size_t LineRoom = 70;

// A line too long for the box keeps its first words and the end of the rest.
// A message names its file last, so what is cut is the start of the path and
// the file's own name stays.
std::string FitLine(std::string_view line) {
    if (line.size() <= LineRoom) return std::string(line);
    const std::size_t blank = line.find_last_of(' ', LineRoom / 2);
    const std::size_t lead = blank == std::string_view::npos ? 0 : blank + 1;
    return std::string(line.substr(0, lead)) + CutKeepingEnd(line.substr(lead), LineRoom - lead);
}

}  // namespace

void MessageBox(std::string_view firstLine, std::string_view secondLine) {
    bool twoLines = false;
    for (char c : secondLine)
        if (c != ' ' && c != '\0') twoLines = true;
    int top = twoLines ? 18 : 19;
    // The script editor's free-memory figure ends a column right of the box:
    // its last digit left beside the corner would read as a figure of its
    // own, so the box hides the part it does not cover as well.
    const UiState& ui = Ui();
    const int right = ui.figureRow >= top && ui.figureRow <= 23 && ui.figureCol + 4 > 77 ? ui.figureCol + 4 : 77;
    const SavedBlock save = SaveCells(top, 4, 23, right);
    if (right > 77) ClearBlock(ui.figureRow, 78, ui.figureRow, right, Color(11));
    ClearBlock(top, 4, 23, 77, Color(11));
    if (Ui().framesOn) DrawFrame(top, 4, 23, 77, 1, Color(4));
    PrintAt(top + 2, 6, FitLine(firstLine), -1);
    if (twoLines) PrintAt(21, 6, FitLine(secondLine), -1);
    Tone(4096, 10);
    GetKey();
    RestoreCells(save);
}

}  // namespace qs
