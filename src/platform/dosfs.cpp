#include "platform/dosfs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <utility>

namespace qs {
namespace {

struct Drive {
    bool mapped = false;
    std::string root;                   // normalised host path, no trailing "/" except for "/" itself
    std::string realRoot;               // the root with symbolic links resolved; "" when it cannot be told
    std::vector<std::string> curDir;    // current directory as components below the root
};

struct DosState {
    bool ready = false;
    std::array<Drive, 26> drives;
    int current = 2;                    // index into drives; 2 is C:
    std::string mapProblem;             // for CheckDriveMap; "" when the map and the working directory are fine
};

DosState g_dos;
bool g_keepToDrives = false;

DosState& State() {
    if (!g_dos.ready) DosInit();
    return g_dos;
}

bool IsSep(char c) { return c == '/' || c == '\\'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return true;
}

bool HasNul(std::string_view s) { return s.find('\0') != std::string_view::npos; }

// A name every operation refuses outright.
bool Refused(std::string_view name) { return name.empty() || name.size() > MaxNameLength || HasNul(name); }

// Not an errno value: a link the layer will not follow (see PlantedLink).
constexpr int ForeignLink = -1;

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

struct Resolved {
    std::string root;
    std::vector<std::string> comps;
};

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

std::uint64_t g_dirReads = 0;
int g_batchDepth = 0;

// A directory read inside a batch: its names, each followed by a NUL (no
// name holds one), or not readable at all.
struct KeptDir {
    std::string dir;
    bool readable = false;
    std::string names;
    std::vector<std::string_view> sorted;   // into names, made when first asked for
    const char* sortedFrom = nullptr;       // the names' bytes the views point into
};
std::vector<KeptDir> g_kept;

// Calls each(dfd, entry) for the directory's entries, "." and ".."
// included, until it returns false. False when the directory cannot be
// opened. Every read of a directory in the layer goes through here, so
// DirectoryReads counts them all.
// A directory opened for reading its entries, counted as one read; null
// when it cannot be opened.
DIR* OpenDirectory(const std::string& dir) {
    const int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return nullptr;
    DIR* dp = fdopendir(dfd);
    if (!dp) {
        close(dfd);
        return nullptr;
    }
    ++g_dirReads;
    return dp;
}

template <class Each>
bool ForEachEntry(const std::string& dir, Each each) {
    DIR* dp = OpenDirectory(dir);
    if (!dp) return false;
    const int dfd = dirfd(dp);
    while (dirent* e = readdir(dp))
        if (!each(dfd, *e)) break;
    closedir(dp);
    return true;
}

// The names of a directory as read once in the current batch.
KeptDir& KeptNames(const std::string& dir) {
    for (KeptDir& k : g_kept)
        if (k.dir == dir) return k;
    KeptDir k;
    k.dir = dir;
    k.readable = ForEachEntry(dir, [&](int, const dirent& e) {
        k.names += e.d_name;
        k.names += '\0';
        return true;
    });
    g_kept.push_back(std::move(k));
    return g_kept.back();
}

// Calls each(name) for the directory's names until it returns false: from
// the batch's copy inside a batch, else from a read of the directory.
template <class Each>
bool ForEachName(const std::string& dir, Each each) {
    if (g_batchDepth == 0)
        return ForEachEntry(dir, [&](int, const dirent& e) { return each(std::string_view(e.d_name)); });
    const KeptDir& k = KeptNames(dir);
    std::string_view rest = k.names;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        if (!each(rest.substr(0, end))) break;
        rest.remove_prefix(end + 1);
    }
    return k.readable;
}

// Calls each(name) for the names that begin with prefix. Inside a batch the
// kept names are searched in order, so that asking this for every file of a
// large directory does not read all of its names each time.
template <class Each>
void ForEachNameFrom(const std::string& dir, std::string_view prefix, Each each) {
    if (g_batchDepth == 0) {
        ForEachEntry(dir, [&](int, const dirent& e) {
            const std::string_view name(e.d_name);
            return !name.starts_with(prefix) || each(name);
        });
        return;
    }
    KeptDir& k = KeptNames(dir);
    // Moved with the list of kept directories, a short text's bytes move too.
    if (k.sortedFrom != k.names.data()) {
        k.sorted.clear();
        k.sortedFrom = k.names.data();
        std::string_view rest = k.names;
        while (!rest.empty()) {
            const std::size_t end = rest.find('\0');
            k.sorted.push_back(rest.substr(0, end));
            rest.remove_prefix(end + 1);
        }
        std::sort(k.sorted.begin(), k.sorted.end());
    }
    for (auto it = std::lower_bound(k.sorted.begin(), k.sorted.end(), prefix);
         it != k.sorted.end() && it->starts_with(prefix); ++it)
        if (!each(*it)) break;
}

std::optional<std::string> FindIgnoringCase(const std::string& dir, const std::string& name) {
    std::optional<std::string> found;
    ForEachName(dir, [&](std::string_view entry) {
        if (!EqualsIgnoringCase(entry, name)) return true;
        found = std::string(entry);
        return false;
    });
    return found;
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
        if (entry.empty()) continue;   // ";;" and a trailing ";" are only punctuation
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
        if (d.mapped) {   // a letter named twice keeps its first root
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

WriteResult Failed(std::string reason) {
    WriteResult r;
    r.reason = std::move(reason);
    return r;
}

WriteResult Saved() {
    WriteResult r;
    r.ok = true;
    return r;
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
    if (stat(dir.c_str(), &dsb) != 0) return false;   // the link was just found in it: not a case that occurs
    return (dsb.st_mode & S_ISVTX) && (dsb.st_mode & S_IWOTH) && lsb.st_uid != geteuid() &&
           lsb.st_uid != dsb.st_uid;
}

constexpr int MaxLinkHops = 40;   // as many as the kernel follows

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

}  // namespace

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

// --- Directory reads --------------------------------------------------------

LookupBatch::LookupBatch() { ++g_batchDepth; }

LookupBatch::~LookupBatch() {
    if (--g_batchDepth == 0) g_kept.clear();
}

std::uint64_t DirectoryReads() { return g_dirReads; }

DirScan::DirScan(DirScan&& other) noexcept : dir(std::exchange(other.dir, nullptr)) {}
DirScan& DirScan::operator=(DirScan&& other) noexcept {
    if (this != &other) {
        CloseDirScan(*this);
        dir = std::exchange(other.dir, nullptr);
    }
    return *this;
}
DirScan::~DirScan() { CloseDirScan(*this); }

bool OpenDirScan(DirScan& scan, const std::string& hostDir) {
    CloseDirScan(scan);
    scan.dir = OpenDirectory(hostDir);
    return scan.dir != nullptr;
}

bool ReadDirScan(DirScan& scan, std::size_t count, std::vector<std::string>& names) {
    if (!scan.dir) return false;
    for (std::size_t i = 0; i < count; ++i) {
        dirent* e = readdir(static_cast<DIR*>(scan.dir));
        if (!e) {
            CloseDirScan(scan);
            return false;
        }
        names.emplace_back(e->d_name);
    }
    return true;
}

void CloseDirScan(DirScan& scan) {
    if (scan.dir) closedir(static_cast<DIR*>(scan.dir));
    scan.dir = nullptr;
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
    if (FileExists(path)) return !(StampOf(path) == asRead);
    // Gone since it was read: nothing at all stands under the name now.
    return asRead.plainFile && !StampOf(path).exists;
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

// --- Wildcard search --------------------------------------------------------

namespace {

bool MatchPart(std::string_view s, std::string_view p) {
    std::size_t i = 0, j = 0, star = std::string_view::npos, mark = 0;
    while (i < s.size()) {
        if (j < p.size() && p[j] != '*' && (p[j] == '?' || UpperAscii(p[j]) == UpperAscii(s[i]))) {
            ++i;
            ++j;
        } else if (j < p.size() && p[j] == '*') {
            star = j++;
            mark = i;
        } else if (star != std::string_view::npos) {
            j = star + 1;
            i = ++mark;
        } else {
            return false;
        }
    }
    // A "?" left over at the end of a part stands for a missing character.
    while (j < p.size() && (p[j] == '*' || p[j] == '?')) ++j;
    return j == p.size();
}

void SplitAtLastDot(std::string_view s, std::string_view& base, std::string_view& ext) {
    std::size_t dot = s.rfind('.');
    if (dot == std::string_view::npos) {
        base = s;
        ext = {};
    } else {
        base = s.substr(0, dot);
        ext = s.substr(dot + 1);
    }
}

}  // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    std::string_view nb, ne, pb, pe;
    SplitAtLastDot(name, nb, ne);
    SplitAtLastDot(pattern, pb, pe);
    return MatchPart(nb, pb) && MatchPart(ne, pe);
}

namespace {

// The directory and the pattern of a search ("C:\\CNF\\*.CNF"); false when
// the search is refused or has no pattern.
bool SplitSearch(std::string_view spec, std::string& dir, std::string_view& pattern) {
    if (Refused(spec)) return false;
    std::size_t cut = 0;
    for (std::size_t k = spec.size(); k > 0; --k)
        if (IsSep(spec[k - 1])) {
            cut = k;
            break;
        }
    if (cut == 0 && spec.size() >= 2 && spec[1] == ':') cut = 2;
    pattern = spec.substr(cut);
    if (pattern.empty()) return false;
    dir = ResolveHost(spec.substr(0, cut));
    return !dir.empty();
}

// One read of the directory for both kinds of entry; a null list is not
// wanted, and its pattern is not asked.
void Search(const std::string& dir, std::string_view pattern, std::string_view dirPattern,
            std::vector<std::string>* files, std::vector<std::string>* dirs) {
    ForEachEntry(dir, [&](int dfd, const dirent& e) {
        const std::string_view name = e.d_name;
        const bool asFile = files && MatchesPattern(name, pattern);
        const bool asDir = dirs && MatchesPattern(name, dirPattern);
        if (!asFile && !asDir) return true;
        bool isDir = false, isFile = false;
        if (e.d_type == DT_DIR) {
            isDir = true;
        } else if (e.d_type == DT_REG) {
            isFile = true;
        } else if (e.d_type == DT_LNK || e.d_type == DT_UNKNOWN) {
            // Only links and file systems without entry types cost a stat.
            struct stat sb;
            if (fstatat(dfd, e.d_name, &sb, 0) == 0) {
                isDir = S_ISDIR(sb.st_mode);
                isFile = S_ISREG(sb.st_mode);
            }
        }
        if (asFile && isFile) files->emplace_back(name);
        if (asDir && isDir) dirs->emplace_back(name);
        return true;
    });
}

}  // namespace

std::vector<std::string> FindEntries(std::string_view spec, EntryMask mask) {
    std::vector<std::string> out;
    std::string dir;
    std::string_view pattern;
    if (!SplitSearch(spec, dir, pattern)) return out;
    if (mask == EntryMask::Files)
        Search(dir, pattern, {}, &out, nullptr);
    else
        Search(dir, {}, pattern, nullptr, &out);
    return out;
}

void FindFilesAndDirs(std::string_view spec, std::string_view dirPattern, std::vector<std::string>& files,
                      std::vector<std::string>& dirs) {
    files.clear();
    dirs.clear();
    std::string dir;
    std::string_view pattern;
    if (SplitSearch(spec, dir, pattern)) Search(dir, pattern, dirPattern, &files, &dirs);
}

// --- Reading ----------------------------------------------------------------

TextReader::TextReader(TextReader&& other) noexcept
    : fd(other.fd), buffer(std::move(other.buffer)), pos(other.pos), eof(other.eof), failed(other.failed),
      skipLf(other.skipLf) {
    other.fd = -1;
}

TextReader& TextReader::operator=(TextReader&& other) noexcept {
    if (this != &other) {
        CloseTextReader(*this);
        fd = other.fd;
        buffer = std::move(other.buffer);
        pos = other.pos;
        eof = other.eof;
        failed = other.failed;
        skipLf = other.skipLf;
        other.fd = -1;
    }
    return *this;
}

TextReader::~TextReader() { CloseTextReader(*this); }

namespace {

// Opens a host path as open() would, except that a link as its last part
// is followed here, under the rule for planted links. -1 with the error (an
// errno value, or ForeignLink) in err.
int OpenChecked(const std::string& host, int flags, int& err) {
    int fd = open(host.c_str(), flags | O_NOFOLLOW);
    if (fd < 0 && errno == ELOOP) {
        std::string target = host;
        if ((err = FollowLinks(target)) != 0) return -1;
        fd = open(target.c_str(), flags | O_NOFOLLOW);
    }
    if (fd < 0) err = errno;
    return fd;
}

// Opens a plain file for reading; -1 for anything else. O_NONBLOCK keeps a
// FIFO under the name from hanging the editor before it is turned away.
int OpenPlainFile(std::string_view path, struct stat& sb) {
    if (Refused(path)) return -1;
    std::string host = ResolveHost(path);
    if (host.empty()) return -1;
    int err = 0;
    int fd = OpenChecked(host, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, err);
    if (fd < 0) return -1;
    if (fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

constexpr std::size_t ReadChunk = std::size_t{64} * 1024;

void FillReader(TextReader& r) {
    r.buffer.resize(ReadChunk);
    r.pos = 0;
    for (;;) {
        ssize_t n = read(r.fd, r.buffer.data(), r.buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) r.failed = true;
            r.eof = true;
            r.buffer.clear();
        } else {
            r.buffer.resize(static_cast<std::size_t>(n));
        }
        return;
    }
}

}  // namespace

bool OpenTextReader(TextReader& reader, std::string_view path) {
    CloseTextReader(reader);
    struct stat sb;
    reader.fd = OpenPlainFile(path, sb);
    return reader.fd >= 0;
}

bool ReadNextLine(TextReader& r, std::string& line) {
    line.clear();
    if (r.fd < 0) return false;
    for (;;) {
        if (r.pos >= r.buffer.size()) {
            if (r.eof) return !line.empty();
            FillReader(r);
            continue;
        }
        if (r.skipLf) {
            r.skipLf = false;
            if (r.buffer[r.pos] == '\n') ++r.pos;
            continue;
        }
        std::size_t k = r.buffer.find_first_of("\r\x1a", r.pos);
        if (k == std::string::npos) {
            line.append(r.buffer, r.pos, std::string::npos);
            r.pos = r.buffer.size();
            continue;
        }
        line.append(r.buffer, r.pos, k - r.pos);
        if (r.buffer[k] == '\r') {
            r.pos = k + 1;
            r.skipLf = true;
            return true;
        }
        // End-of-file byte: whatever follows it is not part of the text.
        r.eof = true;
        r.buffer.clear();
        r.pos = 0;
        return !line.empty();
    }
}

void CloseTextReader(TextReader& reader) {
    if (reader.fd >= 0) close(reader.fd);
    reader.fd = -1;
    reader.buffer.clear();
    reader.pos = 0;
    reader.eof = false;
    reader.failed = false;
    reader.skipLf = false;
}

bool ReadTextLines(std::string_view path, std::vector<std::string>& lines) {
    lines.clear();
    TextReader reader;
    if (!OpenTextReader(reader, path)) return false;
    std::string line;
    while (ReadNextLine(reader, line)) lines.push_back(std::move(line));
    if (reader.failed) {
        lines.clear();
        return false;
    }
    return true;
}

std::string ReadBytesAt(std::string_view path, std::uint64_t offset, std::size_t count) {
    struct stat sb;
    int fd = OpenPlainFile(path, sb);
    if (fd < 0) return {};
    std::string out;
    auto size = static_cast<std::uint64_t>(sb.st_size);
    if (offset < size) {
        out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(count, size - offset)));
        std::size_t got = 0;
        while (got < out.size()) {
            ssize_t n = pread(fd, out.data() + got, out.size() - got, static_cast<off_t>(offset + got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        out.resize(got);
    }
    close(fd);
    return out;
}

namespace {

// The whole file from its start, read until read() says it ended: the size
// from fstat is only a hint (some files report 0 and still have bytes).
// 0, or the error.
int ReadAll(int fd, std::string& bytes) {
    bytes.clear();
    std::size_t got = 0;
    for (;;) {
        if (bytes.size() - got < ReadChunk) bytes.resize(got + ReadChunk);
        const ssize_t n = pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return 0;
}

}  // namespace

bool ReadWholeFile(std::string_view path, std::string& bytes, std::string& reason) {
    bytes.clear();
    reason.clear();
    auto fail = [&](const char* why) {
        bytes.clear();
        reason = why;
        return false;
    };
    if (path.empty()) return fail("no file name was given");
    if (HasNul(path)) return fail("the name is not valid");
    if (path.size() > MaxNameLength) return fail("the name is too long");
    Resolved r;
    if (!Resolve(path, r)) return fail("the drive does not exist");
    // O_NONBLOCK: a FIFO under the name is turned away below instead of
    // hanging the editor in open(). The name as written is tried first; only
    // when it is not there is its case looked for.
    constexpr int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int err = 0;
    int fd = OpenChecked(JoinHost(r.root, r.comps), flags, err);
    if (fd < 0 && (err == ENOENT || err == ENOTDIR)) fd = OpenChecked(ToHost(r), flags, err);
    if (fd < 0) return fail(ReadReasonOf(err));
    struct stat sb;
    const char* why = nullptr;
    if (fstat(fd, &sb) != 0) why = ReadReasonOf(errno);
    else if (S_ISDIR(sb.st_mode)) why = "the name is a directory";
    else if (!S_ISREG(sb.st_mode)) why = "the name is not a plain file";
    // Room for the size fstat tells, and for the read that finds the end:
    // grown step by step, the string would double past the file's size.
    if (!why && sb.st_size > 0) bytes.reserve(static_cast<std::size_t>(sb.st_size) + ReadChunk);
    if (!why)
        if (const int rerr = ReadAll(fd, bytes)) why = ReadReasonOf(rerr);
    close(fd);
    if (why) return fail(why);
    return true;
}

// --- Writing ----------------------------------------------------------------

namespace {

SaveFaultHook g_saveFaultHook = nullptr;

// The error a test wants the step to fail with; 0 to go on.
int FaultAt(SaveStep step) { return g_saveFaultHook ? g_saveFaultHook(step) : 0; }

// The directory a save works in, open: every name of the save is made,
// looked up, renamed and removed relative to it, so that nothing swapped in
// on the way to it (a link for a directory) can move a part of the save
// elsewhere once it has begun. Move-only; closes with the record.
struct SaveDir {
    int fd = -1;
    std::string path;
    SaveDir() = default;
    SaveDir(const SaveDir&) = delete;
    SaveDir& operator=(const SaveDir&) = delete;
    ~SaveDir() {
        if (fd >= 0) close(fd);
    }
};

// 0, or the errno value of the failed open.
int OpenSaveDir(const std::string& path, SaveDir& d) {
    d.path = path;
    d.fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A directory that may be written in but not read: names can still be
    // made in it, only its flush to the disk is left to the system.
    if (d.fd < 0 && errno == EACCES) d.fd = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return d.fd < 0 ? errno : 0;
}

// Why the directory of a save cannot be opened, saying which is refused.
const char* DirReasonOf(int err) {
    return err == EACCES || err == EPERM ? "permission denied for a directory on the way" : ReasonOf(err);
}

// Why a new name cannot be made in the directory.
const char* CreateReasonOf(int err) {
    return err == EACCES || err == EPERM ? "permission denied for the directory" : ReasonOf(err);
}

// Makes a rename or an unlink survive a crash; nothing to report if it fails.
void SyncDir(const SaveDir& d) {
    FaultAt(SaveStep::SyncDirectory);
    fsync(d.fd);
}

// Renames within the directory, never over anything: 0, or the errno value.
int RenameNoReplace(const SaveDir& d, const std::string& from, const std::string& to) {
    if (renameat2(d.fd, from.c_str(), d.fd, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL) return errno;
    // A file system without that rename: a new name that cannot replace
    // anything either, then the old one goes.
    if (linkat(d.fd, from.c_str(), d.fd, to.c_str(), 0) != 0) return errno;
    unlinkat(d.fd, from.c_str(), 0);
    return 0;
}

constexpr int MaxTemporaryAttempts = 100;

// A new empty file under a fresh hidden name (given back in name) in the
// directory, never through a link or over anything; -1 with errno set when
// none can be made.
int CreateBeside(const SaveDir& d, const std::string& stem, mode_t mode, std::string& name) {
    if (const int err = FaultAt(SaveStep::CreateTemporary)) {
        errno = err;
        return -1;
    }
    for (int attempt = 0; attempt < MaxTemporaryAttempts; ++attempt) {
        name = "." + stem + ".qs" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        const int fd =
            openat(d.fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Digits as std::to_string writes them: no sign, no leading zero.
bool IsCanonicalNumber(std::string_view s, std::size_t maxDigits) {
    if (s.empty() || s.size() > maxDigits || (s[0] == '0' && s.size() > 1)) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process that made a temporary ".STEM.qs<pid>-<n>" (see CreateBeside),
// with the stem; 0 for every other name, so that only names exactly as a
// save writes them are ever taken for one.
pid_t TemporaryOwner(std::string_view name, std::string_view& stem) {
    const std::size_t dash = name.rfind('-');
    if (name.size() < 2 || name[0] != '.' || dash == std::string_view::npos) return 0;
    if (!IsCanonicalNumber(name.substr(dash + 1), std::to_string(MaxTemporaryAttempts - 1).size())) return 0;
    const std::size_t qs = name.rfind(".qs", dash);
    if (qs == std::string_view::npos || qs < 2) return 0;
    const std::string_view pid = name.substr(qs + 3, dash - qs - 3);
    if (!IsCanonicalNumber(pid, 10)) return 0;
    const long long value = std::stoll(std::string(pid));
    if (value <= 0 || value > INT_MAX) return 0;
    stem = name.substr(1, qs - 1);
    return static_cast<pid_t>(value);
}

// Only a process that does not exist any more is known to be done with its
// temporary; one of another user (EPERM) still runs.
bool ProcessGone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

int RemoveNamed(const std::string& dir, const std::vector<std::string>& stale);

// RemoveStaleTemporaries for a host directory; with a stem, only the
// temporaries of that file.
int RemoveStaleIn(const std::string& dir, const std::string_view* stemOnly) {
    std::vector<std::string> stale;
    ForEachName(dir, [&](std::string_view name) {
        std::string_view stem;
        const pid_t pid = TemporaryOwner(name, stem);
        if (pid != 0 && (!stemOnly || stem == *stemOnly) && ProcessGone(pid)) stale.emplace_back(name);
        return true;
    });
    return RemoveNamed(dir, stale);
}

// Removes the temporaries named, each still a plain file.
int RemoveNamed(const std::string& dir, const std::vector<std::string>& stale) {
    if (stale.empty()) return 0;
    const int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return 0;
    int removed = 0;
    for (const std::string& name : stale) {
        // A name a batch kept may have gone since; a directory or a link
        // under such a name is nothing a save made.
        struct stat sb;
        if (fstatat(dfd, name.c_str(), &sb, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(sb.st_mode) &&
            unlinkat(dfd, name.c_str(), 0) == 0)
            ++removed;
    }
    close(dfd);
    return removed;
}

// 0, or why not all bytes went to the file from the offset on.
int WriteAllAt(int fd, std::string_view bytes, std::size_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// WriteAllAt and fsync as one step of a save.
int WriteStep(SaveStep step, int fd, std::string_view bytes) {
    if (const int err = FaultAt(step)) return err;
    return WriteAllAt(fd, bytes, 0);
}
int SyncStep(SaveStep step, int fd) {
    if (const int err = FaultAt(step)) return err;
    return fsync(fd) != 0 ? errno : 0;
}

// Where the previous version of a file goes, and whether what stands there
// now is the previous backup, which the new one replaces.
struct BackupName {
    std::string name;   // in the save's directory; "" for no backup
    bool replaces = false;
};

// The old bytes of a file about to be replaced, flushed to the disk under
// the backup name before the file is touched. The copy has the file's owner
// and group where we may give them, so the sysop can recover it; where we
// may not, only we can read it, since it would otherwise show the file to
// our group instead of the file's. It is made as a new file and renamed to
// its name, over nothing but the previous backup. 0, or why it failed.
int WriteBackup(const SaveDir& d, const std::string& stem, const struct stat& old, std::string_view bytes,
                const BackupName& backup) {
    std::string tmp;
    const int fd = CreateBeside(d, stem, 0600, tmp);
    if (fd < 0) return errno;
    const bool owned = fchown(fd, old.st_uid, old.st_gid) == 0;
    int err = 0;
    if (fchmod(fd, old.st_mode & (owned ? 0666 : 0600)) != 0) err = errno;
    if (!err) err = WriteStep(SaveStep::WriteBackup, fd, bytes);
    if (!err) err = SyncStep(SaveStep::SyncBackup, fd);
    if (close(fd) != 0 && !err) err = errno;
    if (!err) err = FaultAt(SaveStep::RenameBackup);
    if (!err) {
        if (backup.replaces)
            err = renameat(d.fd, tmp.c_str(), d.fd, backup.name.c_str()) != 0 ? errno : 0;
        else
            err = RenameNoReplace(d, tmp, backup.name);
    }
    if (err) {
        unlinkat(d.fd, tmp.c_str(), 0);
        return err;
    }
    SyncDir(d);
    return 0;
}

// The name GNU tools give the n-th numbered backup of a file.
std::string NumberedName(const std::string& path, int n) { return path + ".~" + std::to_string(n) + "~"; }

// Moves what stands under the name in the directory (if anything) to the
// first free numbered name beside it, never over anything. 0, or why it
// cannot.
int KeepAside(const SaveDir& d, const std::string& name, std::string* keptAs = nullptr) {
    struct stat sb;
    if (fstatat(d.fd, name.c_str(), &sb, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? 0 : errno;
    if (const int err = FaultAt(SaveStep::KeepEarlierBackup)) return err;
    for (int n = 1; n < 100000; ++n) {
        const std::string numbered = NumberedName(name, n);
        const int err = RenameNoReplace(d, name, numbered);
        if (err == 0) {
            SyncDir(d);
            if (keptAs) *keptAs = JoinOne(d.path, numbered);
            return 0;
        }
        if (err != EEXIST) return err;
    }
    return EEXIST;
}

// Short enough to stay whole in a message line after " - the changes are kept.".
constexpr const char* PartlyWritten = "written only in part; old copy kept as .qsbak";

BackupKind g_backupKind = BackupKind::Simple;

// The name the previous version of BASE is kept under in the directory, as
// the backup kind asks; no name when none is to be made: the kind is none,
// the name would be longer than the host allows, or something stands under
// it that is not an earlier backup: anything but a plain file (a link above
// all), or a plain file neither this user's nor the file owner's. That is
// never replaced, and the save goes on without a backup.
BackupName BackupNameFor(const SaveDir& d, const std::string& base, const struct stat& old) {
    BackupName b;
    if (g_backupKind == BackupKind::Simple) {
        b.name = base + "~";
    } else if (g_backupKind == BackupKind::Numbered) {
        // Read afresh, not from a batch: the last save's backup must count.
        const std::string prefix = base + ".~";
        long long highest = 0;
        ForEachEntry(d.path, [&](int, const dirent& e) {
            const std::string_view entry(e.d_name);
            if (entry.size() > prefix.size() + 1 && entry.substr(0, prefix.size()) == prefix && entry.back() == '~') {
                const std::string_view n = entry.substr(prefix.size(), entry.size() - prefix.size() - 1);
                // Other spellings ("~01~") cannot clash with the canonical name we make.
                if (IsCanonicalNumber(n, 9)) highest = std::max(highest, std::stoll(std::string(n)));
            }
            return true;
        });
        b.name = prefix + std::to_string(highest + 1) + "~";
    } else {
        return {};
    }
    if (b.name.size() > NAME_MAX) return {};
    struct stat sb;
    if (fstatat(d.fd, b.name.c_str(), &sb, AT_SYMLINK_NOFOLLOW) == 0) {
        b.replaces = g_backupKind == BackupKind::Simple && S_ISREG(sb.st_mode) &&
                     (sb.st_uid == geteuid() || sb.st_uid == old.st_uid);
        if (!b.replaces) return {};
    } else if (errno != ENOENT) {
        return {};
    }
    return b;
}

// Keeps the bytes a save is about to replace under the backup name; 0 also
// when no backup is to be made, else why the backup could not be written.
int KeepPreviousVersion(const SaveDir& d, const std::string& base, const std::string& stem, const struct stat& old,
                        std::string_view previous) {
    const BackupName name = BackupNameFor(d, base, old);
    return name.name.empty() ? 0 : WriteBackup(d, stem, old, previous, name);
}

WriteResult NoBackup(int err) { return Failed(std::string("no backup could be made: ") + ReasonOf(err)); }

// What a save says besides success when the file could not keep the
// set-user-ID or set-group-ID bit it had: the kernel clears them when
// anyone but the owner writes the file, and only the owner may set them.
std::string LostBitsNotice(mode_t was, mode_t now) {
    const bool uid = (was & S_ISUID) && !(now & S_ISUID);
    const bool gid = (was & S_ISGID) && !(now & S_ISGID);
    if (uid && gid) return "the set-user-ID and set-group-ID bits were cleared: only the file's owner can keep them";
    if (uid) return "the set-user-ID bit was cleared: only the file's owner can keep it";
    if (gid) return "the set-group-ID bit was cleared: only the file's owner can keep it";
    return {};
}

// For a file a rename would change in what it is (a hard link would part
// from its other names, the owner or group would become ours): overwrite it
// where it is, with a backup of its old bytes beside it as long as the file
// is not whole.
WriteResult WriteInPlace(const SaveDir& d, const std::string& base, const std::string& stem, const struct stat& old,
                         std::string_view bytes, bool keepBackup) {
    const int fd = openat(d.fd, base.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0) return Failed(errno == EACCES || errno == EPERM ? "permission denied for the file" : ReasonOf(errno));
    // Whatever took the file's place since it was looked at is not what the
    // user means to overwrite.
    struct stat now;
    if (fstat(fd, &now) != 0 || now.st_dev != old.st_dev || now.st_ino != old.st_ino || !S_ISREG(now.st_mode)) {
        close(fd);
        return Failed("the file changed while it was saved");
    }
    std::string previous;
    if (const int err = ReadAll(fd, previous)) {
        close(fd);
        return Failed(ReadReasonOf(err));
    }
    // A backup left by an earlier save that could not be finished may hold
    // the only whole copy: it is never replaced, nor removed by this save,
    // but moved aside under a number so that this save can go on.
    const std::string backup = "." + stem + ".qsbak";
    if (const int err = KeepAside(d, backup)) {
        close(fd);
        return Failed(std::string("an earlier backup cannot be kept: ") + ReasonOf(err));
    }
    if (const int err = WriteBackup(d, stem, old, previous, BackupName{backup, false})) {
        close(fd);
        return Failed(std::string("no backup could be made: ") + ReasonOf(err));
    }
    if (const int err = keepBackup ? KeepPreviousVersion(d, base, stem, old, previous) : 0) {
        close(fd);
        unlinkat(d.fd, backup.c_str(), 0);
        SyncDir(d);
        return NoBackup(err);
    }

    // New bytes over the old ones, then cut: the old blocks stay allocated
    // until the end, so putting the old bytes back does not need more room.
    int err = WriteStep(SaveStep::WriteInPlace, fd, bytes);
    if (!err) err = FaultAt(SaveStep::Truncate);
    if (!err && ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) err = errno;
    if (!err) err = SyncStep(SaveStep::SyncFile, fd);
    if (err) {
        const bool restored = WriteAllAt(fd, previous, 0) == 0 &&
                              ftruncate(fd, static_cast<off_t>(previous.size())) == 0 && fsync(fd) == 0;
        close(fd);
        if (!restored) return Failed(PartlyWritten);
        unlinkat(d.fd, backup.c_str(), 0);
        SyncDir(d);
        return Failed(ReasonOf(err));
    }
    // A write by anyone who may not keep them drops the setuid and setgid
    // bits; the owner of the file can put them back, anyone else is told.
    WriteResult done = Saved();
    if (fstat(fd, &now) == 0 && (now.st_mode & 07777) != (old.st_mode & 07777)) {
        fchmod(fd, old.st_mode & 07777);
        if (fstat(fd, &now) == 0) done.notice = LostBitsNotice(old.st_mode, now.st_mode);
    }
    if (close(fd) != 0) return Failed(PartlyWritten);
    FaultAt(SaveStep::RemoveBackup);
    unlinkat(d.fd, backup.c_str(), 0);
    SyncDir(d);
    return done;
}

SavedFileHook g_savedFileHook = nullptr;

// Root may write anywhere, so whoever may write in a drive could otherwise
// choose, with a symbolic link, which file of the system root overwrites.
// A name inside the drives whose directory really lies outside all of them
// (a link as the name or on the way) is refused for root; a name the sysop
// gave outside the drives is that file, as for any user. The reason, or
// nullptr.
const char* LeadsOutOfTheDrives(const std::string& named, const std::string& dir) {
    if (geteuid() != 0) return nullptr;
    const DosState& st = State();
    std::vector<std::string> below;
    if (ContainingDrive(st, NormaliseHost(named), below) < 0) return nullptr;
    int err = 0;
    const std::string where = RealPathChecked(dir, err);
    if (err == ForeignLink) return ReasonOf(err);
    if (where.empty()) return nullptr;   // the directory is missing: the write fails anyway
    for (const Drive& d : st.drives)
        if (d.mapped && !d.realRoot.empty() && Below(where, d.realRoot)) return nullptr;
    return "a link leads outside the drives";
}

// The directory and the last part of a host path.
void SplitHost(const std::string& host, std::string& dir, std::string& base) {
    const std::size_t slash = host.rfind('/');
    dir = slash == 0 ? std::string("/") : host.substr(0, slash);
    base = host.substr(slash + 1);
}

WriteResult WriteFile(std::string_view path, std::string_view bytes, bool keepBackup) {
    if (path.empty()) return Failed("no file name was given");
    if (HasNul(path)) return Failed("the name is not valid");
    if (path.size() > MaxNameLength) return Failed("the name is too long");
    if (IsSep(path.back()) || (path.size() == 2 && path[1] == ':')) return Failed("the name is a directory");
    std::string target = ResolveHost(path);
    if (target.empty()) return Failed("the drive does not exist");
    const std::string named = target;
    if (const int err = FollowLinks(target)) return Failed(ReasonOf(err));

    std::string dir, base;
    SplitHost(target, dir, base);
    if (base.empty()) return Failed("the name is a directory");
    if (const char* why = LeadsOutOfTheDrives(named, dir)) return Failed(why);

    SaveDir d;
    if (const int err = OpenSaveDir(dir, d)) return Failed(DirReasonOf(err));

    bool existed = false;
    struct stat old;
    if (fstatat(d.fd, base.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        existed = true;
        // The links were followed just now: one here was put in since.
        if (S_ISLNK(old.st_mode)) return Failed("the file changed while it was saved");
        if (S_ISDIR(old.st_mode)) return Failed("the name is a directory");
        if (!S_ISREG(old.st_mode)) return Failed("the name is not a plain file");
        // The sysop's way of protecting a file; root passes every permission
        // check, so the bits themselves are asked.
        if ((old.st_mode & 0222) == 0) return Failed("the file is read-only");
        // Writable only by others stays theirs, even though the rename would
        // get past it.
        if (faccessat(d.fd, base.c_str(), W_OK, 0) != 0)
            return Failed(errno == EACCES || errno == EPERM ? "permission denied for the file" : ReasonOf(errno));
    } else if (errno != ENOENT) {
        return Failed(ReasonOf(errno));
    }

    // Hidden names beside the file stay short enough for any host name length.
    const std::string stem = base.substr(0, std::min<std::size_t>(base.size(), 200));
    const std::string_view stemView = stem;
    RemoveStaleIn(dir, &stemView);
    if (existed && old.st_nlink > 1) return WriteInPlace(d, base, stem, old, bytes, keepBackup);

    // Only we may read the new bytes until the file has its final mode.
    std::string tmp;
    int fd = CreateBeside(d, stem, existed ? 0600 : 0644, tmp);
    if (fd < 0) return Failed(CreateReasonOf(errno));

    auto fail = [&](int err) {
        if (fd >= 0) close(fd);
        unlinkat(d.fd, tmp.c_str(), 0);
        return Failed(ReasonOf(err));
    };
    // Whatever the new file cannot be given, the old one keeps by being
    // written in place instead.
    auto inPlace = [&] {
        close(fd);
        unlinkat(d.fd, tmp.c_str(), 0);
        return WriteInPlace(d, base, stem, old, bytes, keepBackup);
    };
    struct stat now;
    if (existed && (fchown(fd, old.st_uid, old.st_gid) != 0 || fstat(fd, &now) != 0 || now.st_uid != old.st_uid ||
                    now.st_gid != old.st_gid))
        return inPlace();
    if (const int err = WriteStep(SaveStep::WriteTemporary, fd, bytes)) return fail(err);
    // The mode last: a chown clears setuid and setgid, and so does a write
    // by anyone without the right to keep them. A mode the host quietly
    // trimmed counts as one that cannot be given.
    if (existed && (fchmod(fd, old.st_mode & 07777) != 0 || fstat(fd, &now) != 0 ||
                    (now.st_mode & 07777) != (old.st_mode & 07777)))
        return inPlace();
    if (const int err = SyncStep(SaveStep::SyncTemporary, fd)) return fail(err);
    int rc = close(fd);
    fd = -1;
    if (rc != 0) return fail(errno);
    // The version on disk now is the one the rename replaces, whoever wrote it.
    if (existed && keepBackup && g_backupKind != BackupKind::None) {
        std::string previous;
        struct stat was;
        const int rfd = openat(d.fd, base.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
        // Gone since it was looked at: there is nothing to keep.
        int err = rfd >= 0 || errno == ENOENT ? 0 : errno;
        if (rfd >= 0) {
            if (fstat(rfd, &was) != 0) err = errno;
            else if (S_ISREG(was.st_mode)) err = ReadAll(rfd, previous);
            close(rfd);
            if (!err && S_ISREG(was.st_mode)) err = KeepPreviousVersion(d, base, stem, was, previous);
        }
        if (err) {
            unlinkat(d.fd, tmp.c_str(), 0);
            return NoBackup(err);
        }
    }
    if (const int err = FaultAt(SaveStep::Rename)) return fail(err);
    if (renameat(d.fd, tmp.c_str(), d.fd, base.c_str()) != 0) return fail(errno);
    SyncDir(d);
    return Saved();
}

}  // namespace

// Where a file that must be new goes: nothing under its name is ever
// followed, opened or replaced.
WriteResult WriteNewFile(const std::string& hostPath, std::string_view bytes) {
    WriteResult r;
    Resolved where;
    if (Refused(hostPath) || hostPath[0] != '/') return Failed("the name is not valid");
    if (!Resolve(hostPath, where)) return Failed("the drive does not exist");
    std::string dir, base;
    SplitHost(JoinHost(where.root, where.comps), dir, base);
    if (base.empty()) return Failed("the name is a directory");
    if (base.size() > NAME_MAX) return Failed("the name is too long");
    SaveDir d;
    if (const int err = OpenSaveDir(dir, d)) return Failed(DirReasonOf(err));
    const int fd = openat(d.fd, base.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        const int err = errno;
        struct stat sb;
        if (err != EEXIST) return Failed(CreateReasonOf(err));
        r.taken = true;
        r.reason = fstatat(d.fd, base.c_str(), &sb, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(sb.st_mode)
                       ? "a symbolic link holds the name"
                       : "the name is taken";
        return r;
    }
    int err = WriteAllAt(fd, bytes, 0);
    if (!err && fsync(fd) != 0) err = errno;
    if (close(fd) != 0 && !err) err = errno;
    if (err) {
        unlinkat(d.fd, base.c_str(), 0);
        return Failed(ReasonOf(err));
    }
    fsync(d.fd);
    r.ok = true;
    return r;
}

void SetSavedFileHook(SavedFileHook hook) { g_savedFileHook = hook; }

void SetSaveFaultHook(SaveFaultHook hook) { g_saveFaultHook = hook; }

void KeepBackups(BackupKind kind) { g_backupKind = kind; }

bool BackupKindFromText(const char* text, BackupKind& kind) {
    const std::string_view value = text ? text : "";
    constexpr std::array<std::pair<std::string_view, BackupKind>, 3> kinds{{
        {"none", BackupKind::None}, {"simple", BackupKind::Simple}, {"numbered", BackupKind::Numbered}}};
    if (value.empty()) {
        kind = BackupKind::Simple;
        return true;
    }
    for (const auto& [word, k] : kinds)
        if (EqualsIgnoringCase(value, word)) {
            kind = k;
            return true;
        }
    return false;
}

WriteResult WriteFileSafely(std::string_view path, std::string_view bytes, bool keepBackup) {
    WriteResult r = WriteFile(path, bytes, keepBackup);
    if (r.ok && g_savedFileHook) g_savedFileHook(path, bytes);
    return r;
}

std::vector<std::string> LeftBackupsBeside(std::string target) {
    std::vector<std::string> found;
    if (target.empty() || FollowLinks(target) != 0) return found;
    const std::size_t slash = target.rfind('/');
    if (slash == std::string::npos) return found;
    const std::string dir = slash == 0 ? std::string("/") : target.substr(0, slash);
    const std::string base = target.substr(slash + 1);
    const std::string backup = "." + base.substr(0, std::min<std::size_t>(base.size(), 200)) + ".qsbak";
    std::vector<std::pair<long long, std::string>> numbered;
    ForEachNameFrom(dir, backup, [&](std::string_view name) {
        if (name == backup) {
            numbered.emplace_back(0, std::string(name));
        } else if (name.size() > backup.size() + 3 && name.substr(backup.size(), 2) == ".~" && name.back() == '~') {
            const std::string_view n = name.substr(backup.size() + 2, name.size() - backup.size() - 3);
            if (IsCanonicalNumber(n, 9) && n != "0") numbered.emplace_back(std::stoll(std::string(n)), std::string(name));
        }
        return true;
    });
    std::sort(numbered.begin(), numbered.end());
    for (const auto& [n, name] : numbered) {
        struct stat sb;
        const std::string full = JoinOne(dir, name);
        if (lstat(full.c_str(), &sb) == 0 && S_ISREG(sb.st_mode)) found.push_back(full);
    }
    return found;
}

std::vector<std::string> LeftBackupsOf(std::string_view path) {
    if (Refused(path)) return {};
    return LeftBackupsBeside(ResolveHost(path));
}

std::string UnfinishedBackupOf(std::string_view path) {
    if (Refused(path)) return {};
    std::string target = ResolveHost(path);
    if (target.empty() || FollowLinks(target) != 0) return {};
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == 0 ? std::string("/") : target.substr(0, slash);
    const std::string base = target.substr(slash + 1);
    const std::string backup = JoinOne(dir, "." + base.substr(0, std::min<std::size_t>(base.size(), 200)) + ".qsbak");
    struct stat sb;
    return lstat(backup.c_str(), &sb) == 0 && S_ISREG(sb.st_mode) ? backup : std::string();
}

WriteResult RestoreLeftBackup(std::string_view path, std::string& keptAs) {
    keptAs.clear();
    if (Refused(path)) return Failed("the name is not valid");
    std::string target = ResolveHost(path);
    if (target.empty()) return Failed("the drive does not exist");
    if (const int err = FollowLinks(target)) return Failed(ReasonOf(err));
    std::string dir, base;
    SplitHost(target, dir, base);
    SaveDir d;
    if (const int err = OpenSaveDir(dir, d)) return Failed(DirReasonOf(err));
    const std::string backup = "." + base.substr(0, std::min<std::size_t>(base.size(), 200)) + ".qsbak";
    std::string good;
    {
        const int fd = openat(d.fd, backup.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) return Failed(ReadReasonOf(errno));
        struct stat sb;
        int err = fstat(fd, &sb) != 0 ? errno : S_ISREG(sb.st_mode) ? ReadAll(fd, good) : EINVAL;
        close(fd);
        if (err) return Failed(err == EINVAL ? "the backup is not a plain file" : ReadReasonOf(err));
    }
    // The file as it is now may hold work too: it is kept first, beside it,
    // under the first free numbered name, as a new file.
    struct stat old;
    if (fstatat(d.fd, base.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode)) {
        std::string now;
        const int rfd = openat(d.fd, base.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
        if (rfd < 0) return Failed(ReadReasonOf(errno));
        const int rerr = ReadAll(rfd, now);
        close(rfd);
        if (rerr) return Failed(ReadReasonOf(rerr));
        int fd = -1;
        std::string kept;
        for (int n = 1; n < 100000 && fd < 0; ++n) {
            kept = NumberedName(base, n);
            fd = openat(d.fd, kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                        old.st_mode & 0666);
            if (fd < 0 && errno != EEXIST) break;
        }
        if (fd < 0) return Failed(CreateReasonOf(errno));
        int err = WriteAllAt(fd, now, 0);
        if (!err && fsync(fd) != 0) err = errno;
        if (close(fd) != 0 && !err) err = errno;
        if (err) {
            unlinkat(d.fd, kept.c_str(), 0);
            return Failed(ReasonOf(err));
        }
        keptAs = JoinOne(dir, kept);
        SyncDir(d);
    }
    // The backup steps aside for the save, which would otherwise keep it
    // again, and goes once its bytes are in the file.
    std::string aside;
    if (const int err = KeepAside(d, backup, &aside)) return Failed(ReasonOf(err));
    const std::string asideName = aside.substr(aside.rfind('/') + 1);
    WriteResult w = WriteFile(path, good, false);
    if (w.ok) {
        unlinkat(d.fd, asideName.c_str(), 0);
        SyncDir(d);
    } else {
        RenameNoReplace(d, asideName, backup);
    }
    return w;
}

int RemoveStaleTemporaries(std::string_view dir) {
    if (Refused(dir)) return 0;
    const std::string host = ResolveHost(dir);
    return host.empty() ? 0 : RemoveStaleIn(host, nullptr);
}

int RemoveStaleAmong(const std::string& hostDir, const std::vector<std::string>& names) {
    std::vector<std::string> stale;
    for (const std::string& name : names) {
        std::string_view stem;
        const pid_t pid = TemporaryOwner(name, stem);
        if (pid != 0 && ProcessGone(pid)) stale.push_back(name);
    }
    return RemoveNamed(hostDir, stale);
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
