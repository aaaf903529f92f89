// When the program is ended from outside (the terminal closed, a
// termination signal) while edits are unsaved, they are written beside the
// files they belong to, never over them.
#pragma once
#include <string>
#include <vector>

#include "config/config_editor.h"
#include "script/script_editor.h"

namespace qs {

// Writes the open configuration and every open script level that has
// changes to NAME.save (NAME.save.1, .2, ... when that is taken) and returns
// one line per file for the user: what was saved where, or what could not
// be. Nothing is written, and nothing returned, when nothing was changed.
std::vector<std::string> RescueUnsavedEdits(const ConfigSession& session, const ScriptSession& scripts);

// The first free rescue name for a file: NAME.save, then NAME.save.1, ...
std::string RescueName(const std::string& hostPath);

}  // namespace qs
