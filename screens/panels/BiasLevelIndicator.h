#pragma once
// LEVEL: the line-bias level: an AC bar, or a DC bar from the centre with its percentage; a tap
// opens the line-bias panel.

#include "screens/panels/StatusIndicator.h"

class BiasLevelIndicator : public StatusIndicator {
public:
    void attachSources() override;
    void detachSources() override;
    void draw(plat::DrawContext& dc, const plat::Rect& rc) override;

protected:
    bool hasTap() const override { return true; }
    void tap() override { showPanel(144); }
};
