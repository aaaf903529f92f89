#include "shell/rescue.h"

#include "config/cnf_file.h"
#include "platform/dosfs.h"
#include "script/script_editor.h"
#include "script/script_file.h"
#include "ui/state.h"

namespace qs {

namespace {

// A host path for the name, so that the rescue lands where the file is.
std::string HostNameOf(const std::string& name) {
    const std::string host = HostPath(name);
    return host.empty() ? name : host;
}

void Rescue(const std::string& name, const std::string& bytes, std::vector<std::string>& report) {
    const std::string target = RescueName(HostNameOf(name));
    // The rescue is a new file beside the original, never a version of it.
    const WriteResult w = WriteFileSafely(target, bytes, false);
    if (w.ok)
        report.push_back("qsedit: unsaved changes of " + name + " saved in " + target);
    else
        report.push_back("qsedit: unsaved changes of " + name + " could not be saved in " + target +
                         ": " + w.reason);
}

}  // namespace

std::string RescueName(const std::string& hostPath) {
    std::string name = hostPath + ".save";
    for (int n = 1; FileExists(name) || DirExists(name); ++n) name = hostPath + ".save." + std::to_string(n);
    return name;
}

std::vector<std::string> RescueUnsavedEdits(const ConfigSession& session) {
    std::vector<std::string> report;
    const ScriptSession& script = session.script;
    for (int n = 1; n <= script.level && n <= MaxEditLevels; ++n) {
        const EditLevel& level = script.levels[static_cast<size_t>(n)];
        // The line on screen may hold edits not yet joined back into it.
        const ScriptBuffer shown = LevelWithShownLine(level, n == script.level ? &script.field : nullptr);
        if (shown.lines != level.linesAsRead) Rescue(level.fileName, BuildScriptText(shown), report);
    }
    const ConfigRecord shown = ShownConfig(session);
    if (session.open && !(shown == session.snapshot))
        Rescue(session.name, BuildCnfText(shown, &session.source), report);
    return report;
}

}  // namespace qs
