#include "shell/MainScreen.h"

#include "screens/manual/audio/DlgManualAudio.h"
#include "screens/manual/classify/DlgManualClassify.h"
#include "screens/manual/dmm/DlgManualDMM.h"
#include "screens/manual/fdr/DlgManualFDR.h"
#include "screens/manual/nljd/DlgManualNLJD.h"
#include "screens/manual/rflevel/DlgManualRFAntennaLevel.h"
#include "screens/manual/rflevel/DlgManualRFLevel.h"
#include "screens/manual/rfspectrum/DlgManualRFSpectrum.h"
#include "screens/manual/tracer/DlgManualTracer.h"
#include "screens/manual/voip/DlgManualVoIP.h"
#include "screens/manual/voip/DlgManualVoIPPlus.h"
#include "screens/panels/PanelAudio.h"
#include "screens/panels/PanelBacklight.h"
#include "screens/panels/PanelCompare.h"
#include "screens/panels/PanelConnection.h"
#include "screens/panels/PanelDefineConnection.h"
#include "screens/panels/PanelDigitalAudio.h"
#include "screens/panels/PanelDisplayOptions.h"
#include "screens/panels/PanelLineBias.h"
#include "screens/panels/PanelPageSelector.h"
#include "screens/panels/PanelSequence.h"
#include "screens/panels/PanelSequenceCompare.h"
#include "screens/panels/PanelStatusButtons.h"
#include "screens/panels/PanelSystemScan.h"
#include "screens/panels/PanelWireOrder.h"
#include "screens/panels/SystemScanReport.h"
#include "screens/panels/TitleLogos.h"
#include "screens/sequence/audio/DlgSeqAudio.h"
#include "screens/sequence/classify/DlgSeqClassify.h"
#include "screens/sequence/dmm/DlgSeqDMM.h"
#include "screens/sequence/fdr/DlgSeqFDR.h"
#include "screens/sequence/nljd/DlgSeqNLJD.h"
#include "screens/sequence/rflevel/DlgSeqAntenna.h"
#include "screens/sequence/rflevel/DlgSeqRFLevel.h"
#include "screens/sequence/rfspectrum/DlgSeqRFSpectrum.h"
#include "screens/system/DecoderChoice.h"
#include "screens/system/DlgInstallDecoder.h"
#include "screens/system/ParkedBoards.h"
#include "shell/JobCommandDialogs.h"
#include "shell/PlaceholderPanel.h"
#include "shell/PlaceholderScreen.h"
#include "shell/SequenceCommandDialogs.h"
#include "shell/StartupControl.h"
#include "ui/BoardWorkWait.h"
#include "ui/DlgPopup.h"
#include "ui/ScreenLayout.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"
#include "ui/TestRunScreen.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/boards/analog/WirePairSelection.h"
#include "core/boards/smc/SmcClock.h"
#include "core/feature/BoardResult.h"
#include "core/model/ActiveTestKind.h"
#include "core/model/BoardScheduler.h"
#include "core/model/Observable.h"
#include "core/startup/Device.h"

#include "jobdb/JobJournal.h"
#include "jobdb/PairLabels.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/Messages.h"
#include "platform/base/ProgramEnd.h"
#include "platform/base/QuitRequest.h"
#include "platform/base/Tick.h"
#include "platform/gui/DrawContext.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/KeyInjector.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/SystemColors.h"

#include <string>

namespace {

constexpr std::uint32_t kStartupStopMs = 3000;

plat::Rect paneRect(void (ScreenLayout::*get)(std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&)
                        const) {
    std::int32_t x = 0, y = 0, cx = 0, cy = 0;
    (ScreenLayout::instance().*get)(x, y, cx, cy);
    return plat::Rect::fromXywh(x, y, cx, cy);
}

} // namespace

MainScreen::MainScreen(StartupControl& startup)
    : startup_(startup), tabBar_(this), splash_(this, startup),
      sequenceCommands_(SequenceCommandDialogs::make(*this)),
      jobCommands_(JobCommandDialogs::make(*this), storageRoots_) {
    jobCommands_.bindTo(commands_);
    sequenceCommands_.bindTo(commands_);
    // The sequence screens' requests: a stored sequence as the reference, the live data copied into it.
    hooks_.openSequence = [this] { sequenceCommands_.openAsReference(); };
    hooks_.copySequence = [this] { sequenceCommands_.copyToReference(); };
    const auto screens = ScreenCatalogue::screens();
    for (std::size_t i = 0; i < screens_.size(); ++i)
        screens_[i] = std::make_unique<PlaceholderScreen>(screens[i], this);
    screens_[ScreenCatalogue::ManualDmm] = std::make_unique<DlgManualDMM>(this);
    screens_[ScreenCatalogue::SeqDmm] = std::make_unique<DlgSeqDMM>(this);
    screens_[ScreenCatalogue::SeqFdr] = std::make_unique<DlgSeqFDR>(this);
    screens_[ScreenCatalogue::SeqNljd] = std::make_unique<DlgSeqNLJD>(this);
    screens_[ScreenCatalogue::SeqRfLevel] = std::make_unique<DlgSeqRFLevel>(this);
    screens_[ScreenCatalogue::SeqAntenna] = std::make_unique<DlgSeqAntenna>(this);
    screens_[ScreenCatalogue::ManualFdr] = std::make_unique<DlgManualFDR>(this);
    screens_[ScreenCatalogue::ManualNljd] = std::make_unique<DlgManualNLJD>(this);
    screens_[ScreenCatalogue::ManualRfLevel] = std::make_unique<DlgManualRFLevel>(this);
    screens_[ScreenCatalogue::ManualRfAntenna] = std::make_unique<DlgManualRFAntennaLevel>(this);
    screens_[ScreenCatalogue::ManualClassify] = std::make_unique<DlgManualClassify>(this);
    screens_[ScreenCatalogue::ManualTracer] = std::make_unique<DlgManualTracer>(this);
    screens_[ScreenCatalogue::SeqClassify] = std::make_unique<DlgSeqClassify>(this);
    screens_[ScreenCatalogue::ManualRfSpectrum] = std::make_unique<DlgManualRFSpectrum>(this);
    screens_[ScreenCatalogue::SeqRfSpectrum] = std::make_unique<DlgSeqRFSpectrum>(this);
    screens_[ScreenCatalogue::SeqAudio] = std::make_unique<DlgSeqAudio>(this);
    screens_[ScreenCatalogue::ManualAudio] = std::make_unique<DlgManualAudio>(this);
    screens_[ScreenCatalogue::ManualVoip] = std::make_unique<DlgManualVoIP>(this);
    screens_[ScreenCatalogue::ManualVoipPlus] = std::make_unique<DlgManualVoIPPlus>(this);
    const auto panels = ScreenCatalogue::panels();
    for (std::size_t i = 0; i < panels_.size(); ++i)
        panels_[i] = std::make_unique<PlaceholderPanel>(panels[i], this);
    panels_[ScreenCatalogue::PageSelector] = std::make_unique<PanelPageSelector>(this);
    panels_[ScreenCatalogue::SystemScan] = std::make_unique<PanelSystemScan>(this);
    panels_[ScreenCatalogue::StatusButtons] = std::make_unique<PanelStatusButtons>(this);
    panels_[ScreenCatalogue::DisplayOptions] = std::make_unique<PanelDisplayOptions>(this);
    panels_[ScreenCatalogue::Backlight] = std::make_unique<PanelBacklight>(this);
    panels_[ScreenCatalogue::LineBias] = std::make_unique<PanelLineBias>(this);
    panels_[ScreenCatalogue::Audio] = std::make_unique<PanelAudio>(this);
    panels_[ScreenCatalogue::Sequence] = std::make_unique<PanelSequence>(this);
    panels_[ScreenCatalogue::Compare] = std::make_unique<PanelCompare>(this);
    panels_[ScreenCatalogue::SequenceCompare] = std::make_unique<PanelSequenceCompare>(this);
    panels_[ScreenCatalogue::DigitalAudio] = std::make_unique<PanelDigitalAudio>(this);
    panels_[ScreenCatalogue::Connection] = std::make_unique<PanelConnection>(this);
    panels_[ScreenCatalogue::WireOrder] = std::make_unique<PanelWireOrder>(this);
    panels_[ScreenCatalogue::DefineConnection] = std::make_unique<PanelDefineConnection>(this);
    TitleLogos::install();
    DlgBase::setCompareViewQuery(&MainScreen::comparingWithReference);
}

MainScreen::~MainScreen() {
    if (exists()) destroy();
    DlgBase::setCompareViewQuery(nullptr);
}

std::string MainScreen::startupLog() const {
    return startup_.getLog();
}

bool MainScreen::comparingWithReference() {
    // Manual screens (kinds 1..11) follow the manual compare panel, sequence screens (12..19) the
    // sequence one; views 1 (reference) and 2 (difference) are not the live results.
    const ShellSettings& s = ShellSettings::instance();
    const int kind = ActiveTestKind.get();
    const int view = kind >= 1 && kind <= 11    ? s.compareMode.get()
                     : kind >= 12 && kind <= 19 ? s.seqCompareMode.get()
                                                : 0;
    return view == 1 || view == 2;
}

bool MainScreen::create(plat::Window* frame) {
    // The board work of an earlier main screen was closed with it.
    BoardScheduler::instance().reopen();
    clockLine_.reopen();
    if (!plat::Window::create(frame, plat::Rect::fromXywh(0, 0, 800, 600), plat::WS_CHILD | plat::WS_VISIBLE,
                              0xE900))
        return false;
    return onCreate();
}

bool MainScreen::onCreate() {
    plat::setMainWindow(hwnd());
    storageRoots_ = {1, 1};
    current_ = nullptr;
    currentPanel_ = nullptr;
    pendingAction_ = 0;
    setDefaults();
    volumeKeyTime_ = plat::tickCount();
    volumeDirection_ = 0;
    volumeStep_ = 1;
    // What a New Job or Export, a paste or another whole-file write cut short left goes before any
    // folder is listed or written, the start-up steps' included; a quit ends the walk.
    if (const auto device = plat::DeviceFileSystem::current())
        jobdb::JobJournal::removeLeftoversBelow(device->root().string(), &plat::QuitRequest::asked);
    if (!splash_.create()) return false;
    switchScreen(&splash_);
    return true;
}

void MainScreen::setDefaults() {
    ShellSettings& s = ShellSettings::instance();
    // The debug output stays on through the start-up, so that its steps reach the log.
    s.debugOutput.set(1, 1);
    plat::DebugOutput::setEnabled(true);
    ActiveTestKind.set(0, 1);
    displayModeValue().set(0, 1);
    s.pairsMode.set(2, 1); // single pair
    s.continuousMode.set(1, 1);
    s.optionLock.set(0, 1);
    ScreenLayout::instance().setLayout(0);
    s.selectedStage.set(0, 1);
    s.currentStage.set(0, 1);
    s.storageRoot.set(1, 1);
    s.audioValue.set(9, 1);
    s.traceDrawing.set(1, 1);
    s.fdrDebug.set(0, 1);
    s.capacitanceByDmm.set(1, 1);
    s.fdrSetting.set(5, 1);
    s.helpPage.set("\\kzo\\helpfiles\\help.htm", 1);
    s.helpContents.set("\\kzo\\helpfiles\\toc.htm", 1);
    s.helpFolder.set("\\kzo\\helpfiles\\", 1);
    s.compareMode.set(0, 1);
    s.compareDifference.set(0, 1);
    s.seqCompareMode.set(0, 1);
    s.seqCompareDifference.set(0, 1);
    s.seqCompareSource.set(0, 1);
    s.seqCompareStage.set(0, 1);
}

bool MainScreen::onEraseBackground(plat::DrawContext& dc, const plat::Rect& client) {
    dc.fillSolidRect(client, plat::SystemColors::get(plat::SystemColors::WindowBg));
    return true;
}

void MainScreen::cancelCapture(plat::Window& self) {
    self.setCapture();
    plat::Window::releaseCapture();
}

int MainScreen::switchScreen(TestScreenBase* screen) {
    cancelCapture(*this);
    if (screen && screen == current_) return 1;
    // The screen the decoder install stopped stays until the boards are back (the exit still goes).
    if (screen && installingDecoder_) {
        refuseDuringInstall("screen change");
        return 0;
    }
    if (screen && !screen->exists() && !screen->create()) return 0;
    if (TestScreenBase* leaving = current_) {
        if (!leaving->screenChangeAllowed()) return 0;
        // Leave-taking may turn a nested loop (a board wait, a question) in which another switch, such
        // as the exit's, already took the screen away: that switch stands.
        if (current_ != leaving) return current_ == screen ? 1 : 0;
        leaving->hide();
    }
    current_ = screen;
    if (!screen) return 1;
    screen->reset();
    screen->show();
    return 1;
}

int MainScreen::switchPanel(Panel* panel) {
    cancelCapture(*this);
    if (panel && panel == currentPanel_) return 1;
    if (panel && !panel->exists() && !panel->create()) return 0;
    if (currentPanel_) {
        if (!currentPanel_->panelChangeAllowed()) return 0;
        currentPanel_->hide();
    }
    currentPanel_ = panel;
    if (!panel) return 1;
    panel->reset();
    Panel& selector = *panels_[ScreenCatalogue::PageSelector];
    if (selector.exists()) selector.sendMessage(plat::WM_APP_SHOW, 0, panel->getDialogId());
    panel->show();
    return 1;
}

int MainScreen::runModal(plat::ModalRequest* dialog) {
    cancelCapture(*this);
    TestScreenBase* around = !DlgPopup::activePopup() ? current_ : nullptr;
    if (around) around->modalStarting();
    const int result = dialog->runModal();
    if (around && around == current_) around->modalEnded(0);
    return result;
}

Panel* MainScreen::panelById(int dialogId) const {
    // The page selector is never switched to.
    if (dialogId == ScreenCatalogue::kPageSelectorId) return nullptr;
    for (const auto& p : panels_)
        if (p->getDialogId() == dialogId) return p.get();
    return nullptr;
}

plat::LResult MainScreen::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    switch (message) {
    case plat::WM_APP_NOTIFY:
        if (w == 0)
            Observable::dispatchUiNotify(l);
        else if (w == 1)
            BoardResult::dispatchUiSignal(l);
        else if (w == 2 && current_)
            current_->sendMessage(plat::WM_APP_NOTIFY, 2, l); // a worker finished: to its screen
        return 0;
    case plat::WM_APP_KEY:
        onKey(static_cast<int>(w), static_cast<int>(l));
        return 0;
    case plat::WM_APP_KNOB:
        if (hooks_.knob) hooks_.knob();
        return 0;
    case plat::WM_APP_STARTUP:
        onStartupProgress();
        return 0;
    case plat::WM_APP_PENDING:
        runPendingAction();
        return 0;
    case plat::WM_APP_POPUP_CLOSED:
        onPopupClosed(w);
        return 0;
    case plat::WM_APP_MENU_CLOSED:
        if (pendingAction_) postMessage(plat::WM_APP_PENDING);
        return 0;
    case plat::WM_APP_RUN_MODAL:
        return l ? runModal(reinterpret_cast<plat::ModalRequest*>(l)) : 0;
    case plat::WM_APP_SHOW:
        if (Panel* p = panelById(static_cast<int>(l))) switchPanel(p);
        return 0;
    case plat::WM_APP_PAIR:
        if (current_)
            current_->selectPair(static_cast<std::uint8_t>((l >> 8) & 0xFF),
                                 static_cast<std::uint8_t>(l & 0xFF));
        return 0;
    case plat::WM_APP_SCREEN_CMD:
        return current_ ? current_->sendMessage(message, w, l) : 0;
    case plat::WM_APP_WIRE_MASK:
        if (current_) current_->setWiresPresent(static_cast<std::uint32_t>(l) & 0xFF);
        return 0;
    case plat::WM_APP_INSTALL_DECODER:
        installDecoder(l);
        return 0;
    case plat::WM_APP_SCREEN_NAME:
        if (l) *reinterpret_cast<std::string*>(l) = current_ ? current_->getName() : "Start";
        return 0;
    case plat::WM_APP_OPEN_SEQUENCE:
        if (hooks_.openSequence) hooks_.openSequence();
        return 0;
    case plat::WM_APP_COPY_SEQUENCE:
        if (hooks_.copySequence) hooks_.copySequence();
        return 0;
    case plat::WM_COMMAND:
        commands_.execute(static_cast<int>(w & 0xFFFF), l);
        return 0;
    default:
        return plat::Window::windowProc(message, w, l);
    }
}

namespace {
constexpr int kKeyRight = 26;
constexpr int kKeyLeft = 28;
constexpr int kKeyEscape = 17;
constexpr int kFirstDeviceKey = 47; // volume down, up and mute, then power
} // namespace

void MainScreen::onKey(int code, int repeat) {
    if (code < 0 || code > 255) {
        plat::logAlways("MainScreen", "key %d dropped: no front-panel key has that code", code);
        return;
    }
    if (hooks_.serviceKey && hooks_.serviceKey(code)) return;
    repeat = repeat < 1 ? 1 : repeat > 32 ? 32 : repeat;
    // The windows the operator is looking at get the key first: the modal pop-up, the screen, the panel.
    if (!plat::PopupMenu::activeTracker()) {
        const int flag = repeat & 0xFF;
        if (DlgPopup* popup = DlgPopup::activePopup(); popup && popup->consumesKey(code, flag)) return;
        // The screen whose test the decoder install stopped gets no key until the install ends: its
        // Start would drive the boards under the install.
        if (current_ && installingDecoder_) {
            plat::logAlways("MainScreen", "key %d not given to the screen: a decoder install is under way",
                            code);
            // Escape is the installer's Cancel; the volume and power keys act whatever shows.
            if (installer_ && code != kKeyEscape && code < kFirstDeviceKey) installer_->refuse();
        } else if (current_ && current_->consumesKey(code, flag))
            return;
        if (currentPanel_ && currentPanel_->consumesKey(code, flag)) return;
    }
    // Right and Left step the pair of a running test (the worker reads and consumes the adjustment).
    if ((code == kKeyRight || code == kKeyLeft) && ShellSettings::instance().testRunning.get())
        RunAdjustment.modify([code](double v) { return v + (code == kKeyRight ? 1.0 : -1.0); }, 1);
    if (hooks_.key) hooks_.key(code, repeat);
}

void MainScreen::onPopupClosed(plat::WParam w) {
    if (current_) current_->modalEnded(w);
    if (pendingAction_) postMessage(plat::WM_APP_PENDING);
}

void MainScreen::runPendingAction() {
    if (!pendingAction_) return;
    // The action waits until no menu and no modal pop-up is open: the menu closes (WM_APP+11 follows),
    // the pop-up ends with Cancel (WM_APP+10 follows; a progress dialog ends once its worker has ended).
    if (plat::PopupMenu::activeTracker()) {
        plat::KeyInjector::inject(plat::KeyInjector::VK_ESCAPE);
        return;
    }
    // Power Off and the exit go over a decoder install, which ends with the program; any other action
    // waits for the install's end (the installer refuses the close and says to wait).
    const bool overInstall =
        installer_ && (pendingAction_ == kPowerOffAction || pendingAction_ == kExitAction);
    if (DlgPopup* popup = DlgPopup::activePopup(); popup && !overInstall) {
        popup->endDialog(plat::IDCANCEL);
        return;
    }
    const std::uint32_t action = pendingAction_;
    pendingAction_ = 0;
    if (action == kExitAction)
        requestExit();
    else if (action && hooks_.pendingAction)
        hooks_.pendingAction(action);
}

void MainScreen::onStartupProgress() {
    invalidate(true);
    if (startupDone_ || !startup_.finished()) return;
    startupDone_ = true;
    if (hooks_.beforeApplication) hooks_.beforeApplication();
    // One query without waiting: the reply sets the clock on the reader thread, the screen keeps painting.
    Device::instance().clock.query(0, nullptr);
    // Stored shield and earth rows carry their lead labels only on hardware that reaches those leads.
    jobdb::PairLabels::setPlusHW(Device::instance().wirePairs.getPlusHW() != 0);
    ShellSettings::instance().debugOutput.set(0, 1);
    plat::DebugOutput::setEnabled(false);
    if (!tabBar_.exists() && tabBar_.create()) tabBar_.show();
    if (!titleBox_.exists())
        titleBox_.create(plat::WS_CHILD | plat::WS_VISIBLE, paneRect(&ScreenLayout::getTitleRect), this,
                         kTitleBoxId);
    // The system scan is reported now, so the start-up log and About hold it before the panel opens.
    const SystemScanReport scan = SystemScanReport::build(SystemScanReport::fromDevice(Device::instance()));
    startup_.appendLog(scan.log());
    static_cast<PanelSystemScan&>(*panels_[ScreenCatalogue::SystemScan]).setReport(scan);
    Panel& selector = *panels_[ScreenCatalogue::PageSelector];
    if (!selector.exists() && selector.create()) {
        selector.reset();
        selector.show();
    }
    switchScreen(screens_[ScreenCatalogue::ManualDmm].get());
    switchPanel(panels_[ScreenCatalogue::StatusButtons].get());
    plat::logAlways("MainScreen", "application screen %s shown with panel %d%s",
                    current_ ? current_->getName().c_str() : "none",
                    currentPanel_ ? currentPanel_->getDialogId() : 0,
                    tabBar_.isVisible() ? " and the tab bar" : "");
    if (hooks_.applicationShown) hooks_.applicationShown();
}

// lParam points at the phone-system entry to install. It was posted from another window, and the table
// may have been rebuilt since: the entry is looked up in the table and copied, never read through the
// pointer. The board requests run on a worker while the screen keeps painting (BoardWorkWait, in
// the installer).
void MainScreen::installDecoder(plat::LParam decoder) {
    if (installingDecoder_) {
        plat::logAlways("MainScreen", "a decoder install is already running");
        return;
    }
    Device& device = Device::instance();
    const auto choice =
        DecoderChoice::fromEntry(device.phoneSystems, reinterpret_cast<const PhoneSystemEntry*>(decoder));
    if (!choice) {
        plat::logAlways("MainScreen", "decoder install: the phone system is not in the table");
        return;
    }
    installingDecoder_ = true;
    // The test stops first: the boards are parked under the installer, which shows from the park to
    // the end of the restore, so that what the install holds back is seen to wait for it.
    if (current_) current_->sendMessage(plat::WM_APP_NOTIFY, 2, 0);
    ParkedBoards boards(device);
    DlgInstallDecoder dialog(
        *choice, device, DecoderUpload::Pauses{}, this,
        [&boards](plat::Event* cancel) { boards.park(cancel); },
        [&boards](plat::Event* cancel) { boards.restore(cancel); });
    installer_ = &dialog;
    runModal(&dialog);
    installer_ = nullptr;
    installingDecoder_ = false;
}

void MainScreen::refuseDuringInstall(const char* what) {
    plat::logAlways("MainScreen", "%s refused: a decoder install is under way", what);
    if (installer_) installer_->refuse();
}

bool MainScreen::requestExit() {
    ShellSettings& s = ShellSettings::instance();
    if (s.testRunning.get() && current_) current_->sendMessage(plat::WM_APP_NOTIFY, 2, 0);
    if (s.testRunning.get()) {
        plat::logAlways("MainScreen", "exit refused: a test is still running");
        return false;
    }
    if (current_ && switchScreen(nullptr) == 0) {
        plat::logAlways("MainScreen", "exit refused by the screen %s", current_->getName().c_str());
        return false;
    }
    // The put-back the screen sent as it went, and whatever board work is still on its way, have
    // the one bound: the program ends once it is done or cut (destroy), and the process within the
    // end's own bound whatever still holds it.
    plat::ProgramEnd::ask();
    closeBoardWork(BoardScheduler::Clock::now() + std::chrono::milliseconds(TestRunScreen::kRestoreLimitMs));
    if (hooks_.exit) hooks_.exit();
    return true;
}

void MainScreen::closeBoardWork(BoardScheduler::Clock::time_point deadline) {
    BoardScheduler::instance().closeBy(deadline);
    clockLine_.closeBy(deadline);
}

void MainScreen::powerDown() {
    plat::logAlways("MainScreen", "powered off: the program ends");
    if (requestExit()) return;
    // Nothing cuts the power of a host, and nothing keeps a dark device running.
    if (hooks_.exit) hooks_.exit();
}

void MainScreen::applyLayout() {
    auto place = [](plat::Window& w, const plat::Rect& r) {
        if (w.exists()) w.setWindowPos(r.left, r.top, r.width(), r.height(), plat::SWP_NOACTIVATE);
    };
    auto placeScreen = [&place](ScreenPanel* p) {
        if (!p || !p->exists()) return;
        std::int32_t x = 0, y = 0, cx = 0, cy = 0;
        p->getRect(x, y, cx, cy);
        place(*p, plat::Rect::fromXywh(x, y, cx, cy));
    };
    placeScreen(panels_[ScreenCatalogue::PageSelector].get());
    placeScreen(currentPanel_);
    placeScreen(&tabBar_);
    placeScreen(current_);
    place(titleBox_, paneRect(&ScreenLayout::getTitleRect));
}

void MainScreen::destroy() {
    // The board work on its way ends (done or cut at the closing deadline) before the screens whose
    // requests it is go.
    closeBoardWork(BoardScheduler::Clock::now() + std::chrono::milliseconds(TestRunScreen::kRestoreLimitMs));
    if (!BoardScheduler::instance().waitIdle(2 * TestRunScreen::kRestoreLimitMs) ||
        !clockLine_.waitIdle(TestRunScreen::kRestoreLimitMs))
        plat::logAlways("MainScreen", "board work still under way as the screens go");
    if (current_) {
        current_->hide();
        current_ = nullptr;
    }
    startup_.stop(kStartupStopMs);
    tabBar_.destroyWindow();
    for (std::size_t i = 0; i < ScreenCatalogue::SeqAudio; ++i)
        screens_[i]->destroyWindow();
    splash_.destroyWindow();
    for (std::size_t i = ScreenCatalogue::SeqAudio; i < screens_.size(); ++i)
        screens_[i]->destroyWindow();
    titleBox_.destroyWindow();
    for (auto& p : panels_)
        p->destroyWindow();
    currentPanel_ = nullptr;
    if (plat::mainWindow() == hwnd()) plat::setMainWindow(0);
    destroyWindow();
}
