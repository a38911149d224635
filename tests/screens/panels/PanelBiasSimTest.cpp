// The backlight and line-bias panels over the in-process simulator: each slider, check, radio and
// button writes its board command and the simulator's state follows; a write the board does not answer
// leaves the control showing the board's value; the knob moves the focused slider. Screens are saved as
// PNG files.

#include "tests/screens/panels/PanelSimFixture.h"

#include "screens/panels/PanelBacklight.h"
#include "screens/panels/PanelLineBias.h"

#include "core/comm/AnalogPbxComm.h"
#include "core/model/EventIds.h"

#include <functional>

namespace {

class BiasPanelsSim : public panels_test::PanelSim<> {
protected:
    // The backlight panel's settings go from its request queue: the condition, once the last has ended.
    static bool settled(PanelBacklight& panel, const std::function<bool()>& condition) {
        return guitest::pumpUntil([&] { return !panel.sending() && condition(); });
    }
    // The bias the simulated board holds: mode, level, min, max, frequency, trip.
    std::vector<int> boardBias() const {
        const sim::Board::Bytes s = sim.analog().state(24);
        if (s.size() < 7) return {};
        return {s[0], s[1], s[2], s[3], s[4] << 8 | s[5], s[6]};
    }
};

TEST_F(BiasPanelsSim, BacklightSliderSetsTheBoardAndFollowsIt) {
    ASSERT_EQ(device().backlight.query(2, nullptr), 1);
    PanelBacklight panel(&main);
    ASSERT_TRUE(panel.create());
    panel.reset();
    panel.show();
    guitest::pumpFor(30);
    EXPECT_EQ(panel.slider().getPos(), 255 - sim.smc().backlight());

    // Dragged to the top: full brightness.
    drag(panel.slider(), 0);
    EXPECT_TRUE(settled(panel, [&] { return sim.smc().backlight() == 255; }));
    // A page step carries no position: the slider's own one (5) is sent.
    step(panel.slider(), QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(panel.slider().getPos(), 5);
    EXPECT_TRUE(settled(panel, [&] { return sim.smc().backlight() == 250; }));

    // The board's own change moves the slider.
    ASSERT_EQ(device().backlight.set(10, 2, nullptr), 1);
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel.slider().getPos() == 245; }));

    // A silent board: the drag is not confirmed and the slider goes back to the board's level.
    sim.smc().setSilent(true);
    drag(panel.slider(), 100);
    EXPECT_TRUE(settled(panel, [&] { return panel.slider().getPos() == 245; }));
    sim.smc().setSilent(false);

    // The knob: a third of its steps on the focused slider, rounded up; -2 moves nothing.
    panel.slider().setFocus();
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel.slider().hasFocus(); }));
    EXPECT_TRUE(panel.onKnob(-2));
    EXPECT_EQ(panel.slider().getPos(), 245);
    EXPECT_TRUE(panel.onKnob(4));
    EXPECT_EQ(panel.slider().getPos(), 247);
    EXPECT_TRUE(settled(panel, [&] { return sim.smc().backlight() == 8; }));
    EXPECT_TRUE(panel.onKnob(-6));
    EXPECT_TRUE(settled(panel, [&] { return sim.smc().backlight() == 10; }));
    // Level 0 puts the slider at the bottom.
    ASSERT_EQ(device().backlight.set(0, 2, nullptr), 1);
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel.slider().getPos() == 255; }));
    panel.grabImage().save(QString::fromStdString(outDir() + "/panel_backlight.png"));
}

TEST_F(BiasPanelsSim, LineBiasWritesEachControlAndKeepsChangesWhileOff) {
    command("bias off");
    ASSERT_EQ(device().lineBias.query(2, nullptr), 1);
    PanelLineBias panel(&main);
    ASSERT_TRUE(panel.create());
    panel.reset();
    panel.show();
    guitest::pumpFor(30);
    EXPECT_FALSE(panel.onCheck().getCheck());

    // Off: DC selected and the DC slider moved; nothing reaches the board until "On".
    click(panel.dcRadio());
    EXPECT_TRUE(panel.dcSlider().isVisible());
    EXPECT_FALSE(panel.acSlider().isVisible());
    EXPECT_FALSE(panel.frequencySlider().isVisible());
    const std::size_t before = framesTo("AUH", 24);
    drag(panel.dcSlider(), 40);
    EXPECT_EQ(framesTo("AUH", 24), before);
    EXPECT_EQ(device().lineBias.getDcLevel(), 40);
    // The writes go from the panel's request queue: each is checked once it has ended.
    const auto writesEnd = [&] { return guitest::pumpUntil([&] { return !panel.sending(); }, 60000); };
    click(panel.onCheck());
    ASSERT_TRUE(writesEnd());
    EXPECT_EQ(boardBias().at(0), 1);
    EXPECT_EQ(boardBias().at(1), 40);
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel.onCheck().getCheck(); }));

    // On: "0" sends the zero point, a page step the slider's own position.
    click(panel.zeroButton());
    ASSERT_TRUE(writesEnd());
    EXPECT_EQ(boardBias().at(1), 128);
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel.dcSlider().getPos() == 128; }));
    step(panel.dcSlider(), QAbstractSlider::SliderPageStepSub);
    EXPECT_TRUE(guitest::pumpUntil([&] { return boardBias().at(1) == 123; })); // one try: its answer may come late

    // AC: the kept power 128 goes out as 129, the slider at its bottom; then power and frequency.
    click(panel.acRadio());
    ASSERT_TRUE(writesEnd());
    EXPECT_EQ(boardBias().at(0), 2);
    EXPECT_EQ(boardBias().at(1), 129);
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel.acSlider().isVisible(); }));
    EXPECT_FALSE(panel.dcSlider().isVisible());
    EXPECT_EQ(panel.acSlider().getPos(), 255);
    step(panel.acSlider(), QAbstractSlider::SliderPageStepSub);
    EXPECT_TRUE(guitest::pumpUntil([&] { return boardBias().at(1) == 134; })); // one try: its answer may come late
    drag(panel.frequencySlider(), 94);
    EXPECT_TRUE(guitest::pumpUntil([&] { return boardBias().at(4) == 100; })); // one try: its answer may come late
    EXPECT_EQ(boardBias().at(1), 134);
    guitest::pumpFor(30);
    panel.grabImage().save(QString::fromStdString(outDir() + "/panel_line_bias_ac.png"));

    // "0" with the bias on sends DC 128 even in AC mode.
    click(panel.zeroButton());
    ASSERT_TRUE(writesEnd());
    EXPECT_EQ(boardBias().at(0), 1);
    EXPECT_EQ(boardBias().at(1), 128);
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel.dcSlider().isVisible(); }));

    // A silent board: the drag is not confirmed and the slider shows the board's level again.
    sim.analog().setSilent(true);
    drag(panel.dcSlider(), 10);
    ASSERT_TRUE(writesEnd());
    EXPECT_EQ(panel.dcSlider().getPos(), 128);
    sim.analog().setSilent(false);
    // The board speaks again (its bias report, unchanged); the host hears it before the knob's one-try
    // write, which a board still taken for silent is given only a moment to answer.
    command("bias dc 128");
    ASSERT_TRUE(guitest::pumpUntil([] { return AnalogPbxComm::instance().answers(AnalogPbxComm::kAnalogBoard); }));

    // The knob: a quarter of its steps on the focused slider; one step down moves nothing.
    panel.dcSlider().setFocus();
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel.dcSlider().hasFocus(); }));
    EXPECT_TRUE(panel.onKnob(-3));
    EXPECT_EQ(panel.dcSlider().getPos(), 128);
    // Five steps move it to 130 and write that once. An answer that comes after the one try's wait
    // puts the slider back to the level the host knows, until the board's answer brings the new one.
    EXPECT_TRUE(panel.onKnob(5));
    EXPECT_TRUE(guitest::pumpUntil([&] { return boardBias().at(1) == 130; }));
    EXPECT_TRUE(guitest::pumpUntil([&] { return panel.dcSlider().getPos() == 130; }));
    EXPECT_FALSE(panel.onKnob(0));
    guitest::pumpFor(30);
    panel.grabImage().save(QString::fromStdString(outDir() + "/panel_line_bias_dc.png"));

    // Off again: the board reports mode 0.
    click(panel.onCheck());
    ASSERT_TRUE(writesEnd());
    EXPECT_EQ(boardBias().at(0), 0);

    // Key 14 is swallowed, others pass.
    EXPECT_TRUE(panel.consumesKey(14, 1));
    EXPECT_FALSE(panel.consumesKey(15, 1));
}

TEST_F(BiasPanelsSim, ReportedAcPowerBelowTheRangeShowsAtTheBottom) {
    PanelLineBias panel(&main);
    ASSERT_TRUE(panel.create());
    panel.reset();
    panel.show();
    command("bias ac 100 50");
    // The mode and the levels may come in separate reports: wait for the sliders to follow them too.
    guitest::pumpUntil([&] {
        return panel.acRadio().getCheck() && panel.onCheck().getCheck() && panel.acSlider().getPos() == 255 &&
               panel.frequencySlider().getPos() == 144;
    });
    EXPECT_TRUE(panel.acRadio().getCheck());
    EXPECT_TRUE(panel.onCheck().getCheck());
    EXPECT_EQ(panel.acSlider().getPos(), 255);
    EXPECT_EQ(panel.frequencySlider().getPos(), 144);
    EXPECT_TRUE(panel.acSlider().isVisible());
}

} // namespace
