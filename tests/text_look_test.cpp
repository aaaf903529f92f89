// What makes a file's bytes look like something other than text.
#include <gtest/gtest.h>

#include <string>

#include "model/text_look.h"

namespace {

using namespace std::string_literals;

TEST(TextLook, NulBytesOrMostlyControlCharactersAreNoText) {
    const std::string sauce =
        "\x1A"
        "SAUCE00"s +
        std::string(20, '\0');
    const struct Case {
        std::string bytes;
        std::string why;
    } cases[] = {
        {"", ""},
        {"#Welcome\r\n>logged\r\n", ""},
        {"#\x01 Welcome \x02\r\n", ""},         // the page's glyphs, now and then
        {"#\x1B[1;33mHello\x1B[0m\r\n\f", ""},  // colour codes of a display text
        {"\x01\x02"
         "ab",
         ""},  // half is not most
        {"\x01\x02\x03"
         "ab",
         "3 of its 5 bytes are control characters"},
        {"#a\0b"s, "it holds 1 NUL byte"},
        {"\x7F"
         "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0"s,
         "it holds 11 NUL bytes"},
        {"#A script with a record after its end mark, as BBS texts have\r\n" + sauce, ""},
        {"\x89PNG\r\n\x1A\n"s + std::string(40, '\0'), "it holds 40 NUL bytes"},  // the mark in a header
    };
    for (const Case& c : cases) EXPECT_EQ(qs::NotTextReason(c.bytes), c.why) << c.bytes;
}

}  // namespace
