#pragma once
// The waveform of the newest captured line-audio buffer on a light grey grid of 10-pixel cells with a
// black centre line. It observes the audio input on the UI-thread list and copies the samples when it
// is told of a buffer, so it always paints from its own copy, never from a buffer handed back.

#include "core/audio/AudioInput.h"
#include "core/model/Observer.h"
#include "ui/BufferedWnd.h"

#include <cstdint>
#include <vector>

class AudioLevelBar;

class AudioWaveformView : public BufferedWnd, public Observer {
public:
    static constexpr int kCell = 10;
    static constexpr int kBorder = 4;
    static constexpr plat::ColorRef kGrid = 0xC0C0C0;
    static constexpr plat::ColorRef kBackground = 0xFFFFFF;
    static constexpr plat::ColorRef kTrace = 0x800000;

    void attachTo(AudioInput& input);
    void detachFrom(AudioInput& input);
    // Takes a copy of the input's newest buffer and repaints.
    void takeSamples(const AudioInput& input);
    void takeSamples(std::vector<std::uint8_t> samples);
    const std::vector<std::uint8_t>& samples() const { return samples_; }

    // The size of a view over a resource size: whole 10-pixel cells plus the border, `even` cells
    // across rounded up and down rounded down to an even count.
    static int cellsAcross(int pixels);
    static int cellsDown(int pixels);

    // Resizes the view to its cells plus the border and places the level bar 25 pixels below the
    // bottom the view had, as wide as the view.
    void fitToCells(plat::Window& level);

    void update(std::int32_t eventId) override;
    void draw(plat::DrawContext& dc, const plat::Rect& rect) override;

private:
    const AudioInput* input_ = nullptr;
    std::vector<std::uint8_t> samples_;
};
