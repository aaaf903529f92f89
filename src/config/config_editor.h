// The three-page editor of a .CNF configuration.
#pragma once
#include <string>

#include "config/cnf_file.h"
#include "config/cnf_state.h"
#include "platform/dosfs.h"
#include "script/script_editor.h"
#include "ui/tables.h"

namespace qs {

// Everything the configuration editor works on, owned by whoever runs it
// (start-up), so that an end from outside finds what to rescue.
struct ConfigSession {
    bool open = false;        // a configuration is being edited
    std::string name;
    ConfigRecord config;      // what the pages show
    ConfigRecord snapshot;    // the record as read: what "changed" is measured against
    CnfSource source;         // the file as read
    FileStamp stamp;          // to notice another program's change
    bool onDisk = false;      // false: a new file, written only by a save
    FieldInProgress field;    // the field being edited on a page
    ScriptSession script;     // the script levels opened from it
};

// The configuration as the pages show it, with what the field being edited
// shows: what a save now would write, and what an end from outside rescues.
ConfigRecord ShownConfig(const ConfigSession& session);

void ConfigEditor(ConfigSession& session, std::string& name, CnfState& state);

}  // namespace qs
