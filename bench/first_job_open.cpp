// The first job open after start-up, in a process of its own (bench_jobdb_tree runs it): nothing of the
// process has opened a job or touched SQLite before, as when the operator's first Open Job follows the
// program's start. The job file is in the system's file cache (the benchmark opened it before). Both
// sides start on the heap the program sets up (bench/BenchHeap.cpp), so that the two opens are compared,
// not two heaps.
//
//   first_job_open ours ROOT NAME   the program's open (JobDatabase::open of \CF\NAME on the device
//                                   root ROOT, its reads on the worker under the "Accessing Database"
//                                   dialog, here the dialog without a screen)
//   first_job_open minimal FILE     the minimal reader's open of the same file (bench/MinimalJobReader.h)
//   first_job_open same-flags FILE  the same reader opening the file with the flags of our open's reads
//                                   (without SQLite's lock in every call)
//   first_job_open make FILE ROOMS  writes a site job of that many rooms (bench/SiteJob.h), for
//                                   bench/first_job_open_pairs.py
//
// Prints the seconds the open took, from the call to a usable tree (ours) or the last row read, and the
// processor seconds every thread of the process spent in that time (which a loaded machine inflates less).

#include "bench/MinimalJobReader.h"
#include "bench/SiteJob.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/JobTree.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/FakeUiLoop.h"
#include "platform/base/Messages.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

double processorSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int openOurs(const char* root, const char* name) {
    auto device = std::make_shared<plat::DeviceFileSystem>(root);
    plat::DeviceFileSystem::setCurrent(device);
    // The main window runs the open's dialog modally, as the program's does.
    plat::FakeUiLoop loop;
    plat::setMainWindow(loop.createWindow([](std::uint32_t message, plat::WParam, plat::LParam l) {
        return message == plat::WM_APP_RUN_MODAL ? reinterpret_cast<plat::ModalRequest*>(l)->runModal()
                                                 : plat::LResult{0};
    }));
    jobdb::JobDatabase& job = jobdb::JobDatabase::instance();
    const double processor = processorSeconds();
    const auto start = std::chrono::steady_clock::now();
    const int opened = job.open(std::string("\\CF\\") + name, 0, 0);
    const double seconds = secondsSince(start);
    const double processorUsed = processorSeconds() - processor;
    if (opened != 1 || jobdb::JobTree::instance().root()->getLocationCount() == 0) return 1;
    std::printf("%.9f %.9f\n", seconds, processorUsed);
    job.close();
    return 0;
}

int openMinimal(const char* file, int flags) {
    const double processor = processorSeconds();
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t sum = benchjob::openMinimal(file, flags);
    const double seconds = secondsSince(start);
    const double processorUsed = processorSeconds() - processor;
    if (sum < 0) return 1;
    std::printf("%.9f %.9f\n", seconds, processorUsed);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "ours") == 0) return openOurs(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "minimal") == 0)
        return openMinimal(argv[2], benchjob::kDefaultFlags);
    if (argc == 3 && std::strcmp(argv[1], "same-flags") == 0)
        return openMinimal(argv[2], benchjob::kSameFlagsAsOurs);
    if (argc == 4 && std::strcmp(argv[1], "make") == 0) {
        benchjob::writeSiteJob(argv[2], std::atoi(argv[3]));
        return 0;
    }
    std::fprintf(stderr,
                 "usage: first_job_open ours ROOT NAME | minimal FILE | same-flags FILE | make FILE ROOMS\n");
    return 2;
}
