#pragma once
// The line-audio level: the peak of the newest captured buffer, limited to 128, as a red bar of
// peak / 128 of the width on white inside a sunken edge. It observes the audio input on the UI-thread
// list and keeps the peak it was told of.

#include "core/audio/AudioInput.h"
#include "core/model/Observer.h"
#include "ui/BufferedWnd.h"

#include <cstdint>

class AudioLevelBar : public BufferedWnd, public Observer {
public:
    static constexpr plat::ColorRef kBar = 0x0000FF;
    static constexpr std::uint32_t kFullScale = 128;

    void attachTo(AudioInput& input);
    void detachFrom(AudioInput& input);
    void refresh();
    void setPeak(std::uint32_t peak);
    std::uint32_t peak() const { return peak_; }
    // The bar's length inside an inner width.
    static int barLength(std::uint32_t peak, int innerWidth);

    void update(std::int32_t eventId) override;
    void draw(plat::DrawContext& dc, const plat::Rect& rect) override;

private:
    const AudioInput* input_ = nullptr;
    std::uint32_t peak_ = 0;
};
