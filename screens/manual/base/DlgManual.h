#pragma once
// Base of the manual test screens (on the run screen's Start/Stop, status line and numbered runs): the
// "Manual Test" states of the status line, the title's compare suffix from the manual compare values,
// the ten command codes of the main screen, and the rule for a pair chosen during a run.
//
// The test pair is one 16-bit word (primary in the high byte), so the worker never reads half of a pair
// the operator is changing.
//
// A screen that keeps its results in a part of the manual results (`ManualResults::Test`) names it
// to the base: the compare slots then clear, copy and swap that part, and the job slots save and
// recall it through `ManualRunStore`, which says what failed ("No manual audio entries." ...). After
// every change the store's observers are told (partChanged); a screen that does not redraw from
// that notification alone adds its redraw there.

#include "jobdb/ManualResults.h"
#include "platform/gui/ComboBox.h"
#include "resources/dialogs/manual/ManualTemplates.h"
#include "ui/StartStopButton.h"
#include "ui/TestRunScreen.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

class DlgManual : public TestRunScreen {
public:
    static_assert(ManualTemplates::kStatusId == kStatusId && ManualTemplates::kStartStopId == kStartStopId);
    // The pair strips beside the lists: the pairs, the wires against lead 12 (shield), against lead 11.
    static constexpr int kPairsStripId = ManualTemplates::kPairsStripId;
    static constexpr int kLead12StripId = ManualTemplates::kLead12StripId;
    static constexpr int kLead11StripId = ManualTemplates::kLead11StripId;
    static constexpr int kDisplayOptionsPanel = 210;

    using ResultPart = std::optional<jobdb::ManualResults::Test>;

    // part: the screen's part of the manual results; none when it keeps its results elsewhere (the
    // compare and job slots then do nothing unless the screen overrides them).
    DlgManual(int templateId, plat::Window* parent, ResultPart part = std::nullopt);

    // The twelve slots of a manual screen; the command codes of WM_APP+16 reach them.
    virtual void start();
    void stop() override;
    virtual void saveToJob();
    virtual void recallFromJob();
    virtual void clearLive();
    virtual void showAllPairs() {}
    virtual void hideAllPairs() {}
    virtual void copyLiveToReference();
    virtual void copyReferenceToLive();
    virtual void clearReference();
    virtual void swapLiveAndReference();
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

    // The opening of a run over the pairs choice (all pairs, the balanced pairs or the single pair):
    // nothing without balanced pairs when they are chosen; else the knob's adjustment and the pending
    // pair dropped, pair mode 0, the run prepared with the chosen pair as the test pair and, for the
    // single pair without one, "No pair selected.  Continue?" (No: the run's end is not posted).
    enum class PairsRunOpening { Open, NoBalancedPairs, NoPairDeclined };
    PairsRunOpening openPairsRun();

    // The store of the manual results.
    static jobdb::ManualResults& results() { return jobdb::ManualResults::global(); }
    // After a slot changed the screen's part: the store's observers are told.
    virtual void partChanged();
    // After the Save Data or Retrieve Data dialog closed: what the screen puts back (focus, a plot).
    virtual void afterJobDialog() {}

    plat::ComboBox firstCombo_;
    plat::ComboBox secondCombo_;

private:
    void dispatchCommand(plat::LParam code);

    // One of the compare slots on the screen's part, then partChanged; nothing without a part.
    void changePart(void (*operation)(jobdb::ManualResults&, jobdb::ManualResults::Test));

    const ResultPart part_;
    StartStopButton startStop_;
    std::atomic<std::uint16_t> testPair_{0};
};
