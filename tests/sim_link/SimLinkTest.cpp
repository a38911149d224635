#include "EchoFeature.h"
#include "SimLinkFixture.h"

#include "core/boards/shared/BoardIdentity.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = EchoFeature::Bytes;
constexpr int kAnalog = AnalogPbxComm::kAnalogBoard;
constexpr int kPbx = AnalogPbxComm::kPbxBoard;

long long msSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class SimLink : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(links.start(error)) << error;
    }
    SimLinks links;
    sim::Simulator& simulator = links.simulator;
};

TEST_F(SimLink, IdentifiesAllThreeBoards) {
    BoardIdentity smc(links.smc, BoardIdentity::Board::Smc);
    BoardIdentity analog(links.analogPbx, BoardIdentity::Board::Analog);
    BoardIdentity pbx(links.analogPbx, BoardIdentity::Board::Pbx);
    struct Row {
        BoardIdentity& host;
        sim::Board& board;
    };
    for (Row row : {Row{smc, simulator.smc()}, Row{analog, simulator.analog()}, Row{pbx, simulator.pbx()}}) {
        SCOPED_TRACE(row.board.name());
        std::string text;
        RequestOutcome outcome{};
        ASSERT_EQ(row.host.queryId(text, 10, nullptr, &outcome), 1) << requestOutcomeName(outcome);
        EXPECT_EQ(text, row.board.application().text());
        EXPECT_EQ(text.size(), 32u);
        EXPECT_EQ(text[BoardIdentity::kProgramIndex], 'A');
        EXPECT_FALSE(BoardIdentity::isBootLoaderText(text));

        ASSERT_EQ(row.host.queryApplicationText(10, nullptr), 1);
        EXPECT_EQ(row.host.applicationId().get(), row.board.application().text());
        ASSERT_EQ(row.host.queryBootLoaderText(10, nullptr), 1);
        EXPECT_EQ(row.host.bootLoaderId().get(), row.board.bootLoader().text());

        row.board.setInBootLoader(true); // the updater's view: the boot loader answers the identity query
        ASSERT_EQ(row.host.queryId(text, 10, nullptr), 1);
        EXPECT_TRUE(BoardIdentity::isBootLoaderText(text));
        row.board.setInBootLoader(false);
    }
}

TEST_F(SimLink, SilentBoardFailsAfterTriesTimesTimeOutAndNeverHangs) {
    BoardIdentity pbx(links.analogPbx, BoardIdentity::Board::Pbx);
    BoardIdentity analog(links.analogPbx, BoardIdentity::Board::Analog);
    simulator.pbx().setSilent(true);
    simulator.pbx().resetCounters();

    std::string text = "unchanged";
    RequestOutcome outcome{};
    const auto start = Clock::now();
    EXPECT_EQ(pbx.queryId(text, 3, nullptr, &outcome), 0);
    const auto elapsed = msSince(start);
    EXPECT_EQ(outcome, RequestOutcome::TimedOut);
    EXPECT_EQ(text, "unchanged");
    EXPECT_GE(elapsed, 3 * 400);
    EXPECT_TRUE(testsupport::waitUntil([&] { return simulator.pbx().framesReceived() >= 4u; }));
    EXPECT_EQ(simulator.pbx().framesReceived(), 4u) << "3 tries are 4 sends";

    // The other board on the same link is not held up by the silent one.
    ASSERT_EQ(analog.queryId(text, 3, nullptr), 1);

    // Without a limit only the cancel event ends the request.
    plat::Event cancel;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        cancel.set();
    });
    EXPECT_EQ(pbx.queryId(text, BoardCommand::kNoLimit, &cancel, &outcome), 0);
    EXPECT_EQ(outcome, RequestOutcome::Cancelled);
    canceller.join();
}

// While 5 % of the bytes the boards send are replaced or preceded by noise, every request (each one
// a new value) must still be answered within its tries. A noise byte that turns a reply's length into
// a larger plausible one holds the link for the incomplete-frame time-out (3000 ms, and sometimes a
// second one for a corrupted reply queued behind it), so the tries cover 10 s at 400 ms a try.
TEST_F(SimLink, EveryRequestSucceedsWithFivePercentOfBytesGarbled) {
    sim::FaultSettings noisy;
    noisy.garbleRate = 0.05;
    simulator.setFaults(sim::Port::Com6, noisy);
    simulator.setFaults(sim::Port::Com7, noisy);

    EchoFeature backlight(links.smc, 0, 32, 33);
    EchoFeature pbxAudio(links.analogPbx, kPbx, 22, 23);
    EchoFeature analogAux(links.analogPbx, kAnalog, 40, 41);
    constexpr int kRequests = 40;
    constexpr std::uint32_t kTries = 25;
    std::atomic<std::uint32_t> sends{0}, retried{0}, maxSends{0};
    auto run = [&](EchoFeature& feature, int offset) {
        for (int i = 0; i < kRequests; ++i) {
            std::uint32_t n = 0;
            RequestOutcome outcome{};
            EXPECT_EQ(
                feature.set({static_cast<std::uint8_t>(i + offset)}, kTries, nullptr, 400, &outcome, &n), 1)
                << "request " << i << ": " << requestOutcomeName(outcome);
            sends += n;
            retried += n > 1 ? 1u : 0u;
            std::uint32_t seen = maxSends.load();
            while (n > seen && !maxSends.compare_exchange_weak(seen, n)) {
            }
        }
    };
    std::thread smcThread([&] { run(backlight, 1); });
    std::thread pbxThread([&] { run(pbxAudio, 2); });
    run(analogAux, 3);
    smcThread.join();
    pbxThread.join();
    // The noise must have cost something, or the test shows nothing.
    EXPECT_GT(retried.load(), 0u);
    std::printf("garbled 5%%: %d requests, %u sends, %u retried, at most %u sends for one\n", 3 * kRequests,
                sends.load(), retried.load(), maxSends.load());
}

// Four threads, one link: the board must see every frame whole, never two frames mixed on the line.
TEST_F(SimLink, TenThousandRequestsFromFourThreadsNeverInterleave) {
    EchoFeature pbxAudio(links.analogPbx, kPbx, 22, 23);
    EchoFeature pbxChannels(links.analogPbx, kPbx, 20, 21);
    EchoFeature analogAuxA(links.analogPbx, kAnalog, 40, 41);
    EchoFeature analogAuxB(links.analogPbx, kAnalog, 42, 43);
    simulator.analog().resetCounters();
    simulator.pbx().resetCounters();
    auto& line = simulator.link(sim::Port::Com7);
    const std::size_t droppedBefore = line.droppedBytes();
    const std::size_t badBefore = line.badFrames();

    constexpr int kPerThread = 2500;
    std::atomic<std::uint32_t> sends{0};
    std::atomic<int> failures{0};
    auto run = [&](EchoFeature& feature, std::size_t width) {
        for (int i = 0; i < kPerThread; ++i) {
            Bytes value(width, static_cast<std::uint8_t>(i));
            value[0] = static_cast<std::uint8_t>(i * 7);
            std::uint32_t n = 0;
            if (!feature.set(value, 5, nullptr, 400, nullptr, &n)) ++failures;
            sends += n;
        }
    };
    std::vector<std::thread> threads;
    threads.emplace_back(run, std::ref(pbxAudio), 1);
    threads.emplace_back(run, std::ref(pbxChannels), 2);
    threads.emplace_back(run, std::ref(analogAuxA), 1);
    threads.emplace_back(run, std::ref(analogAuxB), 1);
    for (auto& t : threads)
        t.join();
    // Until the simulator has taken the last frame (each request ended on its reply or its tries).
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return simulator.analog().framesReceived() + simulator.pbx().framesReceived() >= sends.load(); }));

    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(line.badFrames() - badBefore, 0u);
    EXPECT_EQ(line.droppedBytes() - droppedBefore, 0u);
    EXPECT_EQ(simulator.analog().framesReceived() + simulator.pbx().framesReceived(), sends.load());
    EXPECT_EQ(simulator.analog().unknownRequests() + simulator.pbx().unknownRequests(), 0u);
}

} // namespace
