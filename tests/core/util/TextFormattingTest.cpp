/*
 * Table-driven checks for several text helpers. formatEngineering writes a value with an SI prefix
 * chosen by powers of a thousand and returns 1; for a value outside the prefix range, or one that
 * is not finite, it returns 0 and leaves the string as it was. parseHexByte reads two leading hex
 * digits. parseVersionString splits a fixed 32-character record, and formatVersionString prints
 * its parts back in a short form. KeySequence reports when fed keys complete a fixed sequence.
 * Each table fills its outputs with a sentinel first, so a failed call can be shown to have
 * written nothing.
 */
#include "core/util/EngineeringFormat.h"
#include "core/util/KeySequence.h"
#include "core/util/TextParsing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace core;

TEST(FormatEngineering, Table) {
    struct Case {
        float value;
        const char* text;
    };
    // Worked cases: 0.0012345 is 1.2345 milli and shows as 1.235 m, and 1234.5 becomes 1.235 k by
    // the same rounding. 1.2e-4 must pick micro even though the exponent is only four below zero.
    // -0.0 prints as a plain 0 with no sign.
    const Case cases[] = {
        {0.0f, "0"},          {1.0f, "1"},        {0.0012345f, "1.235 m"}, {47000.0f, "47 k"},
        {-47000.0f, "-47 k"}, {1.2e-4f, "120 µ"}, // floor(-4 / 3) is -2: micro, not milli
        {-1.2e-4f, "-120 µ"}, {1.2e-7f, "120 n"}, {2.2e-12f, "2.2 p"},     {1e-15f, "1 f"},
        {1e15f, "1 P"},       {3.3e6f, "3.3 M"},  {4.7e9f, "4.7 G"},       {1.5e12f, "1.5 T"},
        {0.5f, "500 m"},      {0.01f, "10 m"},    {12.5f, "12.5"},         {1.05f, "1.05"},
        {1234.5f, "1.235 k"}, // half up by the first dropped digit
        {999.9996f, "1000"},  // rounding reaches 1000 but keeps the lower prefix
        {-0.0f, "0"},
    };
    for (const Case& c : cases) {
        // The sentinel text shows whether the call wrote the output; on success it must be
        // replaced entirely.
        std::string out = "unchanged";
        EXPECT_EQ(formatEngineering(c.value, out), 1) << c.value;
        EXPECT_EQ(out, c.text) << c.value;
    }
    // 1e16 lies past 1e15, which still prints as 1 P, and 1e-16 lies below 1e-15, which prints as
    // 1 f. Both are refused in the same way as infinity, negative overflow and NaN.
    for (float bad : {1e16f, 1e20f, 1e-16f, -1e20f, std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
        std::string out = "unchanged";
        EXPECT_EQ(formatEngineering(bad, out), 0) << bad;
        EXPECT_EQ(out, "unchanged");
    }
}

TEST(ParseHexByte, Table) {
    struct Case {
        const char* text;
        bool ok;
        std::uint8_t value;
    };
    // "123" parses as 0x12 because only the first two characters are read and the rest is ignored.
    // A single digit, an empty string, a leading space or a non-hex letter in either place fails.
    const Case cases[] = {
        {"00", true, 0x00}, {"7f", true, 0x7F}, {"A5", true, 0xA5}, {"fF", true, 0xFF}, {"123", true, 0x12},
        {"G0", false, 0},   {"0G", false, 0},   {" 1", false, 0},   {"1", false, 0},    {"", false, 0},
    };
    for (const Case& c : cases) {
        // 0x55 is a sentinel that the output must still hold after any failed parse.
        std::uint8_t value = 0x55;
        EXPECT_EQ(parseHexByte(c.text, &value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 0x55) << c.text;
    }
    // A null text with a null output pointer must simply return false.
    EXPECT_FALSE(parseHexByte(static_cast<const char*>(nullptr), nullptr));
}

TEST(ParseVersionString, Table) {
    struct Case {
        const char* text;
        bool ok;
        int major;
        int minor;
        std::uint32_t stamp;
        const char* printed;
    };
    // Each accepted record is exactly 32 characters, ending in a space. Its ten-digit stamp is
    // checked as year, month, day and hour: years 05 and 43 are refused while 06 and 42 pass, and
    // months 0 and 13, days 0 and 32 and hour 24 all fail. 4212312359 is above 2^31, so the stamp
    // must stay unsigned.
    const Case cases[] = {
        {"AUC 000 000 1.03 1206150930 A01 ", true, 1, 3, 1206150930u, "AUC01.03.1206150930"},
        {"SMC 001 002 2.10 4212312359 B02 ", true, 2, 10, 4212312359u, "SMC02.10.4212312359"},
        {"AUC 000 000 1.12 1206150930 A01 ", true, 1, 12, 1206150930u, "AUC01.12.1206150930"}, // as compared
        {"PBX 000 000 1.00 2203010000 A01 ", true, 1, 0, 2203010000u, "PBX01.00.2203010000"},  // past 2^31
        {"PBX-000-000-     0601010000-A01-", true, 0, 0, 601010000u,
         "PBX00.00.0601010000"},                      // spaces count as 0
        {"AUC 000 000 1.03 1206150930 A01", false},   // 31 characters
        {"AUC 000 000 1.03 1206150930 A01  ", false}, // 33 characters
        {"AUC 000 000 1.03 1213150930 A01 ", false},  // month 13
        {"AUC 000 000 1.03 1200150930 A01 ", false},  // month 0
        {"AUC 000 000 1.03 0512150930 A01 ", false},  // year 05
        {"AUC 000 000 1.03 4312150930 A01 ", false},  // year 43
        {"AUC 000 000 1.03 1212320930 A01 ", false},  // day 32
        {"AUC 000 000 1.03 1212002330 A01 ", false},  // day 0
        {"AUC 000 000 1.03 1212152430 A01 ", false},  // hour 24
        {"AUC 000 000 1.0x 1206150930 A01 ", false},  // not a digit
        {"AUC 000 000 x.03 1206150930 A01 ", false},
    };
    for (const Case& c : cases) {
        // Outputs start from sentinels, "-" for the name and 7 for the stamp, so a rejected record
        // can be shown to leave them untouched.
        std::string name = "-", f2, f3, f5;
        char program = '?';
        int major = -1, minor = -1;
        std::uint32_t stamp = 7;
        const bool ok = parseVersionString(c.text, &name, &f2, &f3, &program, &f5, &major, &minor, &stamp);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(name, "-");
            EXPECT_EQ(stamp, 7u);
            continue;
        }
        EXPECT_EQ(major, c.major) << c.text;
        EXPECT_EQ(minor, c.minor) << c.text;
        EXPECT_EQ(stamp, c.stamp) << c.text;
        // Printing the parsed parts must rebuild the short form, with major and minor padded to
        // two digits and the stamp to ten. So 0601010000 keeps its leading zero, and "1.12" gives
        // minor 12.
        EXPECT_EQ(formatVersionString(name, major, minor, stamp), c.printed);
    }
    std::string name, f2, f3, f5;
    char program = 0;
    int major = 0, minor = 0;
    std::uint32_t stamp = 0;
    // The remaining fields come back as the text between the separators: program is the single
    // letter of the fifth field and f5 the two digits after it.
    ASSERT_TRUE(parseVersionString("SMC 001 002 2.10 4212312359 B02 ", &name, &f2, &f3, &program, &f5, &major,
                                   &minor, &stamp));
    EXPECT_EQ(name, "SMC");
    EXPECT_EQ(f2, "001");
    EXPECT_EQ(f3, "002");
    EXPECT_EQ(program, 'B');
    EXPECT_EQ(f5, "02");
}

TEST(KeySequence, Table) {
    struct Case {
        std::vector<std::uint32_t> keys;
        int completesAt; // index of the key that returns 1, or -1
    };
    // Against 1,1,2,3,4,5, a wrong key restarts matching and is then tried as the first key again.
    // There is no fallback to a shorter partial match, so after 1,1 a third 1 drops the position
    // back to 1 rather than 2, and that run never completes.
    const Case cases[] = {
        {{1, 1, 2, 3, 4, 5}, 5},
        {{9, 9, 1, 1, 2, 3, 4, 5}, 7},
        {{1, 1, 2, 9, 1, 1, 2, 3, 4, 5}, 9}, // a wrong key in between restarts it
        {{1, 1, 2, 1, 1, 2, 3, 4, 5}, 8},    // the wrong key may itself start the sequence again
        {{1, 1, 1, 2, 3, 4, 5}, -1},         // no looking back: the third 1 restarts at position 1
        {{1, 1, 2, 3, 4}, -1},
    };
    for (const Case& c : cases) {
        KeySequence detector({1, 1, 2, 3, 4, 5});
        int completed = -1;
        for (std::size_t i = 0; i < c.keys.size(); ++i)
            if (detector.feed(c.keys[i]) == 1) {
                // At most one key per run may complete the sequence.
                EXPECT_EQ(completed, -1);
                completed = static_cast<int>(i);
            }
        EXPECT_EQ(completed, c.completesAt);
    }
    // After a completion it starts over and completes again.
    KeySequence detector({7, 8, 7, 8, 7, 8});
    int count = 0;
    // Two full rounds complete twice, and position() is back at 0 after the second completion.
    for (int round = 0; round < 2; ++round)
        for (std::uint32_t k : {7u, 8u, 7u, 8u, 7u, 8u})
            count += detector.feed(k);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(detector.position(), 0);
}
