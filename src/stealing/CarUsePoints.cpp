/*
 * Answers one shared message in three stateless components, each passing it to a different manager
 * call and making none when a manager it needs is absent.
 */
#include "stealing/CarUsePoints.h"

#include "frame/LevelManager.h"
#include "frame/ZLogManager.h"
#include "stealing/StealManager.h"

void GetInTheCar::declare_methods(engine::MethodTable& t) { t.add("PickUpItem", &GetInTheCar::PickUpItem); }

void GetInTheCar::PickUpItem() {
  StealManager* owner = StealManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  if (!owner || !lm) return;
  // Getting in requires an empty hand; while an item is shown, message 12 appears and
  // PlayerGetInTheCar is not called.
  if (owner->isShownItemPlaceEmpty) {
    lm->PlayerGetInTheCar();
  } else {
    lm->ShowInstruction(12);
  }
}

void PlaceItemInCar::declare_methods(engine::MethodTable& t) { t.add("PickUpItem", &PlaceItemInCar::PickUpItem); }

void PlaceItemInCar::PickUpItem() {
  ZLogManager::Log("PlaceItemInCar");
  StealManager* owner = StealManager::Instance();
  if (!owner) return;
  owner->DropAndPlaceItemInCar();
}

void CARbOX::declare_methods(engine::MethodTable& t) { t.add("PickUpItem", &CARbOX::PickUpItem); }

void CARbOX::PickUpItem() {
  if (StealManager* owner = StealManager::Instance()) owner->StorageBtnClick();
}
