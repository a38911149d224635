#include "ui/TestRunScreen.h"

#include "core/model/BoardScheduler.h"
#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "ui/DlgMessage.h"
#include "ui/DlgMessageOK.h"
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

TestRunScreen::TestRunScreen(int templateId, plat::Window* parent) : TestScreenBase(templateId, parent) {}

TestRunScreen::~TestRunScreen() {
    // The concrete screen has stopped its own run; this only makes sure no body, and no request that
    // waits for one, outlives the screen.
    clearPostWhenFinished();
    worker_.cancelPutBack();
    boardsReady_.set();
    boardRequests().cancelAll();
    worker_.stop(kStopTimeoutMs);
}

bool TestRunScreen::screenChangeAllowed() {
    boardRequests().drop(kSetUpKind); // a set-up not yet sent has nothing left to do
    stop();
    boardRequests().post(
        [this](plat::Event* cancel) {
            endRunBody(cancel);
            putBackBoards(cancel);
            return 1;
        },
        {}, 0, kRestoreLimitMs);
    return true;
}

void TestRunScreen::reset() {
    TestScreenBase::reset();
    // Sent along the line of board work after the put-back of the screen left: the screen is shown at
    // once, whatever a board does.
    boardRequests().post(
        [this](plat::Event* cancel) {
            setUpBoards(cancel);
            return 1;
        },
        {}, kSetUpKind);
}

void TestRunScreen::endRunBody(plat::Event* cancel) {
    if (plat::Event::waitAny(&worker_.doneEvent(), cancel, plat::kInfinite) == 0) return;
    // The put-back's time ran out while the body still put the boards back: its requests end now.
    worker_.cancelPutBack();
    worker_.waitDone(kStopTimeoutMs);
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
    return static_cast<int>(plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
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

const char* TestRunScreen::noticeText(Notice notice) {
    switch (notice) {
    case Notice::AnalogSilent:
        return kSilentNotice;
    case Notice::SmcSilent:
        return kSmcSilentNotice;
    case Notice::PbxSilent:
        return kPbxSilentNotice;
    case Notice::LosingFrames:
        return kLosingNotice;
    case Notice::None:
        break;
    }
    return "";
}

void TestRunScreen::showStatusLine() {
    plat::Control* line = item(kStatusId);
    if (!line) return;
    // A board's notice stands in for the screen's own line, which has no names then.
    const bool notice = notice_ != Notice::None;
    const std::string fixed = notice ? std::string(noticeText(notice_)) + muteSuffix() : ownStatus_;
    const NameFit::Line shown =
        notice || !composeStatus_
            ? NameFit::fit([&](const std::vector<std::string>&) { return fixed; }, {}, statusFonts_,
                           line->clientRect().width())
            : NameFit::fit(composeStatus_, statusNames_, statusFonts_, line->clientRect().width());
    if (shown.font && line->font() != shown.font) setControlFont(kStatusId, *shown.font, true);
    setControlText(kStatusId, shown.text);
}

TestRunScreen::Notice TestRunScreen::noticeNow() const {
    const bool measures = measuresOnAnalogBoard();
    const BoardAnswering& analog = analogAnswering();
    if (measures && !analog.answering()) return Notice::AnalogSilent;
    if (!smcAnswering().answering()) return Notice::SmcSilent;
    if (usesPbxBoard() && !pbxAnswering().answering()) return Notice::PbxSilent;
    if (measures && analog.losingFrames() && analog.framesLost() != lostOnArrival_)
        return Notice::LosingFrames;
    return Notice::None;
}

void TestRunScreen::followBoards() {
    const Notice wanted = noticeNow();
    if (wanted == notice_) {
        if (exists()) killTimer(kNoticeHoldTimer);
        return;
    }
    const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                            noticeSince_)
                          .count();
    if (held >= 0 && held < kNoticeHoldMs) {
        // Looked at again once the notice shown has stood its time.
        if (exists() && !hasTimer(kNoticeHoldTimer))
            setTimer(kNoticeHoldTimer, static_cast<unsigned>(kNoticeHoldMs - held));
        return;
    }
    showNotice(wanted);
}

void TestRunScreen::showNotice(Notice notice) {
    if (exists()) killTimer(kNoticeHoldTimer);
    const bool answering = notice != Notice::AnalogSilent;
    const bool turned = answering != boardsAnswering_;
    notice_ = notice;
    noticeSince_ = std::chrono::steady_clock::now();
    boardsAnswering_ = answering;
    showStatusLine();
    if (turned) boardsAnsweringChanged(answering);
}

void TestRunScreen::attachHooks() {
    TestScreenBase::attachHooks();
    analogAnswering().attach(this, EventId::BoardAnswering, 1);
    pbxAnswering().attach(this, EventId::BoardAnswering, 1);
    smcAnswering().attach(this, EventId::BoardAnswering, 1);
    // A screen starts from what the boards say now, at once; only what its own frames bring counts as
    // the line losing them.
    lostOnArrival_ = analogAnswering().framesLost();
    const Notice now = noticeNow();
    if (now != notice_) showNotice(now);
    noticeSince_ = {}; // what the screen comes to is not held
}

void TestRunScreen::detachHooks() {
    if (exists()) killTimer(kNoticeHoldTimer);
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
    // The body begins once the line of board work has done what came before the Start.
    boardsReady_.reset();
    afterBoardWork_.body = &body;
    if (!worker_.start(&afterBoardWork_, run, kStopTimeoutMs)) {
        boardsReady_.set();
        postWhenFinished_.store(false);
        return false;
    }
    run_.store(run);
    boardRequests().post(
        [this](plat::Event*) {
            boardsReady_.set();
            return 1;
        },
        [this](int) { boardsReadyForRun(); });
    // Said once the screen has shown its start, and only when the boards have not let the body begin
    // by then.
    waitingForBoards_ = true;
    if (exists()) postMessage(kShowWaitingForBoards);
    return true;
}

void TestRunScreen::showWaitingForBoards() {
    if (!waitingForBoards_ || waitingShown_ || boardsReady_.isSet() || !worker_.bodyRunning()) return;
    waitingShown_ = true;
    composeBeforeWaiting_ = composeStatus_;
    namesBeforeWaiting_ = statusNames_;
    setStatusLine(kWaitingForBoards);
}

void TestRunScreen::boardsReadyForRun() {
    waitingForBoards_ = false;
    if (!waitingShown_) return;
    waitingShown_ = false;
    // Unless the screen has said something of its own since (a stop); a suffix it gave the line
    // meanwhile (the mute's) stays.
    if (cutSuffix(ownStatus_) != kWaitingForBoards || !composeBeforeWaiting_) return;
    const std::string suffix = ownStatus_.substr(std::string(kWaitingForBoards).size());
    setStatusLine(
        [compose = std::move(composeBeforeWaiting_), suffix](const std::vector<std::string>& names) {
            return suffix.empty() ? compose(names) : cutSuffix(compose(names)) + suffix;
        },
        std::move(namesBeforeWaiting_));
}

void TestRunScreen::AfterBoardWork::proxyThreadProc(std::uintptr_t run) {
    // A stop while the run waits ends it before its body began: nothing to put back.
    if (plat::Event::waitAny(&screen_.boardsReady_, &screen_.worker_.stopEvent(), plat::kInfinite) != 0)
        return;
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
    if (message == plat::WM_TIMER && w == kNoticeHoldTimer) {
        killTimer(kNoticeHoldTimer);
        followBoards();
        return 0;
    }
    if (message == plat::WM_APP_NOTIFY) {
        // lParam 0 is the shell asking; any other number must be the run that is going on now.
        if (w == kWorkerFinished && (l == 0 || static_cast<std::uint32_t>(l) == run_.load())) stop();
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
