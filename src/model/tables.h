// The stored form and help tables and their accessors. Every form of the
// program (the three configuration pages, the script line types and the
// question input types), every help text and every list of coded values is
// constant data here; the drawing and editing code only walks it.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/keycodes.h"

namespace qs {

// ---------------------------------------------------------------------------
// Record layouts

// One record of ScriptFieldTable (the stored "layout A").
struct FieldDef {
    uint8_t labelRow;  // 0: nothing is drawn for this record
    uint8_t labelCol;
    uint8_t colonCol;  // ValueDisplay record: HelpTable number of its list's first entry
    uint8_t width;     // 0: no input field
    uint8_t help;      // ValueDisplay record: 1 = value text is preceded by "= "
    uint16_t slot;     // byte position of the value in the form's value buffer
    uint8_t flags;
    uint8_t labelText;  // FormTextTable number
};

// One record of ConfigFieldTable (the stored "layout B").
struct ConfigFieldDef {
    uint8_t row;   // row of the input field
    uint8_t col;   // column of the input field; 0 = a hidden place
    uint8_t up;    // field that Up moves to
    uint8_t down;  // field that Down moves to
    uint8_t width;
    uint8_t help;
    uint16_t slot;  // byte position of the value in ConfigFields
    uint8_t flags;
};

struct ConfigLabel {
    uint8_t row;
    uint8_t col;
    std::string_view text;
};

// HelpTable entry: meaning of byte0/byte1 depends on the group (see help_table.cpp).
struct HelpEntry {
    int8_t byte0;
    uint8_t byte1;
    std::string_view text;  // CP437 bytes; 0x13 separates lines
};

constexpr int ScriptFieldCount = 201;  // records 1..201
constexpr int ConfigFieldCount = 58;   // fields 1..58

// The configuration fields the program itself reads (ConfigFieldTable numbers).
namespace ConfigField {
constexpr int ScriptPath = 2;        // "Path for Script Files:"
constexpr int ScriptFile = 3;        // "Beginning Script File:"
constexpr int SearchFromStart = 28;  // labels are looked for from the file's start
constexpr int WriteUserData = 42;    // the Message form shows these two
constexpr int MessageFile = 43;
}  // namespace ConfigField
constexpr int HelpEntryCount = 230;  // entries 0..229
constexpr int FormTextCount = 89;    // entries 1..89
constexpr int EmptyFormText = 66;    // the label of records that draw none

// Script records outside every form, which the script editor edits itself.
constexpr int LineTypeRecord = 199;  // the line type character
constexpr int FreeTextRecord = 200;  // the free text of a line, or the question
constexpr int NoFieldRecord = 201;   // draws nothing and takes no value

// The first character of a script line names its type: the position in this
// string (1-23) is the type number, anything else is type 0, "Undefined".
inline constexpr std::string_view LineTypeChars = ">&#@%RIMJBCSEWDT!*$:P?\xA8";
// The first letter of a question's second line names its input type: the
// position here plus 24 is the form (25-34); any other letter gives 24.
inline constexpr std::string_view InputTypeLetters = "TCDBNPYSAV";

// Index 0 of the 1-based tables is an unused filler record.
extern const FieldDef ScriptFieldTable[ScriptFieldCount + 1];
extern const ConfigFieldDef ConfigFieldTable[ConfigFieldCount + 1];
extern const ConfigLabel ConfigLabelTable[ConfigFieldCount + 1];
extern const HelpEntry HelpTable[HelpEntryCount];
extern const std::string_view FormTextTable[FormTextCount + 1];
constexpr int GeneralHelpKeyLineCount = 8;
extern const std::string_view GeneralHelpKeyLines[GeneralHelpKeyLineCount];

// Line separator inside stored texts.
constexpr char TextLineBreak = '\x13';

// ---------------------------------------------------------------------------
// Value buffers

constexpr size_t ConfigFieldsSize = 1093;
constexpr size_t LineFormSize = 608;
constexpr size_t QuestionFormSize = 379;

// The open configuration. The three reserved places of the file (lines 1 and
// 2, and line 3 before its tag) belong to no field and are kept whole, so a
// long reserved line is never cut.
struct ConfigRecord {
    std::array<uint8_t, ConfigFieldsSize> bytes{};
    std::string reserved[3];
    bool operator==(const ConfigRecord&) const = default;
};

// ---------------------------------------------------------------------------
// Decoded view of one record (both layouts fill it).

struct FieldView {
    int16_t row = 0;       // A: label row      B: field row
    int16_t col = 0;       // A: label column   B: field column
    int16_t colon = 0;     // A: colon column   B: left unchanged
    int16_t fieldRow = 0;  // A: label row + 1 if flags bit 2, else label row   B: field row
    int16_t fieldCol = 0;  // A: label column if flags bit 2, else colon + 2    B: field column
    int16_t up = 0;        // A: 0   B: the field Up moves to
    int16_t down = 0;      // A: 0   B: the field Down moves to
    int16_t width = 0;
    int16_t help = 0;
    int16_t value = 0;  // A: InputClass   B: choice value, or flags >> 4 for a text field
    int16_t flags = 0;
    int record = 0;     // the record decoded (0: none)
    uint16_t slot = 0;  // byte position of the value in the form's buffer
};

enum class FieldTableKind { Script, Config };

// The kinds of script form records, told by their flags.
constexpr bool IsStaticText(int flags) { return (flags & 0x8C) == 0x80; }
constexpr bool IsValueDisplay(const FieldView& v) { return v.flags == 0x8C && v.width == 0; }
// Names a script file or a bracketed special action (F2 acts on it).
constexpr bool IsScriptField(int flags) { return (flags & 0x8C) == 0x84; }
// A number chosen from a value list, range-checked on input.
constexpr bool IsCodedField(int flags) { return flags == 0x50; }

// A choice field of either table (two states, or three with "not set").
constexpr bool IsChoiceFlags(int flags) { return (flags & 0x03) != 0; }
constexpr bool IsThreeStateFlags(int flags) { return (flags & 0x03) == 2; }

// Fills the view from ScriptFieldTable record n and returns its label text.
// A number outside 1..201 gives an empty text and a zero view.
std::string GetFormField(int n, FieldView& view);

// Fills the view from ConfigFieldTable record n; returns the display text
// (raw slot bytes for a text field, NULs included; "No "/"   "/"Yes" for a choice).
// A number outside 1..58 gives an empty text and a zero view (colon kept).
std::string GetConfigField(int n, FieldView& view, const ConfigRecord& config);

struct LabelInfo {
    std::string text;
    int row = 0;
    int col = 0;
};
LabelInfo GetConfigLabel(int n);

// The form of a line type (entries 0-23), of an invalid input type (24) or of
// an input type (25-34): its records are first..first + extra. A question
// form keeps its values in the question buffer.
struct FormDef {
    int entry = 0;  // the HelpTable entry naming the form
    int first = 0;
    int extra = 0;
    bool question = false;
    int last() const { return first + extra; }
};
// Entries 22 and 23 (the two question line types) have no form of their own:
// they show the form of their input type. Outside 0..34: the form of entry 0.
FormDef GetForm(int formIndex);
// Type number 0..23 of a line's first character (exact match).
int LineTypeIndex(std::string_view firstLine);
// Form 24..34 of a question whose input type is the character code.
int InputTypeForm(int inputTypeCode);
// The two line types that ask a question ("?" and byte A8h); only their
// lines have a second text line, the input type and the question's values.
constexpr bool IsQuestionType(int typeIndex) { return typeIndex == 22 || typeIndex == 23; }
inline bool IsQuestionLine(std::string_view firstLine) { return IsQuestionType(LineTypeIndex(firstLine)); }

struct HelpInfo {
    std::string text;
    int byte0 = 0;  // widened with its sign
    int byte1 = 0;  // 0..255
};
HelpInfo GetHelpEntry(int n);

// Width 0: nothing. Choice field: the integer goes into the slot (low byte
// first). Text field: the text cut to the width, NUL padded. A record outside
// its table, or a slot that does not fit the buffer, changes nothing.
void StoreFieldValue(FieldTableKind table, int record, int value, std::span<uint8_t> buffer, std::string_view text);

// The width bytes at the slot of the field, in the buffer of its form (only
// those that lie inside the buffer).
std::string CurrentFieldText(const FieldView& field, std::span<const uint8_t> buffer);

// Steps a choice value by a key; returns the display text of the new value.
// Selector < 256: a configuration field number; >= 256: low byte & 3 = states,
// high byte bit 1 selects "Continue"/"Pause   ".
std::string StepChoice(int selector, int16_t& value, KeyCode key);

// Display text of a choice value: three-character or eight-character set.
std::string ChoiceText(int16_t value, bool eightChars);
// The StepChoice selector of a choice record of a script form (two states,
// "Continue"/"Pause" for flags bit 4), and the text its value shows.
int ChoiceSelectorOf(int flags);
std::string ChoiceDisplayText(int flags, int16_t value);

// The HelpTable lists of coded values that a value display describes.
constexpr int UserFieldListHelp = 36;          // D, T: from -1 (Caller ID Data)
constexpr int UserFieldListFromZeroHelp = 37;  // W: the same list from 0
constexpr int ConditionListHelp = 58;
constexpr int TestTypeListHelp = 73;
// The description of a coded value (the text of the coded field, at its
// own width), for a value display record: "= " when the record asks for it,
// then the first line of the list entry that names the value (nothing more
// for a value that names none).
std::string ValueDisplayText(const FieldView& record, std::string_view codedValue);
// The text of a help entry from character position `from` on (1-based).
std::string EntryTextFrom(const HelpInfo& entry, int from);

// ---------------------------------------------------------------------------
// The tables the .CNF walk, the field input and the line syntax read,
// constant for the life of the program.

struct StartTables {
    int16_t cnfFieldOrder[61] = {};
    int32_t inputModeTable[16] = {};
    int16_t lineTypeFlags[35] = {};
    int16_t cnfFieldFlags[61] = {};
};
const StartTables& Started();

// Numbers CnfFieldOrder uses for the three reserved places of the file.
constexpr int ReservedPlace1 = 59;
constexpr int ReservedPlace2 = 60;
constexpr int ReservedPlace3 = 61;

// 16-bit little-endian choice value in a buffer.
inline int16_t ReadChoice(std::span<const uint8_t> buffer, size_t slot) {
    return static_cast<int16_t>(buffer[slot] | (buffer[slot + 1] << 8));
}
inline void WriteChoice(std::span<uint8_t> buffer, size_t slot, int16_t v) {
    buffer[slot] = static_cast<uint8_t>(v & 0xFF);
    buffer[slot + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

}  // namespace qs
