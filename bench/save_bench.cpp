// A save and a restore of a full haul: cash taken, the bag, the hand, the storage box,
// the trunk full and an item sold, in the sample town. The goal is well under 1 ms
// each. The save's own time includes flushing the file to the disk, which the disk
// under the data folder decides; the record's text alone is measured apart.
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

namespace {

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
  Town() {
    register_scenes(app.world());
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

// The restore alone: each iteration loads a fresh town (not timed), then restores.
void BM_RestoreFullHaul(benchmark::State& state) {
  Town town;
  take_full_haul();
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
BENCHMARK(BM_RestoreFullHaul)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
