// The manual VoIP launcher: Start runs the program at "\windows\duDereriz.exe" and waits for it to end.

#include "tests/platform/gui/GuiTestApp.h"

#include "core/model/ActiveTestKind.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/gui/GuiMessages.h"
#include "screens/manual/voip/DlgManualVoIP.h"
#include "ui/AppFonts.h"
#include "ui/DlgBase.h"
#include "ui/ShellSettings.h"

#include <QImage>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

class VoipLauncherTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        AppFonts::create();
        const char* base = std::getenv("VORNE_TEST_OUT");
        root = std::filesystem::path(base && *base ? std::string(base)
                                                   : std::filesystem::temp_directory_path().string()) /
               ("vorne-voiplauncher-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        fs = std::make_shared<plat::DeviceFileSystem>(root);
        ASSERT_TRUE(fs->prepare().ok());
        plat::DeviceFileSystem::setCurrent(fs);
        ShellSettings::instance().testRunning.set(0, 0);
        screen = std::make_unique<DlgManualVoIP>(nullptr);
        ASSERT_TRUE(screen->create());
        screen->show();
        screen->reset();
    }
    void TearDown() override {
        screen->stop();
        screen->hide();
        screen->destroyWindow();
        screen.reset();
        plat::DeviceFileSystem::setCurrent(nullptr);
        std::filesystem::remove_all(root);
        ShellSettings::instance().testRunning.set(0, 0);
        guitest::GuiTest::TearDown();
    }
    void clickStart() {
        screen->sendMessage(plat::WM_COMMAND, plat::makeWParam(DlgManual::kStartStopId, plat::BN_CLICKED), 0);
    }
    // The stand-in program: notes the status it saw in a file, then waits a little.
    void placeProgram() {
        const auto program = root / "windows" / "duDereriz.exe";
        std::ofstream(program) << "#!/bin/sh\necho ran > '" << (root / "ran.txt").string() << "'\nsleep 0.3\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }

    std::filesystem::path root;
    std::shared_ptr<plat::DeviceFileSystem> fs;
    std::unique_ptr<DlgManualVoIP> screen;
};

} // namespace

TEST_F(VoipLauncherTest, StartRunsTheProgramAndWaitsForIt) {
    EXPECT_EQ(screen->itemText(DlgBase::kTitleId), "VoIP Analysis Tools");
    EXPECT_EQ(ActiveTestKind.get(), 10);
    screen->invalidate(true);
    guitest::pumpFor(100);
    EXPECT_TRUE(screen->grabImage().save(QString::fromStdString(guitest::outPath("voip_launcher.png"))));
    placeProgram();
    const auto started = std::chrono::steady_clock::now();
    clickStart();
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300)) << "waited for the program";
    EXPECT_TRUE(std::filesystem::exists(root / "ran.txt"));
    EXPECT_EQ(screen->statusText(), "Manual Test: Idle");
    EXPECT_EQ(ShellSettings::instance().testRunning.get(), 0);
}

TEST_F(VoipLauncherTest, WithoutTheProgramNothingRunsAndTheScreenReturnsToIdle) {
    // A folder of the program's name is not the program.
    std::filesystem::create_directories(root / "windows" / "duDereriz.exe");
    clickStart();
    EXPECT_EQ(screen->statusText(), "Manual Test: Running");
    ASSERT_TRUE(guitest::pumpUntil([&] { return ShellSettings::instance().testRunning.get() == 0; }, 5000));
    EXPECT_EQ(screen->statusText(), "Manual Test: Idle");
    EXPECT_FALSE(std::filesystem::exists(root / "ran.txt"));
}
