// A UI test whose files live in a fresh temporary directory, which is also
// the current directory, the program's directory and the script path; and
// the small key-list helpers the editor tests share.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_editor.h"
#include "platform/dosfs.h"
#include "script/script_editor.h"
#include "support/dos_tempdir.h"
#include "support/ui_fixture.h"

namespace qs::testing {

// One character key per byte.
inline std::vector<KeyCode> Text(std::string_view s) {
    std::vector<KeyCode> keys;
    for (char c : s) keys.push_back(static_cast<KeyCode>(static_cast<uint8_t>(c)));
    return keys;
}

inline std::vector<KeyCode> Cat(std::initializer_list<std::vector<KeyCode>> parts) {
    std::vector<KeyCode> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class EditorTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        DosInitWith("", dir.path);
        programDir = DosPathOf(dir.path) + "\\";
        ResetSessions();
    }
    void TearDown() override {
        UiTest::TearDown();
        ResetSessions();
        DosInit();
    }
    // What the editors work on: the test owns it, as start-up does.
    void ResetSessions() {
        session = ConfigSession{};
        scripts = ScriptSession{};
        session.config = BlankConfigRecord();
        // F2 on the beginning script opens the test's own levels, as the
        // shell wires it for the program.
        session.programDir = programDir;
        session.editScript = [this](const ScriptSettings& s, std::string& name) {
            scripts.settings = s;
            scripts.openAtLine = s.startLine;
            ScriptEditor(scripts, name);
        };
        ScriptSettings& settings = scripts.settings;
        settings.programDir = programDir;
        settings.scriptPath = programDir;
        settings.config = &session.config;
    }
    ScriptSession& Scripts() { return scripts; }
    // Runs the script editor on the file with the keys; true when it returned
    // by itself, false when it was still waiting for a key (its levels are
    // then left as they stood, for the test to look at).
    bool RunScript(const std::string& file, const std::vector<KeyCode>& keys) {
        ScriptKeys(keys);
        std::string name = file;
        try {
            ScriptEditor(Scripts(), name);
        } catch (const KeysExhausted&) {
            return false;
        }
        return true;
    }
    // The field being edited is the one painted in the highlight colour.
    static bool Highlighted(int row, int col) { return AttrAt(row, col) == Color(ColorRole::Highlight); }

    qstest::TempDir dir;
    std::string programDir;  // the temporary directory, as a DOS path
    ConfigSession session;
    ScriptSession scripts;
};

}  // namespace qs::testing
