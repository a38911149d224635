#pragma once
// The manual DMM screen (dialog 160, "Manual_DMM"): DC and AC voltage, DC and AC current, resistance
// and capacitance on one pair, the balanced pairs or all pairs, on wires against the shield or earth
// ground, and the currents of single wires; the live readings beside a reference, the large reading of
// the DMM, the board's DMM calibration, and runs saved to and recalled from the open job.

#include "passes/dmm/DmmList.h"
#include "passes/dmm/DmmPass.h"
#include "passes/dmm/DmmResultsModel.h"
#include "resources/dialogs/manual/ManualTemplates.h"
#include "screens/manual/base/DlgManual.h"
#include "screens/manual/dmm/DmmReadingDisplay.h"
#include "screens/manual/dmm/DmmResultList.h"
#include "screens/manual/dmm/DmmRunLink.h"
#include "screens/manual/shared/ShieldEarthView.h"
#include "ui/SingleWireStrip.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>

class DlgManualDMM : public DlgManual, public ThreadProxy {
public:
    static constexpr int kDialogId = ManualTemplates::kManualDmm;
    static constexpr std::uint8_t kTestKind = 6;
    // Controls.
    static constexpr int kTests = ManualTemplates::kDmmTestsId;
    static constexpr int kRange = ManualTemplates::kDmmRangeId;
    static constexpr int kDwell = ManualTemplates::kDmmDwellId;
    static constexpr int kShieldChoice = ManualTemplates::kDmmShieldChoiceId;
    static constexpr int kEarthChoice = ManualTemplates::kDmmEarthChoiceId;
    static constexpr int kPairList = ManualTemplates::kDmmPairListId;
    static constexpr int kCurrentList = ManualTemplates::kDmmCurrentListId;
    static constexpr int kShieldList = ManualTemplates::kDmmShieldListId;
    static constexpr int kEarthList = ManualTemplates::kDmmEarthListId;
    // The wires of the current list's rows, beside it; a tap selects that wire alone.
    static constexpr int kWireStrip = ManualTemplates::kDmmWireStripId;
    static constexpr int kReading = ManualTemplates::kDmmReadingId;
    static constexpr int kMessage1 = ManualTemplates::kDmmMessage1Id;
    static constexpr int kMessage2 = ManualTemplates::kDmmMessage2Id;
    static constexpr int kViewToggle = ManualTemplates::kDmmViewToggleId;
    static constexpr int kNotice = ManualTemplates::kDmmNoticeId;
    static constexpr int kNoticeOk = ManualTemplates::kDmmNoticeOkId;
    // Column headings: over the pair list (VDC, VAC, R, C), over the shield list, over the current list.
    static constexpr int kPairVdcHeading = ManualTemplates::kDmmPairVdcHeadingId;
    static constexpr int kPairVacHeading = ManualTemplates::kDmmPairVacHeadingId;
    static constexpr int kPairResHeading = ManualTemplates::kDmmPairResHeadingId;
    static constexpr int kPairCapHeading = ManualTemplates::kDmmPairCapHeadingId;
    static constexpr int kShieldVdcHeading = ManualTemplates::kDmmShieldVdcHeadingId;
    static constexpr int kShieldVacHeading = ManualTemplates::kDmmShieldVacHeadingId;
    static constexpr int kShieldResHeading = ManualTemplates::kDmmShieldResHeadingId;
    static constexpr int kShieldCapHeading = ManualTemplates::kDmmShieldCapHeadingId;
    static constexpr int kIdcHeading = ManualTemplates::kDmmIdcHeadingId;
    static constexpr int kIacHeading = ManualTemplates::kDmmIacHeadingId;
    // The titles and row labels of the shield and earth view.
    static constexpr int kShieldTitle = ManualTemplates::kDmmShieldTitleId;
    static constexpr int kShieldLabel = ManualTemplates::kDmmShieldLabelId;
    static constexpr int kEarthTitle = ManualTemplates::kDmmEarthTitleId;
    static constexpr int kEarthLabel = ManualTemplates::kDmmEarthLabelId;
    // Observer events of this screen.
    static constexpr std::int32_t kDmmEvent = 7, kCalibrationRequestEvent = 8, kCalibrationStateEvent = 9;
    static constexpr std::int32_t kSmcDataEvent = 46;
    // Test codes of the Tests items (DmmPass's): a function's number, All, and the calibration run.
    static constexpr std::uint8_t kCalibrationCode = DmmPass::kCalibration;
    static constexpr std::uint8_t kAllCode = DmmPass::kAll;

    // The two message lines while the DMM does not answer (AnalogDMM::answering).
    static constexpr const char* kSilentLine1 = "The analog board does not answer:";
    static constexpr const char* kSilentLine2 = "no readings until it does.";

    explicit DlgManualDMM(plat::Window* parent);
    ~DlgManualDMM() override;

    int getDialogId() const override { return kDialogId; }
    std::string getName() const override { return "Manual_DMM"; }

    bool onInitDialog() override;
    void reset() override;
    void start() override;
    void stop() override;
    bool screenChangeAllowed() override;
    int selectPair(std::uint8_t primary, std::uint8_t secondary) override;
    void attachHooks() override;
    void detachHooks() override;
    void update(std::int32_t eventId) override;
    void onCommand(int id, int code) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;

    // The own slot: the Range items of the chosen test, the remembered one selected.
    virtual void setRangeTexts();

    void proxyThreadProc(std::uintptr_t run) override;

    // For the run (any thread).
    std::uint8_t testCode() const { return testCode_.load(); }
    std::uint8_t rangeCode() const { return rangeCode_.load(); }
    void postFinished(std::uintptr_t run) { postRunFinished(run); }

    // For the tests and the screen capture.
    bool shieldEarthView() const { return view_.shown(); }
    std::string messageLine(int which) const { return itemText(which == 0 ? kMessage1 : kMessage2); }
    const DmmReadingDisplay& readingDisplay() const { return reading_; }
    const DmmResultsModel& resultsModel() const { return model_; }
    std::uint8_t rememberedRange(int test) const { return ranges_[static_cast<std::size_t>(test)]; }
    bool noticeShown() const { return view_.noticeShown(); }
    DmmResultList& pairList() { return pairList_; }
    // The text and colours a result cell is drawn with.
    struct CellLook {
        std::string text;
        bool bold = false;
        plat::ColorRef textColour = 0x000000;
        int bar = 0; // pixels; 0 none
        plat::ColorRef barColour = 0xFFFFFF;
    };
    CellLook cellLook(DmmList list, int row, int column, int innerWidth) const;

    // Range items of each function: text and range code.
    struct RangeItem {
        const char* text;
        std::uint8_t code;
    };
    static std::span<const RangeItem> rangeItems(DmmFunction function);
    SingleWireStrip& wireStrip() { return wireStrip_; }

protected:
    int setUpBoard(BoardLines::Line board, plat::Event* cancel) override;
    // The run silences the speaker and gives it back.
    unsigned bodyBoards() const override { return BoardLines::kAnalog | BoardLines::kSmc; }
    int putBackBoard(BoardLines::Line board, plat::Event* cancel) override;

private:
    // The board requests of reset(), run on a worker once the screen is up (and before any run).
    void setMessages(const std::string& first, const std::string& second);
    void showHints();
    std::uint8_t chosenTestCode() const;
    static bool isCurrentTest(std::uint8_t code) { return dmm::isCurrent(DmmPass::functionOfTest(code)); }
    void toggleView();
    void onTestChosen();
    void onRangeChosen();
    // The results model brought up to the store and the view, and the lists repainted.
    void refreshResults();
    DmmResultsModel::View resultsView() const;
    void redrawReading();
    void drawResultCell(DmmList list, plat::DrawContext& dc, const plat::Rect& cell, int row, int column);
    void showCalibrationState();
    void showSmcData();
    void checkCurrentSense();

    DmmResultList pairList_{28, 4, true};
    DmmResultList currentList_{8, 2, false};
    DmmResultList shieldList_{8, 4, false};
    DmmResultList earthList_{8, 4, false};
    DmmReadingDisplay reading_;
    SingleWireStrip wireStrip_;
    ShieldEarthView view_;
    plat::ComboBox tests_;
    plat::ComboBox range_;
    plat::ComboBox dwell_;

    std::array<std::uint8_t, 6> ranges_{3, 3, 1, 1, 5, 0};
    std::atomic<std::uint8_t> testCode_{0};
    std::atomic<std::uint8_t> rangeCode_{0};
    DmmResultsModel model_;
    std::uint8_t lastDisplay_ = 2;
    bool silentShown_ = false; // the message lines say the board does not answer

    DmmRunLink link_{*this};
    DmmPass pass_;
};
