// Accessors of the stored tables and the start arrays copied at start-up.
#include "model/tables.h"

#include "model/text.h"

#include <algorithm>
#include <iterator>

namespace qs {
namespace {

// The bytes of a slot that lie inside the buffer.
std::string SlotBytes(std::span<const uint8_t> buffer, size_t slot, size_t width) {
    if (slot >= buffer.size()) return {};
    const size_t n = std::min(width, buffer.size() - slot);
    return std::string(reinterpret_cast<const char*>(buffer.data() + slot), n);
}

// ---------------------------------------------------------------------------
// Start arrays, as stored: bytes that are widened with their sign on loading,
// and for the input modes 16-bit words, two to a mode, low word first.

// The places of the .CNF file in file order, one source line per file line.
// clang-format off
constexpr uint8_t StoredCnfFieldOrder[] = {
    ReservedPlace1,                                   // line 1
    ReservedPlace2,                                   // line 2
    ReservedPlace3,                                   // line 3 (then the tag)
    1,                                                // line 4
    23, 6, 7, 11, 12, 13, 15, 16, 17, 14, 18, 19,     // line 5
    21, 24, 25, 26, 10, 22,                           // line 6
    27, 29, 33, 31, 34, 35, 28, 30, 32, 20,           // line 7
    36, 39, 38, 37, 40, 41,                           // line 8
    8, 9, 5, 2, 3, 4,                                 // lines 9-14
    43, 42,                                           // line 15
    58, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57,   // line 16
    44,                                               // ends the last line
};

// Read and write flags of each place above, entry for entry.
constexpr uint8_t StoredCnfFieldFlags[] = {
    0x83,
    0x83,
    0x41,
    0x83,
    0x01, 0x00, 0x00, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08,
    0x01, 0x00, 0x00, 0x00, 0xA0, 0xA0,
    0x21, 0x20, 0x20, 0x20, 0x00, 0x00, 0x20, 0x60, 0x60, 0x20,
    0x21, 0x20, 0x20, 0x00, 0x00, 0x00,
    0x83, 0x83, 0x83, 0x83, 0x83, 0x83,
    0x01, 0x20,
    0x05, 0x10, 0x00, 0x00, 0x00, 0x20, 0x80, 0x20, 0x80, 0x20, 0x80, 0x20, 0x80, 0x20,
    0xFF,
};

constexpr uint16_t StoredInputModes[] = {
    0x0834, 0x0000,  0x0C34, 0x0000,  0x8C34, 0x0001,  0x8C34, 0x0009,   // 0-3
    0x8C34, 0x0002,  0x0D34, 0x0038,  0x0834, 0x0000,  0x0934, 0x0000,   // 4-7
    0x0834, 0x0000,  0x0C34, 0x0000,  0x8C34, 0x0001,  0x8C34, 0x0009,   // 8-11
    0x8C34, 0x0002,  0xAC34, 0x2000,  0x0834, 0x4000,  0x0934, 0x0000,   // 12-15
};

// Indexed by line type 0-23, 24 for an invalid input type, 25-34 by input type.
constexpr uint8_t StoredLineTypeFlags[] = {
    0,  1, 1, 1, 1, 1,  12, 0, 16, 0, 8, 2, 2, 2, 0, 32, 32, 0, 0, 0, 1, 0, 1, 0,
    1,  1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
};
// clang-format on

static_assert(std::size(StoredCnfFieldOrder) == std::size(StartTables{}.cnfFieldOrder));
static_assert(std::size(StoredCnfFieldFlags) == std::size(StartTables{}.cnfFieldFlags));
static_assert(std::size(StoredInputModes) == 2 * std::size(StartTables{}.inputModeTable));
static_assert(std::size(StoredLineTypeFlags) == std::size(StartTables{}.lineTypeFlags));

template <size_t N, size_t M>
constexpr void WidenBytes(const uint8_t (&stored)[N], int16_t (&dest)[M]) {
    static_assert(N == M);
    for (size_t i = 0; i < N; ++i) dest[i] = static_cast<int16_t>(stored[i] < 0x80 ? stored[i] : stored[i] - 0x100);
}

// The stored arrays in the form the code reads them: bytes widened with
// their sign, the input modes joined from their two halves. Made once, at
// compile time; nothing changes them.
constexpr StartTables MakeStartTables() {
    StartTables t;
    WidenBytes(StoredCnfFieldOrder, t.cnfFieldOrder);
    for (size_t i = 0; i < std::size(t.inputModeTable); ++i) {
        const uint32_t low = StoredInputModes[2 * i];
        const uint32_t high = StoredInputModes[2 * i + 1];
        t.inputModeTable[i] = static_cast<int32_t>(low | (high << 16));
    }
    WidenBytes(StoredLineTypeFlags, t.lineTypeFlags);
    WidenBytes(StoredCnfFieldFlags, t.cnfFieldFlags);
    return t;
}

constexpr StartTables StartTablesConst = MakeStartTables();

}  // namespace

// ---------------------------------------------------------------------------
// Script form records (layout A)

std::string GetFormField(int n, FieldView& view) {
    if (n < 1 || n > ScriptFieldCount) {
        view = FieldView{};
        return {};
    }
    const FieldDef& d = ScriptFieldTable[n];
    const bool below = (d.flags & 0x04) != 0;
    view.row = d.labelRow;
    view.col = d.labelCol;
    view.colon = d.colonCol;
    view.fieldRow = static_cast<int16_t>(below ? d.labelRow + 1 : d.labelRow);
    view.fieldCol = static_cast<int16_t>(below ? d.labelCol : d.colonCol + 2);
    view.up = 0;
    view.down = 0;
    view.width = d.width;
    view.help = d.help;
    view.value = static_cast<int16_t>((d.flags >> 4) & 7);
    view.flags = d.flags;
    view.record = n;
    view.slot = d.slot;
    if (d.labelText > FormTextCount) return {};
    return std::string(FormTextTable[d.labelText]);
}

std::string CurrentFieldText(const FieldView& field, std::span<const uint8_t> buffer) {
    if (field.width <= 0) return {};
    return SlotBytes(buffer, field.slot, static_cast<size_t>(field.width));
}

// ---------------------------------------------------------------------------
// Configuration fields (layout B)

std::string GetConfigField(int n, FieldView& view, const ConfigRecord& config) {
    const int16_t colon = view.colon;
    if (n < 1 || n > ConfigFieldCount) {
        view = FieldView{};
        view.colon = colon;
        return {};
    }
    const ConfigFieldDef& d = ConfigFieldTable[n];
    view.row = d.row;
    view.col = d.col;
    view.fieldRow = d.row;
    view.fieldCol = d.col;
    view.up = d.up;
    view.down = d.down;
    view.width = d.width;
    view.help = d.help;
    view.flags = d.flags;
    view.record = n;
    view.slot = d.slot;
    if (IsChoiceFlags(d.flags)) {
        const int16_t v = d.slot + 2u <= config.bytes.size() ? ReadChoice(config.bytes, d.slot) : int16_t{0};
        view.value = v;
        return ChoiceText(v, false);
    }
    view.value = static_cast<int16_t>(d.flags >> 4);
    return SlotBytes(config.bytes, d.slot, d.width);
}

LabelInfo GetConfigLabel(int n) {
    if (n < 1 || n > ConfigFieldCount) return {};
    const ConfigLabel& l = ConfigLabelTable[n];
    return {std::string(l.text), l.row, l.col};
}

// ---------------------------------------------------------------------------
// Help entries

HelpInfo GetHelpEntry(int n) {
    if (n < 0 || n >= HelpEntryCount) return {};
    const HelpEntry& e = HelpTable[n];
    return {std::string(e.text), e.byte0, e.byte1};
}

// ---------------------------------------------------------------------------
// Forms

FormDef GetForm(int formIndex) {
    if (formIndex < 0 || formIndex > 34) formIndex = 0;
    const HelpEntry& e = HelpTable[formIndex];
    return {formIndex, e.byte1, e.byte0, formIndex >= 22};
}

int LineTypeIndex(std::string_view firstLine) {
    if (firstLine.empty()) return 0;
    const size_t at = LineTypeChars.find(firstLine[0]);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int InputTypeForm(int inputTypeCode) {
    if (inputTypeCode <= 0 || inputTypeCode > 255) return 24;
    const size_t at = InputTypeLetters.find(static_cast<char>(inputTypeCode));
    return at == std::string_view::npos ? 24 : static_cast<int>(at) + 25;
}

// ---------------------------------------------------------------------------
// Values

void StoreFieldValue(FieldTableKind table, int record, int value, std::span<uint8_t> buffer, std::string_view text) {
    size_t slot = 0;
    size_t width = 0;
    uint8_t flags = 0;
    if (table == FieldTableKind::Script) {
        if (record < 1 || record > ScriptFieldCount) return;
        const FieldDef& d = ScriptFieldTable[record];
        slot = d.slot;
        width = d.width;
        flags = d.flags;
    } else {
        if (record < 1 || record > ConfigFieldCount) return;
        const ConfigFieldDef& d = ConfigFieldTable[record];
        slot = d.slot;
        width = d.width;
        flags = d.flags;
    }
    if (width == 0) return;
    if (IsChoiceFlags(flags)) {
        if (slot + 2 <= buffer.size()) WriteChoice(buffer, slot, static_cast<int16_t>(value));
        return;
    }
    if (slot + width > buffer.size()) return;
    const size_t n = std::min(width, text.size());
    std::copy_n(text.begin(), n, buffer.begin() + static_cast<std::ptrdiff_t>(slot));
    std::fill_n(buffer.begin() + static_cast<std::ptrdiff_t>(slot + n), width - n, uint8_t{0});
}

std::string ChoiceText(int16_t value, bool eightChars) {
    if (eightChars) return value == 0 ? "Continue" : "Pause   ";
    if (value == 0) return "No ";
    if (value == 1) return "   ";
    return "Yes";
}

int ChoiceSelectorOf(int flags) {
    constexpr int TwoStates = 257;
    constexpr int PauseContinue = 769;
    return (flags & 0x10) ? PauseContinue : TwoStates;
}

std::string ChoiceDisplayText(int flags, int16_t value) {
    return StepChoice(ChoiceSelectorOf(flags), value, Key::None);
}

std::string EntryTextFrom(const HelpInfo& entry, int from) {
    size_t skip = from > 1 ? static_cast<size_t>(from - 1) : 0;
    return skip < entry.text.size() ? entry.text.substr(skip) : std::string();
}

std::string ValueDisplayText(const FieldView& record, std::string_view codedValue) {
    int32_t v = NumericValue(codedValue);

    const int list = record.colon;
    const int base = list == UserFieldListHelp ? UserFieldListFromZeroHelp : list;
    size_t limit = 255;
    int entryNumber = -1;  // none: nothing is shown after the lead
    if (list == ConditionListHelp) {
        // Each condition has a short and a long code (its text starts with
        // both); show the entry that names the value, and none for a value
        // that names no condition.
        if (v >= 0 && v <= 5)
            entryNumber = 58 + static_cast<int>(v);
        else if (v >= 128 && v <= 133)
            entryNumber = 58 + static_cast<int>(v - 128);
        else if (v >= 10 && v <= 15)
            entryNumber = 64 + static_cast<int>(v - 10);
        else if (v >= 139 && v <= 144)
            entryNumber = 64 + static_cast<int>(v - 139);
    } else if (list > 0 && list < HelpEntryCount) {
        // The long test codes are the short ones acted on when false.
        if (list == TestTypeListHelp && v > 127) v &= 127;
        if (base == UserFieldListFromZeroHelp) limit = 31;  // leaves out the "Len=" column
        // Only a value the list names has a description: the list's first
        // entry holds its highest code, and the list of D and T starts at -1.
        const int low = list == UserFieldListHelp ? -1 : 0;
        const int high = GetHelpEntry(list).byte0;
        if (v >= low && v <= high) entryNumber = base + static_cast<int>(v);
    }

    std::string text = record.help > 0 ? "= " : "";
    if (entryNumber >= 0) {
        HelpInfo entry = GetHelpEntry(entryNumber);
        std::string described = EntryTextFrom(entry, entry.byte1).substr(0, limit);
        described = described.substr(0, described.find(TextLineBreak));
        text += described;
    }
    return text;
}

std::string StepChoice(int selector, int16_t& value, KeyCode key) {
    int states = 0;
    bool eightChars = false;
    if (selector < 256) {
        if (selector >= 1 && selector <= ConfigFieldCount) states = ConfigFieldTable[selector].flags & 3;
    } else {
        states = selector & 3;
        eightChars = ((selector >> 8) & 2) != 0;
    }
    const int v = value;
    if (key == Key::Space || key == Key::Right) {
        value = static_cast<int16_t>(v >= 0 ? v - 1 : states - 1);
    } else if (key == Key::Left) {
        // Taken unsigned, so that every value below -1 wraps round to -1 as well.
        const auto next = static_cast<uint16_t>(v + 2);
        value = static_cast<int16_t>(next <= states ? v + 1 : -1);
    } else if (key == 'N' || key == 'n') {
        value = 0;
    } else if (key == 'Y' || key == 'y') {
        value = -1;
    }
    return ChoiceText(value, eightChars);
}

// ---------------------------------------------------------------------------
// Start arrays

const StartTables& Started() { return StartTablesConst; }

}  // namespace qs
