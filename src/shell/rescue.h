// When the program is ended from outside (the terminal closed, a
// termination signal) while edits are unsaved, they are written beside the
// files they belong to, never over them, nor over anything else: each
// rescue is a new file.
#pragma once
#include <string>
#include <vector>

#include "config/config_editor.h"
#include "script/script_editor.h"

namespace qs {

// Writes the open configuration and every open script level that has
// changes to NAME.save (NAME.save.1, .2, ... when that is taken by
// anything, a symbolic link too, which is never followed) and returns one
// line per file for the user: what was saved where, the links passed over,
// or what could not be saved. Where no rescue can be made beside the file
// (the name is too long, the directory read-only or full), the program's
// directory, the home directory and the temporary directory are tried in
// turn. Nothing is written, and nothing returned, when nothing was changed.
std::vector<std::string> RescueUnsavedEdits(const ConfigSession& session, const ScriptSession& scripts);

}  // namespace qs
