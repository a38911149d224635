#pragma once
// A side panel's slider: the operator's moves call the panel back with the slider's own position, never
// the position a scroll message carries (which is 0 for the line and page codes). A touch gives it the
// focus, so the knob moves the slider last touched.

#include "ui/NotifySlider.h"

#include <functional>
#include <utility>

class PanelSlider : public NotifySlider {
public:
    PanelSlider() { setTouchFocus(true); }
    void onMoved(std::function<void(int)> handler) { handler_ = std::move(handler); }
    void onPositionChanged(int code, int position) override;

private:
    std::function<void(int)> handler_;
};
