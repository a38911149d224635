#pragma once
// The balanced pairs, one line of two wire boxes each; an empty field without any. A tap opens the
// define-connection panel.

#include "screens/panels/StatusIndicator.h"

class BalancedPairsIndicator : public StatusIndicator {
public:
    void attachSources() override;
    void detachSources() override;
    void draw(plat::DrawContext& dc, const plat::Rect& rc) override;

protected:
    bool hasTap() const override { return true; }
    void tap() override { showPanel(207); }
};
