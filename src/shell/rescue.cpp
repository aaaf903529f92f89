#include "shell/rescue.h"

#include <cstdlib>

#include "model/cnf_file.h"
#include "platform/dosfs.h"
#include "script/script_editor.h"
#include "model/script_file.h"
#include "ui/state.h"

namespace qs {

namespace {

// A host path for the name, so that the rescue lands where the file is.
std::string HostNameOf(const std::string& name) {
    const std::string host = HostPath(name);
    return host.empty() ? name : host;
}

// Where a rescue goes when it cannot go beside its file (the name is too
// long for one more suffix, the directory is read-only or full): the
// program's directory, then the user's home, then the temporary directory.
std::vector<std::string> OtherPlaces() {
    std::vector<std::string> dirs;
    auto add = [&](const char* dir, bool dosName) {
        if (!dir || !*dir) return;
        std::string host = dosName ? HostPath(dir) : std::string(dir);
        if (host.empty()) return;
        if (host.back() != '/') host += '/';
        for (const std::string& seen : dirs)
            if (seen == host) return;
        dirs.push_back(std::move(host));
    };
    add(std::getenv("QSEDIT_HOME"), true);
    add(std::getenv("HOME"), false);
    const char* tmp = std::getenv("TMPDIR");
    add(tmp && *tmp ? tmp : "/tmp", false);
    return dirs;
}

// The file's own name, cut so that a number and ".save" still fit.
std::string ShortBase(const std::string& hostPath) {
    const std::size_t slash = hostPath.rfind('/');
    std::string base = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
    constexpr std::size_t Keep = 200;
    if (base.size() > Keep) base.resize(Keep);
    return base;
}

void Rescue(const std::string& name, const std::string& bytes, std::vector<std::string>& report) {
    const std::string host = HostNameOf(name);
    const std::string target = RescueName(host);
    // The rescue is a new file beside the original, never a version of it.
    const WriteResult w = WriteFileSafely(target, bytes, false);
    if (w.ok) {
        report.push_back("qsedit: unsaved changes of " + name + " saved in " + target);
        return;
    }
    for (const std::string& dir : OtherPlaces()) {
        const std::string other = RescueName(dir + ShortBase(host));
        if (WriteFileSafely(other, bytes, false).ok) {
            report.push_back("qsedit: unsaved changes of " + name + " could not be saved beside it (" + w.reason +
                             "), saved in " + other);
            return;
        }
    }
    report.push_back("qsedit: unsaved changes of " + name + " could not be saved in " + target + ": " + w.reason);
}

}  // namespace

std::string RescueName(const std::string& hostPath) {
    std::string name = hostPath + ".save";
    for (int n = 1; FileExists(name) || DirExists(name); ++n) name = hostPath + ".save." + std::to_string(n);
    return name;
}

std::vector<std::string> RescueUnsavedEdits(const ConfigSession& session, const ScriptSession& script) {
    std::vector<std::string> report;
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
