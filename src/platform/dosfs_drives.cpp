// Drives and paths: the drive map, DOS names and host paths, what a name
// holds, links followed under the rule for planted ones, and the program's
// own directories.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/dosfs.h"
#include "platform/dosfs_internal.h"

namespace qs::dosfs {
namespace {

DosState g_dos;

bool g_keepToDrives = false;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int DriveIndex(char letter) {
    if (!IsAsciiLetter(letter)) return -1;
    return UpperAscii(letter) - 'A';
}

// Splits at either separator, dropping empty components and "." and
// resolving ".." without climbing above what was already in comps at entry.
void AppendComponents(std::vector<std::string>& comps, std::size_t floor, std::string_view path) {
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && IsSep(path[i])) ++i;
        std::size_t j = i;
        while (j < path.size() && !IsSep(path[j])) ++j;
        std::string_view part = path.substr(i, j - i);
        if (part == "..") {
            if (comps.size() > floor) comps.pop_back();
        } else if (!part.empty() && part != ".") {
            comps.emplace_back(part);
        }
        i = j;
    }
}

// Splits at "/" alone, every component kept as it is ("." and ".." too).
void AppendRaw(std::vector<std::string>& comps, std::string_view path) {
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && path[i] == '/') ++i;
        std::size_t j = i;
        while (j < path.size() && path[j] != '/') ++j;
        if (j > i) comps.emplace_back(path.substr(i, j - i));
        i = j;
    }
}

// A name that exists as written needs one stat, not a look for its case
// first and then the stat; the host path goes to `host` when asked for.
bool StatHost(std::string_view path, struct stat& sb, std::string* host = nullptr) {
    if (Refused(path)) return false;
    Resolved r;
    if (!Resolve(path, r)) return false;
    std::string full = JoinHost(r.root, r.comps);
    if (stat(full.c_str(), &sb) != 0) {
        full = ToHost(r);
        if (stat(full.c_str(), &sb) != 0) return false;
    }
    if (host) *host = std::move(full);
    return true;
}

// One drive mapping "C=/srv/bbs", blanks around the parts allowed.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Why a mapped root cannot serve as a drive, said of the entry; nullptr
// when it can.
const char* RootProblem(const std::string& root) {
    struct stat sb;
    if (stat(root.c_str(), &sb) != 0)
        return errno == ENOENT || errno == ENOTDIR ? "names a directory that does not exist"
                                                   : "names a directory that cannot be reached";
    if (!S_ISDIR(sb.st_mode)) return "names something that is not a directory";
    return nullptr;
}

// Maps the usable entries; the first unusable one goes into problem, so the
// start-up code can name it instead of the user wondering where a drive went.
bool ParseDriveSpec(std::string_view spec, std::array<Drive, 26>& drives, std::string& problem) {
    bool any = false;
    auto bad = [&](std::string_view entry, std::string_view why) {
        if (problem.empty()) problem = "QSEDIT_DRIVES entry \"" + std::string(entry) + "\" " + std::string(why);
    };
    while (!spec.empty()) {
        std::size_t semi = spec.find(';');
        std::string_view entry = spec.substr(0, semi);
        spec = semi == std::string_view::npos ? std::string_view{} : spec.substr(semi + 1);
        entry = TrimBlanks(entry);
        if (entry.empty()) continue;  // ";;" and a trailing ";" are only punctuation
        std::size_t eq = entry.find('=');
        if (eq == std::string_view::npos) {
            bad(entry, "has no \"=\"");
            continue;
        }
        std::string_view letter = TrimBlanks(entry.substr(0, eq));
        std::string_view root = TrimBlanks(entry.substr(eq + 1));
        if (letter.size() != 1 || DriveIndex(letter[0]) < 0) {
            bad(entry, "does not start with a drive letter A to Z");
            continue;
        }
        std::string norm = HasNul(root) ? std::string{} : NormaliseHost(root);
        if (norm.empty()) {
            bad(entry, root.empty() ? "names no directory" : "does not name a directory from \"/\"");
            continue;
        }
        Drive& d = drives[static_cast<std::size_t>(DriveIndex(letter[0]))];
        if (d.mapped) {  // a letter named twice keeps its first root
            bad(entry, "gives a drive letter a second time");
            continue;
        }
        if (const char* why = RootProblem(norm)) bad(entry, why);
        // Still mapped: a drive whose directory is missing is a drive that is
        // not ready, as a floppy drive without a disk is.
        d.mapped = true;
        d.root = std::move(norm);
        any = true;
    }
    return any;
}

// The kernel's rule for symbolic links (protected_symlinks), kept for the
// links this layer follows itself, which the kernel never sees: in a sticky
// directory that others may write to (/tmp, a shared upload directory), a
// link is followed only when it is the user's own or the directory owner's.
// Anyone else could have planted it there, to make the program write, or
// read, wherever they like.
bool PlantedLink(const std::string& link, const struct stat& lsb) {
    const std::size_t slash = link.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : link.substr(0, slash);
    struct stat dsb;
    if (stat(dir.c_str(), &dsb) != 0) return false;  // the link was just found in it: not a case that occurs
    return (dsb.st_mode & S_ISVTX) && (dsb.st_mode & S_IWOTH) && lsb.st_uid != geteuid() && lsb.st_uid != dsb.st_uid;
}

constexpr int MaxLinkHops = 40;  // as many as the kernel follows

}  // namespace

DosState& State() {
    if (!g_dos.ready) DosInit();
    return g_dos;
}

std::string JoinOne(const std::string& dir, std::string_view name) {
    std::string out = dir;
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
    return out;
}

std::string JoinHost(const std::string& root, const std::vector<std::string>& comps) {
    std::string out = root;
    for (const auto& c : comps) out = JoinOne(out, c);
    return out;
}

// Lexically normalised absolute host path; "" when not absolute.
std::string NormaliseHost(std::string_view path) {
    if (path.empty() || path[0] != '/') return {};
    std::vector<std::string> comps;
    AppendComponents(comps, 0, path);
    return JoinHost("/", comps);
}

// Components of path below root when path lies inside it.
std::optional<std::vector<std::string>> Below(const std::string& path, const std::string& root) {
    if (root.empty()) return std::nullopt;
    std::string_view rest;
    if (root == "/") {
        rest = std::string_view(path).substr(1);
    } else if (path == root) {
        rest = {};
    } else if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/') {
        rest = std::string_view(path).substr(root.size() + 1);
    } else {
        return std::nullopt;
    }
    std::vector<std::string> comps;
    AppendComponents(comps, 0, rest);
    return comps;
}

// The drive whose root (as written or with links resolved) holds the host
// path; the longest root wins so nested drives work.
int ContainingDrive(const DosState& st, const std::string& host, std::vector<std::string>& below) {
    int best = -1;
    std::size_t bestLen = 0;
    for (int i = 0; i < 26; ++i) {
        const Drive& d = st.drives[static_cast<std::size_t>(i)];
        if (!d.mapped) continue;
        for (const std::string* root : {&d.root, &d.realRoot}) {
            auto comps = Below(host, *root);
            if (comps && (best < 0 || root->size() > bestLen)) {
                best = i;
                bestLen = root->size();
                below = std::move(*comps);
            }
        }
    }
    return best;
}

// Where a DOS or host path points, without touching the disk. An empty path
// is the current directory of the current drive.
bool Resolve(std::string_view path, Resolved& out) {
    if (HasNul(path)) return false;
    const DosState& st = State();
    out.comps.clear();
    if (!path.empty() && path[0] == '/') {
        out.root = "/";
        AppendComponents(out.comps, 0, path);
        std::vector<std::string> below;
        if (g_keepToDrives && ContainingDrive(st, JoinHost(out.root, out.comps), below) < 0) return false;
        return true;
    }
    int drive = st.current;
    if (path.size() >= 2 && path[1] == ':') {
        drive = DriveIndex(path[0]);
        if (drive < 0 || !st.drives[static_cast<std::size_t>(drive)].mapped) return false;
        path.remove_prefix(2);
    }
    const Drive& d = st.drives[static_cast<std::size_t>(drive)];
    out.root = d.root;
    if (path.empty() || !IsSep(path[0])) out.comps = d.curDir;
    AppendComponents(out.comps, 0, path);
    return true;
}

// The host path of a resolved name, finding components that differ from the
// disk only in case. Components past the first one that is not there at all
// are kept as written, so the result also names files yet to be created.
std::string ToHost(const Resolved& r) {
    std::string full = JoinHost(r.root, r.comps);
    struct stat sb;
    if (lstat(full.c_str(), &sb) == 0) return full;
    std::string cur = r.root;
    bool lost = false;
    for (const auto& c : r.comps) {
        std::string next = JoinOne(cur, c);
        if (!lost && lstat(next.c_str(), &sb) != 0) {
            if (auto match = FindIgnoringCase(cur, c))
                next = JoinOne(cur, *match);
            else
                lost = true;
        }
        cur = std::move(next);
    }
    return cur;
}

std::string ResolveHost(std::string_view path) {
    Resolved r;
    if (!Resolve(path, r)) return {};
    return ToHost(r);
}

const char* ReasonOf(int err) {
    switch (err) {
        case ENOENT: return "the directory does not exist";
        case ENOTDIR: return "a part of the path is not a directory";
        case EISDIR: return "the name is a directory";
        case EACCES:
        case EPERM: return "permission denied";
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return "the disk is full";
        case EROFS: return "the disk is write-protected";
        case ENAMETOOLONG: return "the name is too long";
        case EFBIG: return "the file would be too large";
        case ELOOP: return "the symbolic links form a loop";
        case EMFILE:
        case ENFILE: return "too many files are open";
        case EIO: return "the disk could not be read or written";
        case ForeignLink: return "another user's link in a shared directory is not followed";
        default: return "the file could not be written";
    }
}

// A read shares most reasons with a write, but a missing file is the file
// itself, not its directory.
const char* ReadReasonOf(int err) {
    switch (err) {
        case ENOENT: return "the file does not exist";
        case EIO: return "the disk could not be read";
        case ENOTDIR:
        case EISDIR:
        case EACCES:
        case EPERM:
        case ENAMETOOLONG:
        case ELOOP:
        case EMFILE:
        case ENFILE:
        case ForeignLink: return ReasonOf(err);
        default: return "the file could not be read";
    }
}

// Follows the symbolic links that the last component of a host path is,
// also a link whose target does not exist yet, so that the file is written
// where the link points and the link itself stays. Relative targets count
// from the link's directory; ".." in them is left to the kernel, which knows
// where a linked directory really is. 0, or why the chain cannot be followed
// (an errno value, or ForeignLink).
int FollowLinks(std::string& path) {
    std::vector<char> buf(PATH_MAX + 1);
    for (int hops = 0;; ++hops) {
        struct stat sb;
        if (lstat(path.c_str(), &sb) != 0 || !S_ISLNK(sb.st_mode)) return 0;
        if (hops == MaxLinkHops) return ELOOP;
        if (PlantedLink(path, sb)) return ForeignLink;
        const ssize_t n = readlink(path.c_str(), buf.data(), buf.size());
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) >= buf.size()) return ENAMETOOLONG;
        std::string link(buf.data(), static_cast<std::size_t>(n));
        if (link.empty()) return ENOENT;
        if (link[0] == '/') {
            path = std::move(link);
        } else {
            path.erase(path.rfind('/') + 1);
            path += link;
        }
    }
}

// realpath(), with every link on the way held to the rule for planted
// links. "" with the reason in err (an errno value, or ForeignLink) when
// the path cannot be resolved.
std::string RealPathChecked(const std::string& path, int& err) {
    err = 0;
    if (path.empty() || path[0] != '/') {
        err = ENOENT;
        return {};
    }
    // What is still to be walked, last component first.
    std::vector<std::string> todo;
    auto push = [&](std::string_view rest) {
        std::vector<std::string> comps;
        AppendRaw(comps, rest);
        for (auto it = comps.rbegin(); it != comps.rend(); ++it) todo.push_back(std::move(*it));
    };
    push(path);
    std::string done = "/";
    std::vector<char> buf(PATH_MAX + 1);
    int hops = 0;
    while (!todo.empty()) {
        const std::string part = std::move(todo.back());
        todo.pop_back();
        if (part == ".") continue;
        if (part == "..") {
            const std::size_t slash = done.rfind('/');
            done.resize(slash == 0 ? 1 : slash);
            continue;
        }
        std::string next = JoinOne(done, part);
        struct stat sb;
        if (lstat(next.c_str(), &sb) != 0) {
            err = errno;
            return {};
        }
        if (!S_ISLNK(sb.st_mode)) {
            if (!todo.empty() && !S_ISDIR(sb.st_mode)) {
                err = ENOTDIR;
                return {};
            }
            done = std::move(next);
            continue;
        }
        if (++hops > MaxLinkHops) {
            err = ELOOP;
            return {};
        }
        if (PlantedLink(next, sb)) {
            err = ForeignLink;
            return {};
        }
        const ssize_t n = readlink(next.c_str(), buf.data(), buf.size());
        if (n < 0 || static_cast<std::size_t>(n) >= buf.size()) {
            err = n < 0 ? errno : ENAMETOOLONG;
            return {};
        }
        const std::string_view link(buf.data(), static_cast<std::size_t>(n));
        if (!link.empty() && link[0] == '/') done = "/";
        push(link);
    }
    return done;
}

}  // namespace qs::dosfs

namespace qs {

using namespace dosfs;

// --- Drives -----------------------------------------------------------------

void DosInit() {
    const char* spec = std::getenv("QSEDIT_DRIVES");
    std::string cwd;
    std::vector<char> buf(PATH_MAX + 1);
    if (getcwd(buf.data(), buf.size())) cwd = buf.data();
    DosInitWith(spec ? spec : "", cwd);
}

void KeepToDrives(bool on) { g_keepToDrives = on; }

void DosInitWith(const std::string& driveSpec, const std::string& cwd) {
    DosState st;
    if (!ParseDriveSpec(driveSpec, st.drives, st.mapProblem)) {
        Drive& c = st.drives[2];
        c.mapped = true;
        c.root = "/";
    }
    for (int i = 0; i < 26; ++i) {
        Drive& d = st.drives[static_cast<std::size_t>(i)];
        if (!d.mapped) continue;
        int err = 0;
        d.realRoot = RealPathChecked(d.root, err);
        if (err == ForeignLink && st.mapProblem.empty())
            st.mapProblem = std::string("drive ") + static_cast<char>('A' + i) + ": (" + d.root +
                            ") is reached through another user's link in a shared directory, which is not followed";
    }
    st.ready = true;
    std::string here = HasNul(cwd) ? std::string{} : NormaliseHost(cwd);
    std::vector<std::string> below;
    const int holder = here.empty() ? -1 : ContainingDrive(st, here, below);
    int cur = holder;
    if (cur < 0) {
        for (int i = 0; i < 26; ++i)
            if (st.drives[static_cast<std::size_t>(i)].mapped) {
                cur = i;
                break;
            }
    }
    st.current = cur;
    if (st.mapProblem.empty()) {
        if (here.empty())
            st.mapProblem = "the current directory cannot be told";
        else if (holder < 0)
            st.mapProblem = "the current directory " + here + " lies outside every drive of QSEDIT_DRIVES";
    }
    // Every drive that holds the working directory starts out in it, not only
    // the current one, the way DOS keeps a directory per drive.
    if (!here.empty()) {
        for (Drive& d : st.drives) {
            if (!d.mapped) continue;
            auto comps = Below(here, d.root);
            if (!comps && !d.realRoot.empty()) comps = Below(here, d.realRoot);
            if (comps) d.curDir = std::move(*comps);
        }
    }
    g_dos = std::move(st);
}

bool CheckDriveMap(std::string& problem) {
    problem = State().mapProblem;
    return problem.empty();
}

char CurrentDrive() { return static_cast<char>('A' + State().current); }

bool MakeDriveCurrent(char letter) {
    DosState& st = State();
    int i = DriveIndex(letter);
    if (i < 0 || !st.drives[static_cast<std::size_t>(i)].mapped) return false;
    st.current = i;
    return true;
}

bool DriveExists(char letter) {
    int i = DriveIndex(letter);
    return i >= 0 && State().drives[static_cast<std::size_t>(i)].mapped;
}

std::string DriveCurrentDir(char letter) {
    int i = DriveIndex(letter);
    if (i < 0) return {};
    const Drive& d = State().drives[static_cast<std::size_t>(i)];
    if (!d.mapped) return {};
    struct stat sb;
    if (stat(d.root.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode)) return {};
    std::string out = "\\";
    for (std::size_t k = 0; k < d.curDir.size(); ++k) {
        if (k) out += '\\';
        out += d.curDir[k];
    }
    if (out.size() > MaxNameLength) return {};
    return out;
}

bool PlainFileAsWritten(std::string_view path) {
    Resolved r;
    struct stat sb;
    return !Refused(path) && Resolve(path, r) && stat(JoinHost(r.root, r.comps).c_str(), &sb) == 0 &&
           S_ISREG(sb.st_mode);
}

// --- Paths ------------------------------------------------------------------

std::string HostPath(std::string_view path) {
    if (Refused(path)) return {};
    return ResolveHost(path);
}

std::string DosPathOf(std::string_view hostPath) {
    bool onDrive = false;
    return DosPathOf(hostPath, onDrive);
}

std::string DosPathOf(std::string_view hostPath, bool& onDrive) {
    onDrive = false;
    Resolved r;
    if (hostPath.empty() || !Resolve(hostPath, r)) return {};
    std::string host = JoinHost(r.root, r.comps);
    std::vector<std::string> below;
    int drive = ContainingDrive(State(), host, below);
    std::string out;
    char sep = '/';
    if (drive >= 0) {
        sep = '\\';
        out = std::string(1, static_cast<char>('A' + drive)) + ":\\";
        for (std::size_t k = 0; k < below.size(); ++k) {
            if (k) out += '\\';
            out += below[k];
        }
    } else {
        out = host;
    }
    if (IsSep(hostPath.back()) && out.back() != sep) out += sep;
    if (out.size() > MaxNameLength) return {};
    onDrive = drive >= 0;
    return out;
}

bool FileExists(std::string_view path) {
    struct stat sb;
    return StatHost(path, sb) && S_ISREG(sb.st_mode);
}

std::string PlainFileHost(std::string_view path) {
    struct stat sb;
    std::string host;
    if (!StatHost(path, sb, &host) || !S_ISREG(sb.st_mode)) return {};
    return host;
}

bool DirExists(std::string_view path) {
    struct stat sb;
    return StatHost(path, sb) && S_ISDIR(sb.st_mode);
}

bool ChangedSince(std::string_view path, const FileStamp& asRead) {
    const FileStamp now = StampOf(path);
    if (now.exists && now.plainFile) return !(now == asRead);
    // Gone since it was read: nothing at all stands under the name now.
    return asRead.plainFile && !now.exists;
}

const char* NotAPlainFile(std::string_view path) {
    if (Refused(path)) return nullptr;
    const std::string host = ResolveHost(path);
    struct stat sb;
    if (host.empty()) return nullptr;
    if (stat(host.c_str(), &sb) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return nullptr;
        return ReadReasonOf(errno);
    }
    if (S_ISREG(sb.st_mode) || S_ISDIR(sb.st_mode)) return nullptr;
    if (S_ISFIFO(sb.st_mode)) return "the name is a FIFO, not a plain file";
    if (S_ISCHR(sb.st_mode) || S_ISBLK(sb.st_mode)) return "the name is a device, not a plain file";
    return "the name is not a plain file";
}

FileStamp StampOf(std::string_view path) {
    FileStamp s;
    struct stat sb;
    if (!StatHost(path, sb)) return s;
    s.exists = true;
    s.plainFile = S_ISREG(sb.st_mode);
    s.device = static_cast<uint64_t>(sb.st_dev);
    s.inode = static_cast<uint64_t>(sb.st_ino);
    s.size = static_cast<int64_t>(sb.st_size);
    s.modifiedNs = static_cast<int64_t>(sb.st_mtim.tv_sec) * 1000000000LL + sb.st_mtim.tv_nsec;
    return s;
}

// --- The program ------------------------------------------------------------

namespace {

// A directory given as a host or DOS name, in DOS form and ending with a
// separator of its kind.
std::string AsDirectory(const std::string& dir) {
    bool onDrive = false;
    std::string dos = DosPathOf(dir, onDrive);
    if (dos.empty()) return {};
    if (!IsSep(dos.back())) dos += onDrive ? '\\' : '/';
    if (dos.size() > MaxNameLength) return {};
    return dos;
}

}  // namespace

std::string ProgramDir() {
    const char* home = std::getenv("QSEDIT_HOME");
    if (home && *home) return AsDirectory(home);
    std::vector<char> buf(PATH_MAX + 1);
    if (!getcwd(buf.data(), buf.size())) return {};
    return AsDirectory(buf.data());
}

std::string BinaryDir() {
    std::vector<char> buf(PATH_MAX + 1);
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return {};
    std::string dir(buf.data(), static_cast<std::size_t>(n));
    const std::size_t slash = dir.rfind('/');
    if (slash == std::string::npos) return {};
    dir.resize(slash + 1);
    return AsDirectory(dir);
}

}  // namespace qs
