// Cost of a frame of the town with many pedestrians walking the navigation mesh and
// scanning with their sight cones, alone and with the two police cars and the policeman
// chasing the player. The per-pedestrian counter should stay flat from 10 to 1000, and
// the whole frame at 1000 well inside the 16.7 ms of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/storage/prefs.h"
#include "scenes/scenes.h"
#include "scenes/town.h"
#include "scenes/town_residents.h"
#include "residents/FieldOfView.h"
#include "residents/PoliceCar.h"
#include "residents/PoliceMan.h"

namespace {

// The town's ground runs from x -100 to 100 and z -29 to 29.
void add_crowd(int count) {
  uint32_t seed = 12345;
  auto next = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < count; ++i) {
    town_residents::PedestrianSetup p;
    p.name = "Crowd" + std::to_string(i);
    p.position = engine::Vec3(next(-95, 95), 0, next(-27, 27));
    for (int k = 0; k < 3; ++k) {
      float x = std::clamp(p.position.x + next(-15, 15), -95.0f, 95.0f);
      float z = std::clamp(p.position.z + next(-15, 15), -27.0f, 27.0f);
      p.wave_points.push_back(engine::Vec3(x, 0, z));
    }
    town_residents::make_pedestrian(p);
  }
}

void BM_TownWithPedestrians(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::Settings settings;
  settings.data_dir = std::filesystem::temp_directory_path() / "townheist-bench";
  engine::Application app(settings);
  register_scenes(app.world());
  engine::Prefs::set_int("isloadGame", 1);  // a continued game: no cut scene
  app.world().register_scene(kTownSceneIndex, "town", [count] {
    build_town_with([count](TownBuilder&) { add_crowd(count); });
  });
  app.world().load_scene_now(kTownSceneIndex);
  app.step_seconds(3);  // the mesh is baked and everyone is on the way
  for (auto _ : state) app.step();
  state.counters["pedestrians"] = count;
  state.counters["per_pedestrian"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["grid"] = engine::PhysicsScene::current().grid_in_use() ? 1 : 0;
}
BENCHMARK(BM_TownWithPedestrians)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Both police cars chase the player, who stands in the street, and the policeman, let
// out at the far end of the road, chases him too. The player counts as inside a house,
// so that no car runs him over, and the policeman is blind and cannot touch him, so that
// the chase lasts the whole run instead of ending in an arrest.
void BM_TownWithPedestriansAndPoliceChasing(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::Settings settings;
  settings.data_dir = std::filesystem::temp_directory_path() / "townheist-bench";
  engine::Application app(settings);
  register_scenes(app.world());
  engine::Prefs::set_int("isloadGame", 1);
  app.world().register_scene(kTownSceneIndex, "town", [count] {
    build_town_with([count](TownBuilder&) { add_crowd(count); });
  });
  app.world().load_scene_now(kTownSceneIndex);
  app.step_seconds(1);
  auto* hub = Singleton<ReferanceManager>::Instance();
  auto* level = Singleton<LevelManager>::Instance();
  if (!hub || !level) {
    state.SkipWithError("the town has no hub or level controller");
    return;
  }
  level->isplayerInHouse = true;
  hub->FPSplayer->transform().set_position(engine::Vec3(60, 0, 10));
  for (auto* car : {hub->PoliceCar.get(), hub->PoliceCar2.get()}) {
    if (auto* police = car ? car->get_component<PoliceCar>() : nullptr) police->isPlayerDoingSuspecis = true;
  }
  engine::GameObject* cop = hub->policeMan.get();
  auto* man = cop ? cop->get_component<PoliceMan>() : nullptr;
  if (!man) {
    state.SkipWithError("the town has no policeman");
    return;
  }
  cop->get_component<FieldOfView>()->targetMask = 0;
  cop->get_component<engine::SphereCollider>()->set_enabled(false);
  cop->transform().set_position(engine::Vec3(-90, 0, -20));
  man->lookUpPos = engine::Vec3(60, 0, 10);
  cop->set_active(true);
  man->PlayerInRange();
  app.step_seconds(2);
  for (auto _ : state) app.step();
  state.counters["pedestrians"] = count;
  state.counters["per_pedestrian"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["chasing"] = man->currentState == CharactorStates::Chaseing ? 1 : 0;
}
BENCHMARK(BM_TownWithPedestriansAndPoliceChasing)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
