// The benchmarks' runner: Google Benchmark's own, with its usual output (--benchmark_format
// included), except that a benchmark that fails (skipped with an error) makes the run exit 1,
// so a smoke run in the suite catches it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

class FailureCounter : public benchmark::BenchmarkReporter {
 public:
  explicit FailureCounter(benchmark::BenchmarkReporter* shown) : _shown(shown) {}
  bool ReportContext(const Context& context) override { return _shown->ReportContext(context); }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) failures += run.error_occurred ? 1 : 0;
    _shown->ReportRuns(runs);
  }
  void Finalize() override { _shown->Finalize(); }

  int failures = 0;

 private:
  std::unique_ptr<benchmark::BenchmarkReporter> _shown;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FailureCounter reporter(benchmark::CreateDefaultDisplayReporter());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.failures > 0 ? 1 : 0;
}
