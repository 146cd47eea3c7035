// The benchmarks' common reporter: the usual table, and for each benchmark the processor and
// wall time per iteration in nanoseconds, kept for the ratios a benchmark prints at the end.
// With repetitions the quickest one counts: on a shared machine the others carry other work.
#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace benchtimes {

class TimesReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      std::string name = r.run_name.function_name;
      if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
      Keep(&cpuNs_[name], r.GetAdjustedCPUTime() * Scale(r.time_unit));
      Keep(&wallNs_[name], r.GetAdjustedRealTime() * Scale(r.time_unit));
    }
  }

  // By the benchmark's name with its arguments ("BM_EngineKeyed/0"); 0 when it did not run.
  double CpuNs(const std::string& name) const { return Find(cpuNs_, name); }
  double WallNs(const std::string& name) const { return Find(wallNs_, name); }

 private:
  static void Keep(double* best, double ns) {
    if (*best <= 0 || ns < *best) *best = ns;
  }
  static double Find(const std::map<std::string, double>& times, const std::string& name) {
    const auto it = times.find(name);
    return it == times.end() ? 0.0 : it->second;
  }
  static double Scale(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond:
        return 1e9;
      case benchmark::kMillisecond:
        return 1e6;
      case benchmark::kMicrosecond:
        return 1e3;
      default:
        return 1.0;
    }
  }
  std::map<std::string, double> cpuNs_;
  std::map<std::string, double> wallNs_;
};

// A benchmark program's main: reads the command line, runs `prepare` (which may register
// benchmarks, or return false to end the program with 0 before any runs), then runs what the
// command line selects and reports through Reporter, whose Finalize prints the ratios.
template <class Reporter, typename Prepare>
int Main(int argc, char** argv, Prepare prepare) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!prepare()) return 0;
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
template <class Reporter>
int Main(int argc, char** argv) {
  return Main<Reporter>(argc, argv, [] { return true; });
}

}  // namespace benchtimes
