// The DOS file layer. The program thinks in DOS terms (drive letters, a
// current directory per drive, backslashes, 8.3-style wildcards), while the
// files live on a Linux host. Drives are host directories named by the
// environment variable QSEDIT_DRIVES ("C=/srv/bbs;D=/mnt/cd"); without it the
// only drive is C:, rooted at "/".
//
// Every name the program handles is a byte string (code page 437 on screen,
// passed through unchanged to the host). A name longer than MaxNameLength is
// refused rather than cut, and a name holding a NUL byte names nothing.
// Names are not held to the DOS length: a BBS tree on a Linux host runs deep.
//
// The layer is built in four parts, along the sections below: drives and
// paths (with the program's directories), directory reads and the wildcard
// search, reading, and writing (dosfs_drives, dosfs_listing, dosfs_reading,
// dosfs_saving.cpp), sharing only what dosfs_internal.h declares.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// Longest path or search pattern the file operations accept: the host's
// PATH_MAX, which is as far as the host itself would go anyway.
constexpr std::size_t MaxNameLength = 4096;

// --- Drives -----------------------------------------------------------------

// (Re)reads QSEDIT_DRIVES and the process's current directory. Called lazily
// by every operation below, so only tests need to call it.
void DosInit();
// Same with an explicit drive map and current directory (a host path), so
// tests need neither the environment nor chdir. An empty or entirely invalid
// map gives the single drive C: rooted at "/". Unusable entries are skipped
// (a letter given twice keeps its first directory) and remembered for
// CheckDriveMap.
void DosInitWith(const std::string& driveSpec, const std::string& cwd);
// For fuzzers and tests that type arbitrary names: a host path that lies
// outside every drive ("/etc/...") is then refused like a drive that does
// not exist, so nothing typed can read or write the rest of the disk. Off by
// default: a sysop may name any host file.
void KeepToDrives(bool on);
// Whether the drive map of the last DosInit can be worked with, so that the
// start-up code can turn away a mistyped QSEDIT_DRIVES instead of silently
// losing drives. False, with the problem in plain words, when
//  - an entry is unusable: no "=", not a single letter A to Z before it, no
//    absolute directory after it, a letter given before, or a directory that
//    did not exist (or was no directory) at that DosInit. The first such
//    entry is named as written: QSEDIT_DRIVES entry "nonsense" has no "=".
//  - else, the current directory lies outside every mapped drive or could
//    not be told, since the names the editor writes into a .CNF must be DOS
//    names. Without QSEDIT_DRIVES drive C: is "/" and holds every directory.
// True with "" otherwise. DosInitWith has set up the drives either way.
bool CheckDriveMap(std::string& problem);

// Letter ('A'..'Z') of the current drive.
char CurrentDrive();
// Makes a mapped drive current (letter in either case); false for a letter
// that is not mapped. The drive need not be ready, as under DOS.
bool MakeDriveCurrent(char letter);
// True when the letter names a mapped drive (ready or not).
bool DriveExists(char letter);
// "\" followed by the drive's current directory with backslashes; "\" for
// its root; "" for an unmapped drive, a drive whose root is not a directory
// (not ready), or a result longer than MaxNameLength.
std::string DriveCurrentDir(char letter);

// --- Paths ------------------------------------------------------------------

// The host path a DOS path ("C:\CNF\MY.CNF", "\CNF", "..\X", "C:X") or a host
// path ("/srv/bbs/x.cnf", "cnf/x.cnf") stands for. Relative names start from
// the current drive's current directory; ".." never climbs above a drive's
// root. A component that does not exist as written is matched against the
// directory's entries ignoring case, as DOS would find it. "" when the name
// is refused or names an unmapped drive.
std::string HostPath(std::string_view path);
// The DOS form of a path: the letter of the mapped root that holds it (the
// longest one) with backslashes, e.g. "C:\CNF\MY.CNF". A path outside every
// root stays a host path with forward slashes. A trailing separator is kept.
// "" for a NUL byte or a result longer than MaxNameLength.
std::string DosPathOf(std::string_view hostPath);
// Same, and onDrive tells whether the result is a DOS name (true) or a host
// path left as it was because no drive holds it (false, also for ""). A host
// path must never be written into a .CNF, where Querioscan would read it as
// a DOS name: a caller that stores the result checks onDrive first.
std::string DosPathOf(std::string_view hostPath, bool& onDrive);

// A plain file (not a directory, not a device) exists under the name.
bool FileExists(std::string_view path);
// The host path of the plain file under the name (its case found as
// FileExists finds it); "" when there is none.
std::string PlainFileHost(std::string_view path);
bool DirExists(std::string_view path);

// What a file on disk is at one moment: compared before a save, it tells
// whether someone else replaced or changed the file since it was read.
struct FileStamp {
    bool exists = false;
    bool plainFile = false;  // what existed was a plain file
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(std::string_view path);
// A plain file stands under the name now that is not the one the stamp saw,
// or the file the stamp saw is gone: saving would overwrite someone else's
// version, or bring back a file someone deleted. (A name that was free when
// read and is still free, or is no plain file, loses nobody's work.)
bool ChangedSince(std::string_view path, const FileStamp& asRead);
// Why something stands under the name that a file cannot be read from or
// saved over (a FIFO, a device, a socket, a link to one, a loop of links),
// in plain words; nullptr when the name holds a plain file, a directory
// (which a look-up passes over, as DOS does) or nothing at all.
const char* NotAPlainFile(std::string_view path);

// --- Directory reads --------------------------------------------------------

// Reading a directory's entries is the costly part of finding a name whose
// case differs from the disk, and a BBS directory may hold tens of thousands
// of files. While a LookupBatch lives (batches nest), a directory read to
// find a name is read once and its names are kept, so the batch's later
// look-ups in that directory (the same name in the current and the
// program's directory, say) are answered from what was read. The names go
// with the outermost batch, so a file created after it is seen again. A
// name that exists as written never costs a read, batch or not.
struct LookupBatch {
    LookupBatch();
    ~LookupBatch();
    LookupBatch(const LookupBatch&) = delete;
    LookupBatch& operator=(const LookupBatch&) = delete;
};

// How many times the layer has read a directory's entries since the process
// started, so tests can hold each operation to the reads it needs.
std::uint64_t DirectoryReads();

// A directory read a few names at a time, so that a large one can be gone
// through between keys. Move-only; the directory closes with the record.
struct DirScan {
    void* dir = nullptr;  // the open directory stream
    DirScan() = default;
    DirScan(const DirScan&) = delete;
    DirScan& operator=(const DirScan&) = delete;
    DirScan(DirScan&& other) noexcept;
    DirScan& operator=(DirScan&& other) noexcept;
    ~DirScan();
};
// Opens a host directory for a scan (counted as one read); false when it
// cannot be opened.
bool OpenDirScan(DirScan& scan, const std::string& hostDir);
// Appends up to count names ("." and ".." included); false, with the scan
// closed, once the directory has no more.
bool ReadDirScan(DirScan& scan, std::size_t count, std::vector<std::string>& names);
void CloseDirScan(DirScan& scan);

// The name exists as written, as a plain file (following links), found by
// one stat and never by a look through a directory for its case.
bool PlainFileAsWritten(std::string_view path);

// --- Wildcard search --------------------------------------------------------

enum class EntryMask { Files, Dirs };

// Names in the directory of a search ("C:\CNF\*.CNF", "*.*") that
// match its pattern and the mask, in directory order. Hidden names are
// included, "." and ".." too (the caller decides about names beginning with
// "."). A missing or unreadable directory gives an empty result.
std::vector<std::string> FindEntries(std::string_view spec, EntryMask mask);
// FindEntries for files and for directories from a single read of the
// search's directory: the files matching the search's pattern go to files,
// the directories matching dirPattern to dirs, both in directory order.
void FindFilesAndDirs(std::string_view spec, std::string_view dirPattern, std::vector<std::string>& files,
                      std::vector<std::string>& dirs);
// The DOS wildcard rules stretched to long names: name and pattern split at
// their last "."; within each part "*" matches any run of characters and "?"
// one character, or none at the end of the part; letters match in either
// case. "*.*" therefore matches every name, and a pattern without "." only
// names without an extension.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// --- Reading ----------------------------------------------------------------

// Reads a text file line by line: CR ends a line and an LF right after it is
// skipped, an LF alone is an ordinary character, byte 1Ah ends the file.
// Lines have no length limit. Move-only; the file closes with the record.
struct TextReader {
    int fd = -1;
    std::string buffer;
    std::size_t pos = 0;
    bool eof = false;     // nothing more to read from the file
    bool failed = false;  // a read error cut the file short
    bool skipLf = false;  // the last line ended with a CR at the end of the buffer

    TextReader() = default;
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;
    TextReader(TextReader&& other) noexcept;
    TextReader& operator=(TextReader&& other) noexcept;
    ~TextReader();
};

// False (and the reader closed) when the name is refused, missing, not a
// plain file or cannot be opened.
bool OpenTextReader(TextReader& reader, std::string_view path);
// The next line; false with an empty line at the end of the file.
bool ReadNextLine(TextReader& reader, std::string& line);
void CloseTextReader(TextReader& reader);

// All lines of a text file. False with no lines when the file is missing,
// a directory, or cannot be read to its end.
bool ReadTextLines(std::string_view path, std::vector<std::string>& lines);
// Up to count bytes from the offset; short or empty at the end of the file,
// empty on any failure.
std::string ReadBytesAt(std::string_view path, std::uint64_t offset, std::size_t count);

// The whole file as bytes, for readers that must know whether they got all
// of it. False with no bytes and a reason in plain words ("permission
// denied", "the name is a directory", ...) when the name is refused, the
// file is missing or not a plain file, or a read fails part way.
bool ReadWholeFile(std::string_view path, std::string& bytes, std::string& reason);

// --- Writing ----------------------------------------------------------------

struct WriteResult {
    bool ok = false;
    std::string reason;  // plain words for the user when !ok
    // What the user should know of a save that succeeded (a mode bit the
    // file could not keep), in plain words; "" when there is nothing.
    std::string notice;
    // A file that had to be new could not be: something stands under its
    // name already (reason says whether a symbolic link does).
    bool taken = false;
};

// Replaces the file with the bytes, or creates it; the bytes are flushed to
// the disk before success is reported.
//
// Usually the bytes go to a temporary file in the same directory, which is
// given the old file's owner, group and mode (setuid, setgid and sticky bits
// included), flushed to the disk (the save's one flush of a file) and then
// renamed over the target, so a failure at any point leaves the old file as
// it was; a flush of the directory after the rename makes it, and the
// backup's name, last. A save reads no directory: every name it needs is
// looked up or made as it is. A rename cannot keep a hard link, nor an
// owner or group this process may not give away; for such a file (more than
// one link, or the owner or group cannot be set) the file is written in
// place instead: its old bytes are first copied to ".NAME.qsbak" beside it
// (NAME cut to 200 bytes) and flushed, then the file is overwritten and
// flushed. When that write fails the old bytes are put back; the backup is
// removed once the file is whole again (new or old), and kept, with the
// reason saying so, when it is not. A backup an earlier save left (it was
// killed, or could not put the old bytes back) is never replaced: it is
// moved to the first free ".NAME.qsbak.~N~" and the save goes on.
//
// An existing file without any write permission bit is read-only even for
// root: the save fails with "the file is read-only" and nothing changes. A
// refusal says what refused: "permission denied for the file", "... for the
// directory" (no new name may be made in it), "... for a directory on the
// way". A new file gets 0644 minus the umask. A symbolic link is followed,
// also through further links, and the file it names is replaced or, when it
// does not exist yet, created; the link itself stays as it is. A link in a
// sticky directory that others may write to is followed only when it is
// this user's or the directory owner's (the kernel's protected_symlinks
// rule, kept here because the layer follows the links itself): else the
// save, as a read, is refused with "another user's link in a shared
// directory is not followed". Run as root, a name inside the drives whose
// file would land outside every drive (through a link as the name or a
// linked directory on the way) is refused with "a link leads outside the
// drives".
//
// Every name the save makes (its temporary, a backup) is made as a new file
// in the file's directory, opened once for the whole save, and never
// through a link or over anything but the previous simple backup. A save
// that had to write the file in place, by a user who is not its owner,
// loses the set-user-ID and set-group-ID bits (the kernel clears them, and
// only the owner may set them); the result's notice then says so.
//
// A save killed before its rename (SIGKILL, a power cut) leaves its
// temporary ".NAME.qs<pid>-<n>" behind, for the sweep at the next start in
// that directory (see RemoveStaleTemporaries).
//
// Before the old file is replaced, its bytes are kept beside it as the
// backup kind below asks (see KeepBackups): "NAME~" or "NAME.~N~", next to
// the file a link names. For a file the rename replaces, the backup is the
// old file itself, given the backup's name by a hard link just before the
// rename (its owner, group and mode with it; the previous "NAME~" is
// replaced in one rename, and its blocks given back once the screen is up:
// see RemoveSupersededBackups). For a file written in place, or where the file
// system refuses a hard link, it is a copy with the old file's read and
// write permission bits, and its owner and group where this process may give
// them (else only the owner may read it). When such a name is taken by
// anything but an earlier backup (a directory, a FIFO, a symbolic link, a
// plain file neither this user's nor the file owner's), or the name would
// be too long for the host, no backup is made and the save goes on: the
// save matters more than its backup, and nothing of another kind is ever
// replaced. A backup that cannot be written fails the save ("no backup
// could be made: ...") before the file is touched. keepBackup false writes
// no backup, for files that are never edited copies of another.
WriteResult WriteFileSafely(std::string_view path, std::string_view bytes, bool keepBackup = true);

// A previous "NAME~" that a save replaced keeps a hidden second name of
// this process (".NAME.qs<pid>-<n>") until it is removed as background work
// (see AddBackgroundWork), after the save's update is on the screen. This
// removes at once all that are left, for the end of the program.
void RemoveSupersededBackups();

// Writes the bytes to a new file under the host path (taken as written, no
// case looked for), flushed to the disk, with mode 0600. Nothing that stands
// under the name is ever followed, opened or replaced: the file is made in
// its directory, opened first, with O_CREAT | O_EXCL | O_NOFOLLOW. When the
// name is taken the result says so (taken), and whether a symbolic link
// holds it; a write that fails removes the new file again.
WriteResult WriteNewFile(const std::string& hostPath, std::string_view bytes);

// Gives the file under the host path a new name in its own directory,
// never over anything that holds the new name already (that fails with
// taken set); a link is renamed itself, not the file it names. The reason
// is in plain words when it fails.
WriteResult RenameFileTo(const std::string& hostPath, const std::string& newBase);

// How a save keeps the previous version of the file, named as GNU tools name
// their backups: none; simple, "NAME~" (one, replaced by each save); or
// numbered, "NAME.~N~" with N one above the highest number beside it.
enum class BackupKind { None, Simple, Numbered };
// The kind every later save uses; Simple until set.
void KeepBackups(BackupKind kind);
// The kind a value of QSEDIT_BACKUP asks for: "none", "simple" or
// "numbered" in any case; unset or empty is simple. False for any other
// value, which start-up turns away rather than guess what was meant.
bool BackupKindFromText(const char* text, BackupKind& kind);

// The steps of a save, in the order they come, for tests that make a save
// fail or stop at each of them. A hook returns 0 to let the step go on, or
// the error (an errno value) the step then fails with; it may also end the
// process there, as a kill or a power cut would.
enum class SaveStep {
    CreateTemporary,
    WriteTemporary,
    SyncTemporary,
    LinkBackup,
    HoldEarlierBackup,  // the second name of the previous backup, kept until the screen is up
    Rename,
    KeepEarlierBackup,
    WriteBackup,
    SyncBackup,
    RenameBackup,
    WriteInPlace,
    Truncate,
    SyncFile,
    RemoveBackup,
    SyncDirectory,
    RenameFile,  // RenameFileTo, which is no part of a save
};
using SaveFaultHook = int (*)(SaveStep step);
void SetSaveFaultHook(SaveFaultHook hook);

// Told of every save that succeeded, with the name as given and the bytes;
// for tests and fuzzers that check who wrote what, and when. None by default.
using SavedFileHook = void (*)(std::string_view path, std::string_view bytes);
void SetSavedFileHook(SavedFileHook hook);

// Removes from the directory (DOS or host name) the temporaries of saves
// whose process no longer exists: plain files named ".NAME.qs<pid>-<n>" as
// WriteFileSafely names them. A temporary whose process still runs, this
// one's included, is another save at work and stays, and so does anything
// else, ".NAME.qsbak" backups too. Returns how many were removed. Inside a
// LookupBatch the directory's kept names serve, so start-up reads it once
// for this and its look-ups together.
int RemoveStaleTemporaries(std::string_view dir);
// The same for names of the host directory that a DirScan read: those that
// are temporaries of saves whose process is gone are removed.
int RemoveStaleAmong(const std::string& hostDir, const std::vector<std::string>& names);

// The backups that saves in place left beside the file because they could
// not finish (see WriteFileSafely), as host paths: ".NAME.qsbak" first,
// then the numbered ones in the order they were kept. Empty when there are
// none, which is what a finished save leaves.
// Only the backup of a save that did not finish (".NAME.qsbak"), as a host
// path, or empty: one look at one name, no directory read.
std::string UnfinishedBackupOf(std::string_view path);
std::vector<std::string> LeftBackupsOf(std::string_view path);
// The same for a host path already looked up.
std::vector<std::string> LeftBackupsBeside(std::string hostPath);
// Puts the bytes of the ".NAME.qsbak" an interrupted save left back into
// the file, through the safe write. The file as it is first goes to the
// first free "NAME.~N~" beside it (keptAs; "" when there was no file); the
// backup goes once the file holds its bytes, and stays when it does not.
WriteResult RestoreLeftBackup(std::string_view path, std::string& keptAs);

// --- The program ------------------------------------------------------------

// The directory the sysop's program files are kept in, where new files named
// without a directory go: QSEDIT_HOME when set and not empty, else the
// process's current directory. In DOS form (see DosPathOf: a directory
// outside every drive stays a host path) and ending with a separator; ""
// when it cannot be told.
std::string ProgramDir();
// The directory of the running binary, in the same form, for files that
// ship with the program (the colour file DIVUR.CLR); "" when it cannot be
// told.
std::string BinaryDir();

}  // namespace qs
