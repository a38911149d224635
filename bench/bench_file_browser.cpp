// The file browser's costs, each against a reference doing the same work: listing a folder of 10,000
// job files as Open Job lists it (the folder read, every entry's kind, size and date, the job files
// kept, folders first, name order, the size and date texts) against a minimal reader of the same folder
// (readdir, one stat an entry, the same filter, order and texts); and copying a 1 GB file through the
// device file layer (temporary file, flush, rename) against the cp tool copying it and syncing the copy
// on the same disk. Run by hand.

#include "bench/BenchReference.h"
#include "bench/BenchSmoke.h"
#include "bench/BenchTempDir.h"
#include "jobdb/FileBrowserModel.h"
#include "platform/base/DeviceFileSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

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

// What the minimal reader keeps of an entry: what a line of the list shows.
struct Line {
    std::string name;
    bool folder = false;
    long long size = 0;
    std::string sizeText, dateText;
};

// The minimal reader's list of `folder`: folders first, then the job files, each in name order.
std::vector<Line> minimalList(const fs::path& folder) {
    std::vector<Line> folders, files;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return {};
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), e->d_name, &info, 0) != 0) continue;
        const bool isFolder = S_ISDIR(info.st_mode);
        if (!isFolder && (name.size() < 4 || ::strcasecmp(name.c_str() + name.size() - 4, ".VRN") != 0))
            continue;
        std::tm local{};
        const std::time_t modified = info.st_mtime;
        ::localtime_r(&modified, &local);
        char date[64];
        std::snprintf(date, sizeof date, "%d/%d/%d %d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
                      local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
        const long long size = isFolder ? 0 : static_cast<long long>(info.st_size);
        (isFolder ? folders : files).push_back({name, isFolder, size, std::to_string(size), date});
    }
    ::closedir(dir);
    const auto byName = [](const Line& a, const Line& b) { return a.name < b.name; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    folders.insert(folders.end(), std::make_move_iterator(files.begin()),
                   std::make_move_iterator(files.end()));
    return folders;
}

void BM_ListTenThousandFiles(benchmark::State& state) {
    plat::DeviceFileSystem device(root());
    jobdb::FileBrowserModel model(jobdb::FileBrowserModel::Mode::OpenJob, 0, device);
    model.setInUse([] { return std::vector<std::string>{}; });
    model.accept("many", "", true);
    const fs::path folder = root() / "CF" / "many";
    double ours = 0, minimal = 0;
    std::vector<double> ratios;
    for (auto _ : state) {
        auto t0 = benchref::Clock::now();
        model.fillList();
        const double one = benchref::secondsSince(t0);
        t0 = benchref::Clock::now();
        const std::vector<Line> lines = minimalList(folder);
        const double ref = benchref::secondsSince(t0);
        if (lines.size() != model.items().size()) {
            state.SkipWithError("the two lists differ");
            break;
        }
        ours += one;
        minimal += ref;
        ratios.push_back(one / ref);
    }
    const double n = static_cast<double>(state.iterations());
    benchref::report(state, "list_ms", 1000 * ours / n, "minimal_reader_ms", 1000 * minimal / n);
    benchref::reportSpread(state, "ratio", ratios);
}
BENCHMARK(BM_ListTenThousandFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyOneGigabyte(benchmark::State& state) {
    plat::DeviceFileSystem device(root());
    const std::string command = "cp '" + (root() / "CF/big.PCAP").string() + "' '" +
                                (root() / "CF/cp.PCAP").string() + "' && sync '" +
                                (root() / "CF/cp.PCAP").string() + "'";
    double ours = 0, cp = 0;
    std::vector<double> ratios;
    for (auto _ : state) {
        fs::remove(root() / "CF/copy.PCAP");
        fs::remove(root() / "CF/cp.PCAP");
        auto t0 = benchref::Clock::now();
        if (!device.copy("\\CF\\big.PCAP", "\\CF\\copy.PCAP", false).ok()) {
            state.SkipWithError("the copy failed");
            break;
        }
        const double one = benchref::secondsSince(t0);
        t0 = benchref::Clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("cp failed");
            break;
        }
        const double ref = benchref::secondsSince(t0);
        ours += one;
        cp += ref;
        ratios.push_back(one / ref);
    }
    const double n = static_cast<double>(state.iterations());
    benchref::report(state, "copy_ms", 1000 * ours / n, "cp_ms", 1000 * cp / n);
    benchref::reportSpread(state, "ratio", ratios);
}
BENCHMARK(BM_CopyOneGigabyte)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(benchsmoke::iterations(3));

} // namespace
