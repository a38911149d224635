// The manual VoIP launcher: Start runs the program at "\windows\duDereriz.exe" and waits for it to end.

#include "tests/platform/gui/ScreenTaps.h"
#include "tests/screens/support/DeviceRootTest.h"
#include "tests/screens/support/ScreenOnSimulator.h"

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
#include <utility>

namespace {

class VoipLauncherTest : public screentest::DeviceRootTest {
protected:
    void SetUp() override {
        DeviceRootTest::SetUp();
        if (HasFatalFailure()) return;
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
        ShellSettings::instance().testRunning.set(0, 0);
        DeviceRootTest::TearDown();
    }
    void clickStart() {
        screen->sendMessage(plat::WM_COMMAND, plat::makeWParam(DlgManual::kStartStopId, plat::BN_CLICKED), 0);
    }
    // The stand-in program: notes the status it saw in a file, then waits a little.
    void placeProgram() {
        const auto program = root / "windows" / "duDereriz.exe";
        std::ofstream(program) << "#!/bin/sh\necho ran > '" << (root / "ran.txt").string()
                               << "'\nsleep 0.3\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }

    std::unique_ptr<DlgManualVoIP> screen;
};

class VoipOnSimulatorTest : public screentest::ScreenOnSimulator<DlgManualVoIP> {
protected:
    void prepare(Device& d) override { manualSettings(d, 1, 2); }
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
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300))
        << "waited for the program";
    EXPECT_TRUE(std::filesystem::exists(root / "ran.txt"));
    EXPECT_EQ(screen->statusText(), "Manual Test: Idle");
    EXPECT_EQ(ShellSettings::instance().testRunning.get(), 0);
}

TEST_F(VoipLauncherTest, WithoutTheProgramNothingRunsAndTheScreenReturnsToIdle) {
    // A folder of the program's name is not the program.
    std::filesystem::create_directories(root / "windows" / "duDereriz.exe");
    clickStart();
    EXPECT_NE(screen->statusText(), "Manual Test: Idle");
    ASSERT_TRUE(guitest::pumpUntil([&] { return ShellSettings::instance().testRunning.get() == 0; }, 5000));
    EXPECT_EQ(screen->statusText(), "Manual Test: Idle");
    EXPECT_FALSE(std::filesystem::exists(root / "ran.txt"));
}

// The analog board and the SMC silent, no program to run: Start's set-up of the boards goes from the
// screen's request queue, so the tap is taken at once, the run ends by itself, and the next Start is
// taken too while the boards are still tried.
TEST_F(VoipOnSimulatorTest, WithTheBoardsSilentStartIsTakenAtOnceAndTheNextOneToo) {
    QWidget& startStop = *screen->item(DlgManual::kStartStopId)->widget();
    // The set-up is on its way when the screen's handler returns: the tap did not wait for the boards'
    // tries. (With no program the run may end at once, so the status line is not asked here.)
    const auto tapStart = [&] {
        return guitest::tapAndRead(startStop, guitest::centreOf(startStop),
                                   [&] { return screen->boardRequests().busy(); });
    };
    sim.analog().setSilent(true);
    sim.smc().setSilent(true);
    const auto first = tapStart();
    ASSERT_TRUE(first) << "the tap reached Start";
    EXPECT_TRUE(*first) << "the tap waited for the boards";
    ASSERT_TRUE(guitest::pumpUntil([&] { return !running(); }, 60000)) << "no program: the run ends";
    const auto second = tapStart();
    ASSERT_TRUE(second) << "the next tap reached Start";
    EXPECT_TRUE(*second) << "the next tap waited for the boards";
    ASSERT_TRUE(guitest::pumpUntil([&] { return !screen->boardRequests().busy(); }, 60000))
        << "the set-ups end";
    ASSERT_TRUE(guitest::pumpUntil([&] { return !running(); }, 60000));
    sim.analog().setSilent(false);
    sim.smc().setSilent(false);
}
