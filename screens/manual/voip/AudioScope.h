#pragma once
// The audio scope of the played stream (static 1065): a white field with a light grey grid every 10
// pixels, a black centre cross and the samples' trace in red.

#include "ui/BufferedWnd.h"
#include "voip/AudioScopeTrace.h"

class AudioScope : public BufferedWnd {
public:
    static constexpr plat::ColorRef kBackground = 0xFFFFFF, kGrid = 0xE0E0E0, kCross = 0x000000,
                                    kTrace = 0x0000CC, kEdge = 0x808080;
    static constexpr int kSquare = 10;

    void setTrace(const voip::AudioScopeTrace& trace) { trace_ = trace; }
    const voip::AudioScopeTrace& trace() const { return trace_; }
    // The size inside the frame of the template's item: whole 10-pixel squares, an even number of them
    // down, plus the 4-pixel edge.
    static plat::Rect fitted(const plat::Rect& frame);

    void draw(plat::DrawContext& dc, const plat::Rect& rect) override;

private:
    voip::AudioScopeTrace trace_;
};
