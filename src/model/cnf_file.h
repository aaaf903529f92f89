// Reading and writing a Querioscan configuration (.CNF) file.
//
// The file is 16 text lines of ";"-separated values. Which value sits where,
// and how each one is converted, is not coded here: it comes from the start
// arrays CnfFieldOrder and CnfFieldFlags, which this module walks place by
// place. The pure halves (ParseCnfLines, BuildCnfText) work on lines and
// bytes so they can be checked without a disk; ReadCnf and WriteCnf add the
// name resolution and the file work.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/cnf_state.h"
#include "model/tables.h"
#include "platform/dosfs.h"

namespace qs {

// Number of lines of the file that carry values; later lines are ignored.
constexpr int CnfLineCount = 16;

// How a choice is written: Yes, No and not set, indexed by value + 1.
inline constexpr std::string_view ChoiceFileTexts[3] = {"1", "0", ""};
// The file text of any stored choice value; an out-of-range value is
// written as Yes, the way it is shown on screen.
std::string_view ChoiceFileText(int16_t value);

// The text shown when line 3 does not carry the tag.
inline constexpr std::string_view WrongTagMessage =
    " Not a Querioscan Config File! - Check line 3 for ';QUERIOSCAN' tag.";

// A new configuration: every text empty, every choice No, and the two
// three-state message-file choices not set.
ConfigRecord BlankConfigRecord();

// True when the field's value sits between ";" separators on its line of the
// file (false for a value that is a whole line, and for hidden places).
bool CnfValueIsSeparated(int field);

// Places in the order the file holds them (the order table's length).
constexpr int CnfPlaceCount = 60;

// The file as it was read, so that a save writes every value the user did
// not change exactly as the file had it: each value's bytes between its
// separators, what follows a line's last value, the lines after the 16th
// and everything from a Ctrl-Z on.
struct CnfSource {
    bool present = false;                       // false: a new configuration, written by the rules alone
    ConfigRecord asRead;                        // what the values were when read
    std::string segments[CnfPlaceCount];        // each place's bytes as the file had them
    bool hasSegment[CnfPlaceCount] = {};        // the file reached that place
    std::string lineExtras[CnfLineCount];       // after a line's last value, from its ";" on
    std::string after;                          // the lines after the 16th
    std::string tail;                           // from a Ctrl-Z (1Ah) on
    bool overflows[ConfigFieldCount + 1] = {};  // a value longer than its field
    std::string notText;                        // what the file looks like when it does not look like text
};

// Fills the record from the lines of a file (missing lines read as empty,
// lines past the 16th are not looked at). False when line 3 lacks the tag:
// reading stops there, so only the places before it (the first two reserved
// lines) have been replaced and everything else is left as it was. With a
// source, also keeps the bytes of every place.
bool ParseCnfLines(const std::vector<std::string>& lines, ConfigRecord& config, CnfSource* source = nullptr);

// The first 16 lines of a file's bytes (CR ends a line, an LF right after it
// belongs to the end, a Ctrl-Z ends the text); the rest goes to the source.
std::vector<std::string> SplitCnfText(std::string_view bytes, CnfSource* source = nullptr);

// The bytes of the file for the record: CR LF after every line, no EOF byte.
// With the source it was read from, every value the record still holds as
// read is written as the file had it, and so is all the file held past its
// values.
std::string BuildCnfText(const ConfigRecord& config, const CnfSource* source = nullptr);

// A value typed into a field as the file will give it back: what reading
// drops (blanks before a value between ";" separators, FFh where the field
// drops it) goes, so that the field shows what a save writes.
std::string CnfValueAsTyped(int field, std::string_view typed);

// Whether the field still holds the value the source read (its bytes are
// then what a save writes).
bool CnfFieldAsRead(int field, const ConfigRecord& config, const CnfSource& source);
// The bytes the file held for the field (empty when it held none).
std::string CnfStoredBytes(int field, const CnfSource& source);
// The field shows a stored value that does not fit it.
bool CnfFieldOverflows(int field, const ConfigRecord& config, const CnfSource& source);

enum class CnfReadOutcome {
    Read,        // the file was read whole
    New,         // no such file: a new configuration
    WrongTag,    // line 3 lacks the tag
    Unreadable,  // the file exists but could not be read to its end
    NotAFile,    // a FIFO, a device, a socket stands under the name
};

// Looks the name up (current directory, programDir, programDir as the
// script path) and rewrites
// it to the path found. A name not found is a new configuration: only its
// "Path for Script Files:" and "Beginning Script File:" are set. A file
// without the tag, or one that cannot be read whole, leaves state None (the
// caller tells the user); otherwise state is Loaded. After a file was read,
// ScriptPath follows its "Path for Script Files:".
CnfReadOutcome ReadCnf(std::string& name, std::string_view programDir, CnfState& state, ConfigRecord& config,
                       CnfSource* source = nullptr);

// F2 on "Beginning Script File:" opens the name cut to this length, and so
// do the checks and the map that follow it.
constexpr size_t ScriptNameLimit = 67;

// Where the scripts the configuration names are looked for ("Path for
// Script Files:", with a trailing separator).
std::string ScriptPathOf(const ConfigRecord& config);
// Replaces the file by the record's bytes. On failure the old file is left
// as it was and the reason is returned for the editor to show.
WriteResult WriteCnf(std::string_view name, const ConfigRecord& config, const CnfSource* source = nullptr);

}  // namespace qs
