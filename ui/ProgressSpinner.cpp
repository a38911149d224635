/*
 * Animates the busy bar: the 500 ms timer steps the frame, and draw lights the segments that
 * litSegments picks for it, in brighter blue towards the head.
 */
#include "ui/ProgressSpinner.h"

std::vector<ProgressSpinner::Lit> ProgressSpinner::litSegments(int frame) {
    std::vector<Lit> lit;
    frame %= kFrames;
    // Frame 0 lights only the head, at segment 0; frame 19 lights 14..19. Frame 20 puts the head
    // at 19, with the rest past the end. Frame 39 runs from the tail at 5 down to the head at 0.
    for (int k = 0; k < kRun; ++k) {
        // k = 0 is the tail. Going right the tail trails on the left, coming back on the right.
        const int segment =
            frame < kSegments ? frame - (kRun - 1) + k : (kFrames - 1 - frame) + (kRun - 1) - k;
        if (segment >= 0 && segment < kSegments) lit.push_back({segment, k});
    }
    return lit;
}

void ProgressSpinner::start() {
    frame_ = 0;
    setTimer(kTimerId, kPeriodMs);
}

void ProgressSpinner::onTimer(unsigned timerId) {
    if (timerId != kTimerId) return;
    frame_ = (frame_ + 1) % kFrames;
    invalidate(false);
}

void ProgressSpinner::draw(plat::DrawContext& dc, const plat::Rect& rect) {
    dc.fillSolidRect(rect, 0x400010);
    dc.gradientFillRect(rect, 0x200008, 0x400010);
    const int w = rect.width();
    // A width of 430 gives pitch 21 and margin 5, which centres the 20 segments with 1-pixel gaps
    // between them.
    const int p = pitch(w);
    const int m = margin(w);
    for (const Lit& l : litSegments(frame_)) {
        const int c = kBlue[static_cast<std::size_t>(l.shade)];
        const plat::Rect seg{rect.left + m + l.segment * p, rect.top + 2,
                             rect.left + m + l.segment * p + kSegmentWidth, rect.bottom - 2};
        dc.gradientFillRect(seg, plat::rgb(16, 0, c), plat::rgb(8, 0, c / 2));
    }
}
