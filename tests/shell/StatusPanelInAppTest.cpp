// The status-button panel in the running application, driven from outside by vorne-boardsim: the
// board simulator runs as its own process and takes its commands on standard input, as an operator's
// script would give them. Its Start key (22) starts the DMM screen; while the test runs, the volume
// and phone-system commands change the panel's indicators. The whole screen is saved while it runs.

#include "tests/shell/AppExit.h"
#include "tests/ui/UiTestSupport.h"

#include "shell/App.h"
#include "shell/StartupThreadControl.h"

#include "core/comm/SerialPortMap.h"
#include "core/startup/Device.h"
#include "platform/base/AudioSourceFactory.h"
#include "platform/base/DeviceBringUp.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/Messages.h"
#include "platform/gui/Surface.h"
#include "screens/panels/PanelStatusButtons.h"
#include "ui/ShellSettings.h"

#include <QColor>
#include <QProcess>

#include <filesystem>
#include <map>
#include <unistd.h>

namespace {

class StatusPanelInApp : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        AppFonts::create();
        root = std::filesystem::temp_directory_path() / ("vorne-status-app-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        ASSERT_TRUE(plat::DeviceBringUp::start(root).ok());
        // Two decoders, so the table holds the systems the phone commands report.
        for (const auto& [file, ids] : {std::pair{"\\kzo\\f1024052.ngx", std::vector<std::uint8_t>{2, 6}},
                                        std::pair{"\\kzo\\f1024026.ngx", std::vector<std::uint8_t>{22, 1}}})
            ASSERT_TRUE(plat::DeviceFileSystem::current()->writeFile(file, ids.data(), ids.size()).ok());
        Device::instance().phoneSystems.build();

        boardsim.setProgram(VORNE_BOARDSIM);
        boardsim.setArguments({"--commands"});
        boardsim.setStandardErrorFile(QProcess::nullDevice());
        boardsim.start();
        ASSERT_TRUE(boardsim.waitForStarted(10000)) << boardsim.errorString().toStdString();
        // "COM6: path", "COM7: path", "Audio: path".
        std::map<std::string, std::string> ports;
        while (ports.size() < 3 && (boardsim.canReadLine() || boardsim.waitForReadyRead(10000))) {
            const std::string line = boardsim.readLine().trimmed().toStdString();
            const auto colon = line.find(": ");
            if (colon != std::string::npos) ports[line.substr(0, colon)] = line.substr(colon + 2);
        }
        ASSERT_EQ(ports.size(), 3u) << "vorne-boardsim did not name its ports";
        SerialPortMap::set("COM6:", ports["COM6"]);
        SerialPortMap::set("COM7:", ports["COM7"]);
        plat::AudioSourceFactory::setSoundCardAllowed(false);
        plat::AudioSourceFactory::setSimulatorPath(ports["Audio"]);
        ShellSettings::instance().testRunning.set(0, 0);
    }
    void TearDown() override {
        app.exitInstance();
        shelltest::takeAppExit();
        plat::AudioSourceFactory::setSimulatorPath("");
        plat::AudioSourceFactory::setSoundCardAllowed(true);
        if (boardsim.state() != QProcess::NotRunning) {
            boardsim.terminate();
            if (!boardsim.waitForFinished(10000)) boardsim.kill();
            boardsim.waitForFinished(5000);
        }
        SerialPortMap::clear();
        plat::DeviceBringUp::stop();
        std::filesystem::remove_all(root);
        guitest::GuiTest::TearDown();
    }
    // One line on vorne-boardsim's command input.
    void command(const std::string& line) {
        const std::string text = line + "\n";
        ASSERT_EQ(boardsim.write(text.data(), static_cast<qint64>(text.size())), static_cast<qint64>(text.size()));
        ASSERT_TRUE(boardsim.waitForBytesWritten(5000));
    }
    static plat::ColorRef pixel(const QImage& image, int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return static_cast<plat::ColorRef>(c.red() | c.green() << 8 | c.blue() << 16);
    }
    // The leftmost column of the value text (yellow, allowing for smoothing), or -1 without a value.
    static int valueStart(const QImage& image) {
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 160 && c.green() > 160 && c.blue() < 100) return x;
            }
        return -1;
    }

    std::filesystem::path root;
    QProcess boardsim;
    StartupThreadControl startup{Device::instance()};
    App app;
};

} // namespace

TEST_F(StatusPanelInApp, TheIndicatorsFollowTheBoardsWhileTheDmmRuns) {
    ASSERT_TRUE(app.initInstance("", startup));
    MainScreen& main = app.frame()->mainScreen();
    ASSERT_TRUE(guitest::pumpUntil([&] { return main.startupCompleted(); }, 60000)) << startup.getLog();
    auto* panel = dynamic_cast<PanelStatusButtons*>(&main.panel(ScreenCatalogue::StatusButtons));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(guitest::pumpUntil([&] { return main.currentPanel() == panel; }, 10000)) << "not the default panel";
    guitest::pumpFor(100);

    // A pair first, so Start does not ask "No pair selected.  Continue?".
    plat::postMessage(plat::mainWindow(), plat::WM_APP_PAIR, 0, (4 << 8) | 5);
    ASSERT_TRUE(guitest::pumpUntil(
        [] {
            std::uint8_t p = 0, s = 0;
            Device::instance().wirePairs.getPair(p, s);
            return p == 4 && s == 5;
        },
        5000));

    // The front panel's Start key starts the DMM screen's test.
    command("key 22");
    ASSERT_TRUE(guitest::pumpUntil([] { return ShellSettings::instance().testRunning.get() != 0; }, 20000));

    // VOL: a full bar at 108 (the bar ends at x 134 of the 140-pixel line).
    StatusIndicator& vol = panel->indicator(14);
    command("volume 108");
    EXPECT_TRUE(guitest::pumpUntil([&] { return pixel(vol.grabImage(), 134, 9) == 0x0020C0u; }, 10000));
    command("volume 20");
    EXPECT_TRUE(guitest::pumpUntil([&] { return pixel(vol.grabImage(), 100, 9) == 0x202020u; }, 10000));

    // PHONE: the system the PBX board reports, by its short name; the longer name starts further left.
    StatusIndicator& phone = panel->indicator(11);
    command("phone 22 1");
    ASSERT_TRUE(guitest::pumpUntil([&] { return valueStart(phone.grabImage()) > 0; }, 10000));
    const int toshiba = valueStart(phone.grabImage());
    command("phone 2 6");
    EXPECT_TRUE(guitest::pumpUntil([&] {
        const int x = valueStart(phone.grabImage());
        return x > 0 && x < toshiba;
    }, 10000));
    command("volume 80");
    EXPECT_TRUE(guitest::pumpUntil([&] { return Device::instance().volume.get() == 80; }, 10000));
    guitest::pumpFor(200);
    EXPECT_NE(ShellSettings::instance().testRunning.get(), 0) << "the DMM ended before the picture";
    EXPECT_TRUE(plat::Surface::savePng(guitest::outPath("status_buttons_dmm_running.png")));

    // The key again stops the test.
    command("key 22");
    EXPECT_TRUE(guitest::pumpUntil([] { return ShellSettings::instance().testRunning.get() == 0; }, 20000));
    EXPECT_TRUE(main.requestExit());
    app.exitInstance();
}
