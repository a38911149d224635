#include "screens/manual/fdr/DrawFdrTrace.h"

#include "passes/fdr/FdrTracePath.h"
#include "passes/fdr/FdrView.h"
#include "ui/ShellSettings.h"

#include <vector>

void drawFdrTrace(plat::DrawContext& dc, const plat::Rect& rect, const double* values, std::size_t count,
                  double min, double max, int first, int last) {
    const bool smoothing = ShellSettings::instance().traceDrawing.get() != 0;
    const auto points = FdrTracePath::points({rect.left, rect.top, rect.right, rect.bottom}, values, count, min,
                                             max, first, last, FdrView::kHighest, smoothing);
    if (points.empty()) return;
    if (points.size() == 1) {
        dc.moveTo(points.front().x, points.front().y);
        dc.lineTo(points.front().x + 1, points.front().y); // one position: one pixel
        return;
    }
    // One polyline, as the RF graph draws its traces: a chain of lines costs a pen set-up a segment.
    std::vector<plat::Point> trace;
    trace.reserve(points.size());
    for (const auto& p : points)
        trace.push_back({p.x, p.y});
    dc.polyline(trace);
}
