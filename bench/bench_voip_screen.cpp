// The VoIP analyzer screen's refresh cost: a QuickScan replay of 1,000,000 frames of six RTP streams
// through the capture worker alone (headless) and with the screen shown, its lists and graph brought up
// to date by its timer on the UI thread while the worker runs. The counters give both frame rates and
// their ratio (aim: at least 0.8), with the stream list shown and with the packet list shown. After each
// run the bench checks that the screen listed what it was given, and stops with a message when not: the
// capture's six streams in the stream list (with the packet list shown, once the operator turns to the
// stream list: the screen fills only the list it shows) and, with the packet list shown, its lines.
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
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

using benchgui::app;

using benchvoip::NullScreen;

constexpr std::uint32_t kFrames = 1000000;
constexpr int kStreams = 6;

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

// Stops the bench with the message when the check fails.
void check(bool ok, const char* message, int count) {
    if (ok) return;
    std::fprintf(stderr, "bench_voip_screen: %s (%d listed)\n", message, count);
    std::abort();
}

void click(DlgManualVoIPPlus& screen, int id) {
    screen.sendMessage(plat::WM_COMMAND, plat::makeWParam(id, plat::BN_CLICKED), 0);
    QApplication::processEvents();
}

// After a run: the capture's streams are in the stream list, and with the packet list shown its lines
// are there too (the last of the worker's packet-list ring). The lists' counts in `streams` and `lines`.
void checkListed(DlgManualVoIPPlus& screen, bool packetListShown, int& streams, int& lines) {
    lines = screen.packetList().getItemCount();
    if (packetListShown) {
        check(lines > 0, "the packet list holds no lines", lines);
        click(screen, VoipTemplates::kStreamsRadioId);
    }
    streams = screen.streamList().getItemCount();
    check(streams == kStreams, "the stream list does not hold the capture's six streams", streams);
    if (packetListShown) click(screen, VoipTemplates::kPacketListRadioId);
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
        screen.sendMessage(plat::WM_COMMAND,
                           plat::makeWParam(VoipTemplates::kPacketListRadioId, plat::BN_CLICKED), 0);
    const bool packetListShown = state.range(0) == 1;
    double headless = 0, shown = 0;
    int streams = 0, lines = 0;
    for (auto _ : state) {
        headless = headlessRate(file);
        shown = screenRate(screen, file);
        state.PauseTiming();
        checkListed(screen, packetListShown, streams, lines);
        state.ResumeTiming();
    }
    state.counters["streams_listed"] = streams;
    state.counters["packet_lines_listed"] = lines;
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
