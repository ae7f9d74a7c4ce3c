// The saved game's side of the loot owner: the Save button, and a continued game's
// restore of the save file into the freshly loaded town.
#include <cstdio>
#include <unordered_set>

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "frame/scene_refs.h"
#include "platform/kits/first_person.h"
#include "save/SaveAndLoadData.h"
#include "stealing/StealManager.h"
#include "stealing/StealableItem.h"
#include "stealing/loot_objects.h"

using engine::GameObject;
using engine::Vec3;
using scene_refs::hub;

namespace {

constexpr const char* kSaveName = "firstSave";

SaveAndLoadData* save_file(ReferanceManager* h) {
  GameObject* carrier = h ? h->saveAndLoad.get() : nullptr;
  return carrier ? carrier->get_component<SaveAndLoadData>() : nullptr;
}

// Which list of the file an object may come back from.
enum class Kind { Bag, Box, Trunk, Cash, Sold };

}  // namespace

void StealManager::SaveData() {
  ReferanceManager* h = hub();
  SaveAndLoadData* file = save_file(h);
  if (!file) return;
  Vec3 car_position;
  engine::Quat car_rotation;
  if (GameObject* car = h->carDrive.get()) {
    car_position = car->transform().position();
    car_rotation = car->transform().rotation();
  }
  LevelManager* lm = Singleton<LevelManager>::Instance();
  file->SaveData(itemsInBag, itemsCarBox, itemsCarTrunk, allStoleCash, allSold, kPlayerStartPoint, car_position,
                 car_rotation, lm ? lm->totalMoney : 0, lm ? lm->IshouseBaught : false, kSaveName);
}

void StealManager::LoadData() {
  ReferanceManager* h = hub();
  SaveAndLoadData* file = save_file(h);
  if (!file) return;
  auto record = file->LoadData(kSaveName);
  if (!record) return;

  // A key counts only when it names, by its own unique key, an object of this town that
  // is still where the scene put it (so nothing is applied twice, even by a second
  // restore) and that belongs in this list.
  // What the containers and the desk hold before the restore is gathered once; what
  // the restore itself puts anywhere is in `applied`.
  std::unordered_set<const GameObject*> held;
  for (const ItemMap* m : {&itemsInBag, &itemsCarBox, &itemsCarTrunk}) {
    for (auto& [key, stack] : *m) {
      for (auto& o : stack.items) {
        if (o) held.insert(o.get());
      }
    }
  }
  if (showableItemInPawn) held.insert(showableItemInPawn.get());
  std::unordered_set<const StealableItem*> applied;
  int skipped = 0;
  auto resolve = [&](const std::string& uniqueKey, Kind kind) -> StealableItem* {
    int n = StealableItem::IndexOfUniqueKey(uniqueKey);
    StealableItem* loot = nullptr;
    if (n >= 0 && n < static_cast<int>(h->stealableItem.size())) loot = h->stealableItem[static_cast<size_t>(n)].get();
    bool ok = loot && loot->uniqueKey == uniqueKey && !applied.count(loot);
    if (ok) {
      GameObject* go = &loot->game_object();
      ok = !held.count(go) && !IsSold(go) && !IsCashTaken(go);
    }
    if (ok) {
      switch (kind) {
        case Kind::Cash: ok = loot->isCash; break;
        case Kind::Bag: ok = !loot->isCash && (!loot->isShowable || isShownItemPlaceEmpty); break;
        case Kind::Box: ok = !loot->isCash && !loot->isShowable; break;
        case Kind::Trunk: ok = !loot->isCash && loot->isShowable; break;
        case Kind::Sold: ok = !loot->isCash; break;
      }
    }
    if (!ok) {
      ++skipped;
      return nullptr;
    }
    applied.insert(loot);
    // Objects that have not had their first frame yet still carry the scene's
    // defaults; the restore needs the table's price and weight.
    loot->TakeTableValues();
    return loot;
  };

  for (const auto& k : record->itemsInBag) {
    if (StealableItem* l = resolve(k, Kind::Bag)) {
      StealItem(l->key, &l->game_object(), l->itemWaight, l->isShowable, l->itemIcon, l->price, l->ItemName);
    }
  }
  for (const auto& k : record->itemsCarBox) {
    if (StealableItem* l = resolve(k, Kind::Box)) {
      DiractFillCarBox(l->key, &l->game_object(), l->itemWaight, false, l->itemIcon, l->price, l->ItemName);
    }
  }
  for (const auto& k : record->itemsCarTrunk) {
    if (StealableItem* l = resolve(k, Kind::Trunk)) {
      DiractFillCarTrunk(l->key, &l->game_object(), l->itemWaight, false, l->itemIcon, l->price, l->ItemName);
    }
  }
  for (const auto& k : record->allStoleCash) {
    if (StealableItem* l = resolve(k, Kind::Cash)) {
      l->game_object().set_active(false);
      allStoleCash.emplace_back(&l->game_object());
    }
  }
  for (const auto& k : record->allSoldItems) {
    if (StealableItem* l = resolve(k, Kind::Sold)) {
      l->game_object().set_active(false);
      allSold.push_back(l->uniqueKey);
    }
  }
  if (skipped > 0) {
    std::fprintf(stderr,
                 "townheist: the saved game lists %d entr%s that name%s no loot of this town, or name%s it twice or in "
                 "the wrong list; skipped\n",
                 skipped, skipped == 1 ? "y" : "ies", skipped == 1 ? "s" : "", skipped == 1 ? "s" : "");
  }

  if (LevelManager* lm = Singleton<LevelManager>::Instance()) {
    lm->totalMoney = record->cash;
    lm->IshouseBaught = record->isHouseBaught;
  }
  if (GameObject* car = h->carDrive.get()) {
    car->transform().set_position(record->playerCarPosition);
    car->transform().set_rotation(record->playerCarPRotation);
  }
  // The parked model takes the car's place but keeps its own rotation.
  if (GameObject* parked = h->CarNonDriveable.get()) parked->transform().set_position(record->playerCarPosition);
  if (GameObject* player = h->FPSplayer.get()) {
    if (auto* walker = player->get_component<engine::FirstPersonWalker>()) {
      walker->teleport(record->playerPosition);
    } else {
      player->transform().set_position(record->playerPosition);
    }
  }
}

void StealManager::DiractFillCarBox(int key, GameObject* go, int weight, bool isShowable, engine::Sprite itemIcon,
                                    int price, std::string ItemName) {
  (void)isShowable;
  if (!go) return;
  if (IsRootedKey(key)) {
    if (GameObject* root = LootRoot()) go->transform().set_parent(&root->transform(), true);
    go->transform().set_local_scale(Vec3::one());
  }
  if (Item* stack = itemsCarBox.find(key)) {
    stack->push(go);
  } else {
    itemsCarBox.Add(key, Item(go, 1, std::move(itemIcon), price, std::move(ItemName)));
  }
  currentBoxWeight += weight;
  go->set_active(false);
}

void StealManager::DiractFillCarTrunk(int key, GameObject* go, int weight, bool isShowable, engine::Sprite itemIcon,
                                      int price, std::string ItemName) {
  (void)weight;
  (void)isShowable;
  if (!go) return;
  if (IsRootedKey(key)) {
    if (GameObject* root = LootRoot()) go->transform().set_parent(&root->transform(), true);
    go->transform().set_local_scale(Vec3::one());
  }
  if (Item* stack = itemsCarTrunk.find(key)) {
    stack->push(go);
  } else {
    itemsCarTrunk.Add(key, Item(go, 1, std::move(itemIcon), price, std::move(ItemName)));
  }
  ++currentCarTrunkWaight;

  ReferanceManager* h = hub();
  if (GameObject* trunk = h ? h->CarDikiTrunkForPaceItem.get() : nullptr) go->transform().set_parent(&trunk->transform(), true);
  loot::set_box_collider(*go, true);
  // Kinematic, as when the player puts it in by hand: a dynamic body would fall out.
  loot::set_kinematic(*go, true);
  loot::set_layer(*go, "Default");
  if (auto* l = go->get_component<StealableItem>()) {
    go->transform().set_local_position(l->carPosition);
    go->transform().set_local_scale(l->carScale);
    go->transform().set_local_euler_angles(l->carRotation);
  }
  go->set_active(true);
}
