#pragma once
// DIGITAL: "On" while the speaker plays the digital decoder; a tap opens the digital audio panel.

#include "screens/panels/StatusIndicator.h"

class DigitalDecodeIndicator : public StatusIndicator {
public:
    void attachSources() override;
    void detachSources() override;
    void draw(plat::DrawContext& dc, const plat::Rect& rc) override;

protected:
    bool hasTap() const override { return true; }
    void tap() override { showPanel(204); }
};
