#pragma once
// FREQ: the AC bias frequency as a bar, "Static" for DC; a tap opens the line-bias panel.

#include "screens/panels/StatusIndicator.h"

class BiasFrequencyIndicator : public StatusIndicator {
public:
    void attachSources() override;
    void detachSources() override;
    void draw(plat::DrawContext& dc, const plat::Rect& rc) override;

protected:
    bool hasTap() const override { return true; }
    void tap() override { showPanel(144); }
};
