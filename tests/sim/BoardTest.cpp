#include "sim/AnalogBoard.h"
#include "sim/FirmwareIdentity.h"
#include "sim/PbxBoard.h"
#include "sim/SmcBoard.h"

#include <gtest/gtest.h>

#include <string>

using Bytes = std::vector<std::uint8_t>;

namespace {
std::string text(const std::optional<sim::Reply>& r) {
    return r ? std::string(r->data.begin(), r->data.end()) : "";
}
} // namespace

TEST(FirmwareIdentity, KeepsTheFixedLayout) {
    EXPECT_EQ(sim::FirmwareIdentity("AUC", 'A', 1, 3, "1206150930").text(),
              "AUC 000 000 1.03 1206150930 A01 ");
    sim::FirmwareIdentity odd("LONGNAME", 'B', 12, 345, "12");
    const std::string t = odd.text();
    ASSERT_EQ(t.size(), 32u);
    EXPECT_EQ(t.substr(0, 4), "LON ");
    EXPECT_EQ(t[28], 'B');
}

TEST(Board, IdentificationAnswersWithTheTextTheRequestAsksFor) {
    sim::AnalogBoard analog;
    const Bytes none, app{1}, boot{0};
    EXPECT_EQ(text(analog.handle(1, none))[28], 'A');
    EXPECT_EQ(text(analog.handle(1, app))[28], 'A');
    EXPECT_EQ(text(analog.handle(1, boot))[28], 'B');
    EXPECT_EQ(text(analog.handle(1, none)).substr(0, 3), "AUC");
    // Into the boot loader: the plain identity query now names it.
    ASSERT_TRUE(analog.handle(2, Bytes{0xBB}));
    EXPECT_EQ(text(analog.handle(1, none))[28], 'B');
    EXPECT_EQ(analog.handle(3, none)->data, Bytes{1});
    ASSERT_TRUE(analog.handle(2, Bytes{0xAA}));
    EXPECT_EQ(text(analog.handle(1, none))[28], 'A');
    // The SMC switches by its power control, and its replies carry the power status.
    sim::SmcBoard smc;
    const auto status = smc.handle(2, Bytes{0xBB});
    ASSERT_TRUE(status);
    EXPECT_EQ(status->data.size(), 7u);
    EXPECT_EQ(text(smc.handle(1, none))[28], 'B');
}

TEST(Board, DefaultRepliesEchoSetUpsAndAnswerQueriesWithTheState) {
    sim::AnalogBoard analog;
    const Bytes none;
    // A set-up comes back byte for byte, with the same code; the query then reports it.
    const Bytes mode{0x81, 0x05};
    const auto set = analog.handle(36, mode);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->code, 36);
    EXPECT_EQ(set->data, mode);
    const auto query = analog.handle(37, none);
    ASSERT_TRUE(query);
    EXPECT_EQ(query->code, 37);
    EXPECT_EQ(query->data, mode);
    // A query before any set-up carries the shortest reply the host takes.
    EXPECT_EQ(analog.handle(75, none)->data.size(), 16u);
    // A set-up shorter than that reply is padded from the state, never sent short.
    EXPECT_EQ(analog.handle(28, Bytes{3, 1, 2})->data, (Bytes{3, 1, 2, 0, 0, 0, 0}));
    // Where an echo would not be a reply the host takes, the reply keeps its own layout.
    EXPECT_EQ(analog.handle(46, Bytes{0, 0, 3, 0xE8})->data.size(), 1u);
    // Codes the host refuses get no reply; silence stops every reply but still counts the request.
    EXPECT_FALSE(analog.handle(22, none));
    EXPECT_FALSE(analog.handle(99, none));
    EXPECT_EQ(analog.unknownRequests(), 2u);
    analog.setSilent(true);
    EXPECT_FALSE(analog.handle(37, none));
    EXPECT_EQ(analog.framesReceived(), 8u);
}

TEST(Board, BlockStoresReadBackWhatWasWritten) {
    sim::SmcBoard smc;
    ASSERT_TRUE(smc.handle(66, Bytes{0x01, 0x10, 0xAB, 0xCD}));
    EXPECT_EQ(smc.handle(67, Bytes{0x01, 0x10, 2})->data, (Bytes{0x01, 0x10, 0xAB, 0xCD}));
    sim::AnalogBoard analog;
    ASSERT_TRUE(analog.handle(18, Bytes{3, 0x00, 0x20, 9, 8}));
    EXPECT_EQ(analog.handle(19, Bytes{3, 0x00, 0x20, 0x00, 0x02})->data, (Bytes{3, 0x00, 0x20, 9, 8}));
    sim::PbxBoard pbx;
    ASSERT_TRUE(pbx.handle(34, Bytes{0x03, 0xFF, 0x42}));
    // A read running off the end of the image is cut to the image.
    EXPECT_EQ(pbx.handle(35, Bytes{0x03, 0xFF, 0x00, 0x10})->data, (Bytes{0x03, 0xFF, 0x42}));
    // Flash: the application refuses erase and write (status 1); in the boot loader the erase reports
    // the address and status 0, a write the record's address and status 0, and the image holds it.
    EXPECT_EQ(pbx.handle(6, Bytes{0x01, 0x02, 0x03, 4})->data, (Bytes{1, 2, 3, 1}));
    EXPECT_EQ(pbx.handle(8, Bytes{0x00, 0x00, 0x01, 0xAA})->data, (Bytes{0x00, 0x00, 0x01, 1}));
    ASSERT_TRUE(pbx.handle(2, Bytes{0xBB}));
    EXPECT_EQ(pbx.handle(3, Bytes{})->data, (Bytes{1}));
    EXPECT_EQ(pbx.handle(6, Bytes{0x01, 0x02, 0x03, 4})->data, (Bytes{1, 2, 3, 0}));
    EXPECT_EQ(pbx.handle(7, Bytes{})->data, (Bytes{1, 2, 3, 0}));
    EXPECT_EQ(pbx.handle(8, Bytes{0x00, 0x00, 0x01, 0xAA, 0xBB})->data, (Bytes{0x00, 0x00, 0x01, 0}));
    EXPECT_EQ(pbx.bootLoaderProgram().image(), (Bytes{0x00, 0xAA, 0xBB}));
    ASSERT_TRUE(pbx.handle(2, Bytes{0xAA}));
    EXPECT_FALSE(pbx.inBootLoader());
}

TEST(Board, SmcClockKeepsTheTimeItWasSet) {
    sim::SmcBoard smc;
    // second, minute, hour, weekday, day, month, year in BCD: Friday 2026-01-02 03:04:05.
    const Bytes set{0x05, 0x04, 0x03, 0x06, 0x02, 0x01, 0x26};
    ASSERT_TRUE(smc.handle(42, set));
    const Bytes now = smc.handle(43, Bytes{})->data;
    ASSERT_EQ(now.size(), 7u);
    EXPECT_EQ(Bytes(now.begin() + 1, now.end()), Bytes(set.begin() + 1, set.end()));
}
