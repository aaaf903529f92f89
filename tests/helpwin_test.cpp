// Help windows, the save prompt, the key bar and the form display helpers,
// driven by scripted keys against the cell buffer and the real tables. The
// screen starts filled with a pattern in which every cell differs, so that a
// pop-up that puts back a single wrong cell shows up.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/tables.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "platform/video.h"
#include "ui/helpwin.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/state.h"

namespace qs {
namespace {

using Screen = std::vector<VideoCell>;

// Copies the cells, so a snapshot stays as it was while later code goes on drawing into the live
// buffer.
Screen Snapshot() { return Screen(Video().cells, Video().cells + ScreenCells); }

// Compares character and colour of each cell and stops at the first difference, so a wrong window
// gives one failure message and not hundreds. The position is reported counting from 1, as the
// rows and columns in the tests are: with 80 columns, index 85 is row 2, column 6.
bool SameScreen(const Screen& a, const Screen& b) {
    for (int i = 0; i < ScreenCells; ++i)
        if (a[i].ch != b[i].ch || a[i].attr != b[i].attr) {
            ADD_FAILURE() << "cell differs at row " << i / ScreenCols + 1 << " col " << i % ScreenCols + 1;
            return false;
        }
    return true;
}

// Reads count cells in buffer order from the given place. Nothing stops it at the end of a row, so
// a count that is too large goes on into the next row.
std::string TextIn(const Screen& s, int row, int col, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out.push_back(static_cast<char>(s[CellIndex(row, col) + i].ch));
    return out;
}
uint8_t AttrIn(const Screen& s, int row, int col) { return s[CellIndex(row, col)].attr; }
uint8_t CharIn(const Screen& s, int row, int col) { return s[CellIndex(row, col)].ch; }

// The screen as it stands each time a key is about to be read.
std::vector<Screen> g_shots;
// Hooked in by SetUp. Since one shot is added per wait for a key, g_shots[0] is the screen before
// the first scripted key, g_shots[1] the screen that the first key led to, and the number of shots
// tells how many keys were waited for.
void TakeShot() { g_shots.push_back(Snapshot()); }

// An entry without a line break is returned whole: find then gives npos, which substr takes as "up
// to the end".
std::string FirstLine(int entry) {
    std::string t = GetHelpEntry(entry).text;
    return t.substr(0, t.find(TextLineBreak));
}

// Also cuts: a string longer than width loses its end, since resize works both ways.
std::string Padded(std::string s, size_t width) {
    s.resize(width, ' ');
    return s;
}

// Every line of a help text, over all its chunks.
std::vector<std::string> RunLines(int entry) {
    std::vector<std::string> lines;
    for (;; ++entry) {
        HelpInfo e = GetHelpEntry(entry);
        std::string t = e.text;
        // A break at the very end of a chunk adds no line and an empty chunk adds none, while two
        // breaks in a row give an empty line between them. PrintLines is held to the same rule
        // below.
        while (!t.empty()) {
            size_t cut = t.find(TextLineBreak);
            lines.push_back(t.substr(0, cut));
            t = cut == std::string::npos ? "" : t.substr(cut + 1);
        }
        // The chunk marked 1 is the last of its text, and its lines are already in the result
        // here. The walk has no other end, so entry must lie in a text that has such a mark.
        if (e.byte0 == 1) return lines;
    }
}

// The keys that each case of the key bar test expects to be accepted; the cases add the extended
// and function keys on top of these.
const KeySet BaseKeys = KeyBit::PgUp | KeyBit::PgDn | KeyBit::Up | KeyBit::Down | KeyBit::Tab | KeyBit::ShiftTab |
                        KeyBit::Enter;

// Gives each test a screen of known, distinct cells, scripted keys without real waits, and a hook
// that photographs the screen at each wait. The tests set field and lineFlags to say where a help
// window is opened from, then call RunHelp, which leaves the covered screen in original and the
// open windows in g_shots.
class HelpWin : public ::testing::Test {
protected:
    // Table tests call this again for each case, because a case needs the pattern, field,
    // lineFlags and g_shots as new. Anything a case sets must therefore come after the call. Those
    // tests still count one shot per key, so a repeated SetUp must not leave the hook registered
    // twice.
    void SetUp() override {
        ResetVideo();
        ResetUiState();
        ResetKeyboardState();
        SetScriptMode(true);
        SetInstantWaits(true);
        SetColorScheme(DefaultColors(false));
        for (int i = 0; i < ScreenCells; ++i) {
            // The characters repeat after 90 cells and the colours after 113. The two numbers
            // share no factor, so a pair of both would come back only after 90 * 113 = 10170
            // cells, far more than the screen has. The characters run from '!' to 'z' and leave
            // out the blank, so a cell that was cleared can be told from one that was not touched.
            Video().cells[i].ch = static_cast<uint8_t>('!' + i % 90);
            Video().cells[i].attr = static_cast<uint8_t>(0x80 + i % 113);
        }
        field = FieldView{};
        lineFlags = 0;
        g_shots.clear();
        AddIdleHook(&TakeShot);
    }
    // Keyboard state and script mode live outside the fixture, so they are put back here for
    // whatever test runs next in the process.
    void TearDown() override {
        ResetKeyboardState();
        SetScriptMode(false);
    }

    // Places the current field's value, as a script form view does.
    void ValueAt(int row, int col, int flags = 0) {
        field.row = static_cast<int16_t>(row);
        field.fieldRow = static_cast<int16_t>(row);
        field.fieldCol = static_cast<int16_t>(col);
        field.flags = static_cast<int16_t>(flags);
    }

    // Opens help n with the keys given and checks that everything under the
    // window(s) and the shared save buffer come back exactly.
    void RunHelp(int n, const std::vector<KeyCode>& keys) {
        // Taken before the keys are scripted and the window is drawn, so it holds exactly what the
        // window will cover.
        Screen before = Snapshot();
        ScriptKeys(keys);
        HelpWindow(n, Ctx());
        // A window that closed too early would leave keys behind. One that waited for more keys
        // than the case supplies would not get this far, so the key list fixes how many waits
        // there are.
        EXPECT_EQ(ScriptedKeysLeft(), 0u);
        EXPECT_TRUE(SameScreen(before, Snapshot()));
        // Kept for the calling test, which compares the cells around an open window with it.
        original = before;
    }

    HelpContext Ctx() const { return HelpContext{field, lineFlags}; }
    FieldView field;
    int lineFlags = 0;
    Screen original;
};

// ---------------------------------------------------------------------------

TEST_F(HelpWin, PrintLinesCutsAtLineBreaksAndMovesTheRow) {
    // The breaks decide the number of lines: "one" with a break after it is still one line, while
    // a break before "two" gives an empty line first.
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\x13", {"one"}},
        {"one\x13\x13three", {"one", "", "three"}},
        {"\x13two", {"", "two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.size());
        SetUp();
        Screen before = Snapshot();
        int row = 10;
        PrintLines(c.text, row, 7, 0x1E);
        // The row is passed by reference and ends just below the last line: "one", an empty line
        // and "three" take rows 10 to 12, so it comes back as 13. An empty text leaves it at 10.
        EXPECT_EQ(row, 10 + static_cast<int>(c.lines.size()));
        Screen after = Snapshot();
        for (size_t i = 0; i < c.lines.size(); ++i) {
            int r = 10 + static_cast<int>(i);
            EXPECT_EQ(TextIn(after, r, 7, static_cast<int>(c.lines[i].size())), c.lines[i]);
            // An empty line writes nothing; the cell after a line is untouched.
            int end = 7 + static_cast<int>(c.lines[i].size());
            // The pattern holds no blanks, so padding written after a line would show here. For an
            // empty line, end is column 7 itself, which proves that nothing was written.
            EXPECT_EQ(CharIn(after, r, end), CharIn(before, r, end));
            if (!c.lines[i].empty()) {
                EXPECT_EQ(AttrIn(after, r, 7), 0x1E);
            }
        }
        EXPECT_EQ(CharIn(after, 10 + static_cast<int>(c.lines.size()), 7),
                  CharIn(before, 10 + static_cast<int>(c.lines.size()), 7));
    }
    // An attribute of -1 writes the characters and leaves the colours that are already in the
    // cells.
    int row = 3;
    uint8_t attr = AttrAt(3, 1);
    PrintLines("kept", row, 1, -1);
    EXPECT_EQ(AttrAt(3, 1), attr);
    EXPECT_EQ(ScreenText(3, 1, 4), "kept");
}

TEST_F(HelpWin, EditorHeaderForConfigurationAndScriptLevels) {
    Screen before = Snapshot();
    EditorHeader("C:\\QS\\MAIN.CNF", 0);
    Screen s = Snapshot();
    EXPECT_EQ(TextIn(s, 2, 31, 18), "Config File Editor");
    EXPECT_EQ(AttrIn(s, 2, 31), Color(ColorRole::Title));
    // Thirteen characters from column 66 end in column 78, the cell whose colour is checked next.
    // The gap after "Page" is blank at this point, as are the gaps in the script form further
    // down.
    EXPECT_EQ(TextIn(s, 2, 66, 13), "  Page   of 3");
    EXPECT_EQ(AttrIn(s, 2, 78), Color(ColorRole::Label));
    EXPECT_EQ(TextIn(s, 2, 3, 10), std::string(10, ' '));  // no level at level 0
    EXPECT_EQ(TextIn(s, 3, 3, 23), "Editing: C:\\QS\\MAIN.CNF");
    EXPECT_EQ(AttrIn(s, 3, 9), Color(ColorRole::Window));
    EXPECT_EQ(AttrIn(s, 3, 10), Color(ColorRole::Label));  // the colon of "Editing:"
    EXPECT_EQ(AttrIn(s, 3, 11), Color(ColorRole::Window));
    // The work area is cleared; the border cells around it are not.
    EXPECT_EQ(CharIn(s, 24, 79), ' ');
    EXPECT_EQ(AttrIn(s, 24, 79), Color(ColorRole::Window));
    // One cell from the top, left, right and bottom edge. Clearing one row or column too many
    // would turn its pattern character into a blank.
    for (auto [r, c] : {std::pair{1, 2}, {2, 1}, {2, 80}, {25, 40}}) EXPECT_EQ(CharIn(s, r, c), CharIn(before, r, c));

    // Drawn over the first header without a new SetUp. The second header must therefore replace
    // the longer file name and page text by itself, and a level above 0 switches to the script
    // title and the line counter.
    EditorHeader("SUB.SCR", 3);
    s = Snapshot();
    EXPECT_EQ(TextIn(s, 2, 3, 8), "Level: 3");
    EXPECT_EQ(AttrIn(s, 2, 3), Color(ColorRole::Label));
    EXPECT_EQ(TextIn(s, 2, 31, 18), "Script File Editor");
    EXPECT_EQ(TextIn(s, 2, 66, 13), "Line    of   ");
}

TEST_F(HelpWin, EditorHeaderFitsTheNameToItsRoom) {
    Screen before = Snapshot();
    const std::string path = "C:\\" + std::string(70, 'D') + "\\MAIN.CNF";  // 82 characters
    // clang-format off
    struct Case {
        // Columns 12 to 77 give 66 places. The path of 82 characters loses its start and is shown
        // as the mark plus its last 65; 3 + 63 = 66 characters still fit whole. The UTF-8 name
        // appears in the screen's one-byte characters, two bytes becoming one. Its literal is
        // split before "e.CNF" because the e would otherwise be read as a further hex digit of the
        // escape.
        std::string name, shown;   // shown in columns 12-77
    } cases[] = {
        {path, "\xAE" + path.substr(path.size() - 65)},
        {"C:\\" + std::string(63, 'D'), "C:\\" + std::string(63, 'D')},   // exactly the room
        {"C:\\QS\\Gr\xC3\xBC\xC3\x9F" "e.CNF", "C:\\QS\\Gr\x81\xE1" "e.CNF"},
        {"X.CNF", "X.CNF"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EditorHeader(c.name, 0);
        Screen s = Snapshot();
        EXPECT_EQ(TextIn(s, 3, 3, 9), "Editing: ");
        EXPECT_EQ(TextIn(s, 3, 12, 66), Padded(c.shown, 66)) << c.name;
        // Columns 78 and 79 lie between the name's room and the border. They stay blank even when
        // a shortened name fills all 66 places.
        EXPECT_EQ(TextIn(s, 3, 78, 2), "  ");
        // The frame around the work area stays as it was.
        for (auto [r, col] : {std::pair{3, 80}, {4, 1}, {3, 1}})
            EXPECT_EQ(CharIn(s, r, col), CharIn(before, r, col)) << c.name;
    }
}

TEST_F(HelpWin, MessageBoxLinesFitTheBox) {
    // The path has 83 characters, too many for the 70 places between columns 6 and 75.
    const std::string path = "C:\\" + std::string(40, 'D') + "\\" + std::string(30, 'E') + "\\FILE.SCR";
    const std::string exact = " " + std::string(69, 'x');
    struct Case {
        // The words in front of a name are kept and the name gives up its start. " Cannot read "
        // takes 13 places and the mark one, which leaves 56 for the end of the path. A path alone
        // keeps 69 characters beside the mark.
        std::string line, shown;  // shown in columns 6-75
    } cases[] = {
        {exact, exact},
        {" Cannot read " + path, " Cannot read \xAE" + path.substr(path.size() - 56)},
        {path, "\xAE" + path.substr(path.size() - 69)},  // no words to keep before it
    };
    for (const Case& c : cases) {
        g_shots.clear();
        ScriptKeys({Key::Space});
        // The same text goes in as both lines, so rows 20 and 21 must be fitted in the same way.
        MessageBox(c.line, c.line);
        ASSERT_FALSE(g_shots.empty());
        const Screen& s = g_shots.back();
        for (int row : {20, 21}) {
            EXPECT_EQ(TextIn(s, row, 6, 70), c.shown) << c.line;
            EXPECT_EQ(TextIn(s, row, 76, 1), " ");
            // Row 19 holds no message text here, so its frame cell serves as the model for the
            // rows that might have been overrun.
            EXPECT_EQ(CharIn(s, row, 77), CharIn(s, 19, 77)) << "the frame is whole";
        }
    }
}

// A text that is not a name goes on in the next line at a blank, never cut
// inside its words; a name after it still keeps its end; the box grows
// upwards, its last line on row 21.
TEST_F(HelpWin, MessageBoxLinesWrapAtABlank) {
    const std::string path = "C:\\" + std::string(40, 'D') + "\\" + std::string(30, 'E') + "\\FILE.SCR";
    struct Case {
        std::string first, second;
        // The blank at which a line is broken starts the next one, which is why the continuations
        // begin with a blank. In the second case that blank and the mark take two places and leave
        // 68 for the end of the path. In the third the trailing blanks must not open a line of
        // their own.
        std::vector<std::string> shown;  // rows from the first text row down to row 21
    } cases[] = {
        {" Cannot save C:\\X.CNF",
         " no backup could be made: the file would be too large - the changes are kept.",
         {" Cannot save C:\\X.CNF", " no backup could be made: the file would be too large - the changes",
          " are kept."}},
        {" The configuration being edited cannot be opened as a script, nor as " + path,
         "",
         {" The configuration being edited cannot be opened as a script, nor as",
          " \xAE" + path.substr(path.size() - 68)}},
        {" " + std::string(60, 'w') + " " + std::string(20, 'v') + "   ",
         "",
         {" " + std::string(60, 'w'), " " + std::string(20, 'v') + "   "}},
    };
    for (const Case& c : cases) {
        g_shots.clear();
        ScriptKeys({Key::Space});
        MessageBox(c.first, c.second);
        ASSERT_FALSE(g_shots.empty());
        const Screen& s = g_shots.back();
        // The last line is fixed at row 21, so three lines start at row 19 and two at row 20. An
        // empty second text takes no row; if it did, the first line would stand one row higher.
        const int firstRow = 22 - static_cast<int>(c.shown.size());
        // A blank row separates the frame from the text, so the corner is two rows above it: row
        // 17 for three lines, row 18 for two.
        EXPECT_EQ(CharIn(s, firstRow - 2, 4), 0xDA) << c.first << ": the frame's corner above the text";
        for (std::size_t i = 0; i < c.shown.size(); ++i)
            EXPECT_EQ(TextIn(s, firstRow + static_cast<int>(i), 6, 70), Padded(c.shown[i], 70)) << c.first;
    }
}

TEST_F(HelpWin, AMessageBoxShowsTheFreeMemoryFigureWholeOrNotAtAll) {
    struct Case {
        const char* name;
        KeyBarContext context;
        int figureRow, figureCol;
        bool twoLines;
    };
    // The box ends in column 77 of row 23. A script figure in columns 74 to 78 of that row would
    // be covered except for its last cell, which alone would read as a wrong number. The main
    // menu's figure ends in column 73 and lies wholly under the box; the configuration editor's
    // stands one row below it.
    const Case cases[] = {
        {"script editor: cut by the box", KeyBarContext::ScriptField, 23, 74, false},
        {"script editor, two lines", KeyBarContext::ScriptField, 23, 74, true},
        {"main menu: under the box", KeyBarContext::MainMenu, 23, 69, false},
        {"configuration editor: below the box", KeyBarContext::ConfigField, 24, 74, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        PopupChecks() = PopupCheck{};
        PopupChecks().on = true;
        KeySet accept = 0, exit = 0;
        // Draws the figure before the snapshot is taken, so that it belongs to the screen the box
        // has to give back.
        KeyBar(accept, exit, c.context, field);
        const Screen before = Snapshot();
        const std::string figure = TextIn(before, c.figureRow, c.figureCol, 5);
        ASSERT_NE(figure.find_first_of("0123456789"), std::string::npos) << figure;
        g_shots.clear();
        ScriptKeys({Key::Space});
        MessageBox(" a message", c.twoLines ? " and more" : "");
        ASSERT_FALSE(g_shots.empty());
        const Screen& open = g_shots.back();
        // Counts the figure's cells that still show their old character while the box is open.
        // Both 5 and 0 are accepted; a number in between means a cut figure.
        int shown = 0;
        for (int col = c.figureCol; col < c.figureCol + 5; ++col)
            if (CharIn(open, c.figureRow, col) == CharIn(before, c.figureRow, col)) ++shown;
        EXPECT_TRUE(shown == 0 || shown == 5) << shown << " of the 5 figure cells shown";
        EXPECT_EQ(CharIn(open, 23, 77), 0xD9) << "the box keeps its corner";
        EXPECT_TRUE(SameScreen(Snapshot(), before));
        EXPECT_EQ(PopupChecks().faults, 0);
        // The check record is shared by the whole program, so it is put back to its initial state
        // for the code that runs afterwards.
        PopupChecks() = PopupCheck{};
    }
}

TEST_F(HelpWin, KeyBarKeySetsHintsMarkerAndFigure) {
    const KeySet ext = KeyBit::OtherExtended, fn = KeyBit::FunctionKeys;
    const std::string onFrame(11, '\xCD');
    struct Case {
        const char* name;
        KeyBarContext context;
        int help, flags;
        bool frames;
        KeySet accept;
        // Places are the first column of the text. The marker and its replacement are both 11
        // cells wide, so a field without help overwrites a marker left by the field before it:
        // with the frame's line, or with blanks when frames are off.
        int hintRow, hintCol;  // 0: no hint
        const char* hint;
        std::string marker;
        ColorRole markerColour;
        int figureRow, figureCol;
    } cases[] = {
        {"script field with help", KeyBarContext::ScriptField, 150, 0x80, true, BaseKeys | ext | fn, 0, 0, "",
         " F1 = Help ", ColorRole::HelpMarker, 23, 74},
        {"label value", KeyBarContext::ScriptLabel, 155, 0x84, true, BaseKeys | ext | fn, 23, 25,
         " Press F2 to Jump to the Label ", " F1 = Help ", ColorRole::HelpMarker, 23, 74},
        {"empty script value", KeyBarContext::ScriptField, 155, 0x84, true, BaseKeys | ext | fn, 23, 23,
         " Press F2 to edit the Script file ", " F1 = Help ", ColorRole::HelpMarker, 23, 74},
        {"script field without help", KeyBarContext::ScriptField, 0, 0, true, BaseKeys | ext, 0, 0, "", onFrame,
         ColorRole::Frame, 23, 74},
        {"no help, no frames", KeyBarContext::ScriptField, 0, 0, false, BaseKeys | ext, 0, 0, "", std::string(11, ' '),
         ColorRole::Frame, 23, 74},
        {"config script file", KeyBarContext::ConfigField, 89, 0xF4, true, BaseKeys | fn, 24, 23,
         " Press F2 to edit the Script file ", " F1 = Help ", ColorRole::HelpMarker, 24, 74},
        {"config field without help", KeyBarContext::ConfigField, 0, 0x10, true, BaseKeys, 0, 0, "", onFrame,
         ColorRole::Frame, 24, 74},
        {"name prompt", KeyBarContext::NamePrompt, 0, 0x84, true, BaseKeys | fn, 0, 0, "", " F1 = Help ",
         ColorRole::HelpMarker, 24, 74},
        {"main menu", KeyBarContext::MainMenu, 0, 0, true, BaseKeys | fn, 0, 0, "", " F1 = Help ",
         ColorRole::HelpMarker, 23, 69},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Ui().framesOn = c.frames;
        field.help = static_cast<int16_t>(c.help);
        field.flags = static_cast<int16_t>(c.flags);
        Screen before = Snapshot();
        // Both sets start empty, so the values checked below come entirely from KeyBar. Esc is
        // reported as a key that leaves the field and is not among the accepted ones.
        KeySet accept = 0, exit = 0;
        KeyBar(accept, exit, c.context, field);
        Screen s = Snapshot();

        EXPECT_EQ(accept, c.accept);
        EXPECT_EQ(exit, c.accept | KeyBit::Esc);

        EXPECT_EQ(TextIn(s, 25, 34, 11), c.marker);
        EXPECT_EQ(AttrIn(s, 25, 34), Color(c.markerColour));
        // The marker takes columns 34 to 44; these are its neighbours on either side.
        EXPECT_EQ(CharIn(s, 25, 33), CharIn(before, 25, 33));
        EXPECT_EQ(CharIn(s, 25, 45), CharIn(before, 25, 45));

        const bool script = c.context == KeyBarContext::ScriptField || c.context == KeyBarContext::ScriptLabel;
        if (script) {
            EXPECT_EQ(TextIn(s, 24, 3, 76),
                      " Esc=Exit    Alt-R=Repeat    Alt-I=Insert    Alt-D=Delete    "
                      "PgUp/PgDn=Line ");
            EXPECT_EQ(AttrIn(s, 24, 3), Color(ColorRole::KeyBar));
        } else {
            EXPECT_EQ(CharIn(s, 24, 3), CharIn(before, 24, 3));
        }

        if (script || c.context == KeyBarContext::ConfigField) {
            // The hint line is cleared, then the hint (if any) goes on it.
            std::string line = std::string(34, ' ');
            // The cleared stretch starts at column 23, so the hint's offset is its column less 23.
            // The label hint at column 25 goes to offset 2 and its 31 characters end inside the
            // 34; the script file hint starts at 23 and fills all 34. The row of the figure is
            // also the row of the hint in each case that has one.
            if (c.hintRow) line.replace(static_cast<size_t>(c.hintCol - 23), strlen(c.hint), c.hint);
            EXPECT_EQ(TextIn(s, c.figureRow, 23, 34), line);
            if (c.hintRow)
                EXPECT_EQ(AttrIn(s, c.hintRow, c.hintCol), Color(ColorRole::KeyBar));
            else
                EXPECT_EQ(AttrIn(s, c.figureRow, 40), Color(ColorRole::Window));
        } else {
            // At the name prompt and in the main menu there is no form field behind the keys, so
            // KeyBar sets the field itself: help 1 and no flags. That is why F1 is offered
            // although the case starts with help 0, and why the 0x84 of the name prompt has no
            // effect.
            EXPECT_EQ(field.help, 1);
            EXPECT_EQ(field.flags, 0);
            EXPECT_EQ(TextIn(s, 24, 23, 34), TextIn(before, 24, 23, 34));
        }

        // Five places, right-aligned digits, in the colours already there.
        std::string figure = TextIn(s, c.figureRow, c.figureCol, 5);
        // Blanks may stand in front of the number but not inside or after it; the figure must hold
        // at least one digit.
        size_t firstDigit = figure.find_first_not_of(' ');
        ASSERT_NE(firstDigit, std::string::npos) << figure;
        EXPECT_EQ(figure.find_first_not_of("0123456789", firstDigit), std::string::npos) << figure;
        EXPECT_EQ(AttrIn(s, c.figureRow, c.figureCol + 4), AttrIn(before, c.figureRow, c.figureCol + 4));
        EXPECT_GE(FreeMemoryFigure(), 0);
        // More than 99999 would need a sixth place.
        EXPECT_LE(FreeMemoryFigure(), 99999);
    }
}

// ---------------------------------------------------------------------------
// Help windows

TEST_F(HelpWin, HelpTextWindowsAreSizedByTheirLineCount) {
    // The height follows the count stored with the text and not the lines it holds. Help 213
    // stores 13 and holds 12, so its window runs from row 4 to 21 and keeps a spare blank row
    // under the text. Help 217 stores 19 and holds 20; its text starts directly below the frame
    // and takes rows 2 to 21.
    struct Case {
        int help;
        int top, bottom, firstTextRow, shownLines;
        std::string footer;
    } cases[] = {
        {215, 2, 23, 4, 9, Padded(std::string(30, ' ') + "ESC to exit", 72)},
        {217, 1, 24, 2, 20, Padded(std::string(30, ' ') + "ESC to exit", 72)},
        {213, 4, 21, 6, 12, " ESC to exit" + std::string(42, ' ') + "F1 \xCD general help "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.help);
        SetUp();
        RunHelp(c.help, {Key::Esc});
        ASSERT_EQ(g_shots.size(), 1u);
        const Screen& s = g_shots[0];
        EXPECT_EQ(CharIn(s, c.top, 3), 0xD5);
        EXPECT_EQ(CharIn(s, c.top, 78), 0xB8);
        EXPECT_EQ(CharIn(s, c.bottom, 3), 0xD4);
        EXPECT_EQ(CharIn(s, c.bottom, 78), 0xBE);
        EXPECT_EQ(CharIn(s, c.top + 1, 3), 0xB3);
        EXPECT_EQ(AttrIn(s, c.top, 3), Color(ColorRole::HelpFrame));
        EXPECT_EQ(AttrIn(s, c.bottom - 2, 4), Color(ColorRole::HelpBackground));
        // Nothing outside the window is touched.
        if (c.top > 1) {
            // Skipped for a window that starts in row 1, which has no row above it.
            EXPECT_EQ(CharIn(s, c.top - 1, 3), CharIn(original, c.top - 1, 3));
        }
        // The largest window ends in row 24, so there is still a row below it to look at.
        EXPECT_EQ(CharIn(s, c.bottom + 1, 3), CharIn(original, c.bottom + 1, 3));
        EXPECT_EQ(CharIn(s, c.top, 2), CharIn(original, c.top, 2));
        EXPECT_EQ(CharIn(s, c.top, 79), CharIn(original, c.top, 79));

        std::vector<std::string> lines = RunLines(c.help);
        EXPECT_EQ(lines.size(), static_cast<size_t>(c.shownLines));
        // Smaller windows have a blank row between frame and text; in the tallest the first text
        // row follows the frame at once and there is none to check.
        if (c.firstTextRow - 1 > c.top) {
            EXPECT_EQ(TextIn(s, c.firstTextRow - 1, 4, 74), std::string(74, ' '));
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            int r = c.firstTextRow + static_cast<int>(i);
            // The inside runs from column 4 to 77. The text begins in column 5, and the rest of
            // the row must be blank, so no pattern cell may shine through.
            EXPECT_EQ(TextIn(s, r, 4, 74), " " + Padded(lines[i], 73)) << "row " << r;
        }
        EXPECT_EQ(AttrIn(s, c.firstTextRow, 5), Color(ColorRole::HelpBackground));
        // For help 215 the rows after its 9 stored lines hold the extra key lines, so the search
        // for blank rows starts below those. For help 213 it covers rows 18 and 19, and row 20 is
        // the footer.
        const int below = c.help == 215 ? GeneralHelpKeyLineCount : 0;  // the keys beyond the forms
        for (int r = c.firstTextRow + c.shownLines + below; r < c.bottom - 1; ++r)
            EXPECT_EQ(TextIn(s, r, 4, 74), std::string(74, ' ')) << "row " << r;

        EXPECT_EQ(TextIn(s, c.bottom - 1, 5, 72), c.footer);
        EXPECT_EQ(AttrIn(s, c.bottom - 1, 5), Color(ColorRole::HelpText));
    }
    // The second chunk of the general help starts on a row of its own.
    SetUp();
    // The first chunk ends without a line break of its own. If the second were joined to it, "Help
    // Key." would not start at column 5 of row 10.
    RunHelp(215, {Key::Esc});
    EXPECT_EQ(TextIn(g_shots[0], 4, 5, 42), "                              GENERAL HELP");
    EXPECT_EQ(TextIn(g_shots[0], 10, 5, 9), "Help Key.");
    // Under it, the keys that work on a whole script.
    EXPECT_EQ(TextIn(g_shots[0], 15, 5, 13), "Alt-L lines  ");
}

TEST_F(HelpWin, HelpWindowWithoutFramesIsBlankAtItsEdges) {
    // With frames off the edge is still drawn, as blanks in the help background. Row 6, column 3
    // lies on the left edge of this window. The 'x' shows that a plain letter closes it too.
    Ui().framesOn = false;
    RunHelp(215, {'x'});
    EXPECT_EQ(CharIn(g_shots[0], 6, 3), ' ');
    EXPECT_EQ(AttrIn(g_shots[0], 6, 3), Color(ColorRole::HelpBackground));
}

TEST_F(HelpWin, FootersOfTheHelpWindows) {
    struct Case {
        const char* name;
        int help, flags;
        std::string footer;  // empty: no footer row
    } cases[] = {
        {"ordinary help offers general help", 87, 0, " ESC to exit" + std::string(42, ' ') + "F1 \xCD general help "},
        {"script field offers special actions", 155, 0x84,
         " ESC to exit" + std::string(32, ' ') + "F1 = Special Script Actions "},
        {"default flags offer the flag bits", 182, 0,
         " ESC to exit" + std::string(39, ' ') + "F1 \xCD Input Flag Bits "},
        {"input type list", 25, 0, " F1 = More Help "},
        {"value list has none", 81, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ValueAt(7, 8, c.flags);
        // Asked for after ValueAt, because the place of a list depends on the field's position.
        // The footer row is the one just above the bottom edge.
        HelpLayout w = HelpWindowLayout(c.help, Ctx());
        RunHelp(c.help, {Key::Esc});
        const Screen& s = g_shots[0];
        // For a window from column 3 to 78 this gives 72 cells, starting two columns inside the
        // left edge.
        int width = w.right - w.left - 3;
        std::string row = TextIn(s, w.bottom - 1, w.left + 2, width);
        if (c.footer.empty()) {
            // A blank row and a blank footer hold the same characters, so the colour is what tells
            // that no footer was drawn.
            EXPECT_EQ(AttrIn(s, w.bottom - 1, w.left + 2), Color(ColorRole::HelpBackground));
        } else {
            EXPECT_EQ(row.substr(0, c.footer.size()), c.footer);
            EXPECT_EQ(AttrIn(s, w.bottom - 1, w.left + 2), Color(ColorRole::HelpText));
        }
    }
}

// F1 opens the next help only after the first window has put its cells back,
// and every window gives back exactly what it covered.
TEST_F(HelpWin, NestedHelpFollowsF1AndRestoresEveryCell) {
    struct Case {
        const char* name;
        int flags;
        std::vector<int> windows;  // the help numbers shown, in order
    } cases[] = {
        {"ordinary help to general help", 0, {87, 215}},
        {"input type list to controlled text to general help", 0x60, {25, 213, 215}},
        {"default flags to input flag bits", 0x90, {182, 224}},
        {"script field to special actions", 0x84, {155, 217}},
        {"line type list to general help", 0x68, {1, 215}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ValueAt(7, 15, c.flags);
        // One F1 for each step from window to window, then Esc for the last: three windows need
        // F1, F1, Esc.
        std::vector<KeyCode> keys(c.windows.size() - 1, Key::F1);
        keys.push_back(Key::Esc);
        RunHelp(c.windows.front(), keys);
        // One wait per window, so g_shots[i] below is the screen with window i open. The loop
        // starts at 1 because the interest is in what the previous window left behind.
        ASSERT_EQ(g_shots.size(), c.windows.size());
        for (size_t i = 1; i < c.windows.size(); ++i) {
            SCOPED_TRACE(c.windows[i]);
            HelpLayout w = HelpWindowLayout(c.windows[i], Ctx());
            const Screen& s = g_shots[i];
            EXPECT_EQ(CharIn(s, w.top, w.left), 0xD5);
            // Texts with fewer than 19 lines have a blank row below the frame. Help 213 with its
            // 13 therefore starts two rows below the top edge, help 217 with its 19 one row below.
            int textRow = w.top + 1 + (w.lines < 19 ? 1 : 0);
            std::string first = FirstLine(c.windows[i]);
            EXPECT_EQ(TextIn(s, textRow, w.left + 2, static_cast<int>(first.size())), first);
            // Around the inner window the screen is the original one.
            Screen outside = s;
            // Puts the covered cells back by hand. If the rest then equals the original, the
            // window before this one had been removed before this one was drawn.
            for (int r = w.top; r <= w.bottom; ++r)
                for (int col = w.left; col <= w.right; ++col) outside[CellIndex(r, col)] = original[CellIndex(r, col)];
            EXPECT_TRUE(SameScreen(outside, original));
        }
    }
}

TEST_F(HelpWin, NoFurtherHelpFromTheLastTextsOrOtherKeys) {
    // F1 ends these two windows like another key would. A second window would wait for a key and
    // so add a second shot.
    RunHelp(215, {Key::F1});
    EXPECT_EQ(g_shots.size(), 1u);
    SetUp();
    RunHelp(224, {Key::F1});
    EXPECT_EQ(g_shots.size(), 1u);
    SetUp();
    RunHelp(87, {Key::F2});
    EXPECT_EQ(g_shots.size(), 1u);
    SetUp();
    int none = 0;
    HelpWindow(none, Ctx());  // help 0 shows nothing and reads no key
    EXPECT_TRUE(g_shots.empty());
}

// ---------------------------------------------------------------------------
// Value lists

// Rows of the window's text column, from the first text row down.
std::vector<std::string> ListRows(const Screen& s, int firstRow, int col, int rows, int width) {
    std::vector<std::string> out;
    for (int r = firstRow; r < firstRow + rows; ++r) {
        std::string t = TextIn(s, r, col, width);
        // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps round to 0, so the
        // whole string is erased and the row becomes "".
        t.erase(t.find_last_not_of(' ') + 1);
        out.push_back(t);
    }
    return out;
}

TEST_F(HelpWin, LineTypeListLeavesOutTheUnlistedTypes) {
    // The short-code mode of the R and B forms is for their value lists only.
    for (int lineTypeFlags : {0x00, 0x0C}) {
        SCOPED_TRACE(lineTypeFlags);
        SetUp();
        // Set after SetUp, which clears it.
        lineFlags = lineTypeFlags;
        ValueAt(5, 14, 0x68);  // the type character field
        RunHelp(1, {Key::Esc});
        const Screen& s = g_shots[0];
        // Rows 3 to 24, from one column left of the usual place to column 72.
        EXPECT_EQ(CharIn(s, 3, 16), 0xD5);
        EXPECT_EQ(CharIn(s, 24, 72), 0xBE);
        // Twenty rows, 4 to 23, fill the window to its bottom edge. The first 17 entries appear in
        // order; then "*" is left out, so the row after "!" shows "$", and the list ends at "P"
        // before it reaches "?".
        std::vector<std::string> rows = ListRows(s, 4, 18, 20, 54);
        EXPECT_EQ(rows.front(), "> = Comment Logging");
        EXPECT_EQ(rows[16], "! = Caller ID Testing");
        EXPECT_EQ(rows[17], "$ = Stop Skipping Questions");
        EXPECT_EQ(rows[18], ": = Label");
        EXPECT_EQ(rows.back(), "P = Pause log file");
        for (const std::string& r : rows) {
            EXPECT_NE(r.substr(0, 2), "* ");
            EXPECT_NE(r.substr(0, 2), "? ");
        }
    }
}

TEST_F(HelpWin, InputTypeListShowsLetterAndName) {
    ValueAt(7, 15, 0x60);
    RunHelp(25, {Key::Esc});
    const Screen& s = g_shots[0];
    // top 8, left 18, bottom top + 13, right left + 19
    EXPECT_EQ(CharIn(s, 8, 18), 0xD5);
    EXPECT_EQ(CharIn(s, 21, 37), 0xBE);
    // With the value at row 7, column 15, the window opens one row below it and three columns to
    // its right. Eleven rows from row 9 reach down to the one above the footer, which stands in
    // row 20.
    std::vector<std::string> rows = ListRows(s, 9, 20, 11, 16);
    EXPECT_EQ(rows[0], "T = Text");
    EXPECT_EQ(rows[1], "C = Credit Card");
    EXPECT_EQ(rows[9], "V = Verification");
    EXPECT_EQ(rows[10], "");  // the empty entry that ends the list takes no letter
}

TEST_F(HelpWin, ConditionAndTestTypeListsInShortAndFullForm) {
    struct Case {
        const char* name;
        // In these cases a line type with bit 0x08 set gets the short list and the others the full
        // one. The short form drops the first four characters, as in "144,15:" becoming "15:", so
        // its left edge moves from column 9 to 13 while the right edge stays.
        int help, lineTypeFlags;
        int left, right, bottom;
        std::string firstRow, lastEntryRow;
        int entries;
        std::string note;  // second line of the closing note; empty: no note
    } cases[] = {
        {"conditions on an R line", 58, 0x0C, 13, 78, 21, "  : Always",
         "15: Last Answer was FALSE & No Failed Answers and Not Register", 12, ""},
        {"conditions on an I line", 58, 0x00, 9, 78, 24, "128,  : Always",
         "144,15: Last Answer was FALSE & No Failed Answers and Not Register", 12,
         "        128-144 : Querioscan will read the line number from"},
        {"test types on a B line", 73, 0x08, 13, 74, 16, " : Always true",
         "6: Answer from Last Numeric Question (use Minimum/Maximum)", 7, ""},
        {"test types on a C line", 73, 0x02, 9, 74, 24, "     : Always true",
         "134,6: Answer from Last Numeric Question (use Minimum/Maximum)", 7,
         "       129-134 : Perform action if test is False instead of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ValueAt(7, 14);
        lineFlags = c.lineTypeFlags;
        RunHelp(c.help, {Key::Esc});
        const Screen& s = g_shots[0];
        EXPECT_EQ(CharIn(s, 8, c.left), 0xD5);
        EXPECT_EQ(CharIn(s, c.bottom, c.right), 0xBE);
        int width = c.right - c.left - 3;
        // The text rows run from row 9 to the one above the bottom edge. The short condition list
        // has 21 - 9 = 12 of them, exactly its entries; the full one has 24 - 9 = 15, for 12
        // entries, a blank row and two lines of note.
        std::vector<std::string> rows = ListRows(s, 9, c.left + 2, c.bottom - 9, width);
        EXPECT_EQ(rows[0], c.firstRow);
        EXPECT_EQ(rows[static_cast<size_t>(c.entries - 1)], c.lastEntryRow);
        if (c.note.empty()) {
            // The last entry fills the window; nothing runs on over its frame.
            EXPECT_EQ(rows.size(), static_cast<size_t>(c.entries));
            EXPECT_EQ(CharIn(s, c.bottom, c.left + 2), 0xCD);
            // An entry too many would be written over the frame or below it, so the row under the
            // window is compared as well.
            EXPECT_EQ(TextIn(s, c.bottom + 1, c.left + 2, width), TextIn(original, c.bottom + 1, c.left + 2, width));
        } else {
            EXPECT_EQ(rows[static_cast<size_t>(c.entries)], "");
            EXPECT_EQ(rows[static_cast<size_t>(c.entries + 1)], c.note);
        }
    }
}

// The long user field lists end at row 24 and grow upwards: 22 entries put the top edge in row 1,
// 21 entries in row 2. The short log list opens below its value instead. The left edge is three
// columns right of the value for the user fields and two columns left of it for the log.
TEST_F(HelpWin, UserFieldAndLogOptionListPlaces) {
    struct Case {
        const char* name;
        int help;
        bool configView;
        int valueRow, valueCol;
        int top, left, right, bottom;
        std::string first, last;
        int rows;
    } cases[] = {
        {"Read from Field (D)", 36, false, 7, 20, 1, 23, 67, 24, "-1 = Caller ID Data",
         "20 = Home/Voice Phone Number Field Len=13", 22},
        {"Write to Field (W)", 37, false, 7, 19, 2, 22, 66, 24, " 0 = None",
         "20 = Home/Voice Phone Number Field Len=13", 21},
        {"Source of Age Data (configuration)", 37, true, 5, 26, 2, 29, 73, 24, " 0 = None",
         "20 = Home/Voice Phone Number Field Len=13", 21},
        {"Log (!)", 81, false, 7, 8, 8, 6, 40, 12, "0: Log Caller ID if not in list", "2: Do not Log Caller ID at all",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.configView) {
            // Here the position comes from the stored configuration field, so the case also ties
            // the list's place to the real table. An empty record is enough, as the value plays no
            // part in the checks.
            GetConfigField(21, field, ConfigRecord{});
        } else {
            ValueAt(c.valueRow, c.valueCol);
        }
        RunHelp(c.help, {Key::Esc});
        const Screen& s = g_shots[0];
        EXPECT_EQ(CharIn(s, c.top, c.left), 0xD5);
        EXPECT_EQ(CharIn(s, c.bottom, c.right), 0xBE);
        std::vector<std::string> rows = ListRows(s, c.top + 1, c.left + 2, c.rows, c.right - c.left - 3);
        EXPECT_EQ(rows.front(), c.first);
        EXPECT_EQ(rows.back(), c.last);
    }
}

// ---------------------------------------------------------------------------
// The save prompt

TEST_F(HelpWin, SavePromptAnswers) {
    // The prompt starts with Y, and a later letter replaces an earlier one until Enter takes it.
    // Esc discards whatever letter is showing, the same result as A with Enter, while N goes back
    // to editing.
    struct Case {
        const char* name;
        std::vector<KeyCode> keys;
        SaveAnswer result;
        std::string answer;
    } cases[] = {
        {"Enter keeps the preset Yes", {Key::Enter}, SaveAnswer::Save, "Y"},
        {"Esc leaves without saving", {Key::Esc}, SaveAnswer::Discard, ""},
        {"the last letter wins", {'N', 'Y', Key::Enter}, SaveAnswer::Save, "Y"},
        {"lower case no resumes", {'n', Key::Enter}, SaveAnswer::Resume, "N"},
        {"abort", {'A', Key::Enter}, SaveAnswer::Discard, "A"},
        {"other keys change nothing", {'q', Key::F1, ' ', 'n', 'x', Key::Enter}, SaveAnswer::Resume, "N"},
        {"Esc after a letter", {'n', Key::Esc}, SaveAnswer::Discard, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Screen before = Snapshot();
        ScriptKeys(c.keys);
        EXPECT_EQ(SavePrompt("Script"), c.result);
        // Enter or Esc must be the key that ends the prompt: ending on a letter would leave keys
        // over.
        EXPECT_EQ(ScriptedKeysLeft(), 0u);
        EXPECT_TRUE(SameScreen(before, Snapshot()));
    }
}

TEST_F(HelpWin, SavePromptBoxShowsTitlePromptAndAnswer) {
    ScriptKeys({'n', 'q', Key::Enter});
    SavePrompt("Config");
    // Three keys, three waits. The later checks index the shots, so the test stops here if one is
    // absent.
    ASSERT_EQ(g_shots.size(), 3u);
    const Screen& s = g_shots[0];
    EXPECT_EQ(CharIn(s, 17, 1), 0xDA);
    EXPECT_EQ(CharIn(s, 23, 80), 0xD9);
    EXPECT_EQ(AttrIn(s, 17, 1), Color(ColorRole::Frame));
    EXPECT_EQ(AttrIn(s, 18, 2), Color(ColorRole::Window));
    EXPECT_EQ(TextIn(s, 19, 29, 18), "Exit Config Editor");
    // The 72 characters end in column 74, so "? Y" follows directly and the answer stands in
    // column 77.
    EXPECT_EQ(TextIn(s, 21, 3, 72), "Save the changes made - [Y]es; [N]o-resume edit; [A]bort-exit, no save) ");
    EXPECT_EQ(AttrIn(s, 21, 3), Color(ColorRole::Window));
    EXPECT_EQ(TextIn(s, 21, 75, 3), "? Y");
    EXPECT_EQ(AttrIn(s, 21, 75), Color(ColorRole::Value));
    EXPECT_EQ(AttrIn(s, 21, 77), Color(ColorRole::Highlight));
    // Each key that does not end the prompt rewrites the answer in its cell.
    EXPECT_EQ(CharIn(g_shots[1], 21, 77), 'N');
    EXPECT_EQ(AttrIn(g_shots[1], 21, 77), Color(ColorRole::Highlight));
    // The ignored 'q' leaves the N from the key before it in place.
    EXPECT_EQ(CharIn(g_shots[2], 21, 77), 'N');
}

TEST_F(HelpWin, PromptBoxWithoutFramesAndWithoutTitle) {
    Ui().framesOn = false;
    Screen before = Snapshot();
    ScriptKeys({Key::Enter});
    // Enter returns the preset unchanged, here an empty one. The title belongs two rows below the
    // top edge and the prompt four, as in the save prompt; the empty title still gives a cleared
    // row.
    EXPECT_EQ(PromptBox(5, 10, 11, 60, 20, "", 12, "Name", ""), "");
    const Screen& s = g_shots[0];
    EXPECT_EQ(CharIn(s, 5, 10), ' ');
    EXPECT_EQ(AttrIn(s, 5, 10), Color(ColorRole::Window));
    EXPECT_EQ(TextIn(s, 7, 20, 10), std::string(10, ' '));
    // "Name" from column 12 is followed by "? ", so the answer cell is column 18, and it is
    // highlighted even when it holds a blank.
    EXPECT_EQ(TextIn(s, 9, 12, 7), "Name?  ");
    EXPECT_EQ(AttrIn(s, 9, 18), Color(ColorRole::Highlight));
    EXPECT_TRUE(SameScreen(before, Snapshot()));
}

// ---------------------------------------------------------------------------
// Value displays and read-only configuration fields

TEST_F(HelpWin, ValueDisplayShowsTheNamedEntry) {
    struct Case {
        int base, help;
        // Long and short codes name the same entry. 130 and 2 both give entry 60, two after the
        // base 58. The codes from 10 up are paired one higher: 139 is 10 and 144 is 15, not 138
        // and 143. A code without an entry, such as 7 or 136, shows the bare "= ". User field
        // texts are cut before their "Len=" part.
        const char* value;
        std::string shown;
    } cases[] = {
        {58, 1, "130", "= Last answer was FALSE (NO, Female or NOT within range)"},
        {58, 1, "2", "= Last answer was FALSE (NO, Female or NOT within range)"},
        {58, 1, "", "= Always"},
        {58, 1, "133", "= Last Answer was FALSE & No Failed Answers"},
        {58, 1, "139", "= Always, unless Register already executed"},
        {58, 1, "10", "= Always, unless Register already executed"},
        {58, 1, "144", "= Last Answer was FALSE & No Failed Answers and Not Register"},
        {58, 1, "15", "= Last Answer was FALSE & No Failed Answers and Not Register"},
        {58, 1, "7", "= "},
        {58, 1, "136", "= "},
        {73, 1, "", "= Always true"},
        {73, 1, "129", "= Answer from Last Question"},
        {81, 1, "2", "= Do not Log Caller ID at all"},
        {36, 0, "-1", "= Caller ID Data"},
        {36, 0, "16", "= Alias Field"},
        {37, 0, "20", "= Home/Voice Phone Number Field"},
        {37, 0, "0", "= None"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.base) + " " + c.value);
        SetUp();
        FieldView record;
        record.row = 7;
        record.col = 18;
        record.colon = static_cast<int16_t>(c.base);
        record.help = static_cast<int16_t>(c.help);
        record.flags = 0x8C;
        Screen before = Snapshot();
        ShowValueDisplay(record, c.value);
        Screen s = Snapshot();
        // Compared over the full 61 columns, 18 to 78, so remains of a longer text shown before
        // would be found.
        EXPECT_EQ(TextIn(s, 7, 18, 61), Padded(c.shown, 61));
        EXPECT_EQ(AttrIn(s, 7, 18), Color(ColorRole::Label));
        EXPECT_EQ(AttrIn(s, 7, 78), AttrIn(before, 7, 78));  // blanked, colours kept
        // Columns 17 and 79 are the neighbours of the cleared stretch and keep their pattern
        // characters.
        EXPECT_EQ(CharIn(s, 7, 17), CharIn(before, 7, 17));
        EXPECT_EQ(CharIn(s, 7, 79), CharIn(before, 7, 79));
    }
    // The plain form reads the stored record from the current field.
    struct Real {
        int record;
        const char* value;
        int col, entry;
        std::string lead;
    } reals[] = {
        {7, "130", 18, 60, "= "},  // R: Condition
        {91, "1", 10, 82, "= "},   // !: Log
        {64, "16", 48, 53, ""},    // W: Write to Field, the entry brings its own "= "
    };
    for (const Real& r : reals) {
        SCOPED_TRACE(r.record);
        SetUp();
        // Takes the position and the list from the stored form record, where the cases above made
        // up their own.
        GetFormField(r.record, field);
        ShowValueDisplay(field, r.value);
        HelpInfo e = GetHelpEntry(r.entry);
        // byte1 is the position of the description counting from 1, hence the offset of byte1 - 1.
        // At most 31 characters are compared, the length at which user field texts are cut; of a
        // longer condition text this checks the start.
        std::string shown = r.lead + e.text.substr(static_cast<size_t>(e.byte1 - 1), 31);
        EXPECT_EQ(ScreenText(7, r.col, static_cast<int>(shown.size())), shown);
    }
}

TEST_F(HelpWin, ConfigFieldShownReadOnly) {
    ConfigRecord config;
    auto& cfg = config.bytes;
    // The stored number -1 is what the form shows as "Yes" further down; field 43 takes its text
    // from the last argument instead.
    StoreFieldValue(FieldTableKind::Config, 42, -1, cfg, "");
    StoreFieldValue(FieldTableKind::Config, 43, 0, cfg, "ANSWERS.MSG");
    Screen before = Snapshot();

    // The shifted display moves label and value together: row 14 becomes row 18 and the columns
    // stay.
    ShowConfigField(42, true, config);   // label 14,39 and value 14,68, four rows down
    ShowConfigField(43, false, config);  // label 14,3, value below it
    ShowConfigField(44, false, config);  // a heading label without a value
    Screen s = Snapshot();

    EXPECT_EQ(TextIn(s, 18, 39, 28), "Write User Data to Message :");
    // The label's letters take over the colours already on the screen and just its colon, in
    // column 39 + 28 - 1 = 66, is coloured.
    EXPECT_EQ(AttrIn(s, 18, 39), AttrIn(before, 18, 39));
    EXPECT_EQ(AttrIn(s, 18, 66), Color(ColorRole::Label));
    EXPECT_EQ(TextIn(s, 18, 68, 3), "Yes");
    EXPECT_EQ(AttrIn(s, 18, 68), Color(ColorRole::Label));

    EXPECT_EQ(TextIn(s, 14, 3, 13), "Message File:");
    EXPECT_EQ(AttrIn(s, 14, 15), Color(ColorRole::Label));
    EXPECT_EQ(TextIn(s, 15, 3, 11), "ANSWERS.MSG");
    EXPECT_EQ(AttrIn(s, 15, 3), Color(ColorRole::Value));
    // The name has 11 characters, but the value colour goes on to column 78, the end of the field.
    EXPECT_EQ(AttrIn(s, 15, 78), Color(ColorRole::Value));  // the whole width
    EXPECT_EQ(CharIn(s, 15, 79), CharIn(before, 15, 79));

    EXPECT_EQ(TextIn(s, 16, 42, 35), "Caller ID Search Text:  Hex Format:");
    EXPECT_EQ(AttrIn(s, 16, 76), AttrIn(before, 16, 76));  // no colon of its own
}

// A pop-up opened over another (here a message box over a large help text,
// the way a message can arrive while a window waits) puts back exactly its
// own cells, and the window under it then puts back the rest.
bool g_nestedOnce = false;
void OpenMessageWhileWaiting() {
    // The message box waits for a key too, and that wait runs the idle hooks again. The flag is
    // set before the box opens; otherwise each wait would open another box inside the last.
    if (g_nestedOnce) return;
    g_nestedOnce = true;
    MessageBox(" a message over the help", " second line");
}

TEST_F(HelpWin, PopUpsOverPopUpsEachRestoreTheirOwnCells) {
    Screen before = Snapshot();
    // The flag outlives a test run in the same process, so it is cleared before the hook is added.
    g_nestedOnce = false;
    AddIdleHook(&OpenMessageWhileWaiting);
    // The message opens during the help window's wait and takes the first Space; the help window
    // then gets the second.
    ScriptKeys({Key::Space, Key::Space});  // one for the message, one for the help
    int n = 215;
    HelpWindow(n, Ctx());
    // Removed before the checks, so that the hook cannot open a message in a later test.
    RemoveIdleHook(&OpenMessageWhileWaiting);
    // Without this the test would also pass if the message had never opened and the help window
    // alone had restored the screen.
    EXPECT_TRUE(g_nestedOnce);
    EXPECT_EQ(ScriptedKeysLeft(), 0u);
    EXPECT_TRUE(SameScreen(before, Snapshot()));
}

}  // namespace
}  // namespace qs
