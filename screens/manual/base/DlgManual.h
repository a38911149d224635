#pragma once
// Base of the manual test screens (on the run screen's Start/Stop, status line and numbered runs): the
// "Manual Test" states of the status line, the title's compare suffix from the manual compare values,
// the ten command codes of the main screen, and the rule for a pair chosen during a run.
//
// The test pair is one 16-bit word (primary in the high byte), so the worker never reads half of a pair
// the operator is changing.

#include "platform/gui/ComboBox.h"
#include "resources/dialogs/manual/ManualTemplates.h"
#include "ui/StartStopButton.h"
#include "ui/TestRunScreen.h"

#include <atomic>
#include <cstdint>
#include <string>

class DlgManual : public TestRunScreen {
public:
    static_assert(ManualTemplates::kStatusId == kStatusId && ManualTemplates::kStartStopId == kStartStopId);
    // The pair strips beside the lists: the pairs, the wires against lead 12 (shield), against lead 11.
    static constexpr int kPairsStripId = ManualTemplates::kPairsStripId;
    static constexpr int kLead12StripId = ManualTemplates::kLead12StripId;
    static constexpr int kLead11StripId = ManualTemplates::kLead11StripId;
    static constexpr int kDisplayOptionsPanel = 210;

    DlgManual(int templateId, plat::Window* parent);

    // The twelve slots of a manual screen; the command codes of WM_APP+16 reach them.
    virtual void start();
    void stop() override;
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
    void attachHooks() override;
    void detachHooks() override;
    void hide() override;
    void reset() override;
    int selectPair(std::uint8_t primary, std::uint8_t secondary) override;
    void update(std::int32_t eventId) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;

    // 1 when the choice of the current pair mode selects one item (single pair, selected wire).
    bool isPairModeReady() const;
    // 1 when that choice is "All pairs" / "All Available Wires".
    bool isAllSelected() const;

    std::uint16_t testPair() const { return testPair_.load(); }
    void setTestPair(std::uint8_t primary, std::uint8_t secondary) {
        testPair_.store(static_cast<std::uint16_t>(primary << 8 | secondary));
    }
    void setTestPairWord(std::uint16_t pair) { testPair_.store(pair); }
    StartStopButton& startStopButton() { return startStop_; }

protected:
    void startByOperator() override { start(); }
    void setStatus(const char* format);

    plat::ComboBox firstCombo_;
    plat::ComboBox secondCombo_;

private:
    void dispatchCommand(plat::LParam code);

    StartStopButton startStop_;
    std::atomic<std::uint16_t> testPair_{0};
};
