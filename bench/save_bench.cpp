// A save and a restore of a full haul: cash taken, the bag, the hand, the storage box,
// the trunk full and an item sold, in the sample town. The goal is well under 1 ms
// each. The save's own time includes flushing the file to the disk, which the disk
// under the data folder decides; the record's text alone is measured apart.
//
// Then the same with 10 to 3000 more objects in the town, a quarter each in the bag,
// the storage box, the cash taken and the sold list: the time per object of the
// restore and of the record's text should stay flat.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "platform/core/engine.h"
#include "platform/storage/prefs.h"
#include "save/SaveAndLoadData.h"
#include "scenes/scenes.h"
#include "scenes/town.h"
#include "stealing/StealManager.h"
#include "stealing/StealableItem.h"
#include "extra_loot.h"
#include "summary.h"

namespace {

using engine::GameObject;

std::filesystem::path temp_data_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "townheist-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) std::abort();
  return pattern;
}

StealableItem* loot(const std::string& name) {
  for (auto& h : ReferanceManager::Instance()->stealableItem) {
    if (h && h->game_object().name() == name) return h.get();
  }
  std::abort();
}

void steal(StealManager* sm, const std::string& name) {
  StealableItem* l = loot(name);
  sm->StealItem(l->key, &l->game_object(), l->itemWaight, l->isShowable, l->itemIcon, l->price, l->ItemName);
}

// The town with every container in use.
void take_full_haul() {
  StealManager* sm = StealManager::Instance();
  for (const char* cash : {"Cash", "DrawerCash", "SafeCash"}) loot(cash)->PickUpItem();
  for (const char* name : {"Laptop", "Painting", "Bowl", "CoffeeMug"}) {
    steal(sm, name);
    sm->OnMoveBtnClick(loot(name)->key, nullptr, true);
  }
  sm->OnStorageBackBtnclick();
  for (const char* name : {"TV", "BedroomTV", "PC-Unit"}) {
    steal(sm, name);
    sm->DropAndPlaceItemInCar();
  }
  steal(sm, "Speakers");
  sm->saleFromPanal(loot("Speakers")->key);
  for (const char* name : {"Magazine", "wallet", "ForkKnife", "Statue"}) steal(sm, name);
  steal(sm, "Guitar");
}

struct Town {
  std::filesystem::path dir = temp_data_dir();
  engine::Application app{[this] {
    engine::Settings s;
    s.data_dir = dir;
    return s;
  }()};
  // The town with `extra` more objects (bench::add_extra_loot).
  explicit Town(int extra = 0) {
    register_scenes(app.world());
    if (extra > 0) {
      app.world().register_scene(kTownSceneIndex, "town", [extra] {
        build_town_with([extra](TownBuilder& town) { bench::add_extra_loot(town, extra); });
      });
    }
    engine::Prefs::set_int("isloadGame", 1);
    app.world().load_scene_now(kTownSceneIndex);
    app.step();
  }
  ~Town() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_SaveFullHaul(benchmark::State& state) {
  Town town;
  take_full_haul();
  StealManager* sm = StealManager::Instance();
  for (auto _ : state) sm->SaveData();
}
BENCHMARK(BM_SaveFullHaul)->Unit(benchmark::kMicrosecond);

void BM_SaveRecordText(benchmark::State& state) {
  Town town;
  take_full_haul();
  StealManager* sm = StealManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  for (auto _ : state) {
    SaveableItems record(sm->itemsInBag, sm->itemsCarBox, sm->itemsCarTrunk, sm->allStoleCash, sm->allSold,
                         StealManager::kPlayerStartPoint, engine::Vec3(), engine::Quat(), lm->IshouseBaught,
                         lm->totalMoney);
    benchmark::DoNotOptimize(record.ToJson());
  }
}
BENCHMARK(BM_SaveRecordText)->Unit(benchmark::kMicrosecond);

// The restore alone of what the town holds now: each iteration loads a fresh town as a
// new game (not timed), then restores.
void time_restores(benchmark::State& state, Town& town) {
  StealManager::Instance()->SaveData();
  engine::Prefs::set_int("isloadGame", 0);
  for (auto _ : state) {
    state.PauseTiming();
    town.app.world().load_scene_now(kTownSceneIndex);
    town.app.step();
    StealManager* sm = StealManager::Instance();
    state.ResumeTiming();
    sm->LoadData();
    benchmark::DoNotOptimize(sm->currentCarTrunkWaight);
  }
}

void BM_RestoreFullHaul(benchmark::State& state) {
  Town town;
  take_full_haul();
  time_restores(state, town);
}
BENCHMARK(BM_RestoreFullHaul)->Unit(benchmark::kMicrosecond);

// The extra objects of the town, a quarter each into the bag, the storage box, the cash
// taken (cash is every fourth, bench::extra_is_cash) and the sold list.
void take_extra_haul() {
  StealManager* sm = StealManager::Instance();
  int placed = 0;
  for (auto& h : ReferanceManager::Instance()->stealableItem) {
    StealableItem* l = h.get();
    if (!l || l->game_object().name().rfind("Extra", 0) != 0) continue;
    GameObject* go = &l->game_object();
    if (l->isCash) {
      l->PickUpItem();
    } else if (placed % 3 == 0) {
      sm->StealItem(l->key, go, l->itemWaight, false, l->itemIcon, l->price, l->ItemName);
    } else if (placed % 3 == 1) {
      sm->DiractFillCarBox(l->key, go, l->itemWaight, false, l->itemIcon, l->price, l->ItemName);
    } else {
      go->set_active(false);
      sm->allSold.push_back(l->uniqueKey);
    }
    if (!l->isCash) ++placed;
  }
}

// A restore of a save of the town with `extra` more objects, the haul of them taken or
// (for the table's baseline) nothing taken.
void restore(benchmark::State& state, bool taken) {
  Town town(static_cast<int>(state.range(0)));
  if (taken) take_extra_haul();
  time_restores(state, town);
}
void BM_RestoreHaulOf(benchmark::State& state) { restore(state, true); }
void BM_RestoreNothingOf(benchmark::State& state) { restore(state, false); }

void record_text(benchmark::State& state, bool taken) {
  Town town(static_cast<int>(state.range(0)));
  if (taken) take_extra_haul();
  StealManager* sm = StealManager::Instance();
  for (auto _ : state) {
    SaveableItems record(sm->itemsInBag, sm->itemsCarBox, sm->itemsCarTrunk, sm->allStoleCash, sm->allSold,
                         StealManager::kPlayerStartPoint, engine::Vec3(), engine::Quat(), false, 0);
    benchmark::DoNotOptimize(record.ToJson());
  }
}
void BM_SaveRecordTextOf(benchmark::State& state) { record_text(state, true); }
void BM_SaveRecordTextOfNothing(benchmark::State& state) { record_text(state, false); }

#define HAUL_SIZES ->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond)
// A set count: each restore waits for a town's load, which takes far longer than it.
BENCHMARK(BM_RestoreHaulOf) HAUL_SIZES->Iterations(30);
BENCHMARK(BM_RestoreNothingOf) HAUL_SIZES->Iterations(30);
BENCHMARK(BM_SaveRecordTextOf) HAUL_SIZES;
BENCHMARK(BM_SaveRecordTextOfNothing) HAUL_SIZES;

}  // namespace

int main(int argc, char** argv) {
  const std::vector<long> n = {10, 100, 1000, 3000};
  return bench::run_with_summary(argc, argv, "saved game",
                                 {
                                     // Each restore loads the town, which writes the
                                     // preferences file: its waits on the disk are left out.
                                     {"restore a save of N more objects", "BM_RestoreHaulOf",
                                      "BM_RestoreNothingOf", n, false, 0, true, true},
                                     {"the save record's text of N more objects", "BM_SaveRecordTextOf",
                                      "BM_SaveRecordTextOfNothing", n, false, 0, true},
                                 });
}
