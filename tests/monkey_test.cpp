// Random keys through the whole program: whatever a user presses, the
// editor neither crashes nor writes outside its screen and buffers (the
// sanitizer build checks the latter).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "config/config_editor.h"
#include "model/paths.h"
#include "platform/dosfs.h"
#include "script/script_editor.h"
#include "shell/shell_state.h"
#include "shell/title.h"
#include "support/dos_tempdir.h"
#include "support/shown_check.h"
#include "support/ui_fixture.h"

using namespace qs;

namespace {

// clang-format off
constexpr KeyCode Interesting[] = {
    Key::Enter, Key::Esc,   Key::Tab,      Key::ShiftTab, Key::Up,      Key::Down,   Key::Left,
    Key::Right, Key::PgUp,  Key::PgDn,     Key::Home,     Key::End,     Key::Ins,    Key::Del,
    Key::Backspace, Key::CtrlX, Key::CtrlD, Key::CtrlLeft, Key::CtrlRight, Key::F1,  Key::F2,
    Key::AltR,  Key::AltI,  Key::AltD,     'a',           'b',          'c',         'y',
    'n',        'A',        ' ',           '0',           '5',          '-',         '+',
    'X',        '\\',       ':',           static_cast<KeyCode>(0xA8),  static_cast<KeyCode>(0xFF),
    1,          0,
    Key::AltL,  Key::AltF,  Key::AltN,     Key::AltU,     Key::AltB,    Key::AltZ,   Key::AltY,
    Key::F5,
};
// clang-format on

EditSession* g_session = nullptr;
int g_saves = 0;

// Every save writes what the screen showed.
void SavedAsShown(std::string_view, std::string_view bytes) {
    ++g_saves;
    const std::string differs = g_session->scripts.level > 0
                                    ? qs::testing::ScriptSavedAsShown(g_session->scripts, bytes)
                                    : qs::testing::ConfigSavedAsShown(g_session->config, bytes);
    EXPECT_EQ(differs, "");
}

// How many sessions of each kind: a few for every test run, more for
// `make monkey` (QS_MONKEY_SEEDS).
unsigned Seeds() {
    const char* n = std::getenv("QS_MONKEY_SEEDS");
    const unsigned long v = n ? std::strtoul(n, nullptr, 10) : 0;
    return v > 0 ? static_cast<unsigned>(v) : 60;
}

}  // namespace

TEST(MonkeyTest, RandomKeysNeverBreakTheProgram) {
    EditSession session;
    WireEditSession(session, "C:\\");
    g_session = &session;
    g_saves = 0;
    SetSavedFileHook(SavedAsShown);
    qstest::TempDir dir;
    dir.Put("GOOD.CNF", "one\r\ntwo\r\nx;QUERIOSCAN\r\nWELCOME\r\n1;2;3\r\n");
    dir.Put("BAD.CNF", "not a configuration\r\n");
    // A configuration whose scripts hold every kind of line, nested.
    dir.Put("DEEP.CNF", "\r\n\r\n;QUERIOSCAN\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nMAIN.DAT\r\n");
    dir.Put("MAIN.DAT",
            "R;129;20;;30;;;;;1-10;1\r\n?Age\r\nN;13;99;;;;[SKIP];\r\nB;0;;;SUB.DAT;[L]\r\n"
            "\xA8Kw\r\nt\r\nM;1;;;;;;0;0;\r\nC;0;;;X.PPE;a;b\r\n:L\r\n$\r\nW;1;1;5;MAIN.DAT;[END]\r\n"
            " blank\r\nJ\r\n!;0;;;;;\r\nD;-1;;\r\nP;1\r\n?Last\r\n");
    dir.Put("SUB.DAT", "T;3;;SUB.DAT;MAIN.DAT\r\n?Y\r\nY;;;;;;SUB2.DAT;\r\n");
    dir.Put("SUB2.DAT", "#x\r\n");
    dir.Dir("SUB");
    for (unsigned seed = 1; seed <= Seeds(); ++seed) {
        qs::testing::ResetProgramState();
        session.menu = MenuState{};
        session.menu.browse = {"C:", "\\"};
        DosInitWith("C=" + dir.path, dir.path);
        KeepToDrives(true);  // a typed "/..." must not reach the rest of the disk
        std::mt19937 rng(seed);
        std::uniform_int_distribution<size_t> pick(0, std::size(Interesting) - 1);
        std::uniform_int_distribution<int> printable(32, 255);
        std::vector<KeyCode> keys;
        keys.reserve(2000);
        for (int i = 0; i < 2000; ++i)
            keys.push_back(rng() % 4 == 0 ? static_cast<KeyCode>(printable(rng)) : Interesting[pick(rng)]);
        ScriptKeys(keys);
        // Esc on the menu ends the program; start it again until the keys run out.
        try {
            for (;;) MainLoop(session);
        } catch (const KeysExhausted&) {
        }
        StatusIndicators(false);
        ClearScriptedKeys();
    }
    // The same straight into the script levels of DEEP.CNF.
    for (unsigned seed = 1; seed <= Seeds(); ++seed) {
        qs::testing::ResetProgramState();
        session.config = ConfigSession{};
        session.scripts = ScriptSession{};
        WireEditSession(session, "C:\\");
        DosInitWith("C=" + dir.path, dir.path);
        KeepToDrives(true);  // a typed "/..." must not reach the rest of the disk
        std::mt19937 rng(seed);
        std::uniform_int_distribution<size_t> pick(0, std::size(Interesting) - 1);
        std::vector<KeyCode> keys{Key::Enter, Key::Enter, Key::F2};
        for (int i = 0; i < 3000; ++i)
            keys.push_back(rng() % 5 == 0 ? static_cast<KeyCode>(32 + rng() % 224) : Interesting[pick(rng)]);
        ScriptKeys(keys);
        std::string name = "DEEP.CNF";
        CnfState state = CnfState::Loaded;
        try {
            for (;;) {
                session.scripts = ScriptSession{};
                ConfigEditor(session.config, name, state);
                state = CnfState::Loaded;
            }
        } catch (const KeysExhausted&) {
        }
        EXPECT_LE(session.scripts.level, MaxEditLevels);
        ClearScriptedKeys();
    }
    KeepToDrives(false);
    SetSavedFileHook(nullptr);
    EXPECT_GT(g_saves, 0) << "the random keys saved nothing to check";
    DosInit();
    SUCCEED();
}
