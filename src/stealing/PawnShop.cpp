/*
 * Tracks whether the player stands in the zone and, each frame while he does, chooses the buttons
 * to show from the loot owner's bag and hand. Clicks are handed on to StealManager, which holds
 * the loot. Both ways out, the exit report and a lost collider, end in Leave, which hides all
 * three buttons.
 */
#include "stealing/PawnShop.h"

#include "frame/ReferanceManager.h"
#include "frame/scene_refs.h"
#include "stealing/StealManager.h"

using scene_refs::show;


void PawnShop::declare_methods(engine::MethodTable& t) {
  t.add("ShowBagItemsForSale", &PawnShop::ShowBagItemsForSale);
  t.add("DropShowableIteminDesk", &PawnShop::DropShowableIteminDesk);
}

void PawnShop::ShowBagItemsForSale() {
  if (StealManager* sm = StealManager::Instance()) sm->OnSaleBtnClickPawnShop();
}

void PawnShop::DropShowableIteminDesk() {
  if (StealManager* sm = StealManager::Instance()) sm->PlaceShowAbleItemInPawnShop();
}

void PawnShop::on_trigger_enter(engine::Collider& other) {
  if (!other.compare_tag("Player")) return;
  isPlayerReach = true;
  player_ = &other;
}

void PawnShop::on_trigger_exit(engine::Collider& other) {
  if (other.compare_tag("Player")) Leave();
}

void PawnShop::Leave() {
  isPlayerReach = false;
  player_.reset();
  if (ReferanceManager* h = ReferanceManager::Instance()) {
    show(h->BagItemsPawn, false);
    show(h->ShowableItemsDropPawn, false);
    show(h->ShowableItemsDropPawn1, false);
  }
}

void PawnShop::update() {
  if (!isPlayerReach) return;
  engine::Collider* player = player_.get();
  if (!player || !player->is_live()) {
    Leave();
    return;
  }
  StealManager* sm = StealManager::Instance();
  ReferanceManager* h = ReferanceManager::Instance();
  if (!sm || !h) return;
  // The hand item counts as a stack too: carrying one item with no other loot gives a count of 1,
  // so the two desk buttons show.
  const bool bag = sm->ItemsInBage() > 0;
  const bool hand = !sm->isShownItemPlaceEmpty;
  show(h->BagItemsPawn, bag && !hand);
  show(h->ShowableItemsDropPawn, bag && hand);
  show(h->ShowableItemsDropPawn1, bag && hand);
}
