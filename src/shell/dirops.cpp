/*
 * Gives the file list its entries and drive data by running file-layer calls through Guarded,
 * which turns an exception into the caller's empty value and a stored message. An empty result can
 * therefore mean nothing found or a failure; LastDosFailure tells them apart if ClearDosFailure
 * was called first, since success does not clear the message. Names found are sorted and then made
 * into fixed-width entries.
 */
#include "shell/dirops.h"

#include <algorithm>
#include <exception>

#include "platform/cp437.h"
#include "platform/dosfs.h"

namespace qs {
namespace {

// A count and not a flag, because guards may nest: the end of an inner one must leave the outer
// one in force.
int g_guardDepth = 0;
std::string g_lastFailure;

void RecordFailure(std::string_view what) { g_lastFailure = what; }

// Runs one operation under a guard; whatever goes wrong inside ends in the
// empty result.
template <class T, class Body>
T Guarded(T empty, Body body) {
    // Declared outside the try, so the guard still holds while a failure is being recorded.
    DosGuard guard;
    try {
        return body();
    } catch (const std::exception& e) {
        RecordFailure(e.what());
    } catch (...) {
        RecordFailure("unknown failure");
    }
    return empty;
}

// How long a search path may be is the file layer's business; it gives an
// empty result for one it refuses.
std::vector<std::string> WithoutDotNames(std::vector<std::string> names) {
    std::erase_if(names, [](const std::string& name) { return name[0] == '.'; });
    return names;
}

std::vector<std::string> Dirs(std::string_view spec) { return WithoutDotNames(FindEntries(spec, EntryMask::Dirs)); }

std::vector<std::string> Files(std::string_view spec) { return FindEntries(spec, EntryMask::Files); }

unsigned char FoldCase(char c) {
    // Bytes from 0x80 up must compare as large values, not negative ones, to sort after ASCII.
    const auto u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

// Names in order ignoring the case of ASCII letters; names that differ only
// in case (a Linux directory may hold both) keep a fixed order between them.
bool NameBefore(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = FoldCase(a[i]), y = FoldCase(b[i]);
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Reached when folding leaves no difference: "README" goes before "readme", since capitals
    // have lower codes.
    return a < b;
}

int Append(EntryList& list, std::vector<std::string> names) {
    // Only the new names are sorted; entries already in the list keep their place before them.
    std::sort(names.begin(), names.end(), NameBefore);
    for (const auto& n : names) list.push_back(MakeEntry(n));
    return static_cast<int>(names.size());
}

}  // namespace

DosGuard::DosGuard() { ++g_guardDepth; }
DosGuard::~DosGuard() { --g_guardDepth; }

bool InsideDosOperation() { return g_guardDepth > 0; }
const std::string& LastDosFailure() { return g_lastFailure; }
void ClearDosFailure() { g_lastFailure.clear(); }

FileEntry MakeEntry(std::string_view name) {
    FileEntry e;
    e.name = name;
    e.shown = Utf8ToCp437Display(name);
    if (e.shown.size() > EntryWidth) {
        e.shown.resize(EntryWidth - 1);
        e.shown += CutMark;
    } else {
        e.shown.resize(EntryWidth, ' ');
    }
    return e;
}

int CountFiles(std::string_view spec) {
    return Guarded(0, [&] { return static_cast<int>(Files(spec).size()); });
}

int CountDirs(std::string_view spec) {
    return Guarded(0, [&] { return static_cast<int>(Dirs(spec).size()); });
}

int ListFiles(EntryList& list, std::string_view spec) {
    return Guarded(0, [&] { return Append(list, Files(spec)); });
}

int ListDirs(EntryList& list, std::string_view spec) {
    return Guarded(0, [&] { return Append(list, Dirs(spec)); });
}

void ListDirectory(EntryList& files, EntryList& dirs, std::string_view spec) {
    Guarded(0, [&] {
        std::vector<std::string> fileNames, dirNames;
        FindFilesAndDirs(spec, "*.*", fileNames, dirNames);
        // The directory read is complete by here, so one that throws leaves both lists as they
        // were.
        Append(files, std::move(fileNames));
        return Append(dirs, WithoutDotNames(std::move(dirNames)));
    });
}

std::string CurrentDir(std::string_view drive) {
    return Guarded(std::string{}, [&] {
        char letter = drive.empty() ? CurrentDrive() : drive[0];
        std::string dir = DriveCurrentDir(letter);
        // An empty answer raises no exception, so the failure has to be recorded by hand.
        if (dir.empty()) RecordFailure("the drive is not ready");
        return dir;
    });
}

char CurrentDriveLetter() {
    return Guarded('C', [] { return CurrentDrive(); });
}

char LastDriveLetter() {
    return Guarded('C', [] {
        const char start = CurrentDrive();
        char last = start;
        // Stops at the first gap: from C with drives C, D and F it ends at D. Trying a drive makes
        // it current, hence the call after the loop that goes back to the start.
        for (char d = static_cast<char>(start + 1); d <= 'Z' && MakeDriveCurrent(d); ++d) last = d;
        MakeDriveCurrent(start);
        return last;
    });
}

std::string DriveLetters() {
    return Guarded(std::string{}, [] {
        std::string letters;
        // Goes through the whole alphabet, so gaps do not matter: drives C, D and F give "CDF".
        for (char d = 'A'; d <= 'Z'; ++d)
            if (DriveExists(d)) letters += d;
        return letters;
    });
}

}  // namespace qs
