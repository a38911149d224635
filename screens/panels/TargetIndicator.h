#pragma once
// TARGET: the sequence's target, else the current target. A tap opens Location and Target Mapping
// while a job is open.

#include "screens/panels/StatusIndicator.h"

class TargetIndicator : public StatusIndicator {
public:
    void attachSources() override;
    void detachSources() override;
    void draw(plat::DrawContext& dc, const plat::Rect& rc) override;

protected:
    bool hasTap() const override { return true; }
    void tap() override;
};
