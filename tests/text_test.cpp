#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/text.h"

using namespace std::string_literals;
using namespace std::string_view_literals;

namespace {

// A copy of a text in a heap block of exactly its length, with no terminator
// behind it, so the sanitizer sees any read one byte past the end.
struct ExactText {
    std::unique_ptr<char[]> bytes;
    std::size_t size;
    // An empty text still allocates one byte, but size stays 0, so view() pairs a real pointer
    // with length 0.
    explicit ExactText(std::string_view t) : bytes(new char[t.size() + (t.empty() ? 1 : 0)]), size(t.size()) {
        // The data pointer of an empty view may be null, which memcpy does not allow even for zero
        // bytes.
        if (!t.empty()) std::memcpy(bytes.get(), t.data(), t.size());
    }
    // Borrows the block, so the ExactText must outlive every view taken from it.
    std::string_view view() const { return {bytes.get(), size}; }
};

// Both ends are inclusive: {48, 57} covers the ten digits.
struct CodeRange {
    int lo, hi;
};

// Membership oracle written from the class definitions, independent of the
// flag table.
bool InRanges(const std::vector<CodeRange>& ranges, int c) {
    for (const auto& r : ranges)
        if (c >= r.lo && c <= r.hi) return true;
    return false;
}

void ExpectMembers(const qs::CharClass& cls, const std::vector<CodeRange>& members, const std::string& what) {
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(qs::InClass(cls, static_cast<uint8_t>(c)), InRanges(members, c)) << what << ", code " << c;
}

}  // namespace

// ---------------------------------------------------------------------------
// Classes

TEST(CharClass, NamedClassesHoldExactlyTheirCodes) {
    const std::vector<CodeRange> upper{{65, 90}}, lower{{97, 122}}, digit{{48, 57}};
    const std::vector<std::vector<CodeRange>> members{
        /* 0 */ {{48, 57}, {65, 90}, {97, 122}},
        /* 1 */ {{65, 90}, {97, 122}},
        /* 2 */ {{0, 127}},
        /* 3 */ {{0, 32}, {127, 127}},
        /* 4 */ {{0, 31}, {127, 127}},
        /* 5 */ digit,
        /* 6 */ {{33, 126}},
        /* 7 */ lower,
        /* 8 */ {{43, 46}, {48, 57}},
        /* 9 */ {{32, 126}},
        /* 10 */ {{33, 47}, {58, 64}, {91, 96}, {123, 126}},
        /* 11 */ {{9, 13}, {32, 32}},
        /* 12 */ upper,
        /* 13 */ {{48, 57}, {65, 70}, {97, 102}},
    };
    for (int n = 0; n < 14; ++n)
        ExpectMembers(qs::NamedClass(n), members[static_cast<std::size_t>(n)], "class " + std::to_string(n));
    ExpectMembers(qs::NamedClass(14), {}, "class 14");
    ExpectMembers(qs::NamedClass(-1), {}, "class -1");
}

TEST(CharClass, TrimClassModes) {
    struct Case {
        int mode;
        int cls;
        std::string_view text, expected;
    };
    // Mode 1 trims the left end, 2 the right, 3 both, and 0 leaves the text alone. Only the ends
    // are touched: "12a3b45" loses 12 and 45 but keeps the inner 3.
    const Case cases[] = {
        {2, qs::ClassNo::BlankOrControl, "AB  \0\0 \0"sv, "AB"},
        {1, qs::ClassNo::BlankOrControl, "  AB  ", "AB  "},
        {2, qs::ClassNo::BlankOrControl, "  AB  ", "  AB"},
        {3, qs::ClassNo::BlankOrControl, "  AB  ", "AB"},
        {3, qs::ClassNo::Blank, "     ", ""},
        {1, qs::ClassNo::Blank, "     ", ""},
        {2, qs::ClassNo::Blank, "     ", ""},
        {3, qs::ClassNo::Blank, "", ""},
        {3, qs::ClassNo::Digits, "12a3b45", "a3b"},
        {0, qs::ClassNo::Blank, " A ", " A "},
    };
    for (const auto& c : cases) {
        ExactText t(c.text);
        const std::string_view got = qs::TrimClass(c.mode, qs::NamedClass(c.cls), t.view());
        EXPECT_EQ(got, c.expected) << "mode " << c.mode << " on [" << c.text << "]";
        // A view of the argument, not a copy.
        if (!got.empty()) {
            // The two bounds together place the result inside the block. An empty result is
            // exempt, so its pointer is left open.
            EXPECT_GE(got.data(), t.view().data());
            EXPECT_LE(got.data() + got.size(), t.view().data() + t.view().size());
        }
    }
}

// ---------------------------------------------------------------------------
// Buffer edits

TEST(BufferEdit, OverwriteUpper) {
    // The target keeps its length: "xy" replaces two characters, and "1234567" is cut to five. The
    // calls share one string, so the empty source must return what the previous call left behind.
    std::string target = "ABCDE";
    EXPECT_EQ(qs::Overwrite(target, "xy"), "xyCDE");
    EXPECT_EQ(qs::Overwrite(target, "1234567"), "12345");
    EXPECT_EQ(qs::Overwrite(target, ""), "12345");
    std::string empty;
    EXPECT_EQ(qs::Overwrite(empty, "abc"), "");

    // The codes next to the letter ranges (@, ` and {) and the bytes above 127 must stay
    // unchanged.
    std::string text = "abz AZ{`@\x81\xE1\xA4";
    EXPECT_EQ(qs::UpperInPlace(text), "ABZ AZ{`@\x81\xE1\xA4");
    EXPECT_EQ(qs::UpperAscii("mixed Case \x84"), "MIXED CASE \x84");
}

// ---------------------------------------------------------------------------
// Other text operations

TEST(TextOps, AfterNth) {
    struct Case {
        std::string_view text;
        int code, n;
        std::string_view after;
    };
    // clang-format off
    const Case cases[] = {
        {"A;B;C;D;E;F", ';', 5, "F"},
        {"A;B;C;D;E;F", ';', 6, ""},
        {"A;B;C;D;E;F", ';', 1, "B;C;D;E;F"},
        {"A;B;C;D;E;F", ';', 0, ""},
        {"A;B;", ';', 2, ""},
        {"a\xFF" "b", 255, 1, "b"},
        {"a\xFF" "b", '\xFF', 1, "b"},
        {"", ';', 1, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        ExactText t(c.text);
        EXPECT_EQ(qs::AfterNth(t.view(), c.code, c.n), c.after) << c.text << " n " << c.n;
    }
}

// Space and NUL count as blank here, but tab does not; an empty text is blank.
TEST(TextOps, IsBlankAndTrim) {
    EXPECT_TRUE(qs::IsBlank(""));
    EXPECT_TRUE(qs::IsBlank("  \0 \0"sv));
    EXPECT_FALSE(qs::IsBlank(" \t "));
    EXPECT_FALSE(qs::IsBlank("  x"));
    EXPECT_FALSE(qs::IsBlank("\xFF"));

    EXPECT_EQ(qs::TrimRightBlanksNuls("ab c \0 \0"sv), "ab c");
    EXPECT_EQ(qs::TrimRightBlanksNuls(" \0"sv), "");
    EXPECT_EQ(qs::TrimRightBlanksNuls("a\t"), "a\t");
}

TEST(TextOps, NumbersToText) {
    EXPECT_EQ(qs::IntToStr(-5), "-5");
    EXPECT_EQ(qs::IntToStr(0), "0");
    EXPECT_EQ(qs::IntToStr(32767), "32767");
    EXPECT_EQ(qs::IntToStr(-32768), "-32768");
}

TEST(TextOps, NumericValue) {
    struct Case {
        std::string_view text;
        int32_t value;
    };
    // clang-format off
    const Case cases[] = {
        {"123", 123},
        {"  \t 42abc", 42},
        {"-17", -17},
        {"+8", 8},
        {"007", 7},
        {"", 0},
        {"   ", 0},
        {"abc", 0},
        {"-", 0},
        {"- 5", 0},
        {"1 2", 1},
        {"&H1F", 31},
        {"&hff", 255},
        {"-&H10", -16},
        {"&H", 0},
        {"&Hxyz", 0},
        {"&X10", 0},
        {"&", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-99999999999999999999", INT32_MIN},
        {"&HFFFFFFFFFF", INT32_MAX},
        {"\xFF" "5", 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        ExactText t(c.text);
        EXPECT_EQ(qs::NumericValue(t.view()), c.value) << "[" << c.text << "]";
    }
    const std::string longRun(10'000'000, '9');  // NOLINT(bugprone-string-constructor): far past any field, on purpose
    EXPECT_EQ(qs::NumericValue(longRun), INT32_MAX);
    EXPECT_EQ(qs::NumericValue("-" + longRun), INT32_MIN);
}

// ---------------------------------------------------------------------------
// Counters
