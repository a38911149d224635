#pragma once
// The host's two links over the simulator's pseudo-terminals, with a device root of the test's own
// and a fake UI loop whose main window records what the boards post to it.

#include "core/comm/AnalogPbxComm.h"
#include "core/comm/SerialPortMap.h"
#include "core/comm/SmcComm.h"
#include "sim/Simulator.h"

#include "platform/base/FakeUiLoop.h"

#include "tests/core/boards/DeviceRootFixture.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace simlink {

struct SimBoards : boards_test::DeviceRoot {
    sim::Simulator sim;
    SmcComm smc;
    AnalogPbxComm com7;
    plat::FakeUiLoop ui;
    plat::Hwnd mainWindow = 0;
    std::function<void(std::uint32_t, plat::WParam)> onMessage;

    void SetUp() override {
        boards_test::DeviceRoot::SetUp();
        ASSERT_TRUE(sim.start()) << sim.error();
        SerialPortMap::set("COM6:", sim.com6Path());
        SerialPortMap::set("COM7:", sim.com7Path());
        mainWindow =
            ui.createWindow([this](std::uint32_t message, plat::WParam w, plat::LParam) -> plat::LResult {
                if (onMessage) onMessage(message, w);
                return 0;
            });
        plat::setMainWindow(mainWindow);
    }
    void TearDown() override {
        plat::setMainWindow(0);
        smc.close();
        com7.close();
        sim.stop();
        SerialPortMap::clear();
        boards_test::DeviceRoot::TearDown();
    }
    // Features register before the links open, so no reply finds a half-made feature.
    void openLinks() {
        ASSERT_TRUE(smc.open());
        ASSERT_TRUE(com7.open());
    }
    // Frames the host sent to a board with a code.
    std::size_t framesTo(const std::string& board, std::uint8_t code) {
        const auto entries = sim.frameLog().entries();
        return static_cast<std::size_t>(
            std::count_if(entries.begin(), entries.end(), [&](const sim::FrameLogEntry& e) {
                return e.board == board && e.code == code &&
                       e.direction == sim::FrameLogEntry::Direction::ToBoard;
            }));
    }
    // Polls a condition that other threads make true; false when it did not hold in time (a safety net
    // never shorter than the tests' shortest deadline).
    static bool eventually(const std::function<bool()>& done, int timeoutMs = testsupport::kShortestDeadlineMs) {
        return testsupport::waitUntil(
            done, std::chrono::milliseconds(std::max(timeoutMs, testsupport::kShortestDeadlineMs)));
    }
    // The shortest time between two frames the host sent to a board with a code (ms); -1 for fewer
    // than two.
    double shortestGapTo(const std::string& board, std::uint8_t code) {
        double shortest = -1, last = -1;
        for (const sim::FrameLogEntry& e : sim.frameLog().entries()) {
            if (e.board != board || e.code != code || e.direction != sim::FrameLogEntry::Direction::ToBoard)
                continue;
            const double at = static_cast<double>(e.timeUs) / 1000.0;
            if (last >= 0 && (shortest < 0 || at - last < shortest)) shortest = at - last;
            last = at;
        }
        return shortest;
    }
};

} // namespace simlink
