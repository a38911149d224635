#pragma once
// Base of the sequence test screens (on the run screen's Start/Stop, status line and numbered runs): the
// Start/Stop button dark red while running, the status line with the stage, location and target, the
// title's compare suffix from the sequence compare values, the command codes of WM_APP+16 (clear, show
// and hide all, live to reference, clear reference, recall to reference), the requests to the main
// window to open and copy sequences, and what every sequence screen does round its runs: the sequence
// panel brought up, the target's wires made available, the compare source and stage watched.

#include "resources/dialogs/sequence/SequenceTemplates.h"
#include "screens/sequence/base/SeqStartStopButton.h"
#include "ui/TestRunScreen.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace jobdb {
class ResultBlock;
class SequenceResults;
} // namespace jobdb

class DlgSeqBase : public TestRunScreen {
public:
    static_assert(SequenceTemplates::kStatusId == kStatusId && SequenceTemplates::kStartStopId == kStartStopId);
    static constexpr int kPairsStripId = SequenceTemplates::kPairsStripId;
    static constexpr plat::ColorRef kBackground = 0x609080;
    static constexpr plat::ColorRef kStatusTextColor = 0x000080;

    DlgSeqBase(int templateId, plat::Window* parent);

    // Already running: the running value, nothing else. Otherwise the run state on, "Stop", status.
    virtual int start();
    void stop() override;
    // Runs the "Clear Sequence Data" dialog for the live sequence, then tells SequenceDataChanged
    // whatever the dialog answered.
    virtual void clearData();
    virtual void showAll() {}
    virtual void hideAll() {}
    virtual void requestOpenSequence();
    virtual void clearReference();
    virtual void requestCopySequence();

    bool onInitDialog() override;
    void attachHooks() override;
    void detachHooks() override;
    void reset() override;
    int selectPair(std::uint8_t primary, std::uint8_t secondary) override;
    void setWiresPresent(std::uint32_t wireMask) override;
    void update(std::int32_t eventId) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;
    plat::ColorRef backgroundColor() const override { return kBackground; }
    void ctlColor(plat::Control& control, plat::CtlColors& colors) override;

    // The text of a stage (0..4), empty for any other value.
    static std::string stageText(int stage);
    // "Sequence Test <state>: <stage>, <location>-<target><mute>" as the run and stage stand now; an
    // empty stage or name is left out with its separator.
    static std::string composeStatus(const std::string& location, const std::string& target);
    SeqStartStopButton& startStopButton() { return startStop_; }

    // The dialog that clearData runs in place of "Clear Sequence Data" (tests); null puts that back.
    using ClearDialogRunner = std::function<int(std::int64_t sequenceId, plat::Window* parent)>;
    static void setClearDialogRunner(ClearDialogRunner runner);

protected:
    void startByOperator() override { start(); }
    // The screen's results shown again after the sequences changed under it (a sequence opened or
    // copied into the reference, the reference cleared).
    virtual void showSequenceResults() {}
    // The sequence panel brought up unless it is the one shown.
    static void showSequencePanel();
    // The wires the live sequence's target has made the available ones (a sequence with a target only).
    static void takeTargetWires();
    // The screen attached to (or detached from) the block `blockOf` names for each stage 0-4 of the
    // live and the reference sequence, as eventId; a null block is passed over.
    using BlockOfStage = std::function<jobdb::ResultBlock*(jobdb::SequenceResults& sequence, int stage)>;
    void watchBlocks(bool attach, std::int32_t eventId, const BlockOfStage& blockOf);

private:
    void dispatchCommand(plat::LParam code);
    void showStatus();
    void repaintTitle();

    SeqStartStopButton startStop_;
};
