/*
 * Shows the audio input's peak as a bar. attachTo registers the bar as an observer and reads the
 * current peak at once, each update reads it again through refresh, and draw paints the stored
 * value.
 */
#include "screens/manual/audio/AudioLevelBar.h"

#include "platform/gui/DrawContext.h"

#include <algorithm>

void AudioLevelBar::attachTo(AudioInput& input) {
    input_ = &input;
    input.attach(this, 2, 1);
    refresh();
}

void AudioLevelBar::detachFrom(AudioInput& input) {
    input.detach(this);
    input_ = nullptr;
}

void AudioLevelBar::refresh() {
    // With no input attached, the stored peak stays as it is.
    if (input_) setPeak(input_->getPeak());
}

void AudioLevelBar::setPeak(std::uint32_t peak) {
    peak_ = std::min(peak, kFullScale);
    // A peak set before the window exists is kept, and draw uses it once the window is painted.
    if (exists()) invalidate(false);
}

int AudioLevelBar::barLength(std::uint32_t peak, int innerWidth) {
    if (innerWidth <= 0) return 0;
    // Example: a peak of 64 in a 100-pixel inner width gives 64 * 100 / 128 = 50 pixels; any peak
    // above 128 fills the width.
    return static_cast<int>(std::min(peak, kFullScale)) * innerWidth / static_cast<int>(kFullScale);
}

void AudioLevelBar::update(std::int32_t) {
    refresh();
}

void AudioLevelBar::draw(plat::DrawContext& dc, const plat::Rect& rect) {
    // The sunken edge: dark grey above and left, white below and right.
    dc.fillSolidRect(rect, 0xFFFFFF);
    dc.setPen(0x808080);
    dc.moveTo(rect.left, rect.bottom - 1);
    dc.lineTo(rect.left, rect.top);
    dc.lineTo(rect.right - 1, rect.top);
    dc.setPen(0x404040);
    dc.moveTo(rect.left + 1, rect.bottom - 2);
    dc.lineTo(rect.left + 1, rect.top + 1);
    dc.lineTo(rect.right - 2, rect.top + 1);
    // The inner area leaves out the two edge lines at the top and left, and one pixel at the right
    // and bottom.
    const plat::Rect inner{rect.left + 2, rect.top + 2, rect.right - 1, rect.bottom - 1};
    plat::Rect bar = inner;
    bar.right = inner.left + barLength(peak_, inner.width());
    if (bar.right > bar.left) dc.fillSolidRect(bar, kBar);
}
