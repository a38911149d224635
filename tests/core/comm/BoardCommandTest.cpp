/*
 * Runs a table of cases through BoardCommand::execute, its loop of sending, waiting and retrying.
 * ScriptedCommand plays a board by reading one scripted reaction per send. A reaction can reply
 * before the wait, reply later from a thread, set the cancel event or make the send fail. Each
 * case checks the return value, the number of sends and the recorded outcome. The last two tests
 * cover BoardResult: how waiters are signalled directly or through the UI window's message, and
 * how attaching a waiter twice keeps a single entry.
 */
#include "core/feature/BoardCommand.h"
#include "core/feature/BoardResult.h"

#include "platform/base/FakeUiLoop.h"
#include "platform/base/Messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// What the board does after a given send.
enum class Board { Silent, Matching, NotMatching, MatchingLater, CancelDuringWait, SendFails };

// A request whose "board" answers through the feature's result, as the reader thread would: the state
// is stored first, then every waiter is signalled.
class ScriptedCommand : public BoardCommand {
public:
    ScriptedCommand(BoardResult& result, std::vector<Board> script, plat::Event& cancel, bool knownSilent)
        : result_(result), script_(std::move(script)), cancel_(cancel), knownSilent_(knownSilent) {}
    // A std::thread still joinable at destruction would call std::terminate, so the late reply's
    // thread is joined first.
    ~ScriptedCommand() override {
        if (late_.joinable()) late_.join();
    }

    bool send() override {
        // Sends past the end of the script behave as a silent board.
        const Board what = sends_ < script_.size() ? script_[sends_] : Board::Silent;
        ++sends_;
        switch (what) {
        case Board::Silent:
            break;
        case Board::Matching:
            reply(true);
            break; // arrives before execute starts waiting
        case Board::NotMatching:
            reply(false);
            break;
        case Board::MatchingLater:
            // The reply comes 30 ms after the send, once execute has begun waiting, so it tests
            // the wake during a wait.
            late_ = std::thread([this] {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                reply(true);
            });
            break;
        case Board::CancelDuringWait:
            // Setting the cancel event here means the wait that follows this send sees a cancelled
            // request.
            cancel_.set();
            break;
        case Board::SendFails:
            return false;
        }
        return true;
    }
    // Returns the match flag of the last reply; a NotMatching reply sets it back to false.
    bool matches() override { return answered_.load(); }
    bool targetSilent() override { return knownSilent_; }
    std::size_t sends() const { return sends_; }

private:
    void reply(bool matching) {
        // The flag is stored before the signal, so a waiter woken by it reads the new value
        // through matches().
        answered_ = matching;
        result_.signalWaiters(0);
    }

    BoardResult& result_;
    std::vector<Board> script_;
    plat::Event& cancel_;
    // When true, the command reports the board as known silent to execute.
    const bool knownSilent_;
    std::size_t sends_ = 0;
    std::atomic<bool> answered_{false};
    std::thread late_;
};

struct ExecuteCase {
    const char* name;
    std::uint32_t count;
    bool cancelBefore;
    std::vector<Board> script; // per send; missing entries are silent
    int result;
    std::size_t sends;
    RequestOutcome outcome;
    bool knownSilent = false; // the link says the board does not answer
};

// A silent board gets one send per try plus the first, so count 3 means 4 sends and 3 waits. Count
// 0 sends once and returns 1 without waiting. A board known silent gets one send unless the count
// is kNoLimit.
const std::vector<ExecuteCase> kExecuteCases = {
    {"3 tries with a silent board: 4 sends, 3 waits", 3, false, {}, 0, 4, RequestOutcome::TimedOut},
    {"1 try with a silent board: 2 sends", 1, false, {}, 0, 2, RequestOutcome::TimedOut},
    {"0 sends once and succeeds without waiting", 0, false, {}, 1, 1, RequestOutcome::Sent},
    {"no limit keeps sending until answered",
     BoardCommand::kNoLimit,
     false,
     {Board::Silent, Board::Silent, Board::Silent, Board::Silent, Board::Matching},
     1,
     5,
     RequestOutcome::Answered},
    {"cancel already set: nothing sent", 3, true, {}, 0, 0, RequestOutcome::Cancelled},
    {"cancel while waiting", 3, false, {Board::CancelDuringWait}, 0, 1, RequestOutcome::Cancelled},
    {"a non-matching reply costs a try",
     1,
     false,
     {Board::NotMatching, Board::Matching},
     0,
     2,
     RequestOutcome::TimedOut},
    {"a non-matching reply, then the answer on the next try",
     2,
     false,
     {Board::NotMatching, Board::Matching},
     1,
     2,
     RequestOutcome::Answered},
    {"a reply between send and wait is not lost",
     1,
     false,
     {Board::Matching},
     1,
     1,
     RequestOutcome::Answered},
    {"a reply while waiting", 1, false, {Board::MatchingLater}, 1, 1, RequestOutcome::Answered},
    {"a frame that did not go out fails at once",
     3,
     false,
     {Board::SendFails},
     0,
     1,
     RequestOutcome::SendFailed},
    // A full reply wait (5 s here) would fail the test's time-out; a retry shows as a second send.
    {"5 tries to a board known silent: one send", 5, false, {}, 0, 1, RequestOutcome::TimedOut, true},
    {"a board known silent that answers", 5, false, {Board::Matching}, 1, 1, RequestOutcome::Answered, true},
    {"no limit to a board known silent keeps sending",
     BoardCommand::kNoLimit,
     false,
     {Board::Silent, Board::Silent, Board::Matching},
     1,
     3,
     RequestOutcome::Answered,
     true},
    {"count 0 whose frame did not go out is a failure",
     0,
     false,
     {Board::SendFails},
     0,
     1,
     RequestOutcome::SendFailed},
};

class Execute : public ::testing::TestWithParam<ExecuteCase> {};

// Gives gtest the case name to print when a case fails.
void PrintTo(const ExecuteCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(Execute, Case) {
    const auto& c = GetParam();
    BoardResult result;
    // A manual-reset event, set from the start when the case asks for a cancel before execute.
    plat::Event cancel(plat::Event::Reset::Manual, c.cancelBefore);
    ScriptedCommand command(result, c.script, cancel, c.knownSilent);
    // Attaching the command makes the reply's signalWaiters(0) wake the wait inside execute.
    result.attachWaiter(&command, 0, 0);
    // A reply that is lost between send and wait would show as a 5 s wait and a second send.
    const std::uint32_t timeoutMs = c.count == BoardCommand::kNoLimit ? 10 : 5000;
    // In a silent case every wait times out, so 10 ms keeps the three-try case near 30 ms instead
    // of 15 s. Count 0 is left out because it never waits.
    const bool silentCase = c.script.empty() && c.count > 0 && !c.cancelBefore && !c.knownSilent;
    EXPECT_EQ(command.execute(c.count, &cancel, silentCase ? 10 : timeoutMs), c.result);
    result.detachWaiter(&command);
    EXPECT_EQ(command.sends(), c.sends);
    EXPECT_EQ(command.outcome(), c.outcome) << requestOutcomeName(command.outcome());
}

INSTANTIATE_TEST_SUITE_P(Table, Execute, ::testing::ValuesIn(kExecuteCases),
                         [](const ::testing::TestParamInfo<ExecuteCase>& p) {
                             std::string n = p.param.name;
                             // Any character that is not a letter or digit becomes an underscore,
                             // because gtest case names must be identifiers.
                             for (auto& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

class CountingCommand : public BoardCommand {
public:
    bool send() override { return true; }
    // Counts each signal and then passes it on, so a wait on the command still wakes.
    void signal(std::uint32_t id) override {
        ++signals;
        BoardCommand::signal(id);
    }
    std::atomic<int> signals{0};
};

// UI waiters are signalled on the UI thread: from the reader thread through WM_APP+3 with wParam 1.
TEST(BoardResult, UiWaitersAreSignalledOnTheUiThreadThroughTheMainWindow) {
    plat::FakeUiLoop ui;
    const plat::Hwnd main =
        ui.createWindow([](std::uint32_t msg, plat::WParam w, plat::LParam l) -> plat::LResult {
            // Only WM_APP_NOTIFY with wParam 1 reaches dispatchUiSignal, which receives lParam.
            if (msg == plat::WM_APP_NOTIFY && w == 1) BoardResult::dispatchUiSignal(l);
            return 0;
        });
    BoardResult result;
    CountingCommand direct, onUi;
    result.attachWaiter(&direct, 0, 0);
    // The third argument 1 puts onUi on the UI list, and 0 puts direct on the direct list.
    result.attachWaiter(&onUi, 0, 1);

    // With no main window nothing is posted, so the UI waiter's signal from the reader thread is
    // dropped.
    std::thread([&] { result.signalWaiters(0); }).join(); // before the main window exists
    EXPECT_EQ(direct.signals, 1);
    EXPECT_EQ(ui.pump(), 0u);
    EXPECT_EQ(onUi.signals, 0);

    plat::setMainWindow(main);
    // From a worker thread the direct waiter is signalled at once, and the UI waiter waits for the
    // posted message.
    std::thread([&] { result.signalWaiters(0); }).join();
    EXPECT_EQ(direct.signals, 2);
    EXPECT_EQ(onUi.signals, 0);
    EXPECT_EQ(ui.pump(), 1u);
    EXPECT_EQ(onUi.signals, 1);
    EXPECT_EQ(direct.signals, 2); // the UI pass signals only the UI list

    result.signalWaiters(0); // on the UI thread: both at once, nothing posted
    EXPECT_EQ(onUi.signals, 2);
    EXPECT_EQ(ui.pump(), 0u);

    result.detachWaiter(&onUi);
    result.detachWaiter(&direct);
    // Both lists must be empty after each waiter is detached.
    EXPECT_EQ(result.waiterCount(true) + result.waiterCount(false), 0u);
    // Clears the main window so later tests do not post to this fake one.
    plat::setMainWindow(0);
}

TEST(BoardResult, AttachingTwiceKeepsOneEntryWithTheNewId) {
    BoardResult result;
    CountingCommand c;
    result.attachWaiter(&c, 1, 0);
    result.attachWaiter(&c, 2, 0);
    // A null waiter is not added.
    result.attachWaiter(nullptr, 3, 0);
    EXPECT_EQ(result.waiterCount(false), 1u);
    result.signalWaiters(0);
    EXPECT_EQ(c.signals, 1);
}

} // namespace
