// Every text of the program fits its box: each screen and side panel as the main screen shows it, each
// dialog the menu commands open (built and initialised as the operator gets it), and every other
// dialog template of the program built plain. Each static text, button and heading is measured in the
// font it is drawn in against its box; every text that does not fit is listed.

#include "tests/shell/EveryTemplate.h"
#include "tests/shell/MainFrameFixture.h"
#include "tests/ui/UiTestSupport.h"

#include "screens/panels/LocationIndicator.h"
#include "screens/panels/PanelSequence.h"
#include "screens/panels/PanelStatusButtons.h"
#include "screens/panels/SequenceNameIndicator.h"
#include "screens/panels/TargetIndicator.h"
#include "screens/sequence/dialogs/DlgClearSequenceData.h"
#include "screens/sequence/dialogs/DlgSaveSequenceData.h"
#include "screens/sequence/dialogs/DlgSaveSequencePrompt.h"
#include "shell/CMainFrame.h"
#include "shell/MainScreenInput.h"
#include "shell/commands/CommandIds.h"
#include "shell/commands/CommandTable.h"
#include "shell/commands/MenuResource.h"
#include "ui/NameFit.h"
#include "ui/ScreenLayout.h"
#include "ui/ShellSettings.h"
#include "ui/TestRunScreen.h"

#include "core/boards/smc/Volume.h"
#include "core/model/CurrentTarget.h"
#include "core/model/LocationNode.h"
#include "core/model/WireMaskTarget.h"
#include "core/startup/Device.h"
#include "jobdb/JobTree.h"
#include "jobdb/SequenceGlobals.h"

#include "platform/base/DeviceFileSystem.h"
#include "platform/base/Messages.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/ModalRunner.h"
#include "platform/gui/Surface.h"
#include "platform/gui/TextFit.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace {

// Builds each dialog as the operator would see it, measures its texts and answers Cancel.
class MeasuringRunner : public plat::ModalRunner {
public:
    int run(plat::Dialog& dialog) override {
        if (!dialog.createModalWindow()) return -1;
        QWidget* w = dialog.widget();
        plat::Surface::pushModal(w);
        guitest::pumpFor(20);
        measure(dialog);
        plat::Surface::popModal(w);
        dialog.destroyWindow();
        return plat::IDCANCEL;
    }
    void measure(const plat::Dialog& dialog) {
        measured.insert(dialog.templateId());
        // Pictures for a person to look at, only where VORNE_TEST_OUT names a folder.
        if (const char* dir = std::getenv("VORNE_TEST_OUT"); dir && *dir)
            plat::Surface::savePng(
                guitest::outPath("textfit_" + std::to_string(dialog.templateId()) + ".png"));
        for (const plat::TextMisfit& m : plat::TextFit::check(dialog))
            misfits.push_back(plat::TextFit::describe(m));
    }
    std::set<int> measured;
    std::vector<std::string> misfits;
};

// The LOC, TARGET and SEQ lines of a side panel that shows them.
std::vector<const StatusIndicator*> namedIndicators(Panel& panel) {
    std::vector<const StatusIndicator*> out;
    if (auto* sequence = dynamic_cast<PanelSequence*>(&panel))
        for (int i : {1, 2, 3})
            out.push_back(&sequence->indicator(i));
    if (auto* status = dynamic_cast<PanelStatusButtons*>(&panel))
        for (int i = 0; i < PanelStatusButtons::kIndicatorCount; ++i)
            if (dynamic_cast<const SequenceNameIndicator*>(&status->indicator(i)) ||
                dynamic_cast<const LocationIndicator*>(&status->indicator(i)) ||
                dynamic_cast<const TargetIndicator*>(&status->indicator(i)))
                out.push_back(&status->indicator(i));
    return out;
}

// The speaker as the board reports it: muted, every status line ends in " - MUTE".
void setMuted(bool muted) {
    const std::uint8_t level = muted ? 0 : 20;
    Device::instance().volume.parse(Volume::kQueryCommand, 1, &level);
}

std::string listed(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

class TextFitTest : public MainFrameTest<MeasuringRunner> {
protected:
    TextFitTest() : MainFrameTest("vorne_textfit_") {}
};

TEST_F(TextFitTest, EveryTextOfTheProgramFitsItsBox) {
    MainScreen& main = frame.mainScreen();
    // Each screen with the speaker on and muted, whichever an earlier test left.
    for (bool muted : {false, true}) {
        setMuted(muted);
        for (int s = 0; s < ScreenCatalogue::ScreenCount; ++s) {
            TestScreenBase& screen = main.screen(static_cast<ScreenCatalogue::Screen>(s));
            ASSERT_EQ(main.switchScreen(&screen), 1) << screen.getName();
            guitest::pumpFor(20);
            runner.measure(screen);
        }
    }
    setMuted(false);
    for (int p = 0; p < ScreenCatalogue::PanelCount; ++p) {
        Panel& panel = main.panel(static_cast<ScreenCatalogue::Panel>(p));
        if (p != ScreenCatalogue::PageSelector) main.switchPanel(&panel);
        guitest::pumpFor(20);
        if (panel.exists()) runner.measure(panel);
    }
    // The dialogs the menus open, each as its command builds it (Power's question included).
    for (int id : MenuResource::commandIds()) {
        if (!main.commands().isEnabled(id)) continue;
        plat::sendMessage(plat::mainWindow(), plat::WM_COMMAND, static_cast<plat::WParam>(id), 0);
        guitest::pumpFor(20);
    }
    // Every other template, built plain from its table.
    registerEveryTemplate();
    for (int id : plat::DialogTemplates::ids()) {
        if (runner.measured.count(id)) continue;
        plat::Dialog plain(id, &main);
        runner.run(plain);
    }
    ScreenLayout::instance().setLayout(0); // the layout commands ran too
    EXPECT_GT(runner.measured.size(), 60u);
    EXPECT_TRUE(runner.misfits.empty()) << runner.misfits.size() << " texts do not fit:\n"
                                        << listed(runner.misfits);
}

// A sequence screen's status line names the stage, then the location and target of the job: each
// screen in each stage the Stage menu offers it, with a target chosen in a location of the job, with the
// speaker on and muted. Names have no length limit: with short ones the line is whole; with names of 40
// characters each the font steps down to its smallest and the names are shortened with an ellipsis
// (never a second line hidden under the headings). The dialogs and status indicators that name them
// fit too.
TEST_F(TextFitTest, SequenceStatusLinesFitWithAJobLocationOpen) {
    const std::string longLocation = "North Wing Reception and Visitor Lobby 1";
    const std::string longTarget = "Front Desk Telephone Extension 2261 West";
    ASSERT_EQ(longLocation.size(), 40u);
    ASSERT_EQ(longTarget.size(), 40u);
    struct Case {
        std::string location, target;
        bool whole; // the names fit without being shortened
    };
    const Case cases[] = {{"Lobby", "Desk", true}, {longLocation, longTarget, false}};
    MainScreen& main = frame.mainScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location + "-" + c.target);
        jobdb::JobTree::instance().clear();
        auto owned = std::make_unique<LocationNode>(c.location, 7);
        LocationNode* location = owned.get();
        ASSERT_TRUE(jobdb::JobTree::instance().root()->addLocation(owned));
        std::unique_ptr<JobTreeNode> target = std::make_unique<WireMaskTarget>(c.target, 255, 9);
        JobTreeNode* desk = target.get();
        ASSERT_TRUE(location->addTarget(target));
        CurrentTarget::instance().set(desk, 1);
        jobdb::LiveSequence.setIdentity(c.location + " " + c.target, 0, {}, nullptr, 1);
        runner.misfits.clear();

        std::set<std::string> statuses;
        for (bool muted : {false, true}) {
            setMuted(muted);
            for (int id = cmd::StageOnHookDmm; id <= cmd::StageEndOfLineFdr; ++id) {
                CommandTable::StageItem item;
                if (!CommandTable::stageItem(id, item)) continue;
                plat::sendMessage(plat::mainWindow(), plat::WM_COMMAND, static_cast<plat::WParam>(id), 0);
                guitest::pumpFor(20);
                auto* screen = dynamic_cast<TestRunScreen*>(main.currentScreen());
                ASSERT_NE(screen, nullptr) << id;
                statuses.insert(screen->statusText());
                runner.measure(*screen);
            }
        }
        setMuted(false);
        const std::string endOfLine = "Sequence Test Idle: Line Terminated (End of Line), ";
        if (c.whole) {
            EXPECT_TRUE(statuses.count(endOfLine + "Lobby-Desk"));
            EXPECT_TRUE(statuses.count(endOfLine + "Lobby-Desk - MUTE"));
        } else {
            // Each name keeps its start and ends in an ellipsis; the words around them stay whole.
            for (const std::string& status : statuses) {
                EXPECT_NE(status.find("Sequence Test Idle: "), std::string::npos) << status;
                EXPECT_NE(status.find(", North"), std::string::npos) << status;
                EXPECT_NE(status.find("\u2026-Front"), std::string::npos) << status;
                EXPECT_EQ(status.find(longTarget), std::string::npos) << status;
            }
            EXPECT_EQ(std::count_if(statuses.begin(), statuses.end(),
                                    [](const std::string& t) { return t.ends_with("\u2026 - MUTE"); }),
                      static_cast<long>(statuses.size() / 2));
        }

        // The dialogs that name the location and target, as the operator gets them.
        DlgClearSequenceData clear(0, &main);
        runner.run(clear);
        DlgSaveSequencePrompt prompt(&main, nullptr);
        runner.run(prompt);
        DlgSaveSequenceData save(0, "", &main);
        runner.run(save);

        // The LOC, TARGET and SEQ values of the Status page and of the Sequence page.
        for (ScreenCatalogue::Panel p : {ScreenCatalogue::StatusButtons, ScreenCatalogue::Sequence}) {
            main.switchPanel(&main.panel(p));
            plat::Surface::grab(); // painted
            for (const StatusIndicator* indicator : namedIndicators(main.panel(p))) {
                const std::string shown = indicator->shownValue();
                const int room = indicator->clientRect().width();
                EXPECT_LT(NameFit::width(shown, StatusIndicator::font()), room) << shown;
                EXPECT_EQ(shown.ends_with("\u2026"), !c.whole) << shown;
            }
        }
        if (const char* dir = std::getenv("VORNE_TEST_OUT"); dir && *dir)
            plat::Surface::savePng(
                guitest::outPath(c.whole ? "textfit_short_names.png" : "textfit_long_names.png"));
        EXPECT_TRUE(runner.misfits.empty()) << runner.misfits.size() << " texts do not fit:\n"
                                            << listed(runner.misfits);
    }

    CurrentTarget::instance().set(nullptr, 0);
    jobdb::LiveSequence.resetIdentity();
    jobdb::JobTree::instance().clear();
    ShellSettings::instance().currentStage.set(0, 0);
    ShellSettings::instance().selectedStage.set(0, 0);
}

} // namespace
