#pragma once
// The VoIP analyzer screen (dialog 274, "Manual_VoIPPLUS", test kind 11): live receiving from the
// network adapter or the replay of a PCAP file through the capture worker, the packet list and the
// stream list, the counters, the selected stream's status, the graph of packet arrivals, payload or
// arrival frequency with its scale, the capture file and its save, and listening to a stream with the
// audio scope.
//
// The worker fills the engine's tables under their lock and never waits for this screen; a timer on
// the UI thread brings the controls up to date from the tables. Nothing of this screen goes to the job.

#include "platform/base/AudioSink.h"
#include "platform/base/PacketDriver.h"
#include "resources/dialogs/manual/VoipTemplates.h"
#include "screens/manual/base/DlgManual.h"
#include "screens/manual/voip/VoipCaptureFileControls.h"
#include "screens/manual/voip/VoipFilterControls.h"
#include "screens/manual/voip/VoipGraphControls.h"
#include "screens/manual/voip/VoipListenControls.h"
#include "screens/manual/voip/VoipListsView.h"
#include "screens/manual/voip/VoipStreamSelection.h"
#include "voip/AdapterAccess.h"
#include "voip/PcapReader.h"
#include "voip/VoipCaptureWorker.h"
#include "voip/VoipOptions.h"
#include "voip/VoipTables.h"

#include "platform/gui/ReportList.h"

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

class DlgManualVoIPPlus : public DlgManual, public ThreadProxy, private voip::VoipCaptureWorker::Screen {
public:
    using T = VoipTemplates;
    static constexpr int kDialogId = T::kManualVoipPlus;
    static constexpr std::uint8_t kTestKind = 11;
    static constexpr int kAudioPanel = 165;
    static constexpr unsigned kRefreshTimer = 1;
    static constexpr unsigned kRefreshMs = 200;
    static constexpr const char* kNoDrivers = "NO ADAPTER DRIVERS LOADED";
    static constexpr const char* kPleaseWait = "!!Please Wait!!";

    explicit DlgManualVoIPPlus(plat::Window* parent);
    ~DlgManualVoIPPlus() override;

    int getDialogId() const override { return kDialogId; }
    std::string getName() const override { return "Manual_VoIPPLUS"; }
    bool measuresOnAnalogBoard() const override { return false; }

    bool onInitDialog() override;
    void reset() override;
    void stop() override;
    void show() override;
    void hide() override;
    bool consumesKey(int keyCode, int flag) override;
    bool screenChangeAllowed() override;
    void onCommand(int id, int code) override;
    void onNotify(int id, int code, plat::LParam extra) override;
    void onTimer(unsigned timerId) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;
    void proxyThreadProc(std::uintptr_t run) override;

    // The operator's commands.
    void onStartReceiving();
    void onLoadFile();
    void onCapture() { captureFile_.onCapture(); }
    void onSaveToFile() { captureFile_.onSaveToFile(); }
    void onClear();
    void onListen() { listen_.onListen(); }
    void stopListening() { listen_.stopListening(); }
    void onShowAll() { selection_.onShowAll(); }
    void onStreamSelected(int row) { selection_.onStreamSelected(row); }
    // The end of a run (the worker calls it as its run ends; the screen to stop one).
    void computeArrivalSpectrum();
    void updateControls();
    // Brings the controls up to date from the tables (the refresh timer's work).
    void refresh();

    // Where frames come from live and where the sound goes; the device's adapter and ALSA unless
    // replaced (tests, the board-less demo). Only while no run is on.
    void useDriver(std::unique_ptr<plat::PacketDriver> driver);
    void useAudioSink(std::unique_ptr<plat::AudioSink> sink);
    // The host folder of capture files (empty: the device's \USB, \CF or \kzo).
    void setCaptureFolder(std::filesystem::path folder) { captureFile_.setCaptureFolder(std::move(folder)); }

    // For the tests and the screen capture.
    voip::VoipTables& tables() { return tables_; }
    voip::VoipOptions& options() { return options_; }
    plat::ReportList& packetList() { return lists_.packets(); }
    plat::ReportList& streamList() { return lists_.streams(); }
    plat::ReportList& adapterList() { return adapterList_; }
    ArrivalGraph& graph() { return graphs_.graph(); }
    GraphScale& scale() { return graphs_.scale(); }
    AudioScope& scope() { return graphs_.scope(); }
    bool listening() const { return listen_.listening(); }
    bool workerActive() const { return workerActive_.load(); }
    std::uint32_t unsavedPackets() const { return captureFile_.unsavedPackets(); }
    const std::string& savedPath() const { return captureFile_.savedPath(); }

    // Control shortcuts, for the screen and its parts: a box's or radio's tick, enabled, shown.
    void check(int id, bool on);
    bool checked(int id) const;
    void enable(int id, bool on);
    void showItem(int id, bool on);
    // The operator's questions and notices, and a device path as a host path (a host path stays).
    using TestRunScreen::ask;
    using TestRunScreen::tell;
    std::string deviceToHost(const std::string& devicePath) const;

private:
    // voip::VoipCaptureWorker::Screen, on the worker thread.
    void showMessage(const std::string& text) override;
    bool stopRequested() override;
    void play(const std::uint8_t* bytes, std::size_t length, std::uint32_t listening) override;
    void runEnded() override;
    bool reopenReplay(voip::PcapReader& reader) override;

    void showHardwareNotice();
    void startWorker();
    void endRunNow();
    void clearNow();
    void resetTables();
    void setReplayOptions(bool shown);
    // A tap on Loop (`loop`) or on QuickScan.
    void onReplayOption(bool loop);
    void showAdapterList();

    voip::VoipTables tables_;
    voip::VoipOptions options_;
    std::unique_ptr<plat::PacketDriver> driver_;
    std::unique_ptr<voip::AdapterAccess> adapter_;
    voip::PcapReader reader_;
    voip::VoipCaptureWorker capture_{tables_, options_, *this};

    VoipListsView lists_{*this, tables_, options_};
    VoipGraphControls graphs_{*this, tables_, options_};
    VoipFilterControls filters_{*this, options_};
    VoipCaptureFileControls captureFile_{*this, tables_, options_, capture_};
    VoipStreamSelection selection_{*this, tables_, lists_, graphs_};
    VoipListenControls listen_{*this, options_};
    plat::ReportList adapterList_;

    // Flags of the UI thread (the worker's hand-overs are in options_).
    bool startInProgress_ = false, loadInProgress_ = false, live_ = false;
    std::atomic<bool> workerActive_{false};
    std::atomic<std::uintptr_t> bodyRun_{0};
    std::string replayPath_;
    // The worker's texts as last applied, and the generations last drawn.
    std::array<std::string, static_cast<int>(voip::VoipText::Count)> shownTexts_;
    // Messages of the worker waiting for the UI thread.
    std::mutex messagesMutex_;
    std::deque<std::string> messages_;
};
