// A whole script at hand: what the line list shows of each line, finding a
// text, the lines that use a label or run a script, and what a save would
// change. Pure functions over the lines; the editor draws and acts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/script_file.h"

namespace qs {

// One row of what a line holds: its free text (for a question also its input
// type), or for lines with script or label fields the names they run or
// jump to, or its values as stored.
std::string LineSummary(const ScriptLine& line);

// The first line after `from` (1-based) whose stored text holds `text`,
// ignoring case, going round past the last line to the first; 0 when none.
// `wrapped` tells whether it went round.
int FindLine(const std::vector<ScriptLine>& lines, int from, std::string_view text, bool& wrapped);
bool LineHolds(const ScriptLine& line, std::string_view text);

// A line found by a search over several scripts.
struct FoundLine {
    std::string script;  // the name to open it by, as the look-up found it
    std::string host;    // its host path, which tells the scripts apart
    int line = 0;        // 1-based
    std::string text;    // as stored; a question's two lines joined by " / "
};
// Appends the lines of one script that hold the text (as FindLine finds
// them), in line order.
void FindInScript(const std::vector<ScriptLine>& lines, std::string_view text, const std::string& script,
                  const std::string& host, std::vector<FoundLine>& found);
// A line as one row of text: a question's second line after its first.
std::string StoredLineText(const ScriptLine& line);

// The names a line's script and label fields hold, in form order.
std::vector<std::string> ScriptFieldValues(const ScriptLine& line);

// Lines whose bracketed values name the label (compared as F2 compares).
std::vector<int> LinesUsingLabel(const std::vector<ScriptLine>& lines, std::string_view label);
// Lines whose script fields name the script (file names compared without
// case and without their directory).
std::vector<int> LinesRunningScript(const std::vector<ScriptLine>& lines, std::string_view script);
// The same tests for one line, by the names ScriptFieldValues gives.
bool NamesLabel(const std::vector<std::string>& names, std::string_view label);
bool NamesScript(const std::vector<std::string>& names, std::string_view script);

// What the windows over a whole script show of one line. Working it out
// opens the line as its form; a window shown again and again over lines
// that did not change (the line list, at every Alt-L) finds it here instead.
struct LineFacts {
    std::string summary;             // LineSummary
    std::vector<std::string> names;  // ScriptFieldValues
    bool namesLabel = false;         // one of them is a label ("[NAME]")
};
struct ScriptLineHash {
    std::size_t operator()(const ScriptLine& line) const;
};
// The facts by the line's text: a line changed is a new text, worked out
// when first asked for, so the memo never needs to be told of a change.
// Texts no longer in use are dropped all at once when it holds too many.
struct LineFactsMemo {
    std::unordered_map<ScriptLine, LineFacts, ScriptLineHash> byText;
    // What line i (0-based) was the last time it was asked for by its place:
    // its text's hash and its facts. Telling a line that did not change
    // by its hash alone spares the look into the table, whose entries lie
    // all over memory.
    struct AtPlace {
        std::size_t hash = 0;
        const LineFacts* facts = nullptr;
        const LineFactsMemo* owner = nullptr;  // a memo copied or moved elsewhere looks again
        uint32_t round = 0;
        bool namesLabel = false;  // facts->namesLabel, beside the hash
    };
    std::vector<AtPlace> byPlace;
    uint32_t round = 1;  // a new round each time byText is emptied
};
// Valid until the next call on the same memo.
const LineFacts& FactsOf(LineFactsMemo& memo, const ScriptLine& line);
// The same for the line at a place of the script (0-based).
const LineFacts& FactsAt(LineFactsMemo& memo, std::size_t place, const ScriptLine& line);
// The entry of that place, facts and all: whether the line names a label
// is in it, beside the hash, so that a pass over every line (Alt-U) need
// not look at the facts of the lines that name none.
const LineFactsMemo::AtPlace& PlaceFacts(LineFactsMemo& memo, std::size_t place, const ScriptLine& line);

// Where each line of an edited script came from: the number of the line it
// was read as (1-based), or 0 for a line added in this session.
using LineOrigins = std::vector<int>;
LineOrigins OriginsAsRead(size_t count);

// How line n (1-based) of an edited script stands to the file: '+' added in
// this session, '*' changed, ' ' as read.
char ChangeMark(const std::vector<ScriptLine>& asRead, const std::vector<ScriptLine>& now, const LineOrigins& origins,
                size_t n);
// The same for line n when it is `line` (the list shows the line on screen
// as the form holds it, without a copy of all the others).
char ChangeMark(const std::vector<ScriptLine>& asRead, const ScriptLine& line, const LineOrigins& origins, size_t n);

// What a save would change, one text row per line added, removed or changed
// (a changed line gives what differs by the fields' labels, DescribeLineChange,
// then its old and its new text).
std::vector<std::string> ScriptChanges(const std::vector<ScriptLine>& asRead, const std::vector<ScriptLine>& now,
                                       const LineOrigins& origins);

}  // namespace qs
