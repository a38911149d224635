// "Clear Sequence Data": its texts and choices, what each choice clears in memory (a test's block in the
// stage that holds it, a stage, the whole sequence), and a failed clear in the job file that keeps the
// memory and says so.

#include "tests/platform/gui/GuiTestApp.h"

#include "core/model/ActiveTestKind.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/ScriptedModalRunner.h"
#include "platform/gui/Surface.h"
#include "screens/sequence/dialogs/DlgClearSequenceData.h"
#include "screens/sequence/dialogs/SequenceHeader.h"
#include "ui/AppFonts.h"
#include "ui/DlgMessage.h"
#include "ui/ShellSettings.h"

#include <string>
#include <vector>

namespace {

using D = DlgClearSequenceData;

struct ModalMainWindow : plat::Window {
    plat::LResult windowProc(std::uint32_t message, plat::WParam, plat::LParam l) override {
        if (message == plat::WM_APP_RUN_MODAL) return reinterpret_cast<plat::ModalRequest*>(l)->runModal();
        return 0;
    }
};

class ClearSequenceDataTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        AppFonts::create();
        ASSERT_TRUE(main.createMessageOnly());
        plat::setMainWindow(main.hwnd());
        ShellSettings::instance().currentStage.set(0, 0);
        ActiveTestKind.set(17, 0);
        jobdb::LiveSequence.clear(0);
        jobdb::LiveSequence.resetIdentity();
    }
    void TearDown() override {
        jobdb::LiveSequence.clear(0);
        ActiveTestKind.set(0, 0);
        plat::setMainWindow(0);
        main.destroyWindow();
        guitest::GuiTest::TearDown();
    }
    // Fills one cell of a family's block in a stage, so the block is not empty.
    static void fill(int stage, jobdb::TestFamily family) {
        if (family == jobdb::TestFamily::Dmm) {
            jobdb::LiveSequence.stageAt(stage).getDmm()->setPairCell(0, 0, 100, 3, 0, 0);
            return;
        }
        jobdb::ResultBlock* block = jobdb::LiveSequence.stageAt(stage).block(family);
        ASSERT_NE(block, nullptr);
        block->setEmpty(0, 0);
    }
    static bool empty(int stage, jobdb::TestFamily family) {
        return jobdb::LiveSequence.stageAt(stage).block(family)->isEmpty() != 0;
    }
    // Runs the dialog: the step picks the choices and presses OK; returns the dialog's result.
    // A message box the dialog shows is answered by `message`.
    int run(std::int64_t id, int what, int where, plat::ScriptedModalRunner::Step message = nullptr) {
        runner.push([&](plat::Dialog& d) {
            if (message) runner.push(message);
            d.checkRadioButton(D::kTestData, D::kSequenceData, what);
            d.checkRadioButton(D::kMemoryOnly, D::kMemoryAndFile, where);
            d.sendMessage(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
            return d.result();
        });
        D dialog(id, nullptr);
        return dialog.runModal();
    }

    ModalMainWindow main;
    plat::ScriptedModalRunner runner;
};

} // namespace

TEST_F(ClearSequenceDataTest, TextsAndChoicesFollowTheStageTheTestAndTheStoredSequence) {
    ShellSettings::instance().currentStage.set(1, 0);
    std::vector<std::string> seen;
    runner.push([&](plat::Dialog& d) {
        auto& c = dynamic_cast<D&>(d);
        seen = {d.itemText(D::kTitleId), d.itemText(D::kTestData), d.itemText(D::kStageData)};
        EXPECT_TRUE(c.isChecked(D::kTestData));
        EXPECT_TRUE(c.isChecked(D::kMemoryOnly));
        EXPECT_FALSE(d.item(D::kMemoryAndFile)->isEnabled()) << "a sequence never stored has no file data";
        guitest::pumpFor(50);
        plat::Surface::savePng(guitest::outPath("seq_clear_dialog.png"));
        return plat::IDCANCEL;
    });
    D dialog(0, nullptr);
    EXPECT_EQ(dialog.runModal(), plat::IDCANCEL);
    EXPECT_EQ(seen, (std::vector<std::string>{"Clear Sequence Data for Location , Target ",
                                              "Off-hook DMM test data", "Off-hook stage data"}));

    // No sequence test shown: the test choice is off and the stage is chosen.
    ActiveTestKind.set(5, 0);
    runner.push([&](plat::Dialog& d) {
        auto& c = dynamic_cast<D&>(d);
        EXPECT_FALSE(d.item(D::kTestData)->isEnabled());
        EXPECT_TRUE(c.isChecked(D::kStageData));
        EXPECT_TRUE(d.item(D::kMemoryAndFile)->isEnabled());
        return plat::IDCANCEL;
    });
    D stored(42, nullptr);
    stored.runModal();
}

TEST_F(ClearSequenceDataTest, TestDataClearsTheBlockOfTheStageThatHoldsTheTest) {
    using jobdb::TestFamily;
    struct Case {
        int kind, current, cleared;
        TestFamily family;
    };
    // NLJD lives in Open Circuit, classification in Disconnected, FDR in End of Line unless the current
    // stage is Disconnected or Open Circuit; DMM in the current stage.
    const Case cases[] = {{12, 0, 3, TestFamily::Nljd},   {18, 4, 2, TestFamily::Classify},
                          {16, 1, 4, TestFamily::Fdr},    {16, 3, 3, TestFamily::Fdr},
                          {17, 1, 1, TestFamily::Dmm}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        jobdb::LiveSequence.clear(0);
        ShellSettings::instance().currentStage.set(c.current, 0);
        ActiveTestKind.set(static_cast<std::uint8_t>(c.kind), 0);
        fill(c.cleared, c.family);
        fill(c.cleared, TestFamily::Audio);
        ASSERT_FALSE(empty(c.cleared, c.family));
        EXPECT_EQ(run(0, D::kTestData, D::kMemoryOnly), plat::IDOK);
        EXPECT_TRUE(empty(c.cleared, c.family));
        EXPECT_FALSE(empty(c.cleared, TestFamily::Audio)) << "the other tests' data stay";
    }
}

TEST_F(ClearSequenceDataTest, StageAndSequenceClearAndAFailedFileClearKeepsTheMemory) {
    using jobdb::TestFamily;
    ShellSettings::instance().currentStage.set(2, 0);
    fill(2, TestFamily::Dmm);
    fill(4, TestFamily::Dmm);
    EXPECT_EQ(run(0, D::kStageData, D::kMemoryOnly), plat::IDOK);
    EXPECT_TRUE(empty(2, TestFamily::Dmm));
    EXPECT_FALSE(empty(4, TestFamily::Dmm));

    // A stored sequence but no open job: the clear in the file fails, is said, nothing is cleared, and
    // the dialog still ends with OK.
    std::vector<std::string> told;
    const auto answer = [&](plat::Dialog& d) {
        told.push_back(d.itemText(DlgMessage::kTextId));
        return plat::IDOK;
    };
    EXPECT_EQ(run(42, D::kSequenceData, D::kMemoryAndFile, answer), plat::IDOK);
    EXPECT_EQ(told, std::vector<std::string>{D::kFailure});
    EXPECT_FALSE(empty(4, TestFamily::Dmm));

    EXPECT_EQ(run(0, D::kSequenceData, D::kMemoryOnly), plat::IDOK);
    EXPECT_TRUE(empty(4, TestFamily::Dmm));
    EXPECT_TRUE(jobdb::LiveSequence.isEmpty());
}
