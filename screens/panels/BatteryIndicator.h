#pragma once
// BAT: the battery level as a red, yellow and green bar, "C" while charging, "A" on mains, and the
// level in a colour by its band; an empty bar and no level until the board first reports its power.

#include "screens/panels/StatusIndicator.h"

class BatteryIndicator : public StatusIndicator {
public:
    void attachSources() override;
    void detachSources() override;
    void draw(plat::DrawContext& dc, const plat::Rect& rc) override;
};
