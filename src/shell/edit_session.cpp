/*
 * Connects the configuration editor to the script editor through a callback.
 */
#include "shell/edit_session.h"

#include <utility>

namespace qs {

void WireEditSession(EditSession& session, std::string programDir) {
    session.config.programDir = std::move(programDir);
    // Holds session by reference, so the session must outlive the callback and stay in place.
    session.config.editScript = [&session](const ScriptSettings& settings, std::string& name) {
        session.scripts.settings = settings;
        session.scripts.openAtLine = settings.startLine;
        ScriptEditor(session.scripts, name);
    };
}

}  // namespace qs
