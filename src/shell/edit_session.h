// What is being edited while the program runs: the configuration and the
// script levels opened from it, and the main menu's state between them. The
// shell owns it, so that the rescue can still read it after an end from
// outside has unwound every editor.
#pragma once
#include <string>

#include "config/config_editor.h"
#include "script/script_editor.h"
#include "shell/shell_state.h"

namespace qs {

struct EditSession {
    MenuState menu;
    ConfigSession config;
    ScriptSession scripts;
};

// Hands the configuration editor what it needs from outside: the program's
// directory, and F2 on its beginning script opening this session's levels.
void WireEditSession(EditSession& session, std::string programDir);

}  // namespace qs
