#pragma once
// The progress dialog's busy bar: twenty segments with a run of six lit ones whose head sweeps right
// and back once every 40 frames; the frame advances on each tick of timer 1.

#include "ui/BufferedWnd.h"

#include <array>

class ProgressSpinner : public BufferedWnd {
public:
    static constexpr int kSegments = 20;
    static constexpr int kFrames = 40;
    static constexpr int kRun = 6;
    static constexpr int kSegmentWidth = 20;
    static constexpr unsigned kTimerId = 1;
    static constexpr unsigned kPeriodMs = 500;
    static constexpr std::array<int, kRun> kBlue{94, 124, 154, 184, 214, 244}; // tail to head

    struct Lit {
        int segment;
        int shade; // index into kBlue
    };

    static int pitch(int clientWidth) { return (clientWidth - 4) / kSegments; }
    static int margin(int clientWidth) {
        return ((clientWidth - 4) - kSegments * pitch(clientWidth)) / 2 + 2;
    }
    // The lit segments of a frame, tail first, leaving out those beyond either end.
    static std::vector<Lit> litSegments(int frame);

    int frame() const { return frame_; }
    void setFrame(int frame) { frame_ = frame % kFrames; }
    void start();
    void onTimer(unsigned timerId) override;
    void draw(plat::DrawContext& dc, const plat::Rect& rect) override;

private:
    int frame_ = 0;
};
