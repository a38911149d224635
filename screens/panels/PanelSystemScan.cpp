/*
 * Shows the start-up scan report in the System Scan panel. onInitDialog sets the bold heading
 * fonts and the regular value fonts, then calls showReport. setReport stores a report and shows it
 * again, so the texts appear whichever of the two comes last.
 */
#include "screens/panels/PanelSystemScan.h"

#include "resources/dialogs/panels/PanelTemplates.h"
#include "ui/AppFonts.h"

#include "platform/gui/DrawContext.h"

#include <QImage>

using T = PanelTemplates;

PanelSystemScan::PanelSystemScan(plat::Window* parent) : Panel(T::kSystemScan, parent) {
    PanelTemplates::registerAll();
}

bool PanelSystemScan::onInitDialog() {
    Panel::onInitDialog();
    // Headings and section titles are bold; their font is fixed here and is not refitted.
    for (int id : {T::kScanTitleId, T::kScanProgramId, T::kScanSmcId, T::kScanAucId, T::kScanPbxId, T::kScanMatrixId,
                   T::kScanAudioId, T::kScanRfId, T::kScanNljdId, T::kScanDmmId, T::kScanBiasId})
        setControlFont(id, AppFonts::tahoma10Bold(), false);
    // The value fonts set here can later be shrunk by showReport.
    for (int id : {T::kScanProgramSerialId, T::kScanProgramVersionId, T::kScanImageDateId, T::kScanSmcSerialId,
                   T::kScanSmcApplicationId, T::kScanSmcBootId, T::kScanAucSerialId, T::kScanAucApplicationId,
                   T::kScanAucBootId, T::kScanPbxSerialId, T::kScanPbxApplicationId, T::kScanPbxBootId,
                   T::kScanMatrixSerialId, T::kScanAudioSerialId, T::kScanRfSerialId, T::kScanNljdSerialId,
                   T::kScanDmmSerialId, T::kScanBiasSerialId})
        setControlFont(id, AppFonts::tahoma10(), false);
    showReport();
    return true;
}

void PanelSystemScan::setReport(const SystemScanReport& report) {
    report_ = report;
    showReport();
}

// The values are in Tahoma 10; a text too wide for its control (DejaVu Sans, which stands in for
// Tahoma, is wider: a version line has 19 characters) takes the largest smaller size that fits, so
// no digit is cut.
void PanelSystemScan::showReport() {
    // Does nothing until both a report and the window exist; onInitDialog and setReport each call
    // it again.
    if (!report_ || !exists()) return;
    // The 1 x 1 image only supplies a draw context for measuring text widths.
    QImage scratch(1, 1, QImage::Format_RGB32);
    plat::DrawContext dc(&scratch);
    for (const auto& [id, text] : report_->texts()) {
        setControlText(id, text);
        const plat::Control* control = item(id);
        // The program line keeps its text but is never refitted; a text without a control is
        // skipped.
        if (!control || id == T::kScanProgramId) continue;
        const int width = control->clientRect().width();
        for (int points : {10, 9, 8, 7}) {
            const plat::Font& font = AppFonts::tahoma(points, false);
            dc.setFont(&font);
            // At 7 points the font is taken even when the text still does not fit.
            if (dc.textExtent(text).cx <= width || points == 7) {
                setControlFont(id, font, true);
                break;
            }
        }
    }
}
