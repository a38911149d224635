/*
 * Tests request and reply objects of the analog and PBX boards against a `CapturingLink`, which
 * records each frame sent and takes reply frames fed into its buffer. `LinkFixture` can run a
 * board thread that waits until a given number of frames have gone out and then feeds one reply,
 * so a blocking request can be answered from another thread. `TearDown` joins that thread.
 */
#include "core/boards/analog/AnalogByteBlock.h"
#include "core/boards/analog/AnalogFDRBlock.h"
#include "core/boards/analog/AnalogFDRBlockRead.h"
#include "core/boards/shared/BootControl.h"
#include "core/boards/shared/FlashErase.h"
#include "core/boards/shared/FlashWrite.h"
#include "core/boards/shared/GenericReplies.h"
#include "core/boards/analog/PbxResetControl.h"

#include "tests/core/boards/ModelTestSupport.h"
#include "tests/core/comm/TestLinks.h"

#include <gtest/gtest.h>

#include <thread>

using namespace testlinks;

namespace {

struct LinkFixture : ::testing::Test {
    CapturingLink<AnalogPbxComm> link;
    std::thread board;
    void TearDown() override {
        if (board.joinable()) board.join();
    }
    void reply(const char* from, std::uint8_t code, const Bytes& data) {
        const Bytes f = frame(from, code, data);
        link.addToCommBuffer(f.data(), f.size());
    }
    // The board answers once the request's nth frame has gone out.
    void answerAfter(std::size_t sends, const char* from, std::uint8_t code, Bytes data) {
        // Assigning to a joinable `std::thread` calls `std::terminate`, so any earlier board
        // thread is joined first.
        if (board.joinable()) board.join();
        board = std::thread([this, sends, from, code, data] {
            // Spins on the count of sent frames, so the reply is fed only after the request's
            // frame has gone out.
            while (link.sent().size() < sends)
                std::this_thread::yield();
            reply(from, code, data);
        });
    }
};

} // namespace

TEST_F(LinkFixture, RequestsSendTheirFrames) {
    BootControl analogBoot(link, AnalogPbxComm::kAnalogBoard);
    BootControl pbxBoot(link, AnalogPbxComm::kPbxBoard);
    FlashErase erase(link, AnalogPbxComm::kAnalogBoard);
    PbxResetControl reset(link);
    // Each call returns 1 although no reply is fed. The expected frames show erase's address
    // 0x012345 sent high byte first, followed by the count 3.
    EXPECT_EQ(analogBoot.set(0, 0, nullptr), 1);
    EXPECT_EQ(pbxBoot.set(1, 0, nullptr), 1);
    EXPECT_EQ(erase.erase(0x012345, 3, 0, nullptr), 1);
    EXPECT_EQ(reset.write(128, 0, nullptr), 1);
    const std::vector<Bytes> expected = {frame("AUH", 2, {0xAA}), frame("PBH", 2, {0xBB}),
                                         frame("AUH", 6, {0x01, 0x23, 0x45, 3}), frame("AUH", 60, {128})};
    EXPECT_EQ(link.sent(), expected);
}

TEST_F(LinkFixture, FlashWriteMatchesOnTheAddress) {
    FlashWrite write(link, AnalogPbxComm::kPbxBoard);
    const Bytes record = {0x01, 0x00, 0x40, 0xDE, 0xAD};
    EXPECT_EQ(write.write(record.data(), 3, 3, nullptr), 0); // too short: nothing sent
    EXPECT_TRUE(link.sent().empty());
    // The first answer carries address 0x01003F, which does not match the record's leading bytes
    // 0x01 0x00 0x40 and costs one try. The matching answer follows the second frame, so the write
    // succeeds within 3 tries and `address()` reports 0x010040.
    board = std::thread([this] {
        while (link.sent().size() < 1)
            std::this_thread::yield();
        reply("HCP", 8, {0x01, 0x00, 0x3F, 0}); // another record's answer costs a try
        while (link.sent().size() < 2)
            std::this_thread::yield();
        reply("HCP", 8, {0x01, 0x00, 0x40, 0});
    });
    EXPECT_EQ(write.write(record.data(), record.size(), 3, nullptr), 1);
    EXPECT_EQ(link.sent()[0], frame("PBH", 8, record));
    EXPECT_EQ(write.address(), 0x010040u);
}

TEST_F(LinkFixture, FdrBlocksWriteAndRead) {
    AnalogFDRBlock block(link);
    AnalogFDRBlockRead read(link);
    const Bytes data(100, 7);
    // A zero length sends nothing and returns 0.
    EXPECT_EQ(block.write(3, 0, data.data(), 0, nullptr), 0);
    EXPECT_EQ(block.write(3, data.size(), data.data(), 0, nullptr), 1);
    ASSERT_EQ(link.sent().size(), 1u);
    const Bytes sent = link.sent()[0];
    // The frame is 3 address bytes, a code, 2 length bytes, the block index, 1024 data bytes
    // zero-padded after the data, and one sum byte. So byte 6 is the index, byte 106 is the last
    // of the 100 data bytes, and byte 107 is the first pad.
    ASSERT_EQ(sent.size(), 3u + 1 + 2 + 1025 + 1);
    EXPECT_EQ(sent[6], 3);
    EXPECT_EQ(sent[7 + 99], 7);
    EXPECT_EQ(sent[7 + 100], 0);

    Bytes reply(1025, 0x21);
    reply[0] = 4;
    // A read reply is an index byte followed by exactly 1024 data bytes; a 1026-byte reply is
    // refused.
    EXPECT_EQ(read.parse(71, 1025, reply.data()), 1);
    Bytes tooLong(1026, 1);
    EXPECT_EQ(read.parse(71, 1026, tooLong.data()), 0);
    std::uint8_t index;
    std::array<std::uint8_t, 1024> got;
    EXPECT_EQ(read.get(index, got), 1024u);
    EXPECT_EQ(index, 4);

    // The store's reader: the block counts only with its own index and all 1,024 bytes.
    auto reader = read.blockReader(1, nullptr);
    FdrCalibrationStore::Block out;
    // Waits for one frame beyond those already sent, which is the reader's own request, before
    // replying with block 4.
    answerAfter(link.sent().size() + 1, "HCA", 71, reply);
    EXPECT_TRUE(reader(4, out));
    EXPECT_EQ(out[0], 0x21);
    // Index 5 is right, but only 512 data bytes follow, so the reader reports failure.
    Bytes shortBlock(513, 0x21);
    shortBlock[0] = 5;
    answerAfter(link.sent().size() + 1, "HCA", 71, shortBlock);
    EXPECT_FALSE(reader(5, out));
}

TEST_F(LinkFixture, SenseLinesTakeEightOrNineBytes) {
    AnalogByteBlock sense(link, {23}, 23, 9, 8);
    boards_test::CountingObserver counter;
    sense.attach(&counter, 0, 0);
    // Code 22 and a 7-byte block are refused. An 8-byte block is taken with byte 8 read as 0, and
    // a 9-byte block fills byte 8.
    EXPECT_EQ(sense.parse(22, 9, Bytes(9, 1).data()), 0);
    EXPECT_EQ(sense.parse(23, 7, Bytes(7, 1).data()), 0);
    EXPECT_EQ(sense.parse(23, 8, Bytes{0, 250, 1, 2, 3, 4, 5, 6}.data()), 1);
    EXPECT_EQ(sense.get(1), 250);
    EXPECT_EQ(sense.get(8), 0);
    EXPECT_EQ(sense.parse(23, 9, Bytes{0, 250, 1, 2, 3, 4, 5, 6, 0xFF}.data()), 1);
    EXPECT_EQ(sense.get(8), 0xFF);
    EXPECT_EQ(counter.count, 2); // once per changed block
    EXPECT_EQ(sense.parse(23, 9, Bytes{0, 250, 1, 2, 3, 4, 5, 6, 0xFF}.data()), 1);
    EXPECT_EQ(counter.count, 2);
    sense.detach(&counter);
}

TEST_F(LinkFixture, IgnoredAndRefusedCodes) {
    // After `install`, code 64 is taken from the analog board but refused from the PBX board, and
    // code 37 is taken from the PBX board.
    GenericReplies::install(link);
    EXPECT_EQ(link.replies(AnalogPbxComm::kAnalogBoard).parse(64, 2, Bytes{1, 2}.data()), 1);
    EXPECT_EQ(link.replies(AnalogPbxComm::kPbxBoard).parse(37, 2, Bytes{1, 2}.data()), 1);
    EXPECT_EQ(link.replies(AnalogPbxComm::kPbxBoard).parse(64, 2, Bytes{1, 2}.data()), 0);
    BootControl boot(link, AnalogPbxComm::kAnalogBoard);
    EXPECT_EQ(link.replies(AnalogPbxComm::kAnalogBoard).parse(3, 0, nullptr), 1); // no data needed
    EXPECT_EQ(boot.get(), 0);
}
