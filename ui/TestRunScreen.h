#pragma once
// A test screen with a run: the Start/Stop button (1066) and key 22, the status line (1061), the
// title's compare-view suffix and the status line's mute suffix, and the worker that the concrete
// screen starts on its own body. The manual and the sequence screens are both made on it.
//
// Each run has a number. The worker's end-of-run message (WM_APP+3, wParam 2) carries it in lParam, so
// a late message from a run that was stopped never stops the run after it; lParam 0 is the shell's own
// request to stop whatever runs.
//
// A board's notice (BoardNotice: a silent board, a line losing frames, a run ended on a set-up the
// analog board did not confirm) stands in the status line in place of the screen's own status. While
// the analog board does not answer, the screen is told (boardsAnsweringChanged) so it stops presenting
// its last readings as live; the next frame from the board brings both back. A run goes on meanwhile.
// While a screen that uses the PBX board is shown, the keep-alive asks a quiet PBX board now and then
// (LinkKeepAlive::watchPbx), so a board that falls silent is named.
//
// The UI thread never waits on a board, and the operator's keys never wait for one. The screen's board
// work around its runs (ScreenBoardWork) goes through its request queue (boardRequests,
// TestScreenBase), each board on its own line: coming up, each board's set-up (setUpBoard); being
// left, the run is asked to stop and each board's put-back goes once the body has let go of that
// board (putBackBoard), all within kRestoreLimitMs. What a board did not confirm of them is owed
// (OwedWork) and goes again once the board is heard. A run starts once what the boards had before its
// Start is done: its body waits for it, and the status line shows what the screen says of the run only
// from then; till then it keeps what it showed, and says the run waits for the boards
// (kWaitingForBoards) once the screen has shown the Start and the boards still hold it. A run started
// while a board does not answer says both while it goes on and the board stays silent ("Waiting for the
// boards - The analog board does not answer"), so the Start is seen to be taken. A run whose
// analog set-up the board still did not confirm then ends saying so, until the board confirms it.

#include "core/comm/BoardNotice.h"
#include "core/model/ScreenBoardWork.h"
#include "core/model/ThreadProxy.h"
#include "core/model/WorkerThread.h"
#include "platform/base/Messages.h"
#include "ui/NameFit.h"
#include "ui/TestScreenBase.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TestRunScreen : public TestScreenBase {
public:
    // The ids every test screen's template gives its status line and its Start/Stop button.
    static constexpr int kStatusId = 1061;
    static constexpr int kStartStopId = 1066;
    static constexpr int kStartKey = 22;
    static constexpr std::uint32_t kStopTimeoutMs = 3000;
    static constexpr int kSequencePanel = 227;
    static constexpr plat::WParam kWorkerFinished = 2;
    // The observer event of the screen's results, the tries of a board request, the wait for the end
    // of a run's body.
    static constexpr std::int32_t kResultsEvent = 60;
    static constexpr std::uint32_t kBoardTries = 5;
    static constexpr std::uint32_t kBodyEndWaitMs = 30000;
    // The notice's look again (its hold, a line losing frames); clear of the screens' own timer ids.
    static constexpr unsigned kNoticeTimer = 0x4E48;
    // The status line while a run waits for the board work before it (a set-up, a put-back).
    static constexpr const char* kWaitingForBoards = "Waiting for the boards";
    static constexpr std::uint32_t kRestoreLimitMs = ScreenBoardWork::kRestoreLimitMs;

    TestRunScreen(int templateId, plat::Window* parent);
    ~TestRunScreen() override;

    // Ends the run that goes on (the run state off, "Start"); nothing when none runs.
    virtual void stop() = 0;

    bool consumesKey(int keyCode, int flag) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;
    void onCommand(int id, int code) override;

    // Asks the run to stop and sends the put-back of the boards.
    bool screenChangeAllowed() override;
    // Sends the set-up of the boards.
    void reset() override;

    std::uint32_t currentRun() const { return run_.load(); }
    WorkerThread& worker() { return worker_; }
    std::string statusText() const;
    // False while the analog board does not answer (as the screen last heard it).
    bool boardsAnswering() const { return boardsAnswering_; }

    void attachHooks() override;
    void detachHooks() override;
    void update(std::int32_t eventId) override;
    // The pair is picked again with the analog board's set-up once the board is heard.
    void pickEnded(int result, std::uint8_t primary, std::uint8_t secondary) override;
    void pickMade() override;
    // The pick told again: the pair written to the analog board.
    static OwedWork::Tell pickTelling(int pick);
    // The pair a run started now measures: the operator's newest pick, confirmed or not (a run begins
    // only after it, on a set-up that sends it again where it was not confirmed), else the board's.
    void pairForRun(std::uint8_t& primary, std::uint8_t& secondary) const;

    // " - MUTE" while the speaker is muted, else empty.
    static std::string muteSuffix();
    // The text up to a " - " found after its first character; the whole text otherwise.
    static std::string cutSuffix(const std::string& text);
    // The title suffix of a compare view (0 live, 1 reference, 2 difference) and difference mode.
    static std::string viewSuffix(std::uint8_t view, std::uint8_t difference);

protected:
    // A question with Yes and No (the answer, 0 without a main window) and a message with OK, both
    // modal through the main window.
    int ask(const std::string& text);
    void tell(const std::string& text);

    // The status line as the screen composes it; shown at once unless a board does not answer.
    void setStatusLine(const std::string& text);
    // The same around names the operator gave (location, target): where the smallest status font
    // cannot hold the line, the names are shortened with an ellipsis (NameFit).
    void setStatusLine(NameFit::Compose compose, std::vector<std::string> names);
    // The fonts the status line may take, largest first: each text shown takes the first of them that
    // holds it on one line across the line's box (the last when none does). Without them the line
    // keeps the font it has.
    void setStatusFonts(std::vector<const plat::Font*> fonts) { statusFonts_ = std::move(fonts); }
    const std::string& ownStatus() const { return ownStatus_; }
    // On the UI thread when the analog board falls silent (false) or answers again (true): a screen
    // with live readings clears or greys them, and takes them up again. Empty here.
    virtual void boardsAnsweringChanged(bool /*answering*/) {}
    // False for a screen that measures nothing on the analog board (the network captures).
    virtual bool measuresOnAnalogBoard() const { return true; }
    // True for a screen that uses the PBX board (the audio screens: the digital decoder).
    virtual bool usesPbxBoard() const { return false; }
    // The boards a run's body sends to (BoardLines): the others are free for the screen's own
    // requests and put-back while it runs. The analog board here.
    virtual unsigned bodyBoards() const { return measuresOnAnalogBoard() ? BoardLines::kAnalog : 0u; }

    // The operator's Start (key or button) while nothing runs.
    virtual void startByOperator() = 0;

    // From the board's line of work once the screen is up, and again where the board did not confirm
    // it (cancel: the request's): the requests that set the board up for the screen; 1 when the board
    // confirmed them all. Nothing to set here.
    virtual int setUpBoard(BoardLines::Line /*board*/, plat::Event* /*cancel*/) { return 1; }
    // From the board's line of work once the screen is left and its run's body has let go of the board
    // (cancel: set when the put-back's time runs out), and again where the board did not confirm it:
    // the requests that put the board back; 1 when the board confirmed them all. Nothing here.
    virtual int putBackBoard(BoardLines::Line /*board*/, plat::Event* /*cancel*/) { return 1; }

    // Step 1 of a concrete start: the old body and its put-back ended, and the end-of-run post armed.
    void prepareRun();
    // Starts the worker for a new run number; false (and nothing armed) while the body of an earlier
    // run still lives. The body itself begins once the board work sent before (the set-up, a handler's
    // request) is done (a run never overtakes it); the status line says the run waits till then.
    bool launchWorker(ThreadProxy& body);
    // First in a screen's destructor: no report of a run reaches the screen, and the worker's body,
    // which uses the screen's members, is gone before they are. A run still on is then ended by the
    // stop of `Base` (DlgManual, DlgSeqBase), never by an override of the screen going away.
    template <class Base> void endRunsBeforeMembersGo() {
        if (endRunBodyBeforeMembersGo()) static_cast<Base*>(this)->Base::stop();
    }
    // A screen that restarts its own run disarms the post first.
    void clearPostWhenFinished() { postWhenFinished_.store(false); }
    bool postWhenFinished() const { return postWhenFinished_.load(); }
    // On the worker thread as its body ends: the end-of-run message of that run, when armed.
    void postRunFinished(std::uintptr_t run);
    // Asks the run's body to stop; never waits for it (its put-back may still be talking to a silent
    // board). Whoever needs the body gone waits: the put-back of a screen left, the next run, the
    // destructor.
    void stopWorker() { worker_.askStop(); }
    // Stops the run and waits for its body: for a run that talks to no board (the VoIP capture), whose
    // screen takes away what the body uses (the adapter) once it returns.
    void stopWorkerAndWait() { worker_.stop(kStopTimeoutMs); }
    void onWidgetGone() override;

private:
    // The worker's body until the board work before the run is done: then the screen's own, on a
    // set-up the analog board confirmed.
    class AfterBoardWork : public ThreadProxy {
    public:
        explicit AfterBoardWork(TestRunScreen& screen) : screen_(screen) {}
        void proxyThreadProc(std::uintptr_t run) override;
        ThreadProxy* body = nullptr;
        std::shared_ptr<ScreenBoardWork::Readiness> readiness; // the run's; set before it starts

    private:
        TestRunScreen& screen_;
    };
    // The screen's own messages: a run still waits for the boards once its start has been shown; the
    // analog board confirmed the set-up it owed; a telling of the analog set-up was not confirmed.
    static constexpr std::uint32_t kShowWaitingForBoards = plat::WM_APP + 100;
    static constexpr std::uint32_t kSetUpConfirmed = plat::WM_APP + 101;
    static constexpr std::uint32_t kSetUpRefused = plat::WM_APP + 102;

    void toggleRun();
    // The body of the run ended for good; true when a run is still on in a screen that exists.
    bool endRunBodyBeforeMembersGo();
    // UI thread: the status line says the run waits for the boards, while it does.
    void showWaitingForBoards();
    // UI thread: the board work before the run is done; the status line the run had comes back.
    void boardsReadyForRun(std::uint32_t run);
    // Line's thread: the board's set-up, with the pair picked again where its pick was not confirmed; an
    // analog part not confirmed is told to the screen (kSetUpRefused).
    int setUpWithPick(BoardLines::Line board, plat::Event* cancel);
    // The boards' state taken up: the status line and the screen told when the notice turned, and the
    // next look armed.
    void followBoards();
    void takeNotice(BoardNotice::Turn turn);
    void showStatusLine();

    WorkerThread worker_;
    AfterBoardWork afterBoardWork_{*this};
    ScreenBoardWork boardWork_;
    // A pair picked and not confirmed (primary << 8 | secondary; -1: none) goes with the analog set-up.
    std::atomic<int> pickOwed_{-1};
    bool waitingForBoards_ = false;   // the run's body waits for the board work before its Start
    bool waitingShown_ = false;       // and the status line says so
    bool startedOverSilence_ = false; // the run was started while a board did not answer
    std::atomic<bool> postWhenFinished_{false};
    std::atomic<std::uint32_t> run_{0};
    std::string ownStatus_;
    NameFit::Compose composeStatus_;
    std::vector<std::string> statusNames_;
    bool boardsAnswering_ = true;
    BoardNotice notice_;
    bool watchingPbx_ = false; // the keep-alive asked to watch the PBX board while this screen is shown
    std::vector<const plat::Font*> statusFonts_;
};
