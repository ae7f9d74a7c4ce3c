// The town as the program plays it: menu, town, engine, game and the transcript
// observer, through the same entry point as `townheist --seconds S`. The counter
// game_s_per_wall_s is the speed against real time (the goal is at least 1000).
//
// And the town's load with 10 to 3000 more stealable objects: building it, its load
// checks and its first frame, in which every object's outline is switched on and off
// again. The time per object should stay flat.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

#include "extra_loot.h"
#include "platform/core/engine.h"
#include "platform/storage/prefs.h"
#include "program.h"
#include "scenes/scenes.h"
#include "scenes/town.h"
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

// The town loaded and its first frame played, with `extra` more objects.
void load_town(benchmark::State& state, int extra) {
  engine::Settings settings;
  settings.data_dir = std::filesystem::temp_directory_path() / ("townheist-bench-load-" + std::to_string(::getpid()));
  engine::Application app(settings);
  register_scenes(app.world());
  app.world().register_scene(kTownSceneIndex, "town", [extra] {
    build_town_with([extra](TownBuilder& town) { bench::add_extra_loot(town, extra); });
  });
  engine::Prefs::set_int("isloadGame", 1);  // a continued game with no save file: no cut scene
  // Once untimed: the first frame bakes the navigation mesh, which later loads of the
  // same town take as it is.
  app.world().load_scene_now(kTownSceneIndex);
  app.step();
  for (auto _ : state) {
    app.world().load_scene_now(kTownSceneIndex);
    app.step();
  }
  if (!town_load_errors().empty()) state.SkipWithError(town_load_errors().front().c_str());
  std::error_code ec;
  std::filesystem::remove_all(settings.data_dir, ec);
}
void BM_TownLoadWithLoot(benchmark::State& state) { load_town(state, static_cast<int>(state.range(0))); }
// The same town without them, at each size for the table.
void BM_TownLoadPlain(benchmark::State& state) { load_town(state, 0); }
BENCHMARK(BM_TownLoadWithLoot)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TownLoadPlain)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Game seconds per wall second: 600 seconds a run, divided by the run's wall time.
  return bench::run_with_summary(
      argc, argv, "town",
      {
          {"town as the program plays it", "BM_TownAsPlayed", "", {600}, true, 600},
          // At 10 the objects' share is below the noise of a whole town's load. The load
          // writes the preferences file, whose waits on the disk are left out.
          {"load the town with N more stealable objects", "BM_TownLoadWithLoot", "BM_TownLoadPlain",
           {100, 1000, 3000}, false, 0, true, true},
      });
}
