// Update from a package and open a capture file, in the real program: the command goes to the main
// window, the file browser runs on a device root of the test's own, and the operator's choice is
// followed to its end.

#include "tests/jobdb/FixPackageWriter.h"
#include "tests/shell/DoneStartup.h"
#include "tests/ui/UiTestSupport.h"

#include "platform/base/DeviceFileSystem.h"
#include "platform/base/Messages.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/ReportList.h"
#include "platform/gui/ScriptedModalRunner.h"
#include "platform/gui/Surface.h"
#include "resources/dialogs/jobdb/JobDbTemplates.h"
#include "shell/CMainFrame.h"
#include "shell/StartupControl.h"
#include "shell/commands/CommandIds.h"
#include "ui/DlgBase.h"
#include "ui/DlgMessageOK.h"
#include "ui/ShellSettings.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using Ids = JobDbTemplates;

class JobFileCommands : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        AppFonts::create();
        ShellSettings::instance().testRunning.set(0, 0);
        root_ = std::filesystem::temp_directory_path() / ("vorne_jobfiles_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        fs_ = std::make_shared<plat::DeviceFileSystem>(root_);
        ASSERT_TRUE(fs_->prepare());
        plat::DeviceFileSystem::setCurrent(fs_);
        beforeStartup();
        ASSERT_TRUE(frame_.create(0));
        plat::sendMessage(plat::mainWindow(), plat::WM_APP_STARTUP, 0, 0);
    }
    void TearDown() override {
        if (frame_.exists()) frame_.destroy();
        plat::DeviceFileSystem::setCurrent(nullptr);
        std::filesystem::remove_all(root_);
        guitest::GuiTest::TearDown();
    }
    // The device's state as the program finds it when it starts.
    virtual void beforeStartup() {}
    std::string host(const std::string& relative) const { return (root_ / relative).string(); }
    void write(const std::string& relative, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(host(relative)).parent_path());
        std::ofstream(host(relative), std::ios::binary) << bytes;
    }
    void command(int id) {
        plat::sendMessage(plat::mainWindow(), plat::WM_COMMAND, static_cast<plat::WParam>(id), 0);
    }
    static plat::ReportList& files(plat::Dialog& d) {
        return *dynamic_cast<plat::ReportList*>(d.item(Ids::kBrowserListId));
    }
    static int rowOf(plat::Dialog& d, const std::string& name) {
        for (int r = 0; r < files(d).getItemCount(); ++r)
            if (files(d).getItemText(r, 0) == name) return r;
        return -1;
    }
    // The browser's next step: checks its title and the rows shown with their images, picks `name`.
    void choose(const std::string& title, const std::vector<std::pair<std::string, int>>& shown,
                const std::string& name) {
        runner_.push([=](plat::Dialog& d) {
            EXPECT_EQ(d.itemText(DlgBase::kTitleId), title);
            EXPECT_EQ(files(d).getItemCount(), static_cast<int>(shown.size()));
            for (const auto& [file, image] : shown) {
                EXPECT_GE(rowOf(d, file), 0) << file;
                EXPECT_EQ(files(d).getItemImage(rowOf(d, file)), image) << file;
            }
            files(d).setSelectedRow(rowOf(d, name));
            d.item(Ids::kBrowserNameId)->setWindowText(name);
            d.sendMessage(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
            return d.result();
        });
    }
    // Records the text of the next OK box.
    void recordMessage() {
        runner_.push([this](plat::Dialog& d) {
            if (auto* box = dynamic_cast<DlgMessageOK*>(&d)) told_.push_back(box->text());
            return plat::IDOK;
        });
    }

    DoneStartup startup_;
    CMainFrame frame_{startup_};
    plat::ScriptedModalRunner runner_;
    std::filesystem::path root_;
    std::shared_ptr<plat::DeviceFileSystem> fs_;
    std::vector<std::string> told_;
};

} // namespace

TEST_F(JobFileCommands, UpdateInstallsThePackageChosenInTheBrowser) {
    write("USB/tones.FIX",
          fixtest::packageBytes(host("scratch.db"), {{"tones.dat", "new tone table"}}, {}, {}));
    write("USB/readme.txt", "not a package");
    write("USB/spare/old.FIX", "x");
    write("kzo/tones.dat", "old tone table");
    // The operator picks USB in the update browser, which remembers it for the next time.
    runner_.push([](plat::Dialog& d) {
        auto* roots = dynamic_cast<plat::ComboBox*>(d.item(Ids::kBrowserRootsId));
        for (int i = 0; i < roots->getCount(); ++i)
            if (roots->getItemText(i) == "USB") roots->setCurSel(i);
        d.sendMessage(plat::WM_COMMAND, plat::makeWParam(Ids::kBrowserRootsId, plat::CBN_SELCHANGE), 0);
        EXPECT_EQ(d.itemText(DlgBase::kTitleId), "Open Update");
        EXPECT_EQ(files(d).getItemCount(), 2); // the folder and the package; the text file is filtered out
        EXPECT_EQ(files(d).getItemImage(rowOf(d, "spare")), 0);
        EXPECT_EQ(files(d).getItemImage(rowOf(d, "tones.FIX")), 2);
        files(d).setSelectedRow(rowOf(d, "tones.FIX"));
        d.item(Ids::kBrowserNameId)->setWindowText("TONES.fix"); // typed in another case
        QApplication::processEvents();
        const char* dir = std::getenv("VORNE_TEST_OUT");
        if (dir && *dir) plat::Surface::savePng(guitest::outPath("s20_open_update.png"));
        d.sendMessage(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
        return d.result();
    });
    command(cmd::Update);
    EXPECT_EQ(fixtest::readAll(host("kzo/tones.dat")), "new tone table");
    EXPECT_EQ(runner_.unscripted(), 0);
    EXPECT_TRUE(told_.empty());

    // A damaged package changes nothing and says so.
    write("USB/bad.FIX", "VORNEFIX but nothing after");
    choose("Open Update", {{"spare", 0}, {"tones.FIX", 2}, {"bad.FIX", 2}}, "bad.FIX");
    recordMessage();
    command(cmd::Update);
    EXPECT_EQ(told_, std::vector<std::string>{"Error processing update file."});
    EXPECT_EQ(fixtest::readAll(host("kzo/tones.dat")), "new tone table");
}

TEST_F(JobFileCommands, OpenPcapBrowsesTheCaptureFilesAndNeedsAMedium) {
    write("USB/call.PCAP", "pcap");
    write("USB/old.CAP", "cap");
    write("USB/site.VRN", "job");
    runner_.push([](plat::Dialog& d) {
        EXPECT_EQ(d.templateId(), Ids::kPcapBrowser);
        EXPECT_EQ(d.itemText(DlgBase::kTitleId), "Open PCAP File");
        EXPECT_EQ(files(d).getItemCount(), 2); // capture files only
        EXPECT_EQ(files(d).getItemImage(rowOf(d, "call.PCAP")), 3);
        EXPECT_EQ(files(d).getItemImage(rowOf(d, "old.CAP")), 3);
        QApplication::processEvents();
        const char* dir = std::getenv("VORNE_TEST_OUT");
        if (dir && *dir) plat::Surface::savePng(guitest::outPath("s20_open_pcap.png"));
        return plat::IDCANCEL;
    });
    command(cmd::OpenPcapFile);
    EXPECT_EQ(runner_.templatesSeen(), std::vector<int>{Ids::kPcapBrowser});
    EXPECT_TRUE(told_.empty());

    // Without the card and the stick there is nothing to browse.
    std::filesystem::remove_all(host("CF"));
    std::filesystem::remove_all(host("USB"));
    recordMessage();
    command(cmd::OpenPcapFile);
    EXPECT_EQ(told_, std::vector<std::string>{"No storage medium."});
    EXPECT_EQ(runner_.unscripted(), 0);
}

namespace {

// The program was killed while an Export built its new job: the hidden build file and its journal lie
// beside the old job, as the kill left them. Beside them and elsewhere lie the user's own hidden files
// that only look like a build file at their end.
class JobFilesAfterAKilledExport : public JobFileCommands {
protected:
    static constexpr const char* kLeftovers[] = {
        "CF/jobs/.site.VRN.new-Ab3dE9",
        "CF/jobs/.site.VRN.new-Ab3dE9-journal",
        "CF/deep/er/.old.vrn.new-q1W2e3",
        "USB/.notes.txt.VRN.new-Zz9yY8",
    };
    static constexpr const char* kUsersFiles[] = {
        "CF/jobs/site.VRN",
        "CF/jobs/.notes.txt.new-abc123",
        "CF/.notes.txt.new-abc123",
        "CF/deep/er/.notes.txt.new-abc123",
        "CF/deep/er/.notes.txt.new-abc123-journal",
        "USB/.notes.txt.new-abc123",
        "USB/.new-abc123",
        "USB/.VRN.new-abc123",
    };
    void beforeStartup() override {
        write("CF/jobs/site.VRN", "job");
        write("CF/jobs/.site.VRN.new-Ab3dE9", std::string(4096, 'p'));
        write("CF/jobs/.site.VRN.new-Ab3dE9-journal", std::string(512, 'j'));
        write("CF/deep/er/.old.vrn.new-q1W2e3", "");
        write("USB/.notes.txt.VRN.new-Zz9yY8", "");
        for (const char* file : kUsersFiles)
            if (!std::filesystem::exists(host(file))) write(file, "the user's own text");
    }
};

} // namespace

TEST_F(JobFilesAfterAKilledExport, TheStartUpRemovesWhatTheExportLeftAndNothingElse) {
    for (const char* file : kLeftovers)
        EXPECT_FALSE(std::filesystem::exists(host(file))) << file;
    for (const char* file : kUsersFiles)
        EXPECT_TRUE(std::filesystem::exists(host(file))) << file;
}
