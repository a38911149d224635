// The Audio panel over the in-process simulator: the sliders and checks write the speaker volume, the
// front end's mode and gain and the audio source, and the simulator's state follows; a write the board
// does not answer, or an AM/FM click the kind refuses, leaves the controls showing the models.

#include "tests/screens/panels/PanelSimFixture.h"

#include "screens/panels/PanelAudio.h"
#include "ui/ShellSettings.h"

#include "core/boards/analog/AnalogModeSelect.h"
#include "core/model/ActiveTestKind.h"

#include <functional>

namespace {

class AudioPanelSim : public panels_test::PanelSim<> {
protected:
    void SetUp() override {
        PanelSim::SetUp();
        ActiveTestKind.set(8, 1);
        ASSERT_EQ(device().volume.query(2, nullptr), 1);
        ASSERT_EQ(device().audioSource.query(2, nullptr), 1);
        ASSERT_EQ(device().modeSelect.setMode(0x00, 100, 2, nullptr), 1);
    }
    void TearDown() override {
        ActiveTestKind.set(0, 1);
        PanelSim::TearDown();
    }
    // The panel's writes go from its request queue: the condition, once the last has ended.
    static bool settled(PanelAudio& panel, const std::function<bool()>& condition) {
        return guitest::pumpUntil([&] { return !panel.sending() && condition(); });
    }
    // The front end's mode and level as the simulated board holds them.
    std::pair<int, int> boardMode() const {
        const sim::Board::Bytes s = sim.analog().state(36);
        return {s.at(0), s.at(1)};
    }
};

TEST_F(AudioPanelSim, ControlsWriteTheBoardsAndFollowThem) {
    PanelAudio panel(&main);
    ASSERT_TRUE(panel.create());
    panel.reset();
    panel.show();
    guitest::pumpFor(30);
    EXPECT_EQ(panel.gainSlider().getPos(), 100);

    // Volume: position 38 (top) is level 108; mute sends 0 and unmute the kept level.
    drag(panel.volumeSlider(), 38);
    // A slider writes once: on a loaded machine its answer may come after the write gave up waiting.
    EXPECT_TRUE(settled(panel, [&] { return sim.smc().volume() == 108; }));
    click(panel.muteCheck());
    EXPECT_TRUE(settled(panel, [&] { return sim.smc().muted(); }));
    click(panel.muteCheck());
    EXPECT_TRUE(settled(panel, [&] { return !sim.smc().muted(); }));
    EXPECT_EQ(sim.smc().volume(), 108);
    // The board's own level 20 shows at the bottom.
    std::string why;
    ASSERT_TRUE(sim.command("volume 20", why)) << why;
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel.volumeSlider().getPos() == 108; }));

    // Gain: a drag sends 200 - position with automatic gain cleared; position 200 sends nothing.
    click(panel.autoCheck());
    EXPECT_TRUE(settled(panel, [&] { return (boardMode().first & 0x80) == 0x80; }));
    drag(panel.gainSlider(), 50);
    EXPECT_TRUE(settled(panel, [&] { return boardMode() == std::make_pair(0x00, 150); }));
    drag(panel.gainSlider(), 200);
    EXPECT_TRUE(settled(panel, [] { return true; }));
    EXPECT_EQ(boardMode(), std::make_pair(0x00, 150));
    EXPECT_EQ(device().modeSelect.getGainPosition(), 50u);

    // Pre and band-pass.
    click(panel.preCheck());
    EXPECT_TRUE(settled(panel, [&] { return boardMode().first == 0x02; }));
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel.bandpassCheck().getCheck(); }));
    click(panel.bandpassCheck());
    EXPECT_TRUE(settled(panel, [&] { return boardMode().first == 0x06; }));

    // A silent analog board: the gain drag is not confirmed and the slider shows the model again.
    sim.analog().setSilent(true);
    drag(panel.gainSlider(), 10);
    EXPECT_TRUE(settled(panel, [&] { return panel.gainSlider().getPos() == 50; }));
    sim.analog().setSilent(false);

    // The knob's gain is kept over a decode toggle: the analog mode comes back with it.
    panel.gainSlider().setFocus();
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel.gainSlider().hasFocus(); }));
    EXPECT_TRUE(panel.onKnob(-3));
    EXPECT_EQ(panel.gainSlider().getPos(), 50);
    EXPECT_TRUE(panel.onKnob(8));
    EXPECT_TRUE(settled(panel, [&] { return boardMode() == std::make_pair(0x06, 148); }));
    click(panel.decodeCheck());
    EXPECT_TRUE(settled(panel, [&] { return sim.smc().audioSource() == 1; }));
    EXPECT_EQ(boardMode().first & 0x40, 0x40);
    ASSERT_TRUE(guitest::pumpUntil([&] { return !panel.bandpassCheck().isEnabled(); }));
    EXPECT_FALSE(panel.preCheck().isEnabled());
    click(panel.decodeCheck());
    EXPECT_TRUE(settled(panel, [&] { return sim.smc().audioSource() == 0; }));
    EXPECT_EQ(boardMode(), std::make_pair(0x06, 148));
    guitest::pumpFor(30);
    panel.grabImage().save(QString::fromStdString(outDir() + "/panel_audio.png"));
}

// A knob write answered only after its one try gave up: the decode toggle still keeps the knob's gain
// for the analog path, and the toggle back sends it.
TEST_F(AudioPanelSim, DecodeToggleKeepsAKnobGainTheBoardReportsLate) {
    PanelAudio panel(&main);
    ASSERT_TRUE(panel.create());
    panel.reset();
    panel.show();
    panel.gainSlider().setFocus();
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel.gainSlider().hasFocus(); }));
    sim::FaultSettings slow;
    slow.delayMs = AnalogModeSelect::kTimeoutMs + 300;
    sim.setFaults(sim::Port::Com7, slow);
    EXPECT_TRUE(panel.onKnob(8));
    click(panel.decodeCheck());
    EXPECT_TRUE(settled(panel, [&] { return sim.smc().audioSource() == 1; }));
    EXPECT_TRUE(guitest::pumpUntil([&] { return (boardMode().first & 0x40) == 0x40; }));
    sim.setFaults(sim::Port::Com7, {});
    std::uint8_t mode = 0, level = 0;
    device().modeSelect.getSavedMode(0, mode, level);
    EXPECT_EQ(std::make_pair(int{mode}, int{level}), std::make_pair(0x00, 98));
    click(panel.decodeCheck());
    EXPECT_TRUE(settled(panel, [&] { return sim.smc().audioSource() == 0; }));
    EXPECT_TRUE(guitest::pumpUntil([&] { return boardMode() == std::make_pair(0x00, 98); }));
}

TEST_F(AudioPanelSim, AmAndFmWriteOnlyOnTheSpectrumScreen) {
    PanelAudio panel(&main);
    ASSERT_TRUE(panel.create());
    panel.reset();
    panel.show();
    ActiveTestKind.set(2, 1);
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel.amRadio().isEnabled(); }));
    click(panel.fmRadio());
    EXPECT_TRUE(settled(panel, [&] { return (boardMode().first & 0x38) == 0x08; }));
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel.fmRadio().getCheck(); }));

    // Kind 13 shows the radios but a click sends nothing and they go back.
    ActiveTestKind.set(13, 1);
    guitest::pumpFor(30);
    const std::size_t before = framesTo("AUH", 36);
    click(panel.amRadio());
    EXPECT_TRUE(settled(panel, [] { return true; }));
    EXPECT_EQ(framesTo("AUH", 36), before);
    EXPECT_FALSE(panel.amRadio().getCheck());
    EXPECT_TRUE(panel.fmRadio().getCheck());

    // Kind 11: the gain moves the stored position only.
    ActiveTestKind.set(11, 1);
    guitest::pumpFor(30);
    const std::size_t modes = framesTo("AUH", 36);
    drag(panel.gainSlider(), 30);
    EXPECT_TRUE(settled(panel, [] { return true; }));
    EXPECT_EQ(framesTo("AUH", 36), modes);
    EXPECT_EQ(device().modeSelect.getGainPosition(), 30u);
}

// A speaker level owed to a silent SMC (a run's put-back it missed), then the operator's slider moved
// while the SMC is still silent: once the SMC answers it gets the slider's level, not the older one.
TEST_F(AudioPanelSim, TheSlidersLevelMovedWhileTheSmcIsSilentIsTheOneThatReachesIt) {
    PanelAudio panel(&main);
    ASSERT_TRUE(panel.create());
    panel.reset();
    panel.show();
    ASSERT_TRUE(settled(panel, [] { return true; }));
    sim.smc().setSilent(true);
    ASSERT_NE(device().volume.set(std::uint8_t{26}, 1, nullptr), 1) << "the silent SMC took the level";
    drag(panel.volumeSlider(), 38); // level 108
    ASSERT_TRUE(settled(panel, [] { return true; }));
    ASSERT_NE(sim.smc().volume(), 108) << "the silent SMC took the slider's level";

    sim.smc().setSilent(false);
    device().power.query(1, nullptr); // as the keep-alive asks a quiet board: it is heard again
    EXPECT_TRUE(guitest::pumpUntil(
        [&] {
            return sim.smc().volume() == 108 &&
                   !device().owed.owes(BoardLines::kSmc, &device().volume, ByteBoardModel::kOwedKind);
        },
        20000))
        << "the SMC has level " << int(sim.smc().volume());
    EXPECT_EQ(sim.smc().volume(), 108) << "an older level came after the slider's";
}

} // namespace
