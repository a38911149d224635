#pragma once
// The sequence pair classification screen (dialog 157, "Seq_Classify"): the line balance and, when
// chosen, DC voltage, AC voltage, a second DC voltage and resistance of every available pair into the
// classify block of stage 2 (Disconnected), whatever the current stage. The list draws each pair's
// balance as a bar scaled to the best-balanced pair (or as a value) from the live sequence, or from
// the compare sequence in the reference view.

#include "passes/classify/SeqClassifyPass.h"
#include "resources/dialogs/manual/ClassifyTemplates.h"
#include "screens/manual/classify/BalanceList.h"
#include "screens/sequence/base/DlgSeqBase.h"

#include "platform/gui/CheckBox.h"
#include "platform/gui/RadioButton.h"

#include <atomic>
#include <cstdint>
#include <string>

class DlgSeqClassify : public DlgSeqBase, public ThreadProxy, private SeqClassifyPass::Screen {
public:
    using T = ClassifyTemplates;
    static constexpr int kDialogId = T::kSeqClassify;
    static constexpr std::uint8_t kTestKind = 18;
    static constexpr std::uint8_t kDisplayStyle = 2; // "Chart": the bars
    static constexpr std::uint8_t kInitialOptions = 0x80;
    static constexpr int kConnectionsPanel = 207;

    explicit DlgSeqClassify(plat::Window* parent);
    ~DlgSeqClassify() override;

    int getDialogId() const override { return kDialogId; }
    std::string getName() const override { return "Seq_Classify"; }

    bool onInitDialog() override;
    void reset() override;
    int start() override;
    void stop() override;
    void attachHooks() override;
    void detachHooks() override;
    void update(std::int32_t eventId) override;
    void onCommand(int id, int code) override;
    bool consumesKey(int keyCode, int flag) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;

    // The classify block of stage 2 cleared, only while stage 2 is current; the list repainted and
    // SequenceDataChanged told.
    void clearStageResults();
    // The smallest balance value of the block shown, 65535 without one.
    std::uint16_t balanceFloor() const;

    void proxyThreadProc(std::uintptr_t run) override;

    // For the tests and the screen capture.
    BalanceList& list() { return list_; }
    const SeqClassifyPass& pass() const { return pass_; }
    std::uint8_t testOptions() const override { return options_.load(); }
    bool startEnabled() const;

protected:
    int setUpBoard(BoardLines::Line board, plat::Event* cancel) override;
    // The run silences the speaker and gives it back.
    unsigned bodyBoards() const override { return BoardLines::kAnalog | BoardLines::kSmc; }
    int putBackBoard(BoardLines::Line board, plat::Event* cancel) override;

private:
    void showSequenceResults() override { redraw(); }
    // SeqClassifyPass::Screen, on the worker thread.
    bool debugOutput() const override;
    void pairStored(int row) override;
    void balanceDone() override;
    void finished() override;

    BalanceList::Content content() const;
    void redraw();
    void showOptions();
    void setOption(std::uint8_t set, std::uint8_t clear);
    void enableOptions(bool enabled);

    BalanceList list_;
    plat::CheckBox lineBalance_;
    plat::CheckBox classifyPairs_;
    plat::RadioButton balancedPairs_;
    plat::RadioButton allPairs_;
    std::atomic<std::uint8_t> options_{kInitialOptions};
    std::uint8_t listStyle_ = kDisplayStyle;
    SeqClassifyPass pass_;
};
