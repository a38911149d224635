#pragma once
// PHONE: the short name of the current phone system; a tap opens the digital audio panel.

#include "screens/panels/StatusIndicator.h"

class PhoneSystemIndicator : public StatusIndicator {
public:
    void attachSources() override;
    void detachSources() override;
    void draw(plat::DrawContext& dc, const plat::Rect& rc) override;

protected:
    bool hasTap() const override { return true; }
    void tap() override { showPanel(204); }
};
