/*
 * Tests the PBX board models over a `CapturingLink`, feeding reply frames as the reader thread
 * would. It covers channel selection, the phone-system table built from decoder files on a
 * temporary device root, and block upload. A report carries two id bytes and a variant byte.
 */
#include "core/boards/pbx/PbxChannelSelect.h"
#include "core/boards/pbx/PbxFileUpload.h"
#include "core/boards/pbx/PhoneSystemTable.h"

#include "tests/core/boards/DeviceRootFixture.h"
#include "tests/core/boards/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using boards_test::CountingObserver;
using boards_test::feed;
using testlinks::Bytes;
using PbxLink = testlinks::CapturingLink<AnalogPbxComm>;

TEST(PbxChannelSelect, OneByteReplyIsRefused) {
    PbxLink link;
    PbxChannelSelect channels(link);
    // A one-byte code-20 reply is refused, while a two-byte code-21 frame fed through the link
    // sets both channels.
    EXPECT_EQ(channels.parse(20, 1, Bytes{3}.data()), 0);
    feed(link, "HCP", 21, {1, 2});
    std::uint8_t a = 0, b = 0;
    channels.get(&a, &b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

using PhoneSystemTableTest = boards_test::DeviceRoot;

TEST_F(PhoneSystemTableTest, WithoutFilesEveryReportSelectsNothing) {
    PbxLink link;
    PhoneSystemTable table(link);
    EXPECT_EQ(table.count(), 0);
    // The reported id bytes are kept even when no entry matches them.
    feed(link, "HCP", 17, {22, 1, 0});
    EXPECT_EQ(table.currentIndex(), -1);
    EXPECT_EQ(table.current(), nullptr);
    std::uint8_t m = 0, mo = 0;
    table.reported(&m, &mo, nullptr);
    EXPECT_EQ(m, 22);
    EXPECT_EQ(mo, 1);
}

TEST_F(PhoneSystemTableTest, ReportsSelectEntriesAndTakeTheirVariant) {
    writeDevice("\\kzo\\f1024052.ngx", {2, 6});
    writeDevice("\\kzo\\f1024026.ngx", {22, 1});
    PbxLink link;
    PhoneSystemTable table(link);
    ASSERT_EQ(table.count(), 2);
    CountingObserver seen;
    table.attach(&seen, 1, 0);
    // The first report selects the entry and notifies. Repeating it does not notify, each change
    // of the variant byte alone does, and an unknown id clears the selection.
    feed(link, "HCP", 17, {2, 6, 0});
    ASSERT_NE(table.current(), nullptr);
    EXPECT_EQ(table.current()->longName(), "Avaya Definity Console302");
    EXPECT_EQ(seen.count.load(), 1);
    feed(link, "HCP", 17, {2, 6, 0}); // no change
    EXPECT_EQ(seen.count.load(), 1);
    feed(link, "HCP", 17, {2, 6, 3});
    EXPECT_EQ(table.current()->variant(), 3);
    EXPECT_EQ(seen.count.load(), 2);
    feed(link, "HCP", 17, {2, 6, 4});
    EXPECT_EQ(table.current()->variant(), 4);
    EXPECT_EQ(seen.count.load(), 3);
    feed(link, "HCP", 17, {9, 9, 4});
    EXPECT_EQ(table.currentIndex(), -1);
    table.detach(&seen);
}

TEST(PbxFileUpload, BlockTwoHundredFiftyFiveIsNotAnsweredByThePlaceholder) {
    PbxLink link;
    PbxFileUpload upload(link);
    const Bytes data(10, 0xAB);
    // A zero length sends nothing and returns 0.
    EXPECT_EQ(upload.sendBlock(0, 0, data.data(), 1, nullptr), 0);
    EXPECT_TRUE(link.sent().empty());

    // The status is set to 255, the same number as the block, yet with no reply fed the send still
    // returns 0.
    upload.setStatus(255, 0, 0);
    EXPECT_EQ(upload.sendBlock(255, data.size(), data.data(), 1, nullptr), 0); // silent board
    const auto sent = link.sent();
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_EQ(sent[0].size(), 3u + 1u + 2u + 1025u + 1u); // address, code, length, block and data, sum
    EXPECT_EQ(sent[0][3], 30);
    EXPECT_EQ(sent[0][6], 255);
    EXPECT_EQ(sent[0][7], 0xAB);
    EXPECT_EQ(sent[0][16], 0xAB);
    EXPECT_EQ(sent[0][17], 0); // zeros after the data

    // This send blocks waiting for its answer, so it runs on another thread. The main thread waits
    // until its frame is out, then feeds a code-30 reply for block 255.
    auto acked = std::async(std::launch::async,
                            [&] { return upload.sendBlock(255, data.size(), data.data(), 3, nullptr); });
    while (link.sent().size() < 3)
        std::this_thread::yield();
    feed(link, "HCP", 30, {255, 0});
    EXPECT_EQ(acked.get(), 1);
}

} // namespace
