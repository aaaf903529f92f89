#include "shell/rescue.h"

#include <cstdlib>

#include "model/cnf_file.h"
#include "model/script_file.h"
#include "platform/dosfs.h"
#include "script/script_editor.h"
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

// The most names tried in one place; more are not a rescue but a flood.
constexpr int MaxRescueNames = 1000;

// Writes the bytes to the first free one of STEM.save, STEM.save.1, ... as
// a new file: a name that anything holds, a symbolic link above all, is
// passed over, never followed or replaced. The name written, or "" with why
// not in reason; links gets each link that was passed over.
std::string RescueUnder(const std::string& stem, const std::string& bytes, std::string& reason,
                        std::vector<std::string>& links) {
    for (int n = 0; n < MaxRescueNames; ++n) {
        std::string name = n == 0 ? stem + ".save" : stem + ".save." + std::to_string(n);
        const WriteResult w = WriteNewFile(name, bytes);
        if (w.ok) return name;
        if (!w.taken) {
            reason = w.reason;
            return {};
        }
        if (w.reason.find("link") != std::string::npos) links.push_back(name);
    }
    reason = "every rescue name is taken";
    return {};
}

void Rescue(const std::string& name, const std::string& bytes, std::vector<std::string>& report) {
    const std::string host = HostNameOf(name);
    // The rescue is a new file beside the original, never a version of it.
    std::string reason, elsewhere;
    std::vector<std::string> links;
    std::string saved = RescueUnder(host, bytes, reason, links);
    const bool beside = !saved.empty();
    for (const std::string& dir : OtherPlaces()) {
        if (!saved.empty()) break;
        saved = RescueUnder(dir + ShortBase(host), bytes, elsewhere, links);
    }
    // Someone may have put a link there to have the rescue written where
    // they choose: the user learns where it stands.
    std::string passed;
    for (const std::string& link : links) passed += " (" + link + " is a symbolic link, left alone)";
    if (saved.empty())
        report.push_back("qsedit: unsaved changes of " + name + " could not be saved in " + host + ".save: " + reason +
                         passed);
    else if (beside)
        report.push_back("qsedit: unsaved changes of " + name + " saved in " + saved + passed);
    else
        report.push_back("qsedit: unsaved changes of " + name + " could not be saved beside it (" + reason +
                         "), saved in " + saved + passed);
}

}  // namespace

std::vector<std::string> RescueUnsavedEdits(const ConfigSession& session, const ScriptSession& script) {
    std::vector<std::string> report;
    for (int n = 1; n <= script.level && n <= MaxEditLevels; ++n) {
        const EditLevel& level = script.levels[static_cast<size_t>(n)];
        // The line on screen may hold edits not yet joined back into it.
        const ScriptBuffer shown = LevelWithShownLine(level, n == script.level ? &script.field : nullptr);
        if (shown.lines != level.linesAsRead) Rescue(level.fileName, BuildScriptText(shown), report);
    }
    // The scripts a rename changed that no level holds.
    const PendingRename& rename = script.rename;
    if (rename.made && !rename.takenBack)
        for (const RenamedFile& f : rename.files)
            if (!f.written && f.now.lines != f.asRead.lines) Rescue(f.name, BuildScriptText(f.now), report);
    const ConfigRecord shown = ShownConfig(session);
    if (session.open && !(shown == session.snapshot))
        Rescue(session.name, BuildCnfText(shown, &session.source), report);
    return report;
}

}  // namespace qs
