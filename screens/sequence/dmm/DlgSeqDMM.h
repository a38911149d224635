#pragma once
// The sequence DMM screen (dialog 152, "Seq_DMM"): DC and AC voltage, resistance and capacitance on the
// pairs and DC and AC current on the wires that the sequence's test-type choice names, measured in the
// current stage into the live sequence and shown against a reference; the presets of the choice (Block,
// Phone, ALL, NONE, Custom), its summary and the warning when resistance could reach live pairs.

#include "passes/dmm/DmmResultsModel.h"
#include "passes/dmm/SeqDmmPass.h"
#include "passes/dmm/SeqDmmSource.h"
#include "resources/dialogs/sequence/SequenceTemplates.h"
#include "screens/manual/dmm/DmmReadingDisplay.h"
#include "screens/manual/dmm/DmmResultList.h"
#include "screens/sequence/base/DlgSeqBase.h"
#include "ui/GreenButton.h"
#include "ui/SingleWireStrip.h"

#include "platform/gui/ComboBox.h"

#include <atomic>
#include <cstdint>
#include <string>

class DlgSeqDMM : public DlgSeqBase, public ThreadProxy, private SeqDmmPass::Screen {
public:
    using T = SequenceTemplates;
    static constexpr int kDialogId = T::kSeqDmm;
    static constexpr std::uint8_t kTestKind = 17;
    static constexpr int kPairList = T::kDmmPairListId;
    static constexpr int kWireList = T::kDmmWireListId;
    static constexpr int kReading = T::kDmmReadingId;
    static constexpr int kWireIndicator = T::kDmmWireIndicatorId;
    static constexpr int kDwell = T::kDmmDwellId;
    static constexpr int kBlock = T::kDmmBlockId;
    static constexpr int kPhone = T::kDmmPhoneId;
    static constexpr int kSummary = T::kDmmSummaryId;
    static constexpr int kCustom = T::kDmmCustomId;
    static constexpr int kAll = T::kDmmAllId;
    static constexpr int kNone = T::kDmmNoneId;
    static constexpr int kWarningTitle = T::kDmmWarningTitleId;
    static constexpr int kWarningText = T::kDmmWarningTextId;
    static constexpr int kTestTypesCommand = 32866;
    // Observer events of this screen.
    static constexpr std::int32_t kDmmEvent = 7, kDmmDataChangedEvent = 58;
    // The body asks the UI thread to enable or disable the preset radios (WM_APP+3 with this wParam).
    static constexpr plat::WParam kPresetsEnabled = 16;

    static constexpr const char* kAttention = "ATTENTION";
    static constexpr const char* kNoTestType =
        "No TEST TYPE selected.\nCannot start a test.\nSee TEST TYPE above";
    static constexpr const char* kWarning = " WARNING ";
    static constexpr const char* kResWarning =
        "RES tests on pairs where\nvoltage is present might damage the VORNE.\nSee TEST TYPE selected.";
    static constexpr const char* kUnmeasuredVoltageQuestion =
        "Resistance tests are about to run\non pairs whose voltage was not measured.\n\nRun them anyway?";

    explicit DlgSeqDMM(plat::Window* parent);
    ~DlgSeqDMM() override;

    int getDialogId() const override { return kDialogId; }
    std::string getName() const override { return "Seq_DMM"; }

    bool onInitDialog() override;
    void reset() override;
    int start() override;
    void stop() override;
    void attachHooks() override;
    void detachHooks() override;
    void update(std::int32_t eventId) override;
    void onCommand(int id, int code) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;

    // The own slots: the summary, the preset radios and the warning from the live sequence's choice;
    // the current stage's DMM block cleared.
    virtual void showTestTypes();
    virtual void clearStageResults();

    void proxyThreadProc(std::uintptr_t run) override;

    // For the tests and the screen capture.
    std::string summaryText() const { return itemText(kSummary); }
    std::string warningTitle() const { return itemText(kWarningTitle); }
    std::string warningText() const { return itemText(kWarningText); }
    bool radioChecked(int id) const;
    bool bodyRunning() const { return dmmRunning_.load(); }
    const DmmResultsModel& resultsModel() const { return model_; }
    DmmResultList& pairList() { return pairList_; }
    DmmResultList& wireList() { return wireList_; }
    const DmmReadingDisplay& readingDisplay() const { return reading_; }

    // The summary text of a choice (one line per test).
    static std::string summaryOf(const SeqDmmPass::Choices& choices);
    // The preset row (0 BLOCK, 1 PHONE) a choice equals, PHONE first; -1 for neither.
    static int presetOf(const SeqDmmPass::Choices& choices, const SeqDmmPass::Choices& block,
                        const SeqDmmPass::Choices& phone);
    static SeqDmmPass::Choices presetRow(int row);

protected:
    int setUpBoard(BoardLines::Line board, plat::Event* cancel) override;
    // The run silences the speaker and gives it back.
    unsigned bodyBoards() const override { return BoardLines::kAnalog | BoardLines::kSmc; }
    int putBackBoard(BoardLines::Line board, plat::Event* cancel) override;

private:
    void showSequenceResults() override { refreshResults(); }
    // SeqDmmPass::Screen, on the worker thread.
    int stage() const override { return runStage_.load(); }
    bool debugOutput() const override;
    void setPresetsEnabled(bool enabled) override;
    bool confirmUnmeasuredVoltage() override;
    void rowStored(DmmList list, int row) override;
    void finished() override;

    void choosePreset(int row);
    void chooseAll(bool all);
    void setWarning(const char* title, const char* text);
    void refreshResults();
    DmmResultsModel::View resultsView() const;
    void drawResultCell(DmmList list, plat::DrawContext& dc, const plat::Rect& cell, int row, int column);
    void redrawReading();
    void setCheck(int id, bool checked);

    DmmResultList pairList_{28, 4, true};
    DmmResultList wireList_{8, 2, false};
    DmmReadingDisplay reading_;
    SingleWireStrip wireStrip_;
    plat::ComboBox dwell_;
    GreenButton custom_, all_, none_;

    SeqDmmSource source_;
    DmmResultsModel model_;
    std::uint8_t lastDisplay_ = 2;
    std::atomic<int> runStage_{0};
    std::atomic<bool> dmmRunning_{false};
    SeqDmmPass pass_;
};
