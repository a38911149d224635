#pragma once
// The local date and time, redrawn every second while the panel is shown.

#include "screens/panels/StatusIndicator.h"

class ClockIndicator : public StatusIndicator {
public:
    static constexpr unsigned kTimerId = 1;
    static constexpr std::int32_t kTickEvent = 47;
    void attachSources() override;
    void detachSources() override;
    void onTimer(unsigned timerId) override;
    void draw(plat::DrawContext& dc, const plat::Rect& rc) override;
};
