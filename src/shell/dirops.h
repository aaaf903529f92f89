// The directory and drive operations of the file selection, in the shape
// the list window wants them: counts, 12-character list entries, current
// directories and the range of drive letters. Each runs under a DosGuard, so
// a failure of any kind gives the empty result and nothing escapes.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

namespace qs {

// Width of one entry of the file list window.
constexpr std::size_t EntryWidth = 12;
// Shown as the last character of a name too long for its entry.
constexpr char CutMark = CutAtEndMark;

// Marks the time spent inside a file or drive operation. Failures inside
// are recorded (never shown) and turned into empty results by the caller.
struct DosGuard {
    DosGuard();
    ~DosGuard();
    DosGuard(const DosGuard&) = delete;
    DosGuard& operator=(const DosGuard&) = delete;
};

// Whether a DosGuard is active, and what the last guarded failure was
// ("" when none since the last call to ClearDosFailure).
bool InsideDosOperation();
const std::string& LastDosFailure();
void ClearDosFailure();

// One entry of the list: the text shown and the name it stands for, which
// may be longer than the entry and is what gets opened when it is chosen.
struct FileEntry {
    std::string shown;  // exactly EntryWidth bytes
    std::string name;   // the real name
};
using EntryList = std::vector<FileEntry>;

// The entry for a name: its glyphs (Utf8ToCp437Display) padded with blanks,
// or cut to 11 of them and the cut mark when there are more than 12.
FileEntry MakeEntry(std::string_view name);

// Plain files (hidden ones included) matching the search path ("C:\CNF\*.CNF").
int CountFiles(std::string_view spec);
// Directories matching the search path, not counting names beginning
// with ".".
int CountDirs(std::string_view spec);
// Append the entries counted by CountFiles / CountDirs to the list, in name
// order ignoring the case of letters, and return how many were appended.
int ListFiles(EntryList& list, std::string_view spec);
int ListDirs(EntryList& list, std::string_view spec);
// Both at once, from one read of the directory (it may hold tens of
// thousands of files): ListFiles(files, spec), and ListDirs(dirs, ...) for
// every directory beside them, as "*.*" in the same directory finds them.
void ListDirectory(EntryList& files, EntryList& dirs, std::string_view spec);

// "\" and the current directory of the drive named by the first letter of
// the text (the current drive when it is empty); "\" for the root, "" when
// the drive is unknown or not ready.
std::string CurrentDir(std::string_view drive);
char CurrentDriveLetter();
// The last of the drives that can be made current one after another,
// starting after the current drive; the current drive stays current.
char LastDriveLetter();
// The letters of every drive the map names, ready or not, in order ("CE"):
// the drives the file listing offers. A letter no drive has leads nowhere.
std::string DriveLetters();

}  // namespace qs
