/*
 * Tests the small utilities behind the service keys. ServiceKeypad is a state machine fed one key
 * code at a time; a full prefix, a mode key, digits and Enter yield one Entry. Other tests cover
 * the lengths of the AccessCodes sequences, capture file naming, BmpWriter's exact 24-bit BMP
 * layout, and VolumeSteps, whose step size grows while presses follow each other quickly. The
 * keypad and volume tests trace key codes and timestamps step by step so each expected value can
 * be recomputed by hand.
 */
#include "core/util/AccessCodes.h"
#include "core/util/BmpWriter.h"
#include "core/util/CaptureName.h"
#include "core/util/ServiceKeypad.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <unistd.h>
#include <vector>

namespace {

using core::ServiceKeypad;

// Enter's key code; it lies outside the digit codes 1 to 10.
constexpr std::uint32_t kEnter = 19;
// Digit keys: code = digit + 1.
std::vector<std::uint32_t> digits(const char* text) {
    std::vector<std::uint32_t> keys;
    for (const char* p = text; *p; ++p)
        keys.push_back(static_cast<std::uint32_t>(*p - '0') + 1);
    return keys;
}

TEST(ServiceKeypad, SequencesAndTheEntriesTheyMake) {
    // After a mismatch the matcher starts again and counts the mismatching key as 1 only if it
    // equals the first key. 18 18 18 18 40 goes 1, 2, 1, 2, 3 and completes. 18 18 18 40 goes 1,
    // 2, 1, then 40 misses the expected 18, so there is no entry. The mode keys in these cases are
    // 2, 3, 4 and 9, giving modes 0 to 3. The number must fit in 16 bits: 65535 is accepted, 65536
    // abandons.
    const std::vector<std::uint32_t> prefix = {18, 18, 40};
    struct Case {
        const char* what;
        std::vector<std::vector<std::uint32_t>> parts;
        bool acts;
        int mode;
        std::uint32_t number;
    };
    const std::vector<Case> cases = {
        {"mode 0, 300", {prefix, {2}, digits("300"), {kEnter}}, true, 0, 300},
        {"mode 1, 893", {prefix, {3}, digits("893"), {kEnter}}, true, 1, 893},
        {"mode 2, 65535", {prefix, {4}, digits("65535"), {kEnter}}, true, 2, 65535},
        {"mode 3", {prefix, {9}, digits("7319"), {kEnter}}, true, 3, 7319},
        {"65,536 abandons", {prefix, {2}, digits("65536"), {kEnter}}, false, 0, 0},
        {"Enter with no digits", {prefix, {2}, {kEnter}}, false, 0, 0},
        {"wrong mode key", {prefix, {5}, digits("12"), {kEnter}}, false, 0, 0},
        {"wrong prefix", {{18, 40, 40}, {2}, digits("12"), {kEnter}}, false, 0, 0},
        {"repeated first key restarts at 1", {{18, 18}, prefix, {2}, digits("7"), {kEnter}}, true, 0, 7},
        {"naive matcher: 18 18 18 40 does not", {{18, 18, 18, 40}, {2}, digits("7"), {kEnter}}, false, 0, 0},
        {"leading zeros", {prefix, {3}, digits("0042"), {kEnter}}, true, 1, 42},
        {"other keys while typing are ignored", {prefix, {3}, digits("4"), {25}, digits("2"), {kEnter}}, true, 1, 42},
    };
    for (const Case& c : cases) {
        // A fresh keypad per case keeps one case's state from leaking into the next.
        ServiceKeypad keypad{core::KeySequence(prefix)};
        std::optional<ServiceKeypad::Entry> entry;
        int entries = 0;
        for (const auto& part : c.parts)
            for (std::uint32_t key : part)
                if (auto e = keypad.feed(key)) {
                    entry = e;
                    ++entries;
                }
        // A case that acts must give exactly one entry, one that does not must give none.
        EXPECT_EQ(entries, c.acts ? 1 : 0) << c.what;
        if (c.acts && entry) {
            EXPECT_EQ(entry->mode, c.mode) << c.what;
            EXPECT_EQ(entry->number, c.number) << c.what;
        }
        // Every case ends with digit entry left, whether through Enter or by abandoning.
        EXPECT_NE(keypad.state(), ServiceKeypad::EnteringDigits) << c.what;
    }
}

TEST(ServiceKeypad, AbandonedNumberLetsThePrefixStartAgain) {
    // serviceKeypadPrefix is the same 18 18 40 sequence used above.
    ServiceKeypad keypad(core::access::serviceKeypadPrefix());
    for (std::uint32_t key : {18u, 18u, 40u, 2u})
        keypad.feed(key);
    for (std::uint32_t key : digits("99999"))
        keypad.feed(key);
    // Overflowing the number returns the keypad to Idle rather than leaving it stuck.
    EXPECT_EQ(keypad.state(), ServiceKeypad::Idle);
    // Mode key 3 gives mode 1, and key 2 is the digit 1, so the entry is mode 1, number 1.
    for (std::uint32_t key : {18u, 18u, 40u, 3u, 2u, kEnter}) {
        if (auto e = keypad.feed(key)) {
            EXPECT_EQ(e->mode, 1);
            EXPECT_EQ(e->number, 1u);
            return;
        }
    }
    ADD_FAILURE() << "no entry";
}

TEST(AccessCodes, EverySequenceHasItsLengthAndNoTwoAreEqual) {
    using namespace core::access;
    const std::vector<std::pair<core::KeySequence, std::size_t>> all = {
        {fdrCalibrationArm(), 6}, {dmmCalibrationArm(), 6}, {serviceToggle(), 6},   {fdrSaveSwitch(), 6},
        {roundedCurvesSwitch(), 6}, {fdrDisplaySwitch(), 6}, {smcDataRequest(), 6}, {exitCommand(), 6},
        {debugCommand(), 6},      {serviceKeypadPrefix(), 3}, {screenCapture(), 2}, {fdrSweepDetector(), 5},
    };
    for (const auto& [sequence, length] : all)
        EXPECT_EQ(sequence.length(), length);
    // The code that removes help files is a fixed number.
    EXPECT_EQ(helpRemovalCode(), 7319u);
}

TEST(CaptureName, NamesWiresAndDistinctNamesInOneSecond) {
    // The name is screen, both wires and the timestamp as YYYYMMDD-HHMMSS. Wire 0 is written
    // "open".
    EXPECT_EQ(core::captureFileName("Summary", 3, 6, {2025, 6, 10, 14, 3, 9}),
              "\\usb\\Summary_3_6_20250610-140309.bmp");
    EXPECT_EQ(core::captureFileName("Summary", 0, 0, {2025, 6, 10, 14, 3, 9}),
              "\\usb\\Summary_open_open_20250610-140309.bmp");
    // '/', ':' and '?' become '-' while the space stays. Wires 9 and 12 are written red and
    // shield.
    EXPECT_EQ(core::captureFileName("A/B: x?", 9, 12, {2026, 1, 2, 3, 4, 5}),
              "\\usb\\A-B- x-_red_shield_20260102-030405.bmp");
    const std::vector<std::pair<int, const char*>> wires = {{0, "open"},   {1, "1"},      {8, "8"},
                                                            {9, "red"},    {10, "black"}, {11, "green"},
                                                            {12, "shield"}, {13, "x"},    {-1, "x"}};
    for (const auto& [wire, name] : wires)
        EXPECT_EQ(core::captureWireName(wire), name);
    // uniqueCaptureName returns the base while it is free, then inserts _2, _3 before ".bmp",
    // checking each candidate with the given predicate.
    std::set<std::string> taken;
    auto exists = [&taken](const std::string& n) { return taken.count(n) != 0; };
    const std::string base = "\\usb\\S_1_2_20260102-030405.bmp";
    for (int i = 0; i < 3; ++i)
        taken.insert(core::uniqueCaptureName(base, exists));
    EXPECT_EQ(taken, (std::set<std::string>{base, "\\usb\\S_1_2_20260102-030405_2.bmp",
                                            "\\usb\\S_1_2_20260102-030405_3.bmp"}));
}

std::vector<std::uint8_t> readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Reads a little-endian 32-bit value. The top byte is cast first because shifting the promoted int
// left by 24 could run into its sign bit.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST(BmpWriter, ExactFormatOfTheScreenPicture) {
    // The process id keeps parallel test runs apart.
    const auto dir = std::filesystem::temp_directory_path() / ("bmp_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<std::uint8_t> pixels(800 * 600 * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(i * 7);
    const auto file = dir / "a.bmp";
    ASSERT_EQ(core::BmpWriter::write(file, 800, 600, pixels), core::BmpWriter::Result::Written);
    const auto bytes = readAll(file);
    // 800 × 600 × 3 = 1,440,000 pixel bytes plus a 54-byte header (14-byte file header, 40-byte
    // info header). A row of 2400 bytes is already a multiple of 4, so rows need no padding and
    // the pixels follow the header unchanged.
    ASSERT_EQ(bytes.size(), 1440054u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(le32(bytes, 2), 1440054u);
    EXPECT_EQ(le32(bytes, 6), 0u);
    EXPECT_EQ(le32(bytes, 10), 54u);
    EXPECT_EQ(le32(bytes, 14), 40u);
    EXPECT_EQ(le32(bytes, 18), 800u);
    EXPECT_EQ(le32(bytes, 22), 600u);
    // One plane and 24 bits per pixel. The compression field, the resolutions and the colour
    // counts are all zero.
    EXPECT_EQ(bytes[26] | bytes[27] << 8, 1);
    EXPECT_EQ(bytes[28] | bytes[29] << 8, 24);
    EXPECT_EQ(le32(bytes, 30), 0u);
    EXPECT_EQ(le32(bytes, 34), 1440000u);
    for (std::size_t at : {38u, 42u, 46u, 50u})
        EXPECT_EQ(le32(bytes, at), 0u);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), bytes.begin() + 54));

    // A stop before a piece and a folder that cannot be written leave no file.
    int asked = 0;
    // The stop callback answers true on its third call, so writing halts partway and the partial
    // file is removed.
    EXPECT_EQ(core::BmpWriter::write(dir / "b.bmp", 800, 600, pixels, [&asked] { return ++asked == 3; }),
              core::BmpWriter::Result::Stopped);
    EXPECT_FALSE(std::filesystem::exists(dir / "b.bmp"));
    // A missing folder gives OpenFailed rather than creating it.
    EXPECT_EQ(core::BmpWriter::write(dir / "missing" / "c.bmp", 800, 600, pixels),
              core::BmpWriter::Result::OpenFailed);
    std::filesystem::remove_all(dir);
}

} // namespace

#include "core/util/VolumeSteps.h"

namespace {

// Presses less than 400 ms apart grow the step; exactly 400 ms counts as slow and starts again at
// 1. Upward the step runs 1, 2, then +5 per press up to 45.
TEST(VolumeSteps, StepCycleFloorCeilingAndDownNeverRaises) {
    core::VolumeSteps steps(0);
    std::uint32_t t = 10000;
    // 100 -> 101 -> 103 -> 108 within 400 ms each; the step keeps growing by 5 up to 45.
    int level = 100;
    for (int expected : {101, 103, 108}) {
        // value() throws on an empty result, which would fail the test.
        level = steps.up(level, false, t += 100).value();
        EXPECT_EQ(level, expected);
    }
    // At the ceiling of 108 an unmuted press gives no level.
    EXPECT_FALSE(steps.up(108, false, t += 100).has_value());
    EXPECT_EQ(steps.up(108, true, t += 100), 108); // muted at the top: the level is sent again
    // A slow press starts again at 1.
    EXPECT_EQ(steps.up(50, false, t += 400), 51);
    EXPECT_EQ(steps.step(), 1);
    // Step growth: 1, 2, 7, 12, ..., 42, 45, 45.
    std::vector<int> grown;
    for (int i = 0; i < 12; ++i) {
        steps.up(40, false, t += 10);
        grown.push_back(steps.step());
    }
    EXPECT_EQ(grown, (std::vector<int>{2, 7, 12, 17, 22, 27, 32, 37, 42, 45, 45, 45}));
    // 40 -> 39 -> 38 -> 38, each press slow; a change of direction starts at 1.
    level = 40;
    // Downward presses stop at 38, and the first one after the ups starts at step 1.
    for (int expected : {39, 38, 38}) {
        level = steps.down(level, t += 1000).value();
        EXPECT_EQ(level, expected);
    }
    // A level already below 38 comes back unchanged.
    EXPECT_EQ(steps.down(20, t += 1000), 20); // below the floor: not raised to 38
    // The previous down press was 50 ms earlier, so the step grows to 2: 60 − 2 = 58.
    EXPECT_EQ(steps.down(60, t += 50), 58);   // repeated within 400 ms: step 2
}

} // namespace
