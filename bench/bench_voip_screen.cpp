// The VoIP analyzer screen's refresh cost: a QuickScan replay of 1,000,000 frames of six RTP streams
// through the capture worker alone (headless) and with the screen shown, its lists and graph brought up
// to date by its timer on the UI thread while the worker runs. The counters give both frame rates and
// their ratio (aim: at least 0.8), with the stream list shown and with the packet list shown.
#include "bench/BenchGui.h"
#include "bench/BenchSmoke.h"
#include "bench/BenchVoipScreen.h"
#include "platform/gui/GuiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/Surface.h"
#include "screens/manual/voip/DlgManualVoIPPlus.h"
#include "ui/AppFonts.h"
#include "voip/PcapFileChoice.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {

using benchgui::app;

using benchvoip::NullScreen;

constexpr std::uint32_t kFrames = 1000000;

// Six RTP streams of 50 packets a second each, a little apart.
std::filesystem::path capture() {
    return benchvoip::rtpCapture("vorne_bench_voip_screen_rtp_1m_v2", kFrames);
}

double headlessRate(const std::filesystem::path& file) {
    voip::VoipTables tables;
    voip::VoipOptions options;
    NullScreen screen;
    voip::PcapReader reader;
    voip::VoipCaptureWorker worker(tables, options, screen);
    options.quickScan = options.replaying = options.receiving = true;
    reader.open(file);
    worker.setReader(&reader);
    const auto start = std::chrono::steady_clock::now();
    worker.run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return tables.read([](const voip::VoipTables& t) { return t.packetsSeen; }) / seconds;
}

double screenRate(DlgManualVoIPPlus& screen, const std::filesystem::path& file) {
    voip::PcapFileChoice::instance().choose(file.string());
    screen.options().quickScan = true;
    const auto start = std::chrono::steady_clock::now();
    screen.sendMessage(plat::WM_COMMAND, plat::makeWParam(VoipTemplates::kLoadFileId, plat::BN_CLICKED), 0);
    // Until the screen has taken the run's end (a press before that would stop the replay instead).
    // The UI thread sleeps between events as in the program (its timer wakes it), never spinning.
    while (screen.workerActive() || screen.options().replaying)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    QApplication::processEvents();
    return screen.tables().read([](const voip::VoipTables& t) { return t.packetsSeen; }) / seconds;
}

void BM_ScreenShownAgainstHeadless(benchmark::State& state) {
    app();
    plat::GuiBridge bridge;
    AppFonts::create();
    plat::Surface::widget();
    const auto file = capture();
    DlgManualVoIPPlus screen(nullptr);
    screen.create();
    screen.show();
    screen.reset();
    QApplication::processEvents();
    if (state.range(0) == 1)
        screen.sendMessage(plat::WM_COMMAND, plat::makeWParam(VoipTemplates::kPacketListRadioId, plat::BN_CLICKED), 0);
    double headless = 0, shown = 0;
    for (auto _ : state) {
        headless = headlessRate(file);
        shown = screenRate(screen, file);
    }
    state.counters["headless_frames/s"] = headless;
    state.counters["shown_frames/s"] = shown;
    state.counters["ratio"] = headless > 0 ? shown / headless : 0.0;
    screen.screenChangeAllowed();
    screen.hide();
    screen.destroyWindow();
}
// 0: the stream list shown; 1: the packet list shown.
BENCHMARK(BM_ScreenShownAgainstHeadless)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(benchsmoke::iterations(3))
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
