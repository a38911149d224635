#pragma once
// SEQ: the sequence's name; a tap opens the Sequence page.

#include "screens/panels/StatusIndicator.h"

class SequenceNameIndicator : public StatusIndicator {
public:
    void attachSources() override;
    void detachSources() override;
    void draw(plat::DrawContext& dc, const plat::Rect& rc) override;

protected:
    bool hasTap() const override { return true; }
    void tap() override { showPanel(227); }
};
