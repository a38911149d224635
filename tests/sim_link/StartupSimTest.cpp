// The start-up sequence against the simulator, headless: links opened on the simulator's terminals,
// the three boards checked, and "Starting application ..." posted to the main window.
#include "core/startup/Device.h"
#include "core/startup/StartupSequence.h"
#include "core/startup/StartupThread.h"

#include "core/comm/SerialPortMap.h"
#include "core/wires/BalancedPairs.h"
#include "platform/base/AudioSourceFactory.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/FakeUiLoop.h"
#include "platform/base/Messages.h"
#include "sim/Simulator.h"
#include "tests/platform/base/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

namespace {

class StartupSim : public ::testing::Test {
protected:
    void SetUp() override {
        fs = std::make_shared<plat::DeviceFileSystem>(dir.path());
        ASSERT_TRUE(fs->prepare());
        plat::DeviceFileSystem::setCurrent(fs);
        ASSERT_TRUE(simulator.start()) << simulator.error();
        SerialPortMap::set("COM6:", simulator.com6Path());
        SerialPortMap::set("COM7:", simulator.com7Path());
        plat::AudioSourceFactory::setSoundCardAllowed(false);
        plat::AudioSourceFactory::setSimulatorPath(simulator.audioPath());
        main = loop.createWindow([this](std::uint32_t m, plat::WParam, plat::LParam) {
            if (m == plat::WM_APP_STARTUP) ++mainNotified;
            return plat::LResult{0};
        });
        plat::setMainWindow(main);
    }
    void TearDown() override {
        worker.stop(3000);
        plat::setMainWindow(0);
        plat::AudioSourceFactory::setSimulatorPath("");
        plat::AudioSourceFactory::setSoundCardAllowed(true);
        simulator.stop();
        SerialPortMap::set("COM6:", "");
        SerialPortMap::set("COM7:", "");
        plat::DeviceFileSystem::setCurrent(nullptr);
    }
    // Runs the start-up until the main window hears of it; the time it took in ms, -1 when it did not.
    long long runStartup() {
        worker.setSteps(std::make_shared<StartupSequence>(device));
        const auto started = std::chrono::steady_clock::now();
        if (worker.start(nullptr, 0, 0) != 1) return -1;
        if (!loop.pumpUntil([&] { return mainNotified > 0; }, 60000)) return -1;
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                     started)
            .count();
    }
    bool logged(const std::string& text) const { return worker.getLog().find(text) != std::string::npos; }

    testing_support::TempDir dir;
    std::shared_ptr<plat::DeviceFileSystem> fs;
    sim::Simulator simulator;
    plat::FakeUiLoop loop;
    plat::Hwnd main = 0;
    int mainNotified = 0;
    SmcComm smcLink;
    AnalogPbxComm analogPbxLink;
    Device device{smcLink, analogPbxLink};
    StartupThread worker;
};

TEST_F(StartupSim, ChecksEveryBoardAndStartsTheApplication) {
    const long long ms = runStartup();
    ASSERT_GE(ms, 0) << worker.getLog();
    std::printf("start-up to \"Starting application ...\": %lld ms\n", ms);
    const std::string log = worker.getLog();
    EXPECT_EQ(
        log.rfind(
            "Initializing\r\nConfiguring help files ... OK\r\nCollecting System Component Details...\r\n", 0),
        0u)
        << log;
    for (const char* board : {"SMC", "AUC", "PBX"})
        EXPECT_TRUE(logged(std::string("Checking ") + board + " firmware version ... " + board +
                           "01.03.1206150930\r\n"))
            << log;
    for (const char* line : {"Setting system time ... OK\r\n",
                             "Setting backlight ... OK\r\n",
                             "Setting audio source ... OK\r\n",
                             "Setting volume ... OK\r\n",
                             "Gathering SMC serial numbers ... OK\r\n",
                             "Checking installed phone system ... OK\r\n",
                             "Getting phone system settings ... OK\r\n",
                             "Configuring phone system audio ... OK\r\n",
                             "Gathering PBX serial numbers ...OK\r\n",
                             "Opening input matrix ...OK\r\n",
                             "Configuring analog audio ... OK\r\n",
                             "Initializing FDR calibration... OK\r\n",
                             "Configuring NLJD ... OK\r\n",
                             "Configuring line bias ... OK\r\n",
                             "Gathering AUC numbers ... OK\r\n",
                             "Line Plug detect ... ",
                             "Current Sense ... 0x",
                             "Microphone Sense ... ",
                             "Headphone Sense ... ",
                             "Starting application ...\r\n"})
        EXPECT_TRUE(logged(line)) << line << "\n" << log;
    EXPECT_EQ(worker.configured(), 1);
    // The SMC board as the start-up leaves it (the simulator keeps what it was sent).
    EXPECT_EQ(simulator.smc().state(32).at(0), 255) << "backlight";
    EXPECT_EQ(simulator.smc().state(26).at(0), 0) << "audio source";
    EXPECT_EQ(simulator.smc().state(28).at(0), 38) << "volume";
    // The analog board: input matrix open, front end in mode 2 at level 0.
    EXPECT_EQ(simulator.analog().state(20), (sim::Board::Bytes{0, 0}));
    EXPECT_EQ(simulator.analog().state(36).at(0) & 0xFE, 2);
    EXPECT_EQ(simulator.analog().state(36).at(1), 0);
    EXPECT_TRUE(fs->exists("\\kzo\\FDRCALIB.DAT")) << "written from the board's blocks";
    // The other program's version text was asked of each board: the boot loader's, as each runs its
    // application.
    EXPECT_EQ(device.analogIdentity.bootLoaderId().get(), simulator.analog().bootLoader().text());
    EXPECT_EQ(device.pbxIdentity.bootLoaderId().get(), simulator.pbx().bootLoader().text());
    EXPECT_EQ(device.smcIdentity.bootLoaderId().get(), simulator.smc().bootLoader().text());

    worker.stop(3000);
    EXPECT_TRUE(smcLink.isClosed());
    EXPECT_TRUE(analogPbxLink.isClosed());
    EXPECT_FALSE(device.audioInput.capture().isOpen());
}

TEST_F(StartupSim, ASilentBoardIsNamedAndTheStartUpCompletes) {
    simulator.analog().setSilent(true);
    ASSERT_GE(runStartup(), 0) << worker.getLog();
    EXPECT_TRUE(logged("Checking AUC firmware version ... Failed\r\n")) << worker.getLog();
    EXPECT_TRUE(logged("Checking PBX firmware version ... PBX01.03.1206150930\r\n")) << worker.getLog();
    EXPECT_TRUE(logged("Starting application ...\r\n"));
}

// Key '8' on the splash: the optional steps that remain are left out, the application still starts.
TEST_F(StartupSim, TheSkipKeyLeavesOutTheRemainingSteps) {
    worker.setAbort(1);
    ASSERT_GE(runStartup(), 0) << worker.getLog();
    EXPECT_TRUE(logged("Configuring help files ... Failed\r\n")) << worker.getLog();
    EXPECT_FALSE(logged("Setting system time")) << worker.getLog();
    EXPECT_TRUE(logged("Starting application ...\r\n"));
    EXPECT_EQ(worker.configured(), 1);
}

// The analog board's hardware letter after a real start-up: 'F' or later raises the secondary limit to
// 12 (the shield lead) and sets PlusHW; a legacy board keeps both limits at 11 and the flag clear.
void expectHardware(Device& device, std::uint32_t plusHW, std::uint8_t secondaryLimit) {
    EXPECT_EQ(device.wirePairs.getPlusHW(), plusHW);
    EXPECT_EQ(device.wireMap.isWireAvailable(12), 0) << "pair mode 0: the lead is no wire of the map";
    std::uint8_t primaryLimit = 0, secondary = 0;
    device.wirePairs.getLimits(primaryLimit, secondary);
    EXPECT_EQ(primaryLimit, 11);
    EXPECT_EQ(secondary, secondaryLimit);
    // A wire against the shield lead is reachable exactly on the newer matrix.
    EXPECT_EQ(device.wirePairs.isReachable(3, 12), plusHW == 1);
    std::uint8_t p = 9, s = 9;
    device.wirePairs.getPair(p, s);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(s, 0) << "the input matrix is open";
}

// The default scenario's board; the balanced pairs and test types on the device are in the model too.
TEST_F(StartupSim, TheDefaultBoardSetsPlusHWAndTheSavedPairsAndTypesAreLoaded) {
    BalancedPairs saved;
    ASSERT_EQ(saved.add(6, 3, 0, 0), 1);
    ASSERT_EQ(saved.add(4, 5, 0x13, 0), 1);
    ASSERT_EQ(saved.setTestType(BalancedPairs::Block, BalancedPairs::Cap, 2), 1);
    ASSERT_EQ(saved.setTestType(BalancedPairs::Phone, BalancedPairs::Idc, 0), 1); // 1 by default
    const auto pairs = saved.pairsImage();
    const auto types = saved.typesImage();
    ASSERT_TRUE(fs->writeFile(BalancedPairs::kPairsFile, pairs.data(), pairs.size()).ok());
    ASSERT_TRUE(fs->writeFile(BalancedPairs::kTypesFile, types.data(), types.size()).ok());
    ASSERT_EQ(device.wirePairs.getPlusHW(), 0u);

    ASSERT_GE(runStartup(), 0) << worker.getLog();
    EXPECT_TRUE(logged("Gathering AUC numbers ... OK\r\n")) << worker.getLog();
    expectHardware(device, 1, 12);
    EXPECT_EQ(device.balancedPairs.count(), 2);
    int count = 0;
    std::uint8_t a[4] = {}, b[4] = {}, option[4] = {};
    device.balancedPairs.getAll(&count, a, b, option);
    EXPECT_EQ(a[0], 3);
    EXPECT_EQ(b[0], 6);
    EXPECT_EQ(a[1], 4);
    EXPECT_EQ(b[1], 5);
    EXPECT_EQ(option[1], 0x13);
    EXPECT_EQ(device.balancedPairs.getTestType(BalancedPairs::Block, BalancedPairs::Cap), 2);
    EXPECT_EQ(device.balancedPairs.getTestType(BalancedPairs::Phone, BalancedPairs::Idc), 0)
        << "the file's table, not the defaults";
}

TEST_F(StartupSim, ALegacyBoardLeavesPlusHWClearAndBothLimitsAt11) {
    sim::AnalogEepromDevices::setHardwareLetter(simulator.analog(), 'E');
    device.wirePairs.setPlusHW(1); // the start-up must clear it
    ASSERT_GE(runStartup(), 0) << worker.getLog();
    EXPECT_TRUE(logged("Gathering AUC numbers ... OK\r\n")) << worker.getLog();
    expectHardware(device, 0, 11);
    // No files: no balanced pairs, the default test types.
    EXPECT_EQ(device.balancedPairs.count(), 0);
    EXPECT_EQ(device.balancedPairs.getTestType(BalancedPairs::Phone, BalancedPairs::Idc), 1);
}

// A failed step leaves the steps after it to run: with an erased calibration store on the board and no
// FDRCALIB.DAT, the FDR calibration fails, and the analog numbers and the phone system are still read.
TEST_F(StartupSim, AFailedStepLeavesTheStepsAfterItToRun) {
    simulator.analog().setHandler(71,
                                  [](std::uint8_t code, sim::Board::Data data) -> std::optional<sim::Reply> {
                                      sim::Board::Bytes erased(1 + 1024, 0xFF);
                                      erased[0] = data.empty() ? 0 : data[0];
                                      return sim::Reply{code, erased};
                                  });
    ASSERT_GE(runStartup(), 0) << worker.getLog();
    for (const char* line :
         {"Initializing FDR calibration... Failed\r\n", "Gathering AUC numbers ... OK\r\n",
          "Checking installed phone system ... OK\r\n", "Getting phone system settings ... OK\r\n",
          "Configuring phone system audio ... OK\r\n", "Gathering PBX serial numbers ...OK\r\n",
          "Starting application ...\r\n"})
        EXPECT_TRUE(logged(line)) << line << "\n" << worker.getLog();
    EXPECT_FALSE(fs->exists("\\kzo\\FDRCALIB.DAT"));
    expectHardware(device, 1, 12);
}

} // namespace
