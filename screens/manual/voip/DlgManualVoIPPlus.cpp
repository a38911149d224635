/*
 * Runs the VoIP analyzer screen. The UI thread starts live receiving through a packet driver, or
 * the replay of a chosen capture file, and one worker thread runs the capture loop. The two share
 * tables: the worker writes them, and a refresh timer copies them into the controls. The worker
 * reaches the UI only through posted messages: queued message texts, and a run-ended message
 * tagged with its run number. Runs are ended through endRunNow, which clears the receiving flag,
 * interrupts the adapter, then joins the worker. updateControls derives most enable and show
 * states from the run flags through VoipControlRules.
 */
#include "screens/manual/voip/DlgManualVoIPPlus.h"

#include "core/model/ActiveTestKind.h"
#include "core/startup/Device.h"
#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/LibpcapDriver.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/RadioButton.h"
#include "ui/AppFonts.h"
#include "ui/ShellValues.h"
#include "voip/PcapFileChoice.h"
#include "voip/VoipControlRules.h"


namespace {

using voip::VoipText;

constexpr std::uint32_t kWorkerMessage = plat::WM_APP + 40; // a message box the worker asked for
// The run number travels in lParam, and windowProc drops the message unless it matches the current
// run.
constexpr std::uint32_t kRunEndedMessage = plat::WM_APP + 41;
constexpr plat::WParam kOpenPcapCommand = 32879; // the main window shows the "Open PCAP File" chooser


// Where each worker text goes (0: not shown on a control of its own).
constexpr int kTextControl[] = {
    VoipTemplates::kStartReceivingId, VoipTemplates::kLoadFileId, VoipTemplates::kCaptureId,
    VoipTemplates::kFileNameId,       VoipTemplates::kStartTimeId, VoipTemplates::kElapsedId,
    VoipTemplates::kFilterGroupId,    VoipTemplates::kPacketsId,   VoipTemplates::kStreamsId,
    VoipTemplates::kBytesId,          VoipTemplates::kCapturedLabelId, VoipTemplates::kCapturedId,
    0 /* frame type */,               0 /* fundamental: graph */,   0 /* left caption */,
    0 /* right caption */,            VoipTemplates::kAdapterLabelId, 0, 0};
// One entry per VoipText, so refresh can index kTextControl with each text's position without
// running past its end.
static_assert(std::size(kTextControl) == static_cast<std::size_t>(VoipText::Count));

} // namespace

DlgManualVoIPPlus::DlgManualVoIPPlus(plat::Window* parent) : DlgManual(kDialogId, parent) {
    VoipTemplates::registerAll();
    driver_ = std::make_unique<plat::LibpcapDriver>(voip::AdapterAccess::kDefaultAdapterName);
    // AdapterAccess is given the driver by reference, so it is built after the driver; capture_
    // then works through the reader and the adapter.
    adapter_ = std::make_unique<voip::AdapterAccess>(*driver_);
    capture_.setReader(&reader_);
    // "!!LOADING!!" while a window of the file loads, then "Stop File" (the worker's thread).
    reader_.onLoadButtonText = [this](const char* text) {
        tables_.write([&](voip::VoipTables& t) { t.text(VoipText::LoadButton) = text; });
    };
    capture_.setAdapter(adapter_.get());
}

DlgManualVoIPPlus::~DlgManualVoIPPlus() {
    clearPostWhenFinished();
    // Same order as endRunNow: the flag first, then the interrupt, so a capture blocked in a
    // receive sees the stop.
    options_.receiving = false;
    adapter_->interrupt();
    stopWorker();
    // The body uses this screen's members: it must be gone before they are.
    if (worker().bodyRunning()) worker().waitDone(30000);
    // Closed after the wait for the worker, which reaches listen_ through play().
    listen_.closeOutput();
}

void DlgManualVoIPPlus::useDriver(std::unique_ptr<plat::PacketDriver> driver) {
    // Refused while a run is active, because the worker is using the adapter. Otherwise the old
    // driver is unloaded, and a new AdapterAccess is built over the new one and handed to
    // capture_.
    if (workerActive_) return;
    adapter_->unloadDriver();
    driver_ = std::move(driver);
    adapter_ = std::make_unique<voip::AdapterAccess>(*driver_);
    capture_.setAdapter(adapter_.get());
}

void DlgManualVoIPPlus::useAudioSink(std::unique_ptr<plat::AudioSink> sink) {
    // Likewise refused during a run, so the sink is not swapped while the worker plays into it.
    if (workerActive_) return;
    listen_.useAudioSink(std::move(sink));
}

// ---------------------------------------------------------------------------------------------------
// Control shortcuts

void DlgManualVoIPPlus::check(int id, bool on) {
    plat::Control* c = item(id);
    // An id may name a check box or a radio button; a missing control or another kind is left
    // alone.
    if (auto* box = dynamic_cast<plat::CheckBox*>(c)) box->setCheck(on);
    if (auto* radio = dynamic_cast<plat::RadioButton*>(c)) radio->setCheck(on);
}

bool DlgManualVoIPPlus::checked(int id) const {
    plat::Control* c = item(id);
    if (auto* box = dynamic_cast<plat::CheckBox*>(c)) return box->getCheck();
    if (auto* radio = dynamic_cast<plat::RadioButton*>(c)) return radio->getCheck();
    // A missing control, or one that is neither box nor radio, reads as unchecked.
    return false;
}

void DlgManualVoIPPlus::enable(int id, bool on) {
    if (plat::Control* c = item(id)) c->setEnabled(on);
}

void DlgManualVoIPPlus::showItem(int id, bool on) {
    if (plat::Control* c = item(id)) c->show(on);
}

std::string DlgManualVoIPPlus::deviceToHost(const std::string& devicePath) const {
    auto fs = plat::DeviceFileSystem::current();
    std::filesystem::path host;
    if (fs && fs->toHost(devicePath, host).ok()) return host.string();
    return devicePath; // a host path already (a capture folder given outright)
}

// ---------------------------------------------------------------------------------------------------
// Creation and life cycle

bool DlgManualVoIPPlus::onInitDialog() {
    DlgManual::onInitDialog();
    // The hardware notice over the whole screen, and its button.
    setControlFont(T::kNoticeId, AppFonts::tahoma18Bold(), false);
    // The notice and its button start hidden; showHardwareNotice shows them on reset when the
    // hardware lacks the Plus part.
    setControlText(T::kNoticeId, "");
    showItem(T::kNoticeId, false);
    setControlFont(T::kNoticeOkId, AppFonts::tahoma14Bold(), false);
    setControlText(T::kNoticeOkId, "CONTINUE");
    if (plat::Control* ok = item(T::kNoticeOkId)) {
        const plat::Rect r = clientRect();
        // The button goes 250 pixels in from the right and 100 up from the bottom, 200 by 40. On
        // an 800 by 480 client it spans x 550-750 and y 380-420.
        ok->moveWindow(plat::Rect::fromXywh(r.right - 250, r.bottom - 100, 200, 40));
    }
    showItem(T::kNoticeOkId, false);

    ActiveTestKind.set(kTestKind, 1);

    lists_.bind();
    attachControl(adapterList_, T::kAdapterListId);
    adapterList_.setExtendedStyle(plat::LVS_EX_FULLROWSELECT);
    adapterList_.setFont(&AppFonts::tahoma10());
    // One 350-pixel column with an empty header; each adapter name becomes a row.
    adapterList_.insertColumn(0, "", 350);

    // Texts and states of the controls at start.
    filters_.bind();
    setControlText(T::kShowAllId, "Show All");
    setControlText(T::kAdapterLabelId, "AdapterNotLoaded");
    setControlText(T::kPacketsLabelId, "Packets Received");
    setControlText(T::kStreamsLabelId, "Streams Received");
    setControlText(T::kBytesLabelId, "Bytes Received");
    setControlText(T::kStartLabelId, "Start Time:");
    setControlText(T::kStartTimeId, "--");
    setControlText(T::kElapsedId, "--");
    setControlText(T::kCapturedLabelId, "");
    setControlText(T::kCapturedId, "");
    enable(T::kSaveToFileId, false);
    enable(T::kSaveCaptionId, false);
    // Loop and QuickScan start as their boxes show, also for a file chosen before the screen.
    setReplayOptions(false);
    listen_.bind();
    // Both graph windows start at 2000 ms.
    options_.packetHitsWindowMs = options_.payloadWindowMs = 2000.0;

    graphs_.bind();

    // No run at start.
    startInProgress_ = loadInProgress_ = live_ = false;
    options_.receiving = options_.replaying = false;
    resetTables();

    // The adapter is opened before showAdapterList, so the list and the label reflect it.
    adapter_->openAdapter();
    showAdapterList();
    // Posted, so the main window switches to the audio panel after this handler returns, and only
    // when another panel is current.
    if (currentPanelValue().get() != kAudioPanel && plat::mainWindow())
        plat::postMessage(plat::mainWindow(), plat::WM_APP_SHOW, 0, kAudioPanel);
    updateControls();

    return true;
}

void DlgManualVoIPPlus::reset() {
    DlgManual::reset();
    ActiveTestKind.set(kTestKind, 1);
    updateControls();
    // Repeated on every reset, because the hardware is only known once the screen is shown.
    showHardwareNotice();
}

void DlgManualVoIPPlus::show() {
    DlgManual::show();
    // The refresh timer runs only while the screen is shown; hide() kills it.
    setTimer(kRefreshTimer, kRefreshMs);
    plat::logAlways("DlgManualVoIPPlus", "shown, adapter %s\r\n", adapter_->label().c_str());
}

bool DlgManualVoIPPlus::consumesKey(int keyCode, int flag) {
    // Any other key goes to the base screen.
    if (keyCode != kStartKey) return DlgManual::consumesKey(keyCode, flag);
    // The Start key runs or stops what the screen's own buttons would: the chosen file's replay, else
    // live receiving. No test of the manual base starts here.
    const bool replay = options_.replaying || voip::PcapFileChoice::instance().chosen();
    plat::logAlways("DlgManualVoIPPlus", "Start key: %s\r\n", replay ? "Load File" : "Start Receiving");
    if (replay) {
        // Each branch acts only when its button is enabled, so the key follows the same rules as a
        // tap. True is returned either way, so the base never handles the Start key.
        if (item(T::kLoadFileId)->isEnabled()) onLoadFile();
    } else if (item(T::kStartReceivingId)->isEnabled()) {
        onStartReceiving();
    }
    return true;
}

void DlgManualVoIPPlus::showHardwareNotice() {
    // The screen is built before the boards are brought up: the hardware is known when it is shown.
    if (Device::instance().wirePairs.getPlusHW() != 0) {
        // With the hardware present, Start Receiving is enabled again unless a live run is on.
        if (!options_.receiving) enable(T::kStartReceivingId, true);
        return;
    }
    // Hardware without the reference leads: the notice says why, and no live run starts.
    setControlText(T::kNoticeId, "\n\n\nThe VoIP analyzer needs the Plus hardware.\n\n"
                                 "Captured files can still be loaded and replayed.");
    showItem(T::kNoticeId, true);
    showItem(T::kNoticeOkId, true);
    for (int id : {T::kStartReceivingId, T::kCaptureId, T::kSaveToFileId, T::kSaveCaptionId, T::kClearId,
                   T::kLoadFileId})
        enable(id, false);
}

void DlgManualVoIPPlus::hide() {
    killTimer(kRefreshTimer);
    DlgManual::hide();
}

void DlgManualVoIPPlus::stop() {
    // The run is ended and the worker joined before the base screen stops.
    endRunNow();
    DlgManual::stop();
}

void DlgManualVoIPPlus::endRunNow() {
    // The worker is told by its flag, a pending receive is ended, then the worker is joined.
    options_.receiving = false;
    adapter_->interrupt();
    stopWorkerAndWait();
}

bool DlgManualVoIPPlus::screenChangeAllowed() {
    // Taken before the run ends: the worker's end clears the capture flags as it closes the file.
    const bool capturing = options_.capturing || options_.captureStopRequested || options_.captureQueued;
    // A receiving run is ended through computeArrivalSpectrum, so the lists and graphs get their
    // final refresh. The endRunNow after it covers a worker that is not receiving.
    if (options_.receiving) computeArrivalSpectrum();
    endRunNow();
    // A capture still open when the screen is left is shown as Captured, with saving offered.
    if (capturing) {
        options_.capturing = options_.captureStopRequested = options_.captureQueued = false;
        setControlText(T::kCaptureId, "Captured");
        enable(T::kSaveToFileId, true);
        enable(T::kSaveCaptionId, true);
    }
    if (listen_.listening()) listen_.stopListening();
    // The driver is unloaded when the screen is left, and the list shows kNoDrivers until
    // showAdapterList fills it again.
    if (adapter_->driverLoaded()) adapter_->unloadDriver();
    adapterList_.deleteAllItems();
    adapterList_.insertItem(0, kNoDrivers);
    updateControls();
    listen_.restorePair();
    return true;
}

void DlgManualVoIPPlus::showAdapterList() {
    adapterList_.deleteAllItems();
    const auto& names = adapter_->adapterList();
    for (std::size_t i = 0; i < names.size(); ++i)
        adapterList_.insertItem(static_cast<int>(i), names[i]);
    // The label comes from the adapter, so it follows whatever openAdapter found.
    setControlText(T::kAdapterLabelId, adapter_->label());
}

// ---------------------------------------------------------------------------------------------------
// The worker

void DlgManualVoIPPlus::startWorker() {
    prepareRun();
    // Set before the launch, so a worker that ends quickly and clears it in runEnded is not
    // overwritten afterwards. useDriver and useAudioSink are refused from here on.
    workerActive_ = true;
    if (!launchWorker(*this)) {
        // The body of an earlier run still lives: no run starts.
        workerActive_ = false;
        // A refused launch leaves no run flags set, so updateControls shows the idle state.
        options_.receiving = options_.replaying = false;
        live_ = false;
    }
}

void DlgManualVoIPPlus::proxyThreadProc(std::uintptr_t run) {
    // Stored before the capture runs, so runEnded, reached while capture_ runs, tags its message
    // with this run.
    bodyRun_ = run;
    capture_.run();
    // postRunFinished runs after the capture loop has returned.
    postRunFinished(run);
}

void DlgManualVoIPPlus::showMessage(const std::string& text) {
    {
        std::lock_guard lock(messagesMutex_);
        // Texts are queued under the mutex; windowProc takes the whole queue at once.
        messages_.push_back(text);
    }
    // Posted, never sent: the UI thread may be joining this worker.
    if (exists()) postMessage(kWorkerMessage);
}

bool DlgManualVoIPPlus::stopRequested() {
    // A zero wait, so the capture loop polls for a stop without blocking.
    return worker().shouldStop(0);
}

void DlgManualVoIPPlus::play(const std::uint8_t* bytes, std::size_t length, std::uint32_t listening) {
    listen_.play(bytes, length, listening);
}

void DlgManualVoIPPlus::runEnded() {
    // Cleared on the worker thread before the message goes out, so the end-of-run handling sees
    // the worker as done.
    workerActive_ = false;
    // The run's number goes along, so a late message never ends the run after it.
    if (exists()) postMessage(kRunEndedMessage, 0, static_cast<plat::LParam>(bodyRun_.load()));
}

bool DlgManualVoIPPlus::reopenReplay(voip::PcapReader& reader) {
    return !replayPath_.empty() && reader.open(replayPath_);
}

plat::LResult DlgManualVoIPPlus::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == kWorkerMessage) {
        std::deque<std::string> pending;
        {
            std::lock_guard lock(messagesMutex_);
            // The queue is swapped out under the lock and shown after it is released, so the
            // worker can keep queueing while tell runs.
            pending.swap(messages_);
        }
        for (const std::string& text : pending)
            tell(text);
        return 0;
    }
    if (message == kRunEndedMessage) {
        // A message tagged with an earlier run, for example run 3 arriving while run 4 is current,
        // is dropped.
        if (static_cast<std::uint32_t>(l) != currentRun()) return 0;
        refresh();
        // The end of a run is handled the same way as a Stop: final refresh, lists, graphs, flags
        // and buttons.
        computeArrivalSpectrum();
        const std::uint32_t seen = tables_.read([](const voip::VoipTables& t) { return t.packetsSeen; });
        plat::logAlways("DlgManualVoIPPlus", "run ended: %u packets, %d streams listed\r\n", seen,
                        lists_.streams().getItemCount());
        return 0;
    }
    return DlgManual::windowProc(message, w, l);
}

void DlgManualVoIPPlus::onTimer(unsigned timerId) {
    // The base screen still receives every timer, this one included.
    if (timerId == kRefreshTimer) refresh();
    DlgManual::onTimer(timerId);
}

// ---------------------------------------------------------------------------------------------------
// Receive, load and the end of a run

void DlgManualVoIPPlus::onStartReceiving() {
    // Refused while another start or a load is in progress, during a replay, or when a file is
    // chosen, since the Start key then loads that file.
    if (startInProgress_ || loadInProgress_ || options_.replaying || voip::PcapFileChoice::instance().chosen()) return;
    if (!item(T::kStartReceivingId) || !item(T::kStartReceivingId)->isEnabled()) return;
    startInProgress_ = true;
    setControlText(T::kStartReceivingId, kPleaseWait);
    setReplayOptions(false);
    // The same button toggles. During a live run it stops listening, clears the status type and
    // ends the run through computeArrivalSpectrum.
    if (options_.receiving) {
        if (listen_.outputOpen()) listen_.stopListening();
        setControlText(T::kStatusTypeId, "");
        computeArrivalSpectrum();
    } else {
        // Tables are cleared and the adapter opened if needed before the worker starts, so the run
        // begins from zero counters.
        resetTables();
        if (!adapter_->driverLoaded()) adapter_->openAdapter();
        showAdapterList();
        options_.receiving = true;
        live_ = true;
        options_.replaying = false;
        startWorker();
        if (tables_.read([](const voip::VoipTables& t) { return t.selection.selected; })) {
            setControlText(T::kStatusTextId, "");
            setControlText(T::kStatusTypeId, "");
        }
    }
    updateControls();
    // startInProgress_ is held for the whole handler, so onStartReceiving and onLoadFile turn away
    // any call made meanwhile.
    startInProgress_ = false;
}

void DlgManualVoIPPlus::setReplayOptions(bool shown) {
    // Puts both the options and their boxes back to Loop off and QuickScan on, whether the boxes
    // are shown or not.
    options_.loop = false;
    options_.quickScan = true;
    check(T::kLoopId, false);
    check(T::kQuickScanId, true);
    showItem(T::kLoopId, shown);
    showItem(T::kQuickScanId, shown);
}

void DlgManualVoIPPlus::onReplayOption(bool loop) {
    // One choice of two: the tapped one is in force and the other not, as the dots show.
    options_.loop = loop;
    // QuickScan is always the opposite of Loop.
    options_.quickScan = !loop;
    check(T::kLoopId, loop);
    check(T::kQuickScanId, !loop);
}

void DlgManualVoIPPlus::onLoadFile() {
    // No load during a start, another load, or a live run.
    if (startInProgress_ || loadInProgress_ || live_) return;
    loadInProgress_ = true;
    voip::PcapFileChoice& choice = voip::PcapFileChoice::instance();
    // Three cases. With no file chosen, the main window is asked for the chooser and the button
    // becomes Run File. During a replay, the tap ends it. Otherwise the chosen file is opened and
    // replayed.
    if (!choice.chosen()) {
        if (plat::mainWindow()) plat::postMessage(plat::mainWindow(), plat::WM_COMMAND, kOpenPcapCommand, 0);
        setControlText(T::kLoadFileId, "Run File");
        setReplayOptions(true);
    } else if (options_.replaying) {
        computeArrivalSpectrum();
    } else {
        // The device path is mapped to a host path and kept for reopenReplay. reader_ is closed
        // first, so a previous file is not left open.
        replayPath_ = deviceToHost(choice.path());
        reader_.close();
        if (!reader_.open(replayPath_)) {
            // A file that fails to open ends everything through computeArrivalSpectrum, which also
            // clears the choice, so the next tap opens the chooser again.
            setControlText(T::kFileNameId, "Invalid File");
            computeArrivalSpectrum();
        } else {
            setControlText(T::kLoadFileId, kPleaseWait);
            resetTables();
            // A replay sets both receiving and replaying with live_ false; updateControls treats
            // it as a run.
            options_.receiving = true;
            options_.replaying = true;
            live_ = false;
            startWorker();
            if (tables_.read([](const voip::VoipTables& t) { return t.selection.selected; })) {
                setControlText(T::kStatusTextId, "");
                setControlText(T::kStatusTypeId, "");
            }
        }
    }
    updateControls();
    loadInProgress_ = false;
}

void DlgManualVoIPPlus::computeArrivalSpectrum() {
    // The run ends: the worker sees its flag, ends a pending receive and is joined.
    endRunNow();
    refresh();
    lists_.refreshStreams(true);
    graphs_.refreshGraph(true);
    reader_.close();
    options_.replaying = options_.receiving = false;
    live_ = false;
    // The choice is cleared, so the next Load File opens the chooser again.
    voip::PcapFileChoice::instance().clear();
    // Loop off and QuickScan on, both hidden, however the run ends: by Stop File, at the file's end or
    // by an error (a deviation: see the list in docs/architecture.md).
    setReplayOptions(false);
    setControlText(T::kStatusTextId, "");
    // Button texts go back only when workerActive_ is already off, that is, after runEnded.
    if (!workerActive_) {
        setControlText(T::kStartReceivingId, "Start Receiving");
        setControlText(T::kLoadFileId, "Load File");
    }
    updateControls();
}

// ---------------------------------------------------------------------------------------------------
// Clear

void DlgManualVoIPPlus::onClear() {
    // No clear during a replay.
    if (options_.replaying) return;
    if (workerActive_) {
        // During a run the clear is only flagged, and the button reads Clearing; refresh puts back
        // Clear once the flag is down.
        options_.clearPending = true;
        setControlText(T::kClearId, "Clearing");
    } else {
        clearNow();
    }
    setReplayOptions(false);
}

void DlgManualVoIPPlus::clearNow() {
    setControlText(T::kClearId, "Clear");
    options_.clearPending = false;
    // Tables, scale and read-outs all return to zero and "--", and the status and file name are
    // emptied.
    resetTables();
    setControlText(T::kStatusTextId, "");
    graphs_.clearScale();
    setControlText(T::kPacketsId, "0");
    setControlText(T::kStreamsId, "0");
    setControlText(T::kBytesId, "0");
    setControlText(T::kElapsedId, "--");
    setControlText(T::kStartTimeId, "--");
    setControlText(T::kFileNameId, "");
    updateControls();
}

void DlgManualVoIPPlus::resetTables() {
    // Tables, selection and the four counters are reset inside one write.
    tables_.write([](voip::VoipTables& t) {
        t.resetTables();
        t.selection = voip::SelectedStream{};
        t.packetsSeen = t.packetsListed = t.bytesReceived = t.streamsReceived = 0;
    });
    lists_.clear();
    graphs_.clear();
}

// ---------------------------------------------------------------------------------------------------
// Commands and notifications

void DlgManualVoIPPlus::onCommand(int id, int code) {
    // Edit and combo notifications are handled first. Any other code besides a click goes to the
    // base screen.
    if (code == plat::EN_CHANGE) {
        if (id == T::kFilterEditId) filters_.onFilterText();
        return;
    }
    if (code == plat::CBN_SELCHANGE) {
        if (id == T::kSortComboId) lists_.onSort();
        if (id == T::kCodecComboId) listen_.onCodec();
        return;
    }
    if (code != plat::BN_CLICKED) return DlgManual::onCommand(id, code);
    switch (id) {
    case T::kStartReceivingId: onStartReceiving(); break;
    case T::kLoadFileId: onLoadFile(); break;
    case T::kCaptureId: captureFile_.onCapture(); break;
    case T::kSaveToFileId: captureFile_.onSaveToFile(); break;
    case T::kClearId: onClear(); break;
    case T::kListenId: listen_.onListen(); break;
    case T::kNoticeOkId:
        showItem(T::kNoticeId, false);
        showItem(T::kNoticeOkId, false);
        break;
    case T::kLongerId:
    case T::kShorterId:
    case T::kLongestId:
    // The window-length buttons are told whether a run is active.
    case T::kShortestId: graphs_.onWindowLength(id, workerActive_); break;
    case T::kStayAtEndId:
        // Stay at End toggles. Top and End set it directly and scroll to match.
        options_.stayAtEnd = !options_.stayAtEnd;
        check(id, options_.stayAtEnd);
        if (options_.stayAtEnd) lists_.scrollToEnd(true);
        break;
    case T::kTopId:
        options_.stayAtEnd = false;
        check(T::kStayAtEndId, false);
        lists_.scrollToEnd(false);
        break;
    case T::kEndId:
        options_.stayAtEnd = true;
        check(T::kStayAtEndId, true);
        lists_.scrollToEnd(true);
        break;
    case T::kShowAllId: selection_.onShowAll(); break;
    case T::kAllId:
    case T::kSuspectId:
    case T::kVoipPortsId:
    case T::kHttpId:
    case T::kNotEth2Id:
    case T::kNotArpId:
    case T::kPortsId:
    case T::kIpsId: filters_.onFilter(id); break;
    case T::kPacketListRadioId:
    case T::kStreamsRadioId:
        lists_.onView(id);
        updateControls();
        break;
    case T::kFrequencyId:
    case T::kPacketHitsId:
    case T::kPayloadId:
        graphs_.onGraphMode(id);
        updateControls();
        break;
    case T::kAverageId:
    case T::kPeakId:
    case T::kCurrentId:
    case T::kWindowId:
    case T::kAudioFilterId: graphs_.onSpectrumOption(id); break;
    case T::kLoopId:
    // Loop and QuickScan share one handler, passing true for Loop.
    case T::kQuickScanId: onReplayOption(id == T::kLoopId); break;
    default: DlgManual::onCommand(id, code); break;
    }
}

void DlgManualVoIPPlus::onNotify(int id, int code, plat::LParam extra) {
    // A click and an item change both select a stream; extra carries the item index.
    if (id == T::kStreamListId && (code == plat::NM_CLICK || code == plat::LVN_ITEMCHANGED)) {
        selection_.onStreamSelected(static_cast<int>(extra));
        return;
    }
    DlgManual::onNotify(id, code, extra);
}

// ---------------------------------------------------------------------------------------------------
// updateControls and the refresh from the tables

void DlgManualVoIPPlus::updateControls() {
    // The flags are copied into a State, and VoipControlRules::compute maps it to the enables and
    // shows applied below.
    voip::VoipControlRules::State s;
    s.receiving = options_.receiving;
    s.live = live_;
    s.replaying = options_.replaying;
    s.captureQueued = options_.captureQueued;
    s.capturing = options_.capturing;
    s.listening = listen_.listening();
    s.streamSelected = tables_.read([](const voip::VoipTables& t) { return t.selection.selected; });
    s.portsMode = options_.portsMode;
    s.ipsMode = options_.ipsMode;
    // Graph mode 0 is the frequency view.
    s.frequencyMode = options_.graphMode.load() == 0;
    s.streamListShown = options_.streamListShown;
    const voip::VoipControlRules::Controls c = voip::VoipControlRules::compute(s);
    for (int id : {T::kPortsId, T::kIpsId, T::kSuspectId, T::kNotEth2Id, T::kNotArpId, T::kVoipPortsId, T::kHttpId,
                   T::kAllId})
        enable(id, c.filtersEnabled);
    enable(T::kFilterEditId, c.editEnabled);
    enable(T::kCaptureId, c.captureEnabled);
    enable(T::kListenId, c.listenEnabled);
    enable(T::kCodecComboId, c.codecEnabled);
    enable(T::kAudioFilterId, c.audioFilterEnabled);
    // The audio filter combo and the window option are always disabled and hidden, whatever the
    // rules give.
    enable(T::kAudioFilterComboId, false);
    for (int id : {T::kAverageId, T::kPeakId, T::kCurrentId})
        enable(id, c.spectrumOptionsEnabled);
    enable(T::kWindowId, false);
    showItem(T::kWindowId, false);
    enable(T::kLoadFileId, c.loadFileEnabled);
    enable(T::kClearId, c.clearEnabled);
    showItem(T::kListenId, c.listenShown);
    graphs_.scope().show(c.scopeShown);
    showItem(T::kTestTuneId, false);
    for (int id : {T::kStatusGroupId, T::kStatusLabelsId, T::kStatusTextId})
        showItem(id, c.statusShown);
    showItem(T::kShowAllId, c.showAllShown);
    showItem(T::kCodecComboId, c.codecShown);
    showItem(T::kStatusTypeId, c.statusTypeShown);
    showItem(T::kAudioFilterId, c.audioFilterShown);
    showItem(T::kAudioFilterComboId, false);
    showItem(T::kSortLabelId, c.sortShown);
    showItem(T::kSortComboId, c.sortShown);
}

void DlgManualVoIPPlus::refresh() {
    if (!exists()) return;
    // The worker's texts that changed since they were last applied.
    std::array<std::string, static_cast<int>(VoipText::Count)> texts;
    bool offerSave = false;
    std::uint32_t written = 0;
    // Read once, so the label test below uses a single value even if the worker changes the flag
    // meanwhile.
    bool clearPending = options_.clearPending.load();
    tables_.write([&](voip::VoipTables& t) {
        // The texts are copied inside the write, so they are applied to controls with the tables
        // released.
        texts = t.texts;
        written = t.packetsWritten;
        // A capture the worker closed is offered once; a saved one is not offered again.
        offerSave = t.captureSave == voip::VoipTables::CaptureSave::Ready;
        // Ready becomes Offered, so each closed capture is offered for saving once.
        if (offerSave) t.captureSave = voip::VoipTables::CaptureSave::Offered;
    });
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Only texts that changed since the last refresh are applied. shownTexts_ also remembers
        // entries with no control of their own.
        if (texts[i] == shownTexts_[i]) continue;
        shownTexts_[i] = texts[i];
        if (kTextControl[i] != 0) setControlText(kTextControl[i], texts[i]);
    }
    // Restores the Clear label once a deferred clear is no longer pending.
    if (!clearPending && itemText(T::kClearId) == "Clearing") setControlText(T::kClearId, "Clear");
    if (offerSave) captureFile_.offerSave(written);
    lists_.refreshPackets();
    lists_.refreshStreams(false);
    graphs_.refreshGraph(false);
    selection_.refreshStatus();
    graphs_.refreshScope();
    // A listening state changed outside updateControls leads to a fresh computation of the
    // controls.
    if (listen_.listening() != options_.listen.load()) updateControls();
}
