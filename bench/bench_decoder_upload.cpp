// Decoder upload of a 160 KB file to the simulated PBX board over a line paced at 115200 baud, as a
// ratio to the time the line needs for the file's bytes alone (10 bits a byte). The blocks' framing
// and one acknowledged round trip per block make up the rest; the restart after the file is timed
// apart.

#include "core/boards/pbx/DecoderUpload.h"
#include "core/boards/pbx/PbxAudioMode.h"
#include "core/boards/pbx/PbxChannelSelect.h"
#include "core/boards/pbx/PbxFileUpload.h"
#include "core/boards/analog/PbxResetControl.h"
#include "core/boards/pbx/PhoneSystemTable.h"
#include "core/comm/AnalogPbxComm.h"
#include "core/comm/SerialPortMap.h"
#include "sim/Simulator.h"

#include "platform/base/DeviceFileSystem.h"

#include "bench/BenchSmoke.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::size_t kFileBytes = benchsmoke::pick<std::size_t>(160 * 1024, 16 * 1024);
// At 10 bits a byte and 115200 baud, each byte takes about 86.8 µs, so the 163840-byte file needs
// 163840 × 10 / 115200 ≈ 14.22 s of line time.
constexpr double kByteSeconds = 10.0 / 115200.0;

// Creates a device file system in a temporary directory, makes it the current one for as long as
// this object lives, and writes the upload file into it; the destructor undoes both.
struct DeviceRoot {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vorne-bench-upload-" + std::to_string(::getpid()));
    DeviceRoot() {
        auto fs = std::make_shared<plat::DeviceFileSystem>(root);
        fs->prepare();
        plat::DeviceFileSystem::setCurrent(fs);
        std::vector<std::uint8_t> bytes(kFileBytes);
        // Fills the file with bytes that vary along its length, so the content is not one repeated
        // value.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 13 + (i >> 10));
        bytes[0] = 22, bytes[1] = 1;
        fs->writeFile("\\kzo\\f1024026.ngx", bytes.data(), bytes.size());
    }
    ~DeviceRoot() {
        // The current file system is cleared before its directory is removed, and the error_code
        // overload keeps a failed removal from throwing.
        plat::DeviceFileSystem::setCurrent(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

} // namespace

static void BM_DecoderUpload160KPaced(benchmark::State& state) {
    DeviceRoot device;
    sim::SimulatorOptions options;
    options.com7Faults.pace = true;
    sim::Simulator sim(options);
    if (!sim.start()) {
        state.SkipWithError(sim.error().c_str());
        return;
    }
    SerialPortMap::set("COM7:", sim.com7Path());
    AnalogPbxComm link;
    PbxFileUpload upload(link);
    PbxResetControl reset(link);
    PhoneSystemTable table(link);
    PbxAudioMode audio(link);
    PbxChannelSelect channels(link);
    if (!link.open()) {
        state.SkipWithError("cannot open the simulator's COM7");
        return;
    }
    double blockSeconds = 0, installSeconds = 0;
    for (auto _ : state) {
        // A new installer is built for each iteration, with default pauses.
        DecoderUpload installer({upload, reset, table, audio, channels}, DecoderUpload::Pauses{});
        const auto begin = std::chrono::steady_clock::now();
        auto lastBlock = begin;
        // The progress callback stamps the time of each block, so the last stamp marks where the
        // blocks end and the restart begins.
        installer.setProgress(
            [&](unsigned, std::uint64_t, std::uint64_t) { lastBlock = std::chrono::steady_clock::now(); });
        // A failed upload is reported, but both times are still recorded.
        if (!installer.run("f1024026.ngx", nullptr)) state.SkipWithError("upload failed");
        const auto end = std::chrono::steady_clock::now();
        blockSeconds = std::chrono::duration<double>(lastBlock - begin).count();
        installSeconds = std::chrono::duration<double>(end - begin).count();
    }
    const double lineSeconds = kFileBytes * kByteSeconds;
    state.counters["line_s"] = lineSeconds;
    state.counters["blocks_s"] = blockSeconds;
    // For example, blocks that take 17 s against 14.22 s of line time give a ratio of about 1.2.
    state.counters["ratio_to_line"] = blockSeconds / lineSeconds;
    state.counters["install_s"] = installSeconds;
    link.close();
    sim.stop();
    SerialPortMap::clear();
}
BENCHMARK(BM_DecoderUpload160KPaced)->Iterations(1)->Unit(benchmark::kSecond);
