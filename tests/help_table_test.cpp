// Walks the stored help table the way the help windows and forms read it, so
// that a mistyped byte, a wrong line count or a chunk that overflows its length
// byte shows up here rather than as a garbled window.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "model/tables.h"

namespace qs {
namespace {

constexpr int FirstHelpText = 84;

const HelpEntry& At(int n) { return HelpTable[n]; }

// Lines as a help window prints them: cut at each separator, a separator at the
// very end adds no line, an empty text prints nothing.
std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t cut = text.find(TextLineBreak);
        lines.push_back(text.substr(0, cut));
        if (cut == std::string_view::npos) break;
        text.remove_prefix(cut + 1);
    }
    return lines;
}

// The entry at which a help window stops when it starts a run at `start`.
// Mirrors the window's walk, including the skip over the entry after `limit`.
int RunEnd(int start, int stopMark, int limit = 255) {
    for (int n = start; n < HelpEntryCount; ++n) {
        int shown = n > limit ? n + 1 : n;
        if (At(shown).byte0 == stopMark) return shown;
    }
    return -1;
}

struct HelpText {
    int first;
    int chunks;
    int lines;  // lines actually held over all chunks
};

// Splits entries 84..229 into help texts by their end-of-text marks.
std::vector<HelpText> HelpTexts() {
    std::vector<HelpText> texts;
    for (int n = FirstHelpText; n < HelpEntryCount;) {
        HelpText t{n, 0, 0};
        while (true) {
            t.lines += static_cast<int>(LinesOf(At(n).text).size());
            ++t.chunks;
            if (At(n++).byte0 == 1 || n == HelpEntryCount) break;
        }
        texts.push_back(t);
    }
    return texts;
}

// v right-aligned in two characters, as the lists write their codes.
std::string Code2(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? " " + s : s;
}

TEST(HelpTableTest, EveryTextFitsItsLengthByteAndTheWindow) {
    for (int n = 0; n < HelpEntryCount; ++n) {
        SCOPED_TRACE(n);
        EXPECT_LE(At(n).text.size(), 255u);
        for (std::string_view line : LinesOf(At(n).text)) EXPECT_LE(line.size(), 76u) << line;
    }
}

TEST(HelpTableTest, HelpTextsCarryTheirLineCountsAndEndMarks) {
    // Stored counts that deliberately differ from what the text holds: the
    // window size was fixed by these numbers, not by the lines. The general
    // help's window also holds the lines of the keys beyond the forms.
    struct Stored {
        int first;
        int count;
        int held;
    };
    const Stored exceptions[] = {{213, 13, 12}, {215, 9 + GeneralHelpKeyLineCount, 9}, {217, 19, 20}, {224, 19, 20}};

    int exceptionsSeen = 0;
    for (const HelpText& t : HelpTexts()) {
        SCOPED_TRACE(t.first);
        int expected = t.lines;
        for (const Stored& e : exceptions) {
            if (e.first == t.first) {
                EXPECT_EQ(t.lines, e.held);
                expected = e.count;
                ++exceptionsSeen;
            }
        }
        EXPECT_EQ(At(t.first).byte1, expected);
        for (int k = 0; k < t.chunks; ++k) {
            const HelpEntry& e = At(t.first + k);
            EXPECT_EQ(e.byte0, k + 1 == t.chunks ? 1 : 0) << "chunk " << k;
            if (k > 0) {
                EXPECT_EQ(e.byte1, 0) << "chunk " << k;
            }
            // A trailing separator would silently drop a line the count includes.
            EXPECT_FALSE(!e.text.empty() && e.text.back() == TextLineBreak) << "chunk " << k;
        }
    }
    EXPECT_EQ(exceptionsSeen, 4);
    EXPECT_EQ(At(HelpEntryCount - 1).byte0, 1);
}

TEST(HelpTableTest, MultiChunkTextsOccupyTheirEntries) {
    const std::vector<std::pair<int, int>> expected = {{96, 2},  {98, 2},  {109, 4}, {119, 2}, {131, 2}, {139, 2},
                                                       {149, 3}, {159, 3}, {169, 3}, {205, 2}, {207, 2}, {209, 2},
                                                       {213, 2}, {215, 2}, {217, 7}, {224, 6}};
    std::vector<std::pair<int, int>> found;
    for (const HelpText& t : HelpTexts())
        if (t.chunks > 1) found.emplace_back(t.first, t.chunks);
    EXPECT_EQ(found, expected);

    // The unused entries hold nothing, so a stray run shows an empty window;
    // every other text has something to show.
    for (int n : {71, 72, 84, 85, 86}) EXPECT_TRUE(At(n).text.empty()) << n;
    for (const HelpText& t : HelpTexts())
        if (t.first > 86) {
            EXPECT_GT(t.lines, 0) << t.first;
        }
}

TEST(HelpTableTest, DisplayRunsStopWhereTheListsEnd) {
    struct Case {
        int start;
        int stopMark;
        int limit;
        int end;
    };
    const Case cases[] = {
        {1, 1, 17, 21},                      // line types, leaving out "*"
        {25, 1, 255, 35},                    // input types end at the empty entry
        {36, 1, 255, 57}, {37, 1, 255, 57},  // user fields, from -1 and from 0
        {58, 1, 255, 70}, {58, 5, 255, 69},  // conditions: with and without the note
        {73, 1, 255, 80}, {73, 5, 255, 79},  // test types
        {81, 1, 255, 83},                    // caller ID log options
    };
    for (const Case& c : cases) EXPECT_EQ(RunEnd(c.start, c.stopMark, c.limit), c.end) << c.start << "/" << c.stopMark;

    std::string shown;
    for (int n = 1; n <= 20; ++n) shown += At(n > 17 ? n + 1 : n).text.front();
    EXPECT_EQ(shown, ">&#@%RIMJBCSEWDT!$:P");
    EXPECT_EQ(At(21).text, "P = Pause log file");
    EXPECT_TRUE(At(35).text.empty());
}

TEST(HelpTableTest, TypeEntriesNameTheirCharacterAndTileTheForms) {
    const std::string_view typeChars = LineTypeChars;
    EXPECT_EQ(typeChars, ">&#@%RIMJBCSEWDT!*$:P?\xA8");
    for (int n = 1; n <= 23; ++n) {
        std::string_view t = At(n).text;
        ASSERT_GE(t.size(), 4u) << n;
        EXPECT_EQ(t[0], typeChars[static_cast<size_t>(n - 1)]) << n;
        EXPECT_EQ(t.substr(1, 3), " = ") << n;
    }

    // Line-type forms cover records 1-98 once each; only R and I share theirs.
    std::vector<int> uses(202, 0);
    for (int n = 1; n <= 21; ++n) {
        int first = At(n).byte1, last = first + At(n).byte0;
        ASSERT_LE(last, 201) << n;
        for (int r = first; r <= last; ++r) ++uses[static_cast<size_t>(r)];
    }
    for (int r = 1; r <= 98; ++r) EXPECT_EQ(uses[static_cast<size_t>(r)], r >= 6 && r <= 17 ? 2 : 1) << r;
    for (int n : {0, 18}) EXPECT_EQ(At(n).byte1, 201) << n;  // record 201 draws nothing
    EXPECT_EQ(At(0).byte0, 0);

    // Input-type forms follow each other without gaps from record 99 to 198.
    int next = 99;
    for (int n = 25; n <= 34; ++n) {
        EXPECT_EQ(At(n).byte1, next) << n;
        next = At(n).byte1 + At(n).byte0 + 1;
    }
    EXPECT_EQ(next, 199);
    for (int n : {22, 23, 24}) EXPECT_EQ(At(n).byte1, 99) << n;
}

TEST(HelpTableTest, ValueListCodesMatchTheirPositions) {
    struct List {
        int first;
        int last;
        int lowest;
        int highest;
    };
    auto code = [](int first, int n) {
        std::string_view t = At(n).text;
        if (first == 36) return t.substr(0, 5) == Code2(n - 37) + " = ";
        if (first == 58) {
            // Conditions 10-15 carry the long codes 139-144, not 138-143.
            int k = n < 64 ? n - 58 : n - 64 + 10;
            int longCode = k < 10 ? 128 + k : 129 + k;
            return t.substr(0, 7) == std::to_string(longCode) + "," + (k ? Code2(k) : "  ") + ":";
        }
        if (first == 73) {
            int k = n - 73;
            return t.substr(0, 6) == (k ? std::to_string(128 + k) + "," + std::to_string(k) : "     ") + ":";
        }
        return t.substr(0, 2) == std::to_string(n - 81) + ":";
    };
    const List lists[] = {{36, 57, -1, 20}, {58, 69, 0, 15}, {73, 79, 0, 6}, {81, 83, 0, 2}};
    for (const List& l : lists) {
        SCOPED_TRACE(l.first);
        EXPECT_EQ(At(l.first).byte0, l.highest);  // the bound the field editor is given
        for (int n = l.first; n <= l.last; ++n) {
            SCOPED_TRACE(n);
            EXPECT_TRUE(code(l.first, n)) << At(n).text;
            // byte1 must point just past the code, at the description.
            size_t at = static_cast<size_t>(At(n).byte1) - 1;
            ASSERT_LT(at, At(n).text.size());
            std::string_view lead = At(n).text.substr(at - 2, 2);
            EXPECT_TRUE(l.first == 36 ? At(n).text.substr(at, 2) == "= " : lead == ": ") << At(n).text;
            EXPECT_NE(At(n).text[at], ' ');
        }
    }
    EXPECT_EQ(At(37).byte0, 20);  // the list shown from 0 carries the same bound

    // Short-code mode shows the entries from their fifth character on.
    EXPECT_EQ(At(59).text.substr(4, 3), " 1:");
    EXPECT_EQ(At(74).text.substr(4, 2), "1:");
    // Condition 130 in the first slot: 130 & 127 = 2, shown from entry 60.
    EXPECT_EQ(At(60).text.substr(At(60).byte1 - 1), "Last answer was FALSE (NO, Female or NOT within range)");
    // The value display cuts a user field at 31 characters, before "Len=".
    for (int n = 36; n <= 57; ++n)
        EXPECT_EQ(At(n).text.substr(At(n).byte1 - 1, 31).find("Len="), std::string_view::npos) << n;
    EXPECT_EQ(At(53).text.substr(At(53).byte1 - 1, 13), "= Alias Field");

    for (int n : {70, 80}) {
        auto lines = LinesOf(At(n).text);
        ASSERT_EQ(lines.size(), 3u) << n;
        EXPECT_TRUE(lines[0].empty()) << n;
    }
}

TEST(HelpTableTest, SelectedTextsReadAsStored) {
    struct Line {
        int entry;
        int line;
        std::string_view text;
    };
    const Line lines[] = {
        {87, 0, "The Drive:\\Path\\FileName of the file to be displayed prior to the User"},
        {96, 0, "This is the security level given to the User if they choose not to"},
        {109, 0, "Character within string at which Gender is stored. (The Date of Birth"},
        {139, 0, "The filename specified is read to obtain the registration information."},
        {159, 0, "This Program will be run if the test is TRUE (YES, Male, or within"},
        {169, 0, "This is the Drive:\\Path\\FileName of the list of words to check the"},
        {205, 0, "                               MAIN MENU"},
        {205, 1, "                               \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"},
        {209, 3, "                        Edit existing .CNF File"},
        {213, 0, "      Tx  Controlled Text"},
        {214, 4, std::string_view("\0", 1)},
        {215, 1, "                              \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"},
        {217, 0, "   [STOP] = Stop the current Script and return to previous level."},
        {223, 1, "            or line number of the matched text if a .LST file was used."},
        {224, 0, "0001h = Echo dots instead of user input."},
        {229, 1, "4000h = Only allow international yes/no responses."},
    };
    for (const Line& l : lines) {
        auto got = LinesOf(At(l.entry).text);
        ASSERT_LT(static_cast<size_t>(l.line), got.size()) << l.entry;
        EXPECT_EQ(got[static_cast<size_t>(l.line)], l.text) << l.entry << ":" << l.line;
    }
    EXPECT_EQ(At(212).text.size(), 255u);  // the longest text fills its length byte exactly

    // The script-or-special-action fields all explain the same choice.
    const std::string_view lead = "This is the Drive:\\Path\\FileName of the script to be run or the special";
    for (int n : {155, 156, 178, 179, 188, 189, 193, 194, 196, 197, 199, 200, 201, 202, 203, 204}) {
        SCOPED_TRACE(n);
        auto got = LinesOf(At(n).text);
        EXPECT_EQ(At(n).byte0, 1);
        EXPECT_GE(got.size(), 3u);
        EXPECT_LE(got.size(), 4u);
        EXPECT_EQ(got.front(), lead);
        EXPECT_NE(got.back().find('#'), std::string_view::npos);
    }
}

}  // namespace
}  // namespace qs
