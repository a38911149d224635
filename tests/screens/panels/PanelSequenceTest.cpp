// The Sequence page: its five stages and the test bar under the selected one, the colours and marks of
// the results, the commands its buttons post, and which buttons the state of the job allows.

#include "tests/jobdb/TempDir.h"
#include "tests/platform/gui/GuiTestApp.h"

#include "core/model/CurrentTarget.h"
#include "core/model/EventIds.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/JobTree.h"
#include "jobdb/SequenceGlobals.h"
#include "jobdb/TargetMappingModel.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/Surface.h"
#include "screens/panels/PanelSequence.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"

#include <QColor>

#include <cstdlib>

#include <string>
#include <vector>

namespace {

// Hands notifications to the UI observers, runs the database's progress dialogs and records the
// commands posted to it.
struct CommandRecorder : plat::Window {
    // The command ids from each WM_COMMAND the main window receives, in arrival order; the command
    // test compares this whole list.
    std::vector<int> commands;
    // Notifications with w 0 go to the UI observers, so the page follows changes to settings and
    // to the live sequence; a modal request runs its dialog and returns its result; every command
    // is recorded and answered with 0.
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override {
        if (message == plat::WM_APP_NOTIFY && w == 0) Observable::dispatchUiNotify(l);
        else if (message == plat::WM_APP_RUN_MODAL) return reinterpret_cast<plat::ModalRequest*>(l)->runModal();
        else if (message == plat::WM_COMMAND) commands.push_back(static_cast<int>(w));
        return 0;
    }
};

// Packs a grabbed pixel as 0x00BBGGRR to match plat::ColorRef: pure red (255, 0, 0) gives
// 0x0000FF.
plat::ColorRef pixel(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return static_cast<plat::ColorRef>(c.red() | c.green() << 8 | c.blue() << 16);
}

class SequencePage : public guitest::GuiTest {
protected:
    // The fonts, the main window and a cleared live sequence at stage 0 with no test running are
    // set up before the page is created, so the page's reset starts from a known state; its hooks
    // are attached before that reset.
    void SetUp() override {
        guitest::GuiTest::SetUp();
        AppFonts::create();
        ASSERT_TRUE(main.create(nullptr, plat::Rect::fromXywh(0, 0, 800, 600)));
        main.show(true);
        plat::setMainWindow(main.hwnd());
        ShellSettings::instance().selectedStage.set(0, 0);
        ShellSettings::instance().testRunning.set(0, 0);
        jobdb::LiveSequence.clear(0);
        jobdb::LiveSequence.resetIdentity();
        ASSERT_TRUE(page.create());
        // The page sits at the right edge of the 800-pixel main window: x 660, 140 wide and 492
        // high.
        page.moveWindow(plat::Rect::fromXywh(660, 40, 140, 492));
        page.plat::Window::show(true);
        page.attachHooks();
        page.reset();
    }
    // Hooks come off before the page is destroyed; the job, the current target, the device file
    // system and VORNE_ROOT are all cleared, so the next test starts with no job open.
    void TearDown() override {
        page.detachHooks();
        page.destroyWindow();
        CurrentTarget::instance().set(nullptr, 0);
        jobdb::JobDatabase::instance().close();
        plat::DeviceFileSystem::setCurrent(nullptr);
        ::unsetenv("VORNE_ROOT");
        ShellSettings::instance().selectedStage.set(0, 0);
        plat::setMainWindow(0);
        main.destroyWindow();
        guitest::GuiTest::TearDown();
    }
    // A job with one stored target, made current.
    void openJobWithTarget() {
        ::setenv("VORNE_ROOT", dir.path().c_str(), 1);
        auto device = std::make_shared<plat::DeviceFileSystem>(dir.path());
        ASSERT_TRUE(device->prepare().ok());
        plat::DeviceFileSystem::setCurrent(device);
        // A result of 1 means the job file was created.
        ASSERT_EQ(jobdb::JobDatabase::instance().create("\\CF\\page.VRN", 0), 1);
        jobdb::TargetMappingModel model(jobdb::JobTree::instance().root(), jobdb::JobDatabase::instance().getHandle());
        target = model.addTarget(model.addLocation(jobdb::JobTree::instance().root(), "Lobby"), "Desk", false, 0xFF);
        ASSERT_TRUE(target && target->getRowId() != 0);
    }
    // The enabled state of Open, Save, Save as and Clear, in that order.
    std::vector<bool> enabled() {
        return {page.openButton().isEnabled(), page.saveButton().isEnabled(), page.saveAsButton().isEnabled(),
                page.clearButton().isEnabled()};
    }
    // A press and a release at (2, 2), inside the control, delivered directly rather than through
    // the event loop.
    static void tap(plat::Window& w) {
        w.onLButtonDown({2, 2});
        w.onLButtonUp({2, 2});
    }

    TempDir dir;
    CommandRecorder main;
    // Members are built in declaration order, so the main window exists before the page that takes
    // it as its parent.
    PanelSequence page{&main};
    JobTreeNode* target = nullptr;
};

} // namespace

TEST_F(SequencePage, ListsTheFiveStagesWithTheSelectedStagesTestsUnderIt) {
    const std::vector<std::string> stages{"On-hook", "Off-hook", "Disconnected", "Open Circuit", "End of Line"};
    for (int s = 0; s < 5; ++s) {
        EXPECT_EQ(page.stageButton(s).windowText(), stages[static_cast<std::size_t>(s)]);
        // Stage s has button id 2004 + 2s and its bar the next id: stage 3 has button 2010 and bar
        // 2011.
        EXPECT_EQ(page.stageButton(s).id(), 2004 + 2 * s);
        EXPECT_EQ(page.bar(s).id(), 2005 + 2 * s);
        EXPECT_EQ(page.bar(s).isVisible(), s == 0);
    }
    EXPECT_EQ(page.indicator(0).windowRect().top, 2);
    EXPECT_EQ(page.stageButton(0).windowRect().top, 76);
    EXPECT_EQ(page.bar(0).windowRect().height(), 90);
    // Stage 1's top is stage 0's top plus its button height, the shown bar and a 2-pixel gap: 76 +
    // 18 + 90 + 2 = 186.
    EXPECT_EQ(page.stageButton(1).windowRect().top, 76 + 18 + 90 + 2);
    std::vector<std::string> names;
    for (int i = 0; i < page.bar(0).count(); ++i)
        names.push_back(page.bar(0).button(i).windowText());
    EXPECT_EQ(names, (std::vector<std::string>{"DMM", "Audio", "RF Spectrum", "RF Level", "RF Antenna Level"}));
    guitest::pumpFor(50);
    EXPECT_TRUE(plat::Surface::savePng(guitest::outPath("sequence_page_on_hook.png")));

    // Open Circuit: its bar of seven under it, the previous bar hidden, End of Line two pixels below.
    tap(page.stageButton(3));
    EXPECT_EQ(ShellSettings::instance().selectedStage.get(), 3);
    EXPECT_EQ(page.shownStage(), 3);
    EXPECT_FALSE(page.bar(0).isVisible());
    ASSERT_TRUE(page.bar(3).isVisible());
    const plat::Rect bar = page.bar(3).windowRect();
    EXPECT_EQ(bar.top, page.stageButton(3).windowRect().bottom);
    // A bar of seven buttons is 126 high against 90 for five, that is 18 per button.
    EXPECT_EQ(bar.height(), 126);
    EXPECT_EQ(page.stageButton(4).windowRect().top, bar.bottom + 2);
    names.clear();
    for (int i = 0; i < page.bar(3).count(); ++i)
        names.push_back(page.bar(3).button(i).windowText());
    EXPECT_EQ(names, (std::vector<std::string>{"DMM", "Audio", "RF Spectrum", "RF Level", "RF Antenna Level", "FDR",
                                               "NLJD"}));
    EXPECT_EQ(page.bar(2).buttonCount(), 7);
    EXPECT_EQ(page.bar(4).buttonCount(), 6);

    // A stage outside 0..4 shows no bar.
    ShellSettings::instance().selectedStage.set(7, 1);
    for (int s = 0; s < 5; ++s) EXPECT_FALSE(page.bar(s).isVisible()) << s;
    page.bar(0).button(0).onTap();
    EXPECT_TRUE(main.commands.empty());
}

TEST_F(SequencePage, TestButtonsPostTheStagesCommandsAndTheFourButtonsTheSequenceCommands) {
    tap(page.stageButton(2));
    guitest::pumpFor(20);
    // On stage 2, RF Level, FDR and the button at index 6 post 32795, 32798 and 32799; the four
    // sequence buttons then post 32779, 32789, 32780 and 32815, in the order sent.
    tap(page.bar(2).button(TestResultButton::RfLevel));
    tap(page.bar(2).button(5)); // FDR
    tap(page.bar(2).button(6)); // Classify
    for (int id : {1373, 1374, 1375, 131})
        page.sendMessage(plat::WM_COMMAND, plat::makeWParam(id, plat::BN_CLICKED), 0);
    // The wait's own result is not checked; the comparison below reports any shortfall.
    guitest::pumpUntil([&] { return main.commands.size() >= 7; });
    EXPECT_EQ(main.commands, (std::vector<int>{32795, 32798, 32799, 32779, 32789, 32780, 32815}));

    // The table of every test in every stage agrees with the menu's stage commands.
    EXPECT_EQ(TestResultButton::command(TestResultButton::Dmm, 4), 32808);
    EXPECT_EQ(TestResultButton::command(TestResultButton::Audio, 1), 32792);
    EXPECT_EQ(TestResultButton::command(TestResultButton::Nljd, 3), 32806);
    // Zero means the test has no command in that stage.
    EXPECT_EQ(TestResultButton::command(TestResultButton::Nljd, 2), 0);
    EXPECT_EQ(TestResultButton::command(TestResultButton::Fdr, 0), 0);
}

TEST_F(SequencePage, ButtonsFollowTheRunTheJobTheStoredSequenceAndTheTarget) {
    using V = std::vector<bool>;
    // Open, Save, Save as, Clear.
    EXPECT_EQ(enabled(), (V{false, false, false, true})) << "no job: only Clear";
    openJobWithTarget();
    guitest::pumpFor(20);
    CurrentTarget::instance().set(nullptr, 1);
    EXPECT_EQ(enabled(), (V{true, false, false, true}));
    CurrentTarget::instance().set(target, 1);
    EXPECT_EQ(enabled(), (V{true, false, true, true})) << "a sequence never stored cannot be saved, only named";
    // Giving the live sequence an identity marks it as stored, which is what enables Save.
    jobdb::LiveSequence.setIdentity("Survey", 5, jobdb::LiveSequence.getDate(), target, 1);
    EXPECT_EQ(enabled(), (V{true, true, true, true}));
    ShellSettings::instance().testRunning.set(1, 1);
    EXPECT_EQ(enabled(), (V{false, false, false, false})) << "nothing while a test runs";
    ShellSettings::instance().testRunning.set(0, 1);
    EXPECT_EQ(enabled(), (V{true, true, true, true}));
}

TEST_F(SequencePage, ButtonsShowTheirBlocksStateAndOnlyTheShownStageIsObserved) {
    jobdb::DmmResultBlock& dmm0 = *jobdb::LiveSequence.stageAt(0).getDmm();
    TestResultButton& dmmButton = page.bar(0).button(TestResultButton::Dmm);
    // Button states seen here: 1 empty, 2 unsaved, 0 saved, 3 unsaved and empty.
    EXPECT_EQ(dmmButton.state(), 1);
    EXPECT_EQ(pixel(dmmButton.grabImage(), 1, 1), StageButton::kEmptyColour);
    // Filling one cell makes the block unsaved; the stage button takes the unsaved colour as well.
    dmm0.setPairCell(0, 0, 100, 3, 'A', 1);
    EXPECT_EQ(dmmButton.state(), 2);
    EXPECT_EQ(dmmButton.attachedBlock(), &dmm0);
    EXPECT_EQ(pixel(dmmButton.grabImage(), 1, 1), StageButton::kUnsavedColour);
    EXPECT_EQ(pixel(page.stageButton(0).grabImage(), 1, 1), StageButton::kUnsavedColour);
    dmm0.markSaved();
    EXPECT_EQ(dmmButton.state(), 0);
    EXPECT_EQ(pixel(dmmButton.grabImage(), 1, 1), StageButton::kSavedColour);
    // Unsaved and empty together: the unsaved colour, marked "Empty".
    jobdb::LiveSequence.stageAt(0).getAudio()->setUnsaved(1, 1);
    EXPECT_EQ(page.bar(0).button(TestResultButton::Audio).state(), 3);
    guitest::pumpFor(50);
    EXPECT_TRUE(plat::Surface::savePng(guitest::outPath("sequence_page_states.png")));

    // Another stage: the old bar lets its blocks go, the new one follows the selected stage's blocks.
    tap(page.stageButton(1));
    // Switching stages detaches the old bar's buttons from their blocks.
    EXPECT_EQ(dmmButton.attachedBlock(), nullptr);
    EXPECT_EQ(page.bar(1).button(TestResultButton::Dmm).attachedBlock(), jobdb::LiveSequence.stageAt(1).getDmm());
    // detachHooks releases even the shown bar's blocks, and attachHooks binds them again to the
    // selected stage.
    page.detachHooks();
    EXPECT_EQ(page.bar(1).button(TestResultButton::Dmm).attachedBlock(), nullptr);
    page.attachHooks();
    EXPECT_EQ(page.bar(1).button(TestResultButton::Dmm).attachedBlock(), jobdb::LiveSequence.stageAt(1).getDmm());
}
