#pragma once
// The host's two links over the simulator's pseudo-terminals, with a device root of the test's own
// and a fake UI loop whose main window records what the boards post to it.

#include "core/comm/AnalogPbxComm.h"
#include "core/comm/SerialPortMap.h"
#include "core/comm/SmcComm.h"
#include "core/model/BoardScheduler.h"
#include "sim/Simulator.h"

#include "platform/base/FakeUiLoop.h"

#include "tests/core/boards/DeviceRootFixture.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace simlink {

// The host's analog/PBX link, noting when each frame to the analog board went out: a simulator starved
// of the processor for a while reads frames the host sent far apart all at once, so only the host's own
// times show its pace.
class TimedLink : public AnalogPbxComm {
public:
    bool sendFrame(const std::uint8_t* address, std::uint8_t command, std::size_t length,
                   const std::uint8_t* data) override {
        const bool sent = AnalogPbxComm::sendFrame(address, command, length, data);
        if (sent && address && address[0] == 'A' && address[1] == 'U' && address[2] == 'H') {
            std::lock_guard lock(mutex_);
            sends_.push_back({command, std::chrono::steady_clock::now()});
        }
        return sent;
    }
    // The shortest time between two frames sent to the analog board with a code since the last
    // forgetSends (ms); -1 for fewer than two.
    double shortestSendGap(std::uint8_t command) {
        std::lock_guard lock(mutex_);
        double shortest = -1;
        std::optional<std::chrono::steady_clock::time_point> last;
        for (const auto& [code, at] : sends_) {
            if (code != command) continue;
            const double gap = last ? std::chrono::duration<double, std::milli>(at - *last).count() : -1;
            if (last && (shortest < 0 || gap < shortest)) shortest = gap;
            last = at;
        }
        return shortest;
    }
    void forgetSends() {
        std::lock_guard lock(mutex_);
        sends_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<std::uint8_t, std::chrono::steady_clock::time_point>> sends_;
};

// The host's SMC link with a gate a test may set: it runs on the sending thread before each frame goes
// out, and may hold the frame there (a forced order of two senders).
class GatedSmcLink : public SmcComm {
public:
    using Gate = std::function<void(std::uint8_t command, std::size_t length, const std::uint8_t* data)>;
    bool sendFrame(const std::uint8_t* address, std::uint8_t command, std::size_t length,
                   const std::uint8_t* data) override {
        {
            std::lock_guard lock(gateMutex_);
            if (gate_) gate_(command, length, data);
        }
        return SmcComm::sendFrame(address, command, length, data);
    }
    // Empty: none. Taken away once no frame is held by it, so the test's values it uses may go after.
    void setGate(Gate gate) {
        std::lock_guard lock(gateMutex_);
        gate_ = std::move(gate);
    }

private:
    std::mutex gateMutex_;
    Gate gate_;
};

// The test's own work on one board's line, after what was posted there before.
inline void postOnLine(BoardScheduler& lines, BoardLines::Line line, BoardScheduler::Work work) {
    lines.post({&lines, std::move(work), {}, 0, plat::kInfinite, static_cast<unsigned>(line)});
}

// The same, waited for: its result, once it and what was posted before it have ended.
inline int runOnLine(BoardScheduler& lines, BoardLines::Line line, const BoardScheduler::Work& work) {
    constexpr int kNotYet = -2;
    std::atomic<int> result{kNotYet};
    postOnLine(lines, line, [&](plat::Event* cancel) { return result = work(cancel); });
    EXPECT_TRUE(testsupport::waitUntil([&] { return result.load() != kNotYet && lines.idle(); }));
    return result.load();
}

// A test's own handler of a command on a simulated board while this lives: at its end the board's own
// handler is back, once any call of the test's on the simulator's thread is over, so the test's values
// it uses may go after it. Declare it after them.
class ScopedHandler {
public:
    ScopedHandler(sim::Board& board, std::uint8_t code, sim::Board::Handler handler)
        : board_(board), code_(code), own_(board_.setHandler(code_, std::move(handler))) {}
    ~ScopedHandler() { board_.setHandler(code_, std::move(own_)); }
    ScopedHandler(const ScopedHandler&) = delete;
    ScopedHandler& operator=(const ScopedHandler&) = delete;

private:
    sim::Board& board_;
    const std::uint8_t code_;
    sim::Board::Handler own_;
};

struct SimBoards : boards_test::DeviceRoot {
    sim::Simulator sim;
    GatedSmcLink smc;
    TimedLink com7;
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
    // The links open while it lives: closed as it goes, their reader threads end before the features
    // made ahead of it in a test go, so no reply finds a feature half gone.
    class LinksOpen {
    public:
        explicit LinksOpen(SimBoards& boards) : boards_(boards) {}
        ~LinksOpen() {
            boards_.smc.close();
            boards_.com7.close();
        }
        LinksOpen(const LinksOpen&) = delete;
        LinksOpen& operator=(const LinksOpen&) = delete;

    private:
        SimBoards& boards_;
    };
    // Features register before the links open, so no reply finds a half-made feature. A fixture's
    // features outlive TearDown, which closes the links.
    void openLinks() {
        ASSERT_TRUE(smc.open());
        ASSERT_TRUE(com7.open());
    }
    // The same in a test's body, whose features go before TearDown: the guard, made after them, closes
    // the links first.
    [[nodiscard]] LinksOpen openLinksInBody() {
        EXPECT_TRUE(smc.open());
        EXPECT_TRUE(com7.open());
        return LinksOpen(*this);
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
    static bool eventually(const std::function<bool()>& done,
                           int timeoutMs = testsupport::kShortestDeadlineMs) {
        return testsupport::waitUntil(
            done, std::chrono::milliseconds(std::max(timeoutMs, testsupport::kShortestDeadlineMs)));
    }
    // The shortest time from a board's reply with a code to the host's next frame to it with that code
    // (ms); -1 for none. Unlike the time between two frames, a simulator starved for a while cannot
    // shorten it: the reply left the board before the host could act on it.
    double shortestWaitAfterReply(const std::string& board, std::uint8_t code) {
        double shortest = -1;
        const sim::FrameLogEntry* before = nullptr;
        for (const sim::FrameLogEntry& e : sim.frameLog().entries()) {
            if (e.board != board || e.code != code) continue;
            if (e.direction == sim::FrameLogEntry::Direction::ToBoard && before &&
                before->direction == sim::FrameLogEntry::Direction::FromBoard) {
                const double wait = static_cast<double>(e.timeUs - before->timeUs) / 1000.0;
                if (shortest < 0 || wait < shortest) shortest = wait;
            }
            before = &e;
        }
        return shortest;
    }
};

} // namespace simlink
