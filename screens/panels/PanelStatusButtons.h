#pragma once
// The status-button panel (209), the default side panel: the twenty-one status indicators stacked in
// one column, each at its fixed y and height across the full width. The panel creates, places,
// attaches and detaches them; every indicator keeps itself current.

#include "screens/panels/StatusIndicator.h"
#include "ui/Panel.h"

#include <array>
#include <cstdint>
#include <memory>

class PanelStatusButtons : public Panel {
public:
    static constexpr int kFirstChildId = 2000;
    static constexpr int kIndicatorCount = 21;
    struct Place {
        int y;
        int height;
        std::int32_t resetEvent; // the event id of the update at reset
    };
    // By child id - 2000.
    static const std::array<Place, kIndicatorCount>& places();

    explicit PanelStatusButtons(plat::Window* parent);
    ~PanelStatusButtons() override;

    int getDialogId() const override { return 209; }
    plat::ColorRef backgroundColor() const override { return 0x608090; }
    plat::ColorRef textColor() const override { return 0xFFFFFF; }
    bool onInitDialog() override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;
    void reset() override;
    void attachHooks() override;
    void detachHooks() override;

    // By child id - 2000.
    StatusIndicator& indicator(int index) { return *indicators_[static_cast<std::size_t>(index)]; }
    void layoutIndicators();

private:
    std::array<std::unique_ptr<StatusIndicator>, kIndicatorCount> indicators_;
    bool attached_ = false;
};
