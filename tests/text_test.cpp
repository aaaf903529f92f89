#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/text.h"

using namespace std::string_literals;
using namespace std::string_view_literals;

namespace {

// A copy of a text in a heap block of exactly its length, with no terminator
// behind it, so the sanitizer sees any read one byte past the end.
struct ExactText {
    std::unique_ptr<char[]> bytes;
    std::size_t size;
    explicit ExactText(std::string_view t) : bytes(new char[t.size() + (t.empty() ? 1 : 0)]), size(t.size()) {
        if (!t.empty()) std::memcpy(bytes.get(), t.data(), t.size());
    }
    std::string_view view() const { return {bytes.get(), size}; }
};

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

void ExpectMembers(const qs::CharClass& cls, const std::vector<CodeRange>& members,
                   const std::string& what) {
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(qs::InClass(cls, static_cast<uint8_t>(c)), InRanges(members, c))
            << what << ", code " << c;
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
        ExpectMembers(qs::NamedClass(n), members[static_cast<std::size_t>(n)],
                      "class " + std::to_string(n));
    ExpectMembers(qs::NamedClass(14), {}, "class 14");
    ExpectMembers(qs::NamedClass(-1), {}, "class -1");
}

TEST(CharClass, FieldEditorClassesCountHighCodesAsMembers) {
    ExpectMembers(qs::NotLetterOrDigitClass, {{0, 47}, {58, 64}, {91, 96}, {123, 255}},
                  "not letter or digit");
    ExpectMembers(qs::NotBlankOrControlClass, {{33, 126}, {128, 255}}, "not blank or control");
    ExpectMembers(qs::NotControlClass, {{32, 126}, {128, 255}}, "not control");
    // Positive flag class with high codes.
    ExpectMembers(qs::FlagClass(qs::CharFlag::Digit, false, true), {{48, 57}, {128, 255}},
                  "digits and high");
}

TEST(CharClass, RangeAndSetForms) {
    ExpectMembers(qs::RangeClass(200, 255), {{200, 255}}, "range 200-255");
    ExpectMembers(qs::RangeClass(0, 0), {{0, 0}}, "range 0-0");
    ExpectMembers(qs::RangeClass(66, 65), {}, "reversed range");
    ExpectMembers(qs::SetClass("\xFF;\0a"sv), {{0, 0}, {59, 59}, {97, 97}, {255, 255}},
                  "set with NUL and FFh");
    ExpectMembers(qs::SetClass(""), {}, "empty set");
    // A set owns its members: the text it was made from may go away.
    qs::CharClass cls;
    {
        std::string temp = "xyz";
        cls = qs::SetClass(temp);
    }
    EXPECT_TRUE(qs::InClass(cls, 'y'));
    static_assert(qs::InClass(qs::SetClass("ab"), 'b'));
}

TEST(CharClass, FindForwardAndBack) {
    struct Case {
        qs::CharClass cls;
        int start;
        std::string_view text;
        int forward, back;
    };
    const qs::CharClass digits = qs::NamedClass(qs::ClassNo::Digits);
    const qs::CharClass blank = qs::NamedClass(qs::ClassNo::Blank);
    const Case cases[] = {
        {digits, 1, "AB12", 3, 0},
        {digits, 4, "AB12", 4, 4},
        {digits, 3, "AB12", 3, 3},
        {digits, 2, "AB12", 3, 0},
        {digits, 1, "ABCD", 0, 0},
        {blank, 5, "A B C", 0, 4},
        {blank, 3, "A B C", 4, 2},
        {blank, 6, "A B C", 0, 0},     // beyond the end
        {blank, 0, "A B C", 2, 0},     // start 0: forward from 1, back gives 0
        {blank, -3, "A B C", 2, 0},
        {blank, 1, "", 0, 0},
        {qs::RangeClass(128, 255), 1, "ab\x80", 3, 0},
        {qs::SetClass(";"), 99, "a;b", 0, 0},
    };
    for (const auto& c : cases) {
        ExactText t(c.text);
        EXPECT_EQ(qs::FindClass(c.cls, c.start, t.view()), c.forward)
            << c.text << " from " << c.start;
        EXPECT_EQ(qs::FindClassBack(c.cls, c.start, t.view()), c.back)
            << c.text << " back from " << c.start;
    }
}

TEST(CharClass, IsClassLooksAtTheFirstCharacter) {
    const qs::CharClass digits = qs::NamedClass(qs::ClassNo::Digits);
    EXPECT_TRUE(qs::IsClass(digits, "7X"));
    EXPECT_FALSE(qs::IsClass(digits, "X7"));
    EXPECT_FALSE(qs::IsClass(digits, ExactText("").view()));
    for (int n = 0; n < 14; ++n) {
        EXPECT_FALSE(qs::IsClass(qs::NamedClass(n), "\x80"));
        EXPECT_FALSE(qs::IsClass(qs::NamedClass(n), "\xFF"));
    }
}

TEST(CharClass, TrimClassModes) {
    struct Case {
        int mode;
        int cls;
        std::string_view text, expected;
    };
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
            EXPECT_GE(got.data(), t.view().data());
            EXPECT_LE(got.data() + got.size(), t.view().data() + t.view().size());
        }
    }
}

TEST(CharClass, ReplaceClassKeepsLengthAndUsesFirstReplacementByte) {
    const qs::CharClass blankSet = qs::SetClass(" ");
    std::string text = "A B  C";
    EXPECT_EQ(qs::ReplaceClass(blankSet, "", text), "A B  C");
    EXPECT_EQ(&qs::ReplaceClass(blankSet, "\xFF", text), &text);
    EXPECT_EQ(text, "A\xFF" "B\xFF\xFF" "C");
    text = "a1b22";
    EXPECT_EQ(qs::ReplaceClass(qs::NamedClass(qs::ClassNo::Digits), "#!", text), "a#b##");
    text = "abc";
    EXPECT_EQ(qs::ReplaceClass(qs::NamedClass(qs::ClassNo::Letters), "", text), "   ");
}

TEST(CharClass, RemoveClassCompactsToTheFront) {
    std::string text = "a1b22c3";
    const std::string_view kept = qs::RemoveClass(qs::NamedClass(qs::ClassNo::Digits), text);
    EXPECT_EQ(kept, "abc");
    EXPECT_EQ(kept.data(), text.data());
    EXPECT_EQ(text, "abc22c3");  // the bytes after the kept ones are untouched
}

// ---------------------------------------------------------------------------
// Buffer edits

TEST(BufferEdit, DeleteAt) {
    struct Case {
        std::string buffer;
        int pos;
        std::string_view fill;
        std::string expected;
    };
    const Case cases[] = {
        {"ABCDEFG", 3, "  ", "ABEFG  "},
        {"ABCDEFG", 1, "*", "BCDEFG*"},
        {"ABCDEFG", 0, "*", "BCDEFG*"},     // 0 counts as 1
        {"ABCDEFG", 7, "*", "ABCDEF*"},
        {"ABCDEFG", 6, "123", "ABCDE12"},   // fewer characters left than fill has
        {"ABCDEFG", 8, "*", "ABCDEFG"},     // beyond the end
        {"ABCDEFG", 3, "", "ABCDEFG"},
        {"ABC", 1, "1234", "ABC"},          // fill longer than buffer
        {"ABC", 1, "123", "123"},
        {"", 1, " ", ""},
    };
    for (auto c : cases) {
        const std::string before = c.buffer;
        qs::DeleteAt(c.buffer, c.pos, c.fill);
        EXPECT_EQ(c.buffer, c.expected) << before << " at " << c.pos << " fill [" << c.fill << "]";
    }
}

namespace {
const std::string Fixed(1, qs::FixedMark);
}

TEST(BufferEdit, MaskedInsertAndDelete) {
    struct Case {
        std::string buffer, tmpl;
        int pos;
        std::string_view text;
        std::string inserted, deleted;
    };
    const std::string f = Fixed;
    const Case cases[] = {
        {"ABCD", "    ", 2, "x", "AxBC", "ACD*"},
        {"ABCD", "    ", 4, "x", "ABCx", "ABC*"},
        {"ABCD", "    ", 0, "x", "xABC", "BCD*"},
        {"ABCD", "    ", 1, "xyz", "xyzA", "D***"},
        {"ABCD", "    ", 3, "xyz", "ABxy", "AB**"},  // more than the free places left
        {"AB-CD", "  " + f + "  ", 1, "x", "xA-BC", "BC-D*"},
        {"AB-CD", "  " + f + "  ", 2, "xy", "Ax-yB", "AD-**"},
        {"AB-CD", "  " + f + "  ", 3, "x", "AB-xC", "AB-D*"},  // pos on a fixed place
        {"(12)34", f + "  " + f + "  ", 1, "9", "(91)23", "(23)4*"},
        {"A-", " " + f, 2, "x", "A-", "A-"},     // no free place from pos on
        // Refusals: length mismatch, empty or overlong text, pos beyond the end.
        {"ABCD", "   ", 1, "x", "ABCD", "ABCD"},
        {"ABCD", "    ", 1, "", "ABCD", "ABCD"},
        {"ABCD", "    ", 1, "12345", "ABCD", "ABCD"},
        {"ABCD", "    ", 5, "x", "ABCD", "ABCD"},
    };
    for (const auto& c : cases) {
        std::string ins = c.buffer;
        qs::MaskedInsert(ins, c.tmpl, c.pos, c.text);
        EXPECT_EQ(ins, c.inserted) << "insert [" << c.text << "] into " << c.buffer << " at " << c.pos;
        std::string del = c.buffer;
        qs::MaskedDelete(del, c.tmpl, c.pos, std::string(c.text.size(), '*'));
        EXPECT_EQ(del, c.deleted) << "delete " << c.text.size() << " from " << c.buffer << " at "
                                  << c.pos;
    }
}

// Over every template of fixed and free places of a short buffer: fixed
// places never change, and deleting what was just inserted gives back the
// buffer except for the free places that were pushed off the end.
TEST(BufferEdit, MaskedEditsRespectEveryTemplate) {
    const std::string original = "abcdef";
    const std::size_t len = original.size();
    for (unsigned mask = 0; mask < (1u << len); ++mask) {
        std::string tmpl(len, ' ');
        for (std::size_t i = 0; i < len; ++i)
            if (mask & (1u << i)) tmpl[i] = qs::FixedMark;
        for (int pos = 0; pos <= static_cast<int>(len); ++pos) {
            for (std::string_view ins : {"X"sv, "XY"sv}) {
                std::string buf = original;
                qs::MaskedInsert(buf, tmpl, pos, ins);
                std::string back = buf;
                qs::MaskedDelete(back, tmpl, pos, std::string(ins.size(), '_'));
                // The expected round trip: the last free places from pos on
                // (as many as were inserted) become fill, the rest as before.
                std::string expected = original;
                std::size_t toFill = ins.size();
                const std::size_t from = pos < 1 ? 0 : static_cast<std::size_t>(pos - 1);
                for (std::size_t i = len; i > from && toFill > 0; --i)
                    if (tmpl[i - 1] != qs::FixedMark) {
                        expected[i - 1] = '_';
                        --toFill;
                    }
                const std::string ctx = "template " + std::to_string(mask) + " pos " +
                                        std::to_string(pos) + " insert " + std::string(ins);
                ASSERT_EQ(buf.size(), len) << ctx;
                for (std::size_t i = 0; i < len; ++i)
                    if (tmpl[i] == qs::FixedMark) {
                        ASSERT_EQ(buf[i], original[i]) << ctx;
                        ASSERT_EQ(back[i], original[i]) << ctx;
                    }
                ASSERT_EQ(back, expected) << ctx;
            }
        }
    }
}

TEST(BufferEdit, MaskedFillOverwriteUpper) {
    std::string buf = "(12)34";
    qs::MaskedFill(buf, Fixed + "  " + Fixed + "  ", ' ');
    EXPECT_EQ(buf, "(  )  ");
    qs::MaskedFill(buf, "      ", 255);
    EXPECT_EQ(buf, std::string(6, '\xFF'));
    qs::MaskedFill(buf, "     ", '*');  // length mismatch
    EXPECT_EQ(buf, std::string(6, '\xFF'));

    std::string target = "ABCDE";
    EXPECT_EQ(qs::Overwrite(target, "xy"), "xyCDE");
    EXPECT_EQ(qs::Overwrite(target, "1234567"), "12345");
    EXPECT_EQ(qs::Overwrite(target, ""), "12345");
    std::string empty;
    EXPECT_EQ(qs::Overwrite(empty, "abc"), "");

    std::string text = "abz AZ{`@\x81\xE1\xA4";
    EXPECT_EQ(qs::UpperInPlace(text), "ABZ AZ{`@\x81\xE1\xA4");
    EXPECT_EQ(qs::UpperAscii("mixed Case \x84"), "MIXED CASE \x84");
}

// ---------------------------------------------------------------------------
// Other text operations

TEST(TextOps, CharAtAfterNthLastPos) {
    const ExactText abc("ABC");
    EXPECT_EQ(qs::CharAt(abc.view(), 0), 65);
    EXPECT_EQ(qs::CharAt(abc.view(), -7), 65);
    EXPECT_EQ(qs::CharAt(abc.view(), 3), 67);
    EXPECT_EQ(qs::CharAt(abc.view(), 4), 0);
    EXPECT_EQ(qs::CharAt(ExactText("").view(), 1), 0);
    EXPECT_EQ(qs::CharAt("\xFF", 1), 255);

    struct Case {
        std::string_view text;
        int code, n;
        std::string_view after;
    };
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
    for (const auto& c : cases) {
        ExactText t(c.text);
        EXPECT_EQ(qs::AfterNth(t.view(), c.code, c.n), c.after) << c.text << " n " << c.n;
    }

    EXPECT_EQ(qs::LastPos("A.B.C", '.'), 4);
    EXPECT_EQ(qs::LastPos("ABC", '.'), 0);
    EXPECT_EQ(qs::LastPos("", '.'), 0);
    EXPECT_EQ(qs::LastPos("\\DIR\\FILE", '\\'), 5);
}

TEST(TextOps, EndsWithAndIsBlank) {
    EXPECT_TRUE(qs::EndsWith("QUERIO.CNF", ".CNF"));
    EXPECT_TRUE(qs::EndsWith("CNF", "CNF"));
    EXPECT_FALSE(qs::EndsWith("QUERIO.CNF", ".cnf"));
    EXPECT_FALSE(qs::EndsWith("CNF", ".CNF"));
    EXPECT_FALSE(qs::EndsWith("CNF", ""));
    EXPECT_FALSE(qs::EndsWith("", ""));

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
    EXPECT_EQ(qs::LongToStr(INT32_MIN), "-2147483648");
    EXPECT_EQ(qs::LongToStr(INT32_MAX), "2147483647");
    EXPECT_EQ(qs::LongToStr(100000), "100000");
}

TEST(TextOps, NumericValue) {
    struct Case {
        std::string_view text;
        int32_t value;
    };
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
    for (const auto& c : cases) {
        ExactText t(c.text);
        EXPECT_EQ(qs::NumericValue(t.view()), c.value) << "[" << c.text << "]";
    }
    const std::string longRun(10'000'000, '9');
    EXPECT_EQ(qs::NumericValue(longRun), INT32_MAX);
    EXPECT_EQ(qs::NumericValue("-" + longRun), INT32_MIN);
}

TEST(TextOps, SameBytesAndCopyBlock) {
    const char a[] = "abcdef", b[] = "abcxef";
    EXPECT_TRUE(qs::SameBytes(a, b, 3));
    EXPECT_FALSE(qs::SameBytes(a, b, 4));
    EXPECT_TRUE(qs::SameBytes(a, b, 0));

    int16_t source[6] = {1, 2, 3, 4, 5, 6};
    int16_t target[6] = {};
    qs::CopyBlock(source, target, 2 * sizeof(int16_t), 2);
    EXPECT_EQ(std::vector<int16_t>(target, target + 6), (std::vector<int16_t>{1, 2, 3, 4, 0, 0}));
    // Overlapping copy, as when lines of a buffer move down by one.
    qs::CopyBlock(source, source + 1, sizeof(int16_t), 5);
    EXPECT_EQ(std::vector<int16_t>(source, source + 6), (std::vector<int16_t>{1, 1, 2, 3, 4, 5}));
    qs::CopyBlock(source, target, SIZE_MAX, 2);  // size × count overflows: nothing copied
    EXPECT_EQ(target[0], 1);
}

// ---------------------------------------------------------------------------
// Counters

TEST(Counters, StepAndWrap) {
    int16_t v = 3;
    EXPECT_EQ(qs::Inc(v), 4);
    EXPECT_EQ(qs::Dec(v), 3);
    EXPECT_EQ(qs::AddTo(v, 10), 13);
    EXPECT_EQ(qs::SubFrom(v, 20), -7);
    EXPECT_EQ(v, -7);

    int big = INT_MAX;
    EXPECT_EQ(qs::Inc(big), INT_MIN);  // wraps, no undefined behaviour
    int16_t small = INT16_MIN;
    EXPECT_EQ(qs::Dec(small), INT16_MAX);

    struct Case {
        int start, bound, wrap, incResult, decResult;
    };
    // IncWrap(v, wrap, maximum = bound); DecWrap(v, minimum = bound, wrap).
    const Case cases[] = {
        {3, 3, 1, 1, 1},
        {2, 3, 1, 3, 1},
        {1, 1, 3, 3, 3},
        {2, 1, 3, 3, 1},
        {INT_MAX, INT_MAX, 0, 0, 0},
        {INT_MIN, INT_MIN, 5, 5, 5},
    };
    for (const auto& c : cases) {
        int inc = c.start, dec = c.start;
        EXPECT_EQ(qs::IncWrap(inc, c.wrap, c.bound), c.incResult) << c.start;
        EXPECT_EQ(inc, c.incResult);
        qs::DecWrap(dec, c.bound, c.wrap);
        EXPECT_EQ(dec, c.decResult) << c.start;
    }

    EXPECT_EQ(qs::Clamp(0, 1, 3), 1);
    EXPECT_EQ(qs::Clamp(9, 1, 3), 3);
    EXPECT_EQ(qs::Clamp(2, 1, 3), 2);
    // Crossed bounds: below low is tested first.
    EXPECT_EQ(qs::Clamp(5, 7, 3), 7);
    EXPECT_EQ(qs::Clamp(9, 7, 3), 3);
    EXPECT_EQ(qs::Clamp(int16_t{-4}, 0, 10), 0);
}
