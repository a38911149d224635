// Pictures of the base dialogs and screens on the operator's screen, for people to look at.

#include "tests/ui/FakePairModel.h"
#include "tests/ui/TestTemplates.h"
#include "tests/ui/UiTestSupport.h"

#include "platform/gui/ScriptedModalRunner.h"
#include "ui/DlgMessage.h"
#include "ui/DlgMessageOK.h"
#include "ui/DlgProgressCopySequence.h"
#include "ui/DlgProgressDatabase.h"
#include "ui/DlgProgressUpdateFile.h"
#include "ui/PairGridList.h"
#include "ui/Panel.h"
#include "ui/PanelButton.h"
#include "ui/ScreenLayout.h"
#include "ui/ShellValues.h"
#include "ui/TabBar.h"
#include "ui/TestScreenBase.h"

namespace {

// Events are processed first so pending paints reach the surface. The picture is saved to
// outPath(name), and a grab checks that the full 800 by 600 screen is captured.
void save(const std::string& name) {
    QApplication::processEvents();
    const std::string path = guitest::outPath(name);
    EXPECT_TRUE(plat::Surface::savePng(path)) << path;
    const QImage shot = plat::Surface::grab();
    EXPECT_EQ(shot.size(), QSize(800, 600));
}

// Shows the dialog modally and saves the screen while it is up.
int shoot(plat::ScriptedModalRunner& runner, plat::Dialog& d, const std::string& name, int answer = 1) {
    // name and answer are copied because the handler runs later, inside doModal. It saves while
    // the dialog is up and returns answer as the dialog's result without running a loop.
    runner.push([name, answer](plat::Dialog&) {
        save(name);
        return answer;
    });
    return d.doModal();
}

// Like the strip screen of the screen-base tests, with a PairGridList set up on template item 1403
// as well.
class Screen : public TestScreenBase {
public:
    Screen() : TestScreenBase(testtemplates::kScreen, nullptr) { testtemplates::registerAll(); }
    int getDialogId() const override { return testtemplates::kScreen; }
    std::string getName() const override { return "Manual_DMM"; }
    bool onInitDialog() override {
        TestScreenBase::onInitDialog();
        placeStrip(pairsStrip(), 1400);
        placeStrip(lead12Strip(), 1401);
        placeStrip(lead11Strip(), 1402);
        setupGridList(list, 1403);
        return true;
    }
    PairGridList list;
};

// A panel with an owner-drawn button attached to template item 1331.
class SidePanel : public Panel {
public:
    SidePanel() : Panel(testtemplates::kPanel, nullptr) { testtemplates::registerAll(); }
    int getDialogId() const override { return 165; }
    bool onInitDialog() override {
        Panel::onInitDialog();
        attachOwnerDrawButton(digital, 1331);
        return true;
    }
    PanelButton digital;
};

} // namespace

TEST_F(UiTest, ScreenshotsOfTheMessageBoxes) {
    plat::ScriptedModalRunner runner;
    DlgMessageOK ok("Error opening job database.", nullptr);
    EXPECT_EQ(shoot(runner, ok, "message_ok.png"), 1);
    DlgMessageOK large("The update file could not be processed. Check that the USB disk holds one update "
                       "package and try again.",
                       nullptr, DlgMessageOK::Large{});
    EXPECT_EQ(shoot(runner, large, "message_ok_large.png"), 1);
    DlgMessage yesNo("Save changes to the job?", nullptr);
    // Answered 2, so the returned value shows the answer reaches the caller.
    EXPECT_EQ(shoot(runner, yesNo, "message_yes_no.png", 2), 2);
    DlgMessage wide(
        "The current sequence must be closed to allow a change in target. Do you wish to proceed?", nullptr);
    EXPECT_EQ(shoot(runner, wide, "message_yes_no_wide.png"), 1);

    // The longest texts the program shows: every line of them on the screen.
    DlgMessageOK jumbo(
        "Error! Invalid PCAP File Packet\r\nJumbo Frames larger than 9018bytes not supported\r\n"
        "Packet Number: 4294967295\r\nPacket Length reported: 4294967295",
        nullptr);
    EXPECT_EQ(shoot(runner, jumbo, "message_ok_longest_lines.png"), 1);
    DlgMessageOK refused("Error deleting file: Code = 32 (the job's last save is unfinished)", nullptr);
    EXPECT_EQ(shoot(runner, refused, "message_ok_code_in_words.png"), 1);
    // A name of 251 'n' characters fills the question.
    DlgMessage deletion("Are you sure you want to delete " + std::string(251, 'n') + ".VRN?", nullptr);
    EXPECT_EQ(shoot(runner, deletion, "message_yes_no_longest_name.png", 2), 2);
    std::string many;
    // Forty lines, each ending in \r\n, make a message taller than the screen.
    for (int line = 1; line <= 40; ++line)
        many += "Line " + std::to_string(line) + " of a message taller than the screen\r\n";
    DlgMessageOK scrolled(many, nullptr);
    EXPECT_EQ(shoot(runner, scrolled, "message_ok_taller_than_screen.png"), 1);
}

TEST_F(UiTest, ScreenshotsOfTheProgressDialogs) {
    plat::ScriptedModalRunner runner;
    DlgProgressDatabase db(nullptr, nullptr);
    DlgProgressCopySequence copy(nullptr, nullptr);
    DlgProgressUpdateFile update(nullptr, nullptr);
    // Each dialog gets a handler that fixes the busy bar at frame 9 and invalidates it, so save's
    // event processing repaints a known sweep (head at 9, tail on 4 to 8) before the shot.
    // Returning 2 then closes the dialog.
    for (auto [dialog, file] : {std::pair<DlgProgress*, const char*>{&db, "progress_database.png"},
                                {&copy, "progress_copy_sequence.png"},
                                {&update, "progress_update_file.png"}}) {
        runner.push([d = dialog, name = file](plat::Dialog&) {
            d->busyBar().setFrame(9);
            d->busyBar().invalidate();
            save(name);
            return 2;
        });
        EXPECT_EQ(dialog->doModal(), 2);
    }
}

TEST_F(UiTest, ScreenshotOfTheTabBarAndATestScreenWithItsStrips) {
    FakePairModel model;
    model.primary = 2;
    model.secondary = 5; // a selected pair
    model.balanced = {{3, 4}};
    model.available = 0x7F; // wire 8 missing
    PairSelectionModel::install(&model);
    // Builds the full operator screen (layout 0, the tab bar, the test screen with its strips and
    // a list row set, and the side panel), then saves it.
    ScreenLayout::instance().setLayout(0);
    TabBar bar(nullptr);
    ASSERT_TRUE(bar.create());
    bar.show();
    Screen screen;
    ASSERT_TRUE(screen.create());
    screen.setTitle("Manual DMM");
    screen.show();
    screen.list.setItemData(9, 1);
    SidePanel panel;
    ASSERT_TRUE(panel.create());
    panel.setTitle("Audio");
    panel.show();
    panel.reset();
    save("tab_bar_and_pair_strips.png");
    const QImage shot = plat::Surface::grab();
    // Pixel 1,599 lies inside the tab bar, which covers y 560 to 599 along the bottom, so it must
    // show the bar's background colour.
    EXPECT_EQ(plat::fromQRgb(shot.pixel(1, 599)), 0x30080Cu); // the tab bar's background
    // Hides every window, resets the current panel value the panel's show set, and uninstalls the
    // model, so later tests start from the same state.
    screen.hide();
    bar.hide();
    panel.hide();
    currentPanelValue().set(0, 0);
    PairSelectionModel::install(nullptr);
}
