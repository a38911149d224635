// The sequence DMM screen in the running application against the simulator in this process: the real
// start-up, the main screen switched to "Seq_DMM", a run over all 28 pairs of the default line, and
// the whole screen captured during and after the run.

#include "tests/shell/AppOnSimulator.h"

#include "core/startup/Device.h"
#include "jobdb/SequenceGlobals.h"
#include "passes/dmm/DmmPass.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/Surface.h"
#include "platform/gui/ScriptedModalRunner.h"
#include "screens/sequence/dialogs/DlgSeqTestTypes.h"
#include "screens/sequence/dmm/DlgSeqDMM.h"
#include "shell/commands/CommandIds.h"
#include "ui/ShellSettings.h"

namespace {

class SeqDmmInApp : public AppOnSimulator {
protected:
    void SetUp() override {
        AppOnSimulator::SetUp();
        if (HasFatalFailure()) return;
        // The divisor is a static of DmmPass and so outlives this test; TearDown puts it back to 1
        // so later tests see the normal setting.
        DmmPass::setWaitDivisor(30);
    }
    void TearDown() override {
        AppOnSimulator::TearDown();
        DmmPass::setWaitDivisor(1);
        // LiveSequence is a global, so the pair results written by the run are cleared here to
        // keep them out of the next test.
        jobdb::LiveSequence.clear(0);
    }
};

// Reads the stored cell of wires a and b in the given stage of the live sequence. The wire numbers
// are first turned into the natural pair index by which the DMM results are kept, and column 0 of
// that pair is read.
jobdb::ResultCell vdcOf(int stage, int a, int b) {
    int natural = 0;
    WireMap::wiresToNaturalPair(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), &natural);
    jobdb::ResultCell c;
    jobdb::LiveSequence.stageAt(stage).getDmm()->getPairCell(natural, 0, &c.value, &c.range, &c.state);
    return c;
}

} // namespace

TEST_F(SeqDmmInApp, TheSequenceDmmScreenMeasuresAllPairsOfTheLine) {
    ASSERT_TRUE(startToMainScreen()) << startup.getLog();
    MainScreen& main = app.frame()->mainScreen();
    // A reference dynamic_cast throws if the catalogue entry is not a DlgSeqDMM, so a wrong screen
    // fails the test at this point.
    auto& screen = dynamic_cast<DlgSeqDMM&>(main.screen(ScreenCatalogue::SeqDmm));
    ASSERT_EQ(main.switchScreen(&screen), 1);
    EXPECT_EQ(main.currentScreen()->getName(), "Seq_DMM");
    guitest::pumpFor(100);

    // The stage is read before Start so that vdcOf looks in the same stage the run writes to.
    const int stage = ShellSettings::instance().currentStage.get();
    screen.sendMessage(plat::WM_COMMAND, plat::makeWParam(DlgSeqDMM::kAll, plat::BN_CLICKED), 0);
    screen.sendMessage(plat::WM_COMMAND, plat::makeWParam(DlgSeqDMM::kStartStopId, plat::BN_CLICKED), 0);
    ASSERT_NE(ShellSettings::instance().testRunning.get(), 0);
    // Waits up to 60 s for pair 4-5 to hold a value; only then is the list checked and the running
    // screen captured.
    ASSERT_TRUE(guitest::pumpUntil([&] { return vdcOf(stage, 4, 5).holdsValue(); }, 60000));
    // The list follows the run: the telephone pair's row shows its voltage while the run goes on.
    int row45 = 0;
    // The list row comes from the device's wire map, which need not match the natural index that
    // vdcOf uses for the results.
    Device::instance().wireMap.wiresToPair(4, 5, &row45);
    EXPECT_TRUE(guitest::pumpUntil(
        [&] { return screen.resultsModel().look(DmmList::Pairs, row45, 0, 80).text == "-48"; }, 5000));
    EXPECT_TRUE(plat::Surface::savePng(guitest::outPath("seq_dmm_app_running.png")));
    ASSERT_TRUE(guitest::pumpUntil([&] { return ShellSettings::instance().testRunning.get() == 0; }, 120000));
    // Wires 1..8 taken with a < b give 8*7/2 = 28 pairs, each checked once.
    for (int a = 1; a <= 8; ++a)
        for (int b = a + 1; b <= 8; ++b) EXPECT_TRUE(vdcOf(stage, a, b).holdsValue()) << a << "-" << b;
    guitest::pumpFor(100);
    EXPECT_TRUE(plat::Surface::savePng(guitest::outPath("seq_dmm_app_after.png")));

    EXPECT_TRUE(main.requestExit());
    app.exitInstance();
}

TEST_F(SeqDmmInApp, CustomOpensTheTestTypesDialogThroughTheMainWindowsCommands) {
    ASSERT_TRUE(startToMainScreen()) << startup.getLog();
    MainScreen& main = app.frame()->mainScreen();
    auto& screen = dynamic_cast<DlgSeqDMM&>(main.screen(ScreenCatalogue::SeqDmm));
    ASSERT_EQ(main.switchScreen(&screen), 1);
    guitest::pumpFor(100);

    // The runner takes over modal dialogs; each pushed step runs when the next dialog opens, and
    // its return value becomes that dialog's result.
    plat::ScriptedModalRunner runner;
    bool shown = false;
    runner.push([&](plat::Dialog&) {
        shown = true;
        guitest::pumpFor(50);
        EXPECT_TRUE(plat::Surface::savePng(guitest::outPath("seq_test_types_from_custom.png")));
        return 2;
    });
    screen.sendMessage(plat::WM_COMMAND, plat::makeWParam(DlgSeqDMM::kCustom, plat::BN_CLICKED), 0);
    ASSERT_TRUE(guitest::pumpUntil([&] { return shown; }, 10000));
    // templatesSeen lists one template per dialog the runner ran; exactly one entry means the
    // Custom button opened the test types dialog and nothing else.
    EXPECT_EQ(runner.templatesSeen(), std::vector<int>{DlgSeqTestTypes::kDialogId});

    // While a test runs the command is refused: no dialog.
    ShellSettings::instance().testRunning.set(1, 0);
    // The command goes straight to the main window here, not through the screen's button, so the
    // refusal is checked where the command itself is handled.
    main.sendMessage(plat::WM_COMMAND, cmd::SequenceTestTypes, 0);
    guitest::pumpFor(100);
    // A count still at 1 shows that no second dialog was run.
    EXPECT_EQ(runner.templatesSeen().size(), 1u);
    ShellSettings::instance().testRunning.set(0, 0);

    EXPECT_TRUE(main.requestExit());
    app.exitInstance();
}
