// Every benchmark program's main: runs the cases the command line picks, as the library's own main does,
// and ends with exit status 1 when a case reported an error (SkipWithError): a case that cannot measure
// is a fault to see, in the smoke run too, not a line among the figures. Each such case is named again
// at the end with its reason.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The display the command line asks for, with the errors of the runs noted on their way to it.
class ErrorNotingReporter : public benchmark::BenchmarkReporter {
public:
    explicit ErrorNotingReporter(benchmark::BenchmarkReporter& display) : display_(display) {}

    bool ReportContext(const Context& context) override { return display_.ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred) errors.push_back(run.benchmark_name() + ": " + run.error_message);
        display_.ReportRuns(runs);
    }
    void Finalize() override { display_.Finalize(); }

    std::vector<std::string> errors;

private:
    benchmark::BenchmarkReporter& display_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ErrorNotingReporter reporter(*benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const std::string& error : reporter.errors)
        std::fprintf(stderr, "%s: a case could not measure: %s\n", argv[0], error.c_str());
    return reporter.errors.empty() ? 0 : 1;
}
