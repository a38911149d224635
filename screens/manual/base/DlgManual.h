#pragma once
// Base of the manual test screens: the Start/Stop button and key 22, the status line and its mute
// suffix, the compare-view suffix of the title, the worker of the screen's runs with the end-of-run
// message, the ten command codes of the main screen, and the rule for a pair chosen during a run.
//
// Each run has a number. The worker's end-of-run message (WM_APP+3, wParam 2) carries it in lParam, so
// a late message from a run that was stopped never stops the run after it; lParam 0 is the shell's
// own request to stop whatever runs. The test pair is one 16-bit word (primary in the high byte), so
// the worker never reads half of a pair the operator is changing.

#include "core/model/ThreadProxy.h"
#include "core/model/WorkerThread.h"
#include "platform/gui/ComboBox.h"
#include "resources/dialogs/manual/ManualTemplates.h"
#include "ui/StartStopButton.h"
#include "ui/TestScreenBase.h"

#include <atomic>
#include <cstdint>
#include <string>

class DlgManual : public TestScreenBase {
public:
    static constexpr int kStatusId = ManualTemplates::kStatusId;
    static constexpr int kStartStopId = ManualTemplates::kStartStopId;
    // The pair strips beside the lists: the pairs, the wires against lead 12 (shield), against lead 11.
    static constexpr int kPairsStripId = ManualTemplates::kPairsStripId;
    static constexpr int kLead12StripId = ManualTemplates::kLead12StripId;
    static constexpr int kLead11StripId = ManualTemplates::kLead11StripId;
    static constexpr int kStartKey = 22;
    static constexpr std::uint32_t kStopTimeoutMs = 3000;
    static constexpr int kSequencePanel = 227;
    static constexpr int kDisplayOptionsPanel = 210;
    static constexpr plat::WParam kWorkerFinished = 2;

    DlgManual(int templateId, plat::Window* parent);
    ~DlgManual() override;

    // The twelve slots of a manual screen; the command codes of WM_APP+16 reach them.
    virtual void start();
    virtual void stop();
    virtual void saveToJob() {}
    virtual void recallFromJob() {}
    virtual void clearLive() {}
    virtual void showAllPairs() {}
    virtual void hideAllPairs() {}
    virtual void copyLiveToReference() {}
    virtual void copyReferenceToLive() {}
    virtual void clearReference() {}
    virtual void swapLiveAndReference() {}
    // The run from the job lands in the reference; the live results stay as they were.
    virtual void recallToReference();

    bool onInitDialog() override;
    bool consumesKey(int keyCode, int flag) override;
    void attachHooks() override;
    void detachHooks() override;
    void hide() override;
    void reset() override;
    int selectPair(std::uint8_t primary, std::uint8_t secondary) override;
    void update(std::int32_t eventId) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;
    void onCommand(int id, int code) override;

    // 1 when the choice of the current pair mode selects one item (single pair, selected wire).
    bool isPairModeReady() const;
    // 1 when that choice is "All pairs" / "All Available Wires".
    bool isAllSelected() const;

    std::uint16_t testPair() const { return testPair_.load(); }
    void setTestPair(std::uint8_t primary, std::uint8_t secondary) {
        testPair_.store(static_cast<std::uint16_t>(primary << 8 | secondary));
    }
    void setTestPairWord(std::uint16_t pair) { testPair_.store(pair); }
    std::uint32_t currentRun() const { return run_.load(); }
    WorkerThread& worker() { return worker_; }
    StartStopButton& startStopButton() { return startStop_; }
    std::string statusText() const;

    // " - MUTE" while the speaker is muted, else empty.
    static std::string muteSuffix();
    // The text up to a " - " found after its first character; the whole text otherwise.
    static std::string cutSuffix(const std::string& text);
    // The title suffix of a compare view (0 live, 1 reference, 2 difference) and difference mode.
    static std::string viewSuffix(std::uint8_t view, std::uint8_t difference);

protected:
    // Step 1 of a screen's start: the old worker told to stop (3000 ms) and the end-of-run post armed.
    void prepareRun();
    // Starts the worker on the body for a new run number; false (and nothing armed) while the body of
    // an earlier run still lives.
    bool launchWorker(ThreadProxy& body);
    // A screen that restarts its own run disarms the post first.
    void clearPostWhenFinished() { postWhenFinished_.store(false); }
    bool postWhenFinished() const { return postWhenFinished_.load(); }
    // On the worker thread as its body ends: the end-of-run message of that run, when armed.
    void postRunFinished(std::uintptr_t run);
    void stopWorker() { worker_.stop(kStopTimeoutMs); }
    void setStatus(const char* format);
    void onWidgetGone() override;

    plat::ComboBox firstCombo_;
    plat::ComboBox secondCombo_;

private:
    void dispatchCommand(plat::LParam code);

    StartStopButton startStop_;
    WorkerThread worker_;
    std::atomic<bool> postWhenFinished_{false};
    std::atomic<std::uint16_t> testPair_{0};
    std::atomic<std::uint32_t> run_{0};
};
