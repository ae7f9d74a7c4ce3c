// A benchmark program's closing table: each row sets an engine operation beside its
// plain baseline, measured in the same run, as time per item at each size, the ratio to
// the baseline, and the growth from the smallest size to the largest (1.0 is flat). A
// row whose baseline is the same work without its N items shows instead the time per
// item above it, so that a large fixed part does not hide how the items' part grows.
// With TOWNHEIST_BENCH_SUMMARY naming a file, the table is appended there as well, so
// that ./dev bench can print every program's rows together at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct Row {
  std::string what;      // shown in the table
  std::string engine;    // benchmark name, without "/N"
  std::string baseline;  // its plain counterpart, or "" for none
  std::vector<long> sizes;
  bool per_run = false;  // time per run of the benchmark, not per item
  double game_seconds = 0;  // game time one run plays: shown as speed against real time
  bool above_baseline = false;  // time per item above the baseline's, not beside it
  // Processor time instead of wall time: for work that also waits on the disk (a town's
  // load writes the preferences file), whose waits have nothing to do with N.
  bool cpu_time = false;
};

// Keeps the median time of each run (per iteration, in nanoseconds) while the console
// shows them as usual.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Aggregate || r.error_occurred) continue;
      // Name and sizes only: no "/real_time" or repetition suffixes.
      std::string key = r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
      times_[key].push_back(r.GetAdjustedRealTime() * to_ns(r.time_unit));
      cpu_times_[key].push_back(r.GetAdjustedCPUTime() * to_ns(r.time_unit));
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Nanoseconds per iteration of `name/size` (of processor time with `cpu`), or a
  // negative number if it did not run.
  double median(const std::string& name, long size, bool cpu = false) const {
    const auto& all = cpu ? cpu_times_ : times_;
    auto it = all.find(name + "/" + std::to_string(size));
    if (it == all.end() || it->second.empty()) return -1;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }

 private:
  static double to_ns(benchmark::TimeUnit u) {
    switch (u) {
      case benchmark::kNanosecond: return 1;
      case benchmark::kMicrosecond: return 1e3;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kSecond: return 1e9;
    }
    return 1;
  }
  std::map<std::string, std::vector<double>> times_;
  std::map<std::string, std::vector<double>> cpu_times_;
};

inline std::string format_rows(const Collector& c, const std::vector<Row>& rows) {
  std::string out;
  char buf[256];
  for (const Row& row : rows) {
    std::string per_item, ratio;
    double first = 0, last = 0;
    bool any = false;
    for (long n : row.sizes) {
      double t = c.median(row.engine, n, row.cpu_time);
      if (t < 0) continue;
      if (row.above_baseline) {
        double b = c.median(row.baseline, n, row.cpu_time);
        if (b < 0) continue;
        t -= b;
      }
      double item = row.per_run ? t : t / static_cast<double>(n);
      if (!any) first = item;
      any = true;
      last = item;
      std::snprintf(buf, sizeof buf, "%s%ld: %.1f", per_item.empty() ? "" : ", ", n, item);
      per_item += buf;
      double b = row.baseline.empty() || row.above_baseline ? -1 : c.median(row.baseline, n, row.cpu_time);
      if (b > 0) {
        std::snprintf(buf, sizeof buf, "%s%.2fx", ratio.empty() ? "" : " ", t / b);
        ratio += buf;
      }
    }
    if (!any) continue;
    if (row.game_seconds > 0) {
      std::snprintf(buf, sizeof buf, "%-50s %.0f game seconds per wall second (%.0f ms a run)\n", row.what.c_str(),
                    row.game_seconds * 1e9 / last, last / 1e6);
      out += buf;
      continue;
    }
    std::snprintf(buf, sizeof buf, "%-50s growth %5.2fx | ns/%s%s %s", row.what.c_str(), last / first,
                  row.per_run ? "run" : "item", row.above_baseline ? " above plain" : "", per_item.c_str());
    out += buf;
    if (!ratio.empty()) out += " | vs plain " + ratio;
    out += "\n";
  }
  return out;
}

// Runs the registered benchmarks, then prints (and appends) the table of `rows`.
inline int run_with_summary(int argc, char** argv, const char* title, const std::vector<Row>& rows) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  std::string table = format_rows(collector, rows);
  if (table.empty()) return 0;
  std::string text = std::string("== ") + title + "\n" + table;
  std::printf("\n%s", text.c_str());
  if (const char* path = std::getenv("TOWNHEIST_BENCH_SUMMARY")) {
    if (FILE* f = std::fopen(path, "a")) {
      std::fputs(text.c_str(), f);
      std::fclose(f);
    }
  }
  return 0;
}

}  // namespace bench
