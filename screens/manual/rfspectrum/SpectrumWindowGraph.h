#pragma once
// The analyze graph of the RF spectrum screens: the receiver's 1,024-point block over the view
// (RfRanges' view range) with the view's end labels, the window's centre as the marker when it lies in
// the view, and the overview strip of the whole window with the view marked. The pointer moves the
// marker (the window's centre follows), or (pressed in the strip) the view.

#include "core/boards/analog/RfSpectrumResult.h"
#include "core/model/Observer.h"
#include "ui/BufferedWnd.h"

#include <functional>

class SpectrumWindowGraph : public BufferedWnd, public Observer {
public:
    explicit SpectrumWindowGraph(const RfSpectrumResult& result) : result_(result) {}
    void setActive(std::function<bool()> active) { active_ = std::move(active); }

    void draw(plat::DrawContext& dc, const plat::Rect& rect) override;
    void onLButtonDown(plat::Point p) override;
    void onMouseMove(plat::Point p) override;
    void onLButtonUp(plat::Point p) override;
    void trackPoint(int x);

    void update(std::int32_t eventId) override;

private:
    const RfSpectrumResult& result_;
    std::function<bool()> active_;
    bool panning_ = false;
};
