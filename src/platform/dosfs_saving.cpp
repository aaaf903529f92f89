// Safe saving and backups: a file replaced through a temporary renamed
// over it (or written in place, with a copy of its old bytes beside it),
// the backups each save keeps, new files that take no existing name, and
// the clearing away of what killed saves left.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <utility>

#include "platform/dosfs.h"
#include "platform/dosfs_internal.h"
#include "platform/keyboard.h"

namespace qs {

using namespace dosfs;

namespace {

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
    // The hidden names the save makes, ".NAME.qs<pid>-<n>", numbered on
    // from one to the next: a name this save took is not tried again.
    std::string tempPrefix;
    int nextTemp = 0;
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

// The next hidden name for the file in the directory; false once every
// number was tried.
bool NextTemporaryName(SaveDir& d, const std::string& stem, std::string& name) {
    if (d.nextTemp >= MaxTemporaryAttempts) return false;
    if (d.tempPrefix.empty()) d.tempPrefix = "." + stem + ".qs" + std::to_string(getpid()) + "-";
    name = d.tempPrefix + std::to_string(d.nextTemp++);
    return true;
}

// A new empty file under a fresh hidden name (given back in name) in the
// directory, never through a link or over anything; -1 with errno set when
// none can be made.
int CreateBeside(SaveDir& d, const std::string& stem, mode_t mode, std::string& name) {
    if (const int err = FaultAt(SaveStep::CreateTemporary)) {
        errno = err;
        return -1;
    }
    while (NextTemporaryName(d, stem, name)) {
        const int fd = openat(d.fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                              mode);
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

// Where the previous version of a file goes, and whether what stands there
// now is the previous backup, which the new one replaces.
struct BackupName {
    std::string name;  // in the save's directory; "" for no backup
    bool replaces = false;
    nlink_t links = 0;  // of the previous backup it replaces
};

// The previous backups that saves replaced while a second, hidden name
// still held them (see ReplacePrevious), each with its directory, open.
struct Superseded {
    int dirFd;
    std::string name;
};
std::vector<Superseded> g_superseded;

// The oldest of them goes; true while more are left.
bool RemoveOneSuperseded() {
    if (g_superseded.empty()) return false;
    const Superseded& s = g_superseded.front();
    struct stat sb;
    if (fstatat(s.dirFd, s.name.c_str(), &sb, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(sb.st_mode))
        unlinkat(s.dirFd, s.name.c_str(), 0);
    close(s.dirFd);
    g_superseded.erase(g_superseded.begin());
    return !g_superseded.empty();
}

// Renames `from` over the previous backup in the directory: 0, or the errno
// value. Giving a file's blocks back is the slowest step of a save after
// its flushes (a third of a millisecond on ext4, more than every other
// rename and link together), so a previous backup that the rename would
// free is first given a hidden name of this process, and the rename frees
// nothing; that name goes once the screen is up again and nobody types.
// Killed before then, it is a temporary of a process that is gone, for the
// sweep at the next start. Where no such name can be given, the rename
// frees the old backup itself.
int ReplacePrevious(SaveDir& d, const std::string& stem, const std::string& from, const BackupName& previous) {
    const std::string& backup = previous.name;
    std::string held;
    if (previous.links == 1 && !FaultAt(SaveStep::HoldEarlierBackup))
        while (NextTemporaryName(d, stem, held)) {
            if (linkat(d.fd, backup.c_str(), d.fd, held.c_str(), 0) == 0) break;
            held.clear();
            if (errno != EEXIST) break;
        }
    const int err = renameat(d.fd, from.c_str(), d.fd, backup.c_str()) != 0 ? errno : 0;
    if (held.empty()) return err;
    const int dirFd = err ? -1 : fcntl(d.fd, F_DUPFD_CLOEXEC, 0);
    if (dirFd < 0) {
        unlinkat(d.fd, held.c_str(), 0);
        return err;
    }
    // A process that saves again and again without ever waiting for a key
    // (a test, a fuzzer) keeps only a few of them, and their directories, open.
    constexpr std::size_t MaxHeld = 16;
    if (g_superseded.size() >= MaxHeld) RemoveOneSuperseded();
    g_superseded.push_back({dirFd, std::move(held)});
    AddBackgroundWork(RemoveOneSuperseded);
    return 0;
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

// The bytes into a file just created as `name` in the directory, made
// durable and closed; one that could not be filled is removed again, so
// that no half-written file is left under the name. 0, or the errno value.
int FillCreated(int dirFd, const std::string& name, int fd, std::string_view bytes) {
    int err = WriteAllAt(fd, bytes, 0);
    if (!err && fsync(fd) != 0) err = errno;
    if (close(fd) != 0 && !err) err = errno;
    if (err) unlinkat(dirFd, name.c_str(), 0);
    return err;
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

// The old bytes of a file about to be replaced, flushed to the disk under
// the backup name before the file is touched. The copy has the file's owner
// and group where we may give them, so the sysop can recover it; where we
// may not, only we can read it, since it would otherwise show the file to
// our group instead of the file's. It is made as a new file and renamed to
// its name, over nothing but the previous backup. 0, or why it failed.
int WriteBackup(SaveDir& d, const std::string& stem, const struct stat& old, std::string_view bytes,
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
            err = ReplacePrevious(d, stem, tmp, backup);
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
        b.links = sb.st_nlink;
        if (!b.replaces) return {};
    } else if (errno != ENOENT) {
        return {};
    }
    return b;
}

// Keeps the bytes a save is about to replace under the backup name, as a
// copy; 0 also when no backup is to be made, else why the backup could not
// be written. For a file written in place, whose inode the new bytes go
// into.
int CopyPreviousVersion(SaveDir& d, const std::string& base, const std::string& stem, const struct stat& old,
                        std::string_view previous) {
    const BackupName name = BackupNameFor(d, base, old);
    return name.name.empty() ? 0 : WriteBackup(d, stem, old, previous, name);
}

// A second name for the file as it stands now, which the rename of the new
// version will leave as the only one: the backup costs no copy, no write
// and no flush of its own, and is the old file exactly (owner, group, mode
// and all). The previous simple backup is replaced in one rename, so there
// is never a moment without one. Where the file system has no hard links,
// or refuses one, the backup is a copy as for a file written in place.
// 0, also when no backup is to be made; else why none could be. The name
// given to the file itself goes to made ("" when none was).
int LinkPreviousVersion(SaveDir& d, const std::string& base, const std::string& stem, const struct stat& old,
                        std::string& made) {
    made.clear();
    const BackupName name = BackupNameFor(d, base, old);
    if (name.name.empty()) return 0;
    // A failure the fault hook asks for stands for the link's own.
    const int fault = FaultAt(SaveStep::LinkBackup);
    auto link = [&](const std::string& to) {
        if (fault) errno = fault;
        return fault == 0 && linkat(d.fd, base.c_str(), d.fd, to.c_str(), 0) == 0;
    };
    std::string linked = name.name;
    if (name.replaces) {
        // Under a fresh hidden name first, renamed over the previous backup.
        for (;;) {
            if (!NextTemporaryName(d, stem, linked)) return EEXIST;
            if (link(linked)) break;
            if (errno != EEXIST) {
                linked.clear();
                break;
            }
        }
    } else if (!link(linked)) {
        // Taken since it was looked at: nothing is replaced, and the save
        // goes on without a backup.
        if (errno == EEXIST) return 0;
        linked.clear();
    }
    if (linked.empty()) {
        // No second name can be given: a copy of the file as it is now.
        std::string previous;
        struct stat was;
        const int rfd = openat(d.fd, base.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
        if (rfd < 0) return errno == ENOENT ? 0 : errno;  // gone since it was looked at: nothing to keep
        int err = fstat(rfd, &was) != 0 ? errno : S_ISREG(was.st_mode) ? ReadAll(rfd, previous) : 0;
        close(rfd);
        if (!err && S_ISREG(was.st_mode)) err = WriteBackup(d, stem, was, previous, name);
        return err;
    }
    if (name.replaces) {
        int err = FaultAt(SaveStep::RenameBackup);
        if (!err) err = ReplacePrevious(d, stem, linked, name);
        if (err) {
            unlinkat(d.fd, linked.c_str(), 0);
            return err;
        }
    }
    made = name.name;
    return 0;
}

// Takes back the backup name LinkPreviousVersion gave the file when the
// rename that was to follow failed: the file would otherwise stay with two
// names, and be written in place by the next save.
void UnlinkPreviousVersion(const SaveDir& d, const std::string& base, const std::string& made) {
    struct stat b, f;
    if (!made.empty() && fstatat(d.fd, made.c_str(), &b, AT_SYMLINK_NOFOLLOW) == 0 &&
        fstatat(d.fd, base.c_str(), &f, AT_SYMLINK_NOFOLLOW) == 0 && b.st_ino == f.st_ino && b.st_dev == f.st_dev)
        unlinkat(d.fd, made.c_str(), 0);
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
WriteResult WriteInPlace(SaveDir& d, const std::string& base, const std::string& stem, const struct stat& old,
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
    if (const int err = keepBackup ? CopyPreviousVersion(d, base, stem, old, previous) : 0) {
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
// gave outside the drives is that file, as for any user. Where the
// directory really is comes from the directory opened for the save, as the
// kernel found it. The reason, or nullptr.
const char* LeadsOutOfTheDrives(const std::string& named, const SaveDir& d) {
    if (geteuid() != 0) return nullptr;
    const DosState& st = State();
    std::vector<std::string> below;
    if (ContainingDrive(st, NormaliseHost(named), below) < 0) return nullptr;
    std::string where;
    std::vector<char> buf(PATH_MAX + 1);
    const std::string self = "/proc/self/fd/" + std::to_string(d.fd);
    const ssize_t n = readlink(self.c_str(), buf.data(), buf.size());
    if (n > 0 && static_cast<std::size_t>(n) < buf.size() && buf[0] == '/') {
        where.assign(buf.data(), static_cast<std::size_t>(n));
    } else {
        // No /proc: the links are followed here, under the rule for planted ones.
        int err = 0;
        where = RealPathChecked(d.path, err);
        if (err == ForeignLink) return ReasonOf(err);
        if (where.empty()) return nullptr;
    }
    for (const Drive& drive : st.drives)
        if (drive.mapped && !drive.realRoot.empty() && Below(where, drive.realRoot)) return nullptr;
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
    Resolved r;
    if (!Resolve(path, r)) return Failed("the drive does not exist");
    // The name as written is looked at once; its case is looked for only
    // when it is not there, and links are followed only when it is one.
    std::string target = JoinHost(r.root, r.comps);
    struct stat lsb;
    const bool asWritten = lstat(target.c_str(), &lsb) == 0;
    if (!asWritten) target = ToHost(r);
    const std::string named = target;
    if (!asWritten || S_ISLNK(lsb.st_mode))
        if (const int err = FollowLinks(target)) return Failed(ReasonOf(err));

    std::string dir, base;
    SplitHost(target, dir, base);
    if (base.empty()) return Failed("the name is a directory");

    SaveDir d;
    if (const int err = OpenSaveDir(dir, d)) return Failed(DirReasonOf(err));
    if (const char* why = LeadsOutOfTheDrives(named, d)) return Failed(why);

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
    if (existed && old.st_nlink > 1) return WriteInPlace(d, base, stem, old, bytes, keepBackup);

    // The new file is made with the old one's permission bits (as far as
    // the umask lets them through), so that in the usual case nothing needs
    // to be changed on it; it has the old file's owner and group before any
    // byte is written.
    std::string tmp;
    int fd = CreateBeside(d, stem, existed ? old.st_mode & 0777 : 0644, tmp);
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
    if (existed) {
        if (fstat(fd, &now) != 0) return fail(errno);
        if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
            (fchown(fd, old.st_uid, old.st_gid) != 0 || fstat(fd, &now) != 0 || now.st_uid != old.st_uid ||
             now.st_gid != old.st_gid))
            return inPlace();
    }
    if (const int err = WriteStep(SaveStep::WriteTemporary, fd, bytes)) return fail(err);
    // The rest of the mode last: a chown clears setuid and setgid, and so
    // does a write by anyone without the right to keep them. A mode the host
    // quietly trimmed counts as one that cannot be given.
    if (existed && (now.st_mode & 07777) != (old.st_mode & 07777) &&
        (fchmod(fd, old.st_mode & 07777) != 0 || fstat(fd, &now) != 0 ||
         (now.st_mode & 07777) != (old.st_mode & 07777)))
        return inPlace();
    // The one flush of the new bytes; the rename and the backup's name are
    // made durable together by the flush of the directory after them.
    if (const int err = SyncStep(SaveStep::SyncTemporary, fd)) return fail(err);
    int rc = close(fd);
    fd = -1;
    if (rc != 0) return fail(errno);
    // The version on disk now is the one the rename replaces, whoever wrote it.
    std::string backup;
    if (existed && keepBackup && g_backupKind != BackupKind::None)
        if (const int err = LinkPreviousVersion(d, base, stem, old, backup)) {
            unlinkat(d.fd, tmp.c_str(), 0);
            return NoBackup(err);
        }
    int err = FaultAt(SaveStep::Rename);
    if (!err && renameat(d.fd, tmp.c_str(), d.fd, base.c_str()) != 0) err = errno;
    if (err) {
        UnlinkPreviousVersion(d, base, backup);
        return fail(err);
    }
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
    if (const int err = FillCreated(d.fd, base, fd, bytes)) return Failed(ReasonOf(err));
    fsync(d.fd);
    r.ok = true;
    return r;
}

WriteResult RenameFileTo(const std::string& hostPath, const std::string& newBase) {
    if (Refused(hostPath) || hostPath[0] != '/' || hostPath.back() == '/') return Failed("the name is not valid");
    if (newBase.empty() || newBase.find('/') != std::string::npos || newBase == "." || newBase == "..")
        return Failed("the new name is not valid");
    if (newBase.size() > NAME_MAX) return Failed("the name is too long");
    std::string dir, base;
    SplitHost(hostPath, dir, base);
    SaveDir d;
    if (const int err = OpenSaveDir(dir, d)) return Failed(DirReasonOf(err));
    int err = FaultAt(SaveStep::RenameFile);
    if (!err) err = RenameNoReplace(d, base, newBase);
    if (err == EEXIST) {
        WriteResult r = Failed("another file has that name already");
        r.taken = true;
        return r;
    }
    if (err == ENOENT) return Failed("the file is no longer there");
    if (err) return Failed(CreateReasonOf(err));
    SyncDir(d);
    return Saved();
}

void SetSavedFileHook(SavedFileHook hook) { g_savedFileHook = hook; }

void SetSaveFaultHook(SaveFaultHook hook) { g_saveFaultHook = hook; }

void KeepBackups(BackupKind kind) { g_backupKind = kind; }

bool BackupKindFromText(const char* text, BackupKind& kind) {
    const std::string_view value = text ? text : "";
    constexpr std::array<std::pair<std::string_view, BackupKind>, 3> kinds{
        {{"none", BackupKind::None}, {"simple", BackupKind::Simple}, {"numbered", BackupKind::Numbered}}};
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
    if (target.empty() || (!ListedAsNoLink(target) && FollowLinks(target) != 0)) return found;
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
            if (IsCanonicalNumber(n, 9) && n != "0")
                numbered.emplace_back(std::stoll(std::string(n)), std::string(name));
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
        if (const int err = FillCreated(d.fd, kept, fd, now)) return Failed(ReasonOf(err));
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

void RemoveSupersededBackups() {
    while (RemoveOneSuperseded()) {
    }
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

}  // namespace qs
