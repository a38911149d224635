#pragma once
// JOB: the open job's file name and drive; a tap acts as the Job tab.

#include "screens/panels/StatusIndicator.h"

class JobIndicator : public StatusIndicator {
public:
    void attachSources() override;
    void detachSources() override;
    void draw(plat::DrawContext& dc, const plat::Rect& rc) override;

protected:
    bool hasTap() const override { return true; }
    void tap() override;
};
