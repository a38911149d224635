// The sequence audio screen over the in-process simulator: a full 28-pair analog pass into the current
// stage, a digital pass that keeps the analog levels, the Detect marks, the list's cells against the
// line model, and the screenshot.

#include "tests/platform/gui/ScreenTaps.h"
#include "tests/screens/support/SeqScreenOnSimulator.h"

#include "core/boards/analog/AnalogModeSelect.h"
#include "core/boards/smc/AudioSource.h"
#include "core/model/ActiveTestKind.h"
#include "passes/common/DividedWaits.h"
#include "screens/sequence/audio/DlgSeqAudio.h"
#include "ui/ShellValues.h"

#include <QAbstractButton>

#include <utility>
#include <vector>

namespace {

using SeqAudioIds = SeqAudioTemplates;

} // namespace

class SeqAudioScreenTest : public screentest::SeqScreenOnSimulator<DlgSeqAudio> {
protected:
    void SetUp() override {
        SeqScreenOnSimulator::SetUp();
        guitest::pumpFor(50);
    }
    void onSimulatorStarted() override {
        lineWith("pair *-* vdc=0\ntone pair=1-2 freq=1000 level=-13\n"
                 "tone pair=3-6 freq=700 level=-19\ntone pair=4-5 freq=500 level=-7\n");
    }
    void prepare(Device& d) override {
        useSimulatorAudio(d);
        if (HasFatalFailure()) return;
        d.wirePairs.applyHardwareVersion('G');
        ASSERT_EQ(d.modeSelect.setMode(0x02, 90, 5, nullptr), 1);
        ASSERT_EQ(d.audioSource.set(0, 5, nullptr), 1);
        d.wireMap.setAvailableWires(0xFF, 0);
        DividedWaits::setDivisor(6);
        sequenceSettings(1);
        compareWith(1, 0);
        selectPairFirst(d, 1, 2);
    }
    void restore() override {
        DividedWaits::setDivisor(1);
        ShellSettings::instance().currentStage.set(0, 0);
        displayModeValue().set(2, 0);
    }

    void runPass() {
        click(DlgSeqBase::kStartStopId);
        ASSERT_TRUE(running());
        ASSERT_TRUE(waitIdle()) << "the pass did not end";
    }
};

TEST_F(SeqAudioScreenTest, AnalogThenDigitalPassFillTheStageAndTheCellsEqualTheLine) {
    EXPECT_EQ(ActiveTestKind.get(), DlgSeqAudio::kTestKind);
    EXPECT_EQ(screen->sourceLine(), " Analog Audio ");
    EXPECT_EQ(screen->digitalRadioText(), "Test Digital Decode")
        << "no phone system installed: no empty brackets";
    runPass();
    displayModeValue().set(0, 1);
    guitest::pumpFor(30);
    for (int a = 1; a <= 8; ++a)
        for (int b = a + 1; b <= 8; ++b) {
            SCOPED_TRACE(std::to_string(a) + "-" + std::to_string(b));
            const SeqAudioModel::Row row = screen->shownRow(rowOf(a, b));
            EXPECT_NEAR(row.analog, linePeak(a, b), 2);
            EXPECT_EQ(row.digital, AudioCellMath::kNoLevel);
            EXPECT_EQ(screen->cellText(rowOf(a, b), SeqAudioList::kAnalog), std::to_string(row.analog));
        }

    // The Detect cell toggles its mark: never set -> 1 -> 0.
    screen->toggleDetect(rowOf(4, 5));
    guitest::pumpFor(20);
    EXPECT_EQ(screen->cellText(rowOf(4, 5), SeqAudioList::kDetect), "Yes");

    // A digital pass on three pairs keeps the analog levels and the mark, and the front end comes back.
    Device::instance().wireMap.setAvailableWires(0x07, 1);
    click(SeqAudioIds::kDigitalId);
    ASSERT_TRUE(guitest::pumpUntil([&] { return screen->sourceLine() == "Digital Decode"; }, 5000));
    ASSERT_TRUE(guitest::pumpUntil([&] { return !screen->boardRequests().busy(); }, 60000))
        << "the switch ends";
    std::uint8_t modeBefore = 0, levelBefore = 0;
    Device::instance().modeSelect.getMode(modeBefore, levelBefore);
    runPass();
    const SeqAudioModel::Row r12 = screen->shownRow(rowOf(1, 2));
    EXPECT_NEAR(r12.digital, linePeak(1, 2), 2);
    EXPECT_NEAR(r12.analog, linePeak(1, 2), 2) << "the analog half stays";
    EXPECT_EQ(screen->shownRow(rowOf(4, 5)).digital, AudioCellMath::kNoLevel) << "wire 4 is not available";
    EXPECT_TRUE(screen->shownRow(rowOf(4, 5)).detect);
    std::uint8_t mode = 0, level = 0;
    Device::instance().modeSelect.getMode(mode, level);
    EXPECT_EQ(mode, modeBefore);
    EXPECT_EQ(level, levelBefore) << "the operator's level comes back after the digital pass";
    Device::instance().wireMap.setAvailableWires(0xFF, 1);

    displayModeValue().set(2, 1);
    screen->toggleDetect(rowOf(1, 2));
    savePng("seq_audio_after_pass.png");
    screen->toggleDetect(rowOf(4, 5));
    guitest::pumpFor(20);
    EXPECT_EQ(screen->cellText(rowOf(4, 5), SeqAudioList::kDetect), "");
}

// The analog board silent: the radios' path switch goes from the screen's request queue, so a tap
// through the window is taken at once, and the next one too, while the board is still tried; once it
// answers again the radios show the source the boards hold.
TEST_F(SeqAudioScreenTest, WithTheAnalogBoardSilentTheRadiosAreTakenAtOnce) {
    const auto checked = [&](int id) {
        return static_cast<QAbstractButton*>(screen->item(id)->widget())->isChecked();
    };
    sim.analog().setSilent(true);
    // Each tap is taken, and its switch is on its way when the screen's handler returns: the tap did not
    // wait for the board's tries. The second comes while the first may still be tried.
    for (const int id : {SeqAudioIds::kDigitalId, SeqAudioIds::kAnalogId}) {
        SCOPED_TRACE(id);
        QWidget& radio = *screen->item(id)->widget();
        const auto tap = guitest::tapAndRead(radio, guitest::radioBoxOf(radio), [&] {
            return std::pair{checked(id), screen->boardRequests().busy()};
        });
        ASSERT_TRUE(tap) << "the tap reached the radio";
        EXPECT_TRUE(tap->first) << "the tap is taken";
        EXPECT_TRUE(tap->second) << "its switch is on its way";
    }
    ASSERT_TRUE(guitest::pumpUntil([&] { return !screen->boardRequests().busy(); }, 60000))
        << "the switches end";
    sim.analog().setSilent(false);
    EXPECT_TRUE(guitest::pumpUntil([&] {
        return checked(SeqAudioIds::kAnalogId) && Device::instance().audioSource.get() == 0;
    })) << "the radios show the boards";
    EXPECT_EQ(screen->sourceLine(), " Analog Audio ");
}

// Left during a digital pass: the SMC, whose source the run sets for every pair, stays the run's while
// it listens, and the screen's put-back of each board comes after the run's own. By the frames the
// boards receive: "SMC 26" sets the source (1: the digital decode), "AUC 36" the front end.
TEST_F(SeqAudioScreenTest, LeftDuringADigitalPassEachBoardIsPutBackAfterTheRunsLastSetting) {
    const auto sets = [&](const char* board, std::uint8_t code, std::size_t from) {
        std::vector<std::vector<std::uint8_t>> out;
        const auto entries = sim.frameLog().entries();
        for (std::size_t i = from; i < entries.size(); ++i)
            if (entries[i].direction == sim::FrameLogEntry::Direction::ToBoard && entries[i].board == board &&
                entries[i].code == code)
                out.push_back(entries[i].head);
        return out;
    };
    click(SeqAudioIds::kDigitalId);
    ASSERT_TRUE(guitest::pumpUntil([&] { return screen->sourceLine() == "Digital Decode"; }, 5000));
    ASSERT_TRUE(guitest::pumpUntil([&] { return !screen->boardRequests().busy(); }, 60000))
        << "the switch ends";
    const auto frontEnd = sim.analog().state(AnalogModeSelect::kSet);
    ASSERT_GE(frontEnd.size(), 2u);
    const std::size_t before = sim.frameLog().entries().size();
    click(DlgSeqBase::kStartStopId);
    ASSERT_TRUE(running());
    // The run has set the digital source of its first pair: it listens now.
    ASSERT_TRUE(
        guitest::pumpUntil([&] { return !sets("SMC", AudioSource::kSetCommand, before).empty(); }, 20000));
    EXPECT_FALSE(screen->worker().boardReleased(BoardLines::kSmc).isSet())
        << "the SMC was let go while the run sets its source";

    const std::size_t left = sim.frameLog().entries().size();
    EXPECT_TRUE(screen->screenChangeAllowed());
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(guitest::pumpUntil([&] { return !screen->boardRequests().busy(); }, 60000))
        << "the put-back ends";
    const auto sources = sets("SMC", AudioSource::kSetCommand, before);
    ASSERT_FALSE(sources.empty());
    ASSERT_FALSE(sources.back().empty());
    EXPECT_EQ(sources.back()[0], 0) << "the SMC's source was put back last";
    EXPECT_EQ(sim.smc().audioSource(), 0);
    const auto modes = sets("AUC", AnalogModeSelect::kSet, left);
    ASSERT_FALSE(modes.empty()) << "the front end was put back";
    ASSERT_GE(modes.back().size(), 2u);
    const int mode = frontEnd[0] & ~AnalogModeSelect::kPairSelect;
    EXPECT_EQ(modes.back()[0], mode) << "the operator's front end, off the pair, came last";
    EXPECT_EQ(modes.back()[1], frontEnd[1]) << "with the operator's level";
    EXPECT_EQ(sim.analog().state(AnalogModeSelect::kSet).at(0), mode);
}
