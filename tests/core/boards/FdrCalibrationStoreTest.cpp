/*
 * Tests how `FdrCalibrationStore` moves FDR calibration between a board, a file and the
 * `AnalogFDR` model. The board is read block by block through a `BlockReader` callback, and the
 * file holds 1024-byte blocks. The first six blocks are required and six more form an optional
 * set; the file size and the board's faults decide how many blocks are kept and whether the
 * optional set counts as present. `CalibrationFixture` wires a sweep config, a model and a store
 * together. `DeviceFixture` adds a temporary device file system made current for each test, so
 * `initialize` can be seen reading the board once and the file after that.
 */
#include "core/boards/analog/FdrCalibrationStore.h"

#include "core/boards/analog/AnalogFDR.h"
#include "core/boards/analog/AnalogSettings.h"
#include "core/boards/analog/FDRSweepConfig.h"

#include <gtest/gtest.h>

#include "platform/base/DeviceFileSystem.h"
#include "tests/platform/base/TempDir.h"

#include <map>
#include <memory>

namespace {

using Block = FdrCalibrationStore::Block;

// Blocks filled with their own index, so a shifted or swapped block shows.
std::vector<std::uint8_t> image(std::size_t blocks) {
    // Block i is 1024 bytes of 0x10 + i with byte 1 set to i, so `image(12)` is 12288 bytes. No
    // block here starts with 0xFF, which matters because such a block is treated as absent.
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < blocks; ++i) {
        std::vector<std::uint8_t> b(1024, static_cast<std::uint8_t>(0x10 + i));
        b[1] = static_cast<std::uint8_t>(i);
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    return bytes;
}

struct CalibrationFixture : ::testing::Test {
    FDRSweepConfig sweepConfig;
    AnalogFDR fdr{sweepConfig};
    FdrCalibrationStore store{fdr};
    // `FdrMode` is a setting outside the fixture that the raw-dump test changes, so it is reset
    // after every test.
    void TearDown() override { FdrMode.set(0, 0); }
};

} // namespace

TEST_F(CalibrationFixture, FileSizesDecideWhatIsLoaded) {
    // From 6144 up to 12287 bytes, six blocks are kept, so 7000 and 12287 both write back 6144.
    // Exactly 12288 keeps twelve blocks and marks the optional set present. Anything under 6144,
    // including empty input, is refused.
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
        AnalogFDR model{sweepConfig};
        FdrCalibrationStore s(model);
        std::vector<std::uint8_t> bytes = image(12);
        bytes.resize(c.bytes);
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(s.takeFileContents(bytes), c.ok);
        EXPECT_EQ(s.optionalPresent(), c.optional);
        if (!c.ok) continue;
        const auto out = s.fileContents();
        ASSERT_EQ(out.size(), c.written);
        // Only the written prefix is compared, so a 7000-byte input must match in its first 6144
        // bytes.
        EXPECT_TRUE(std::equal(out.begin(), out.end(), bytes.begin())); // round trip, block order kept
    }
}

TEST_F(CalibrationFixture, SixBlockFileLoadsModesOneToThreeOnly) {
    // Six blocks fill `hasStandard(0, 1..3)` and leave `hasStandard(1, 1..3)` false; twelve blocks
    // fill both.
    ASSERT_TRUE(store.takeFileContents(image(6)));
    store.loadIntoModel();
    for (int s = 1; s <= 3; ++s)
        EXPECT_TRUE(fdr.hasStandard(0, s)) << s;
    for (int s = 1; s <= 3; ++s)
        EXPECT_FALSE(fdr.hasStandard(1, s)) << s;

    AnalogFDR full{sweepConfig};
    FdrCalibrationStore both(full);
    ASSERT_TRUE(both.takeFileContents(image(12)));
    both.loadIntoModel();
    for (int s = 1; s <= 3; ++s)
        EXPECT_TRUE(full.hasStandard(1, s)) << s;
}

TEST_F(CalibrationFixture, BoardReadStopsAtTheFirstBadBlock) {
    const auto bytes = image(12);
    // Makes a fake board reader from a fault map keyed by block index: fault 1 fails the read, and
    // fault 2 returns the block with byte 0 set to 0xFF. `faults` is captured by value so each
    // reader keeps its own map, while `bytes` is captured by reference and must outlive the
    // reader.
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
    // With no faults all twelve blocks are asked for, and the file holds them unchanged.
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
    // Four calls, for blocks 0 to 3: the read stops at the failing required block instead of going
    // on.
    EXPECT_EQ(calls, 4);
    // A required block that starts with 0xFF is refused as well.
    EXPECT_FALSE(store.readFDRCalibEEPROM(board({{0, 2}})));
}

namespace {

// `SetUp` prepares the temporary folder and makes it the current device file system. `TearDown`
// clears it before the base teardown, so no later test sees this folder.
struct DeviceFixture : CalibrationFixture {
    testing_support::TempDir dir;
    std::shared_ptr<plat::DeviceFileSystem> device = std::make_shared<plat::DeviceFileSystem>(dir.path());
    void SetUp() override {
        ASSERT_TRUE(device->prepare().ok());
        plat::DeviceFileSystem::setCurrent(device);
    }
    void TearDown() override {
        plat::DeviceFileSystem::setCurrent(nullptr);
        CalibrationFixture::TearDown();
    }
    std::vector<std::uint8_t> fileBytes() {
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(device->readFile("\\kzo\\FDRCALIB.DAT", bytes).ok());
        return bytes;
    }
};

// A reader with no faults that copies block `index` out of `bytes` and optionally counts its
// calls. `bytes` is held by reference, so the vector must outlive the reader.
FdrCalibrationStore::BlockReader factoryBoard(const std::vector<std::uint8_t>& bytes, int* calls = nullptr) {
    return [&bytes, calls](std::uint8_t index, Block& block) {
        if (calls) ++*calls;
        std::copy_n(bytes.begin() + index * 1024, 1024, block.begin());
        return true;
    };
}

} // namespace

TEST_F(DeviceFixture, StartUpReadsTheBoardOnceAndThenTheFile) {
    const auto bytes = image(12);
    int calls = 0;
    // With no file present, `initialize` reads all twelve blocks, writes the file and loads the
    // model.
    ASSERT_TRUE(store.initialize(factoryBoard(bytes, &calls)));
    EXPECT_EQ(calls, 12);
    EXPECT_EQ(fileBytes(), bytes);
    for (int s = 1; s <= 3; ++s)
        EXPECT_TRUE(fdr.hasStandard(1, s));
    // Only the file itself is left in \kzo, no temporary file beside it.
    std::vector<plat::DeviceEntry> entries;
    ASSERT_TRUE(device->list("\\kzo", "*", entries).ok());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(plat::DeviceFileSystem::sameName(entries[0].name, "FDRCALIB.DAT"));

    AnalogFDR model{sweepConfig};
    FdrCalibrationStore again(model);
    calls = 0;
    // A second store over the same device finds the file and never calls the reader.
    ASSERT_TRUE(again.initialize(factoryBoard(bytes, &calls)));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(again.fileContents(), bytes);
}

TEST_F(DeviceFixture, TruncatedFileFallsBackToTheBoard) {
    auto bytes = image(12);
    std::vector<std::uint8_t> truncated(bytes.begin(), bytes.begin() + 5000);
    ASSERT_TRUE(device->writeFile("\\kzo\\FDRCALIB.DAT", truncated.data(), truncated.size()).ok());
    // 5000 bytes is below the 6144 minimum, so reading the file fails and `initialize` goes back
    // to the board and rewrites all 12288 bytes.
    EXPECT_FALSE(store.readFDRCalibFile());
    int calls = 0;
    ASSERT_TRUE(store.initialize(factoryBoard(bytes, &calls)));
    EXPECT_EQ(calls, 12);
    EXPECT_EQ(fileBytes().size(), 12288u);
}

TEST_F(DeviceFixture, BoardWithoutTheOptionalSetWritesSixBlocks) {
    auto bytes = image(12);
    // Byte 0 of block 6 set to 0xFF makes the optional set absent, so six blocks are written and
    // mode index 1 gets no standard.
    bytes[6 * 1024] = 0xFF;
    ASSERT_TRUE(store.initialize(factoryBoard(bytes)));
    EXPECT_EQ(fileBytes().size(), 6144u);
    EXPECT_FALSE(fdr.hasStandard(1, 1));
}

TEST_F(DeviceFixture, FailedBoardReadWritesNoFile) {
    // Blocks 0 to 2 succeed and block 3 fails, so the required part is incomplete: no file is
    // written and the model stays empty.
    EXPECT_FALSE(store.initialize([](std::uint8_t index, Block&) { return index < 3; }));
    EXPECT_FALSE(device->exists("\\kzo\\FDRCALIB.DAT"));
    EXPECT_FALSE(fdr.hasStandard(0, 1));
}

TEST_F(DeviceFixture, RawDumpOfAMeasuredTrace) {
    const std::vector<std::uint8_t> imag(1024, 128);
    // Each feed sets `FdrMode`, hands the model a 1024-point trace of constant real and imaginary
    // bytes, and processes it.
    auto feed = [&](int mode, std::uint8_t real) {
        FdrMode.set(static_cast<std::uint8_t>(mode), 0);
        const std::vector<std::uint8_t> a(1024, real);
        fdr.setRaw(a.data(), imag.data(), 1024, 0);
        fdr.processResults();
    };
    feed(1, 228);
    feed(2, 28);
    feed(3, 128);
    // Only the mode-0 trace is fed while `FdrRawDump` is on. The dump has one "(real,imag)" line
    // per point, 11 bytes with CRLF for "(140,128)", so 1024 points give 11264 bytes.
    FdrRawDump.set(1, 0);
    feed(0, 140);
    FdrRawDump.set(0, 0);
    std::vector<plat::DeviceEntry> entries;
    ASSERT_TRUE(device->list("\\kzo", "FDR*_80K.txt", entries).ok());
    ASSERT_EQ(entries.size(), 1u);
    std::vector<std::uint8_t> text;
    ASSERT_TRUE(device->readFile("\\kzo\\" + entries[0].name, text).ok());
    EXPECT_EQ(std::string(text.begin(), text.begin() + 11), "(140,128)\r\n");
    EXPECT_EQ(text.size(), 1024u * 11);
}
