#pragma once
// BIAS: the line bias off, static DC or AC sine; a tap opens the line-bias panel.

#include "screens/panels/StatusIndicator.h"

class BiasModeIndicator : public StatusIndicator {
public:
    void attachSources() override;
    void detachSources() override;
    void draw(plat::DrawContext& dc, const plat::Rect& rc) override;

protected:
    bool hasTap() const override { return true; }
    void tap() override { showPanel(144); }
};
