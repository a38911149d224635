#pragma once
// Wires 1-8 of both leads: the selected wire of each lead, the available and the missing wires; a
// tap opens the connection panel.

#include "screens/panels/StatusIndicator.h"

class WireGridIndicator : public StatusIndicator {
public:
    void attachSources() override;
    void detachSources() override;
    void draw(plat::DrawContext& dc, const plat::Rect& rc) override;

protected:
    bool hasTap() const override { return true; }
    void tap() override { showPanel(145); }
};
