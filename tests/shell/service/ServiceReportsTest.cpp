// The service numbers that report the analog EEPROM image: the resistor values and the image dump go
// to the debug output, reading the image as it stands and sending nothing to the boards.

#include "tests/core/boards/AnalogFeatureLink.h"

#include "shell/service/EepromReports.h"
#include "shell/service/ServiceActions.h"

#include "core/boards/analog/AnalogEEProm.h"
#include "core/boards/analog/WirePairSelection.h"
#include "core/util/AccessCodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Puts `bytes` into the EEPROM window at `offset` as a board reply would.
void reply(AnalogEEProm& eeprom, std::uint16_t offset, const Bytes& bytes) {
    // The reply starts with a zero byte and then the offset high byte first, so offset 0x40
    // becomes {0, 0x00, 0x40} followed by the stored bytes; the test requires parse to return 1
    // for this reply.
    Bytes data{0, std::uint8_t(offset >> 8), std::uint8_t(offset)};
    data.insert(data.end(), bytes.begin(), bytes.end());
    ASSERT_EQ(eeprom.parse(AnalogEEProm::kReadCommand, static_cast<std::uint16_t>(data.size()), data.data()), 1);
}

TEST(EepromReports, ResistorLinesCarryTheStoredBytesAndValues) {
    std::vector<std::uint8_t> image(EepromReports::kImageSize, 0);
    // The sixteen bytes are eight big-endian words, each read in tenths: 0x2710 = 10000 gives
    // 1000.0, 0x000A gives 1.0, 0xFFFF = 65535 gives 6553.5, and the last word 0x0001 gives 0.1.
    const Bytes resistors{0x27, 0x10, 0x00, 0x0A, 0xFF, 0xFF, 0, 0, 0x01, 0x00, 0, 0, 0x03, 0xE8, 0, 1};
    std::copy(resistors.begin(), resistors.end(), image.begin() + EepromReports::kResistorOffset);
    // The number passed in heads the first line, so 77 gives the prefix "77 964 Entered".
    const std::string text = EepromReports::resistors(image.data(), 77);
    EXPECT_EQ(text.rfind("77 964 Entered ============================\r\n", 0), 0u);
    // The long lines print every word with six decimals; the short lines give R1, R3, R5 and R7
    // with two decimals, e.g. R5=0x0100 = 256 tenths = 25.60.
    for (const char* line : {"Resistor1=[0x2710] => 1000.000000 ", "Resistor2=[0x000A] => 1.000000 ",
                             "Resistor3=[0xFFFF] => 6553.500000 ", "Resistor8=[0x0001] => 0.100000 ",
                             "R1=0x2710 1000.00 ", "R3=0xFFFF 6553.50 ", "R5=0x0100  25.60 ", "R7=0x03E8 100.00 "})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // Resistor2 holds 0x000A, yet the short form is expected to carry no R2 entry.
    EXPECT_EQ(text.find("R2="), std::string::npos);
    EXPECT_TRUE(text.ends_with("===============================================\r\n"));
}

TEST(EepromReports, ImageDumpRowsAndTheHardwareReport) {
    // Filling with 0xFF makes every byte outside the header show as FF in the hex rows and as '.'
    // in the character rows.
    std::vector<std::uint8_t> image(EepromReports::kImageSize, 0xFF);
    const std::string header = "HF01 analog board";
    std::copy(header.begin(), header.end(), image.begin());
    image[0x3E0] = 0x41;
    const std::string text = EepromReports::imageDump(image.data(), true, false);
    // Each hex row is the offset and then 32 bytes in eight groups of four, so "HF01" is 48463031
    // and the 17-byte header ends inside the fifth group.
    EXPECT_EQ(text.rfind("0x00: 48463031 20616E61 6C6F6720 626F6172 64FFFFFF FFFFFFFF FFFFFFFF FFFFFFFF \r\n", 0), 0u);
    // 0x3E0 is the last of 32 rows of 32 bytes (32 × 32 = 0x400), so it is the final row of both
    // dumps.
    EXPECT_NE(text.find("0x3E0: 41FFFFFF "), std::string::npos);
    // Character rows wrap the same 32 bytes in colons, and any byte that is not printable shows as
    // '.'.
    EXPECT_NE(text.find("0x00: :HF01 analog board...............:\r\n"), std::string::npos);
    EXPECT_NE(text.find("0x3E0: :A...............................:\r\n"), std::string::npos);
    // The two flags choose the closing line: (true, false) gives Shield with PlusHW FALSE, and
    // (false, true) gives Green with PlusHW TRUE.
    EXPECT_TRUE(text.ends_with("Max2nd:Shield, PlusHW: FALSE\r\n"));
    EXPECT_TRUE(EepromReports::imageDump(image.data(), false, true).ends_with("Max2nd:Green, PlusHW: TRUE\r\n"));
    // 32 hexadecimal rows and 32 character rows.
    std::size_t rows = 0;
    // Each row ends in CRLF, so 32 hex rows, 32 character rows and the closing line make 65.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 1)) ++rows;
    EXPECT_EQ(rows, 65u);
}

TEST(ServiceReports, CodesReportTheImageAndSendNothing) {
    AnalogFeatureLink smc, analog;
    AnalogEEProm eeprom(analog);
    WirePairSelection wires(analog);
    // PlusHW set here is what the dump's closing line reports as TRUE at the end.
    wires.setPlusHW(1);
    wires.setLimits(11, 12);
    // The two bytes land at the resistor offset, so Resistor1 reads 0x2710 = 1000.0 and the dump
    // row 0x40 begins 27100000.
    reply(eeprom, EepromReports::kResistorOffset, {0x27, 0x10});
    std::vector<std::string> boxes;
    // The callback records any message box, and the test expects none.
    ServiceActions actions(smc, analog, nullptr, [&boxes](const std::string& t) { boxes.push_back(t); }, &eeprom,
                           &wires);
    DebugLines lines;
    actions.serviceCommand(core::access::kResistorCode);
    actions.serviceCommand(core::access::kEepromDumpCode);
    EXPECT_EQ(lines.count(" 964 Entered"), 1u);
    EXPECT_EQ(lines.count("Resistor1=[0x2710] => 1000.000000 "), 1u);
    EXPECT_EQ(lines.count("0x40: 27100000 "), 1u);
    EXPECT_EQ(lines.count("Max2nd:Shield, PlusHW: TRUE"), 1u);
    EXPECT_TRUE(boxes.empty());
    // Both reports read the image already held in memory, so neither link's send count may change.
    EXPECT_EQ(smc.sentCount() + analog.sentCount(), 0u);

    // Without the image there is nothing to report, and still nothing is sent.
    ServiceActions bare(smc, analog, nullptr, {});
    DebugLines quiet;
    bare.serviceCommand(core::access::kResistorCode);
    bare.serviceCommand(core::access::kEepromDumpCode);
    EXPECT_EQ(quiet.text, "");
    EXPECT_EQ(smc.sentCount() + analog.sentCount(), 0u);
}

} // namespace
