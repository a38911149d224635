/*
 * Checks the analog board features end to end against the simulator: EEPROM serials, hardware id
 * and header, line bias, NLJD junction readings, streamed RF level reports and a spectrum sweep.
 * The AnalogSim fixture starts the simulated links and builds one WirePairSelection on the analog
 * link. Each feature object is built on that link and that pair selection, and each result object
 * is built on its config. Expected values come from the simulator's own models (EEPROM devices,
 * junction, radio and line-model carriers), so each test compares what the host decodes with what
 * the simulator produced.
 */
#include "SimLinkFixture.h"

#include "core/boards/analog/AnalogEEProm.h"
#include "core/boards/analog/AnalogLineBias.h"
#include "core/boards/analog/NljdConfig.h"
#include "core/boards/analog/NljdResult.h"
#include "core/boards/analog/RfLevelConfig.h"
#include "core/boards/analog/RfLevelHistory.h"
#include "core/boards/analog/RfSpectrumConfig.h"
#include "core/boards/analog/RfSpectrumResult.h"
#include "core/boards/analog/WirePairSelection.h"
#include "sim/AnalogEepromDevices.h"
#include "sim/JunctionModel.h"
#include "sim/RadioModel.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

class AnalogSim : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, and the link's error text
        // becomes the failure message.
        ASSERT_TRUE(links.start(error)) << error;
        pairs.setLimits(11, 12);
    }
    SimLinks links;
    // Members are built in the order they are declared. `links` must exist before this reference
    // binds to it, and `pairs` must come after `link`.
    AnalogPbxComm& link = links.analogPbx;
    WirePairSelection pairs{link};
};

// Assembles the four bytes of the last reply window at the serial offset as a big-endian number,
// so bytes 0x12, 0x34, 0x56, 0x78 give 0x12345678. The copied device id is ignored here.
// EXPECT_TRUE lets the caller's own check report a bad value.
std::uint32_t serialIn(AnalogEEProm& eeprom) {
    Bytes b(4);
    std::uint8_t id = 0;
    EXPECT_TRUE(eeprom.copyWindow(id, AnalogEEProm::kSerialOffset, 4, b.data()));
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
}

TEST_F(AnalogSim, EepromSerialsHardwareIdAndHeader) {
    AnalogEEProm eeprom(link);
    for (std::uint8_t device : sim::AnalogEepromDevices::kDevices) {
        // A return of 1 means the read was answered. The device is printed through int so a
        // uint8_t shows as a number and not as a character.
        ASSERT_EQ(eeprom.read(device, AnalogEEProm::kSerialOffset, 4, 5, nullptr), 1) << int(device);
        EXPECT_EQ(serialIn(eeprom), sim::AnalogEepromDevices::serialOf(device)) << int(device);
    }
    // Device 3 is not in kDevices, so the serial decoded from its reply must equal kNoSerial.
    ASSERT_EQ(eeprom.read(3, AnalogEEProm::kSerialOffset, 4, 5, nullptr), 1); // no such module: erased
    EXPECT_EQ(serialIn(eeprom), AnalogEEProm::kNoSerial);

    ASSERT_EQ(eeprom.read(AnalogEEProm::kHwidDevice, AnalogEEProm::kHwidOffset, 4, 5, nullptr), 1);
    Bytes hwid(4);
    std::uint8_t id = 0;
    // copyWindow also reports which device the buffered reply came from, and this must be device
    // 2.
    ASSERT_TRUE(eeprom.copyWindow(id, AnalogEEProm::kHwidOffset, 4, hwid.data()));
    EXPECT_EQ(id, 2);
    // Stores the four id bytes for device 2 and reads them back, so the letter comes from
    // recallHWID rather than from the raw bytes.
    eeprom.saveHWID(2, hwid[0], hwid[1], hwid[2], hwid[3]);
    std::uint8_t out[4];
    char letter = 0;
    eeprom.recallHWID(2, out, letter);
    EXPECT_EQ(std::string(hwid.begin(), hwid.end()), "HG01");
    EXPECT_EQ(letter, 'G');
    // Letter 'G' makes getPlusHW() report 1. The legacy test below shows that 'E' gives 0.
    pairs.applyHardwareVersion(letter);
    EXPECT_EQ(pairs.getPlusHW(), 1u);

    ASSERT_EQ(eeprom.read(2, 0, AnalogEEProm::kHeaderSize, 5, nullptr), 1); // a 258-byte reply
    Bytes header(AnalogEEProm::kHeaderSize);
    ASSERT_TRUE(eeprom.copyWindow(id, 0, AnalogEEProm::kHeaderSize, header.data()));
    const std::string text = sim::AnalogEepromDevices::headerText('G');
    // Only the first 252 bytes of the header window are compared with the simulator's header text.
    EXPECT_EQ(std::string(header.begin(), header.begin() + 252), text.substr(0, 252));

    // A write lands in the board's image and is answered by its echo.
    const Bytes mark{1, 2, 3, 4};
    // Writes four bytes to device 12 at offset 328. The simulator's image then holds mark[1],
    // which is 2, at offset 329, so the offsets map byte for byte.
    ASSERT_EQ(eeprom.write(12, 328, 4, mark.data(), 5, nullptr), 1);
    EXPECT_EQ(links.simulator.analog().eeprom(12)[329], 2);
}

// Uses its own SimLinks instead of the fixture, because the hardware letter has to be set in the
// options before the simulator starts.
TEST(AnalogSimLegacy, HardwareLetterEIsTheLegacyMatrix) {
    sim::SimulatorOptions options;
    options.hardwareLetter = 'E';
    SimLinks links(options);
    std::string error;
    ASSERT_TRUE(links.start(error)) << error;
    AnalogEEProm eeprom(links.analogPbx);
    ASSERT_EQ(eeprom.read(2, AnalogEEProm::kHwidOffset, 4, 5, nullptr), 1);
    Bytes hwid(4);
    std::uint8_t id = 0;
    ASSERT_TRUE(eeprom.copyWindow(id, AnalogEEProm::kHwidOffset, 4, hwid.data()));
    // versionLetter decodes the letter from the four id bytes that the board returned.
    EXPECT_EQ(AnalogEEProm::versionLetter(hwid[0], hwid[1], hwid[2], hwid[3]), 'E');
    WirePairSelection pairs(links.analogPbx);
    pairs.applyHardwareVersion('E');
    EXPECT_EQ(pairs.getPlusHW(), 0u);
}

TEST_F(AnalogSim, LineBiasOnAndOff) {
    AnalogLineBias bias(link, pairs);
    ASSERT_EQ(bias.write(AnalogLineBias::kDc, 100, 0, 255, 194, 20, 5, nullptr), 1);
    EXPECT_FALSE(bias.isOff());
    EXPECT_EQ(bias.getDcLevel(), 100);
    // The simulator keeps the board's state under 24, and its first byte holds the bias mode that
    // the host sent.
    EXPECT_EQ(links.simulator.analog().state(24).at(0), AnalogLineBias::kDc);
    ASSERT_EQ(bias.writeOff(), 1);
    EXPECT_TRUE(bias.isOff());
    EXPECT_EQ(links.simulator.analog().state(24).at(0), AnalogLineBias::kOff);
    // After a fresh query the host still reports off, so the off state also holds in what the
    // board sends back.
    ASSERT_EQ(bias.query(5, nullptr), 1);
    EXPECT_TRUE(bias.isOff());
    ASSERT_EQ(bias.write(AnalogLineBias::kAc, 150, 0, 255, 100, 20, 5, nullptr), 1);
    EXPECT_EQ(bias.getState().mode, AnalogLineBias::kAc);
}

TEST_F(AnalogSim, NljdSeesTheScenarioJunction) {
    NljdConfig config(link, pairs);
    NljdResult result(link, config);
    // Each reading first writes the config (pair a-b at the given power) and then queries the
    // result. It returns the second and third harmonic readings and the flags as a tuple.
    const auto reading = [&](std::uint8_t a, std::uint8_t b, std::uint8_t power) {
        EXPECT_EQ(config.write(214, a, b, power, 0, 10, 1, 5, nullptr), 1);
        EXPECT_EQ(result.query(5, nullptr), 1);
        std::uint16_t second = 0, third = 0;
        std::uint8_t flags = 0;
        result.get(second, third, flags);
        return std::make_tuple(second, third, flags);
    };
    const auto [second, third, flags] = reading(4, 5, 200); // the telephone on 4-5
    const sim::JunctionModel junctions(links.simulator.lineModel());
    // The expected values are converted from the junction model's dBm for harmonics 2 and 3 at
    // power 200, within a tolerance of 2 counts.
    EXPECT_NEAR(second, sim::JunctionModel::readingOf(junctions.harmonicDbm(4, 5, 2, 200)), 2);
    EXPECT_NEAR(third, sim::JunctionModel::readingOf(junctions.harmonicDbm(4, 5, 3, 200)), 2);
    EXPECT_GT(second, third);
    EXPECT_EQ(flags, 0);
    std::uint8_t p = 0, s = 0;
    // The config write also moved the shared pair selection to 4-5.
    pairs.getPair(p, s);
    EXPECT_EQ(p, 4);
    EXPECT_EQ(s, 5);
    const auto [idle2, idle3, idleFlags] = reading(1, 2, 50); // the noise floor alone
    EXPECT_GE(idle2, 4);
    EXPECT_LE(idle2, 9);
    EXPECT_LE(idle3, 9);
    // Power 0: the board has no reading (one byte); the request is answered and nothing changes.
    const auto [off2, off3, offFlags] = reading(1, 2, 0);
    // Comparing with the idle reading taken just before shows that the one-byte answer overwrote
    // neither harmonic.
    EXPECT_EQ(off2, idle2);
    EXPECT_EQ(off3, idle3);
}

TEST_F(AnalogSim, RfLevelStreamsWhileRunning) {
    RfLevelConfig config(link, pairs);
    RfLevelHistory history(link, config);
    // The history collects reports from this point on. Writing 210 to the config starts the stream
    // and writing 128 stops it.
    history.start();
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(config.write(210, 4, 5, 83, 10, 3, 5, nullptr), 1);
    // One sample a report, about every 83 ms: never faster (a slow machine may make them slower).
    ASSERT_TRUE(testsupport::waitUntil([&] { return history.count() >= 10u; }));
    const auto took = std::chrono::steady_clock::now() - started;
    // Timing starts before the config write. If the first of ten reports came at once, the ten
    // would still span nine intervals of 83 ms (747 ms). The bound of 8 × 83 = 664 ms leaves one
    // interval of slack.
    EXPECT_GE(took, std::chrono::milliseconds(8 * 83)) << history.count() << " reports";
    const RfLevelHistory::Report last = history.getLastReport();
    EXPECT_EQ(last.flags & RfLevelConfig::kModeMask, RfLevelConfig::kLineMode);
    // Line-mode reports carry bit 0x20 clear.
    EXPECT_EQ(last.flags & 0x20, 0);
    EXPECT_GE(last.peak, 60);
    EXPECT_LE(last.peak, 128);
    // The antenna input: reports with bit 0x20, the antenna's own level.
    ASSERT_EQ(config.write(242, 4, 5, 83, 10, 3, 5, nullptr), 1);
    const auto start = std::chrono::steady_clock::now();
    // Polls for up to 10 s without failing inside the loop. The mode check that follows catches a
    // stream that never switched.
    while (!(history.getLastReport().flags & 0x20) && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(history.getLastReport().flags & RfLevelConfig::kModeMask, RfLevelConfig::kAntennaMode);
    ASSERT_EQ(config.write(128, 4, 5, 83, 10, 3, 5, nullptr), 1);
    // The 300 ms wait lets reports already in flight arrive. After that the count must hold still
    // for 600 ms, about seven report intervals.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::uint32_t stopped = history.count();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(history.count(), stopped);
}

TEST_F(AnalogSim, SpectrumSweepShowsTheCarriersUpToTheTopBlock) {
    RfSpectrumConfig config(link, pairs);
    RfSpectrumResult result(link, config);
    std::vector<std::uint8_t> sweep(RfSpectrumResult::kSweepEntries, 0);
    ASSERT_EQ(config.write(128, 4, 5, 10, 30, 30, 85000, 1, 10, 1024, 5, nullptr), 1);
    result.setSweepBuffer(sweep);
    // 0x1FF sets nine block bits. With one entry every 10 kHz from 30 to 85,000, the last entry is
    // (85000 − 30) / 10 = 8497. At 1,024 entries per block that spans blocks 0 to 8.
    const std::uint32_t expected = result.startSweep(30, 85000, 1024, 10, 1);
    EXPECT_EQ(expected, 0x1FFu);
    // The second write (208) comes after the buffer and the expected mask are in place, so every
    // block that arrives has somewhere to go.
    ASSERT_EQ(config.write(208, 4, 5, 10, 30, 30, 85000, 1, 10, 1024, 5, nullptr), 1);
    // The blocks come by themselves; whatever is still missing after 2 s is asked for again.
    const auto start = Clock::now();
    while (result.receivedMask() != expected && Clock::now() - start < std::chrono::seconds(6)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // A re-request is sent only after 2 s, and only when firstMissingBlock() is nonzero. The
        // loop gives up at 6 s and the assert below reports it.
        if (Clock::now() - start > std::chrono::seconds(2) && result.firstMissingBlock() != 0)
            result.requestBlock(result.firstMissingBlock(), 2, nullptr);
    }
    ASSERT_EQ(result.receivedMask(), expected);
    // Once the mask is complete, the result no longer holds the caller's buffer.
    EXPECT_FALSE(result.hasSweepBuffer());

    const sim::RadioModel radio(links.simulator.lineModel());
    for (const sim::Carrier& c : links.simulator.lineModel().carriers()) {
        // Only carriers on pair 4-5 whose frequency falls exactly on the 10 kHz grid have an entry
        // of their own.
        if (!(c.wireA == 4 && c.wireB == 5) || static_cast<int>(c.freq) % 10 != 0) continue;
        // For example, a carrier at 1,030 kHz lands at index (1030 − 30) / 10 = 100.
        const std::size_t index = static_cast<std::size_t>(c.freq - 30) / 10;
        EXPECT_GE(sweep[index], sim::RadioModel::levelOf(c.level)) << c.freq << " kHz";
        EXPECT_GE(sweep[index], 60) << c.freq << " kHz";
    }
    // The index uses integer division: (84000 − 30) / 10 = 7397.
    EXPECT_GE(sweep[(84000 - 30) / 10], 130); // the top block's carrier
    EXPECT_LE(sweep[(60000 - 30) / 10], 30);  // noise between carriers
    EXPECT_GE(sweep.back(), 16);              // 85,000 kHz was filled
}

} // namespace
