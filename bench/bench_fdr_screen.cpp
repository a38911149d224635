// The FDR plot's traces drawn through the device context as the screen draws them (drawFdrTrace: the
// trace's points from its 256 values, one polyline with the trace's pen), 28 traces over a 517 x 236
// plot, against a true floor: the same points drawn as one QPainter polyline each with the pen set
// once, on the same image. Smoothing on and off (the trace drawing setting). The ratio is given as the
// ratio of the totals and, per iteration, its min, median and max.
#include "bench/BenchGui.h"
#include "bench/BenchReference.h"
#include "passes/fdr/FdrTracePath.h"
#include "passes/fdr/FdrView.h"
#include "platform/gui/DrawContext.h"
#include "screens/manual/fdr/DrawFdrTrace.h"
#include "ui/ShellSettings.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kWidth = 517, kHeight = 236, kTraces = 28, kValues = 256;
const plat::Rect kArea{0, 28, kWidth, kHeight - 8};

std::vector<std::vector<double>> traces() {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<std::vector<double>> all(kTraces, std::vector<double>(kValues));
    for (auto& t : all)
        for (double& v : t)
            v = value(random);
    return all;
}

void BM_FdrTracesThroughTheDrawContext(benchmark::State& state) {
    benchgui::app();
    const bool smoothing = state.range(0) != 0;
    ShellSettings::instance().traceDrawing.set(smoothing ? 1 : 0, 0);
    const auto all = traces();
    std::vector<std::vector<QPoint>> points;
    for (const auto& t : all) {
        points.emplace_back();
        for (const FdrPoint& p :
             FdrTracePath::points({kArea.left, kArea.top, kArea.right, kArea.bottom}, t.data(), t.size(),
                                  -1.0, 1.0, 0, FdrView::kHighest, FdrView::kHighest, smoothing))
            points.back().emplace_back(p.x, p.y);
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    double ours = 0, floor = 0;
    std::vector<double> ratios;
    for (auto _ : state) {
        image.fill(Qt::black);
        auto start = benchref::Clock::now();
        {
            plat::DrawContext dc(&image);
            for (std::size_t i = 0; i < all.size(); ++i) {
                dc.setPen(static_cast<plat::ColorRef>(0x00FF00 + i));
                drawFdrTrace(dc, kArea, all[i].data(), all[i].size(), -1.0, 1.0, 0, FdrView::kHighest);
            }
            dc.flush();
        }
        const double one = benchref::secondsSince(start);
        image.fill(Qt::black);
        start = benchref::Clock::now();
        {
            QPainter painter(&image);
            for (std::size_t i = 0; i < points.size(); ++i) {
                QPen pen(QColor(0, 255, static_cast<int>(i)));
                pen.setCapStyle(Qt::FlatCap);
                painter.setPen(pen);
                painter.drawPolyline(points[i].data(), static_cast<int>(points[i].size()));
            }
        }
        const double ref = benchref::secondsSince(start);
        ours += one;
        floor += ref;
        ratios.push_back(one / ref);
    }
    const double n = static_cast<double>(state.iterations());
    benchref::report(state, "traces_ms", 1000 * ours / n, "qt_polyline_ms", 1000 * floor / n);
    benchref::reportSpread(state, "ratio", ratios);
    ShellSettings::instance().traceDrawing.set(0, 0);
}
BENCHMARK(BM_FdrTracesThroughTheDrawContext)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("smoothing")
    ->Unit(benchmark::kMillisecond);

} // namespace
