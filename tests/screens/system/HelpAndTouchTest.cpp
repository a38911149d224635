// Help picks the page of the active test kind from the help files present and shows it in its browser
// view; Touch Screen saves the calibration only after a successful run that left usable data.

#include "tests/ui/UiTestSupport.h"

#include "screens/system/DlgSysHelp.h"
#include "screens/system/DlgTouchCalibrate.h"
#include "screens/system/HelpTopic.h"
#include "ui/ShellSettings.h"

#include "core/model/ActiveTestKind.h"
#include "core/util/RegistryHelpers.h"

#include "platform/base/DeviceFileSystem.h"
#include "platform/base/Registry.h"
#include "platform/gui/ScriptedModalRunner.h"
#include "platform/gui/Surface.h"

#include <fstream>
#include <unistd.h>

namespace {

// Checks which help page is picked for each test kind and how the Help and Touch Screen dialogs
// behave, using a device file system and registry kept in a per-process temporary folder.
// HelpTopic::page is checked as a plain table of cases. The fixture stores the help page, contents
// and folder settings, writes help files and sets ActiveTestKind, then runs DlgSysHelp or
// DlgTouchCalibrate through a scripted modal runner whose pushed lambda acts on the open dialog.
// TearDown clears the active kind and detaches the registry and file system before deleting the
// folder.
const std::string kFolder = "\\kzo\\helpfiles\\";

TEST(HelpTopic, PagePerKindAndFiles) {
    struct Case {
        int kind;
        std::uint8_t pairMode;
        bool toc, help;
        std::string path, anchor;
    };
    // toc and help say whether the contents and single help files exist. Kind 6 gets anchor
    // "dmmseg" with pairMode 1 and "dmm" with 0. With only help.htm, the page is help.htm plus the
    // kind's anchor, or the bare folder when the kind has none. With neither file, the path is
    // empty.
    const Case cases[] = {
        {1, 0, true, true, kFolder + "nljd.htm", "nljd"},
        {3, 0, true, false, kFolder + "rf.htm", "rf"},
        {6, 1, true, false, kFolder + "dmm.htm", "dmmseg"},
        {6, 0, true, false, kFolder + "dmm.htm", "dmm"},
        {8, 1, true, false, kFolder + "audio.htm", "audioseg"},
        {11, 0, true, false, kFolder + "VOIPplus.htm", "voip"},
        {15, 0, true, false, kFolder + "testseq.htm", "sequencing"},
        {0, 0, true, false, kFolder, ""},
        {6, 1, false, true, kFolder + "help.htm", "dmm"},
        {10, 0, false, true, kFolder + "help.htm", "voip"},
        {11, 0, false, true, kFolder, ""}, // kind 11 has no anchor: the folder
        {0, 0, false, true, kFolder, ""},
        {5, 0, false, false, "", ""}, // neither file: no page
    };
    for (const Case& c : cases) {
        const HelpPage p = HelpTopic::page(c.kind, c.pairMode, c.toc, c.help, kFolder);
        EXPECT_EQ(p.devicePath, c.path) << "kind " << c.kind;
        EXPECT_EQ(p.anchor, c.anchor) << "kind " << c.kind;
    }
}

class HelpAndTouchTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The process id in the folder name keeps concurrent test processes apart, and remove_all
        // clears anything an earlier run left behind.
        root = std::filesystem::temp_directory_path() / ("vorne_help_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        fs = std::make_shared<plat::DeviceFileSystem>(root);
        ASSERT_TRUE(fs->prepare());
        // writeHelp writes here, which is where kFolder points on the device side.
        std::filesystem::create_directories(root / "kzo" / "helpfiles");
        plat::DeviceFileSystem::setCurrent(fs);
        registry = std::make_shared<plat::Registry>();
        // The registry database sits under root, so TearDown's remove_all also deletes it.
        ASSERT_EQ(registry->open(root / "registry.db"), plat::ERROR_SUCCESS);
        plat::Registry::setCurrent(registry);
        ShellSettings& s = ShellSettings::instance();
        s.helpPage.set(kFolder + "help.htm", 0);
        s.helpContents.set(kFolder + "toc.htm", 0);
        s.helpFolder.set(kFolder, 0);
        // From here on, each doModal in these tests is driven by the next lambda pushed on runner.
        plat::ModalRunner::setCurrent(&runner);
    }
    void TearDown() override {
        // Resets the kind so later tests do not open on the page chosen here.
        ActiveTestKind.set(0, 0);
        plat::Registry::setCurrent(nullptr);
        registry->close();
        plat::DeviceFileSystem::setCurrent(nullptr);
        std::filesystem::remove_all(root);
        UiTest::TearDown();
    }
    void writeHelp(const std::string& name, const std::string& html) {
        std::ofstream(root / "kzo" / "helpfiles" / name) << html;
    }
    static std::string longPage(const std::string& anchor) {
        std::string html = "<html><body><h1>Contents</h1>";
        // The 200 lines before the anchor push it below the first screen, so bringing it into view
        // must leave a scroll position above zero.
        for (int i = 0; i < 200; ++i) html += "<p>line " + std::to_string(i) + "</p>";
        return html + "<a name=\"" + anchor + "\"></a><h2>Topic " + anchor + "</h2><p>the topic text</p></body></html>";
    }
    // Runs Help; `work` sees the dialog after its page timer has fired.
    void runHelp(std::function<void(DlgSysHelp&)> work, const std::string& picture = {}) {
        DlgSysHelp help("VORNE 2.0", [] { return std::uint8_t(0); }, &main);
        runner.push([&](plat::Dialog& d) {
            auto& h = static_cast<DlgSysHelp&>(d);
            // The page comes from the half-second timer.
            EXPECT_TRUE(guitest::pumpUntil([&] { return !h.browser().plainText().empty(); }, 10000));
            // A screenshot is saved only when VORNE_TEST_OUT is set.
            if (!picture.empty() && std::getenv("VORNE_TEST_OUT")) plat::Surface::savePng(guitest::outPath(picture));
            work(h);
            return plat::IDOK;
        });
        help.doModal();
    }
    std::filesystem::path root;
    std::shared_ptr<plat::DeviceFileSystem> fs;
    std::shared_ptr<plat::Registry> registry;
    plat::ScriptedModalRunner runner;
};

TEST_F(HelpAndTouchTest, HelpOpensTheTopicOfTheActiveTestAndTheKnobScrolls) {
    writeHelp("toc.htm", "<html><body>contents</body></html>");
    writeHelp("fdr.htm", longPage("fdr"));
    ActiveTestKind.set(5, 0);
    runHelp(
        [](DlgSysHelp& h) {
            EXPECT_NE(h.browser().currentUrl().find("fdr.htm#fdr"), std::string::npos) << h.browser().currentUrl();
            EXPECT_NE(h.browser().plainText().find("Topic fdr"), std::string::npos);
            const int at = h.browser().scrollPosition();
            EXPECT_GT(at, 0); // the anchor is brought into view
            // Each knob step that moves the view returns true. Turning up by one and then down by
            // three is expected to land back on the anchor's position, and a zero turn returns
            // false.
            EXPECT_TRUE(h.onKnob(-1));
            EXPECT_LT(h.browser().scrollPosition(), at);
            EXPECT_TRUE(h.onKnob(3));
            EXPECT_EQ(h.browser().scrollPosition(), at);
            EXPECT_FALSE(h.onKnob(0));
        },
        "help.png");
}

TEST_F(HelpAndTouchTest, HelpWithOnlyTheSinglePageOpensTheFolderForKindEleven) {
    writeHelp("help.htm", longPage("voip"));
    ActiveTestKind.set(11, 0);
    runHelp([](DlgSysHelp& h) {
        // Kind 11 has no anchor, so the folder itself is opened, and its listing names help.htm.
        EXPECT_NE(h.browser().plainText().find("help.htm"), std::string::npos) << h.browser().plainText();
    });
}

TEST_F(HelpAndTouchTest, HelpWithNoHelpFilesOpensNoPage) {
    ActiveTestKind.set(5, 0);
    // No help files are written. pickPage and showPage are called directly rather than waiting on
    // the timer.
    DlgSysHelp help("VORNE 2.0", {}, &main);
    runner.push([](plat::Dialog& d) {
        auto& h = static_cast<DlgSysHelp&>(d);
        EXPECT_TRUE(h.pickPage().devicePath.empty());
        EXPECT_FALSE(h.showPage());
        EXPECT_EQ(h.browser().currentUrl(), "");
        return plat::IDOK;
    });
    EXPECT_EQ(help.doModal(), plat::IDOK);
}

TEST_F(HelpAndTouchTest, TouchSavesOnlyUsableCalibrationAfterSuccess) {
    struct Case {
        bool succeeds;
        std::string data;
        int saves;
    };
    // Calibration is saved only when the run succeeds and leaves data at least
    // kMinCalibrationLength long, so "short" saves nothing even after a successful run.
    const Case cases[] = {
        {true, "400,300 400,300 80,60 80,60", 1},
        {true, "short", 0},
        {false, "400,300 400,300 80,60 80,60", 0},
    };
    for (const Case& c : cases) {
        int saves = 0;
        DlgTouchCalibrate touch(
            [&c] {
                core::regWriteString(plat::HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\TOUCH", "CalibrationData",
                                     c.data);
                return c.succeeds;
            },
            [&saves] { ++saves; }, &main);
        runner.push([](plat::Dialog& d) {
            if (std::getenv("VORNE_TEST_OUT")) plat::Surface::savePng(guitest::outPath("touch.png"));
            // OK ends the dialog with result 1, which doModal must return whatever the case.
            d.onOK();
            return d.result();
        });
        EXPECT_EQ(touch.doModal(), 1);
        EXPECT_EQ(saves, c.saves) << c.data;
    }
    // The screen's own calibration leaves data long enough to be saved.
    EXPECT_TRUE(DlgTouchCalibrate::calibrateScreen());
    std::string data;
    ASSERT_TRUE(core::regReadString(plat::HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\TOUCH", "CalibrationData", data));
    EXPECT_GE(data.size(), DlgTouchCalibrate::kMinCalibrationLength);
}

} // namespace
