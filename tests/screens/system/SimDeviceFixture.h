#pragma once
// The program's own device (Device::instance() over the program's two links) on the simulator's
// pseudo-terminals, with a device root of the test's own, under the Qt UI bridge.

#include "tests/core/boards/DeviceRootFixture.h"
#include "tests/platform/gui/GuiTestApp.h"
#include "tests/screens/support/SentFrames.h"

#include "ui/AppFonts.h"

#include "core/comm/AnalogPbxComm.h"
#include "core/comm/SerialPortMap.h"
#include "core/comm/SmcComm.h"
#include "core/feature/BoardResult.h"
#include "core/model/BoardScheduler.h"
#include "core/model/Observable.h"
#include "core/startup/Device.h"
#include "sim/Simulator.h"

#include "platform/base/DeviceFileSystem.h"
#include "platform/base/Messages.h"
#include "platform/gui/ScriptedModalRunner.h"
#include "platform/gui/Window.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace dialogs_test {

// A main window that does what the main screen does with notifications and modal requests.
struct DispatchingMainWindow : plat::Window {
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override {
        if (message == plat::WM_APP_NOTIFY && w == 0) Observable::dispatchUiNotify(l);
        if (message == plat::WM_APP_NOTIFY && w == 1) BoardResult::dispatchUiSignal(l);
        if (message == plat::WM_APP_RUN_MODAL && l)
            return reinterpret_cast<plat::ModalRequest*>(l)->runModal();
        return 0;
    }
};

class SimDeviceTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        // A test before may have closed the program's board work as the exit and Power Off do, with
        // its last jobs cancelled: every test starts with the line empty and open.
        ASSERT_TRUE(BoardScheduler::instance().waitIdle(60000));
        BoardScheduler::instance().reopen();
        AppFonts::create();
        const char* base = std::getenv("VORNE_TEST_OUT");
        const std::filesystem::path parent = base && *base ? base : std::filesystem::temp_directory_path();
        root = parent / ("vorne-dialogs-" + std::to_string(::getpid()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        auto fs = std::make_shared<plat::DeviceFileSystem>(root);
        ASSERT_TRUE(fs->prepare().ok());
        plat::DeviceFileSystem::setCurrent(fs);
        ASSERT_TRUE(sim.start()) << sim.error();
        SerialPortMap::set("COM6:", sim.com6Path());
        SerialPortMap::set("COM7:", sim.com7Path());
        // The features exist before the links open, so no reply finds a half-made feature.
        Device::instance();
        ASSERT_TRUE(SmcComm::instance().open());
        ASSERT_TRUE(AnalogPbxComm::instance().open());
    }
    void TearDown() override {
        // What this test's boards are still owed goes with them: the next test's boards are new, and
        // a level owed here would land over what the next test has its board report.
        device().owed.forget(&device().volume);
        device().owed.forget(&device().audioSource);
        SmcComm::instance().close();
        AnalogPbxComm::instance().close();
        sim.stop();
        SerialPortMap::clear();
        plat::DeviceFileSystem::setCurrent(nullptr);
        // The device's phone-system table outlives the test: back to no report and no decoders.
        device().phoneSystems.onSystemReport(0, 0, 0, 0);
        device().phoneSystems.build();
        std::filesystem::remove_all(root);
        guitest::GuiTest::TearDown();
    }
    Device& device() { return Device::instance(); }
    void writeDevice(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        ASSERT_TRUE(plat::DeviceFileSystem::current()->writeFile(path, bytes.data(), bytes.size()).ok());
    }
    // "BOARD code" of every frame the host sent, in order, from entry `from` on.
    std::vector<std::string> requests(std::size_t from = 0) const {
        return screentest::sentFrames(sim, from);
    }
    // The same, a request sent again unchanged (a try whose answer came late on a loaded machine)
    // counted once: the order of the requests, whatever their tries.
    std::vector<std::string> requestsOnce(std::size_t from = 0) const {
        std::vector<std::string> out;
        const sim::FrameLogEntry* last = nullptr;
        const auto entries = sim.frameLog().entries();
        for (std::size_t i = from; i < entries.size(); ++i) {
            const sim::FrameLogEntry& e = entries[i];
            if (e.direction != sim::FrameLogEntry::Direction::ToBoard) continue;
            const bool again = last && last->board == e.board && last->code == e.code &&
                               last->length == e.length && last->head == e.head;
            if (!again) out.push_back(e.board + " " + std::to_string(e.code));
            last = &e;
        }
        return out;
    }
    std::size_t framesTo(const std::string& board, std::uint8_t code) const {
        const auto r = requests();
        return static_cast<std::size_t>(std::count(r.begin(), r.end(), board + " " + std::to_string(code)));
    }
    std::size_t logSize() const { return sim.frameLog().entries().size(); }

    std::filesystem::path root;
    mutable sim::Simulator sim;
};

// The device over the simulator with a message-only main window of the given kind (the program's main
// window while the test runs) and dialogs answered from the test's script.
template <class Main = DispatchingMainWindow> class SimDialogTest : public SimDeviceTest {
protected:
    void SetUp() override {
        SimDeviceTest::SetUp();
        ASSERT_TRUE(main.createMessageOnly());
        plat::setMainWindow(main.hwnd());
        plat::ModalRunner::setCurrent(&runner);
    }
    void TearDown() override {
        main.destroyWindow();
        SimDeviceTest::TearDown();
    }
    Main main;
    plat::ScriptedModalRunner runner;
};

} // namespace dialogs_test
