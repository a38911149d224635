/*
 * Checks two simulated boards through the replies of handle(code, data). The PBX board reassembles
 * a decoder uploaded in numbered blocks and reports the new phone system only after release from
 * reset; it also ships fixed audio and channel settings. On the SMC board, volume 0 mutes, and the
 * battery drains down to 0 and no further.
 */
#include "sim/PbxBoard.h"
#include "sim/SmcBoard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes block(std::uint8_t number, std::uint8_t fill) {
    // One block number byte, then the block's fill; the checks below take a block's data as 1024
    // bytes.
    Bytes b(1 + sim::PbxBoard::kDecoderBlockSize, fill);
    b[0] = number;
    return b;
}

TEST(PbxBoard, ReassemblesDecoderBlocksAndReportsItAfterAReset) {
    sim::PbxBoard pbx;
    EXPECT_EQ(pbx.phoneSystem(), (std::array<std::uint8_t, 3>{22, 1, 0}));
    Bytes first = block(0, 0x11);
    // After the reset these first two data bytes become the first two entries of the phone system.
    first[1] = 2, first[2] = 6; // manufacturer and model of the decoder
    // Each acknowledgement is the block number followed by 0.
    EXPECT_EQ(pbx.handle(30, first)->data, (Bytes{0, 0}));
    EXPECT_EQ(pbx.handle(30, block(1, 0x22))->data, (Bytes{1, 0}));
    EXPECT_EQ(pbx.handle(30, block(1, 0x23))->data, (Bytes{1, 0})); // sent again: replaces itself
    // Block 5 is not kept, so the upload stops at block 2, giving three blocks.
    EXPECT_EQ(pbx.handle(30, block(5, 0x55))->data, (Bytes{5, 0})); // out of order: acknowledged, not kept
    EXPECT_EQ(pbx.handle(30, block(2, 0x33))->data, (Bytes{2, 0}));
    const Bytes uploaded = pbx.uploadedDecoder();
    ASSERT_EQ(uploaded.size(), 3u * 1024u);
    // The upload begins with block 0's data, so its first byte is the 2 set above.
    EXPECT_EQ(uploaded[0], 2);
    EXPECT_EQ(uploaded[1024], 0x23);
    EXPECT_EQ(uploaded[2048], 0x33);
    EXPECT_EQ(pbx.phoneSystem()[0], 22); // still the old decoder until it restarts
    pbx.releaseFromReset();
    EXPECT_EQ(pbx.phoneSystem(), (std::array<std::uint8_t, 3>{2, 6, 0}));
    EXPECT_EQ(pbx.handle(17, {})->data, (Bytes{2, 6, 0}));

    // Block 0 again starts a new upload, so the count drops back to 1.
    EXPECT_EQ(pbx.handle(30, block(0, 0x77))->data, (Bytes{0, 0})); // a new decoder starts over
    EXPECT_EQ(pbx.decoderBlocksReceived(), 1u);
}

TEST(PbxBoard, AudioByteAndChannelsStartAsTheBoardShipsThem) {
    sim::PbxBoard pbx;
    EXPECT_EQ(pbx.handle(23, {})->data, (Bytes{0x22}));
    EXPECT_EQ(pbx.handle(21, {})->data, (Bytes{0, 1}));
}

TEST(SmcBoard, VolumeMutesAndTheBatteryDrains) {
    sim::SmcBoard smc;
    // Code 28 sets the volume and echoes it.
    EXPECT_EQ(smc.handle(28, Bytes{9})->data, (Bytes{9}));
    EXPECT_EQ(smc.handle(28, Bytes{0})->data, (Bytes{0}));
    // Volume 0 mutes but volume() keeps the last nonzero 9, while code 29 reports 0.
    EXPECT_TRUE(smc.muted());
    EXPECT_EQ(smc.volume(), 9);
    EXPECT_EQ(smc.handle(29, {})->data, (Bytes{0}));
    // Any nonzero volume lifts the mute.
    EXPECT_EQ(smc.handle(28, Bytes{3})->data, (Bytes{3}));
    EXPECT_FALSE(smc.muted());

    smc.setPowerStatus(1, 50, 0, 4000);
    // Byte 3 of the code 3 report is the battery level set here.
    EXPECT_EQ(smc.handle(3, {})->data.at(3), 50);
    // With a drain of 1 ms the level drops within 20 ms; another 80 ms takes it to 0, where it
    // stays.
    smc.setBatteryDrain(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::uint8_t drained = smc.handle(3, {})->data.at(3);
    EXPECT_LT(drained, 50);
    smc.setBatteryDrain(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_EQ(smc.handle(3, {})->data.at(3), 0); // empty, never below
}

} // namespace
