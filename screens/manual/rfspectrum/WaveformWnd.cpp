/*
 * Each paint draws the audio input's newest buffer, a grid and a centre cross, with the background
 * showing whether a test runs; update() only invalidates.
 */
#include "screens/manual/rfspectrum/WaveformWnd.h"

#include "ui/ShellSettings.h"

#include <algorithm>
#include <vector>

void WaveformWnd::draw(plat::DrawContext& dc, const plat::Rect& client) {
    const bool running = ShellSettings::instance().testRunning.get() != 0;
    dc.fillSolidRect(client, running ? kRunning : kIdle);
    dc.setNullBrush();
    dc.setPen(0x000000);
    dc.rectangle(client);
    const plat::Rect area{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    dc.setPen(kGrid);
    for (int x = area.left; x < area.right; x += 8) {
        dc.moveTo(x, area.top);
        dc.lineTo(x, area.bottom);
    }
    for (int y = area.top; y < area.bottom; y += 8) {
        dc.moveTo(area.left, y);
        dc.lineTo(area.right, y);
    }
    dc.setPen(0x000000);
    const int midX = area.left + area.width() / 2, midY = area.top + area.height() / 2;
    dc.moveTo(area.left, midY);
    dc.lineTo(area.right, midY);
    dc.moveTo(midX, area.top);
    dc.lineTo(midX, area.bottom);

    const std::vector<std::uint8_t> samples = audio_.buffer();
    const int width = area.width(), height = area.height();
    // Draws at most one sample per pixel column; samples beyond the width are not drawn.
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(width, 0)), samples.size());
    // The spread below divides by n-1, so it needs at least two samples.
    if (n < 2 || height < 1) return;
    dc.setPen(kSamples);
    for (std::size_t i = 0; i < n; ++i) {
        // Spreads the samples across the width: sample 0 lands on area.left and sample n-1 on
        // area.left+width-1.
        const int x = area.left + static_cast<int>(i * static_cast<std::size_t>(width - 1) / (n - 1));
        // Higher samples are drawn higher. With height 100, sample 128 gives top+50, and sample 0
        // gives top+100, which clamps to bottom-1.
        const int y = std::clamp(area.top + (256 - samples[i]) * height / 256, area.top, area.bottom - 1);
        if (i == 0)
            dc.moveTo(x, y);
        else
            dc.lineTo(x, y);
    }
}

void WaveformWnd::update(std::int32_t) {
    if (exists()) invalidate(false);
}
