#include "model/paths.h"

#include "model/field_rules.h"
#include "model/text.h"
#include "platform/dosfs.h"

namespace qs {
namespace {

std::string_view TrimRightBlanksAndNuls(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

// A name that already says where it lives: a drive, or a path from a root.
bool Anchored(std::string_view name) {
    return (name.size() >= 2 && name[1] == ':') || (!name.empty() && (name[0] == '\\' || name[0] == '/'));
}

// A "/" marks a host path. The user typed it against the shell's current
// directory ("sub/x.cnf", "./x.cnf", "../x.cnf"), so that is where it lives.
bool HostPathWithDirectory(std::string_view name) { return name.find('/') != std::string_view::npos; }

// Where the last part of a name begins. Only a host path is split: in a DOS
// name the last "." counts wherever it stands, as it always has.
std::size_t LastPartStart(std::string_view name) {
    if (!HostPathWithDirectory(name)) return 0;
    return name.find_last_of("/\\") + 1;
}

}  // namespace

std::string ForbiddenInDosName(std::string_view name) {
    // Wildcards, redirections and quotes mean something to DOS itself; a
    // host may take them, but then the file has a name DOS cannot give.
    for (char c : name) {
        const auto b = static_cast<uint8_t>(c);
        if (b < 128 && (CharFlags[b] & CharFlag::Control)) return "a DOS name cannot hold control characters";
    }
    const size_t at = name.find_first_of("*?|<>\"");
    if (at != std::string_view::npos) return "a DOS name cannot hold \"" + std::string(1, name[at]) + "\"";
    return {};
}

std::string EnsureTrailing(std::string_view text, std::string_view suffix) {
    std::string out(TrimRightBlanksAndNuls(text));
    if (!out.empty() && !out.ends_with(suffix)) out += suffix;
    return out;
}

std::string ForceExtension(std::string_view name, std::string_view extension) {
    std::size_t dot = name.rfind('.');
    std::string out;
    if (dot != std::string_view::npos && dot >= LastPartStart(name)) {
        out = name.substr(0, dot + 1);
    } else {
        out = TrimRightBlanksAndNuls(name);
        out += '.';
    }
    out += extension;
    return out;
}

PathParts SplitPath(std::string_view path) {
    PathParts parts;
    if (path.empty()) return parts;
    std::size_t cut = path.find_last_of(":\\");
    std::string_view dirPart = cut == std::string_view::npos ? std::string_view{} : path.substr(0, cut + 1);
    std::string_view fileName = path.substr(dirPart.size());
    if (dirPart.size() >= 2 && dirPart[1] == ':') {
        parts.drive = dirPart.substr(0, 1);
        dirPart.remove_prefix(2);
    }
    parts.dir = dirPart;
    std::size_t dot = fileName.find('.');
    parts.base = fileName.substr(0, dot);
    if (dot != std::string_view::npos) parts.ext = fileName.substr(dot);
    if (parts.drive.empty()) parts.drive = std::string(1, CurrentDrive());
    if (parts.dir.empty()) {
        parts.dir = DriveCurrentDir(parts.drive[0]);
        // A failed look-up stays empty rather than posing as the root.
        if (parts.dir.size() > 1) parts.dir += '\\';
    }
    parts.drive += ':';
    return parts;
}

bool UsableScriptPath(std::string_view scriptPath) {
    return scriptPath.empty() || IsValidPath(std::string(scriptPath) + "X");
}

bool FindFile(std::string& name, IfNotFound missing, std::string_view programDir, std::string_view scriptPath,
              std::string* host) {
    // The script path comes from a configuration, which is a DOS file: a host
    // path or ".." there would lead outside the drives, so such a path is
    // refused as F2 refuses such a name, and the program's directory, which
    // it is by default, stands in for it.
    if (!UsableScriptPath(scriptPath)) scriptPath = programDir;
    // The places tried often share a directory (the program's directory is
    // the current one by default), which is then read once at most.
    LookupBatch batch;
    // Something that is no file (a FIFO, a device) counts as found, so that
    // reading it is refused with the reason instead of its name being taken
    // for a new file.
    auto found = [&](std::string_view path) {
        std::string h = PlainFileHost(path);
        if (h.empty()) {
            if (!NotAPlainFile(path)) return false;
            h = HostPath(path);
        }
        if (host) *host = std::move(h);
        return true;
    };
    if (found(name)) return true;
    if (Anchored(name) || HostPathWithDirectory(name)) return false;
    for (std::string_view prefix : {programDir, scriptPath}) {
        std::string candidate = std::string(prefix) + name;
        if (found(candidate)) {
            name = std::move(candidate);
            return true;
        }
    }
    if (missing == IfNotFound::UnderScriptPath) name = std::string(scriptPath) + name;
    if (missing == IfNotFound::UnderProgramDir) name = std::string(programDir) + name;
    return false;
}

}  // namespace qs
