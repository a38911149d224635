#include "core/boards/FdrCalibrationStore.h"

#include "core/boards/AnalogFDR.h"
#include "core/boards/AnalogSettings.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Block = FdrCalibrationStore::Block;

// Blocks filled with their own index, so a shifted or swapped block shows.
std::vector<std::uint8_t> image(std::size_t blocks) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < blocks; ++i) {
        std::vector<std::uint8_t> b(1024, static_cast<std::uint8_t>(0x10 + i));
        b[1] = static_cast<std::uint8_t>(i);
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    return bytes;
}

struct CalibrationFixture : ::testing::Test {
    AnalogFDR fdr;
    FdrCalibrationStore store{fdr};
    void TearDown() override { FdrMode.set(0, 0); }
};

} // namespace

TEST_F(CalibrationFixture, FileSizesDecideWhatIsLoaded) {
    struct {
        std::size_t bytes;
        bool ok;
        bool optional;
        std::size_t written;
    } cases[] = {
        {6144, true, false, 6144},  {12288, true, true, 12288}, {7000, true, false, 6144},
        {12287, true, false, 6144}, {6143, false, false, 0},    {0, false, false, 0},
    };
    for (const auto& c : cases) {
        AnalogFDR model;
        FdrCalibrationStore s(model);
        std::vector<std::uint8_t> bytes = image(12);
        bytes.resize(c.bytes);
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(s.takeFileContents(bytes), c.ok);
        EXPECT_EQ(s.optionalPresent(), c.optional);
        if (!c.ok) continue;
        const auto out = s.fileContents();
        ASSERT_EQ(out.size(), c.written);
        EXPECT_TRUE(std::equal(out.begin(), out.end(), bytes.begin())); // round trip, block order kept
    }
}

TEST_F(CalibrationFixture, SixBlockFileLoadsModesOneToThreeOnly) {
    ASSERT_TRUE(store.takeFileContents(image(6)));
    store.loadIntoModel();
    for (int s = 1; s <= 3; ++s)
        EXPECT_TRUE(fdr.hasStandard(0, s)) << s;
    for (int s = 1; s <= 3; ++s)
        EXPECT_FALSE(fdr.hasStandard(1, s)) << s;

    AnalogFDR full;
    FdrCalibrationStore both(full);
    ASSERT_TRUE(both.takeFileContents(image(12)));
    both.loadIntoModel();
    for (int s = 1; s <= 3; ++s)
        EXPECT_TRUE(full.hasStandard(1, s)) << s;
}

TEST_F(CalibrationFixture, BoardReadStopsAtTheFirstBadBlock) {
    const auto bytes = image(12);
    auto board = [&](std::map<std::uint8_t, int> faults) {
        // fault 1: no answer; 2: first byte 0xFF
        return [&bytes, faults](std::uint8_t index, Block& block) {
            auto f = faults.find(index);
            if (f != faults.end() && f->second == 1) return false;
            std::copy_n(bytes.begin() + index * 1024, 1024, block.begin());
            if (f != faults.end() && f->second == 2) block[0] = 0xFF;
            return true;
        };
    };
    int calls = 0;
    EXPECT_TRUE(store.readFDRCalibEEPROM([&](std::uint8_t i, Block& b) {
        ++calls;
        return board({})(i, b);
    }));
    EXPECT_EQ(calls, 12);
    EXPECT_TRUE(store.optionalPresent());
    EXPECT_EQ(store.fileContents(), bytes);

    // Block 6 absent on the board: the read still succeeds and only six blocks go to the file.
    EXPECT_TRUE(store.readFDRCalibEEPROM(board({{6, 2}})));
    EXPECT_FALSE(store.optionalPresent());
    EXPECT_EQ(store.fileContents().size(), 6144u);

    // Block 8 failing: the optional set is incomplete, so it counts as absent.
    EXPECT_TRUE(store.readFDRCalibEEPROM(board({{8, 1}})));
    EXPECT_FALSE(store.optionalPresent());

    // Block 3 failing: the required part is incomplete.
    calls = 0;
    EXPECT_FALSE(store.readFDRCalibEEPROM([&](std::uint8_t i, Block& b) {
        ++calls;
        return board({{3, 1}})(i, b);
    }));
    EXPECT_EQ(calls, 4);
    // A required block that starts with 0xFF is refused as well.
    EXPECT_FALSE(store.readFDRCalibEEPROM(board({{0, 2}})));
}
