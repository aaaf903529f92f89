#include "ui/msgbox.h"

#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/state.h"

namespace qs {

void MessageBox(std::string_view firstLine, std::string_view secondLine) {
    bool twoLines = false;
    for (char c : secondLine)
        if (c != ' ' && c != '\0') twoLines = true;
    int top = twoLines ? 18 : 19;
    const SavedBlock save = SaveCells(top, 4, 23, 77);
    ClearBlock(top, 4, 23, 77, Color(11));
    if (Ui().framesOn) DrawFrame(top, 4, 23, 77, 1, Color(4));
    PrintAt(top + 2, 6, firstLine, -1);
    if (twoLines) PrintAt(21, 6, secondLine, -1);
    Tone(4096, 10);
    GetKey();
    RestoreCells(save);
}

}  // namespace qs
