// A seeded search of the board work's orders. The board work (the lines, the watcher of what is owed,
// the screens' set-ups and put-backs, the runs' bodies and every timed wait) runs on a schedule that
// lets one thread go at a time, in an order drawn from a seed, on a clock of its own (SeededSchedule);
// the test's thread plays the UI thread. The boards are stand-ins that keep their own registers; each
// request is a send and a reply window of 400 ms on the schedule's clock, then a final send whose reply
// nobody waits for (a reply to it, stored, shows the request taken: LateReplies).
//
// From the seed, a sequence of steps: screen changes (a DMM whose run silences the speaker and gives it
// back its level, an audio, an FDR with a stop sweep, an NLJD with a transmitter off; the same screen
// chosen again), Starts, Stops, pair picks, the audio screen's choice of the listening source, volume
// keys, the decoder install's park and restore (the listening source and the speaker level are the
// program's own one-byte settings, over a stand-in link), the Clock's OK (the program's own SMC clock,
// its tries on the clock's own line), Power Off to end some of the seeds (the lines closed with the
// bound from Yes, the switch-off beside them), and each board answering, falling silent,
// taking frames without answering, answering only a final send, refusing, replying exactly as late as
// the request's wait, or losing a frame or a reply now and then.
// Checked on the boards' own registers:
// - at every measuring frame of a run's body, the registers it relies on equal the wanted state (the
//   newest ask of each: the screen's set-up, a pick);
// - at rest with every board answering, nothing is owed and every register equals the wanted state;
// - per register, an older ask's value landing over a newer one's is followed by the newer one in the
//   same job (unless a still newer ask came);
// - the next screen's set-up reaches each board within 0.9 s of the leave (a leave not within the
//   put-back's bound of the one before);
// - a pick reaches the board even when the screen it was picked on is left before;
// - a volume key's level leaves within one reply window of the key (unless a newer level was asked);
// - a run that silences the speaker gives back the level asked last before it began;
// - each clock try carries the time entered at its OK moved on by the time since the OK, and no older
//   OK's time goes after a newer one's; a Clock that said "not set" heard no reply within its last
//   try's window; after a Clock that said set, the board's clock at rest shows its time moved on;
// - after Power Off's Yes, the switch-off goes within one reply window and the line's work ends within
//   the bound and one reply window.
// A failing seed is printed with its frame log; it is run again and its two frame logs must be equal.
//
// VORNE_SEARCH_SEEDS sets how many seeds a run searches (kSeeds by default), VORNE_SEARCH_SEED the first
// (a fresh one otherwise, printed). A longer search:
//   VORNE_SEARCH_SEEDS=5000 build/ci/tests/test_core --gtest_filter='BoardWorkSearch.*'
// One seed again, with its frame log: VORNE_SEARCH_SEEDS=1 VORNE_SEARCH_SEED=<seed> VORNE_SEARCH_LOG=1 ...
// VORNE_SEARCH_EVERY=1 goes on past a failing seed and prints each one's first fault.
//
// Notes of the search's power (seeds of this search as it stands; another stand-in or step changes
// what a seed draws):
// - With the board work as it was before each board's asks were kept in the order asked (9cae7a1, the
//   screens' put-backs owed and told again by themselves, a run telling only its own set-up's debt) and
//   this schedule on it, seeds 1-100 failed 22 times: a left screen's owed put-back told again after the
//   next screen's (or the same screen's next visit's) confirmed set-up, into its run: seeds 2 (the DMM's
//   own older put-back over its next visit's set-up, measured by the run), 11, 12, 18, 23 (measured), 5,
//   20, 32, 34, 42, 43, 50 (left so at rest).
// - The strict search on the board work of 4f59388, seeds 1-300: 30 seeds left the next set-up later
//   than 0.9 s after the leave (seeds 23, 53: a put-back's bound is looked at only as its job starts, a
//   job it waited behind is not cut by the leave, and the next set-up's job tells an older put-back
//   first once its board was heard); 6 seeds left a pick not on the board at rest (seeds 115, 119, 139,
//   192, 207, 233: a pick not confirmed is owed by its screen's set-up, which the screen's leave
//   withdraws); seed 259 an older pick's request landing after the set-up sent the newer pick.
// - Once the next set-up goes first in its job (what older is owed after it, and the set-up again),
//   a put-back's bound counts from the leave however late its job starts, and a leave cuts whatever is
//   told again, the strict search's seeds 1-300 no longer find a late set-up; 14 failed: 11 on picks
//   (26, 143, 157, 172, 204, 217, 244, 255, 259, 278, 289: a pick owed by a screen left, an older pick's
//   request after the newer), 3 on an older put-back told again whose telling a leave cut before the
//   newer set-up went again (62, 111, 205: the newer set-up was of the screen being left, withdrawn
//   with it, and the next screen's set-up then went).
// - Once a pick the board did not confirm outlives its screen (ScreenBoardWork::owePick), seeds 1-500
//   of the strict search fail 6 times: seed 259 (an older pick's request still on its way when a newer
//   pick is made; each pick's request goes whole, as the screens' tests expect of two picks in a row)
//   and 5 (62, 111, 205, 487, 498) one way: an older screen's put-back told again over a register that a
//   left screen's set-up wrote and its own put-back does not restore (the speaker source, the input);
//   the left screen's set-up, withdrawn at the leaving, is not sent again after it. A left screen sends
//   nothing of its set-up after its leaving (the rule that a screen left right after Start sends no
//   set-up), so the board ends with the older put-back's value there until the next set-up sets it.
// - With that register wanted by no ask once its screen is left (what the program does), and each
//   pick's request sending the newest pick as it goes, seeds 1-500 of the strict search passed; seeds
//   501-5000 failed 90 times, nearly all one way: an older put-back told again over the next set-up just
//   sent, the job cut before the set-up went again, and the set-up's next telling in another job. Two
//   ways in: a put-back's job walked on past its own ask into the newer set-up and its bound cut it
//   there (seed 978), and a put-back's job told its own ask again, tried already by another telling,
//   while the board was not heard since (seed 846). 3 failed on the pair a run measured, where the
//   stand-in body relied on a pick that went unconfirmed just before the Start; the body now sends its
//   pair first, as the passes do (seeds 10735, 11580 of the search above).
// - Once a put-back's own ask, tried by another telling, waits for its board, seeds 1-1000 of the
//   strict search fail twice (744, 978), the first way: a put-back's job walks on into the next
//   screen's set-up and its bound cuts it there. Ending a put-back's walk at its own ask passes them,
//   but was left out: the next set-up's first telling then goes once, not twice, before a pick made
//   meanwhile, and an older put-back told again after the pick undoes the pick's relays on a board
//   that answers 500 ms late (FdrOnLateBoard.APairPickedWhileTheScreenSetsUpItsBoardsIsTheOneMeasured:
//   the pick reported after 17.5 s, not 4 s). Seeds 30000-33999 and 40000-41499 of the search above pass.
// - Once a telling cut after something went sends every newer ask once more, a frame each (OwedWork's
//   tellAsks, FrameEach), seeds 744 and 978 pass. Sending only what is newer than the ask cut midway
//   failed 19 of seeds 1-1700 (131: a put-back's job sent the older put-back, then was cut midway
//   through the next set-up, which stayed half sent). With the ask cut midway sent again when something
//   older went before it, and the leave withdrawing its set-up before it cuts any telling, the strict
//   checks pass seeds 1-10100 and 20001-41000, and became the search's own (the search ran without
//   them until then).
// - Once an ask taken on a final send counts as confirmed from that reply (LateReplies), seeds 1-10000
//   and 20001-30000 pass. Were an older ask's telling not to void what a newer ask's requests heard
//   before it, seeds 531 and 624 of 1-1000 fail (an older put-back told again over the newer one).
// - With boards replying as late as the wait and losing frames and replies (the search as it stands),
//   seeds 1-5500 and 100001-105000 pass; without that voiding, 20 of seeds 1-190 fail (seed 5: a run
//   measures on the input an older put-back left, the newer set-up counted as taken).
// - With the listening source the program's own one-byte setting (ByteBoardModel over a stand-in SMC
//   link, each ask of it sending a value of its own) and the audio screen's path choice among the
//   steps, seeds 1-6000 and 200001-203000 pass. Were a screen's ask told after a newer ask of the
//   setting to send its value all the same, 20 of seeds 1-1000 fail (seed 243: an older set-up told
//   again over the path chosen since); were a request an ask made when it runs rather than when it was
//   posted, 18 of seeds 1-1000 fail (seed 234: a path chosen just before the leave, its request run
//   after the leave's put-back was asked, left on the board at rest).
// - With the speaker level the program's own too, volume keys, the install's park and restore, and the
//   DMM's run silencing the speaker (holding the SMC's line until it gives the level back), seeds 1-300
//   failed 15 times while a run noted the level the board last reported (seed 18: a key's mute not yet
//   taken as the run began, the run's give-back of the board's old level undid it); noting the level
//   asked last, seed 537 of 1-1500 failed once: a left screen's put-back, its first telling held off
//   the SMC by the run, was told again as an older ask (not begun as the newest), and the left screen's
//   set-up, told after it by the next screen's job, put its source back over it. With the newest ask
//   told again beginning anew, seeds 1-3000 and 100001-102500 pass.
// - With the run's give-back of the level an ask made as the body gets to it, not when the run was
//   asked to stop (SpeakerSilence), seeds 302 and 555 of 1-600 fail (seed 302: the install stopped a
//   DMM run that silenced the speaker, its park silenced it, and the run's give-back came after and
//   left the speaker audible, there at rest).
// - With the Clock's tries on the SMC's line of work, 15 of seeds 1-1000 fail (seed 677: a deaf SMC
//   held the Clock's five tries and its last reply window, 2.4 s, and the next screen's set-up of the
//   listening source waited behind them, 911 ms after the leave). On a line of their own, seeds 1-1000
//   pass. Were the Clock to leave without waiting for the reply to its last try, 20 of seeds 1-1000
//   fail (seed 81: the SMC, answering only a final send, answered it 34 ms after the Clock said "not
//   set"); were each try to carry the time taken at OK, 44 of seeds 1-300 (seed 3: a try a second
//   after OK carried the time entered).

#include "core/model/ScreenBoardWork.h"

#include "core/boards/smc/AudioSource.h"
#include "core/boards/smc/SmcClock.h"
#include "core/boards/smc/SpeakerSilence.h"
#include "core/boards/smc/Volume.h"
#include "core/codecs/BcdClock.h"
#include "core/comm/SmcComm.h"

#include "core/model/FrameEach.h"
#include "core/model/LateReplies.h"

#include "platform/base/DeviceClock.h"
#include "platform/base/Schedule.h"
#include "platform/base/Tick.h"
#include "tests/core/model/SeededSchedule.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace board_work_search {

constexpr int kSeeds = 40;
constexpr int kSteps = 40;
constexpr std::uint32_t kReplyWindowMs = 400;
constexpr std::uint32_t kReplyMs = 20;
constexpr std::uint32_t kNextSetUpMs = 900;
constexpr std::uint32_t kMeasureEveryMs = 150;
constexpr std::uint32_t kPairSyncMs = 300;
constexpr std::uint64_t kAtRestWithinMs = 120000;
// Power Off: the board work on its way ends within this bound from Yes; the switch-off goes beside it,
// at once.
constexpr std::uint32_t kPowerOffBoundMs = 700;
constexpr int kPickKind = 0x504B;
constexpr int kSweepKind = 0x5357;
constexpr int kKeyKind = 0x4B59;
// The tries of a key's level, of a body's silence and put-back of it, of the install's park and restore.
constexpr std::uint32_t kLevelTries = 5;
// The speaker level the SMC starts on (as the start-up sets it).
constexpr std::uint8_t kStartLevel = 38;
// The Clock's tries (as its OK gives them). The time entered at the Clock's nth OK is the nth day after
// kClockBase at midnight, so a clock frame tells which OK it came from (the day) and how far its time
// was moved on (the seconds).
constexpr std::uint32_t kClockTries = 5;
constexpr std::time_t kClockBase = 1767225600; // 2026-01-01 00:00:00 UTC
constexpr std::time_t kDay = 86400;

// Late: every reply comes exactly as the request's wait ends (too late for it, stored all the same).
// Garbles: a frame or its reply is lost now and then on the line.
enum class Mode { Answers, Silent, Deaf, FinalOnly, Refuses, Late, Garbles };
const char* nameOf(Mode mode) {
    static const char* const names[] = {"answers", "silent", "deaf",   "final-only",
                                        "refuses", "late",   "garbles"};
    return names[static_cast<int>(mode)];
}

// A value asked of a register, with the number of the ask (in the order asked).
struct Asked {
    int value = 0;
    std::uint64_t ask = 0;
};

struct Search;

// A board that keeps its registers. A frame lands when the board takes it (answering, taking frames
// without answering, or the final send of one answering only that); the board is heard when it replies.
struct Board {
    Board(Search& search, BoardLines::Line line) : search(search), line(line) {}
    Search& search;
    const BoardLines::Line line;
    Mode mode = Mode::Answers;
    std::atomic<std::uint32_t> heard{0};
    std::map<std::string, Asked> registers; // each with the ask its value came from
    // A register on which an older ask's value landed over a newer one's: the job that did it owes the
    // newer one again, before anything else is sent of the register or relies on it.
    struct Regressed {
        std::thread::id thread;
        std::uint64_t needs = 0;
        std::string what;
    };
    std::map<std::string, Regressed> regressed;
    int value(const std::string& reg) const {
        const auto it = registers.find(reg);
        return it == registers.end() ? -1 : it->second.value;
    }

    // A frame of the register sent; one that lands, with its value and the ask it came from.
    void sent(const std::string& who, const std::string& reg);
    void land(const std::string& who, const std::string& reg, Asked asked);
    // A write of the register: the value and its ask read when each frame is sent. 1 when the board
    // confirmed it.
    int request(const std::string& who, const std::string& reg, const std::function<Asked()>& value,
                plat::Event* cancel);
    // A measuring frame of a run's body, which relies on these registers.
    void measure(const std::string& who, const std::vector<std::string>& relies, plat::Event* stop);
    // Whether a frame sent now reaches the board and lands; whether its reply reaches the host within
    // the request's wait (a reply may come later: late, or to a final send).
    bool takes(bool final) const;
    bool repliesInTime(bool lands) const;
};

struct RegisterValue {
    BoardLines::Line line;
    std::string reg;
    int value; // kPicked: the pair picked last (the operator's, whichever screen it was picked on)
};
constexpr int kPicked = -1;
// The wanted value of a register a left screen's set-up wrote and its put-back does not: no ask wants
// any value of it any more.
constexpr int kAnyValue = -2;

struct ScreenKind {
    std::string name;
    std::vector<RegisterValue> setUp;
    std::vector<RegisterValue> putBack;
    std::vector<std::string> relies; // on the analog board, while its run measures
    bool picks = false;
    bool sweeps = false;   // its body starts a sweep and stops it as it ends
    bool silences = false; // its body silences an audible speaker, and gives it back its level as it ends
};

const std::vector<ScreenKind>& screenKinds() {
    using BoardLines::kAnalog;
    using BoardLines::kPbx;
    using BoardLines::kSmc;
    static const std::vector<ScreenKind> kinds{
        {"dmm",
         {{kAnalog, "bias", 1},
          {kAnalog, "input", 1},
          {kAnalog, "dmm", 0x11},
          {kAnalog, "pair", kPicked},
          {kSmc, "source", 1}},
         {{kAnalog, "dmm", 0}, {kAnalog, "bias", 0}, {kSmc, "source", 0}},
         {"bias", "input", "dmm", "pair"},
         true,
         false,
         true},
        {"audio",
         {{kAnalog, "input", 2}, {kAnalog, "dmm", 0x83}, {kAnalog, "pair", kPicked}, {kSmc, "source", 2}},
         {{kAnalog, "dmm", 0}, {kSmc, "source", 0}},
         {"input", "dmm", "pair"},
         true,
         false},
        {"fdr",
         {{kAnalog, "input", 3}, {kAnalog, "bias", 0}, {kAnalog, "sweep", 0}},
         {{kAnalog, "sweep", 0}, {kAnalog, "input", 0}},
         {"input", "bias"},
         false,
         true},
        {"nljd",
         {{kAnalog, "input", 4}, {kPbx, "mode", 2}, {kPbx, "tx", 1}},
         {{kPbx, "tx", 0}, {kPbx, "mode", 0}},
         {"input"},
         false,
         false},
    };
    return kinds;
}

struct StandInScreen;

// A run's body as a screen starts it: it begins once its run is ready (and ends at once when the
// analog board did not confirm the set-up), measures until stopped, and puts back what it set itself.
struct RunBody : ThreadProxy {
    Search* search = nullptr;
    StandInScreen* screen = nullptr;
    std::shared_ptr<ScreenBoardWork::Readiness> readiness;
    std::atomic<bool> unconfirmed{false};
    // A body that silences the speaker: the program's own silence, and the ask of its give-back (made
    // when the run is asked to stop, or as it ends by itself).
    std::unique_ptr<SpeakerSilence> speaker;
    std::uint64_t giveBackAsk = 0;
    void proxyThreadProc(std::uintptr_t) override;
};

struct StandInScreen {
    StandInScreen(Search& search, const ScreenKind& kind);
    ~StandInScreen();
    int tell(BoardLines::Line line, const std::vector<RegisterValue>& values, bool putBack,
             plat::Event* cancel);

    Search& search;
    const ScreenKind& kind;
    WorkerThread worker;
    std::unique_ptr<BoardRequests> requests;
    std::unique_ptr<ScreenBoardWork> work;
    RunBody body;
    std::uint64_t setUpAsk = 0;
    std::uint64_t putBackAsk = 0;
};

// The SMC's link to the stand-in SMC board, under the program's own listening source and speaker level
// (one-byte settings: their numbered asks, their debts, their requests' waits): a set lands on the
// board's "source" or "level" register as the board's mode says (a board answering only a final send
// takes each and replies late), and its reply comes back through the link's parsers, at once or, late,
// once the driver finds it due.
class StandInSmcLink : public SmcComm {
public:
    explicit StandInSmcLink(Search& search) : search_(search) {}
    bool send(std::uint8_t command, std::size_t length, const std::uint8_t* data) override;
    // The driver: the late replies now due come in.
    void deliverDue();

    // The register a set command writes ("" for another command).
    static const char* registerOf(std::uint8_t command);

private:
    // A clock set: it lands on the board's clock as the board's mode says (a board answering only a
    // final send takes the set's last try only, and answers it within the window; a refusing board
    // takes it too: a clock reply is its echo, and any reply answers); the reply carries the board's
    // time.
    void sendClock(const std::uint8_t* data);
    void reply(std::uint8_t code);

    Search& search_;
    std::mutex mutex_;
    std::vector<std::pair<std::uint64_t, std::uint8_t>> late_; // due (ms), code
};

struct Search {
    explicit Search(std::uint64_t seed) : seed(seed), schedule(seed) {
        source.oweTo(owed, BoardLines::kSmc);
        volume.oweTo(owed, BoardLines::kSmc);
        // The SMC starts on the source the host takes it to be on until it reports another, and on the
        // level the start-up set and read back.
        board(BoardLines::kSmc).registers["source"] = {source.get(), 0};
        board(BoardLines::kSmc).registers["level"] = {kStartLevel, 0};
        volume.parse(Volume::kQueryCommand, 1, &kStartLevel);
    }

    std::uint64_t seed;
    // With the checks the board work does not pass yet: per register the newer ask again in the same
    // job, and the next set-up within its bound of the leave.
    SeededSchedule schedule;
    std::string log;
    std::vector<std::string> faults;
    std::uint64_t asks = 0;
    // The pair picked last, and its ask (0: none yet); the screen it was picked on.
    Asked pick;
    StandInScreen* pickedOn = nullptr;
    // Whether the newest pick's request is still on its way, or ended unconfirmed.
    bool pickOnItsWay = false;
    bool pickOwed = false;
    // The operator's pick told again, as the program's screens tell it once their screen is left.
    OwedWork::Tell pickTelling(Asked picked) {
        return [this, picked](plat::Event* cancel) {
            return board(BoardLines::kAnalog)
                .request(
                    "operator pick", "pair", [picked] { return picked; }, cancel);
        };
    }
    std::array<std::map<std::string, Asked>, BoardLines::kCount> wanted;

    BoardScheduler lines;
    std::array<std::unique_ptr<Board>, BoardLines::kCount> boards{
        std::make_unique<Board>(*this, BoardLines::kSmc), std::make_unique<Board>(*this, BoardLines::kAnalog),
        std::make_unique<Board>(*this, BoardLines::kPbx)};
    StandInSmcLink smcLink{*this};
    AudioSource source{smcLink};
    Volume volume{smcLink};
    OwedWork owed{[this](BoardLines::Line line) { return board(line).heard.load(); }, lines};
    // The volume keys' levels, on an SMC line of their own (as the front panel sends them). A key's
    // frame is due within one reply window of the key: the newest key's ask and when it was pressed.
    BoardScheduler keyLine;
    std::unique_ptr<BoardRequests> keys = std::make_unique<BoardRequests>([] {}, keyLine);
    struct KeyDue {
        std::uint64_t ask = 0;
        std::uint64_t at = 0;
    } keyDue;
    // The install under way (screens are not changed, Starts not taken): parked, then restored.
    bool installing = false;
    int parkedSourceKind = 0;
    // The Clock: the program's own SMC clock and its OK's tries on the clock's own line (as the main
    // screen's), each sending the time entered moved on as it goes. Per OK, when it was pressed; the newest
    // OK whose time was sent; the last clock frame's time sent and how many frames the set sent so far; an OK
    // that ended "not set" (its last frame's time), until the next frame.
    plat::DeviceClock deviceClock;
    SmcClock clock{smcLink, deviceClock};
    BoardScheduler clockLine;
    std::vector<plat::Schedule::Clock::time_point> clockOks;
    std::map<std::uint64_t, int> clockResults; // per OK that ended: 1 set, 0 "not set"
    std::uint64_t clockSentOf = 0;
    std::uint64_t clockFrameMs = 0;
    std::uint32_t clockFrames = 0;
    std::uint64_t notSetLastFrameMs = 0;
    bool notSet = false;
    // The board's clock: seconds since kClockBase as set, and when it was set.
    struct BoardClock {
        std::time_t seconds = 0;
        std::uint64_t setAtMs = 0;
    } boardClock;
    std::time_t boardClockNow() {
        return boardClock.seconds + static_cast<std::time_t>((ms() - boardClock.setAtMs) / 1000);
    }
    std::vector<std::unique_ptr<StandInScreen>> screens;
    StandInScreen* front = nullptr;
    // Per board: the screen whose set-up is still to reach it, and when the screen before it was left.
    struct NextSetUp {
        StandInScreen* screen = nullptr;
        std::uint64_t leftAt = 0;
    };
    std::array<NextSetUp, BoardLines::kCount> nextSetUp;
    std::uint64_t lastLeave_ = 0;

    Board& board(BoardLines::Line line) { return *boards[BoardLines::index(line)]; }
    std::uint64_t ms() { return schedule.elapsedMs(); }
    void note(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char text[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        char line[320];
        std::snprintf(line, sizeof line, "%8llu %s\n", static_cast<unsigned long long>(ms()), text);
        log += line;
    }
    void fault(const std::string& what) {
        note("FAULT %s", what.c_str());
        faults.push_back(std::to_string(ms()) + " ms: " + what);
    }
    // An ask of these registers made now: the newest of each.
    // A set-up or put-back asked now: the newest of each register it writes (the pair is the pick's).
    std::uint64_t ask(const std::vector<RegisterValue>& values) {
        const std::uint64_t number = ++asks;
        for (const RegisterValue& r : values)
            if (r.value != kPicked) asked(r.line, r.reg, {valueOf(r, number), number});
        return number;
    }
    // The value an ask sends of a register. The program's source sends values, not asks: each ask of
    // it sends a value of its own (the kind's, set apart by the ask's number), so that a frame tells
    // which ask it came from.
    static int valueOf(const RegisterValue& r, std::uint64_t ask) {
        return r.line == BoardLines::kSmc && r.reg == "source" ? sourceValue(r.value, ask) : r.value;
    }
    static int sourceValue(int kind, std::uint64_t ask) { return kind * 50 + static_cast<int>(ask % 50); }
    // A newer ask of the register: what an older one owed of it is owed no more.
    void asked(BoardLines::Line line, const std::string& reg, Asked value) {
        wanted[BoardLines::index(line)][reg] = value;
        askOfValue[{BoardLines::index(line), reg, value.value}] = value.ask;
        board(line).regressed.erase(reg);
        // A key's level not sent yet sends nothing once a newer level is asked.
        if (line == BoardLines::kSmc && reg == "level") keyDue = {};
    }
    // The newest ask of the register with this value: the one a frame of that value comes from, as the
    // program's one-byte setting sends values, not asks.
    std::map<std::tuple<int, std::string, int>, std::uint64_t> askOfValue;
    std::uint64_t askOf(BoardLines::Line line, const std::string& reg, int value) const {
        const auto it = askOfValue.find({BoardLines::index(line), reg, value});
        return it == askOfValue.end() ? 0 : it->second;
    }
    // The newest ask of the register (none: value -1, ask 0).
    Asked newest(BoardLines::Line line, const std::string& reg) const {
        const auto& asked = wanted[BoardLines::index(line)];
        const auto it = asked.find(reg);
        return it == asked.end() ? Asked{-1, 0} : it->second;
    }
    // The set-ups of screens left, per register they wrote: the leave withdrew them.
    std::set<std::tuple<int, std::string, std::uint64_t>> withdrawnSetUps;
    bool withdrawn(BoardLines::Line line, const std::string& reg, std::uint64_t ask) const {
        return withdrawnSetUps.count({BoardLines::index(line), reg, ask}) != 0;
    }
    std::uint64_t askOne(BoardLines::Line line, const std::string& reg, int value) {
        const std::uint64_t number = ++asks;
        asked(line, reg, {value, number});
        return number;
    }

    void run();
    void step();
    void changeScreen(StandInScreen& to);
    void start();
    void stop();
    void pickPair();
    void choosePath();
    void pressKey();
    void install();
    // The Clock's OK: the time entered, set on the SMC along its line with the Clock's tries.
    void setClock();
    // A clock frame sent: its time is the time entered at its OK moved on by the time since the OK, and
    // no older OK's time goes after a newer one's. Whether it is the set's final try.
    bool clockFrameSent(const std::uint8_t* data);
    // A reply to a clock set, with the board's time: a Clock that said "not set" heard no reply within
    // its last try's window.
    void clockReplied(std::uint8_t* bytes);
    static std::time_t clockSecondsOf(const std::uint8_t* data);
    // Power Off at the end of the steps: the lines closed with the bound from Yes, the switch-off
    // beside them.
    void powerOff();
    // The screen's run asked to stop: its give-back of the level, if it silenced the speaker, is an ask
    // made now.
    void askStop(StandInScreen& screen);
    // The driver waits, as the UI thread does in BoardWorkWait, for a job of all the boards to end.
    void waitForBoardWork(const std::string& what, std::function<void(plat::Event*)> work);
    // A frame of a register sent: a key's frame due is checked.
    void levelSent(std::uint64_t ask) {
        if (keyDue.ask == 0 || ask != keyDue.ask) return;
        if (ms() - keyDue.at > kReplyWindowMs)
            fault("a key's level left " + std::to_string(ms() - keyDue.at) + " ms after the key");
        keyDue = {};
    }
    void checkKeyDue() {
        if (keyDue.ask != 0 && ms() - keyDue.at > kReplyWindowMs) {
            fault("a key's level had not left " + std::to_string(ms() - keyDue.at) + " ms after the key");
            keyDue = {};
        }
    }
    void deliver() {
        keys->deliver();
        for (auto& s : screens)
            s->requests->deliver();
        for (auto& s : screens)
            if (s->body.unconfirmed.exchange(false) && s.get() == front) s->work->owe(BoardLines::kAnalog);
    }
    void checkNextSetUps();
    // The others go for a while of the schedule's time; then what came in is delivered and checked.
    void tick(std::uint32_t forMs) {
        schedule.run(forMs);
        smcLink.deliverDue();
        keepAlive();
        deliver();
        checkNextSetUps();
        checkKeyDue();
    }
    // A keep-alive query now and then: a board that answers is heard.
    void keepAlive() {
        for (auto& b : boards)
            if (b->mode != Mode::Silent && b->mode != Mode::Deaf && b->mode != Mode::FinalOnly &&
                schedule.below(3) == 0)
                b->heard.store(plat::tickCount());
    }
    bool atRest();
    void checkAtRest();
    void end();
};

bool Board::takes(bool final) const {
    if (mode == Mode::Garbles) return search.schedule.below(4) != 0;
    return mode == Mode::Answers || mode == Mode::Deaf || mode == Mode::Late ||
           (final && mode == Mode::FinalOnly);
}

bool Board::repliesInTime(bool lands) const {
    if (mode == Mode::Garbles) return lands && search.schedule.below(4) != 0;
    return mode == Mode::Answers || mode == Mode::Refuses;
}

void Board::sent(const std::string& who, const std::string& reg) {
    // Per register: an older ask's value over a newer one's is followed by the newer one, in the same
    // job.
    auto open = regressed.find(reg);
    if (open == regressed.end()) return;
    if (open->second.thread != std::this_thread::get_id())
        search.fault(std::string(BoardLines::name(line)) + " " + reg + ": " + open->second.what +
                     ", and another job sent " + who + "'s before the newer one went again");
    regressed.erase(open);
}

void Board::land(const std::string& who, const std::string& reg, Asked asked) {
    const auto me = std::this_thread::get_id();
    // A value a left screen's set-up wrote is wanted no more: an older put-back still owed may land
    // over it (the board keeps that until a set-up sets the register).
    const auto on = registers.find(reg);
    if (on != registers.end() && on->second.ask > asked.ask && on->second.value != asked.value &&
        !search.withdrawn(line, reg, on->second.ask))
        regressed[reg] = {me, on->second.ask,
                          who + "'s " + std::to_string(asked.value) + " (ask " + std::to_string(asked.ask) +
                              ") landed at " + std::to_string(search.ms()) + " ms over " +
                              std::to_string(on->second.value) + " (ask " + std::to_string(on->second.ask) +
                              ")"};
    registers[reg] = asked;
}

// A stand-in request's reply listened to beyond its end, as a board request's is (LateReplies).
struct StandInWatch : LateReplies::Watch {
    void answer() { markAnswered(); }
};

int Board::request(const std::string& who, const std::string& reg, const std::function<Asked()>& value,
                   plat::Event* cancel) {
    // As a request executes (BoardCommand): under a FrameEach one send, whatever the cancel; within a
    // telling of what is owed, one that ends unanswered goes on listening (its final send's reply).
    const bool frameEach = FrameEach::active();
    LateReplies* late = LateReplies::current();
    const auto watch = std::make_shared<StandInWatch>();
    auto unanswered = [&](bool sent) {
        if (!late) return 0;
        if (sent)
            late->keep(watch);
        else
            late->unsent();
        return 0;
    };
    for (int send = 0; send < 2; ++send) {
        const bool final = send == 1 || frameEach;
        if (cancel && cancel->isSet() && !frameEach) return unanswered(send > 0);
        search.schedule.yield();
        const Asked asked = value();
        sent(who, reg);
        // The board answers as it was when the frame reached it.
        const Mode answering = mode;
        const bool lands = takes(final);
        const bool replies = repliesInTime(lands);
        if (lands) land(who, reg, asked);
        search.note("%-6s %-14s %-6s=%3d ask %4llu%s%s t%d", BoardLines::name(line), who.c_str(), reg.c_str(),
                    asked.value, static_cast<unsigned long long>(asked.ask), final ? " final" : "",
                    lands ? "" : " lost", search.schedule.threadNumber());
        if (final) {
            if (lands && (replies || answering == Mode::FinalOnly || answering == Mode::Late)) {
                // The reply nobody waits for, stored: it shows the frame taken.
                heard.store(plat::tickCount());
                watch->answer();
            }
            return unanswered(true);
        }
        if (replies) {
            plat::Event::waitAny(cancel, nullptr, kReplyMs);
            heard.store(plat::tickCount());
            return lands ? 1 : unanswered(true);
        }
        if (plat::Event::waitAny(cancel, nullptr, kReplyWindowMs) == 0) {
            search.note("%-6s %-14s %-6s cut", BoardLines::name(line), who.c_str(), reg.c_str());
            return unanswered(true);
        }
        if (answering == Mode::Late) {
            // The reply as the wait ended: too late for the request, stored all the same.
            heard.store(plat::tickCount());
            watch->answer();
        }
    }
    return unanswered(true);
}

void Board::measure(const std::string& who, const std::vector<std::string>& relies, plat::Event* stop) {
    search.schedule.yield();
    if (stop->isSet()) return;
    const bool reaches = mode == Mode::Refuses || takes(false);
    search.note("%-6s %-14s measures%s", BoardLines::name(line), who.c_str(), reaches ? "" : " lost");
    if (reaches)
        for (const std::string& reg : relies) {
            const Asked wanted = search.newest(line, reg);
            if (value(reg) != wanted.value && wanted.value != kAnyValue && wanted.ask != 0)
                search.fault(who + " measured with " + reg + "=" + std::to_string(value(reg)) + ", wanted " +
                             std::to_string(wanted.value) + " (ask " + std::to_string(wanted.ask) + ")");
            const auto open = regressed.find(reg);
            if (open != regressed.end())
                search.fault(who + " measured while " + reg + ": " + open->second.what);
        }
    const bool answers = repliesInTime(reaches);
    plat::Event::waitAny(stop, nullptr, answers ? kReplyMs : kReplyWindowMs);
    if (answers || (mode == Mode::Late && !stop->isSet())) heard.store(plat::tickCount());
}

void RunBody::proxyThreadProc(std::uintptr_t) {
    WorkerThread& worker = screen->worker;
    const bool silences = screen->kind.silences;
    worker.releaseBoards(BoardLines::kAll & ~BoardLines::kAnalog & ~(silences ? BoardLines::kSmc : 0u));
    if (plat::Event::waitAny(&readiness->ready(), &worker.stopEvent(), plat::kInfinite) != 0) return;
    if (!readiness->setUpConfirmed()) {
        worker.endBecause(WorkerThread::EndCause::SetUpNotConfirmed);
        unconfirmed = true;
        return;
    }
    Board& analog = search->board(BoardLines::kAnalog);
    const std::string who = screen->kind.name + " body";
    search->note("%-6s %-14s begins", "", who.c_str());
    // As the DMM's pass does: an audible speaker is silenced, and the level asked last (not the
    // board's: a key may still be on its way or owed) is given back.
    if (silences) {
        speaker = std::make_unique<SpeakerSilence>(search->volume, worker);
        const std::uint8_t noted = speaker->level();
        const Asked wantedLevel = search->newest(BoardLines::kSmc, "level");
        if (wantedLevel.ask != 0 && noted != wantedLevel.value)
            search->fault(who + " notes level " + std::to_string(noted) + " to give back, asked " +
                          std::to_string(wantedLevel.value) + " (ask " + std::to_string(wantedLevel.ask) +
                          ")");
        if (noted != 0 && !worker.stopEvent().isSet()) search->askOne(BoardLines::kSmc, "level", 0);
        speaker->silence(kLevelTries);
    }
    // A body that measures on the operator's pair sends it first until the board takes it, as the
    // program's passes do (the pick's own request may have gone unconfirmed before the Start).
    if (screen->kind.picks && search->pick.ask != 0)
        while (!worker.stopEvent().isSet() &&
               analog.request(
                   who, "pair", [this] { return search->pick; }, &worker.stopEvent()) != 1)
            worker.stopEvent().wait(kPairSyncMs);
    if (screen->kind.sweeps && !worker.stopEvent().isSet()) {
        // A newer sweep: the older stop, if still owed, is owed no more.
        search->owed.settle(BoardLines::kAnalog, this, kSweepKind);
        analog.request(
            who, "sweep",
            [this] {
                return Asked{1, search->askOne(BoardLines::kAnalog, "sweep", 1)};
            },
            &worker.stopEvent());
    }
    while (!worker.stopEvent().isSet()) {
        analog.measure(who, screen->kind.relies, &worker.stopEvent());
        worker.stopEvent().wait(kMeasureEveryMs);
    }
    if (speaker && speaker->silenced()) {
        // The level noted at the start, given back: an ask made when the run was asked to stop (a key
        // pressed during the run is older, the install's park after the stop newer).
        if (giveBackAsk == 0) giveBackAsk = search->askOne(BoardLines::kSmc, "level", speaker->level());
        speaker->giveBack(kLevelTries);
    }
    worker.releaseBoards(BoardLines::kSmc);
    if (!screen->kind.sweeps) return;
    // The body's own stop of its sweep: owed, when the board does not confirm it, until it does.
    const std::uint64_t stopAsk = search->askOne(BoardLines::kAnalog, "sweep", 0);
    auto tell = [this, who, stopAsk](plat::Event* cancel) {
        return search->board(BoardLines::kAnalog)
            .request(
                who, "sweep",
                [stopAsk] {
                    return Asked{0, stopAsk};
                },
                cancel);
    };
    if (tell(&worker.putBackCancel()) != 1)
        search->owed.owe(BoardLines::kAnalog, this, kSweepKind, tell, plat::tickCount());
}

const char* StandInSmcLink::registerOf(std::uint8_t command) {
    switch (command) {
    case AudioSource::kSetCommand:
    case AudioSource::kQueryCommand:
        return "source";
    case Volume::kSetCommand:
    case Volume::kQueryCommand:
        return "level";
    default:
        return "";
    }
}

bool StandInSmcLink::send(std::uint8_t command, std::size_t length, const std::uint8_t* data) {
    if (command == SmcClock::kSetCommand && length >= BcdClock::kBytes && data) {
        sendClock(data);
        return true;
    }
    const std::string reg = registerOf(command);
    if ((command != AudioSource::kSetCommand && command != Volume::kSetCommand) || length < 1 || !data)
        return true;
    Board& smc = search_.board(BoardLines::kSmc);
    const Mode answering = smc.mode;
    const bool late = answering == Mode::Late || answering == Mode::FinalOnly;
    const bool lands = smc.takes(answering == Mode::FinalOnly);
    const bool now = smc.repliesInTime(lands);
    const Asked asked{data[0], search_.askOf(BoardLines::kSmc, reg, data[0])};
    const std::string who = reg + " set";
    smc.sent(who, reg);
    if (reg == "level") search_.levelSent(asked.ask);
    if (lands) smc.land(who, reg, asked);
    search_.note("%-6s %-14s %-6s=%3d ask %4llu%s t%d", "SMC", who.c_str(), reg.c_str(), asked.value,
                 static_cast<unsigned long long>(asked.ask), lands ? "" : " lost",
                 search_.schedule.threadNumber());
    if (now) {
        reply(command);
    } else if (lands && late) {
        std::lock_guard lock(mutex_);
        late_.emplace_back(search_.ms() + kReplyWindowMs, command);
    }
    return true;
}

void StandInSmcLink::sendClock(const std::uint8_t* data) {
    Board& smc = search_.board(BoardLines::kSmc);
    const Mode answering = smc.mode;
    const bool final = search_.clockFrameSent(data);
    const bool lands = answering == Mode::FinalOnly ? final
                       : answering == Mode::Refuses ? true
                                                    : smc.takes(false);
    const bool now = answering == Mode::Refuses || smc.repliesInTime(lands);
    if (lands) search_.boardClock = {search_.clockSecondsOf(data), search_.ms()};
    search_.note("%-6s %-14s final %d%s t%d", "SMC", "clock set", final ? 1 : 0, lands ? "" : " lost",
                 search_.schedule.threadNumber());
    if (now) {
        reply(SmcClock::kSetCommand);
    } else if (lands && (answering == Mode::Late || answering == Mode::FinalOnly)) {
        std::lock_guard lock(mutex_);
        late_.emplace_back(search_.ms() + (answering == Mode::Late ? kReplyWindowMs : kReplyMs),
                           SmcClock::kSetCommand);
    }
}

void StandInSmcLink::deliverDue() {
    std::vector<std::uint8_t> due;
    {
        std::lock_guard lock(mutex_);
        const std::uint64_t now = search_.ms();
        for (auto it = late_.begin(); it != late_.end();) {
            if (it->first > now) {
                ++it;
                continue;
            }
            due.push_back(it->second);
            it = late_.erase(it);
        }
    }
    for (std::uint8_t code : due)
        reply(code);
}

void StandInSmcLink::reply(std::uint8_t code) {
    Board& smc = search_.board(BoardLines::kSmc);
    if (code == SmcClock::kSetCommand) {
        std::uint8_t bytes[BcdClock::kBytes];
        search_.clockReplied(bytes);
        smc.heard.store(plat::tickCount());
        replies(0).parse(code, BcdClock::kBytes, bytes);
        return;
    }
    const int value = smc.value(registerOf(code));
    const std::uint8_t stored = static_cast<std::uint8_t>(value < 0 ? 0 : value);
    smc.heard.store(plat::tickCount());
    replies(0).parse(code, 1, &stored);
}

StandInScreen::StandInScreen(Search& search, const ScreenKind& kind) : search(search), kind(kind) {
    requests = std::make_unique<BoardRequests>([] {}, search.lines);
    work = std::make_unique<ScreenBoardWork>(
        *requests, worker, search.owed,
        ScreenBoardWork::Screen{[this](BoardLines::Line line, plat::Event* cancel) {
                                    return tell(line, this->kind.setUp, false, cancel);
                                },
                                [this](BoardLines::Line line, plat::Event* cancel) {
                                    return tell(line, this->kind.putBack, true, cancel);
                                },
                                {}});
    body.search = &search;
    body.screen = this;
}

StandInScreen::~StandInScreen() {
    work->end();
    requests->cancelAll();
}

int StandInScreen::tell(BoardLines::Line line, const std::vector<RegisterValue>& values, bool putBack,
                        plat::Event* cancel) {
    int all = 1;
    const std::string who = kind.name + (putBack ? " put-back" : " set-up");
    // A telling is of the ask current as it began (an older visit's goes on as it was).
    const std::uint64_t told = putBack ? putBackAsk : setUpAsk;
    for (const RegisterValue& r : values) {
        if (r.line != line || (r.value == kPicked && search.pick.ask == 0)) continue;
        if (!putBack && search.nextSetUp[BoardLines::index(line)].screen == this) {
            const auto waited = search.ms() - search.nextSetUp[BoardLines::index(line)].leftAt;
            if (waited > kNextSetUpMs)
                search.fault(kind.name + "'s set-up reached the " + BoardLines::name(line) + " board " +
                             std::to_string(waited) + " ms after the leave");
            search.nextSetUp[BoardLines::index(line)] = {};
        }
        // The listening source is the program's own one-byte setting; the rest are stand-in requests.
        const int result =
            line == BoardLines::kSmc && r.reg == "source"
                ? search.source.set(static_cast<std::uint8_t>(Search::valueOf(r, told)), 1, cancel)
                : search.board(line).request(
                      who, r.reg,
                      [this, &r, told] {
                          return r.value == kPicked ? search.pick : Asked{r.value, told};
                      },
                      cancel);
        if (result != 1) all = 0;
    }
    return all;
}

void Search::changeScreen(StandInScreen& to) {
    note("driver: %s%s%s", front ? front->kind.name.c_str() : "", front ? " left for " : "to ",
         to.kind.name.c_str());
    nextSetUp = {};
    // A screen left within the put-back's bound of the leave before: its own put-back may wait for
    // that one's (not searched here).
    const bool quick = lastLeave_ != 0 && ms() - lastLeave_ < ScreenBoardWork::kRestoreLimitMs;
    if (front) lastLeave_ = std::max<std::uint64_t>(ms(), 1);
    if (front) {
        askStop(*front);
        // A pick the board did not confirm outlives its screen (one still on its way does too, as it
        // ends).
        if (pickedOn == front && pickOwed) front->work->owePick(pickTelling(pick));
        pickOwed = false;
        front->work->leave();
        front->putBackAsk = ask(front->kind.putBack);
        if (pickedOn == front && !pickOnItsWay) pickedOn = nullptr;
        for (const RegisterValue& r : front->kind.setUp) {
            if (r.value == kPicked) continue;
            withdrawnSetUps.insert({BoardLines::index(r.line), r.reg, front->setUpAsk});
            Asked& asked = wanted[BoardLines::index(r.line)][r.reg];
            if (asked.ask < front->putBackAsk) asked = {kAnyValue, front->putBackAsk};
        }
        for (const RegisterValue& r : to.kind.setUp)
            if (!quick) nextSetUp[BoardLines::index(r.line)] = {&to, ms()};
    }
    to.setUpAsk = ask(to.kind.setUp);
    to.work->arrive();
    front = &to;
}

void Search::start() {
    if (!front || front->worker.bodyRunning()) return;
    note("driver: Start %s", front->kind.name.c_str());
    front->body.readiness = ScreenBoardWork::newReadiness();
    front->body.speaker.reset();
    front->body.giveBackAsk = 0;
    front->worker.cancelPutBack();
    if (!front->worker.start(&front->body, 1, 0)) return;
    front->work->runStarting(front->body.readiness);
}

void Search::stop() {
    if (!front) return;
    note("driver: Stop %s", front->kind.name.c_str());
    askStop(*front);
}

void Search::pickPair() {
    // A pair is picked between runs: a run measures on the pair it began with.
    if (!front || !front->kind.picks || front->worker.bodyRunning()) return;
    StandInScreen& screen = *front;
    const int pair = 1 + static_cast<int>(schedule.below(8));
    screen.work->pickMade();
    pick = {pair, askOne(BoardLines::kAnalog, "pair", pair)};
    pickedOn = &screen;
    pickOnItsWay = true;
    pickOwed = false;
    note("driver: %s picks pair %d", screen.kind.name.c_str(), pair);
    // The handler's request sends the newest pick as it goes (an older one that goes after the set-up
    // sent a newer pick sends that one again).
    screen.requests->post(
        BoardLines::kAnalog,
        [this, &screen](plat::Event* cancel) {
            return board(BoardLines::kAnalog)
                .request(
                    screen.kind.name + " pick", "pair", [newest = pick] { return newest; }, cancel);
        },
        [this, &screen, picked = pick](int result) {
            if (picked.ask != pick.ask) return; // a newer pick is on its way
            pickOnItsWay = false;
            if (result == 1) return;
            if (&screen != front || !screen.work->shown()) {
                screen.work->owePick(pickTelling(picked));
                pickedOn = nullptr;
                return;
            }
            pickOwed = true;
            screen.work->owe(BoardLines::kAnalog);
        },
        kPickKind);
}

void Search::choosePath() {
    // The audio screen's handler sets the listening source, as the sequence audio screen's path choice
    // does: a request on the screen's queue, owed by the setting where the board does not confirm it.
    if (!front || front->kind.name != "audio") return;
    const int value = sourceValue(3 + static_cast<int>(schedule.below(2)), asks + 1);
    askOne(BoardLines::kSmc, "source", value);
    note("driver: %s chooses source %d", front->kind.name.c_str(), value);
    front->requests->post(BoardLines::kSmc, [this, value](plat::Event* cancel) {
        return source.set(static_cast<std::uint8_t>(value), 1, cancel);
    });
}

void Search::askStop(StandInScreen& screen) {
    RunBody& body = screen.body;
    if (screen.worker.bodyRunning() && screen.worker.stopAsked() == 0 && body.speaker &&
        body.speaker->silenced() && body.giveBackAsk == 0)
        body.giveBackAsk = askOne(BoardLines::kSmc, "level", body.speaker->level());
    screen.worker.askStop();
}

void Search::pressKey() {
    // A volume key: its level is a new ask from the key on, sent from the keys' own line (a key's
    // level waiting there is replaced by the next one).
    const int level = schedule.below(4) == 0 ? 0 : 1 + static_cast<int>(schedule.below(60));
    const std::uint64_t number = askOne(BoardLines::kSmc, "level", level);
    keyDue = {number, ms()};
    note("driver: key level %d", level);
    const std::uint64_t ask = volume.newAsk(static_cast<std::uint8_t>(level));
    keys->post(
        BoardLines::kSmc,
        [this, level, ask](plat::Event* cancel) {
            return volume.set(static_cast<std::uint8_t>(level), ask, kLevelTries, cancel);
        },
        {}, kKeyKind);
}

void Search::setClock() {
    clockOks.push_back(plat::now());
    const std::uint64_t ok = clockOks.size();
    const std::time_t entered = kClockBase + static_cast<std::time_t>(ok) * kDay;
    std::tm t{};
    gmtime_r(&entered, &t);
    note("driver: Clock OK %llu", static_cast<unsigned long long>(ok));
    BoardScheduler::Job job;
    job.owner = &clock;
    job.work = [this, ok,
                now = SmcClock::movingOn(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                                         t.tm_sec)](plat::Event* cancel) {
        const int taken = clock.set(now, kClockTries, cancel);
        // Cut by the exit: nobody is left to tell.
        if (cancel->isSet()) return -1;
        note("Clock %llu %s", static_cast<unsigned long long>(ok), taken == 1 ? "set" : "not set");
        clockResults[ok] = taken;
        if (taken == 0 && clockSentOf == ok) {
            notSet = true;
            notSetLastFrameMs = clockFrameMs;
        }
        return taken;
    };
    job.lines = BoardLines::kSmc;
    clockLine.post(std::move(job));
}

std::time_t Search::clockSecondsOf(const std::uint8_t* data) {
    plat::SystemTime time;
    if (!BcdClock::decode(data, time)) return -1;
    std::tm t{};
    t.tm_year = time.wYear - 1900;
    t.tm_mon = time.wMonth - 1;
    t.tm_mday = time.wDay;
    t.tm_hour = time.wHour;
    t.tm_min = time.wMinute;
    t.tm_sec = time.wSecond;
    return timegm(&t) - kClockBase;
}

bool Search::clockFrameSent(const std::uint8_t* data) {
    notSet = false;
    const std::time_t seconds = clockSecondsOf(data);
    const std::uint64_t ok = seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds / kDay);
    if (ok == 0 || ok > clockOks.size()) {
        fault("a clock frame of no Clock's OK (" + std::to_string(seconds) + " s)");
        return false;
    }
    const auto since =
        std::chrono::duration_cast<std::chrono::seconds>(plat::now() - clockOks[ok - 1]).count();
    if (seconds % kDay != since)
        fault("Clock " + std::to_string(ok) + "'s time sent " + std::to_string(seconds % kDay) +
              " s on from the time entered, " + std::to_string(since) + " s after its OK");
    if (ok < clockSentOf)
        fault("Clock " + std::to_string(ok) + "'s time sent after Clock " + std::to_string(clockSentOf) +
              "'s");
    if (ok != clockSentOf) clockFrames = 0;
    clockSentOf = ok;
    clockFrameMs = ms();
    return ++clockFrames == kClockTries + 1;
}

void Search::clockReplied(std::uint8_t* bytes) {
    if (notSet && ms() - notSetLastFrameMs < kReplyWindowMs)
        fault("the Clock said \"not set\", and the SMC answered its last try " +
              std::to_string(ms() - notSetLastFrameMs) + " ms after it");
    const std::time_t at = kClockBase + boardClockNow();
    std::tm t{};
    gmtime_r(&at, &t);
    BcdClock::encode(static_cast<unsigned>(t.tm_year + 1900 - 2000), static_cast<unsigned>(t.tm_mon + 1),
                     static_cast<unsigned>(t.tm_mday), static_cast<unsigned>(t.tm_wday + 1),
                     static_cast<unsigned>(t.tm_hour), static_cast<unsigned>(t.tm_min),
                     static_cast<unsigned>(t.tm_sec), bytes);
}

void Search::waitForBoardWork(const std::string& what, std::function<void(plat::Event*)> work) {
    std::atomic<bool> ended{false};
    BoardScheduler::Job job;
    job.owner = &ended;
    job.work = [work = std::move(work)](plat::Event* cancel) {
        work(cancel);
        return 1;
    };
    job.ended = [&ended](int) { ended = true; };
    note("driver: %s", what.c_str());
    lines.post(std::move(job));
    while (!ended)
        tick(50);
    note("driver: %s ended", what.c_str());
}

void Search::install() {
    // The decoder install: the test stops first, the boards are parked under the installer (the
    // speaker's source off, the speaker silent); as it ends they are brought back (the source it was
    // on; the level stays as the park left it). Meanwhile screens are not changed and runs not started.
    auto setSource = [this](int kind, plat::Event* cancel) {
        const int value = sourceValue(kind, asks + 1);
        askOne(BoardLines::kSmc, "source", value);
        source.set(static_cast<std::uint8_t>(value), kLevelTries, cancel);
    };
    if (!installing) {
        if (front) askStop(*front);
        installing = true;
        waitForBoardWork("install: park", [this, setSource](plat::Event* cancel) {
            parkedSourceKind = source.asked() / 50;
            setSource(0, cancel);
            askOne(BoardLines::kSmc, "level", 0);
            volume.silence(kLevelTries, cancel);
        });
        return;
    }
    installing = false;
    waitForBoardWork("install: restore",
                     [this, setSource](plat::Event* cancel) { setSource(parkedSourceKind, cancel); });
}

void Search::powerOff() {
    note("driver: Power Off");
    const auto yes = plat::now();
    const std::uint64_t yesMs = ms();
    // The run is stopped as the program ends; the line closes with the bound from Yes, and the
    // switch-off goes beside it, with its tries, cut at the bound (one send goes in any case).
    for (auto& s : screens)
        askStop(*s);
    lines.closeBy(yes + std::chrono::milliseconds(kPowerOffBoundMs));
    clockLine.closeBy(yes + std::chrono::milliseconds(kPowerOffBoundMs));
    std::atomic<bool> switchedOff{false};
    std::atomic<std::uint64_t> sentAt{0};
    lines.runBeside([this, &switchedOff, &sentAt](plat::Event* cancel) {
        sentAt = std::max<std::uint64_t>(ms(), 1);
        board(BoardLines::kSmc)
            .request(
                "power off", "power",
                [] {
                    return Asked{0, 0};
                },
                cancel);
        switchedOff = true;
        return 1;
    });
    while (!switchedOff || !lines.idle() || !clockLine.idle()) {
        if (ms() - yesMs > kPowerOffBoundMs + kReplyWindowMs) {
            fault(std::string("Power Off: ") + (switchedOff ? "the board work" : "the switch-off") +
                  " still on its way " + std::to_string(ms() - yesMs) + " ms after Yes");
            break;
        }
        schedule.run(10);
        smcLink.deliverDue();
        deliver();
    }
    if (sentAt != 0 && sentAt - yesMs > kReplyWindowMs)
        fault("Power Off: the switch-off sent " + std::to_string(sentAt - yesMs) + " ms after Yes");
    // The program's end: what still runs of the runs' put-backs is cut.
    for (auto& s : screens)
        s->worker.cancelPutBack();
}

void Search::checkNextSetUps() {
    for (BoardLines::Line line : BoardLines::kEach) {
        NextSetUp& next = nextSetUp[BoardLines::index(line)];
        if (next.screen && ms() - next.leftAt > kNextSetUpMs) {
            fault(next.screen->kind.name + "'s set-up had not reached the " + BoardLines::name(line) +
                  " board " + std::to_string(ms() - next.leftAt) + " ms after the leave");
            next = {};
        }
    }
}

void Search::step() {
    const std::uint32_t action = schedule.below(100);
    // The installer shows over the screens: only the volume keys go meanwhile.
    if (installing && action < 72)
        ;
    else if (action < 25)
        changeScreen(*screens[schedule.below(static_cast<std::uint32_t>(screens.size()))]);
    else if (action < 45)
        start();
    else if (action < 55)
        stop();
    else if (action < 65)
        pickPair();
    else if (action < 72)
        choosePath();
    else if (action < 80)
        pressKey();
    else if (action < 83)
        install();
    else if (action < 86 && !installing)
        setClock();
    for (auto& b : boards)
        if (schedule.below(4) == 0) {
            const std::uint32_t m = schedule.below(10);
            b->mode = m < 4 ? Mode::Answers : static_cast<Mode>(m - 3);
            note("driver: the %s board %s", BoardLines::name(b->line), nameOf(b->mode));
        }
    // Short steps mostly, so that orders within a reply window are tried.
    const std::uint32_t stepMs = schedule.below(3) == 0 ? 1 + schedule.below(1500) : 1 + schedule.below(120);
    for (std::uint32_t done = 0; done < stepMs;) {
        const std::uint32_t part = std::min<std::uint32_t>(stepMs - done, 50);
        tick(part);
        done += part;
    }
}

bool Search::atRest() {
    for (BoardLines::Line line : BoardLines::kEach)
        if (owed.owing(line)) return false;
    for (auto& s : screens)
        if (s->requests->busy() || s->worker.bodyRunning()) return false;
    return !keys->busy() && lines.idle() && keyLine.idle() && clockLine.idle();
}

void Search::checkAtRest() {
    note("driver: every board answers; every run stopped");
    for (auto& b : boards)
        b->mode = Mode::Answers;
    for (auto& s : screens)
        askStop(*s);
    const std::uint64_t from = ms();
    while (!atRest() && ms() - from < kAtRestWithinMs)
        tick(100);
    if (!atRest()) {
        fault("still owed " + std::to_string(kAtRestWithinMs) + " ms after every board answers");
        return;
    }
    for (BoardLines::Line line : BoardLines::kEach) {
        Board& b = board(line);
        for (const auto& [reg, asked] : wanted[BoardLines::index(line)]) {
            const int value = b.value(reg);
            if (value != asked.value && asked.value != kAnyValue)
                fault(std::string("at rest the ") + BoardLines::name(line) + " board's " + reg + " is " +
                      std::to_string(value) + ", wanted " + std::to_string(asked.value) + " (ask " +
                      std::to_string(asked.ask) + ")");
        }
        for (const auto& [reg, open] : b.regressed)
            fault(std::string("at rest ") + BoardLines::name(line) + " " + reg + ": " + open.what);
    }
    // A Clock that said it was set: the board's clock shows the time entered at its OK, moved on since
    // (to the second, as the board ticks from when it took it).
    const std::uint64_t newest = clockOks.size();
    if (newest != 0 && clockResults.count(newest) != 0 && clockResults[newest] == 1) {
        const auto since =
            std::chrono::duration_cast<std::chrono::seconds>(plat::now() - clockOks[newest - 1]).count();
        const std::time_t wanted = static_cast<std::time_t>(newest) * kDay + since;
        const std::time_t shows = boardClockNow();
        if (shows < wanted - 1 || shows > wanted)
            fault("at rest the SMC's clock is " + std::to_string(shows) + " s on, wanted " +
                  std::to_string(wanted) + " (Clock " + std::to_string(newest) + " said set)");
    }
}

void Search::run() {
    for (const ScreenKind& kind : screenKinds())
        screens.push_back(std::make_unique<StandInScreen>(*this, kind));
    note("seed %llu", static_cast<unsigned long long>(seed));
    for (int i = 0; i < kSteps && faults.empty(); ++i)
        step();
    if (faults.empty() && schedule.below(4) == 0)
        powerOff();
    else {
        if (installing && faults.empty()) install();
        if (faults.empty()) checkAtRest();
    }
    end();
}

void Search::end() {
    keys->cancelAll();
    clockLine.cancel(&clock, 0);
    while (clockLine.busy(&clock))
        schedule.run(100);
    for (auto& s : screens)
        askStop(*s);
    for (auto& s : screens)
        while (s->worker.bodyRunning())
            schedule.run(100);
    for (auto& s : screens)
        owed.forget(&s->body);
    screens.clear();
    owed.stop();
}

struct Outcome {
    std::vector<std::string> faults;
    std::string log;
    std::uint64_t handOffs = 0;
};

Outcome searchSeed(std::uint64_t seed) {
    Outcome outcome;
    {
        Search search(seed);
        search.run();
        outcome.faults = search.faults;
        outcome.log = search.log;
        outcome.handOffs = search.schedule.handOffs();
    }
    return outcome;
}

std::uint64_t fromEnvironment(const char* name, std::uint64_t otherwise) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 0) : otherwise;
}

void searchSeeds() {
    const std::uint64_t first = fromEnvironment("VORNE_SEARCH_SEED", std::random_device{}());
    const std::uint64_t seeds = fromEnvironment("VORNE_SEARCH_SEEDS", kSeeds);
    const bool showLog = fromEnvironment("VORNE_SEARCH_LOG", 0) != 0;
    const bool every = fromEnvironment("VORNE_SEARCH_EVERY", 0) != 0;
    std::printf("board work search: seeds %llu..%llu\n", static_cast<unsigned long long>(first),
                static_cast<unsigned long long>(first + seeds - 1));
    std::uint64_t handOffs = 0;
    for (std::uint64_t seed = first; seed < first + seeds; ++seed) {
        const Outcome outcome = searchSeed(seed);
        handOffs += outcome.handOffs;
        if (showLog) std::printf("%s", outcome.log.c_str());
        if (outcome.faults.empty()) continue;
        if (every) {
            std::printf("seed %llu: %s\n", static_cast<unsigned long long>(seed),
                        outcome.faults.front().c_str());
            continue;
        }
        std::printf("%s", outcome.log.c_str());
        ADD_FAILURE() << "seed " << seed << ": " << outcome.faults.front() << " (" << outcome.faults.size()
                      << " faults)";
        const Outcome again = searchSeed(seed);
        EXPECT_EQ(again.log, outcome.log) << "seed " << seed << " ran another order the second time";
        break;
    }
    std::printf("board work search: %llu hand-offs\n", static_cast<unsigned long long>(handOffs));
}

} // namespace board_work_search

// At every measuring frame the registers a run relies on are as asked; at rest nothing is owed and every
// register is as asked; per register no older ask's value over a newer one's but for the newer one again
// in the same job; the next screen's set-up within 0.9 s of the leave.
TEST(BoardWorkSearch, EverySeededOrderSendsInTheOrderAskedMeasuresAndEndsAsAsked) {
    board_work_search::searchSeeds();
}
