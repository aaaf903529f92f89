// Script files: reading them into an editing level's lines and writing them
// back. One line's values are read and written by the line record
// (line_record.h) alone.
//
// A script line is its type character followed by either one free text or
// ";"-separated values in the order of its form's records. A question takes
// two text lines: the question, then the input type and the question's
// values. Inside a value a space is stored as byte FFh.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/tables.h"
#include "model/text.h"
#include "platform/dosfs.h"

namespace qs {

// What a script needs of the world around it, handed down by whoever opens
// level 1 (the script editor knows nothing of .CNF files).
struct ScriptSettings {
    bool searchLabelsFromStart = false;  // "Search for Label from Start"
    std::string programDir;              // where new scripts go, and the second place looked in
    std::string scriptPath;              // the third place looked in
    // The configuration whose script this is: a Message line shows two of
    // its fields, and its file is never opened as a script.
    const ConfigRecord* config = nullptr;
    std::string configName;
    int startLine = 1;  // the line level 1 opens on
    // The configuration's part in a rename of its beginning script, handed
    // in by its editor (unset when there is none): the field "Beginning
    // Script File:" on its pages takes a value, and the file is written as
    // it was read with only that field set to it, so that the pages' other
    // unsaved edits stay unsaved.
    std::function<void(std::string_view value)> setBeginningScript;
    std::function<WriteResult(std::string_view value)> saveBeginningScript;
};

constexpr int MaxScriptLines = 99;
constexpr char FieldSeparator = ';';
constexpr char SpaceMark = '\xFF';

// LineTypeFlags bits that shape the syntax of a line.
namespace LineFlag {
constexpr int FreeText = 0x01;      // everything after the type character is one text
constexpr int RestOfLine = 0x02;    // the last value is the rest after the fifth ";"
constexpr int SkipRecord8 = 0x04;   // record 8 is not part of the line ("R")
constexpr int ShortCodes = 0x08;    // help lists show short codes only ("R", "B")
constexpr int ConfigFields = 0x10;  // the form also shows two configuration fields ("M")
constexpr int MinusOne = 0x20;      // the field number may be -1 ("D", "T")
}  // namespace LineFlag

struct ScriptLine {
    std::string first;
    std::string second;  // question lines only; empty for every other line
    // How each text line ended in the file: a line nobody changed is written
    // back with its own ends, a line written anew ends in CR LF.
    LineEnding firstEnd = LineEnding::CrLf;
    LineEnding secondEnd = LineEnding::CrLf;
    bool operator==(const ScriptLine&) const = default;
};

struct ScriptBuffer {
    std::vector<ScriptLine> lines;  // lines[0] is line 1; 1..MaxScriptLines of them
    // The bytes of the file after line MaxScriptLines, exactly as read; they
    // are written back after the last line, so nothing of a long file is lost.
    std::string rest;
    // A Ctrl-Z (1Ah) ends the script for the engine; it and the bytes after
    // it are kept as read and written back last, unseen but not lost.
    std::string tail = {};
    bool operator==(const ScriptBuffer&) const = default;
};

enum class ScriptReadOutcome {
    Read,        // every line was read
    New,         // no such file: one empty line, to be created on save
    Empty,       // the file exists but holds no line: shown as one empty line
    TooLong,     // more than MaxScriptLines lines; the rest is kept in `rest`
    Unreadable,  // exists but could not be read whole; the buffer is not to be saved over it
};

struct ScriptReadResult {
    ScriptReadOutcome outcome = ScriptReadOutcome::New;
    std::string reason;   // Unreadable: plain words for the user
    bool bareLf = false;  // some line holds an LF that follows no CR
    int fileLines = 0;    // script lines in the file (question pairs count once)
    std::string notText;  // what the file looks like when it does not look like text
};

// The pure halves, over the bytes of a file.
ScriptReadResult ParseScriptText(std::string_view bytes, ScriptBuffer& buffer);
std::string BuildScriptText(const ScriptBuffer& buffer);
// Up to MaxScriptLines lines of text (no 1Ah in it) from pos on, appended to
// lines; pos moves past them. Returns how many were read. A reader that goes
// on from pos reads the file in parts with no line cut or read twice.
int ParseScriptLines(std::string_view text, size_t& pos, std::vector<ScriptLine>& lines, bool& bareLf);

// Looks the name up (as given, after programDir, after scriptPath) and
// replaces it by the path found, or by programDir + name for a new file;
// then reads the file into the buffer (always at least one line).
ScriptReadResult ReadScript(std::string& name, ScriptBuffer& buffer, std::string_view programDir,
                            std::string_view scriptPath);
// The reading half of ReadScript, for a file already looked up (its host
// path from FindFile): Read, Empty, TooLong or Unreadable.
ScriptReadResult ReadFoundScript(std::string_view path, ScriptBuffer& buffer);
// Replaces (or creates) the file through the safe write of the file layer.
WriteResult WriteScript(std::string_view name, const ScriptBuffer& buffer);

// The LineTypeFlags of a form (0..34).
int FormFlags(int formIndex);
// The record the "R" line leaves out, and whether a record's value stands
// in a line of a form with these flags (records of width 0 take none).
constexpr int FileNameRecord = 8;
bool RecordInLine(int record, int lineFlags);

// The form (0..34) of a line: its type number, or for a question 24 + the
// position of its input type letter (24 when there is none).
int FormIndexOfLine(const ScriptLine& line);
// A value as the engine compares it and a reader sees it: each space mark
// a blank.
std::string WithBlanksForSpaceMarks(std::string_view text);
// The text after the type character.
std::string FreeTextOf(const ScriptLine& line);

}  // namespace qs
