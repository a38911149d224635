#include "ui/TestRunScreen.h"

#include "core/model/BoardScheduler.h"
#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "ui/DlgMessage.h"
#include "ui/DlgMessageOK.h"
#include "ui/PairSelectionModel.h"
#include "ui/ShellSettings.h"

namespace {
BoardAnswering& analogAnswering() {
    return Device::instance().analogPbxLink().answering(AnalogPbxComm::kAnalogBoard);
}
BoardAnswering& pbxAnswering() {
    return Device::instance().analogPbxLink().answering(AnalogPbxComm::kPbxBoard);
}
BoardAnswering& smcAnswering() {
    return Device::instance().smcLink().answering();
}
} // namespace

TestRunScreen::TestRunScreen(int templateId, plat::Window* parent)
    : TestScreenBase(templateId, parent),
      boardWork_(
          boardRequests(), worker_, Device::instance().owed,
          {[this](BoardLines::Line board, plat::Event* cancel) { return setUpWithPick(board, cancel); },
           [this](BoardLines::Line board, plat::Event* cancel) { return putBackBoard(board, cancel); },
           [this](BoardLines::Line board) {
               if (board == BoardLines::kAnalog && exists()) plat::postMessage(hwnd(), kSetUpConfirmed, 0, 0);
           }}) {}

TestRunScreen::~TestRunScreen() {
    // The concrete screen has stopped its own run and its board requests; this only makes sure no
    // body, and no request that waits for one, outlives the screen.
    clearPostWhenFinished();
    worker_.cancelPutBack();
    worker_.askStop();
    boardRequests().cancelAll();
    worker_.stop(kStopTimeoutMs);
}

int TestRunScreen::setUpWithPick(BoardLines::Line board, plat::Event* cancel) {
    const int setUp = setUpBoard(board, cancel);
    const int owed = board == BoardLines::kAnalog ? pickOwed_.load() : -1;
    PairSelectionModel* m = PairSelectionModel::current();
    int result = setUp;
    if (owed >= 0 && m) {
        const int pick = m->write(static_cast<std::uint8_t>(owed >> 8),
                                  static_cast<std::uint8_t>(owed & 0xFF), kPairTries, cancel);
        if (pick == 1) {
            int expected = owed;
            pickOwed_.compare_exchange_strong(expected, -1); // unless another pick failed meanwhile
        }
        result = ScreenBoardWork::allConfirmed({setUp, pick});
    }
    // A telling of the analog set-up not confirmed (not one cut short): the screen says so.
    if (board == BoardLines::kAnalog && result != 1 && !(cancel && cancel->isSet()) && exists())
        plat::postMessage(hwnd(), kSetUpRefused, 0, 0);
    return result;
}

void TestRunScreen::pickEnded(int result, std::uint8_t primary, std::uint8_t secondary) {
    if (result == 1) {
        pickOwed_.store(-1);
        return;
    }
    const int pick = primary << 8 | secondary;
    if (!boardWork_.shown()) {
        // Its screen was left meanwhile: the operator's pick stands, told once the board is heard.
        boardWork_.owePick(pickTelling(pick));
        return;
    }
    pickOwed_.store(pick);
    boardWork_.owe(BoardLines::kAnalog);
}

void TestRunScreen::pickMade() {
    boardWork_.pickMade();
}

OwedWork::Tell TestRunScreen::pickTelling(int pick) {
    const auto primary = static_cast<std::uint8_t>(pick >> 8);
    const auto secondary = static_cast<std::uint8_t>(pick & 0xFF);
    return [primary, secondary](plat::Event* cancel) {
        PairSelectionModel* m = PairSelectionModel::current();
        return m ? m->write(primary, secondary, kPairTries, cancel) : 1;
    };
}

void TestRunScreen::pairForRun(std::uint8_t& primary, std::uint8_t& secondary) const {
    const int pick = pickOnItsWay() >= 0 ? pickOnItsWay() : pickOwed_.load();
    if (pick < 0) {
        Device::instance().wirePairs.getPair(primary, secondary);
        return;
    }
    primary = static_cast<std::uint8_t>(pick >> 8);
    secondary = static_cast<std::uint8_t>(pick & 0xFF);
}

bool TestRunScreen::screenChangeAllowed() {
    stop();
    // A pick the board did not confirm is the operator's, not the screen's: it outlives the leaving.
    const int pick = pickOwed_.exchange(-1);
    if (pick >= 0) boardWork_.owePick(pickTelling(pick));
    boardWork_.leave();
    return true;
}

void TestRunScreen::reset() {
    TestScreenBase::reset();
    // Each board's part goes on its own line, after the put-back of the screen left: the screen is
    // shown at once, whatever a board does.
    boardWork_.arrive();
}

std::string TestRunScreen::muteSuffix() {
    return Device::instance().volume.isMuted() ? " - MUTE" : "";
}

std::string TestRunScreen::cutSuffix(const std::string& text) {
    const std::size_t at = text.find(" - ");
    return (at != std::string::npos && at > 0) ? text.substr(0, at) : text;
}

std::string TestRunScreen::viewSuffix(std::uint8_t view, std::uint8_t difference) {
    if (view == 0) return "";
    if (view == 1) return " - B";
    switch (difference) {
    case 0:
        return " - A-B";
    case 1:
        return " - B-A";
    default:
        return " - |A-B|";
    }
}

std::string TestRunScreen::statusText() const {
    plat::Control* c = item(kStatusId);
    return c ? c->windowText() : std::string();
}

int TestRunScreen::ask(const std::string& text) {
    if (!plat::mainWindow()) return 0;
    DlgMessage box(text, this);
    return static_cast<int>(
        plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                          reinterpret_cast<plat::LParam>(static_cast<plat::ModalRequest*>(&box))));
}

void TestRunScreen::tell(const std::string& text) {
    if (!plat::mainWindow()) return;
    DlgMessageOK box(text, this);
    plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                      reinterpret_cast<plat::LParam>(static_cast<plat::ModalRequest*>(&box)));
}

void TestRunScreen::setStatusLine(const std::string& text) {
    setStatusLine([text](const std::vector<std::string>&) { return text; }, {});
}

void TestRunScreen::setStatusLine(NameFit::Compose compose, std::vector<std::string> names) {
    composeStatus_ = std::move(compose);
    statusNames_ = std::move(names);
    ownStatus_ = composeStatus_(statusNames_);
    showStatusLine();
}

void TestRunScreen::showStatusLine() {
    plat::Control* line = item(kStatusId);
    if (!line) return;
    // A board's notice stands in for the screen's own line, which has no names then; so does the wait
    // of a run for the boards, and before the screen's Start is shown, what the run says is held.
    const bool notice = notice_.shown() != BoardNotice::Notice::None;
    const bool running = ShellSettings::instance().testRunning.get() != 0;
    const bool waiting = !notice && waitingForBoards_ && running;
    if (waiting && !waitingShown_) return;
    // A run started while a board did not answer waits for it: the line says both, so the Start is
    // seen to be taken.
    const bool waitsForSilentBoard =
        running && startedOverSilence_ && BoardNotice::namesSilentBoard(notice_.shown());
    const std::string fixed = waitsForSilentBoard ? std::string(kWaitingForBoards) + " - " +
                                                        BoardNotice::text(notice_.shown()) + muteSuffix()
                              : notice  ? std::string(BoardNotice::text(notice_.shown())) + muteSuffix()
                              : waiting ? std::string(kWaitingForBoards) + muteSuffix()
                                        : ownStatus_;
    const NameFit::Line shown =
        notice || waiting || !composeStatus_
            ? NameFit::fit([&](const std::vector<std::string>&) { return fixed; }, {}, statusFonts_,
                           line->clientRect().width())
            : NameFit::fit(composeStatus_, statusNames_, statusFonts_, line->clientRect().width());
    if (shown.font && line->font() != shown.font) setControlFont(kStatusId, *shown.font, true);
    setControlText(kStatusId, shown.text);
}

void TestRunScreen::followBoards() {
    takeNotice(notice_.follow(std::chrono::steady_clock::now()));
}

void TestRunScreen::takeNotice(BoardNotice::Turn turn) {
    if (exists()) {
        killTimer(kNoticeTimer);
        if (turn.lookAgainMs != 0) setTimer(kNoticeTimer, turn.lookAgainMs);
    }
    if (!turn.changed) return;
    const bool answering = notice_.analogAnswering();
    const bool turned = answering != boardsAnswering_;
    boardsAnswering_ = answering;
    showStatusLine();
    if (turned) boardsAnsweringChanged(answering);
}

void TestRunScreen::attachHooks() {
    TestScreenBase::attachHooks();
    analogAnswering().attach(this, EventId::BoardAnswering, 1);
    pbxAnswering().attach(this, EventId::BoardAnswering, 1);
    smcAnswering().attach(this, EventId::BoardAnswering, 1);
    if (usesPbxBoard() && !watchingPbx_) {
        watchingPbx_ = true;
        Device::instance().linkKeepAlive.watchPbx(true);
    }
    // A screen starts from what the boards say now, at once.
    BoardNotice::Boards boards;
    boards.analog = measuresOnAnalogBoard() ? &analogAnswering() : nullptr;
    boards.pbx = usesPbxBoard() ? &pbxAnswering() : nullptr;
    boards.smc = &smcAnswering();
    takeNotice(notice_.arrive(boards, std::chrono::steady_clock::now()));
}

void TestRunScreen::detachHooks() {
    if (exists()) killTimer(kNoticeTimer);
    if (watchingPbx_) {
        watchingPbx_ = false;
        Device::instance().linkKeepAlive.watchPbx(false);
    }
    smcAnswering().detach(this);
    pbxAnswering().detach(this);
    analogAnswering().detach(this);
    TestScreenBase::detachHooks();
}

void TestRunScreen::update(std::int32_t eventId) {
    if (eventId == EventId::BoardAnswering) followBoards();
    TestScreenBase::update(eventId);
}

void TestRunScreen::prepareRun() {
    // The new run sets the boards up itself: what the last one still puts back is of no use now.
    worker_.cancelPutBack();
    worker_.stop(kStopTimeoutMs);
    postWhenFinished_.store(true);
}

bool TestRunScreen::launchWorker(ThreadProxy& body) {
    std::uint32_t run = run_.load() + 1;
    if (run == 0) run = 1; // 0 is the shell's "stop whatever runs"
    // The body begins once the boards have done what came before the Start, on every line.
    if (worker_.bodyRunning()) {
        postWhenFinished_.store(false);
        return false;
    }
    afterBoardWork_.body = &body;
    afterBoardWork_.readiness = ScreenBoardWork::newReadiness();
    // The body holds its boards from its start: the run's own board work goes after it, and nothing
    // told again lands between that work and the body's first frame.
    if (!worker_.start(&afterBoardWork_, run, kStopTimeoutMs)) {
        postWhenFinished_.store(false);
        return false;
    }
    boardWork_.runStarting(afterBoardWork_.readiness, [this, run] { boardsReadyForRun(run); });
    run_.store(run);
    startedOverSilence_ = BoardNotice::namesSilentBoard(notice_.shown());
    takeNotice(notice_.runStarted(std::chrono::steady_clock::now()));
    // Said once the screen has shown its start, and only when the boards have not let the body begin
    // by then; what an earlier run said of its wait is over.
    waitingShown_ = false;
    waitingForBoards_ = true;
    if (exists()) postMessage(kShowWaitingForBoards);
    return true;
}

void TestRunScreen::showWaitingForBoards() {
    if (!waitingForBoards_ || waitingShown_) return;
    const auto& readiness = afterBoardWork_.readiness;
    // Boards ready by now (their word on its way), or the run over: what the screen says stands.
    if (!readiness || readiness->ready().isSet() || !worker_.bodyRunning())
        waitingForBoards_ = false;
    else
        waitingShown_ = true;
    showStatusLine();
}

void TestRunScreen::boardsReadyForRun(std::uint32_t run) {
    if (run != run_.load() || !waitingForBoards_) return; // an earlier run's, or said already
    waitingForBoards_ = false;
    waitingShown_ = false;
    showStatusLine();
}

void TestRunScreen::AfterBoardWork::proxyThreadProc(std::uintptr_t run) {
    screen_.worker_.releaseBoards(BoardLines::kAll & ~screen_.bodyBoards());
    // A stop while the run waits ends it before its body began: nothing to put back.
    if (!readiness ||
        plat::Event::waitAny(&readiness->ready(), &screen_.worker_.stopEvent(), plat::kInfinite) != 0)
        return;
    // Never a measurement on an input path the analog board did not confirm.
    if (!readiness->setUpConfirmed()) {
        screen_.worker_.endBecause(WorkerThread::EndCause::SetUpNotConfirmed);
        screen_.postRunFinished(run);
        return;
    }
    if (body) body->proxyThreadProc(run);
}

void TestRunScreen::postRunFinished(std::uintptr_t run) {
    if (postWhenFinished_.load() && exists())
        plat::postMessage(hwnd(), plat::WM_APP_NOTIFY, kWorkerFinished, static_cast<plat::LParam>(run));
}

void TestRunScreen::toggleRun() {
    if (ShellSettings::instance().testRunning.get() == 0)
        startByOperator();
    else
        stop();
}

bool TestRunScreen::consumesKey(int keyCode, int flag) {
    if (keyCode != kStartKey) return TestScreenBase::consumesKey(keyCode, flag);
    toggleRun();
    return true;
}

plat::LResult TestRunScreen::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == kShowWaitingForBoards) {
        showWaitingForBoards();
        return 0;
    }
    if (message == kSetUpConfirmed) {
        takeNotice(notice_.setUpConfirmed(std::chrono::steady_clock::now()));
        return 0;
    }
    if (message == kSetUpRefused) {
        takeNotice(notice_.setUpRefused(std::chrono::steady_clock::now()));
        return 0;
    }
    if (message == plat::WM_TIMER && w == kNoticeTimer) {
        killTimer(kNoticeTimer);
        followBoards();
        return 0;
    }
    if (message == plat::WM_APP_NOTIFY) {
        // lParam 0 is the shell asking; any other number must be the run that is going on now.
        if (w != kWorkerFinished) return 0;
        if (l == 0) {
            stop();
        } else if (static_cast<std::uint32_t>(l) == run_.load()) {
            // The run ended by itself: a set-up the analog board did not confirm is said, and the
            // screen's is owed until the board confirms it.
            const bool unconfirmed = worker_.endCause() == WorkerThread::EndCause::SetUpNotConfirmed;
            stop();
            if (unconfirmed) boardWork_.owe(BoardLines::kAnalog);
            takeNotice(notice_.runEnded(unconfirmed, std::chrono::steady_clock::now()));
        }
        return 0;
    }
    return TestScreenBase::windowProc(message, w, l);
}

void TestRunScreen::onCommand(int id, int code) {
    if (id == kStartStopId && code == plat::BN_CLICKED) {
        toggleRun();
        return;
    }
    TestScreenBase::onCommand(id, code);
}

void TestRunScreen::onWidgetGone() {
    stop();
    TestScreenBase::onWidgetGone();
}

bool TestRunScreen::endRunBodyBeforeMembersGo() {
    clearPostWhenFinished();
    stopWorker();
    worker_.cancelPutBack(); // a screen going away waits for no board
    // Its set-up and put-back call the screen: they end before its members go, and nothing of them is
    // owed any more.
    boardRequests().cancelAll();
    boardWork_.end();
    if (worker_.bodyRunning()) worker_.waitDone(kBodyEndWaitMs);
    return ShellSettings::instance().testRunning.get() && exists();
}
