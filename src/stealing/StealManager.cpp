// Taking loot into the hand or the bag, the hand item into the car trunk or back onto
// the ground, and the bag gauge on the inventory button.
#include "stealing/StealManager.h"

#include "frame/LevelManager.h"
#include "frame/scene_refs.h"
#include "frame/ReferanceManager.h"
#include "frame/ZLogManager.h"
#include "platform/kits/weapon_switcher.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui.h"
#include "stealing/StealableItem.h"
#include "stealing/loot_objects.h"

using engine::GameObject;
using engine::Handle;
using engine::Vec3;

using scene_refs::show;
using scene_refs::hub;

namespace {

void message(int i) {
  if (LevelManager* lm = Singleton<LevelManager>::Instance()) lm->ShowInstruction(i);
}

// The trunk drop point can be looked at and used only while something is carried.
void set_trunk_point_usable(bool on) {
  if (ReferanceManager* h = hub()) {
    if (GameObject* point = h->CarDikiTrunkForPaceItem.get()) loot::set_box_collider(*point, on);
  }
}

}  // namespace

void StealManager::declare_methods(engine::MethodTable& t) {
  t.add("ItemsInBage", &StealManager::ItemsInBage);
  t.add("DropAndPlaceItemInCar", &StealManager::DropAndPlaceItemInCar);
  t.add("DropItemWithCrowbarbtn", &StealManager::DropItemWithCrowbarbtn);
  t.add("StorageBtnClick", &StealManager::StorageBtnClick);
  t.add("ShowProgress", &StealManager::ShowProgress);
  t.add("LoadData", &StealManager::LoadData);
  t.add("SaveData", &StealManager::SaveData);
  declare_panel_methods(t);
}

GameObject* StealManager::LootRoot() const {
  GameObject* parent = game_object().parent();
  return parent ? parent->parent() : nullptr;
}

// The pointer leads into itemSpecs and dangles once that vector is resized. With 40 entries, keys
// 0 to 39 answer and -1 or 40 gives null.
const engine::Vec2* StealManager::ItemRow(int key) const {
  if (key < 0 || key >= static_cast<int>(itemSpecs.size())) return nullptr;
  return &itemSpecs[static_cast<size_t>(key)];
}

// ---------------------------------------------------------------------------- taking loot

void StealManager::StealItem(int key, GameObject* go, int weight, bool isShowable, engine::Sprite itemIcon,
                             int price, std::string ItemName) {
  // A showable object becomes a one-unit stack plus the hand state; other loot joins or starts a
  // bag stack and is hidden. The weight passed in should equal the object's itemWaight, because
  // DropStoleItem subtracts that field when the loot leaves the bag again.
  if (!go) return;
  // The hand holds one item; a second would overwrite the first and lose it.
  if (isShowable && (!isShownItemPlaceEmpty || itemsInBag.ContainsKey(key))) {
    ZLogManager::Log("StealItem: the hand is already full");
    return;
  }
  ReferanceManager* h = hub();
  StealableItem* loot = go->get_component<StealableItem>();

  // This runs before the hand branch, which then sets its own parent and scale over these where
  // the scene and the object supply them.
  if (IsRootedKey(key)) {
    if (GameObject* root = LootRoot()) go->transform().set_parent(&root->transform(), true);
    go->transform().set_local_scale(Vec3::one());
  }

  if (isShowable) {
    // Taken back off the sale desk: it no longer lies there, or it would be in two places.
    if (showableItemInPawn.get() == go) showableItemInPawn.reset();
    // A carried item must neither fall under physics nor collide with the player holding it. Both
    // ways of dropping it undo these two settings.
    loot::set_kinematic(*go, true);
    loot::set_box_collider(*go, false);
    itemsInBag.Add(key, Item(go, 1, itemIcon, price, ItemName));

    GameObject* hand_parent = h ? h->parentOfShowableItem.get() : nullptr;
    if (hand_parent) go->transform().set_parent(&hand_parent->transform(), true);
    // The hand's origin is the fallback pose; an object with a StealableItem replaces it with its
    // own offsets.
    go->transform().set_local_position(Vec3::zero());
    if (loot) {
      go->transform().set_local_position(loot->position);
      go->transform().set_local_scale(loot->scale);
      go->transform().set_local_euler_angles(loot->rotation);
    }

    LevelManager* lm = Singleton<LevelManager>::Instance();
    if (h) {
      show(h->showableItemHand, true);
      show(h->playerArms, false);
      if (GameObject* carrier = h->playerWeapon.get()) {
        if (auto* switcher = carrier->get_component_in_children<engine::WeaponSwitcher>(true)) {
          switcher->selectWeaponLocal(0);
        }
      }
    }
    if (lm) lm->isWeaponHold = false;

    // The flag and the key change together: the trunk and drop methods look up the hand's stack by
    // shownItemKey only while this flag is false.
    isShownItemPlaceEmpty = false;
    shownItemKey = key;
    if (h) show(h->dropShownItemBtn, true);
    loot::set_layer(*go, "Gun");
    set_trunk_point_usable(true);
    message(8);

    // Taken back out of the trunk: the trunk no longer holds it.
    if (Item* trunk = itemsCarTrunk.find(key)) {
      // Trunk records are grouped by item key, so several objects may share one. The unique key
      // picks out the very object that was taken.
      const std::string unique = loot ? loot->uniqueKey : std::string();
      for (size_t i = 0; i < trunk->items.size(); ++i) {
        GameObject* o = trunk->items[i].get();
        StealableItem* other = o ? o->get_component<StealableItem>() : nullptr;
        if (!other || other->uniqueKey != unique) continue;
        // A record of 2 loses one entry and stays with 1; a record of 1 is removed whole, so that
        // no empty record is left under the key. Either way the loop must stop, since the index or
        // the record no longer holds.
        if (trunk->quantity > 1) {
          trunk->remove_at(i);
        } else {
          itemsCarTrunk.Remove(key);
        }
        --currentCarTrunkWaight;
        break;
      }
    }
  } else {
    // A further unit only adds its object: the stack keeps the icon, price and name it was created
    // with.
    if (Item* stack = itemsInBag.find(key)) {
      stack->push(go);
    } else {
      itemsInBag.Add(key, Item(go, 1, itemIcon, price, ItemName));
    }
    currentBagWeight += weight;
    go->set_active(false);
  }

  CheckBagFilling();
}

// With a limit of 5, a weight of 3 scales the gauge to 0.6 in green, and 5 scales it to 1 in red
// and shows the message. The hand item adds no weight, so taking one leaves the gauge as it was,
// but the message appears again if the bag is full.
void StealManager::CheckBagFilling() {
  ReferanceManager* h = hub();
  GameObject* button = h ? h->inventoryButton.get() : nullptr;
  engine::Transform* gauge = button ? button->transform().get_child(0) : nullptr;
  bool full = currentBagWeight == maxBagWeight;
  if (gauge) {
    // Both sides are cast because integer division would give 0 for every partly filled bag.
    float fill = static_cast<float>(currentBagWeight) / static_cast<float>(maxBagWeight);
    gauge->set_local_scale(Vec3(1, fill, 1));
    if (auto* image = gauge->game_object().get_component<engine::Image>()) {
      image->color = full ? engine::Color(1, 0, 0, 0.5f) : engine::Color(0, 1, 0, 0.5f);
    }
  }
  if (full) message(4);
}

// ---------------------------------------------------------------------------- the hand

void StealManager::EmptyHandObjects() {
  // Resets only the flag and the scene objects. Removing the stack from itemsInBag and hiding the
  // drop button are left to the caller.
  isShownItemPlaceEmpty = true;
  if (ReferanceManager* h = hub()) {
    show(h->playerArms, true);
    show(h->showableItemHand, false);
  }
  set_trunk_point_usable(false);
}

// Moves the hand's stack into the trunk, poses the object there and then frees the hand. With an
// empty hand it goes straight on to ShowProgress.
void StealManager::DropAndPlaceItemInCar() {
  Item* stack = isShownItemPlaceEmpty ? nullptr : itemsInBag.find(shownItemKey);
  if (stack) {
    // Checked before anything moves, so a refused item stays in the hand. With the limit at 3, a
    // third object still goes in at a count of 2, and a fourth is refused. The refusal also skips
    // ShowProgress.
    if (currentCarTrunkWaight >= carTunkMaxWaight) {
      message(14);
      return;
    }
    // Fetched now because the stack leaves the bag below and its pointer must not be used after
    // that. The hand's stack has one unit, so first and last are the same object.
    GameObject* carried = stack->first();
    if (Item* trunk = itemsCarTrunk.find(shownItemKey)) {
      trunk->push(stack->last());
      itemsInBag.Remove(shownItemKey);
    } else if (auto record = itemsInBag.Take(shownItemKey)) {
      // With no trunk record under this key, the whole record moves over, keeping its icon, price
      // and name.
      itemsCarTrunk.Add(shownItemKey, std::move(*record));
    }
    ++currentCarTrunkWaight;

    ReferanceManager* h = hub();
    if (carried) {
      GameObject* trunk_parent = h ? h->CarDikiTrunkForPaceItem.get() : nullptr;
      if (trunk_parent) carried->transform().set_parent(&trunk_parent->transform(), true);
      // The collider was switched off in the hand; it is needed again for the item to be found in
      // the trunk.
      loot::set_box_collider(*carried, true);
      carried->set_layer(0);
      if (auto* loot = carried->get_component<StealableItem>()) {
        carried->transform().set_local_position(loot->carPosition);
        carried->transform().set_local_scale(loot->carScale);
        carried->transform().set_local_euler_angles(loot->carRotation);
      }
      carried->set_active(true);
    }
    EmptyHandObjects();
    if (h) show(h->dropShownItemBtn, false);
  }
  ShowProgress();
}

void StealManager::DropItemWithCrowbarbtn() {
  // Only a carried item is dropped: with an empty hand the stack under the stale key
  // would be a bag stack, and dropping it would lose its other units.
  if (isShownItemPlaceEmpty) return;
  Item* stack = itemsInBag.find(shownItemKey);
  if (!stack) return;
  ReferanceManager* h = hub();
  GameObject* go = stack->last();
  if (go) {
    if (GameObject* root = LootRoot()) go->transform().set_parent(&root->transform(), true);
    if (auto* loot = go->get_component<StealableItem>()) go->transform().set_local_scale(loot->currentScale);
    loot::set_box_collider(*go, true);
    loot::set_kinematic(*go, false);
    if (GameObject* player = h ? h->FPSplayer.get() : nullptr) {
      if (engine::Transform* feet = player->transform().get_child(0)) go->transform().set_position(feet->position());
    }
    go->set_layer(0);
    go->set_active(true);
  }
  // Read before the stack is removed, as the pointer into the bag ends with it.
  GameObject* first = stack->first();
  StealableItem* first_loot = first ? first->get_component<StealableItem>() : nullptr;
  if (first_loot && first_loot->isShowable) EmptyHandObjects();
  itemsInBag.Remove(shownItemKey);
  shownItemKey = 0;
  if (h) show(h->dropShownItemBtn, false);
}
