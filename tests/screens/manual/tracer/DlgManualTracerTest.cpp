#include "tests/screens/manual/classify/SimScreenFixture.h"

#include "screens/manual/tracer/DlgManualTracer.h"

#include "core/model/ActiveTestKind.h"
#include "ui/DlgBase.h"

class DlgManualTracerTest : public simscreen_test::SimScreenTest<DlgManualTracer> {
protected:
    std::vector<std::uint8_t> setup() { return sim.analog().state(32); }
    std::size_t setupsReceived() {
        std::size_t n = 0;
        for (const sim::FrameLogEntry& e : sim.frameLog().entries())
            n += e.board == "AUC" && e.code == 32 && e.direction == sim::FrameLogEntry::Direction::ToBoard;
        return n;
    }
    bool boardHas(std::uint8_t flags, std::uint8_t power) {
        const auto s = setup();
        return s.size() >= 7 && s[0] == flags && s[3] == power;
    }
};

TEST(DlgManualTracerText, PowerReadOutAndKnobSteps) {
    EXPECT_EQ(DlgManualTracer::powerText(128), "50.1 %");
    EXPECT_EQ(DlgManualTracer::powerText(0), "0.0 %");
    EXPECT_EQ(DlgManualTracer::powerText(255), "100.0 %");
    EXPECT_EQ(DlgManualTracer::powerAfterKnob(100, -1), 100) << "-1 step moves nothing";
    EXPECT_EQ(DlgManualTracer::powerAfterKnob(100, -3), 99);
    EXPECT_EQ(DlgManualTracer::powerAfterKnob(100, 1), 101);
    EXPECT_EQ(DlgManualTracer::powerAfterKnob(100, 4), 102);
    EXPECT_EQ(DlgManualTracer::powerAfterKnob(254, 10), 255);
    EXPECT_EQ(DlgManualTracer::powerAfterKnob(2, -10), 0);
    EXPECT_EQ(NljdLevelCtrl::valueAt(-5, 0, 100), 255);
    EXPECT_EQ(NljdLevelCtrl::valueAt(100, 0, 100), 0);
    EXPECT_EQ(NljdLevelCtrl::valueAt(50, 0, 100), 127);
    EXPECT_EQ(NljdLevelCtrl::valueAt(3, 3, 3), 0) << "a bar without height";
}

TEST_F(DlgManualTracerTest, ComesUpIdleAndRunsTheTransmitterAsTheOperatorSetsIt) {
    EXPECT_EQ(screen->itemText(DlgBase::kTitleId), "Line Tracer");
    EXPECT_EQ(screen->itemText(DlgManualTracer::T::kHintId), DlgManualTracer::kHint);
    EXPECT_EQ(ActiveTestKind.get(), DlgManualTracer::kTestKind);
    EXPECT_TRUE(boardHas(160, 0)) << "reset leaves the transmitter idle";
    EXPECT_EQ(sim.analog().state(36)[0], (0x02 & 0xC7) | 0x08);

    // Key 5 sets the level 40 and is not passed on.
    EXPECT_TRUE(screen->consumesKey(5, 1));
    EXPECT_EQ(screen->level(), 40);

    auto* tone = dynamic_cast<plat::CheckBox*>(screen->item(DlgManualTracer::T::kToneId));
    ASSERT_NE(tone, nullptr);
    tone->setCheck(true); // idle: only the box changes
    command(DlgManualTracer::T::kToneId, plat::BN_CLICKED);
    EXPECT_FALSE(screen->tone());
    clickStart();
    ASSERT_TRUE(running());
    ASSERT_TRUE(guitest::pumpUntil([&] { return boardHas(242, 0); }));
    EXPECT_EQ(setup()[4], 128) << "the tone";
    EXPECT_EQ(setup()[5], 40);

    // Touching the bar half way up, then the knob.
    const plat::Rect bar = screen->powerBar().clientRect();
    screen->powerBar().onLButtonDown({bar.width() / 2, bar.height() / 2});
    screen->powerBar().onLButtonUp({bar.width() / 2, bar.height() / 2});
    const std::uint8_t touched = screen->powerValue().get();
    EXPECT_NEAR(touched, 127, 2);
    ASSERT_TRUE(guitest::pumpUntil([&] { return boardHas(242, touched); }));
    EXPECT_TRUE(screen->onKnob(2));
    EXPECT_EQ(screen->powerValue().get(), touched + 1);
    screen->onKnob(-1);
    EXPECT_EQ(screen->powerValue().get(), touched + 1) << "-1 step moves nothing";
    ASSERT_TRUE(guitest::pumpUntil([&] { return boardHas(242, 128); }));
    guitest::pumpFor(20);
    EXPECT_EQ(screen->itemText(DlgManualTracer::T::kPowerTextId), "50.1 %");
    savePng("manual_tracer_running.png");

    // Nothing changes: nothing is sent (the board counts what reached it).
    const std::size_t sent = setupsReceived();
    guitest::pumpFor(5 * static_cast<int>(TracerPass::kPeriodMs));
    EXPECT_EQ(setupsReceived(), sent);

    clickStart(); // Stop
    ASSERT_TRUE(waitIdle(10000));
    // The body idles the transmitter after the stop, which does not wait for it.
    EXPECT_TRUE(guitest::pumpUntil([&] { return boardHas(160, 0); })) << "stopped: idle";
    EXPECT_TRUE(screen->screenChangeAllowed());
    EXPECT_TRUE(guitest::pumpUntil([&] { return setup()[0] == 0; })) << "left: off, once the screen is away";
}

// Left while the analog board is silent: the body's idle and the screen's transmitter off are cut by
// the leave-taking's bound. The transmitter off is owed: it reaches the board once the board answers.
TEST_F(DlgManualTracerTest, ATransmitterOffTheBoundCutReachesTheBoardOnceItAnswersAgain) {
    clickStart();
    ASSERT_TRUE(running());
    ASSERT_TRUE(guitest::pumpUntil([&] { return setup()[0] != 0 && setup()[0] != 160; })) << "transmitting";
    sim.analog().setSilent(true);
    clickStart(); // Stop
    EXPECT_TRUE(screen->screenChangeAllowed());
    ASSERT_TRUE(guitest::pumpUntil([&] { return !screen->boardRequests().busy(); }, 20000));
    ASSERT_NE(setup()[0], 0) << "the silent board was switched off";

    sim.analog().setSilent(false);
    Device::instance().lineBias.query(1, nullptr); // as the keep-alive asks a quiet board: heard again
    EXPECT_TRUE(guitest::pumpUntil([&] { return setup()[0] == 0; }, 20000))
        << "the transmitter stayed on: " << int(setup()[0]);
    EXPECT_TRUE(guitest::pumpUntil([&] { return !screen->boardRequests().busy(); }, 20000));
}
