#include "platform/terminfo_keys.h"

#include <cstdint>
#include <cstring>
#include <string>

// term.h defines macros with everyday names (lines, columns, tab ...); it
// goes last and this file keeps to the few names it needs.
#include <term.h>

namespace qs {

namespace {

struct CapKey {
    const char* cap;
    KeyCode key;
};

// Earlier entries win when two capabilities share a sequence.
// clang-format off
constexpr CapKey CapTable[] = {
    {"kcuu1", Key::Up},      {"kcud1", Key::Down},   {"kcub1", Key::Left},
    {"kcuf1", Key::Right},   {"khome", Key::Home},   {"kend", Key::End},
    {"kpp", Key::PgUp},      {"knp", Key::PgDn},     {"kich1", Key::Ins},
    {"kdch1", Key::Del},     {"kcbt", Key::ShiftTab}, {"kent", Key::Enter},
    {"kf1", Key::F1},        {"kf2", Key::F2},       {"kf3", Key::F3},
    {"kf4", Key::F4},        {"kf5", Key::F5},       {"kf6", Key::F6},
    {"kf7", Key::F7},        {"kf8", Key::F8},       {"kf9", Key::F9},
    {"kf10", Key::F10},      {"kf11", Key::F11},     {"kf12", Key::F12},
    // Shifted cursor keys are the plain keys, as on the PC.
    {"kLFT", Key::Left},     {"kRIT", Key::Right},   {"kUP", Key::Up},
    {"kDN", Key::Down},      {"kHOM", Key::Home},    {"kEND", Key::End},
    {"kPRV", Key::PgUp},     {"kNXT", Key::PgDn},    {"kIC", Key::Ins},
    {"kDC", Key::Del},
    // ncurses' extended names: 5 is Ctrl, 3 is Alt.
    {"kLFT5", Key::CtrlLeft}, {"kRIT5", Key::CtrlRight}, {"kUP5", Key::CtrlUp},
    {"kDN5", Key::CtrlDown},  {"kHOM5", Key::CtrlHome},  {"kEND5", Key::CtrlEnd},
    {"kPRV5", Key::CtrlPgUp}, {"kNXT5", Key::CtrlPgDn},  {"kIC5", Key::CtrlIns},
    {"kDC5", Key::CtrlDel},
    {"kLFT3", Key::AltLeft},  {"kRIT3", Key::AltRight},  {"kUP3", Key::AltUp},
    {"kDN3", Key::AltDown},   {"kHOM3", Key::AltHome},   {"kEND3", Key::AltEnd},
    {"kPRV3", Key::AltPgUp},  {"kNXT3", Key::AltPgDn},   {"kIC3", Key::AltIns},
    {"kDC3", Key::AltDel},
};
// clang-format on

const char* FindCap(const char* name) {
    const char* s = tigetstr(name);
    // tigetstr gives (char*)-1 for a name that is no string capability.
    if (s == nullptr || reinterpret_cast<std::intptr_t>(s) == -1 || *s == '\0') return nullptr;
    return s;
}

void AddCap(std::vector<KeySequence>& table, const char* name, KeyCode key) {
    const char* s = FindCap(name);
    if (s == nullptr || s[0] != '\x1b' || s[1] == '\0') return;
    table.push_back({std::string(s), key});
}

KeyCode FunctionKey(int n) {  // 1..12
    return n <= 10 ? static_cast<KeyCode>(Key::F1 - (n - 1)) : n == 11 ? Key::F11 : Key::F12;
}

}  // namespace

std::vector<KeySequence> BuildTerminfoKeyTable() {
    std::vector<KeySequence> table;
    if (cur_term == nullptr) return table;
    for (const CapKey& c : CapTable) AddCap(table, c.cap, c.key);

    // F13 and up mean two things. xterm and its followers number the
    // modified F-keys in rows of twelve (kf13 Shift-F1, kf25 Ctrl-F1, ...)
    // and send them with a modifier parameter. The VT220 layout of the
    // Linux console and rxvt has F13-F20, which Shift-F3 to Shift-F10 send.
    const char* f13 = FindCap("kf13");
    if (f13 != nullptr && std::strchr(f13, ';') != nullptr) {
        constexpr int rowModifier[] = {2, 5, 6, 3};  // Shift, Ctrl, Ctrl-Shift, Alt
        for (int n = 13; n <= 60; ++n) {
            const std::string name = "kf" + std::to_string(n);
            const KeyCode key = ApplyKeyModifier(FunctionKey((n - 1) % 12 + 1), rowModifier[(n - 13) / 12]);
            AddCap(table, name.c_str(), key);
        }
    } else {
        for (int n = 13; n <= 20; ++n) {
            const std::string name = "kf" + std::to_string(n);
            AddCap(table, name.c_str(), ApplyKeyModifier(FunctionKey(n - 10), 2));
        }
    }
    return table;
}

}  // namespace qs
