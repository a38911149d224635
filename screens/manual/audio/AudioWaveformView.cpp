/*
 * Paints the newest audio buffer as a trace over a grid, and sizes itself to whole grid cells. The
 * view keeps a pointer to the input it observes, so update can pull that input's buffer and store
 * its own copy before it repaints. fitToCells uses cellsAcross and cellsDown to size the view,
 * then places the level bar under it.
 */
#include "screens/manual/audio/AudioWaveformView.h"

#include "platform/gui/DrawContext.h"

#include <algorithm>

void AudioWaveformView::attachTo(AudioInput& input) {
    input_ = &input;
    // input_ is remembered so that update, which gets only an event id, can fetch the buffer from
    // this input.
    input.attach(this, 2, 1);
}

void AudioWaveformView::detachFrom(AudioInput& input) {
    input.detach(this);
    input_ = nullptr;
}

void AudioWaveformView::takeSamples(const AudioInput& input) {
    takeSamples(input.buffer());
}

void AudioWaveformView::takeSamples(std::vector<std::uint8_t> samples) {
    samples_ = std::move(samples);
    // A repaint is requested only when the window exists, so samples can be stored before the view
    // is created.
    if (exists()) invalidate(false);
}

void AudioWaveformView::update(std::int32_t) {
    if (input_) takeSamples(*input_);
}

int AudioWaveformView::cellsAcross(int pixels) {
    // Example: 97 pixels gives (97 - 4) / 10 = 9 cells, rounded up to 10. Widths smaller than the
    // border clamp to 0 cells.
    const int cells = std::max(0, (pixels - kBorder) / kCell);
    return cells + (cells % 2);
}

int AudioWaveformView::cellsDown(int pixels) {
    const int cells = std::max(0, (pixels - kBorder) / kCell);
    // Example: 97 pixels gives 9 cells, rounded down to 8; 107 pixels gives 10, which is already
    // even.
    return cells - (cells % 2);
}

void AudioWaveformView::fitToCells(plat::Window& level) {
    if (!exists()) return;
    const plat::Rect r = windowRect();
    // Example: 10 cells across give 10 * 10 + 4 = 104 pixels.
    const int width = cellsAcross(r.width()) * kCell + kBorder;
    moveWindow(plat::Rect::fromXywh(r.left, r.top, width, cellsDown(r.height()) * kCell + kBorder));
    if (level.exists())
        level.moveWindow(plat::Rect::fromXywh(r.left, r.bottom + 25, width, level.windowRect().height()));
}

void AudioWaveformView::draw(plat::DrawContext& dc, const plat::Rect& rect) {
    dc.fillSolidRect(rect, parentBackground());
    // The inner area is inset by half the border, 2 pixels, on each side, leaving the parent's
    // background showing around it.
    const plat::Rect inner{rect.left + kBorder / 2, rect.top + kBorder / 2, rect.right - kBorder / 2,
                           rect.bottom - kBorder / 2};
    dc.fillSolidRect(inner, kBackground);
    dc.setPen(kGrid);
    for (int x = inner.left; x <= inner.right; x += kCell) {
        dc.moveTo(x, inner.top);
        dc.lineTo(x, inner.bottom);
    }
    for (int y = inner.top; y <= inner.bottom; y += kCell) {
        dc.moveTo(inner.left, y);
        dc.lineTo(inner.right, y);
    }
    const int middle = (inner.top + inner.bottom) / 2;
    dc.setPen(0x000000);
    dc.moveTo(inner.left, middle);
    dc.lineTo(inner.right, middle);
    // With no samples, or an inner area too narrow for a line, only the grid and the centre line
    // are drawn.
    if (samples_.empty() || inner.width() <= 1) return;
    // One point per pixel across; the sample's distance from 128 over half the height.
    dc.setPen(kTrace, 1);
    const int half = inner.height() / 2;
    const auto n = static_cast<int>(samples_.size());
    for (int x = 0; x < inner.width(); ++x) {
        // Maps each pixel column to a sample, so i stays below n. Example: a width of 200 and 400
        // samples give x = 50, i = 100.
        const int i = x * n / inner.width();
        // A sample of 128 lies on the middle line. A sample of 0 lands half the height below the
        // middle; 255 lands 127/128 of half the height above it.
        const int y = middle - (static_cast<int>(samples_[static_cast<std::size_t>(i)]) - 128) * half / 128;
        if (x == 0)
            dc.moveTo(inner.left, y);
        else
            dc.lineTo(inner.left + x, y);
    }
}
