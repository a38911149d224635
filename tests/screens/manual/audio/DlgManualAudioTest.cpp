// The manual audio screen over the in-process simulator (ScreenOnSimulator), its audio input on the
// simulator's line audio, on pair 1-2 of a line with tones on 1-2 and 3-6.

#include "tests/platform/gui/ScreenTaps.h"
#include "tests/screens/support/ScreenOnSimulator.h"
#include "tests/screens/support/SqliteTool.h"

#include "core/boards/analog/LinkKeepAlive.h"
#include "core/model/ActiveTestKind.h"
#include "jobdb/ManualResults.h"
#include "passes/common/DividedWaits.h"
#include "platform/gui/ReportList.h"
#include "screens/jobdb/DlgRetrieveData.h"
#include "screens/manual/audio/DlgManualAudio.h"
#include "ui/ShellValues.h"

#include <QAbstractButton>

#include <functional>
#include <utility>

namespace {

using Results = jobdb::ManualResults;
using AudioIds = AudioTemplates;
using screentest::sqliteTool;

} // namespace

// Runs the audio screen against the simulator line described in onSimulatorStarted. prepare routes
// the device to simulator audio, applies hardware version 'G', divides waits by 4, selects pair
// 1-2 by hand and sets audio source 0, the analog one (the Digital radio later reads 1). restore
// resets the divisor and display mode for the tests that follow.
class ManualAudioScreenTest : public screentest::ScreenOnSimulator<DlgManualAudio> {
protected:
    void SetUp() override {
        ScreenOnSimulator::SetUp();
        // Lets the shown screen settle before each test starts.
        guitest::pumpFor(50);
    }
    void onSimulatorStarted() override {
        // Every pair at 0 V DC except 1-2 at -12 V, with tones on 1-2 and 3-6, so 7-8 carries
        // none.
        lineWith("pair *-* vdc=0\npair 1-2 vdc=-12\ntone pair=1-2 freq=1000 level=-13\n"
                 "tone pair=3-6 freq=700 level=-19\n");
    }
    void prepare(Device& d) override {
        useSimulatorAudio(d);
        // Stops when the audio switch failed fatally, leaving the rest of the device unset.
        if (HasFatalFailure()) return;
        d.wirePairs.applyHardwareVersion('G');
        // Waits run a quarter as long; restore puts the divisor back to 1.
        DividedWaits::setDivisor(4);
        manualSettings(d, 1, 2);
        ASSERT_EQ(d.audioSource.set(0, 5, nullptr), 1);
    }
    void restore() override {
        DividedWaits::setDivisor(1);
        displayModeValue().set(2, 0);
    }

    // Converts wires a-b to their natural pair index and reads that pair's audio cell from the
    // live or stored set inside read's callback.
    static Results::AudioCell cell(Results::Set set, int a, int b) {
        int natural = 0;
        WireMap::wiresToNaturalPair(a, b, &natural);
        return Results::global().read(
            set, [&](const Results::Parts& p) { return p.audio.pairs[static_cast<std::size_t>(natural)]; });
    }
};

// Start in continuous mode measures pair 1-2 until stopped: the live cell gets status 1, the level
// bar passes 20 and the waveform holds 1024 samples. After stopping, the stored peak is within 2
// of the line's and shows as a percent or raw per display mode.
TEST_F(ManualAudioScreenTest, StartMeasuresThePairAndTheCellShowsTheLinesPeak) {
    EXPECT_EQ(ActiveTestKind.get(), DlgManualAudio::kTestKind);
    EXPECT_EQ(screen->sourceLine(), " Analog Audio ");
    EXPECT_EQ(screen->digitalRadioText(), "Test Digital Decode")
        << "no phone system installed: no empty brackets";
    ShellSettings::instance().continuousMode.set(1, 1);
    clickStart();
    ASSERT_TRUE(running());
    // The waveform and level follow the capture while the run goes on.
    ASSERT_TRUE(guitest::pumpUntil([&] { return cell(Results::Live, 1, 2).status == 1; }, 30000));
    ASSERT_TRUE(guitest::pumpUntil([&] { return screen->levelBar().peak() > 20; }, 10000));
    EXPECT_EQ(screen->waveform().samples().size(), 1024u);
    EXPECT_FALSE(screen->dcDisplay().fieldText().empty()) << "the DC reading while testing";
    savePng("manual_audio_running.png");
    clickStart();
    ASSERT_TRUE(waitIdle());

    const int expected = linePeak(1, 2);
    const Results::AudioCell measured = cell(Results::Live, 1, 2);
    EXPECT_NEAR(measured.peak, expected, 2);
    displayModeValue().set(1, 1);
    guitest::pumpFor(20);
    char percent[16];
    // Integer percent of a full scale of 128, e.g. peak 64 gives 64*100/128 = 50, shown as "50 %".
    std::snprintf(percent, sizeof percent, "%d %%", measured.peak * 100 / 128);
    EXPECT_EQ(screen->cellLook(AudioPass::List::Pairs, rowOf(1, 2), 100).text, percent);
    displayModeValue().set(0, 1);
    guitest::pumpFor(20);
    EXPECT_EQ(screen->cellLook(AudioPass::List::Pairs, rowOf(1, 2), 100).text, std::to_string(measured.peak));
    // Pair 4-5 was not measured, since only 1-2 is selected, so its cell is not drawn.
    EXPECT_FALSE(screen->cellLook(AudioPass::List::Pairs, rowOf(4, 5), 100).drawn);
}

TEST_F(ManualAudioScreenTest, AllPairsShowsEveryPairAsTheLineCarriesIt) {
    // Pairs mode 0 measures every pair in one run, which ends idle by itself.
    ShellSettings::instance().pairsMode.set(0, 1);
    clickStart();
    ASSERT_TRUE(waitIdle());
    for (auto [a, b] : {std::pair{1, 2}, std::pair{3, 6}, std::pair{7, 8}}) {
        SCOPED_TRACE(std::to_string(a) + "-" + std::to_string(b));
        EXPECT_EQ(cell(Results::Live, a, b).status, 1);
    }
    EXPECT_NEAR(cell(Results::Live, 1, 2).peak, linePeak(1, 2), 2);
    // 7-8 has no tone, yet its peak is still compared with what the line reports for it.
    EXPECT_NEAR(cell(Results::Live, 7, 8).peak, linePeak(7, 8), 2) << "the hum of an idle pair";
    EXPECT_NEAR(cell(Results::Live, 3, 6).peak, linePeak(3, 6), 2);
    savePng("manual_audio_all_pairs.png");
}

// The Digital radio changes the source line and, once the board requests end, sets audio source 1
// and the pair-select bit of the mode; Analog restores the text and clears the bit.
TEST_F(ManualAudioScreenTest, DigitalRadioSwitchesTheSourceAndTheTexts) {
    command(AudioIds::kDigitalId, plat::BN_CLICKED);
    ASSERT_TRUE(guitest::pumpUntil([&] { return screen->sourceLine() == "Digital Decode"; }, 5000));
    ASSERT_TRUE(guitest::pumpUntil([&] { return !screen->boardRequests().busy(); }, 60000))
        << "the switch ends";
    EXPECT_EQ(Device::instance().audioSource.get(), 1);
    std::uint8_t mode = 0, level = 0;
    Device::instance().modeSelect.getMode(mode, level);
    EXPECT_NE(mode & AnalogModeSelect::kPairSelect, 0);
    command(AudioIds::kAnalogId, plat::BN_CLICKED);
    ASSERT_TRUE(guitest::pumpUntil([&] { return screen->sourceLine() == " Analog Audio "; }, 5000));
    ASSERT_TRUE(guitest::pumpUntil([&] { return !screen->boardRequests().busy(); }, 60000))
        << "the switch ends";
    Device::instance().modeSelect.getMode(mode, level);
    EXPECT_EQ(mode & AnalogModeSelect::kPairSelect, 0);
}

// The analog board silent: the radios' path switch and the Read DC check's write go from the screen's
// request queue, so a tap through the window is taken at once, and the next one too, while the board is
// still tried; once the board answers again the controls show what the boards hold.
TEST_F(ManualAudioScreenTest, WithTheAnalogBoardSilentThePathsAndReadDcAreTakenAtOnce) {
    // The check or radio state of a control, read through its widget.
    const auto checked = [&](int id) {
        return static_cast<QAbstractButton*>(screen->item(id)->widget())->isChecked();
    };
    struct Case {
        const char* name;
        int firstId, secondId; // the controls tapped
        QPoint (*where)(const QWidget&);
        int shownId; // the control the taps change
        std::function<bool()> showsTheBoards;
    };
    const Case cases[] = {
        {"Digital, then Analog", AudioIds::kDigitalId, AudioIds::kAnalogId, guitest::radioBoxOf,
         AudioIds::kDigitalId,
         [&] { return !checked(AudioIds::kDigitalId) && Device::instance().audioSource.get() == 0; }},
        {"Read DC twice", AudioIds::kReadDcId, AudioIds::kReadDcId, guitest::checkBoxOf, AudioIds::kReadDcId,
         [&] { return checked(AudioIds::kReadDcId) && screen->readsDc(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The analog board stops answering, so requests keep being retried while the taps go on.
        sim.analog().setSilent(true);
        const bool before = checked(c.shownId);
        // Each tap is taken, and its request is on its way when the screen's handler returns: the tap did
        // not wait for the board's tries. The second comes while the first may still be tried.
        const auto tap = [&](int id) {
            QWidget& control = *screen->item(id)->widget();
            return guitest::tapAndRead(control, c.where(control), [&] {
                return std::pair{checked(c.shownId), screen->boardRequests().busy()};
            });
        };
        // tapAndRead gives nothing when the tap missed the control, or else the pair read right as
        // the handler returned: the control's state and whether requests are queued.
        const auto first = tap(c.firstId);
        ASSERT_TRUE(first) << "the tap reached the control";
        EXPECT_NE(first->first, before) << "the tap is taken";
        EXPECT_TRUE(first->second) << "its request is on its way";
        const auto second = tap(c.secondId);
        ASSERT_TRUE(second) << "the next tap reached the control";
        // The second tap undoes the first on the shown control: Analog after Digital, or Read DC
        // unchecked again.
        EXPECT_EQ(second->first, before) << "the next tap is taken while the board is still tried";
        EXPECT_TRUE(second->second) << "its request is on its way";
        ASSERT_TRUE(guitest::pumpUntil([&] { return !screen->boardRequests().busy(); }, 60000))
            << "the requests end";
        sim.analog().setSilent(false);
        // Once the board answers, the controls follow what the board holds, whatever the taps left
        // shown.
        EXPECT_TRUE(guitest::pumpUntil(c.showsTheBoards)) << "the controls show the boards";
    }
}

// Without the reference-lead hardware, the shield view shows a notice and Start does nothing but
// show it again; hardware version 'G' is applied again at the end for later tests.
TEST_F(ManualAudioScreenTest, ShieldViewWithoutTheHardwareShowsTheNoticeAndStartsNothing) {
    Device::instance().wirePairs.setPlusHW(0);
    command(AudioIds::kViewToggleId, plat::BN_CLICKED);
    guitest::pumpFor(30);
    EXPECT_TRUE(screen->shieldEarthView());
    EXPECT_TRUE(screen->noticeShown());
    savePng("manual_audio_notice.png");
    command(AudioIds::kNoticeOkId, plat::BN_CLICKED);
    EXPECT_FALSE(screen->noticeShown());
    clickStart();
    EXPECT_FALSE(running());
    EXPECT_TRUE(screen->noticeShown()) << "Start in that view shows the notice again";
    Device::instance().wirePairs.applyHardwareVersion('G');
}

// A tap on shield row 2 selects pair 3 against 12 only after the choice at index 1 ("Selected
// Wire"); the pair mode then reads 1.
TEST_F(ManualAudioScreenTest, ATapOnAShieldRowSelectsThatWireAgainstLeadTwelve) {
    command(AudioIds::kViewToggleId, plat::BN_CLICKED);
    guitest::pumpFor(30);
    ASSERT_TRUE(screen->shieldEarthView());
    ASSERT_FALSE(screen->noticeShown()) << "the reference-lead hardware";
    // The pair the screen asks the pair selection for (the operator's selection model).
    screen->shieldList().onCellClicked(2, 0);
    ASSERT_TRUE(guitest::pumpUntil([&] { return !screen->boardRequests().busy(); }, 60000));
    EXPECT_NE(std::make_pair(int(pairs.primary), int(pairs.secondary)), std::make_pair(3, 12))
        << "only with the choice \"Selected Wire\"";
    screen->shieldChoiceCombo().setCurSel(1);
    command(AudioIds::kShieldChoiceId, plat::CBN_SELCHANGE);
    screen->shieldList().onCellClicked(2, 0);
    ASSERT_TRUE(guitest::pumpUntil([&] { return !screen->boardRequests().busy(); }, 60000));
    EXPECT_EQ(std::make_pair(int(pairs.primary), int(pairs.secondary)), std::make_pair(3, 12));
    std::uint8_t mode = 0, count = 0;
    Device::instance().wirePairs.getPairMode(mode, count);
    EXPECT_EQ(mode, 1);
}

// A run saved into a fresh job stores one header row named "Span 7" with 28 pair rows whose
// largest value is the measured peak. Clearing the live results and recalling the run restores
// pair 1-2's status and peak.
TEST_F(ManualAudioScreenTest, RunsAreSavedAndRecalledThroughTheJob) {
    std::filesystem::create_directories(root / "CF");
    ASSERT_EQ(jobdb::JobDatabase::instance().create("\\CF\\audio.VRN", 0), 1);
    clickStart();
    ASSERT_TRUE(waitIdle());
    const Results::AudioCell measured = cell(Results::Live, 1, 2);
    ASSERT_EQ(measured.status, 1);
    saveData("Span 7");
    // sqliteTool prints each result row as fields joined by "|", ending in a newline.
    EXPECT_EQ(sqliteTool(root / "CF" / "audio.VRN",
                         "SELECT m.NAME, count(d.ROWID), sum(d.FLAGS), max(d.VALUE) FROM T_AUDIO_MANUAL m "
                         "JOIN T_AUDIO_MANUAL_DATA d ON d.RIID=m.ROWID GROUP BY m.ROWID;"),
              "Span 7|28|1|" + std::to_string(measured.peak) + "\n")
        << "a row per pair, one of them measured";
    screen->clearLive();
    EXPECT_EQ(cell(Results::Live, 1, 2).status, 0);
    recallData();
    EXPECT_EQ(cell(Results::Live, 1, 2).status, 1);
    EXPECT_EQ(cell(Results::Live, 1, 2).peak, measured.peak);
}

// The keep-alive polls the PBX board. Once it has been heard, silencing the board puts the
// PBX-silent notice in the status text, and it leaves again once the board answers.
TEST_F(ManualAudioScreenTest, APbxBoardThatFallsSilentWhileTheScreenIsShownIsNamed) {
    // Nothing of the screen's own asks the PBX board anything while it is idle: the keep-alive asks
    // it while the screen is shown.
    LinkKeepAlive& keepAlive = Device::instance().linkKeepAlive;
    ASSERT_EQ(keepAlive.start(nullptr, 0, 0), 1);
    // Stops the keep-alive on every way out of the test, including a failed ASSERT, with 3000
    // passed to stop.
    struct Stop {
        LinkKeepAlive& k;
        ~Stop() { k.stop(3000); }
    } stop{keepAlive};
    const BoardAnswering& pbx = Device::instance().analogPbxLink().answering(AnalogPbxComm::kPbxBoard);
    // lastHeardTick leaves 0 only after the board has answered, so silence is checked from a
    // known-heard start.
    ASSERT_TRUE(guitest::pumpUntil([&] { return pbx.lastHeardTick() != 0; }, 60000)) << "asked and heard";
    sim.pbx().setSilent(true);
    EXPECT_TRUE(
        guitest::pumpUntil([&] { return screen->statusText() == BoardNotice::kPbxSilentNotice; }, 60000))
        << screen->statusText();
    savePng("manual_audio_pbx_silent.png");
    sim.pbx().setSilent(false);
    EXPECT_TRUE(
        guitest::pumpUntil([&] { return screen->statusText() != BoardNotice::kPbxSilentNotice; }, 60000))
        << screen->statusText();
}
