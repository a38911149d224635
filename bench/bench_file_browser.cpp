// The file browser's costs: listing a folder of 10,000 files, and copying a 1 GB file through the
// device file layer (temporary file, flush, rename) against the cp tool on the same disk. Run by hand.

#include "bench/BenchSmoke.h"
#include "bench/BenchTempDir.h"
#include "jobdb/FileBrowserModel.h"
#include "platform/base/DeviceFileSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path& root() {
    static const fs::path path = [] {
        static const BenchTempDir folder(fs::current_path());
        const fs::path dir = folder.path;
        plat::DeviceFileSystem(dir).prepare();
        fs::create_directories(dir / "CF" / "many");
        for (int i = 0; i < 10000; ++i)
            std::ofstream(dir / "CF" / "many" / ("job" + std::to_string(i) + ".VRN")) << i;
        std::ofstream big(dir / "CF" / "big.PCAP", std::ios::binary);
        std::string block(1 << 20, 'x');
        for (int i = 0; i < benchsmoke::pick(1024, 16); ++i)
            big.write(block.data(), static_cast<std::streamsize>(block.size()));
        return dir;
    }();
    return path;
}

void BM_ListTenThousandFiles(benchmark::State& state) {
    plat::DeviceFileSystem device(root());
    jobdb::FileBrowserModel model(jobdb::FileBrowserModel::Mode::OpenJob, 0, device);
    model.setInUse([] { return std::vector<std::string>{}; });
    model.accept("many", "", true);
    for (auto _ : state) {
        model.fillList();
        benchmark::DoNotOptimize(model.items().size());
    }
}
BENCHMARK(BM_ListTenThousandFiles)->Unit(benchmark::kMillisecond);

void BM_CopyOneGigabyteThroughTheLayer(benchmark::State& state) {
    plat::DeviceFileSystem device(root());
    for (auto _ : state)
        benchmark::DoNotOptimize(device.copy("\\CF\\big.PCAP", "\\CF\\copy.PCAP", false).ok());
}
BENCHMARK(BM_CopyOneGigabyteThroughTheLayer)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchsmoke::iterations(3));

void BM_CopyOneGigabyteWithCp(benchmark::State& state) {
    const std::string command = "cp '" + (root() / "CF/big.PCAP").string() + "' '" +
                                (root() / "CF/cp.PCAP").string() + "' && sync";
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_CopyOneGigabyteWithCp)->Unit(benchmark::kMillisecond)->Iterations(benchsmoke::iterations(3));

} // namespace
