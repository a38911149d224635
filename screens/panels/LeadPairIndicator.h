#pragma once
// The two leads as capacitor-like symbols, left the primary and right the secondary, marked when the
// lead has no wire; a tap opens the connection panel.

#include "screens/panels/StatusIndicator.h"

class LeadPairIndicator : public StatusIndicator {
public:
    void attachSources() override;
    void detachSources() override;
    void draw(plat::DrawContext& dc, const plat::Rect& rc) override;

protected:
    bool hasTap() const override { return true; }
    void tap() override { showPanel(145); }
};
