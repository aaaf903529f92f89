// The three-page editor of a .CNF configuration.
#pragma once
#include <functional>
#include <string>

#include "model/cnf_file.h"
#include "model/cnf_state.h"
#include "model/script_file.h"
#include "model/tables.h"
#include "platform/dosfs.h"
#include "ui/formfield.h"

namespace qs {

// Everything the configuration editor works on, owned by whoever runs it
// (start-up), so that an end from outside finds what to rescue.
struct ConfigSession {
    bool open = false;  // a configuration is being edited
    std::string name;
    ConfigRecord config;    // what the pages show
    ConfigRecord snapshot;  // the record as read: what "changed" is measured against
    CnfSource source;       // the file as read
    FileStamp stamp;        // to notice another program's change
    bool onDisk = false;    // false: a new file, written only by a save
    FieldInProgress field;  // the field being edited on a page
    // Handed in by whoever runs the editor, and kept when a file is opened:
    std::string programDir;  // where a bare name is looked for and new files go
    // Opens the configuration's beginning script (F2 on its field): the
    // script editor, which is no part of this one.
    std::function<void(const ScriptSettings&, std::string& name)> editScript;
};

// The configuration as the pages show it, with what the field being edited
// shows: what a save now would write, and what an end from outside rescues.
ConfigRecord ShownConfig(const ConfigSession& session);

void ConfigEditor(ConfigSession& session, std::string& name, CnfState& state);

}  // namespace qs
