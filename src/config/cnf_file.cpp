#include "config/cnf_file.h"

#include <algorithm>

#include "ui/paths.h"
#include "ui/state.h"
#include "ui/text.h"

namespace qs {
namespace {

// The bits of a CnfFieldFlags entry. Several mean one thing when reading and
// a related one when writing; see the uses below.
enum CnfFlag : unsigned {
    NewLine = 0x01,     // the value starts a line
    WholeLine = 0x02,   // the value is the whole line, not split at ";"
    LineFf = 0x04,      // on a line's first value: the line's blanks are FFh in the file
    DropFf = 0x08,      // read: FFh bytes are removed from the value
    ValueFf = 0x10,     // read: FFh becomes blank; write: blank becomes FFh
    Choice = 0x20,      // a choice value
    Special = 0x40,     // with Choice: empty means not set; without: the tag follows
    EndMark = 0x80,     // with Choice: always written empty; else: empty ends the file
};

// The order table ends with one extra entry whose only job is to start a
// (never written) line after the last value.
constexpr int CnfPlaceCount = 60;

constexpr char FfByte = '\xFF';
constexpr std::string_view CnfTag = "QUERIOSCAN";

constexpr int ScriptPathField = 2;   // "Path for Script Files:"
constexpr int ScriptFileField = 3;   // "Beginning Script File:"

// Start-up copies the arrays; a caller that skipped it (a tool, a test)
// would otherwise walk an all-zero table and write an empty file over a
// configuration.
const StartTables& CnfTables() {
    StartTables& t = Started();
    if (t.cnfFieldOrder[0] != ReservedPlace1) {
        LoadStartArray(1, t);
        LoadStartArray(4, t);
    }
    return t;
}

// The entries are bytes widened with their sign on loading.
unsigned FlagsAt(const StartTables& t, int i) {
    return static_cast<unsigned>(t.cnfFieldFlags[i]) & 0xFFu;
}

bool IsReservedPlace(int place) { return place >= ReservedPlace1 && place <= ReservedPlace3; }

// A hidden place has no column on any page: whatever the file holds there
// is read and dropped.
bool IsHiddenPlace(int place) {
    return place >= 1 && place <= ConfigFieldCount && ConfigFieldTable[place].col == 0;
}

void Replace(std::string& text, char from, char to) { std::replace(text.begin(), text.end(), from, to); }

// The next value of a split line: leading blanks and tabs skipped, up to the
// next ";" or the end of the line; the position moves past the ";".
std::string NextToken(const std::string& line, size_t& pos) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    size_t end = line.find(';', pos);
    if (end == std::string::npos) end = line.size();
    std::string token = line.substr(pos, end - pos);
    pos = end < line.size() ? end + 1 : line.size();
    return token;
}

void StorePlace(int place, ConfigRecord& config, const std::string& text, int choice) {
    if (IsReservedPlace(place)) {
        // Kept whole: these lines belong to whoever wrote the file.
        config.reserved[place - ReservedPlace1] = text;
        return;
    }
    if (IsHiddenPlace(place)) return;
    StoreFieldValue(FieldTableKind::Config, place, choice, config.bytes, text);
}

struct PlaceValue {
    bool isChoice = false;
    int16_t choice = 0;
    std::string text;   // right-trimmed
};

PlaceValue FetchPlace(int place, const ConfigRecord& config) {
    PlaceValue v;
    if (IsReservedPlace(place)) {
        v.text = TrimRightBlanksNuls(config.reserved[place - ReservedPlace1]);
        return v;
    }
    FieldView view;
    std::string shown = GetConfigField(place, view, config);
    if ((view.flags & 0x03) != 0) {
        v.isChoice = true;
        v.choice = view.value;
    } else {
        v.text = TrimRightBlanksNuls(shown);
    }
    return v;
}

// The first lines of the file, as far as they carry values. A file that
// cannot be opened, or whose reading fails part way, gives no lines at all:
// half a configuration must not pass for a whole one.
bool ReadCnfLines(std::string_view name, std::vector<std::string>& lines) {
    lines.clear();
    TextReader reader;
    if (!OpenTextReader(reader, name)) return false;
    std::string line;
    while (static_cast<int>(lines.size()) < CnfLineCount && ReadNextLine(reader, line))
        lines.push_back(std::move(line));
    const bool whole = !reader.failed;
    if (!whole) lines.clear();
    CloseTextReader(reader);
    return whole;
}

}  // namespace

std::string_view ChoiceFileText(int16_t value) {
    if (value == 0) return ChoiceFileTexts[1];
    if (value == 1) return ChoiceFileTexts[2];
    return ChoiceFileTexts[0];
}

ConfigRecord BlankConfigRecord() {
    ConfigRecord blank;
    FieldView view;
    for (int f = 1; f <= ConfigFieldCount; ++f) {
        GetConfigField(f, view, blank);
        if ((view.flags & 3) == 2) StoreFieldValue(FieldTableKind::Config, f, 1, blank.bytes, "");
    }
    return blank;
}

bool CnfValueIsSeparated(int field) {
    const StartTables& t = CnfTables();
    for (int i = 0; i < CnfPlaceCount; ++i)
        if (t.cnfFieldOrder[i] == field) return (FlagsAt(t, i) & WholeLine) == 0;
    return false;
}

bool ParseCnfLines(const std::vector<std::string>& lines, ConfigRecord& config) {
    const StartTables& t = CnfTables();
    size_t next = 0;
    std::string line;
    size_t pos = 0;
    for (int i = 0; i < CnfPlaceCount; ++i) {
        const int place = t.cnfFieldOrder[i];
        const unsigned flags = FlagsAt(t, i);
        if (flags & NewLine) {
            line = next < lines.size() ? lines[next] : std::string();
            ++next;
            pos = 0;
            if (flags & LineFf) Replace(line, ' ', FfByte);
        }
        std::string value;
        int choice = 0;
        if (flags & WholeLine) {
            value = line;
        } else {
            value = NextToken(line, pos);
            if (flags & DropFf) {
                std::erase(value, FfByte);
            } else if (flags & ValueFf) {
                Replace(value, FfByte, ' ');
            } else if (flags & Choice) {
                if ((flags & Special) && value.empty()) choice = 1;
                else choice = NumericValue(value) != 0 ? -1 : 0;
            } else if (flags & Special) {
                if (UpperAscii(NextToken(line, pos)) != CnfTag) return false;
            }
        }
        StorePlace(place, config, value, choice);
    }
    return true;
}

std::string BuildCnfText(const ConfigRecord& config) {
    const StartTables& t = CnfTables();
    std::string out;
    std::string line;
    unsigned lineFlags = 0;
    for (int i = 0; i < CnfPlaceCount; ++i) {
        const unsigned flags = FlagsAt(t, i);
        const unsigned nextFlags = FlagsAt(t, i + 1);
        PlaceValue v = FetchPlace(t.cnfFieldOrder[i], config);
        bool last = false;
        if (flags & WholeLine) {
            line = v.text;
        } else {
            std::string value = v.text;
            if (flags & ValueFf) Replace(value, ' ', FfByte);
            else if (flags & Choice) value = ChoiceFileText(v.choice);
            else if (flags & Special) value += ";" + std::string(CnfTag);
            // A value written empty keeps its place on the line (";;"), so
            // every later value stays where the engine looks for it.
            if ((flags & Choice) && (flags & EndMark)) value.clear();
            else if (value.empty() && (flags & EndMark)) last = true;
            if (!last && !(flags & NewLine)) line += ';';
            line += value;
        }
        if ((nextFlags & NewLine) || last) {
            if (lineFlags & LineFf) Replace(line, ' ', FfByte);
            out += line;
            out += "\r\n";
            line.clear();
            lineFlags = nextFlags;
            if (last) break;
        }
    }
    return out;
}

CnfReadOutcome ReadCnf(std::string& name, CnfState& state, ConfigRecord& config) {
    state = CnfState::Loaded;
    SharedPaths& paths = Paths();
    if (!FindFile(name, 1, paths.programDir, paths.scriptPath)) {
        // Whatever was open before must not show up under the new name.
        config = BlankConfigRecord();
        // A new configuration starts a script of its own base name. A drive
        // letter goes too: the script field takes a bare file name.
        const size_t cut = name.find_last_of("\\/:");
        const std::string base = cut == std::string::npos ? name : name.substr(cut + 1);
        StoreFieldValue(FieldTableKind::Config, ScriptFileField, 0, config.bytes, ForceExtension(base, "DAT"));
        StoreFieldValue(FieldTableKind::Config, ScriptPathField, 0, config.bytes, paths.scriptPath);
        return CnfReadOutcome::New;
    }
    std::vector<std::string> lines;
    if (!ReadCnfLines(name, lines)) {
        state = CnfState::None;
        return CnfReadOutcome::Unreadable;
    }
    const bool tagged = ParseCnfLines(lines, config);
    FieldView view;
    paths.scriptPath = EnsureTrailing(GetConfigField(ScriptPathField, view, config), "\\");
    if (!tagged) {
        state = CnfState::None;
        return CnfReadOutcome::WrongTag;
    }
    return CnfReadOutcome::Read;
}

WriteResult WriteCnf(std::string_view name, const ConfigRecord& config) {
    return WriteFileSafely(name, BuildCnfText(config));
}

}  // namespace qs
