// The shell's small path helpers. They work on DOS path texts as bytes;
// comparisons are exact and case-sensitive, and only ":" and "\" separate
// parts (turn a host path into its DOS form with DosPathOf first).
#pragma once
#include <string>
#include <string_view>

namespace qs {

// Why no DOS path can hold the name, in words for the user: it has one of
// "*", "?", "|", "<", ">", '"' (the first one it has is named) or a control
// character. Empty when it has none of them.
std::string ForbiddenInDosName(std::string_view name);

// Right-trims blanks and NULs; a non-empty result that does not already end
// with the suffix gets it appended. Blank in, empty out.
std::string EnsureTrailing(std::string_view text, std::string_view suffix);

// Replaces what follows the last "." with the extension, or appends "." and
// the extension to the right-trimmed name when it has no ".". In a DOS name
// the last "." may belong to a directory: "..\X" becomes "..CNF". In a host
// path (one holding a "/") only a "." of the last part counts: "v1.2/CFG"
// becomes "v1.2/CFG.CNF" and "../X" "../X.CNF".
std::string ForceExtension(std::string_view name, std::string_view extension);

struct PathParts {
    std::string drive;  // letter and ":"
    std::string dir;    // "\" at both ends; the root is a single "\"
    std::string base;   // the file name up to its first "."
    std::string ext;    // from the first "." on, the "." included
};

// Splits at the last ":" or "\". A missing drive is the current drive, a
// missing directory that drive's current directory. Empty path, empty parts.
PathParts SplitPath(std::string_view path);

// Whether a script path (a directory ending in "\", or empty) is a DOS path
// that FindFile looks in: no host path, no "..".
bool UsableScriptPath(std::string_view scriptPath);

// What FindFile leaves in the name when it finds nothing: the name as it
// was, or the place where a new file of that name would go.
enum class IfNotFound : int { KeepName = 0, UnderScriptPath = 1, UnderProgramDir = 2 };

// Looks for a file by name: as given, then after programDir, then after
// scriptPath, and on a hit the name becomes the path found. When nothing is
// found, the name is left as `missing` says. A name anchored to a drive or a root ("C:...", "\...",
// "/...") is only tried as it stands and never prefixed, and so is a host
// path with a directory part ("sub/X.CNF", "./X.CNF"): it is relative to the
// current directory. A DOS name with a directory part ("SUB\X.CNF") is
// prefixed like a bare name. A scriptPath that is no DOS directory ending
// in "\" (a host path, "..") is not used: programDir stands in for it. On a
// hit `host`, when given, gets the file's host path, so a caller need not
// look the name up again to open it.
bool FindFile(std::string& name, IfNotFound missing, std::string_view programDir, std::string_view scriptPath,
              std::string* host = nullptr);

}  // namespace qs
