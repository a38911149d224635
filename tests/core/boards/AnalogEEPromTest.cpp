/*
 * Tests AnalogEEProm over an AnalogFeatureLink. Reads go out as code 19 and writes as code 18,
 * each carrying the device id, a high-byte-first offset, and either a length or the data bytes.
 * Code-19 replies are stored at their offset in a per-device window of 1,024 bytes, which
 * copyWindow reads back. Further tests cover how a waiting read matches its reply, the letter
 * derived from a saved hardware ID, per-device serials and headers, and the debug lines printed
 * while saving. Each test builds its own link and EEProm, so nothing carries over between tests.
 */
#include "AnalogFeatureLink.h"

#include "core/boards/analog/AnalogEEProm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using Bytes = std::vector<std::uint8_t>;

namespace {

// One read request and whether it should go out: offset plus length must stay within 1,024, and
// the length must not be zero.
struct ReadCase {
    std::uint8_t id;
    std::uint16_t offset, length;
    bool sent;
};

TEST(AnalogEEProm, ReadRefusesRangesPastTheWindowAndUnknownDevices) {
    // 1000 + 24 = 1024 ends on the window's edge and is sent, while 1000 + 25 = 1025 is not.
    // Device 70 is still accepted and 71 is not.
    const ReadCase cases[] = {
        {5, 1000, 24, true},  // ends exactly at 1,024
        {5, 1000, 25, false}, // one past
        {5, 0, 0, false},     // nothing to read
        {70, 0, 1024, true},  {71, 0, 4, false},
    };
    for (const ReadCase& c : cases) {
        AnalogFeatureLink link;
        AnalogEEProm eeprom(link);
        // With these arguments the test expects the result to be 1 exactly when a frame went out.
        const int r = eeprom.read(c.id, c.offset, c.length, 0, nullptr);
        SCOPED_TRACE(testing::Message() << int(c.id) << " " << c.offset << "+" << c.length);
        EXPECT_EQ(r, c.sent ? 1 : 0);
        ASSERT_EQ(link.sentCount(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(link.sentCode(0), 19);
            // For example, offset 1000 goes out as 0x03, 0xE8.
            EXPECT_EQ(link.sentData(0), (Bytes{c.id, std::uint8_t(c.offset >> 8), std::uint8_t(c.offset),
                                               std::uint8_t(c.length >> 8), std::uint8_t(c.length)}));
        }
    }
}

TEST(AnalogEEProm, WriteSendsIdOffsetAndBytesAndRefusesMissingData) {
    AnalogFeatureLink link;
    AnalogEEProm eeprom(link);
    const Bytes bytes{1, 2, 3};
    // The first write has no data and the second ends at 1022 + 3 = 1025. Neither sends anything,
    // so only the third write's frame is counted.
    EXPECT_EQ(eeprom.write(12, 328, 3, nullptr, 0, nullptr), 0);
    EXPECT_EQ(eeprom.write(12, 1022, 3, bytes.data(), 0, nullptr), 0);
    EXPECT_EQ(eeprom.write(12, 328, 3, bytes.data(), 0, nullptr), 1);
    ASSERT_EQ(link.sentCount(), 1u);
    EXPECT_EQ(link.sentCode(0), 18);
    // 328 is 0x0148; the three data bytes follow the offset unchanged.
    EXPECT_EQ(link.sentData(0), (Bytes{12, 0x01, 0x48, 1, 2, 3}));
}

TEST(AnalogEEProm, RepliesAreStoredAtTheirOffsetOrRefused) {
    AnalogFeatureLink link;
    AnalogEEProm eeprom(link);
    struct Case {
        Bytes reply;
        int accepted;
    };
    // A reply is id, offset high, offset low, then its data, whose length comes from the frame
    // size. 0x03FF is 1,023, and two bytes from there reach 1,025, so it is refused. 0x03FE is
    // 1,022, which ends exactly at 1,024.
    const Case cases[] = {
        {{2, 0x00, 0x1C}, 0},             // no bytes
        {{71, 0x00, 0x1C, 'H'}, 0},       // no such device
        {{2, 0x03, 0xFF, 1, 2}, 0},       // 1,023 + 2 is past the window
        {{2, 0x03, 0xFE, 0xAA, 0xBB}, 1}, // the last two bytes
        {{2, 0x00, 0x1C, 'H', 'F', '0', '1'}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eeprom.parse(19, std::uint16_t(c.reply.size()), c.reply.data()), c.accepted);
    std::uint8_t id = 0;
    std::uint16_t offset = 0, length = 0;
    // This is the last accepted reply: device 2 at 0x1C = 28 with four bytes.
    eeprom.getLastReply(id, offset, length);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(offset, 28);
    EXPECT_EQ(length, 4);
    Bytes out(4);
    ASSERT_TRUE(eeprom.copyWindow(id, 28, 4, out.data()));
    EXPECT_EQ(out, (Bytes{'H', 'F', '0', '1'}));
    ASSERT_TRUE(eeprom.copyWindow(id, 1022, 2, out.data()));
    EXPECT_EQ(out[0], 0xAA);
    EXPECT_EQ(out[1], 0xBB);
    // 1022 + 3 runs past the window, and a zero length is refused here just as it is in read.
    EXPECT_FALSE(eeprom.copyWindow(id, 1022, 3, out.data()));
    EXPECT_FALSE(eeprom.copyWindow(id, 0, 0, out.data()));
}

TEST(AnalogEEProm, ReadIsAnsweredByTheSameRangeOrTheSameDevice) {
    AnalogFeatureLink link;
    AnalogEEProm eeprom(link);
    // The board answers with another device: no match, every try used.
    link.answerWith([](std::uint8_t code, const Bytes& d) {
        // This answers device 7 at offset 0, so neither the device nor the range matches and read
        // returns 0.
        return std::make_pair(code, Bytes{std::uint8_t(d[0] + 1), 0, 0, 0xFF});
    });
    EXPECT_EQ(eeprom.read(6, 252, 4, 1, nullptr), 0);
    // The same device at another offset answers (the lax rule).
    link.answerWith([](std::uint8_t code, const Bytes& d) {
        return std::make_pair(code, Bytes{d[0], 0, 0, 1, 2});
    });
    EXPECT_EQ(eeprom.read(6, 252, 4, 1, nullptr), 1);
    // Another device at the same offset and length answers too.
    link.answerWith([](std::uint8_t code, const Bytes&) {
        // Device 9 at 0x00FC = 252 with four data bytes: the offset and length both match the
        // request.
        return std::make_pair(code, Bytes{9, 0, 252, 0, 0, 0x30, 0x39});
    });
    EXPECT_EQ(eeprom.read(6, 252, 4, 1, nullptr), 1);
}

TEST(AnalogEEProm, HardwareIdLetterIsTheOneAfterTheFirstH) {
    struct Case {
        std::uint8_t b[4];
        char letter;
    };
    // The letter is the byte after the first 'H'. An 'H' in the last byte has nothing after it,
    // giving 0. With two leading 'H's, the second one is the letter.
    const Case cases[] = {
        {{'H', 'F', '1', '2'}, 'F'}, {{'A', 'H', 'G', '0'}, 'G'}, {{'A', 'B', 'H', 'E'}, 'E'},
        {{'A', 'B', 'C', 'D'}, 0},   {{'A', 'B', 'C', 'H'}, 0},   {{'H', 'H', 'X', 'Y'}, 'H'},
    };
    AnalogFeatureLink link;
    AnalogEEProm eeprom(link);
    for (const Case& c : cases) {
        eeprom.saveHWID(2, c.b[0], c.b[1], c.b[2], c.b[3]);
        std::uint8_t out[4];
        char letter = 1;
        eeprom.recallHWID(2, out, letter);
        EXPECT_EQ(letter, c.letter) << c.b[0] << c.b[1] << c.b[2] << c.b[3];
        EXPECT_EQ(0, std::memcmp(out, c.b, 4));
    }
    std::uint8_t out[4];
    char letter = 1;
    // For an unknown device the letter is 0 and all four bytes read back as 0xFF.
    eeprom.recallHWID(71, out, letter);
    EXPECT_EQ(letter, 0);
    EXPECT_EQ(out[0] & out[1] & out[2] & out[3], 0xFF);
}

TEST(AnalogEEProm, SerialsAndHeadersPerDevice) {
    AnalogFeatureLink link;
    AnalogEEProm eeprom(link);
    eeprom.saveSNUM(6, 12345);
    EXPECT_EQ(eeprom.recallSNUM(6), 12345u);
    EXPECT_EQ(eeprom.recallSNUM(71), AnalogEEProm::kNoSerial);

    const std::string text = "AUC MODULE";
    eeprom.saveHEADER(2, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
    Bytes header(AnalogEEProm::kHeaderSize);
    eeprom.recallHEADER(2, header.data());
    EXPECT_EQ(std::string(header.begin(), header.begin() + 10), text);
    // Ten text bytes plus 245 padding spaces make the header 255 bytes.
    EXPECT_EQ(std::count(header.begin() + 10, header.end(), ' '), 245);
    eeprom.clearHEADER(2);
    eeprom.recallHEADER(2, header.data());
    // clearHEADER leaves every header byte at zero, not at space.
    EXPECT_EQ(std::count(header.begin(), header.end(), 0), 255);
}

TEST(AnalogEEProm, DiagnosticsWhileDebugging) {
    // Collects the debug lines printed while this object exists.
    DebugLines lines;
    AnalogFeatureLink link;
    AnalogEEProm eeprom(link);
    eeprom.saveHWID(2, 'H', 'F', 0x01, '2');
    eeprom.saveSNUM(6, 77);
    // A non-printable ID byte shows as '?' in the text form and in hex beside it. The derived
    // letter follows the arrow.
    EXPECT_EQ(lines.count("AnalogEEProm::saveHWID ID: 2, HWID: <HF?2> 0x48:46:01:32 => F\r\n"), 1u)
        << lines.text;
    EXPECT_EQ(lines.count("XXXXXXXXXXXXXXXXXXXXXXXX ID: 6, SNUM: 77\r\n"), 1u);
}

} // namespace
