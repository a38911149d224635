#pragma once
// The RF spectrum screens' audio waveform: the newest buffer of the audio input (8-bit samples) in red
// over an 8-pixel grid with a cross through the middle, on white while a test runs, else pale beige,
// with a flat 1-pixel border.

#include "core/audio/AudioInput.h"
#include "core/model/Observer.h"
#include "ui/BufferedWnd.h"

#include <functional>

class WaveformWnd : public BufferedWnd, public Observer {
public:
    static constexpr plat::ColorRef kRunning = 0xFFFFFF, kIdle = 0xD0E0E0, kSamples = 0x0000CC, kGrid = 0xD0D0D0;

    explicit WaveformWnd(const AudioInput& audio) : audio_(audio) {}
    void draw(plat::DrawContext& dc, const plat::Rect& rect) override;
    void update(std::int32_t eventId) override;

private:
    const AudioInput& audio_;
};
