#pragma once
// The manual FDR screen (dialog 164, "Manual_FDR"): a Short and a Long sweep per pair turned into
// reflection traces over distance, drawn on the trace plot for the pairs chosen in the pair list with
// the distance at the cursor in feet or metres for the chosen velocity coefficient; the calibration
// pass with the calibration load; the live traces beside a reference; runs saved to and recalled from
// the open job.

#include "passes/fdr/FdrPass.h"
#include "passes/fdr/FdrPlotModel.h"
#include "passes/fdr/FdrView.h"
#include "resources/dialogs/manual/FdrTemplates.h"
#include "screens/manual/base/DlgManual.h"
#include "screens/manual/fdr/FdrFrontEnd.h"
#include "screens/manual/fdr/FdrRunLink.h"
#include "screens/manual/fdr/FdrViewActions.h"

#include <cstdint>
#include <string>

class DlgManualFDR : public DlgManual, public ThreadProxy {
public:
    static constexpr int kDialogId = FdrTemplates::kManualFdr;
    static constexpr std::uint8_t kTestKind = 5;
    static constexpr std::uint8_t kDisplayStyle = 3; // "Graph"
    static constexpr int kPlot = FdrTemplates::kPlotId;
    static constexpr int kPairList = FdrTemplates::kPairListId;
    static constexpr int kShowLabel = FdrTemplates::kShowLabelId;
    static constexpr int kZoomIn = FdrTemplates::kZoomInId;
    static constexpr int kZoomOut = FdrTemplates::kZoomOutId;
    static constexpr int kMeasurementLabel = FdrTemplates::kMeasurementLabelId;
    static constexpr int kEnglish = FdrTemplates::kEnglishId;
    static constexpr int kMetric = FdrTemplates::kMetricId;
    static constexpr int kVelocityLabel = FdrTemplates::kVelocityLabelId;
    static constexpr int kVelocity = FdrTemplates::kVelocityId;
    static constexpr int kGainLabel = FdrTemplates::kGainLabelId;
    static constexpr int kGain = FdrTemplates::kGainId;
    static constexpr int kDistanceLabel = FdrTemplates::kDistanceLabelId;
    static constexpr int kShort = FdrTemplates::kShortId;
    static constexpr int kLong = FdrTemplates::kLongId;
    static constexpr int kHint = FdrTemplates::kHintId;
    static constexpr plat::ColorRef kHintColour = 0x000080;
    static constexpr const char* kHintIdle = "Testing recommended only with phone disconnected.";
    static constexpr const char* kHintCalibration = "Insert calibration load and press Start.";
    static constexpr const char* kHintCalibrating = "Calibrating ....";

    explicit DlgManualFDR(plat::Window* parent);
    ~DlgManualFDR() override;

    int getDialogId() const override { return kDialogId; }
    std::string getName() const override { return "Manual_FDR"; }

    bool onInitDialog() override;
    void reset() override;
    void start() override;
    void stop() override;
    int selectPair(std::uint8_t primary, std::uint8_t secondary) override;
    void attachHooks() override;
    void detachHooks() override;
    void update(std::int32_t eventId) override;
    void onCommand(int id, int code) override;
    bool consumesKey(int keyCode, int flag) override;
    bool onKnob(int steps) override;
    void ctlColor(plat::Control& control, plat::CtlColors& colors) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;

    void clearLive() override;
    void showAllPairs() override;
    void hideAllPairs() override;

    // The view operations.
    void zoomIn();
    void zoomOut();
    void updateZoomButtons();
    void onShort();
    void onLong();
    // A cursor or zoom key (25 "+", 26 right, 27 "-", 28 left) with its count; true when handled.
    bool onKey(int keyCode, int count);

    void proxyThreadProc(std::uintptr_t run) override;
    void postFinished(std::uintptr_t run) { postRunFinished(run); }
    void postPairless();
    // Worker thread: tell the operator that the measured standards were refused.
    // The run's calibration refused or missing: one of FdrPass's texts, told once the post arrives.
    void postCalibrationRefused(const char* text);

    // For the tests and the screen capture.
    FdrTracePlot& plot() { return view_.plot; }
    FdrPairList& pairList() { return view_.pairList; }
    const FdrPlotModel& plotModel() const { return view_.model; }
    std::string hintText() const { return itemText(kHint); }
    plat::Button& zoomInButton() { return view_.zoomInButton; }
    plat::Button& zoomOutButton() { return view_.zoomOutButton; }

protected:
    int setUpBoard(BoardLines::Line board, plat::Event* cancel) override;
    int putBackBoard(BoardLines::Line board, plat::Event* cancel) override;

private:
    void partChanged() override;
    void afterJobDialog() override { redraw(); }
    void refreshResults();
    void redraw();
    void showHint();

    FdrViewActions view_{*this, false};
    std::uint8_t listDisplayStyle_ = kDisplayStyle;

    FdrRunLink link_{*this};
    FdrPass pass_;
};
