// A one-byte setting of the SMC (the speaker level, its source) asked by several hands at once, on the
// simulated SMC: the newest ask is the last value the board gets, a newer set never waits behind an
// older one's tries, a value the board took on a last try is not told again, and a screen's older ask
// told again sends nothing of a setting asked anew since.

#include "core/boards/smc/AudioSource.h"
#include "core/boards/smc/SpeakerSilence.h"
#include "core/boards/smc/Volume.h"
#include "core/model/BoardRequests.h"
#include "core/model/BoardScheduler.h"
#include "core/model/OwedWork.h"
#include "core/model/ThreadProxy.h"
#include "core/model/WorkerThread.h"

#include "platform/base/Tick.h"

#include "tests/sim_link/SimBoardsFixture.h"
#include "tests/support/WaitUntil.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using SmcSettingAsks = simlink::SimBoards;

// The levels the simulated SMC received, in order.
struct LevelLog {
    void add(std::uint8_t level) {
        std::lock_guard lock(mutex);
        levels.push_back(level);
    }
    std::vector<std::uint8_t> all() const {
        std::lock_guard lock(mutex);
        return levels;
    }
    mutable std::mutex mutex;
    std::vector<std::uint8_t> levels;
};

// The board takes every set of the code and answers it, each value noted.
sim::Board::Handler takesEach(sim::Board& board, LevelLog& log) {
    return [&board, &log](std::uint8_t code, sim::Board::Data data) -> std::optional<sim::Reply> {
        if (data.empty()) return std::nullopt;
        log.add(data[0]);
        board.setState(code, {data[0]});
        return sim::Reply{code, board.state(code)};
    };
}

// An older set still waiting for its reply when a newer one is asked: the newer's frame goes at once,
// and no frame of the older one comes after it.
TEST_F(SmcSettingAsks, ANewerSetGoesAtOnceAndTheOlderSendsNothingAfterIt) {
    constexpr std::uint8_t kOlder = 26, kNewer = 40;
    Volume volume(smc);
    const auto links = openLinksInBody();
    LevelLog log;
    plat::Event olderOnItsWay;
    sim.smc().setHandler(Volume::kSetCommand,
                         [&](std::uint8_t code, sim::Board::Data data) -> std::optional<sim::Reply> {
                             if (data.empty()) return std::nullopt;
                             log.add(data[0]);
                             if (data[0] == kOlder) {
                                 olderOnItsWay.set();
                                 return std::nullopt; // the older set's tries go unanswered
                             }
                             sim.smc().setState(code, {data[0]});
                             return sim::Reply{code, sim.smc().state(code)};
                         });
    // Tries enough to outlast the test many times over, were they not cut.
    std::thread older([&] { volume.set(kOlder, 50, nullptr); });
    ASSERT_TRUE(olderOnItsWay.wait(20000));
    EXPECT_EQ(volume.set(kNewer, 3, nullptr), 1);
    older.join(); // ends without its tries: it sends nothing more once the newer ask began
    const auto levels = log.all();
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.back(), kNewer);
    EXPECT_EQ(std::count(levels.begin(), levels.end(), kNewer), 1);
    EXPECT_LT(std::count(levels.begin(), levels.end(), kOlder), 50) << "the older set went on with its tries";
    EXPECT_EQ(sim.smc().state(Volume::kSetCommand), sim::Board::Bytes{kNewer});
}

// The board answers only the last send of a set, whose reply the request does not wait for: the
// value is taken, and what was owed of it is not told again once that reply is in.
TEST_F(SmcSettingAsks, AValueTakenOnTheLastTryIsNotToldAgain) {
    constexpr std::uint8_t kLevel = 33;
    constexpr std::uint32_t kTries = 2; // three sends, two waits
    Volume volume(smc);
    BoardScheduler lines;
    std::atomic<std::uint32_t> heard{0};
    OwedWork owed([&](BoardLines::Line) { return heard.load(); }, lines, 20);
    volume.oweTo(owed, BoardLines::kSmc);
    const auto links = openLinksInBody();
    std::atomic<int> sends{0};
    plat::Event lastAnswered;
    sim.smc().setHandler(Volume::kSetCommand,
                         [&](std::uint8_t code, sim::Board::Data data) -> std::optional<sim::Reply> {
                             if (data.empty() || ++sends <= static_cast<int>(kTries)) return std::nullopt;
                             sim.smc().setState(code, {data[0]});
                             lastAnswered.set();
                             return sim::Reply{code, sim.smc().state(code)};
                         });
    volume.set(kLevel, kTries, nullptr);
    ASSERT_TRUE(lastAnswered.wait(20000));
    ASSERT_TRUE(testsupport::waitUntil([&] { return volume.get() == kLevel; }))
        << "the last reply never stored";
    // The board is heard: were the value still owed, it would go again now.
    heard = std::max<std::uint32_t>(plat::tickCount(), 1);
    const std::uint64_t looked = owed.looks();
    ASSERT_TRUE(testsupport::waitUntil([&] { return owed.looks() >= looked + 3 && lines.idle(); }));
    EXPECT_EQ(sends.load(), static_cast<int>(kTries) + 1) << "the level the board took was told again";
    EXPECT_FALSE(owed.owes(BoardLines::kSmc, &volume, ByteBoardModel::kOwedKind));
    owed.stop();
}

// A left screen's put-back of the source, tried while the SMC was silent, is older than the source the
// next screen's handler then set (the digital path, confirmed once the SMC answers). Told again once the
// board is heard, the put-back sends nothing of the source: the handler's value stays on the board.
TEST_F(SmcSettingAsks, AScreensOlderAskToldAgainSendsNothingOfASettingAskedSince) {
    constexpr std::uint8_t kPutBack = 0, kHandler = 1;
    constexpr std::uint32_t kTries = 1;
    constexpr std::uint32_t kAnsweredTries = 20;
    constexpr int kPutBackKind = 1;
    AudioSource source(smc);
    BoardScheduler lines;
    std::atomic<std::uint32_t> heard{0};
    // Nobody but the test's own jobs tells the asks.
    OwedWork owed([&](BoardLines::Line) { return heard.load(); }, lines, 600000);
    source.oweTo(owed, BoardLines::kSmc);
    const auto links = openLinksInBody();
    LevelLog sent;
    std::atomic<bool> answering{false};
    simlink::ScopedHandler handler(
        sim.smc(), AudioSource::kSetCommand,
        [&](std::uint8_t code, sim::Board::Data data) -> std::optional<sim::Reply> {
            if (data.empty()) return std::nullopt;
            sent.add(data[0]);
            if (!answering) return std::nullopt;
            sim.smc().setState(code, {data[0]});
            return sim::Reply{code, sim.smc().state(code)};
        });
    auto onLine = [&](const BoardScheduler::Work& work) {
        return simlink::runOnLine(lines, BoardLines::kSmc, work);
    };
    const char putBackOwner = 0;
    owed.ask(BoardLines::kSmc, &putBackOwner, kPutBackKind,
             [&](plat::Event* cancel) { return source.set(kPutBack, kTries, cancel); });
    EXPECT_EQ(onLine([&](plat::Event* cancel) {
                  return owed.tellAsks(BoardLines::kSmc, cancel, &putBackOwner, kPutBackKind,
                                       OwedWork::Own::OnceHeard);
              }),
              0);
    answering = true;
    // Tries enough for a busy machine: the set ends at its first answer.
    EXPECT_EQ(onLine([&](plat::Event* cancel) { return source.set(kHandler, kAnsweredTries, cancel); }), 1);
    heard = std::max<std::uint32_t>(plat::tickCount(), 1);
    // The watcher's telling of the board's asks.
    onLine([&](plat::Event* cancel) { return owed.tellAsks(BoardLines::kSmc, cancel); });
    const auto values = sent.all();
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), kHandler) << "the put-back's older source went after the handler's";
    EXPECT_EQ(sim.smc().state(AudioSource::kSetCommand), sim::Board::Bytes{kHandler});
    EXPECT_FALSE(owed.asks(BoardLines::kSmc, &putBackOwner, kPutBackKind));
    owed.forget(&putBackOwner);
    owed.stop();
}

// A screen's handler taps the digital path while the SMC's line is busy, and the screen is left at once:
// the tap is the older ask, the leave's put-back the newer, however late the tap's request runs. The
// board ends with the put-back's source.
TEST_F(SmcSettingAsks, AHandlersRequestPostedBeforeALeaveIsOlderThanItsPutBack) {
    constexpr std::uint8_t kHandler = 1, kPutBack = 0;
    constexpr std::uint32_t kAnsweredTries = 20;
    constexpr int kPutBackKind = 1;
    AudioSource source(smc);
    BoardScheduler lines;
    OwedWork owed([](BoardLines::Line) { return plat::tickCount(); }, lines, 600000);
    source.oweTo(owed, BoardLines::kSmc);
    BoardRequests handler([] {}, lines);
    const auto links = openLinksInBody();
    LevelLog sent;
    simlink::ScopedHandler answers(sim.smc(), AudioSource::kSetCommand, takesEach(sim.smc(), sent));
    // Something else on the SMC's line holds it while the tap and the leave are made.
    plat::Event held, release;
    simlink::postOnLine(lines, BoardLines::kSmc, [&](plat::Event*) {
        held.set();
        release.wait(plat::kInfinite);
        return 1;
    });
    ASSERT_TRUE(held.wait(20000));
    handler.post(BoardLines::kSmc,
                 [&](plat::Event* cancel) { return source.set(kHandler, kAnsweredTries, cancel); });
    const char putBackOwner = 0;
    owed.ask(BoardLines::kSmc, &putBackOwner, kPutBackKind,
             [&](plat::Event* cancel) { return source.set(kPutBack, kAnsweredTries, cancel); });
    simlink::postOnLine(lines, BoardLines::kSmc, [&](plat::Event* cancel) {
        return owed.tellAsks(BoardLines::kSmc, cancel, &putBackOwner, kPutBackKind, OwedWork::Own::OnceHeard);
    });
    release.set();
    ASSERT_TRUE(testsupport::waitUntil([&] { return lines.idle(); }));
    // Each value once, a try sent again on a slow reply aside.
    auto values = sent.all();
    values.erase(std::unique(values.begin(), values.end()), values.end());
    EXPECT_EQ(values, (std::vector<std::uint8_t>{kHandler, kPutBack}));
    EXPECT_EQ(sim.smc().state(AudioSource::kSetCommand), sim::Board::Bytes{kPutBack});
    owed.forget(&putBackOwner);
    handler.cancelAll();
    owed.stop();
}

// A run that silenced the speaker is asked to stop (the decoder install stops the test), and the
// install's park silences the speaker before the run gets to give its level back: the give-back, made
// when the stop was asked, is the older ask and sends nothing; the speaker stays silent under the
// installer.
TEST_F(SmcSettingAsks, ARunsGiveBackOfTheLevelIsOlderThanAParkAskedAfterItsStop) {
    constexpr std::uint8_t kLevel = 30;
    constexpr std::uint32_t kTries = 20; // for a busy machine: each set ends at its first answer
    Volume volume(smc);
    const auto links = openLinksInBody();
    LevelLog sent;
    simlink::ScopedHandler answers(sim.smc(), Volume::kSetCommand, takesEach(sim.smc(), sent));
    ASSERT_EQ(volume.set(kLevel, kTries, nullptr), 1);
    // The run's body: it silences the speaker, and gives the level back once the park is done.
    plat::Event parked;
    struct Body : ThreadProxy {
        std::function<void()> run;
        void proxyThreadProc(std::uintptr_t) override { run(); }
    } body;
    WorkerThread worker;
    body.run = [&] {
        SpeakerSilence speaker(volume, worker);
        speaker.silence(kTries);
        worker.stopEvent().wait(plat::kInfinite);
        parked.wait(plat::kInfinite);
        speaker.giveBack(kTries);
    };
    ASSERT_EQ(worker.start(&body, 1, 0), 1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return volume.isMuted(); }))
        << "the run did not silence the speaker";
    worker.askStop();
    // The park, as the install makes it once the test was asked to stop.
    EXPECT_EQ(volume.silence(kTries, nullptr), 1);
    parked.set();
    ASSERT_TRUE(worker.waitDone(20000));
    // Each value once, a try sent again on a slow reply aside.
    auto levels = sent.all();
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    EXPECT_EQ(levels, (std::vector<std::uint8_t>{kLevel, 0})) << "the run's level after the park's silence";
    EXPECT_TRUE(volume.isMuted());
}

} // namespace
