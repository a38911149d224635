#include "screens/panels/PanelSystemScan.h"

#include "resources/dialogs/panels/PanelTemplates.h"
#include "ui/AppFonts.h"

using T = PanelTemplates;

PanelSystemScan::PanelSystemScan(plat::Window* parent) : Panel(T::kSystemScan, parent) {
    PanelTemplates::registerAll();
}

bool PanelSystemScan::onInitDialog() {
    Panel::onInitDialog();
    for (int id : {T::kScanTitleId, T::kScanProgramId, T::kScanSmcId, T::kScanAucId, T::kScanPbxId, T::kScanMatrixId,
                   T::kScanAudioId, T::kScanRfId, T::kScanNljdId, T::kScanDmmId, T::kScanBiasId})
        setControlFont(id, AppFonts::tahoma10Bold(), false);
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

void PanelSystemScan::showReport() {
    if (!report_ || !exists()) return;
    for (const auto& [id, text] : report_->texts())
        setControlText(id, text);
}
