// Random keys through the whole program: whatever a user presses, the
// editor neither crashes nor writes outside its screen and buffers (the
// sanitizer build checks the latter).
#include <gtest/gtest.h>

#include <random>

#include "config/config_editor.h"
#include "platform/dosfs.h"
#include "shell/shell_state.h"
#include "shell/title.h"
#include "support/dos_tempdir.h"
#include "support/ui_fixture.h"
#include "ui/paths.h"

using namespace qs;

namespace {

constexpr KeyCode Interesting[] = {
    Key::Enter, Key::Esc,   Key::Tab,      Key::ShiftTab, Key::Up,      Key::Down,   Key::Left,
    Key::Right, Key::PgUp,  Key::PgDn,     Key::Home,     Key::End,     Key::Ins,    Key::Del,
    Key::Backspace, Key::CtrlX, Key::CtrlD, Key::CtrlLeft, Key::CtrlRight, Key::F1,  Key::F2,
    Key::AltR,  Key::AltI,  Key::AltD,     'a',           'b',          'c',         'y',
    'n',        'A',        ' ',           '0',           '5',          '-',         '+',
    'X',        '\\',       ':',           static_cast<KeyCode>(0xA8),  static_cast<KeyCode>(0xFF),
    1,          0,
};

}  // namespace

TEST(MonkeyTest, RandomKeysNeverBreakTheProgram) {
    qstest::TempDir dir;
    dir.Put("GOOD.CNF", "one\r\ntwo\r\nx;QUERIOSCAN\r\nWELCOME\r\n1;2;3\r\n");
    dir.Put("BAD.CNF", "not a configuration\r\n");
    dir.Dir("SUB");
    for (unsigned seed = 1; seed <= 60; ++seed) {
        qs::testing::ResetProgramState();
        ResetShellState();
        DosInitWith("C=" + dir.path, dir.path);
        Paths().programDir = "C:\\";
        Forms().blank = BlankConfigRecord();
        Shell().browseDrive = "C:";
        Shell().browseDir = "\\";
        std::mt19937 rng(seed);
        std::uniform_int_distribution<size_t> pick(0, std::size(Interesting) - 1);
        std::uniform_int_distribution<int> printable(32, 255);
        std::vector<KeyCode> keys;
        for (int i = 0; i < 2000; ++i)
            keys.push_back(rng() % 4 == 0 ? static_cast<KeyCode>(printable(rng)) : Interesting[pick(rng)]);
        ScriptKeys(keys);
        // Esc on the menu ends the program; start it again until the keys run out.
        try {
            for (;;) MainLoop();
        } catch (const KeysExhausted&) {
        }
        StatusIndicators(false);
        ClearScriptedKeys();
    }
    DosInit();
    SUCCEED();
}
