// The bytes the painter sends for the screen changes the editors make most,
// on the terminals users have: each update checked on the terminal model and
// held to a bound, so that a change to the painter cannot make a common
// update dearer unnoticed. QS_PAINT_BYTES=1 prints the figures,
// QS_PAINT_DUMP=1 the bytes themselves.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/config_editor.h"
#include "platform/keyboard.h"
#include "platform/screen_paint.h"
#include "platform/video.h"
#include "script/script_editor.h"
#include "support/editor_fixture.h"
#include "support/term_model.h"
#include "ui/state.h"

using namespace qs;

namespace {

// One terminal the updates are painted on as the keys come.
struct Watched {
    const char* name;
    TermCaps caps;
    PaintState state;
    qstest::TermModel model;
    std::vector<size_t> bytes;  // per update: [0] the first screen, [k] what key k changed
};

std::vector<Watched>* g_watched = nullptr;

void PaintAll() {
    VideoState v = Video();
    // The key bar shows the machine's free memory, which other programs
    // change while the test runs: held at one figure.
    if (Ui().figureRow > 0)
        for (int c = Ui().figureCol; c < Ui().figureCol + 5; ++c) {
            VideoCell& cell = v.cells[CellIndex(Ui().figureRow, c)];
            if (cell.ch >= '0' && cell.ch <= '9') cell.ch = '5';
        }
    for (Watched& w : *g_watched) {
        std::string out;
        PaintUpdate(w.state, w.caps, v, out);
        w.model.Feed(out);
        w.bytes.push_back(out.size());
        if (std::getenv("QS_PAINT_DUMP")) {
            std::string shown;
            for (char ch : out) {
                if (ch == '\x1b')
                    shown += "\\e";
                else if (static_cast<unsigned char>(ch) < 0x20)
                    shown += "^" + std::string(1, static_cast<char>(ch + 64));
                else
                    shown += ch;
            }
            std::printf("%s %zu: %s\n", w.name, w.bytes.size() - 1, shown.c_str());
        }
        qstest::ExpectShows(w.model, w.caps, v, std::string(w.name) + " update " + std::to_string(w.bytes.size() - 1));
    }
}

// A key and the bytes its update took on each terminal when the painter
// drew every changed cell itself, moving no lines: no update may now take more
// than a tenth more than that, and a list moved by a line at most ScrollBytes.
struct Step {
    const char* what;
    KeyCode key;
    size_t xterm, tmux;
    bool scrolls = false;
};

constexpr size_t ScrollBytes = 250;

class PaintBytes : public qs::testing::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        watched.push_back(
            {"xterm-256color", qstest::Xterm(), {}, qstest::TermModel(ScreenRows, ScreenCols, qstest::Xterm()), {}});
        watched.push_back(
            {"tmux-256color", qstest::Tmux(), {}, qstest::TermModel(ScreenRows, ScreenCols, qstest::Tmux()), {}});
        g_watched = &watched;
        AddIdleHook(PaintAll);  // before every key: what the keys so far changed
    }
    void TearDown() override {
        RemoveIdleHook(PaintAll);
        g_watched = nullptr;
        EditorTest::TearDown();
    }
    // The steps' keys through the script editor on the file; each step's
    // update held to its bounds.
    void RunSteps(const std::string& file, const std::vector<Step>& steps) {
        std::vector<KeyCode> keys;
        keys.reserve(steps.size());
        for (const Step& s : steps) keys.push_back(s.key);
        EXPECT_FALSE(RunScript(file, keys));
        PaintAll();  // after the last key
        Check(steps);
    }
    void Check(const std::vector<Step>& steps) {
        const bool print = std::getenv("QS_PAINT_BYTES") != nullptr;
        for (const Watched& w : watched) ASSERT_EQ(w.bytes.size(), steps.size() + 1) << w.name;
        for (size_t k = 0; k < steps.size(); ++k) {
            const Step& s = steps[k];
            if (print) std::printf("%-58s %6zu %6zu\n", s.what, watched[0].bytes[k + 1], watched[1].bytes[k + 1]);
            const size_t was[] = {s.xterm, s.tmux};
            for (size_t t = 0; t < watched.size(); ++t)
                EXPECT_LE(watched[t].bytes[k + 1], s.scrolls ? ScrollBytes : was[t] * 11 / 10)
                    << s.what << " (step " << k << ") on " << watched[t].name;
        }
    }
    std::vector<Watched> watched;
};

// A script of 99 lines of the usual kinds.
std::string NinetyNineLines() {
    const char* kinds[] = {"#a comment line", "?What is your name?\r\nT;1;25;;;;;", "B;0;;;[END];", "M;3;;1;10;", "$"};
    std::string text;
    for (int i = 0; i < 98; ++i) text += std::string(kinds[i % 5]) + "\r\n";
    return text + ":END\r\n";
}

TEST_F(PaintBytes, TheLineListScrollsByTheTerminalsScrolling) {
    dir.Put("LIST.DAT", NinetyNineLines());
    std::vector<Step> steps = {{"the line list opened (Alt-L)", ScriptKey::List, 1509, 2268}};
    for (int i = 0; i < 17; ++i) steps.push_back({"the bar down one row (Down)", Key::Down, 93, 175});
    steps.push_back({"the list one line on, past its bottom row (Down)", Key::Down, 568, 962, true});
    steps.push_back({"and once more (Down)", Key::Down, 546, 943, true});
    for (int i = 0; i < 17; ++i) steps.push_back({"the bar up one row (Up)", Key::Up, 96, 178});
    steps.push_back({"the list one line back, past its top row (Up)", Key::Up, 588, 1002, true});
    steps.push_back({"and once more (Up)", Key::Up, 596, 964, true});
    steps.push_back({"a page on (PgDn)", Key::PgDn, 580, 1062});
    steps.push_back({"to the last line (End)", Key::End, 243, 243});
    steps.push_back({"to the first line (Home)", Key::Home, 615, 1081});
    RunSteps("LIST.DAT", steps);
}

TEST_F(PaintBytes, TheScriptEditorsEverydayUpdates) {
    dir.Put("LIST.DAT", NinetyNineLines());
    RunSteps("LIST.DAT", {
                             {"to the comment's text (Enter)", Key::Enter, 43, 100},
                             {"a character typed", 'x', 1, 1},
                             {"another", 'y', 1, 1},
                             {"one taken back (Backspace)", Key::Backspace, 22, 18},
                             {"the help window (F1)", Key::F1, 1745, 2256},
                             {"closed (Esc)", Key::Esc, 551, 1939},
                             {"the next line (PgDn)", Key::PgDn, 534, 948},
                             {"the next line (PgDn)", Key::PgDn, 481, 827},
                             {"the previous line (PgUp)", Key::PgUp, 541, 873},
                             {"the line list (Alt-L)", ScriptKey::List, 1496, 2036},
                             {"closed (Esc)", Key::Esc, 741, 1674},
                         });
}

TEST_F(PaintBytes, TheConfigurationEditorsEverydayUpdates) {
    const std::vector<Step> steps = {
        {"the name given (Enter)", Key::Enter, 476, 930}, {"a character typed", 'x', 9, 9},
        {"the next field (Enter)", Key::Enter, 87, 208},  {"the next page (PgDn)", Key::PgDn, 929, 1402},
        {"the next page (PgDn)", Key::PgDn, 1739, 1989},  {"the first page again (PgDn)", Key::PgDn, 545, 1355},
        {"the help window (F1)", Key::F1, 764, 935},      {"closed (Esc)", Key::Esc, 228, 653},
    };
    ScriptText("NEWONE");
    for (const Step& s : steps) ScriptKeys({s.key});
    std::string cnf;
    CnfState state = CnfState::None;
    EXPECT_THROW(ConfigEditor(session, cnf, state), KeysExhausted);
    PaintAll();
    // The name's letters were painted too, before the steps proper.
    for (Watched& w : watched) w.bytes.erase(w.bytes.begin(), w.bytes.begin() + 6);
    Check(steps);
}

}  // namespace
