#pragma once
// The manual pair classification screen (dialog 141, "Manual_Classify"): the line balance of every
// available pair as bars scaled to the best-balanced pair (or as values), a live and a reference set,
// nothing stored in the job. The option controls and the four classify headings stay hidden: the
// screen measures line balance only.

#include "passes/classify/ClassifyPass.h"
#include "passes/classify/ClassifyTable.h"
#include "resources/dialogs/manual/ClassifyTemplates.h"
#include "screens/manual/base/DlgManual.h"
#include "screens/manual/classify/BalanceList.h"

#include "platform/gui/CheckBox.h"
#include "platform/gui/RadioButton.h"

#include <atomic>
#include <cstdint>
#include <string>

class DlgManualClassify : public DlgManual, public ThreadProxy, private ClassifyPass::Screen {
public:
    using T = ClassifyTemplates;
    static constexpr int kDialogId = T::kManualClassify;
    static constexpr std::uint8_t kTestKind = 7;
    static constexpr std::uint8_t kDisplayStyle = 2; // "Chart": the bars
    static constexpr std::uint8_t kLineBalanceOnly = 0x80;
    static constexpr std::uint8_t kPairsAll = 0;
    static constexpr plat::ColorRef kHintColour = 0x000080;
    static constexpr const char* kHint = "Testing recommended only with phone disconnected.";
    // Side panels that stay when the screen comes up: the connection panels.
    static constexpr int kConnectionPanel = 145, kConnectionsPanel = 207, kDefineConnectionPanel = 148;

    explicit DlgManualClassify(plat::Window* parent);
    ~DlgManualClassify() override;

    int getDialogId() const override { return kDialogId; }
    std::string getName() const override { return "Manual_Classify"; }

    bool onInitDialog() override;
    void reset() override;
    void start() override;
    void stop() override;
    int selectPair(std::uint8_t primary, std::uint8_t secondary) override;
    void attachHooks() override;
    void detachHooks() override;
    void update(std::int32_t eventId) override;
    void ctlColor(plat::Control& control, plat::CtlColors& colors) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;

    void clearLive() override;
    void copyLiveToReference() override;
    void copyReferenceToLive() override;
    void clearReference() override;
    void swapLiveAndReference() override;

    void proxyThreadProc(std::uintptr_t run) override;

    // For the tests and the screen capture.
    BalanceList& list() { return list_; }
    ClassifyTable& table() { return table_; }
    const ClassifyPass& pass() const { return pass_; }
    std::uint8_t options() const { return options_; }

protected:
    int setUpBoard(BoardLines::Line board, plat::Event* cancel) override;
    // The run silences the speaker and gives it back.
    unsigned bodyBoards() const override { return BoardLines::kAnalog | BoardLines::kSmc; }
    int putBackBoard(BoardLines::Line board, plat::Event* cancel) override;

private:
    // ClassifyPass::Screen, on the worker thread.
    bool debugOutput() const override;
    void pairStored(int row) override;
    void finished() override;

    BalanceList::Content content() const;
    void redraw();
    void showOptions();

    BalanceList list_;
    ClassifyTable table_;
    plat::CheckBox lineBalance_;
    plat::CheckBox classifyPairs_;
    plat::RadioButton balancedPairs_;
    plat::RadioButton allPairs_;
    std::uint8_t options_ = kLineBalanceOnly;
    std::uint8_t listStyle_ = kDisplayStyle;
    ClassifyPass pass_;
};
