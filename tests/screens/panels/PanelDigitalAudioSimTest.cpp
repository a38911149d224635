// The Digital Audio panel over the in-process simulator: the channel-mode and codec radios write the
// PBX audio byte, the combos the decode channels, and the installed system keeps what the board took;
// Reset brings the system's defaults back; a write the board does not answer leaves the controls and
// the system as the board has them; the enabling by the audio source and the test kind.

#include "tests/platform/gui/ScreenTaps.h"
#include "tests/screens/panels/PanelSimFixture.h"

#include "screens/panels/DigitalAudioRules.h"
#include "screens/panels/PanelDigitalAudio.h"
#include "ui/ShellSettings.h"

#include "core/model/ActiveTestKind.h"

#include <QAbstractButton>

#include <utility>

namespace {

using R = DigitalAudioRules;

class DigitalAudioPanelSim : public panels_test::PanelSim<> {
protected:
    void SetUp() override {
        PanelSim::SetUp();
        // The Toshiba decoder is in "\kzo\" and the PBX board reports it.
        writeDevice("\\kzo\\f1024026.ngx", std::vector<std::uint8_t>(64, 0x5A));
        device().phoneSystems.build();
        ASSERT_EQ(device().phoneSystems.query(2, nullptr), 1);
        ASSERT_NE(device().phoneSystems.current(), nullptr);
        ASSERT_EQ(device().pbxAudioMode.query(2, nullptr), 1);
        ASSERT_EQ(device().pbxChannels.query(2, nullptr), 1);
        ASSERT_EQ(device().audioSource.set(1, 2, nullptr), 1);
        ActiveTestKind.set(8, 1);
    }
    void TearDown() override {
        ActiveTestKind.set(0, 1);
        PanelSim::TearDown();
    }
    void choose(PanelDigitalAudio& panel, plat::ComboBox& combo, int index) {
        combo.setCurSel(index);
        panel.onCommand(combo.id(), plat::CBN_SELCHANGE);
    }
    int boardByte() const { return sim.pbx().state(22).at(0); }
    std::pair<int, int> boardChannels() const {
        const sim::Board::Bytes s = sim.pbx().state(20);
        return {s.at(0), s.at(1)};
    }
};

TEST(DigitalAudioRules, AudioByteAndEnabling) {
    EXPECT_EQ(R::audioByte(0x22, R::kPrimary, false), 0x02);
    EXPECT_EQ(R::audioByte(0x02, R::kMixed, true), 0x23);
    EXPECT_EQ(R::audioByte(0xC1, R::kSecondary, true), 0xE1) << "other bits kept";
    EXPECT_TRUE(R::settingsEnabled(8, true));
    EXPECT_TRUE(R::settingsEnabled(19, true));
    EXPECT_FALSE(R::settingsEnabled(8, false));
    EXPECT_FALSE(R::settingsEnabled(6, true));
    EXPECT_TRUE(R::decodeEnabled(8, true));
    EXPECT_TRUE(R::decodeEnabled(19, false));
    EXPECT_FALSE(R::decodeEnabled(19, true));
    EXPECT_FALSE(R::decodeEnabled(6, false));
}

TEST_F(DigitalAudioPanelSim, RadiosAndCombosWriteTheBoardAndTheSystemKeepsWhatItTook) {
    PanelDigitalAudio panel(&main);
    ASSERT_TRUE(panel.create());
    panel.reset();
    panel.show();
    guitest::pumpFor(30);
    EXPECT_EQ(panel.systemName(), "Toshiba");
    // The board starts on Primary, µ-law, channels 1 and 2.
    EXPECT_TRUE(panel.primaryRadio().getCheck());
    EXPECT_TRUE(panel.muLawRadio().getCheck());
    EXPECT_EQ(panel.firstChannel().getCurSel(), 0);
    EXPECT_EQ(panel.secondChannel().getCurSel(), 1);
    EXPECT_TRUE(panel.primaryRadio().isEnabled());

    // The writes go from the panel's request queue: each is checked once it has ended.
    const auto settled = [&] { return guitest::pumpUntil([&] { return !panel.sending(); }, 60000); };
    click(panel.secondaryRadio());
    ASSERT_TRUE(settled());
    EXPECT_EQ(boardByte(), 0x21);
    click(panel.aLawRadio());
    ASSERT_TRUE(settled());
    EXPECT_EQ(boardByte(), 0x01);
    const PhoneSystemEntry* entry = device().phoneSystems.current();
    EXPECT_EQ(entry->codecFlag(), 0u);
    choose(panel, panel.firstChannel(), 3);
    ASSERT_TRUE(settled());
    EXPECT_EQ(boardChannels(), std::make_pair(3, 1));
    EXPECT_EQ(entry->channelA(), 3);
    EXPECT_EQ(entry->channelB(), 1);
    guitest::pumpFor(30);
    panel.grabImage().save(QString::fromStdString(outDir() + "/panel_digital_audio.png"));

    // A PBX board that does not answer: the controls and the system stay as the board has them.
    sim.pbx().setSilent(true);
    click(panel.mixedRadio());
    ASSERT_TRUE(settled());
    EXPECT_TRUE(panel.secondaryRadio().getCheck());
    choose(panel, panel.secondChannel(), 2);
    ASSERT_TRUE(settled());
    EXPECT_EQ(panel.secondChannel().getCurSel(), 1);
    EXPECT_EQ(entry->channelB(), 1);
    sim.pbx().setSilent(false);

    // Reset: the system's defaults (µ-law, channels 1 and 2) back on the board.
    click(panel.resetButton());
    ASSERT_TRUE(settled());
    EXPECT_EQ(boardByte() & R::kMuLaw, R::kMuLaw);
    EXPECT_EQ(boardChannels(), std::make_pair(1, 2));
    EXPECT_EQ(entry->codecFlag(), 1u);
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel.muLawRadio().getCheck(); }));
    EXPECT_EQ(panel.firstChannel().getCurSel(), 1);
}

// The PBX board silent: a tap on a radio through the screen's window is taken at once, and the next
// one too, while the board is still tried; once it answers again the radios show what it holds.
TEST_F(DigitalAudioPanelSim, WithThePbxSilentATapIsTakenAtOnceAndTheNextOneToo) {
    PanelDigitalAudio panel(&main);
    ASSERT_TRUE(panel.create());
    panel.reset();
    panel.show();
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel.isVisible(); }));
    ASSERT_TRUE(panel.primaryRadio().getCheck());
    sim.pbx().setSilent(true);
    // Each tap is taken, and its write is on its way when the panel's handler returns: the tap did not
    // wait for the board's tries. The second comes while the first may still be tried.
    for (plat::RadioButton* radio : {&panel.mixedRadio(), &panel.aLawRadio()}) {
        QWidget& control = *radio->widget();
        const auto tap = guitest::tapAndRead(control, guitest::radioBoxOf(control), [&] {
            return std::pair{radio->getCheck(), panel.sending()};
        });
        ASSERT_TRUE(tap) << "the tap reached the radio";
        EXPECT_TRUE(tap->first) << "the tap is taken";
        EXPECT_TRUE(tap->second) << "its write is on its way";
    }
    ASSERT_TRUE(guitest::pumpUntil([&] { return !panel.sending(); }, 60000)) << "the writes end";
    sim.pbx().setSilent(false);
    EXPECT_TRUE(guitest::pumpUntil([&] {
        return panel.primaryRadio().getCheck() && panel.muLawRadio().getCheck();
    })) << "the radios show the board";
    EXPECT_EQ(boardByte(), 0x22);
}

TEST_F(DigitalAudioPanelSim, SettingsOnlyOnTheDecodePathOfAnAudioScreen) {
    PanelDigitalAudio panel(&main);
    ASSERT_TRUE(panel.create());
    panel.reset();
    panel.show();
    click(panel.decodeCheck());
    ASSERT_TRUE(guitest::pumpUntil([&] { return !panel.sending(); }, 60000));
    EXPECT_EQ(sim.smc().audioSource(), 0);
    ASSERT_TRUE(guitest::pumpUntil([&] { return !panel.primaryRadio().isEnabled(); }));
    EXPECT_FALSE(panel.resetButton().isEnabled());
    ActiveTestKind.set(19, 1);
    ShellSettings::instance().testRunning.set(1, 1);
    ASSERT_TRUE(guitest::pumpUntil([&] { return !panel.decodeCheck().isEnabled(); }));
    ShellSettings::instance().testRunning.set(0, 1);
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel.decodeCheck().isEnabled(); }));
}

} // namespace
