// Directory listing: every read of a directory's entries (counted), the
// look-up batches that read a directory once for many names, the scans that
// go through a large one a few names at a time, and the wildcard search.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "platform/dosfs.h"
#include "platform/dosfs_internal.h"

namespace qs::dosfs {
namespace {

std::uint64_t g_dirReads = 0;
int g_batchDepth = 0;

// A directory read inside a batch: its names, each followed by a NUL (no
// name holds one), or not readable at all.
struct KeptDir {
    std::string dir;
    bool readable = false;
    std::string names;
    // The read tells each name's type: the links among the names (NUL after
    // each), unless some name came without its type.
    bool typesKnown = true;
    std::string links;
    std::vector<std::string_view> sorted;  // into names, made when first asked for
    const char* sortedFrom = nullptr;      // the names' bytes the views point into
};
std::vector<KeptDir> g_kept;

// The names of a directory as read once in the current batch.
KeptDir& KeptNames(const std::string& dir) {
    for (KeptDir& k : g_kept)
        if (k.dir == dir) return k;
    KeptDir k;
    k.dir = dir;
    k.readable = ForEachEntry(dir, [&](int, const dirent& e) {
        k.names += e.d_name;
        k.names += '\0';
        if (e.d_type == DT_LNK) {
            k.links += e.d_name;
            k.links += '\0';
        } else if (e.d_type == DT_UNKNOWN) {
            k.typesKnown = false;
        }
        return true;
    });
    g_kept.push_back(std::move(k));
    return g_kept.back();
}

}  // namespace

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

bool ForEachEntry(const std::string& dir, const std::function<bool(int dfd, const dirent& e)>& each) {
    DIR* dp = OpenDirectory(dir);
    if (!dp) return false;
    const int dfd = dirfd(dp);
    while (dirent* e = readdir(dp))
        if (!each(dfd, *e)) break;
    closedir(dp);
    return true;
}

bool ForEachName(const std::string& dir, const std::function<bool(std::string_view name)>& each) {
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

void ForEachNameFrom(const std::string& dir, std::string_view prefix,
                     const std::function<bool(std::string_view name)>& each) {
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

bool ListedAsNoLink(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (g_batchDepth == 0 || slash == std::string::npos) return false;
    const KeptDir& k = KeptNames(slash == 0 ? std::string("/") : path.substr(0, slash));
    if (!k.readable || !k.typesKnown) return false;
    const std::string name = path.substr(slash + 1) + '\0';
    for (std::size_t at = k.links.find(name); at != std::string::npos; at = k.links.find(name, at + 1))
        if (at == 0 || k.links[at - 1] == '\0') return false;
    return true;
}

}  // namespace qs::dosfs

namespace qs {

using namespace dosfs;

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

}  // namespace qs
