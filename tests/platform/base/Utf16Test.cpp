#include "platform/base/Utf16.h"

#include <gtest/gtest.h>

#include <string>

using plat::Utf16;

// Plain ASCII, ASCII running into other text, pairs, and unpaired halves (each one U+FFFD) at
// the start, in the middle and at the end.
TEST(Utf16, ToUtf8KeepsEveryTextAndReplacesOnlyUnpairedHalves) {
    const struct {
        std::u16string in;
        std::string out;
    } cases[] = {
        {u"", ""},
        {u"Target 12", "Target 12"},
        {u"Z\u00FCrich \u00B5 \u20AC", "Z\xC3\xBCrich \xC2\xB5 \xE2\x82\xAC"},
        {u"ab\U0001F600c", "ab\xF0\x9F\x98\x80" "c"},
        {std::u16string(u"ab") + char16_t(0xD800) + u"c", "ab\xEF\xBF\xBD" "c"},
        {std::u16string(1, char16_t(0xDC00)) + u"x", "\xEF\xBF\xBDx"},
        {std::u16string(u"room ") + char16_t(0xD83D), "room \xEF\xBF\xBD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf16::toUtf8(c.in), c.out) << c.out;
}
