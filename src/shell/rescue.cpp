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
    const WriteResult w = WriteFileSafely(target, bytes);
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

std::vector<std::string> RescueUnsavedEdits() {
    std::vector<std::string> report;
    // The line on screen may hold edits not yet joined back into it.
    StoreShownLine();
    const ScriptLevels& levels = Levels();
    for (int n = 1; n <= levels.level && n <= MaxEditLevels; ++n) {
        const EditLevel& level = levels.levels[static_cast<size_t>(n)];
        if (level.changed) Rescue(level.fileName, BuildScriptText(level.buffer), report);
    }
    const FormBuffers& forms = Forms();
    if (forms.configOpen && !(forms.config == forms.snapshot))
        Rescue(forms.configName, BuildCnfText(forms.config), report);
    return report;
}

}  // namespace qs
