// The town as the program plays it: menu, town, engine, game and the transcript
// observer, through the same entry point as `townheist --seconds S`. The counter
// game_s_per_wall_s is the speed against real time (the goal is at least 1000).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

#include "program.h"
#include "summary.h"

namespace {

void BM_TownAsPlayed(benchmark::State& state) {
  const double seconds = static_cast<double>(state.range(0));
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("townheist-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (auto _ : state) {
    std::ostringstream out, err;  // the transcript is printed, into memory
    int status = townheist::run_program(
        {"--seconds", std::to_string(state.range(0)), "--seed", "7", "--fresh", "--data-dir", dir.string()}, out, err);
    if (status != 0) {
      state.SkipWithError(("townheist exited " + std::to_string(status) + ": " + err.str()).c_str());
      break;
    }
    benchmark::DoNotOptimize(out);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  state.counters["game_s_per_wall_s"] =
      benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TownAsPlayed)->Arg(600)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Game seconds per wall second: 600 seconds a run, divided by the run's wall time.
  return bench::run_with_summary(argc, argv, "town as played", {{"town as the program plays it", "BM_TownAsPlayed", "", {600}, true, 600}});
}
