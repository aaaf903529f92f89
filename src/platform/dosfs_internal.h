// What the parts of the DOS file layer share, and nothing else includes:
// the drives and paths (dosfs_drives.cpp), the directory listing
// (dosfs_listing.cpp), the reading of text (dosfs_reading.cpp), and the
// safe saving with its backups (dosfs_saving.cpp). The layer's interface is
// platform/dosfs.h.
#pragma once
#include <dirent.h>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dosfs.h"

namespace qs::dosfs {

// --- Names ---------------------------------------------------------------------

inline bool IsSep(char c) { return c == '/' || c == '\\'; }

inline char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return true;
}

inline bool HasNul(std::string_view s) { return s.find('\0') != std::string_view::npos; }

// A name every operation refuses outright.
inline bool Refused(std::string_view name) { return name.empty() || name.size() > MaxNameLength || HasNul(name); }

std::string JoinOne(const std::string& dir, std::string_view name);
std::string JoinHost(const std::string& root, const std::vector<std::string>& comps);
// Lexically normalised absolute host path; "" when not absolute.
std::string NormaliseHost(std::string_view path);
// Components of path below root when path lies inside it.
std::optional<std::vector<std::string>> Below(const std::string& path, const std::string& root);

// --- Drives --------------------------------------------------------------------

struct Drive {
    bool mapped = false;
    std::string root;                 // normalised host path, no trailing "/" except for "/" itself
    std::string realRoot;             // the root with symbolic links resolved; "" when it cannot be told
    std::vector<std::string> curDir;  // current directory as components below the root
};

struct DosState {
    bool ready = false;
    std::array<Drive, 26> drives;
    int current = 2;         // index into drives; 2 is C:
    std::string mapProblem;  // for CheckDriveMap; "" when the map and the working directory are fine
};

// The drives, set up by the first operation that needs them.
DosState& State();

// The drive whose root (as written or with links resolved) holds the host
// path; the longest root wins so nested drives work. -1 when none does.
int ContainingDrive(const DosState& st, const std::string& host, std::vector<std::string>& below);

// Where a DOS or host path points, as a root and components below it.
struct Resolved {
    std::string root;
    std::vector<std::string> comps;
};
// Without touching the disk; false for a name that is refused or names an
// unmapped drive. An empty path is the current directory of the current drive.
bool Resolve(std::string_view path, Resolved& out);
// The host path of a resolved name, finding components that differ from the
// disk only in case (one directory read for each). Components past the first
// one that is not there at all are kept as written, so the result also names
// files yet to be created.
std::string ToHost(const Resolved& r);
// Resolve and ToHost; "" when the name is refused.
std::string ResolveHost(std::string_view path);

// --- Links ---------------------------------------------------------------------

// Not an errno value: a link the layer will not follow, being another
// user's in a sticky directory that others may write to.
constexpr int ForeignLink = -1;

// Follows the symbolic links that the last component of a host path is,
// also a link whose target does not exist yet, under that rule. 0, or why
// the chain cannot be followed (an errno value, or ForeignLink).
int FollowLinks(std::string& path);
// realpath(), every link on the way under the same rule; "" with the reason
// in err when the path cannot be resolved.
std::string RealPathChecked(const std::string& path, int& err);

// --- Reasons -------------------------------------------------------------------

// Plain words for a failed write, and for a failed read (which differ where a
// missing name is the file, not its directory).
const char* ReasonOf(int err);
const char* ReadReasonOf(int err);

// --- Directory reads -----------------------------------------------------------

// Every read of a directory's entries goes through these, so that
// DirectoryReads counts them all. A directory opened for reading its
// entries; null when it cannot be opened.
DIR* OpenDirectory(const std::string& dir);
// Calls each(dfd, entry) for the directory's entries, "." and ".."
// included, until it returns false. False when the directory cannot be
// opened.
bool ForEachEntry(const std::string& dir, const std::function<bool(int dfd, const dirent& e)>& each);
// Calls each(name) for the directory's names until it returns false: from
// the batch's copy inside a LookupBatch, else from a read of the directory.
bool ForEachName(const std::string& dir, const std::function<bool(std::string_view name)>& each);
// Calls each(name) for the names that begin with prefix. Inside a batch the
// kept names are searched in order, so that asking this for every file of a
// large directory does not go through all of its names each time.
void ForEachNameFrom(const std::string& dir, std::string_view prefix,
                     const std::function<bool(std::string_view name)>& each);
// The directory's entry that is the name but for case.
std::optional<std::string> FindIgnoringCase(const std::string& dir, const std::string& name);

// --- Reading -------------------------------------------------------------------

// The whole file from its start, read until read() says it ended: the size
// from fstat is only a hint (some files report 0 and still have bytes).
// 0, or the error.
int ReadAll(int fd, std::string& bytes);

// Inside a look-up batch, whether the directory's read told that the last
// part of a host path is no link: such a name needs no look of its own.
bool ListedAsNoLink(const std::string& path);

}  // namespace qs::dosfs
