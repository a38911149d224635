// A trace of the RF spectrum graph drawn through the device context: 28 traces of one point per pixel
// column across a 517 x 236 graph (each column the largest of the 16 random samples it covers), as one polyline each (stroke 1) or as a chain of lineTo calls
// (stroke 0), against a true floor: the same points drawn as one QPainter polyline
// each with the pen set once, on the same image.
#include "bench/BenchGui.h"
#include "bench/BenchReference.h"
#include "platform/gui/DrawContext.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 517, kHeight = 236, kTraces = 28;

std::vector<std::vector<plat::Point>> traces() {
    std::mt19937 random(7);
    std::vector<std::vector<plat::Point>> all(kTraces);
    for (auto& t : all)
        for (int x = 2; x < kWidth - 2; ++x)
        {
            // As the graph draws a stored record: each column the largest of the 16 samples it covers.
            unsigned highest = 0;
            for (int k = 0; k < 16; ++k)
                highest = std::max(highest, static_cast<unsigned>(random() % 160));
            t.push_back({x, kHeight - 30 - static_cast<int>(highest) * (kHeight - 40) / 160});
        }
    return all;
}

void BM_TracesThroughTheDrawContext(benchmark::State& state) {
    benchgui::app();
    const auto all = traces();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    double ours = 0;
    for (auto _ : state) {
        image.fill(Qt::black);
        const auto start = benchref::Clock::now();
        plat::DrawContext dc(&image);
        for (std::size_t i = 0; i < all.size(); ++i) {
            dc.setPen(static_cast<plat::ColorRef>(0x00FF00 + i), 1);
            if (state.range(0) != 0) {
                dc.polyline(all[i]);
                continue;
            }
            dc.moveTo(all[i].front().x, all[i].front().y);
            for (const plat::Point& p : all[i])
                dc.lineTo(p.x, p.y);
        }
        dc.flush();
        ours += benchref::secondsSince(start);
    }
    double floor = 0;
    for (std::int64_t k = 0; k < state.iterations(); ++k) {
        image.fill(Qt::black);
        const auto start = benchref::Clock::now();
        QPainter painter(&image);
        for (std::size_t i = 0; i < all.size(); ++i) {
            std::vector<QPoint> points;
            points.reserve(all[i].size());
            for (const plat::Point& p : all[i])
                points.emplace_back(p.x, p.y);
            QPen pen(QColor(0, 255, static_cast<int>(i)));
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawPolyline(points.data(), static_cast<int>(points.size()));
        }
        painter.end();
        floor += benchref::secondsSince(start);
    }
    const double n = static_cast<double>(state.iterations());
    benchref::report(state, "traces_ms", 1000 * ours / n, "qt_polyline_ms", 1000 * floor / n);
}
BENCHMARK(BM_TracesThroughTheDrawContext)->Arg(0)->Arg(1)->ArgName("stroke")->Unit(benchmark::kMillisecond);

} // namespace
