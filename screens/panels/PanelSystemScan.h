#pragma once
// The System Scan panel (208): the program version, the image date and the identity of every board
// and module, from the report the start-up completion built (SystemScanReport). The texts are set when
// the report arrives or, when it came first, when the window is made; they are not refreshed later.

#include "screens/panels/SystemScanReport.h"
#include "ui/Panel.h"

#include <optional>

class PanelSystemScan : public Panel {
public:
    explicit PanelSystemScan(plat::Window* parent);

    int getDialogId() const override { return 208; }
    bool onInitDialog() override;
    void setReport(const SystemScanReport& report);
    const std::optional<SystemScanReport>& report() const { return report_; }

private:
    void showReport();

    std::optional<SystemScanReport> report_;
};
