#pragma once
// GAIN: the analog front end's level as a bar; a tap opens the audio panel.

#include "screens/panels/StatusIndicator.h"

class GainIndicator : public StatusIndicator {
public:
    void attachSources() override;
    void detachSources() override;
    void draw(plat::DrawContext& dc, const plat::Rect& rc) override;

protected:
    bool hasTap() const override { return true; }
    void tap() override { showPanel(165); }
};
