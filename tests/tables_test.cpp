// The stored forms are checked by walking them: every form must fit its value
// buffer and the screen, and the configuration records must agree with the
// .CNF file layout that the reader and writer drive from the start arrays.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/tables.h"

namespace qs {
namespace {

// The forms by HelpTable entry: line types 0-21, the invalid input type 24 and
// the input types 25-34. A question line (22, 23) has its input type's form.
struct FormRun {
    int entry;
    int first;
    int last;
};
constexpr FormRun FormRuns[] = {
    {0, 201, 201},  {1, 1, 1},      {2, 2, 2},      {3, 3, 3},      {4, 4, 4},      {5, 5, 5},      {6, 6, 17},
    {7, 6, 18},     {8, 19, 30},    {9, 31, 33},    {10, 34, 41},   {11, 42, 48},   {12, 49, 55},   {13, 56, 62},
    {14, 63, 71},   {15, 72, 77},   {16, 78, 85},   {17, 90, 98},   {18, 201, 201}, {19, 86, 86},   {20, 87, 87},
    {21, 88, 89},   {24, 99, 99},   {25, 99, 108},  {26, 109, 118}, {27, 119, 128}, {28, 129, 138}, {29, 139, 148},
    {30, 149, 158}, {31, 159, 168}, {32, 169, 178}, {33, 179, 188}, {34, 189, 198},
};

bool IsQuestionForm(const FormRun& run) { return run.entry >= 24; }
bool IsChoice(const FieldDef& d) { return IsChoiceFlags(d.flags); }
bool IsStatic(const FieldDef& d) { return (d.flags & 0x8C) == 0x80; }
bool IsDisplay(const FieldDef& d) { return d.flags == 0x8C && d.width == 0; }

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == TextLineBreak)
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

// Byte ranges [begin, end) used by the values of a run of records.
using Ranges = std::vector<std::pair<size_t, size_t>>;

void ExpectApartAndInside(Ranges ranges, size_t size, const std::string& what) {
    std::sort(ranges.begin(), ranges.end());
    for (size_t i = 0; i < ranges.size(); ++i) {
        EXPECT_LE(ranges[i].second, size) << what << " slot " << ranges[i].first;
        if (i > 0) {
            EXPECT_LE(ranges[i - 1].second, ranges[i].first) << what << " slot " << ranges[i].first;
        }
    }
}

TEST(ScriptForms, EveryFormFitsItsBufferWithoutSharedBytes) {
    std::set<int> covered;
    for (const FormRun& run : FormRuns) {
        ASSERT_GE(run.first, 1);
        ASSERT_LE(run.first, run.last);
        ASSERT_LE(run.last, ScriptFieldCount);
        const size_t size = IsQuestionForm(run) ? QuestionFormSize : LineFormSize;
        Ranges ranges;
        for (int n = run.first; n <= run.last; ++n) {
            covered.insert(n);
            const FieldDef& d = ScriptFieldTable[n];
            if (d.width == 0) continue;
            // The display text of a choice is wider than its two value bytes,
            // but the field's text is still read over the whole width.
            EXPECT_LE(static_cast<size_t>(d.slot + d.width), size) << "record " << n;
            ranges.push_back({d.slot, d.slot + (IsChoice(d) ? 2u : d.width)});
        }
        ExpectApartAndInside(ranges, size, "form " + std::to_string(run.entry));
    }
    for (int n = 1; n <= 198; ++n) EXPECT_TRUE(covered.count(n)) << "record " << n << " in no form";
}

std::vector<const FieldDef*> InputFields(const FormRun& run) {
    std::vector<const FieldDef*> inputs;
    for (int n = run.first; n <= run.last; ++n)
        if (ScriptFieldTable[n].width > 0) inputs.push_back(&ScriptFieldTable[n]);
    return inputs;
}

// Values survive a change of line type only where the forms share slots.
TEST(ScriptForms, LineTypesShareTheSlotsOfCommonValues) {
    const StartTables& t = Started();
    for (const FormRun& run : FormRuns) {
        const auto inputs = InputFields(run);
        const std::string form = "form " + std::to_string(run.entry);
        if (run.entry >= 10 && run.entry <= 13) {  // B C S E: test type, minimum, maximum
            ASSERT_GE(inputs.size(), 3u) << form;
            EXPECT_EQ(std::vector<int>({inputs[0]->slot, inputs[1]->slot, inputs[2]->slot}),
                      std::vector<int>({0, 4, 80}))
                << form;
        }
        if ((run.entry >= 10 && run.entry <= 12) || run.entry == 14) {  // B C S W
            ASSERT_GE(inputs.size(), 4u) << form;
            EXPECT_EQ(inputs[3]->slot, 156) << form;
        }
        // The command line is the rest of the line after its fifth ";".
        if (run.entry < 24 && (t.lineTypeFlags[run.entry] & 0x02)) {
            ASSERT_EQ(inputs.size(), 5u) << form;
            EXPECT_EQ(inputs[4]->slot, 232) << form;
            EXPECT_EQ(inputs[4]->width, 76) << form;
        }
    }
}

TEST(ScriptForms, QuestionFormsShareTheirEightValuePlaces) {
    const std::vector<int> places = {0, 64, 67, 70, 75, 151, 227, 303};
    for (const FormRun& run : FormRuns) {
        if (run.entry < 25) continue;
        EXPECT_EQ(run.last - run.first, 9) << "every input type form has ten records";
        std::vector<int> slots;
        for (const FieldDef* d : InputFields(run)) slots.push_back(d->slot);
        EXPECT_EQ(slots, places) << "form " << run.entry;
        // The input type field heads every question form, the invalid one included.
        const FieldDef& head = ScriptFieldTable[run.first];
        EXPECT_EQ(head.width, 64);
        EXPECT_EQ(head.flags, 0x60);
        EXPECT_EQ(head.help, 25);
    }
}

TEST(ScriptForms, RecordsReferToExistingTextsAndHelp) {
    std::set<int> used;
    for (int n = 1; n <= ScriptFieldCount; ++n) {
        const FieldDef& d = ScriptFieldTable[n];
        EXPECT_LT(d.help, HelpEntryCount) << "record " << n;
        ASSERT_GE(d.labelText, 1) << "record " << n;
        ASSERT_LE(d.labelText, FormTextCount) << "record " << n;
        used.insert(d.labelText);
        const std::string_view text = FormTextTable[d.labelText];
        if (IsStatic(d)) {
            EXPECT_EQ(d.width, 0) << "record " << n;
            EXPECT_FALSE(text.empty()) << "record " << n;
        } else if (IsDisplay(d)) {
            EXPECT_TRUE(d.colonCol == 36 || d.colonCol == 37 || d.colonCol == 58 || d.colonCol == 73 ||
                        d.colonCol == 81)
                << "record " << n << " names no value list";
            EXPECT_LE(d.help, 1) << "record " << n;
        } else if (d.width == 0 && d.labelRow == 0) {
            // A placeholder: nothing but the empty text.
            EXPECT_EQ(std::vector<int>({d.labelCol, d.colonCol, d.help, d.slot, d.flags, d.labelText}),
                      std::vector<int>({0, 0, 0, 0, 0, EmptyFormText}))
                << "record " << n;
        } else if (d.labelRow == 0) {
            // A hidden field: no place, but its value keeps its slot and kind.
            EXPECT_EQ(d.labelCol + d.colonCol, 0) << "record " << n;
        } else if (d.width == 0) {
            EXPECT_EQ(d.flags & 0x80, 0) << "record " << n;
            EXPECT_FALSE(text.empty()) << "record " << n;
        }
    }
    // Each text is stored once, so every entry is in use and only 66 is empty.
    EXPECT_EQ(used.size(), static_cast<size_t>(FormTextCount));
    std::set<std::string_view> distinct;
    for (int t = 1; t <= FormTextCount; ++t) {
        EXPECT_EQ(FormTextTable[t].empty(), t == EmptyFormText) << "text " << t;
        EXPECT_LE(FormTextTable[t].size(), 255u);
        distinct.insert(FormTextTable[t]);
    }
    EXPECT_EQ(distinct.size(), static_cast<size_t>(FormTextCount));
}

TEST(ScriptForms, ValueDisplaysDescribeTheCodedFieldThatOpensTheirForm) {
    int displays = 0;
    for (const FormRun& run : FormRuns) {
        const FieldDef& head = ScriptFieldTable[run.first];
        for (int n = run.first; n <= run.last; ++n) {
            const FieldDef& d = ScriptFieldTable[n];
            if (!IsDisplay(d)) continue;
            ++displays;
            EXPECT_EQ(head.flags, 0x50) << "form " << run.entry;
            EXPECT_EQ(d.colonCol, head.help) << "form " << run.entry;
            EXPECT_EQ(d.labelRow, head.labelRow) << "form " << run.entry;
            EXPECT_GT(d.labelCol, head.colonCol + 1 + head.width) << "form " << run.entry;
        }
    }
    EXPECT_EQ(displays, 10);  // nine records, R and I sharing one
}

// Lays out the texts of one form on a character map and checks that labels
// that overlap agree, that no field covers label characters other than blanks,
// that every colon falls on a free cell or on a ":" of its label, and that
// everything stays inside the work area (rows 4-24, columns 2-78).
TEST(ScriptForms, LabelsFieldsAndColonsDoNotCollide) {
    for (const FormRun& run : FormRuns) {
        std::map<std::pair<int, int>, char> cells;
        const std::string form = "form " + std::to_string(run.entry);
        auto put = [&](int row, int col, const std::string& line, int n) {
            for (size_t i = 0; i < line.size(); ++i) {
                const int c = col + static_cast<int>(i);
                EXPECT_LE(c, 78) << form << " record " << n;
                auto [it, fresh] = cells.insert({{row, c}, line[i]});
                if (!fresh) {
                    EXPECT_EQ(it->second, line[i]) << form << " record " << n;
                }
            }
        };
        for (int n = run.first; n <= run.last; ++n) {
            const FieldDef& d = ScriptFieldTable[n];
            if (d.labelRow == 0 || IsDisplay(d)) continue;
            EXPECT_GE(d.labelRow, 4) << form << " record " << n;
            int row = d.labelRow;
            for (const std::string& line : Lines(FormTextTable[d.labelText])) {
                EXPECT_LE(row, 24) << form << " record " << n;
                put(row++, d.labelCol, line, n);
                if (!IsStatic(d)) break;
            }
        }
        for (int n = run.first; n <= run.last; ++n) {
            FieldView v;
            GetFormField(n, v);
            if (v.row == 0 || v.width == 0) continue;
            EXPECT_LE(v.fieldRow, 24) << form << " record " << n;
            EXPECT_LE(v.fieldCol + v.width - 1, 78) << form << " record " << n;
            for (int c = v.fieldCol; c < v.fieldCol + v.width; ++c) {
                auto it = cells.find({v.fieldRow, c});
                if (it != cells.end()) {
                    EXPECT_EQ(it->second, ' ') << form << " record " << n;
                }
            }
            if ((v.flags & 0x08) == 0) {
                auto it = cells.find({v.row, v.colon});
                if (it != cells.end()) {
                    EXPECT_EQ(it->second, ':') << form << " record " << n;
                }
                EXPECT_GT(v.colon, v.col) << form << " record " << n;
            }
        }
    }
}

TEST(ScriptForms, DecodedRecords) {
    struct Case {
        int n;
        int row, col, colon, fieldRow, fieldCol, width, help, inputClass, flags;
        std::string text;
    };
    const Case cases[] = {
        {6, 7, 3, 12, 7, 14, 3, 58, 5, 0x50, "Condition:     ="},
        {8, 8, 4, 12, 8, 14, 54, 139, 0, 0x00, "FileName"},
        {9, 10, 3, 24, 10, 26, 4, 96, 2, 0x20, "Normal Security Level"},
        {38, 10, 3, 61, 11, 3, 76, 155, 0, 0x84, "Script to run if"},
        {60, 10, 3, 17, 11, 3, 3, 163, 0, 0x05, "Search CMD.LST"},
        {66, 7, 27, 29, 7, 31, 2, 166, 1, 0x18, "for    characters"},
        {88, 7, 3, 9, 7, 11, 8, 172, 1, 0x11, "Action"},
        {99, 7, 3, 13, 7, 15, 64, 25, 6, 0x60, "Input Type"},
        {113, 0, 0, 0, 0, 2, 76, 183, 1, 0x10, "Default Answer"},
        {199, 5, 3, 12, 5, 14, 1, 1, 6, 0x68, ""},
        {200, 6, 3, 1, 6, 3, 76, 215, 0, 0x08, ""},
        {201, 0, 0, 0, 0, 2, 0, 0, 0, 0x00, ""},
    };
    for (const Case& c : cases) {
        FieldView v;
        v.up = 7;
        EXPECT_EQ(GetFormField(c.n, v), c.text) << c.n;
        EXPECT_EQ(
            std::vector<int>({v.row, v.col, v.colon, v.fieldRow, v.fieldCol, v.width, v.help, v.value, v.flags, v.up}),
            std::vector<int>(
                {c.row, c.col, c.colon, c.fieldRow, c.fieldCol, c.width, c.help, c.inputClass, c.flags, 0}))
            << "record " << c.n;
    }
    FieldView v;
    GetFormField(30, v);
    EXPECT_EQ(Lines(GetFormField(30, v)),
              (std::vector<std::string>{"(empty defaults to current caller)", "(empty defaults to current caller)", "",
                                        "(empty defaults to N)", "(empty defaults to None)"}));
    EXPECT_EQ(GetFormField(7, v), "");
    EXPECT_EQ(std::make_pair(v.colon, v.help), std::make_pair(int16_t{58}, int16_t{1}));
    GetFormField(64, v);
    EXPECT_EQ(std::make_pair(v.colon, v.help), std::make_pair(int16_t{37}, int16_t{0}));
}

// The form accessor gives exactly the runs above, and the two question line
// types have no form of their own.
TEST(ScriptForms, GetFormGivesEveryFormsRecords) {
    for (const FormRun& run : FormRuns) {
        const FormDef f = GetForm(run.entry);
        EXPECT_EQ(f.entry, run.entry);
        EXPECT_EQ(f.first, run.first) << "form " << run.entry;
        EXPECT_EQ(f.last(), run.last) << "form " << run.entry;
        EXPECT_EQ(f.question, IsQuestionForm(run)) << "form " << run.entry;
    }
    EXPECT_EQ(GetForm(99).entry, 0);
    EXPECT_EQ(LineTypeIndex("R;1"), 6);
    EXPECT_EQ(LineTypeIndex("\xA8Q"), 23);
    EXPECT_EQ(LineTypeIndex(" R"), 0);
    EXPECT_EQ(LineTypeIndex(std::string(1, '\0')), 0);
    EXPECT_EQ(InputTypeForm('T'), 25);
    EXPECT_EQ(InputTypeForm('V'), 34);
    EXPECT_EQ(InputTypeForm('t'), 24);
    EXPECT_EQ(InputTypeForm(0), 24);
}

// Once the help table carries the form runs, they must be the ones above.
TEST(ScriptForms, HelpTableRunsAgreeWithTheForms) {
    for (const FormRun& run : FormRuns) {
        const HelpInfo h = GetHelpEntry(run.entry);
        if (h.text.empty()) continue;
        EXPECT_EQ(h.byte1, run.first) << "entry " << run.entry;
        EXPECT_EQ(h.byte0, run.last - run.first) << "entry " << run.entry;
    }
    for (int entry : {22, 23}) {
        const HelpInfo h = GetHelpEntry(entry);
        if (h.text.empty()) continue;
        EXPECT_GE(h.byte1, 1);
        EXPECT_LE(h.byte1 + h.byte0, ScriptFieldCount);
    }
}

// ---------------------------------------------------------------------------

int PageOf(int field) { return field <= 5 ? 1 : field <= 20 ? 2 : 3; }

TEST(ConfigForm, SlotsAreSeparateAndInsideTheRecord) {
    Ranges ranges;
    for (int f = 1; f <= ConfigFieldCount; ++f) {
        const ConfigFieldDef& d = ConfigFieldTable[f];
        if (f == 44) continue;  // a heading, no value
        const bool choice = IsChoiceFlags(d.flags);
        ranges.push_back({d.slot, d.slot + (choice ? 2u : d.width)});
        EXPECT_TRUE(choice || d.width > 0) << "field " << f;
    }
    ExpectApartAndInside(ranges, ConfigFieldsSize, "ConfigFields");
}

TEST(ConfigForm, UpAndDownStayOnThePageAndSkipPlacesWithoutAField) {
    for (int f = 1; f <= ConfigFieldCount; ++f) {
        const ConfigFieldDef& d = ConfigFieldTable[f];
        const bool placeless = f == 10 || f == 22 || f == 44;
        EXPECT_EQ(d.col == 0, placeless) << "field " << f;
        EXPECT_EQ(d.width == 0, placeless) << "field " << f;
        if (placeless) continue;
        EXPECT_LE(d.col + d.width - 1, 78) << "field " << f;
        EXPECT_TRUE(d.row >= 4 && d.row <= 24) << "field " << f;
        EXPECT_LT(d.help, HelpEntryCount);
        for (int to : {d.up, d.down}) {
            ASSERT_TRUE(to >= 1 && to <= ConfigFieldCount) << "field " << f;
            EXPECT_GT(ConfigFieldTable[to].width, 0) << "field " << f << " leads to " << to;
            EXPECT_EQ(PageOf(to), PageOf(f)) << "field " << f << " leads to " << to;
        }
    }
    auto up = [](int f) { return ConfigFieldTable[f].up; };
    auto down = [](int f) { return ConfigFieldTable[f].down; };
    EXPECT_EQ(up(7), 20);
    EXPECT_EQ(down(16), 17);
    EXPECT_EQ(down(56), 58);
    EXPECT_EQ(down(57), 58);
    EXPECT_EQ(std::make_pair(up(6), down(6)), std::make_pair(up(7), down(7)));
    EXPECT_EQ(down(6), 8);
    EXPECT_EQ(up(11), 9);
    EXPECT_EQ(up(12), 9);
}

TEST(ConfigForm, DecodedFieldsAndLabels) {
    ConfigRecord config;
    FieldView v;
    v.colon = 33;
    EXPECT_EQ(GetConfigField(3, v, config), std::string(76, '\0'));
    EXPECT_EQ(std::vector<int>({v.row, v.col, v.up, v.down, v.width, v.help, v.value, v.flags, v.colon}),
              std::vector<int>({16, 3, 2, 4, 76, 89, 15, 0xF4, 33}));
    GetConfigField(21, v, config);
    EXPECT_EQ(std::make_pair(v.flags, v.value), std::make_pair(int16_t{0xD0}, int16_t{13}));
    GetConfigField(30, v, config);
    EXPECT_EQ(std::make_pair(v.flags, v.width), std::make_pair(int16_t{0x02}, int16_t{3}));
    GetConfigField(22, v, config);
    EXPECT_EQ(std::make_pair(v.flags, v.col), std::make_pair(int16_t{0x01}, int16_t{0}));

    const LabelInfo l1 = GetConfigLabel(1);
    EXPECT_EQ(l1.text, "Welcome Screen to be displayed before continue prompt:");
    EXPECT_EQ(std::make_pair(l1.row, l1.col), std::make_pair(9, 3));
    const LabelInfo l44 = GetConfigLabel(44);
    EXPECT_EQ(l44.text, "Caller ID Search Text:  Hex Format:");
    EXPECT_EQ(std::make_pair(l44.row, l44.col), std::make_pair(16, 42));
    EXPECT_EQ(GetConfigLabel(33).text, "Write 'Q:' & 'A:' to Files  :");
    // Fields with a place show their label's last character as the colon.
    for (int f = 1; f <= ConfigFieldCount; ++f) {
        const LabelInfo l = GetConfigLabel(f);
        EXPECT_FALSE(l.text.empty()) << "field " << f;
        EXPECT_LE(l.col + static_cast<int>(l.text.size()) - 1, 78) << "field " << f;
    }
}

// ---------------------------------------------------------------------------

const StartTables& Loaded() { return Started(); }

TEST(StartArrays, FieldOrderFollowsTheCnfLineLayout) {
    const StartTables t = Loaded();
    // Every field with a value has exactly one place; 44 only closes the list.
    std::map<int, int> seen;
    for (int i = 0; i < 60; ++i) ++seen[t.cnfFieldOrder[i]];
    EXPECT_EQ(seen.size(), 60u);
    for (int f = 1; f <= ReservedPlace3; ++f) EXPECT_EQ(seen.count(f) ? seen[f] : 0, f == 44 ? 0 : 1) << "place " << f;
    EXPECT_EQ(t.cnfFieldOrder[60], 44);
    EXPECT_EQ(t.cnfFieldFlags[60], -1);

    std::vector<int> lineStarts;
    for (int i = 0; i < 60; ++i)
        if (t.cnfFieldFlags[i] & 0x01) lineStarts.push_back(t.cnfFieldOrder[i]);
    EXPECT_EQ(lineStarts, (std::vector<int>{ReservedPlace1, ReservedPlace2, ReservedPlace3, 1, 23, 21, 27, 36, 8, 9, 5,
                                            2, 3, 4, 43, 58}));
    EXPECT_EQ((std::vector<int>{t.cnfFieldFlags[0], t.cnfFieldFlags[1], t.cnfFieldFlags[2]}),
              (std::vector<int>{-125, -125, 0x41}));  // 83h, 83h, 41h widened with their sign

    // The flags that drive reading and writing agree with the field records.
    for (int i = 3; i < 60; ++i) {
        const int f = t.cnfFieldOrder[i];
        const int flags = t.cnfFieldFlags[i] & 0xFF;
        const ConfigFieldDef& d = ConfigFieldTable[f];
        EXPECT_EQ((flags & 0x20) != 0, IsChoiceFlags(d.flags)) << "field " << f;
        EXPECT_EQ((flags & 0x60) == 0x60, IsThreeStateFlags(d.flags)) << "field " << f;
        if (flags & 0x02) {
            EXPECT_EQ(d.width, 76) << "field " << f;
        }
        // Only the places without a field are always written empty.
        EXPECT_EQ((flags & 0xA0) == 0xA0, d.width == 0) << "field " << f;
    }
}

TEST(StartArrays, ModesAndLineTypeFlags) {
    const StartTables& t = Loaded();
    const std::pair<int, uint32_t> modes[] = {
        {0, 0x834}, {1, 0xC34},    {3, 0x98C34},     {5, 0x380D34},
        {7, 0x934}, {12, 0x28C34}, {13, 0x2000AC34}, {14, 0x40000834},
    };
    for (auto [k, mode] : modes) EXPECT_EQ(static_cast<uint32_t>(t.inputModeTable[k]), mode) << k;
    // A script text field of class c uses the same mode as configuration entry c,
    // except the coded values and the type characters.
    for (int c = 0; c < 8; ++c)
        if (c != 5 && c != 6) {
            EXPECT_EQ(t.inputModeTable[c], t.inputModeTable[8 + c]) << c;
        }
    EXPECT_EQ(t.lineTypeFlags[6], 12);
    EXPECT_EQ(t.lineTypeFlags[8], 16);
    EXPECT_EQ(t.lineTypeFlags[16], 32);
    EXPECT_EQ(t.lineTypeFlags[23], 0);
    for (int e = 24; e <= 34; ++e) EXPECT_EQ(t.lineTypeFlags[e], 1) << e;
}

// ---------------------------------------------------------------------------

TEST(Choices, StepChoiceFollowsEveryKeyRule) {
    struct Case {
        int selector;
        int16_t from;
        KeyCode key;
        int16_t to;
        const char* text;
    };
    const Case cases[] = {
        // A three-state configuration field (30): Space and Right go 1, 0, -1, 1.
        {30, 1, Key::Space, 0, "No "},
        {30, 0, Key::Space, -1, "Yes"},
        {30, -1, Key::Right, 1, "   "},
        // Left goes the other way round.
        {30, -1, Key::Left, 0, "No "},
        {30, 0, Key::Left, 1, "   "},
        {30, 1, Key::Left, -1, "Yes"},
        // Two-state fields toggle both ways.
        {27, 0, Key::Space, -1, "Yes"},
        {27, -1, Key::Space, 0, "No "},
        {27, 0, Key::Left, -1, "Yes"},
        {27, -1, Key::Left, 0, "No "},
        {257, 0, Key::Right, -1, "Yes"},
        {257, -1, Key::Left, 0, "No "},
        {769, 0, Key::Space, -1, "Pause   "},
        {769, -1, Key::Space, 0, "Continue"},
        // Letters set the value, key 0 and other keys only show it.
        {27, 0, 'y', -1, "Yes"},
        {30, 1, 'Y', -1, "Yes"},
        {30, -1, 'n', 0, "No "},
        {769, -1, 'N', 0, "Continue"},
        {30, 1, Key::None, 1, "   "},
        {27, -1, 'x', -1, "Yes"},
        {257, 0, Key::Enter, 0, "No "},
        // Values outside the states show as Yes and are brought back.
        {27, 5, Key::None, 5, "Yes"},
        {27, 5, Key::Left, -1, "Yes"},
        {27, -7, Key::Space, 0, "No "},
        {30, -32768, Key::Left, -1, "Yes"},
    };
    for (const Case& c : cases) {
        int16_t v = c.from;
        EXPECT_EQ(StepChoice(c.selector, v, c.key), c.text)
            << "selector " << c.selector << " from " << c.from << " key " << c.key;
        EXPECT_EQ(v, c.to) << "selector " << c.selector << " from " << c.from << " key " << c.key;
    }
}

TEST(Values, TextsAreCutOrPaddedAndChoicesStoredAsIntegers) {
    ConfigRecord config;
    FieldView v;
    // Never written: the raw NUL bytes, not blanks.
    EXPECT_EQ(GetConfigField(6, v, config), std::string(3, '\0'));
    StoreFieldValue(FieldTableKind::Config, 6, 0, config.bytes, "12345");
    EXPECT_EQ(GetConfigField(6, v, config), "123");
    StoreFieldValue(FieldTableKind::Config, 6, 0, config.bytes, "7");
    EXPECT_EQ(GetConfigField(6, v, config), std::string("7\0\0", 3));
    EXPECT_EQ(v.value, 1);  // text 1: its input mode entry

    StoreFieldValue(FieldTableKind::Config, 30, 1, config.bytes, "ignored");
    EXPECT_EQ(GetConfigField(30, v, config), "   ");
    EXPECT_EQ(v.value, 1);
    StoreFieldValue(FieldTableKind::Config, 30, -1, config.bytes, "");
    EXPECT_EQ(GetConfigField(30, v, config), "Yes");
    EXPECT_EQ(ReadChoice(config.bytes, ConfigFieldTable[30].slot), -1);

    // Width 0 (the hidden places and the heading) and unknown records: no change.
    const ConfigRecord before = config;
    for (int f : {10, 22, 44, 0, 59}) StoreFieldValue(FieldTableKind::Config, f, -1, config.bytes, "XYZ");
    EXPECT_EQ(config, before);

    std::array<uint8_t, LineFormSize> line{};
    line.fill(0xEE);
    for (int n : {7, 18, 106, 201, 0, 202}) StoreFieldValue(FieldTableKind::Script, n, -1, line, "XYZ");
    EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](uint8_t b) { return b == 0xEE; }));

    StoreFieldValue(FieldTableKind::Script, 25, -1, line, "");  // a choice at slot 384
    EXPECT_EQ(line[384], 0xFF);
    EXPECT_EQ(line[385], 0xFF);
    EXPECT_EQ(line[386], 0xEE);
    StoreFieldValue(FieldTableKind::Script, 9, 0, line, "+1");  // width 4 at slot 384
    GetFormField(9, v);
    EXPECT_EQ(CurrentFieldText(v, line), std::string("+1\0\0", 4));
    StoreFieldValue(FieldTableKind::Script, 23, 0, line, "RN");  // width 1
    GetFormField(23, v);
    EXPECT_EQ(CurrentFieldText(v, line), "R");
    // A record without a slot has no text.
    GetFormField(7, v);
    EXPECT_EQ(CurrentFieldText(v, line), "");
    // A buffer shorter than the slot gives only the bytes it has.
    GetFormField(9, v);
    EXPECT_EQ(CurrentFieldText(v, std::span<const uint8_t>(line.data(), 386)), "+1");
}

TEST(Values, NumbersOutsideTheTablesGiveEmptyResults) {
    FieldView v;
    v.row = 5;
    v.colon = 9;
    EXPECT_EQ(GetFormField(0, v), "");
    EXPECT_EQ(v.row, 0);
    EXPECT_EQ(CurrentFieldText(v, std::array<uint8_t, 4>{1, 2, 3, 4}), "");
    EXPECT_EQ(GetFormField(202, v), "");
    ConfigRecord config;
    v.row = 5;
    v.colon = 9;
    EXPECT_EQ(GetConfigField(59, v, config), "");
    EXPECT_EQ(std::make_pair(v.row, v.colon), std::make_pair(int16_t{0}, int16_t{9}));
    EXPECT_EQ(GetConfigField(-1, v, config), "");
    EXPECT_EQ(GetConfigLabel(0).text, "");
    EXPECT_EQ(GetConfigLabel(59).row, 0);
    EXPECT_EQ(GetHelpEntry(-1).text, "");
    EXPECT_EQ(GetHelpEntry(HelpEntryCount).byte1, 0);
    int16_t value = 0;
    EXPECT_EQ(StepChoice(0, value, Key::Space), "Yes");  // no field: no states
}

}  // namespace
}  // namespace qs
