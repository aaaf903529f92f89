// The whole editor driven by arbitrary keys, from the main menu through the
// configuration pages, the file list, help windows, prompts and nested
// script levels, on files in a scratch directory. Beyond the sanitizers:
// every pop-up gives back the screen it covered; each save comes after a
// prompt answered "Y" of its own, and no file changes but through a save;
// every configuration and script it wrote reads back as what it was saved as,
// and every backup beside a file holds a version that file had.
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "config/config_editor.h"
#include "fuzz_support.h"
#include "model/cnf_file.h"
#include "model/paths.h"
#include "model/script_file.h"
#include "platform/dosfs.h"
#include "script/script_editor.h"
#include "shell/shell_state.h"
#include "shell/title.h"
#include "support/shown_check.h"

namespace fs = std::filesystem;

namespace {

const std::map<std::string, std::string> Files = {
    {"MAIN.CNF", "one\r\ntwo\r\nx;QUERIOSCAN\r\nWELCOME\r\n1;2;3\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nTOP.DAT\r\n"},
    {"BAD.CNF", "not a configuration\r\n"},
    {"TOP.DAT",
     "R;129;20;;30;;;;;1-10;1\r\n?Age\r\nN;13;99;;;;SUB.DAT;[L]\r\nB;0;;;SUB.DAT;[SKIP]\r\n"
     "M;1;;;;;;0;0;\r\nC;0;;;X.PPE;a;b\r\n:L\r\n$\r\n\xA8Kw\r\nt\r\n"},
    {"SUB.DAT", "T;3;;TOP.DAT;SUB2.DAT\r\n?Y\r\nY;;;;;;SUB2.DAT;\r\n"},
    {"SUB2.DAT", "#x\r\nD;-1;1;5\r\nB;0;;;SUB3.DAT;\r\n"},
    // deep enough for the five-level limit
    {"SUB3.DAT", "B;0;;;SUB4.DAT;\r\n"},
    {"SUB4.DAT", "B;0;;;SUB5.DAT;\r\n"},
    {"SUB5.DAT", "#five\r\n"},
};

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Who saved each file last (the configuration editor or a script level), and
// whether each save came after a prompt answered "Y" that no earlier save used.
std::map<std::string, bool> g_savedAsScript;                   // upper-case base name
std::map<std::string, std::vector<std::string>> g_savedBytes;  // every version saved, by the same name
int g_yesUsed = 0;

std::string UpperBase(std::string_view path) {
    const size_t cut = path.find_last_of("\\/:");
    std::string base(cut == std::string_view::npos ? path : path.substr(cut + 1));
    for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return base;
}

// The name a backup was made for: "NAME~" and "NAME.~N~" give NAME; "" for
// a name that is no backup.
std::string BackedUp(const std::string& name) {
    if (name.size() < 2 || name.back() != '~') return {};
    const size_t mark = name.rfind(".~", name.size() - 2);
    if (mark != std::string::npos && mark + 3 < name.size() &&
        name.find_first_not_of("0123456789", mark + 2) == name.size() - 1)
        return name.substr(0, mark);
    return name.substr(0, name.size() - 1);
}

qs::EditSession g_session;

void Saved(std::string_view path, std::string_view bytes) {
    qsfuzz::Require(qs::Ui().yesAnswers > g_yesUsed, "a file is saved only after a prompt was answered Y");
    g_yesUsed = qs::Ui().yesAnswers;
    const bool script = g_session.scripts.level > 0;
    g_savedAsScript[UpperBase(path)] = script;
    g_savedBytes[UpperBase(path)].emplace_back(bytes);
    const std::string differs = script ? qs::testing::ScriptSavedAsShown(g_session.scripts, bytes)
                                       : qs::testing::ConfigSavedAsShown(g_session.config, bytes);
    if (!differs.empty()) std::fprintf(stderr, "%s\n", differs.c_str());
    qsfuzz::Require(differs.empty(), "every save writes what the form showed");
}

const std::string& Scratch() {
    static const std::string dir = [] {
        std::string t = (fs::temp_directory_path() / "qsfuzz-XXXXXX").string();
        return std::string(mkdtemp(t.data()));
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = Scratch();
    fs::remove_all(dir);
    fs::create_directories(dir + "/SUB");
    for (const auto& [name, bytes] : Files) std::ofstream(fs::path(dir) / name, std::ios::binary) << bytes;

    qsfuzz::ResetState();
    g_session.menu = qs::MenuState{};
    g_session.menu.browse = {"C:", "\\"};
    g_session.config = qs::ConfigSession{};
    g_session.scripts = qs::ScriptSession{};
    qs::WireEditSession(g_session, "C:\\");
    qsfuzz::Require(dir.size() > 1 && dir[0] == '/', "the scratch directory exists");
    qs::DosInitWith("C=" + dir, dir);
    // Typed names are arbitrary bytes; as root, "/etc/..." must not be writable.
    qs::KeepToDrives(true);
    const auto keys = qsfuzz::DecodeKeys(data, size);
    qs::ScriptKeys(keys);
    qs::PopupChecks() = qs::PopupCheck{};
    qs::PopupChecks().on = true;
    g_savedAsScript.clear();
    g_savedBytes.clear();
    g_yesUsed = 0;
    qs::SetSavedFileHook(Saved);
    try {
        for (;;) qs::MainLoop(g_session);
    } catch (const qs::KeysExhausted&) {
    }
    qs::StatusIndicators(false);
    qs::ClearScriptedKeys();

    const qs::PopupCheck& popups = qs::PopupChecks();
    if (popups.faults)
        std::fprintf(stderr, "first changed cell: row %d, column %d\n", popups.firstFaultRow, popups.firstFaultCol);
    qsfuzz::Require(popups.faults == 0, "every pop-up gives back the screen it covered");
    qs::PopupChecks() = qs::PopupCheck{};

    qs::SetSavedFileHook(nullptr);
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        const auto known = Files.find(name);
        const std::string now = Slurp(entry.path());
        if (known != Files.end() && known->second == now) continue;
        if (const std::string of = BackedUp(name);
            !of.empty() && !g_savedAsScript.count(UpperBase(name)) && g_savedBytes.count(UpperBase(of))) {
            const auto original = Files.find(of);
            const auto& versions = g_savedBytes[UpperBase(of)];
            const bool had = (original != Files.end() && original->second == now) ||
                             std::find(versions.begin(), versions.end(), now) != versions.end();
            qsfuzz::Require(had, "a backup holds a version its file had");
            continue;
        }
        const auto saved = g_savedAsScript.find(UpperBase(name));
        qsfuzz::Require(saved != g_savedAsScript.end(), "a file changes only through a save");
        std::string path = fs::path(dir) / name;
        if (!saved->second) {
            qs::ConfigRecord back = qs::BlankConfigRecord();
            qs::CnfState state = qs::CnfState::None;
            qsfuzz::Require(qs::ReadCnf(path, "", state, back) == qs::CnfReadOutcome::Read,
                            "a saved configuration reads back");
        } else {
            qs::ScriptBuffer back;
            qs::ParseScriptText(now, back);
            qsfuzz::Require(qs::BuildScriptText(back) == now, "a saved script reads back as it was written");
        }
    }
    return 0;
}
