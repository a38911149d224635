// A screen's put-back (the speaker level) that the board answers only on its last send, whose reply the
// request does not wait for, on the simulated SMC: once that reply is stored and shows the put-back
// taken, the next screen's set-up (the speaker's source) goes alone, and the put-back is not told again.
// A last reply that shows the board kept another level leaves the put-back owed, told again before the
// set-up goes again.

#include "core/boards/smc/AudioSource.h"
#include "core/boards/smc/Volume.h"
#include "core/model/BoardScheduler.h"
#include "core/model/OwedWork.h"

#include "platform/base/Tick.h"

#include "tests/sim_link/SimBoardsFixture.h"
#include "tests/support/WaitUntil.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace {

using PutBackTakenLate = simlink::SimBoards;

constexpr std::uint8_t kPutBack = 10;
constexpr std::uint8_t kSetUp = 1;
// What the board keeps instead, where it does not take the put-back.
constexpr std::uint8_t kKept = 11;
constexpr std::uint32_t kTries = 2; // three sends, two waits
// The set-up's tries: enough for a busy machine, as it ends at its first answer.
constexpr std::uint32_t kSetUpTries = 20;
constexpr int kPutBackKind = 1;
constexpr int kSetUpKind = 2;
// Nobody but the test's own jobs tells the asks.
constexpr std::uint32_t kWatcherAsleepMs = 600000;
// A frame the board got, as the log notes it: the level 'L' or the source 'S', and its value.
using Frame = std::pair<char, std::uint8_t>;
constexpr Frame kLevel{'L', kPutBack};
constexpr Frame kSource{'S', kSetUp};

struct Case {
    const char* name;
    bool lastSendTaken;
    std::vector<Frame> frames; // what the board gets, in order
    bool putBackOwed;
};

TEST_F(PutBackTakenLate, TheNextSetUpGoesAloneOnceThePutBacksLastReplyShowsItTaken) {
    const Case cases[] = {
        {"taken on the last send", true, {kLevel, kLevel, kLevel, kSource}, false},
        {"another level kept",
         false,
         {kLevel, kLevel, kLevel, kSource, kLevel, kLevel, kLevel, kSource},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Volume volume(smc);
        AudioSource source(smc);
        BoardScheduler lines;
        std::atomic<std::uint32_t> heard{0};
        OwedWork owed([&](BoardLines::Line) { return heard.load(); }, lines, kWatcherAsleepMs);
        const auto links = openLinksInBody();
        std::mutex mutex;
        std::vector<Frame> frames;
        int levelSends = 0;
        simlink::ScopedHandler levels(
            sim.smc(), Volume::kSetCommand,
            [&](std::uint8_t code, sim::Board::Data data) -> std::optional<sim::Reply> {
                if (data.empty()) return std::nullopt;
                std::lock_guard lock(mutex);
                frames.emplace_back('L', data[0]);
                if (++levelSends % (kTries + 1) != 0) return std::nullopt;
                sim.smc().setState(code, {c.lastSendTaken ? data[0] : kKept});
                return sim::Reply{code, sim.smc().state(code)};
            });
        simlink::ScopedHandler sources(
            sim.smc(), AudioSource::kSetCommand,
            [&](std::uint8_t code, sim::Board::Data data) -> std::optional<sim::Reply> {
                if (data.empty()) return std::nullopt;
                std::lock_guard lock(mutex);
                frames.emplace_back('S', data[0]);
                sim.smc().setState(code, {data[0]});
                return sim::Reply{code, sim.smc().state(code)};
            });
        // What the board got, a set-up's further tries in a row counted once (a late reply to the
        // put-back may cost the set-up told after it a try).
        auto framesSent = [&] {
            std::lock_guard lock(mutex);
            std::vector<Frame> sent;
            for (const Frame& f : frames)
                if (f != kSource || sent.empty() || sent.back() != kSource) sent.push_back(f);
            return sent;
        };
        // Each telling on the SMC's line, as a screen's leaving and the next one's arrival post them.
        auto tellOnLine = [&](const void* owner, int kind, OwedWork::Own own) {
            return simlink::runOnLine(lines, BoardLines::kSmc, [&](plat::Event* cancel) {
                return owed.tellAsks(BoardLines::kSmc, cancel, owner, kind, own);
            });
        };
        const char putBackOwner = 0, setUpOwner = 0;
        owed.ask(BoardLines::kSmc, &putBackOwner, kPutBackKind,
                 [&](plat::Event* cancel) { return volume.set(kPutBack, kTries, cancel); });
        // The last send's reply is not waited for: the telling ends unconfirmed, unless that reply was
        // in already (a busy machine).
        tellOnLine(&putBackOwner, kPutBackKind, OwedWork::Own::OnceHeard);
        // The reply to the last send comes in; the board is heard.
        const std::uint8_t stored = c.lastSendTaken ? kPutBack : kKept;
        ASSERT_TRUE(testsupport::waitUntil([&] { return volume.get() == stored; }));
        heard = std::max<std::uint32_t>(plat::tickCount(), 1);
        EXPECT_EQ(owed.asks(BoardLines::kSmc, &putBackOwner, kPutBackKind), c.putBackOwed);

        owed.ask(BoardLines::kSmc, &setUpOwner, kSetUpKind,
                 [&](plat::Event* cancel) { return source.set(kSetUp, kSetUpTries, cancel); });
        EXPECT_EQ(tellOnLine(&setUpOwner, kSetUpKind, OwedWork::Own::First), 1);
        EXPECT_EQ(framesSent(), c.frames);
        EXPECT_EQ(owed.asks(BoardLines::kSmc, &putBackOwner, kPutBackKind), c.putBackOwed);
        EXPECT_EQ(sim.smc().state(AudioSource::kSetCommand), sim::Board::Bytes{kSetUp});
        owed.forget(&putBackOwner);
        owed.forget(&setUpOwner);
        owed.stop();
    }
}

} // namespace
