#pragma once
// Base of the sequence test screens: the Start/Stop button (dark red while running) and key 22, the
// status line with the stage, location and target, the title's compare-view suffix and the status
// line's mute suffix, the command codes of WM_APP+16 (clear, show and hide all, live to reference,
// clear reference, recall to reference), the requests to the main window to open and copy sequences,
// and the worker that each concrete screen starts on its own body.
//
// Each run has a number. The worker's end-of-run message (WM_APP+3, wParam 2) carries it in lParam, so
// a late message from a run that was stopped never stops the run after it; lParam 0 is the shell's own
// request to stop whatever runs.

#include "core/model/ThreadProxy.h"
#include "core/model/WorkerThread.h"
#include "resources/dialogs/sequence/SequenceTemplates.h"
#include "screens/sequence/base/SeqStartStopButton.h"
#include "ui/TestScreenBase.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class DlgSeqBase : public TestScreenBase {
public:
    static constexpr int kStatusId = SequenceTemplates::kStatusId;
    static constexpr int kStartStopId = SequenceTemplates::kStartStopId;
    static constexpr int kPairsStripId = SequenceTemplates::kPairsStripId;
    static constexpr int kStartKey = 22;
    static constexpr std::uint32_t kStopTimeoutMs = 3000;
    static constexpr int kSequencePanel = 227;
    static constexpr plat::WParam kWorkerFinished = 2;
    static constexpr plat::ColorRef kBackground = 0x609080;
    static constexpr plat::ColorRef kStatusTextColor = 0x000080;

    DlgSeqBase(int templateId, plat::Window* parent);
    ~DlgSeqBase() override;

    // Already running: the running value, nothing else. Otherwise the run state on, "Stop", status.
    virtual int start();
    virtual void stop();
    // Runs the "Clear Sequence Data" dialog for the live sequence, then tells SequenceDataChanged
    // whatever the dialog answered.
    virtual void clearData();
    virtual void showAll() {}
    virtual void hideAll() {}
    virtual void requestOpenSequence();
    virtual void clearReference();
    virtual void requestCopySequence();

    bool onInitDialog() override;
    bool consumesKey(int keyCode, int flag) override;
    void attachHooks() override;
    void detachHooks() override;
    void reset() override;
    int selectPair(std::uint8_t primary, std::uint8_t secondary) override;
    void setWiresPresent(std::uint32_t wireMask) override;
    void update(std::int32_t eventId) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;
    void onCommand(int id, int code) override;
    plat::ColorRef backgroundColor() const override { return kBackground; }
    void ctlColor(plat::Control& control, plat::CtlColors& colors) override;

    // The text of a stage (0..4), empty for any other value.
    static std::string stageText(int stage);
    // "Sequence Test <state>: <stage>, <location>-<target><mute>" as it stands now.
    static std::string composeStatus();
    std::string statusText() const;
    std::uint32_t currentRun() const { return run_.load(); }
    WorkerThread& worker() { return worker_; }
    SeqStartStopButton& startStopButton() { return startStop_; }

    // The dialog that clearData runs in place of "Clear Sequence Data" (tests); null puts that back.
    using ClearDialogRunner = std::function<int(std::int64_t sequenceId, plat::Window* parent)>;
    static void setClearDialogRunner(ClearDialogRunner runner);

protected:
    // Step 1 of a concrete start: the old worker told to stop (3000 ms) and the end-of-run post armed.
    void prepareRun();
    // Starts the worker on the body for a new run number; false (and nothing armed) while the body of
    // an earlier run still lives.
    bool launchWorker(ThreadProxy& body);
    bool postWhenFinished() const { return postWhenFinished_.load(); }
    void clearPostWhenFinished() { postWhenFinished_.store(false); }
    // On the worker thread as its body ends: the end-of-run message of that run, when armed.
    void postRunFinished(std::uintptr_t run);
    void stopWorker() { worker_.stop(kStopTimeoutMs); }
    void onWidgetGone() override;

private:
    void dispatchCommand(plat::LParam code);
    void showStatus();
    void repaintTitle();

    SeqStartStopButton startStop_;
    WorkerThread worker_;
    std::atomic<bool> postWhenFinished_{false};
    std::atomic<std::uint32_t> run_{0};
};
