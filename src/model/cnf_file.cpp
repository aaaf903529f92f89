#include "model/cnf_file.h"

#include <algorithm>

#include "model/paths.h"
#include "model/text.h"
#include "model/text_look.h"

namespace qs {
namespace {

// The bits of a CnfFieldFlags entry. Several mean one thing when reading and
// a related one when writing; see the uses below.
enum CnfFlag : unsigned {
    NewLine = 0x01,    // the value starts a line
    WholeLine = 0x02,  // the value is the whole line, not split at ";"
    LineFf = 0x04,     // on a line's first value: the line's blanks are FFh in the file
    DropFf = 0x08,     // read: FFh bytes are removed from the value
    ValueFf = 0x10,    // read: FFh becomes blank; write: blank becomes FFh
    Choice = 0x20,     // a choice value
    Special = 0x40,    // with Choice: empty means not set; without: the tag follows
    EndMark = 0x80,    // with Choice: always written empty; else: empty ends the file
};

// The order table ends with one extra entry whose only job is to start a
// (never written) line after the last value.

constexpr char FfByte = '\xFF';
constexpr std::string_view CnfTag = "QUERIOSCAN";

const StartTables& CnfTables() { return Started(); }

// The entries are bytes widened with their sign on loading.
unsigned FlagsAt(const StartTables& t, int i) { return static_cast<unsigned>(t.cnfFieldFlags[i]) & 0xFFu; }

bool IsReservedPlace(int place) { return place >= ReservedPlace1 && place <= ReservedPlace3; }

// A hidden place has no column on any page: whatever the file holds there
// is read and dropped.
bool IsHiddenPlace(int place) { return place >= 1 && place <= ConfigFieldCount && ConfigFieldTable[place].col == 0; }

void Replace(std::string& text, char from, char to) { std::replace(text.begin(), text.end(), from, to); }

// The next value of a split line: leading blanks and tabs skipped, up to the
// next ";" or the end of the line; the position moves past the ";".
std::string NextToken(const std::string& line, size_t& pos, bool* separated = nullptr) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    size_t end = line.find(';', pos);
    if (end == std::string::npos) end = line.size();
    std::string token = line.substr(pos, end - pos);
    if (separated) *separated = end < line.size();
    pos = end < line.size() ? end + 1 : line.size();
    return token;
}

// The bytes a field's value occupies in the record (a choice: its 16-bit value).
std::string_view FieldBytes(const ConfigRecord& config, int field) {
    const ConfigFieldDef& d = ConfigFieldTable[field];
    const size_t width = IsChoiceFlags(d.flags) ? 2 : d.width;
    if (d.slot + width > config.bytes.size()) return {};
    return {reinterpret_cast<const char*>(config.bytes.data() + d.slot), width};
}

// Where the field stands in the order of the file's places; -1 for none.
int PlaceOfField(int field) {
    const StartTables& t = CnfTables();
    for (int i = 0; i < CnfPlaceCount; ++i)
        if (t.cnfFieldOrder[i] == field) return i;
    return -1;
}

bool PlaceAsRead(int place, const ConfigRecord& config, const CnfSource& source) {
    if (IsReservedPlace(place))
        return config.reserved[place - ReservedPlace1] == source.asRead.reserved[place - ReservedPlace1];
    if (place < 1 || place > ConfigFieldCount || IsHiddenPlace(place)) return true;
    return FieldBytes(config, place) == FieldBytes(source.asRead, place);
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
    std::string text;  // right-trimmed
};

PlaceValue FetchPlace(int place, const ConfigRecord& config) {
    PlaceValue v;
    if (IsReservedPlace(place)) {
        v.text = TrimRightBlanksNuls(config.reserved[place - ReservedPlace1]);
        return v;
    }
    FieldView view;
    std::string shown = GetConfigField(place, view, config);
    if (IsChoiceFlags(view.flags)) {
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
bool ReadCnfLines(std::string_view name, std::vector<std::string>& lines, CnfSource* source) {
    lines.clear();
    std::string bytes;
    std::string reason;
    if (!ReadWholeFile(name, bytes, reason)) return false;
    lines = SplitCnfText(bytes, source);
    if (source) source->notText = NotTextReason(bytes);
    return true;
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
        if (IsThreeStateFlags(view.flags)) StoreFieldValue(FieldTableKind::Config, f, 1, blank.bytes, "");
    }
    return blank;
}

bool CnfValueIsSeparated(int field) {
    const int i = PlaceOfField(field);
    return i >= 0 && (FlagsAt(CnfTables(), i) & WholeLine) == 0;
}

std::vector<std::string> SplitCnfText(std::string_view bytes, CnfSource* source) {
    const size_t endMark = std::min(bytes.find(EndOfFileMark), bytes.size());
    const std::string_view text = bytes.substr(0, endMark);
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size() && static_cast<int>(lines.size()) < CnfLineCount)
        lines.emplace_back(NextTextLine(text, pos));
    if (source) {
        source->after = std::string(text.substr(pos));
        source->tail = std::string(bytes.substr(endMark));
    }
    return lines;
}

bool ParseCnfLines(const std::vector<std::string>& lines, ConfigRecord& config, CnfSource* source) {
    const StartTables& t = CnfTables();
    size_t next = 0;
    std::string line;
    std::string_view raw;  // the line as the file has it, blanks unconverted
    size_t pos = 0;
    bool separated = false;  // the last value read was followed by ";"
    int lineIndex = -1;
    for (int i = 0; i < CnfPlaceCount; ++i) {
        const int place = t.cnfFieldOrder[i];
        const unsigned flags = FlagsAt(t, i);
        if (flags & NewLine) {
            if (source && lineIndex >= 0 && lineIndex < CnfLineCount && separated)
                source->lineExtras[lineIndex] = ";" + std::string(raw.substr(std::min(pos, raw.size())));
            ++lineIndex;
            const bool present = next < lines.size();
            line = present ? lines[next] : std::string();
            raw = present ? std::string_view(lines[next]) : std::string_view();
            ++next;
            pos = 0;
            separated = false;
            if (flags & LineFf) Replace(line, ' ', FfByte);
            if (source) source->hasSegment[i] = present;
        } else if (source) {
            source->hasSegment[i] = separated;
        }
        const size_t from = pos;
        std::string value;
        int choice = 0;
        if (flags & WholeLine) {
            value = line;
            pos = line.size();
            separated = false;
        } else {
            value = NextToken(line, pos, &separated);
            if (flags & DropFf) {
                std::erase(value, FfByte);
            } else if (flags & ValueFf) {
                Replace(value, FfByte, ' ');
            } else if (flags & Choice) {
                if ((flags & Special) && value.empty())
                    choice = 1;
                else
                    choice = NumericValue(value) != 0 ? -1 : 0;
            } else if (flags & Special) {
                if (UpperAscii(NextToken(line, pos, &separated)) != CnfTag) return false;
            }
        }
        if (source) {
            const size_t to = separated ? pos - 1 : pos;
            source->segments[i] = std::string(raw.substr(std::min(from, raw.size()), to > from ? to - from : 0));
            if (place >= 1 && place <= ConfigFieldCount && !(flags & Choice))
                source->overflows[place] = TrimRightBlanksNuls(value).size() > ConfigFieldTable[place].width;
        }
        StorePlace(place, config, value, choice);
    }
    if (source && lineIndex >= 0 && lineIndex < CnfLineCount && separated)
        source->lineExtras[lineIndex] = ";" + std::string(raw.substr(std::min(pos, raw.size())));
    if (source) {
        source->present = true;
        source->asRead = config;
    }
    return true;
}

std::string BuildCnfText(const ConfigRecord& config, const CnfSource* source) {
    const StartTables& t = CnfTables();
    const bool known = source && source->present;
    std::string out;
    std::string line;
    unsigned lineFlags = 0;
    int lineIndex = 0;
    for (int i = 0; i < CnfPlaceCount; ++i) {
        const unsigned flags = FlagsAt(t, i);
        const unsigned nextFlags = FlagsAt(t, i + 1);
        const int place = t.cnfFieldOrder[i];
        // A value the user did not change goes back as the file had it.
        const bool asRead = known && source->hasSegment[i] && PlaceAsRead(place, config, *source);
        PlaceValue v = FetchPlace(place, config);
        bool last = false;
        if (flags & WholeLine) {
            line = asRead ? source->segments[i] : v.text;
            if (!asRead && (lineFlags & LineFf)) Replace(line, ' ', FfByte);
        } else {
            std::string value;
            if (asRead) {
                value = source->segments[i];
            } else {
                value = v.text;
                if (flags & ValueFf)
                    Replace(value, ' ', FfByte);
                else if (flags & Choice)
                    value = ChoiceFileText(v.choice);
                else if (flags & Special)
                    value += ";" + std::string(CnfTag);
                // A value written empty keeps its place on the line (";;"), so
                // every later value stays where the engine looks for it.
                if ((flags & Choice) && (flags & EndMark))
                    value.clear();
                else if (value.empty() && (flags & EndMark))
                    last = true;
                if (lineFlags & LineFf) Replace(value, ' ', FfByte);
            }
            if (!last && !(flags & NewLine)) line += ';';
            line += value;
        }
        if ((nextFlags & NewLine) || last) {
            if (!last && known && lineIndex < CnfLineCount) line += source->lineExtras[lineIndex];
            out += line;
            out += "\r\n";
            line.clear();
            lineFlags = nextFlags;
            ++lineIndex;
            if (last) break;
        }
    }
    if (known) {
        out += source->after;
        out += source->tail;
    }
    return out;
}

std::string CnfValueAsTyped(int field, std::string_view typed) {
    const StartTables& t = CnfTables();
    std::string value(typed);
    unsigned lineFlags = 0;
    for (int i = 0; i < CnfPlaceCount; ++i) {
        const unsigned flags = FlagsAt(t, i);
        if (flags & NewLine) lineFlags = flags;
        if (t.cnfFieldOrder[i] != field) continue;
        // Blanks on the caller-ID line go out as FFh, which reading keeps.
        if (!(flags & WholeLine) && !(lineFlags & LineFf))
            value.erase(0, std::min(value.find_first_not_of(" \t"), value.size()));
        if (flags & DropFf) std::erase(value, FfByte);
        return value;
    }
    return value;
}

bool CnfFieldAsRead(int field, const ConfigRecord& config, const CnfSource& source) {
    const int i = PlaceOfField(field);
    return source.present && i >= 0 && source.hasSegment[i] && PlaceAsRead(field, config, source);
}

std::string CnfStoredBytes(int field, const CnfSource& source) {
    const int i = PlaceOfField(field);
    return i >= 0 && source.hasSegment[i] ? source.segments[i] : std::string();
}

bool CnfFieldOverflows(int field, const ConfigRecord& config, const CnfSource& source) {
    return field >= 1 && field <= ConfigFieldCount && source.overflows[field] && CnfFieldAsRead(field, config, source);
}

CnfReadOutcome ReadCnf(std::string& name, std::string_view programDir, CnfState& state, ConfigRecord& config,
                       CnfSource* source) {
    if (source) *source = CnfSource{};
    state = CnfState::Loaded;
    const std::string home = EnsureTrailing(programDir, "\\");
    if (!FindFile(name, IfNotFound::UnderScriptPath, programDir, home)) {
        // Whatever was open before must not show up under the new name.
        config = BlankConfigRecord();
        // A new configuration starts a script of its own base name. A drive
        // letter goes too: the script field takes a bare file name.
        const size_t cut = name.find_last_of("\\/:");
        const std::string base = cut == std::string::npos ? name : name.substr(cut + 1);
        StoreFieldValue(FieldTableKind::Config, ConfigField::ScriptFile, 0, config.bytes, ForceExtension(base, "DAT"));
        StoreFieldValue(FieldTableKind::Config, ConfigField::ScriptPath, 0, config.bytes, home);
        return CnfReadOutcome::New;
    }
    if (NotAPlainFile(name)) {
        state = CnfState::None;
        return CnfReadOutcome::NotAFile;
    }
    std::vector<std::string> lines;
    if (!ReadCnfLines(name, lines, source)) {
        state = CnfState::None;
        return CnfReadOutcome::Unreadable;
    }
    const bool tagged = ParseCnfLines(lines, config, source);
    if (!tagged) {
        state = CnfState::None;
        return CnfReadOutcome::WrongTag;
    }
    return CnfReadOutcome::Read;
}

std::string ScriptPathOf(const ConfigRecord& config) {
    FieldView view;
    return EnsureTrailing(TrimRightBlanksNuls(GetConfigField(ConfigField::ScriptPath, view, config)), "\\");
}

WriteResult WriteCnf(std::string_view name, const ConfigRecord& config, const CnfSource* source) {
    return WriteFileSafely(name, BuildCnfText(config, source));
}

}  // namespace qs
