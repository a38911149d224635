#include "screens/manual/fdr/DrawFdrTrace.h"

#include "passes/fdr/FdrTracePath.h"
#include "passes/fdr/FdrView.h"
#include "ui/ShellSettings.h"

void drawFdrTrace(plat::DrawContext& dc, const plat::Rect& rect, const double* values, std::size_t count,
                  double min, double max, int first, int last) {
    const bool smoothing = ShellSettings::instance().traceDrawing.get() != 0;
    const auto points = FdrTracePath::points({rect.left, rect.top, rect.right, rect.bottom}, values, count, min,
                                             max, first, last, FdrView::kHighest, smoothing);
    if (points.empty()) return;
    dc.moveTo(points.front().x, points.front().y);
    if (points.size() == 1) {
        dc.lineTo(points.front().x + 1, points.front().y); // one position: one pixel
        return;
    }
    for (std::size_t i = 1; i < points.size(); ++i)
        dc.lineTo(points[i].x, points[i].y);
}
