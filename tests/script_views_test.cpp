// Working on a whole script: the line list, find, the uses of a label, back,
// undo and redo, what a save would change, and the reasons a key gives when
// it does nothing.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/script_views.h"
#include "script/script_editor.h"
#include "support/dos_tempdir.h"
#include "support/editor_fixture.h"
#include "ui/helpwin.h"
#include "ui/screen.h"

using namespace qs;

namespace {

using qs::testing::Cat;
using qs::testing::Text;

const std::vector<ScriptLine> Lines = {
    {">Welcome", ""},                 // 1
    {"B;0;;;SUB.DAT;[AGAIN]", ""},    // 2
    {"?Your name", "T;2;25;;;;;"},    // 3
    {":AGAIN", ""},                   // 4
    {"W;1;1;5;sub.dat;[again]", ""},  // 5
    {"#name\xFFtag", ""},             // 6
};

TEST(ScriptViews, FindGoesOnFromTheNextLineAndRoundPastTheLast) {
    // clang-format off
    struct Case {
        int from;
        std::string text;
        int line;
        bool wrapped;
    } cases[] = {
        {1, "NAME", 3, false},   // any case, in the question's text
        {3, "name", 6, false},   // FFh is a blank: "name tag"
        {6, "welcome", 1, true},
        {3, "T;2;25", 3, true},  // the second line counts; round to the line itself
        {1, "nowhere", 0, false},
        {1, "", 0, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool wrapped = true;
        EXPECT_EQ(FindLine(Lines, c.from, c.text, wrapped), c.line);
        EXPECT_EQ(wrapped, c.wrapped);
    }
}

TEST(ScriptViews, UsesOfALabelAndOfAScript) {
    EXPECT_EQ(LinesUsingLabel(Lines, "again"), (std::vector<int>{2, 5}));
    EXPECT_EQ(LinesUsingLabel(Lines, "AGAIN "), (std::vector<int>{2, 5}));
    EXPECT_TRUE(LinesUsingLabel(Lines, "AGA").empty());
    EXPECT_EQ(LinesRunningScript(Lines, "C:\\QS\\SUB.DAT"), (std::vector<int>{2, 5}));
    EXPECT_TRUE(LinesRunningScript(Lines, "OTHER.DAT").empty());
    EXPECT_EQ(LineSummary(Lines[1]), "SUB.DAT [AGAIN]");
    EXPECT_EQ(LineSummary(Lines[2]), "Your name  [Text]");
    EXPECT_EQ(LineSummary({"P;1", ""}), "1");
    EXPECT_EQ(LineSummary({"R;129;20;;30", ""}), "129;20;;30");
}

// The facts kept by a line's place follow the line's text, also in a copy
// of the memo, whose kept places belong to the one they were taken from.
TEST(ScriptViews, FactsByPlaceFollowTheText) {
    LineFactsMemo memo;
    EXPECT_EQ(FactsAt(memo, 1, Lines[1]).summary, "SUB.DAT [AGAIN]");
    EXPECT_EQ(FactsAt(memo, 1, Lines[1]).names, (std::vector<std::string>{"SUB.DAT", "[AGAIN]"}));
    EXPECT_EQ(FactsAt(memo, 1, Lines[2]).summary, "Your name  [Text]");
    LineFactsMemo copy = memo;
    memo = LineFactsMemo{};
    EXPECT_EQ(FactsAt(copy, 1, Lines[2]).summary, "Your name  [Text]");
    EXPECT_EQ(FactsAt(copy, 7, Lines[1]).summary, "SUB.DAT [AGAIN]");
    // Whether a line names a label follows its text at a place too.
    EXPECT_TRUE(PlaceFacts(copy, 7, Lines[1]).namesLabel);
    EXPECT_FALSE(PlaceFacts(copy, 7, Lines[2]).namesLabel);
    EXPECT_TRUE(PlaceFacts(copy, 7, Lines[1]).namesLabel);
}

TEST(ScriptViews, WhatASaveWouldChange) {
    const std::vector<ScriptLine> read = {{"#a", ""}, {"#b", ""}, {"#c", ""}};
    // Line 2 deleted, line 1 changed, a new line after it.
    const std::vector<ScriptLine> now = {{"#A", ""}, {">new", ""}, {"#c", ""}};
    const LineOrigins origins = {1, 0, 3};
    EXPECT_EQ(ScriptChanges(read, now, origins),
              (std::vector<std::string>{"~ line 1 changed", "    Text: \"a\" \x1A \"A\"", "    was: #a", "    now: #A",
                                        "+ line 2 added: >new", "- line 2 removed: #b"}));
    EXPECT_TRUE(ScriptChanges(read, read, OriginsAsRead(3)).empty());
    // Lines that only changed places: the file still changes.
    const std::vector<ScriptLine> swapped = {{"#b", ""}, {"#a", ""}, {"#c", ""}};
    EXPECT_EQ(ScriptChanges(read, swapped, {2, 1, 3}), (std::vector<std::string>{"> line 2 (was 1) moved: #a"}));
}

class WholeScript : public qs::testing::EditorTest {
protected:
    bool Run(const std::string& file, const std::vector<KeyCode>& keys) {
        ResetSessions();
        return RunScript(file, keys);
    }
    EditLevel& Level() { return Scripts().levels[1]; }
    std::string Notice() { return ScreenText(4, 2, 77); }
    std::string File(const std::string& name) { return qstest::Slurp(dir / name); }
};

const std::string Script =
    ">Welcome\r\nB;0;;;SUB.DAT;[AGAIN]\r\n?Your name\r\nT;2;25;;;;;\r\n:AGAIN\r\nW;1;1;5;;[AGAIN]\r\n#end\r\n";

TEST_F(WholeScript, ListFindUsesAndBack) {
    dir.Put("S.DAT", Script);
    // The list: down two, Enter goes there; Alt-B comes back.
    EXPECT_FALSE(Run("S.DAT", {ScriptKey::List, Key::Down, Key::Down, Key::Enter}));
    EXPECT_EQ(Level().current, 3);
    EXPECT_FALSE(Run("S.DAT", {Key::Tab, ScriptKey::List, Key::End, Key::Enter, ScriptKey::Back}));
    EXPECT_EQ(Level().current, 1);
    EXPECT_EQ(Level().cursor, CursorAt(FormOf(Level().edit), LinePlace::FreeText)) << "back on the field it left from";
    // Find, find again round past the end, and a text that is nowhere.
    EXPECT_FALSE(Run("S.DAT", Cat({{ScriptKey::Find, Key::Enter}, Text("again"), {Key::Enter}})));
    EXPECT_EQ(Level().current, 2);
    EXPECT_FALSE(
        Run("S.DAT", Cat({{ScriptKey::Find, Key::Enter}, Text("welcome"), {Key::Enter, ScriptKey::FindNext}})));
    EXPECT_EQ(Level().current, 1);
    EXPECT_NE(Notice().find("went on from line 1"), std::string::npos) << Notice();
    EXPECT_FALSE(Run("S.DAT", Cat({{ScriptKey::Find, Key::Enter}, Text("zzz"), {Key::Enter}})));
    EXPECT_EQ(Level().current, 1);
    EXPECT_NE(Notice().find("\"zzz\" is in no line"), std::string::npos) << Notice();
    // On the label line: its uses; Enter on the second goes there.
    EXPECT_FALSE(Run("S.DAT", {Key::PgUp, Key::PgUp, Key::PgUp, ScriptKey::Uses, Key::Down, Key::Enter}));
    EXPECT_EQ(Level().current, 5);
    // The list narrowed to the lines that hold the find text.
    EXPECT_FALSE(Run(
        "S.DAT", Cat({{ScriptKey::Find, Key::Enter}, Text("again"), {Key::Enter, ScriptKey::List, ScriptKey::Find}})));
    EXPECT_NE(ScreenText(3, 3, 76).find("Lines holding \"again\""), std::string::npos);
    EXPECT_NE(ScreenText(4, 4, 60).find('2'), std::string::npos);
    EXPECT_EQ(ScreenText(7, 4, 60).find_first_not_of(' '), std::string::npos) << "three lines hold it";
}

TEST_F(WholeScript, UndoingEveryChangeGivesTheFileBack) {
    dir.Put("S.DAT", Script);
    // Random line operations and edits, then undo until there is nothing to
    // undo: the level leaves without a prompt and the file is as it was.
    const KeyCode ops[] = {Key::AltI, Key::AltR, Key::AltD, Key::PgDn, Key::PgUp, Key::Tab, 'x', Key::Enter};
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        std::vector<KeyCode> keys(25);
        for (KeyCode& k : keys) k = ops[rng() % std::size(ops)];
        keys.insert(keys.end(), 60, ScriptKey::Undo);
        keys.push_back(Key::Esc);
        EXPECT_TRUE(Run("S.DAT", keys)) << "a prompt came: something was left changed";
        EXPECT_EQ(File("S.DAT"), Script);
    }
    // Redo takes the undone change again.
    EXPECT_TRUE(Run("S.DAT", {Key::AltD, ScriptKey::Undo, ScriptKey::Redo, Key::Esc, 'Y', Key::Enter}));
    EXPECT_EQ(File("S.DAT"), Script.substr(Script.find("\r\n") + 2));
}

// Undo and redo show the line their change concerns: the line put back,
// the line a deletion left the user on, the line an insertion was made from.
TEST_F(WholeScript, UndoAndRedoGoToTheLineTheyConcern) {
    dir.Put("S.DAT", Script);  // 6 lines
    const KeyCode Undo = ScriptKey::Undo, Redo = ScriptKey::Redo;
    struct Case {
        std::vector<KeyCode> keys;
        int line;
        std::string header;
    } cases[] = {
        {{Key::PgDn, Key::AltD, Undo}, 2, "Line  2 of  6"},
        {{Key::PgDn, Key::AltD, Undo, Redo}, 2, "Line  2 of  5"},
        {{Key::PgDn, Key::AltD, Undo, Key::PgDn, Key::PgDn, Redo}, 2, "Line  2 of  5"},
        {{Key::PgUp, Key::AltD, Undo, Key::PgDn, Redo}, 5, "Line  5 of  5"},
        {{Key::PgDn, Key::AltI, Key::PgUp, Undo}, 2, "Line  2 of  6"},
        {{Key::PgDn, Key::AltI, Undo, Key::PgUp, Redo}, 3, "Line  3 of  7"},
        {{Key::PgDn, Key::PgDn, Key::Tab, 'x', Key::PgUp, Key::PgUp, Undo}, 3, "Line  3 of  6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_FALSE(Run("S.DAT", c.keys));
        EXPECT_EQ(Level().current, c.line);
        EXPECT_EQ(ScreenText(2, 66, 13), c.header);
    }
}

// The key that ends a typed line type or input type acts as pressed once
// the new form is drawn.
TEST_F(WholeScript, TheKeyAfterANewTypeActsAsPressed) {
    dir.Put("S.DAT", Script);  // 6 lines; line 3 a question, line 6 the last
    // Where Up from the type field of a "B" line goes: line 2 is one.
    EXPECT_FALSE(Run("S.DAT", {Key::PgDn, Key::Up}));
    const int upOnB = Level().cursor;
    constexpr int Last = 1000;
    struct Case {
        std::vector<KeyCode> keys;
        int lines, line;
        std::string typed;  // the first line (type) or second line (input type) typed on
        int typedLine;
        int cursorFromFirst;  // where the cursor stands, from the form's first record
    } cases[] = {
        {{Key::AltI, '$', Key::AltI}, 8, 3, "$", 2, -2},
        {{Key::PgUp, Key::AltI, '$', Key::AltI}, 8, 8, "$", 7, -2},
        {{Key::AltI, '#', Key::PgDn}, 7, 3, "#", 2, -2},
        {{Key::AltI, '#', Key::Enter}, 7, 2, "#", 2, -1},
        {{Key::AltI, '#', Key::Tab}, 7, 2, "#", 2, -1},
        {{Key::AltI, 'B', Key::Up}, 7, 2, "B", 2, Last},
        {{Key::PgDn, Key::PgDn, Key::Tab, Key::Tab, 'N', Key::AltI}, 7, 4, "N", 3, -2},
        {{Key::PgDn, Key::PgDn, Key::Tab, Key::Tab, 'N', Key::Enter}, 6, 3, "N", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        EXPECT_FALSE(Run("S.DAT", c.keys));
        ASSERT_EQ(static_cast<int>(Level().buffer.lines.size()), c.lines);
        EXPECT_EQ(Level().current, c.line);
        const ScriptLine typed = c.typedLine == Level().current
                                     ? CloseLine(Level().edit)
                                     : Level().buffer.lines[static_cast<size_t>(c.typedLine - 1)];
        EXPECT_EQ((c.typed == "N" ? typed.second : typed.first).substr(0, 1), c.typed);
        const FormDef form = FormOf(Level().edit);
        EXPECT_EQ(Level().cursor, c.cursorFromFirst == Last ? upOnB : form.first + c.cursorFromFirst);
    }
}

// Enter on the last record of the last line goes round to line 1, and says so.
TEST_F(WholeScript, EnterRoundToLineOneSaysSo) {
    dir.Put("S.DAT", Script);
    EXPECT_FALSE(Run("S.DAT", {Key::PgUp, Key::Enter, Key::Enter}));
    EXPECT_EQ(Level().current, 1);
    EXPECT_NE(Notice().find("Back at line 1"), std::string::npos) << Notice();
    EXPECT_FALSE(Run("S.DAT", {Key::PgDn, Key::PgDn}));
    EXPECT_EQ(Notice().find("Back at line 1"), std::string::npos) << Notice();
}

// A row of a list fits its window: a long path gives way in the middle and
// the line it names stays in sight. A hint fits row 4 whole.
TEST_F(WholeScript, RowsAndHintsFitTheirPlace) {
    const std::string sub(44, 'D');
    dir.Put(sub + "/S.DAT", Script);
    const std::string name = sub + "\\S.DAT";
    EXPECT_FALSE(Run(name, {Key::PgUp, Key::PgUp, Key::PgUp, ScriptKey::Uses}));
    for (int row : {4, 5}) {
        const std::string shown = ScreenText(row, 4, 74);
        SCOPED_TRACE(shown);
        EXPECT_EQ(shown.rfind("Level 1  DDD", 0), 0u);
        EXPECT_NE(shown.find("DDD...DDD"), std::string::npos);
        EXPECT_NE(shown.find("DDD\\S.DAT  line "), std::string::npos);
        EXPECT_NE(shown.find(row == 4 ? "line  2:  SUB.DAT [AGAIN]" : "line  5:  [AGAIN]"), std::string::npos);
    }
    auto wholeNotice = [this](const std::string& ending) {
        const std::string n = Notice();
        const std::string text = n.substr(0, n.find_last_not_of(' ') + 1);
        EXPECT_TRUE(text.ends_with(ending)) << n;
        EXPECT_LE(text.size(), 77u) << n;
    };
    EXPECT_FALSE(Run(name, {ScriptKey::Uses}));
    wholeNotice("script.");
    EXPECT_FALSE(Run(name, {Key::F2}));
    wholeNotice("neither.");
    EXPECT_FALSE(Run(name, Cat({{ScriptKey::Find, Key::Enter}, Text(std::string(60, 'z')), {Key::Enter}})));
    wholeNotice("is in no line of this script.");
    dir.Put("BAD.DAT", "B;0;;;" + std::string(30, '+') + ";\r\n");
    EXPECT_FALSE(Run("BAD.DAT", {Key::Enter, Key::Enter, Key::Enter, Key::Enter, Key::F2}));
    wholeNotice("cannot be opened.");
}

TEST_F(WholeScript, RefusalsSayWhy) {
    dir.Put("ONE.DAT", "#only\r\n");
    EXPECT_FALSE(Run("ONE.DAT", {Key::AltD}));
    EXPECT_NE(Notice().find("only line"), std::string::npos) << Notice();
    EXPECT_FALSE(Run("ONE.DAT", {ScriptKey::Undo}));
    EXPECT_NE(Notice().find("Nothing to undo"), std::string::npos) << Notice();
    EXPECT_FALSE(Run("ONE.DAT", {ScriptKey::Back}));
    EXPECT_NE(Notice().find("No jump"), std::string::npos) << Notice();
    std::string full;
    for (int i = 0; i < MaxScriptLines; ++i) full += "#\r\n";
    dir.Put("FULL.DAT", full);
    EXPECT_FALSE(Run("FULL.DAT", {Key::AltI}));
    EXPECT_NE(Notice().find("at most 99 lines"), std::string::npos) << Notice();
    dir.Put("BAD.DAT", "B;0;;;BAD*NAME;\r\n");
    EXPECT_FALSE(Run("BAD.DAT", {Key::Enter, Key::Enter, Key::Enter, Key::Enter, Key::F2}));
    EXPECT_NE(Notice().find("\"BAD*NAME\" cannot be opened: a DOS name cannot hold \"*\"."), std::string::npos)
        << Notice();
    dir.Put("PLUS.DAT", "B;0;;;BAD+NAME;\r\n");
    EXPECT_FALSE(Run("PLUS.DAT", {Key::Enter, Key::Enter, Key::Enter, Key::Enter, Key::F2}));
    EXPECT_NE(Notice().find("\"BAD+NAME\" is not a valid file name"), std::string::npos) << Notice();
    dir.Put("RANGE.DAT", "B;0;;;;\r\n");
    EXPECT_FALSE(Run("RANGE.DAT", Cat({{Key::Enter}, Text("9"), {Key::Enter}})));
    EXPECT_NE(Notice().find("from 0 to 6"), std::string::npos) << Notice();
    // The notice goes with the next key.
    EXPECT_FALSE(Run("ONE.DAT", {Key::AltD, Key::Tab}));
    EXPECT_EQ(Notice().find_first_not_of(' '), std::string::npos) << Notice();
}

TEST_F(WholeScript, TheWindowsShownAgainFollowEveryChangeSinceTheLastTime) {
    dir.Put("S.DAT", Script);
    // Each window is shown, a line is changed, and the window shown again:
    // what it kept from the first time must not show through.
    EXPECT_FALSE(Run("S.DAT", {ScriptKey::List, Key::Esc, Key::Tab, 'x', Key::Tab, ScriptKey::List}));
    EXPECT_NE(ScreenText(4, 4, 60).find(" 1* >  x"), std::string::npos) << ScreenText(4, 4, 60);
    EXPECT_FALSE(Run("S.DAT", {ScriptKey::List, Key::Esc, Key::AltD, ScriptKey::List}));
    EXPECT_NE(ScreenText(4, 4, 60).find("SUB.DAT [AGAIN]"), std::string::npos) << ScreenText(4, 4, 60);
    EXPECT_FALSE(Run("S.DAT", {ChangesKey, Key::Esc, Key::AltD, ChangesKey}));
    EXPECT_NE(ScreenText(4, 4, 70).find("- line 1 removed: >Welcome"), std::string::npos) << ScreenText(4, 4, 70);
    EXPECT_FALSE(Run("S.DAT", {Key::AltD, ChangesKey, Key::Esc, ScriptKey::Undo, ChangesKey}));
    EXPECT_NE(ScreenText(4, 4, 70).find("Nothing"), std::string::npos) << ScreenText(4, 4, 70);
    // The uses of a label, before and after a line naming it goes.
    EXPECT_FALSE(Run("S.DAT", {Key::PgUp, Key::PgUp, Key::PgUp, ScriptKey::Uses, Key::Esc, Key::PgDn, Key::AltD,
                               Key::PgUp, ScriptKey::Uses}));
    EXPECT_NE(ScreenText(4, 4, 70).find("line  2:"), std::string::npos) << ScreenText(4, 4, 70);
    EXPECT_EQ(ScreenText(5, 4, 70).find("line"), std::string::npos) << "one use is left: " << ScreenText(5, 4, 70);
}

TEST_F(WholeScript, TheUndoHistoryKeepsItsBoundAndSaysSoOnce) {
    // Lines of a MiB each: every Alt-D keeps the line it took away, so a few
    // rounds of Alt-R, Alt-D and back to the big line take the history past
    // its bound.
    const std::string big = "#" + std::string(size_t{1} << 20, 'a');
    dir.Put("BIG.DAT", big + "\r\n#end\r\n");
    auto pairs = [](int n) {
        std::vector<KeyCode> keys;
        for (int i = 0; i < n; ++i) {
            if (i > 0) keys.push_back(Key::PgUp);
            keys.insert(keys.end(), {Key::AltR, Key::AltD});
        }
        return keys;
    };
    auto recount = [](const EditLevel& level) {
        size_t bytes = 0;
        for (const LineChange& step : level.undo) bytes += HistoryBytesOf(step);
        for (const LineChange& step : level.redo) bytes += HistoryBytesOf(step);
        return bytes;
    };
    int n = 1;
    for (; n <= 20; ++n) {
        EXPECT_FALSE(Run("BIG.DAT", pairs(n)));
        EXPECT_EQ(Level().historyBytes, recount(Level()));
        if (Level().historyCut) break;
        EXPECT_EQ(Level().undo.size(), static_cast<size_t>(2 * n)) << "nothing is let go under the bound";
    }
    ASSERT_LE(n, 20) << "the history never reached its bound";
    EXPECT_NE(Notice().find("the oldest can no longer be undone"), std::string::npos) << Notice();
    EXPECT_LE(Level().historyBytes, MaxHistoryBytes);
    // Further on, the bound holds without a word; undo and redo still work
    // on what is kept, and the count stays true through them.
    std::vector<KeyCode> keys = pairs(3 * n);
    keys.insert(keys.end(), {ScriptKey::Undo, ScriptKey::Undo, ScriptKey::Redo, Key::Tab});
    EXPECT_FALSE(Run("BIG.DAT", keys));
    EXPECT_LE(Level().historyBytes, MaxHistoryBytes);
    EXPECT_EQ(Level().historyBytes, recount(Level()));
    EXPECT_EQ(Level().buffer.lines.size(), 3u) << "Alt-D and Alt-R undone, Alt-R done again";
    EXPECT_EQ(Notice().find_first_not_of(' '), std::string::npos) << Notice();
}

TEST_F(WholeScript, TheHeaderAndTheChangesBeforeSaving) {
    dir.Put("S.DAT", Script);
    EXPECT_FALSE(Run("S.DAT", {Key::AltD}));
    EXPECT_EQ(ScreenText(2, 13, 9), "[changed]");
    // Also for a change of the line on screen that is not stored yet.
    EXPECT_FALSE(Run("S.DAT", {Key::Tab, 'x', Key::Tab}));
    EXPECT_EQ(ScreenText(2, 13, 9), "[changed]");
    EXPECT_FALSE(Run("S.DAT", {Key::Tab, Key::Tab}));
    EXPECT_EQ(ScreenText(2, 13, 9), "         ") << "merely passing over a field changes nothing";
    // F5 lists the change; in the save prompt too, which then asks again.
    EXPECT_FALSE(Run("S.DAT", {Key::AltD, ChangesKey}));
    EXPECT_NE(ScreenText(4, 4, 70).find("- line 1 removed: >Welcome"), std::string::npos) << ScreenText(4, 4, 70);
    EXPECT_TRUE(Run("S.DAT", {Key::AltD, Key::Esc, ChangesKey, Key::Esc, 'A', Key::Enter}));
    EXPECT_EQ(File("S.DAT"), Script);
    EXPECT_FALSE(Run("NEW.DAT", {}));
    EXPECT_EQ(ScreenText(2, 13, 10), "[new file]");
}

// F5 names a changed line by its fields, the lines as stored below; a row
// too long for the window goes on below it, broken at a blank.
TEST_F(WholeScript, TheChangesNameTheFields) {
    dir.Put("S.DAT", Script);
    const std::string words = "one two three four five six seven eight nine ten eleven twelve thirteen";
    EXPECT_FALSE(Run("S.DAT", Cat({{Key::Tab}, Text(words), {Key::PgDn, Key::Tab, '3', ChangesKey}})));
    auto row = [](int r) {
        std::string t = ScreenText(r, 4, 74);
        return t.substr(0, t.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(row(4), "~ line 1 changed");
    EXPECT_EQ(row(5), "    Text: \"Welcome\" \x1A \"" + words.substr(0, words.find(" eleven")));
    EXPECT_EQ(row(6), "        eleven twelve thirteen\"");
    EXPECT_EQ(row(7), "    was: >Welcome");
    EXPECT_EQ(row(8), "    now: >" + words.substr(0, words.find(" thirteen")));
    EXPECT_EQ(row(9), "        thirteen");
    EXPECT_EQ(row(10), "~ line 2 changed");
    EXPECT_EQ(row(11), "    Test Type: 0 = Always true \x1A 3 = Sex");
}

// The wider find: every script the configuration reaches, the open levels
// as they stand and every other script as on disk; Enter opens the line's
// script in the next level at that line, or goes to it in this level.
class WiderFind : public qs::testing::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ConfigRecord c = BlankConfigRecord();
        StoreFieldValue(FieldTableKind::Config, ConfigField::ScriptFile, 0, c.bytes, "TOP.DAT");
        dir.Put("MAIN.CNF", BuildCnfText(c));
        dir.Put("TOP.DAT", ">Welcome\r\nB;0;;;SUB.DAT;\r\n#needle here\r\nB;0;;;OTHER.DAT;\r\n");
        dir.Put("SUB.DAT", "#one\r\n#two\r\n>a needle\r\n");
        dir.Put("OTHER.DAT", "#x\r\n#NEEDLE\r\n");
        dir.Put("ASIDE.DAT", "#needle, but no script runs this one\r\n");
    }
    // From the configuration: its beginning script in level 1, then the keys.
    void Run(const std::vector<KeyCode>& keys) {
        ResetSessions();
        ClearScriptedKeys();
        ScriptKeys(Cat({{Key::Enter, Key::Enter, Key::F2}, keys}));
        std::string name = "MAIN.CNF";
        CnfState state = CnfState::Loaded;
        EXPECT_THROW(ConfigEditor(session, name, state), KeysExhausted);
    }
    const EditLevel& Innermost() { return Scripts().levels[static_cast<size_t>(Scripts().level)]; }
};

const std::vector<KeyCode> FindEverywhere = Cat({{ScriptKey::Find, 'e'}, Text("needle"), {Key::Enter}});

TEST_F(WiderFind, EnterGoesToTheLineInItsScript) {
    Run(FindEverywhere);
    // In the order the map follows the scripts; the script no one runs is not searched.
    EXPECT_NE(ScreenText(3, 3, 76).find("Lines holding \"needle\" in the scripts the configuration reaches"),
              std::string::npos)
        << ScreenText(3, 3, 76);
    EXPECT_EQ(ScreenText(4, 4, 40), "TOP.DAT    line  3:  #needle here       ");
    EXPECT_EQ(ScreenText(5, 4, 30), "SUB.DAT    line  3:  >a needle");
    EXPECT_EQ(ScreenText(6, 4, 30), "OTHER.DAT  line  2:  #NEEDLE  ");
    EXPECT_EQ(ScreenText(7, 4, 30), std::string(30, ' '));
    struct Case {
        std::vector<KeyCode> keys;
        int level;
        std::string file;
        int line;
    } const cases[] = {
        {{Key::Enter}, 1, "TOP.DAT", 3},
        {{Key::Down, Key::Enter}, 2, "SUB.DAT", 3},
        {{Key::End, Key::Enter}, 2, "OTHER.DAT", 2},
        // Alt-N shows the list again with the bar on the line after the last one chosen.
        {{Key::Enter, ScriptKey::FindNext, Key::Enter}, 2, "SUB.DAT", 3},
        {{Key::End, Key::Enter, Key::Esc, ScriptKey::FindNext, Key::Enter}, 1, "TOP.DAT", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        Run(Cat({FindEverywhere, c.keys}));
        ASSERT_EQ(Scripts().level, c.level);
        EXPECT_NE(Innermost().fileName.find(c.file), std::string::npos) << Innermost().fileName;
        EXPECT_EQ(Innermost().current, c.line);
        EXPECT_EQ(ScreenText(2, 66, 13).substr(5, 2), (c.line < 10 ? " " : "") + std::to_string(c.line));
    }
}

TEST_F(WiderFind, TheOpenLevelsAreSearchedAsTheyStand) {
    // A line typed in level 1 and not yet stored is found; the line removed
    // from the script it opened is not, though the file still holds it.
    Run(Cat({{Key::AltI, '#', Key::Tab}, Text("needle too"), FindEverywhere}));
    EXPECT_EQ(ScreenText(4, 4, 30), "TOP.DAT    line  2:  #needle t");
    EXPECT_EQ(ScreenText(5, 4, 30), "TOP.DAT    line  4:  #needle h");
    Run(Cat(
        {{Key::PgDn, Key::Enter, Key::Enter, Key::Enter, Key::Enter, Key::F2, Key::PgUp, Key::AltD}, FindEverywhere}));
    ASSERT_EQ(Scripts().level, 2);
    EXPECT_EQ(ScreenText(5, 4, 11), "OTHER.DAT  ") << "SUB.DAT holds no needle now";
    // Enter on a line of the level below says how to get there.
    Run(Cat({{Key::PgDn, Key::Enter, Key::Enter, Key::Enter, Key::Enter, Key::F2}, FindEverywhere, {Key::Enter}}));
    EXPECT_EQ(Scripts().level, 2);
    EXPECT_NE(ScreenText(4, 2, 77).find("That line is in level 1"), std::string::npos) << ScreenText(4, 2, 77);
    // A text in none of them.
    Run(Cat({{ScriptKey::Find, 'e'}, Text("hay"), {Key::Enter}}));
    EXPECT_NE(ScreenText(4, 2, 77).find("\"hay\" is in no line of the scripts the configuration reaches."),
              std::string::npos)
        << ScreenText(4, 2, 77);
    // Enter, or "T", on the choice keeps to this script; Esc there finds nothing.
    Run(Cat({{ScriptKey::Find, 't'}, Text("needle"), {Key::Enter}}));
    EXPECT_EQ(Innermost().current, 3);
    Run({ScriptKey::Find, Key::Esc, Key::Tab});
    EXPECT_EQ(Innermost().current, 1);
}

}  // namespace
