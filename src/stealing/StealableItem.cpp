/*
 * Gives a loot object its price and weight and carries out its pickup. The values are settled
 * once, at start or earlier when a restore asks for them. A pickup first turns down objects the
 * owner already counts as taken or sold. Cash is then added to the money at once, a showable item
 * needs an empty hand, and other loot must fit the bag's weight limit.
 */
#include "stealing/StealableItem.h"

#include <algorithm>
#include <cctype>

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "frame/ZLogManager.h"
#include "platform/render/outline.h"
#include "stealing/StealManager.h"

using engine::GameObject;

void StealableItem::declare_methods(engine::MethodTable& t) { t.add("PickUpItem", &StealableItem::PickUpItem); }

// Reads the number after the first underscore: "a_12" gives 12, but "a_1_2" gives -1 because "1_2"
// is not all digits. The result is not checked against any list, so the caller must bound it.
int StealableItem::IndexOfUniqueKey(const std::string& uniqueKey) {
  size_t underscore = uniqueKey.find('_');
  if (underscore == std::string::npos) return -1;
  std::string digits = uniqueKey.substr(underscore + 1);
  // At most nine digits fit a 32-bit int, so stoi cannot throw for range.
  if (digits.empty() || digits.size() > 9 ||
      !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
    return -1;
  }
  return std::stoi(digits);
}

void StealableItem::TakeTableValues() {
  if (tableValuesTaken_) return;
  // Set before the lookup, so a key without a row is not retried and a start() after a restore
  // changes nothing.
  tableValuesTaken_ = true;
  StealManager* owner = StealManager::Instance();
  if (!isCash) {
    if (const engine::Vec2* row = owner ? owner->ItemRow(key) : nullptr) {
      price = static_cast<int>(row->x);
      itemWaight = static_cast<int>(row->y);
    } else {
      // Keeps the scene's own price and weight rather than reading past the table.
      ZLogManager::Log("StealableItem: no price and weight for key " + std::to_string(key), &game_object());
    }
  }
  // In a restore this runs before the box or trunk code rescales the object.
  currentScale = StealManager::IsRootedKey(key) ? engine::Vec3::one() : transform().local_scale();
}

void StealableItem::start() {
  TakeTableValues();
  if (auto* outline = get_component<engine::Outline>()) outline->set_enabled(false);
  referanceManager = ReferanceManager::Instance();
}

void StealableItem::PickUpItem() {
  StealManager* owner = StealManager::Instance();
  if (!owner) return;
  GameObject& go = game_object();

  // Cash already counted and objects already sold are no longer the player's to take.
  if (owner->IsCashTaken(&go) || (!uniqueKey.empty() && owner->IsSoldKey(uniqueKey))) return;

  if (isCash) {
    if (LevelManager* lm = LevelManager::Instance()) lm->AddCash(price);
    // This entry is what makes IsCashTaken turn down a second pickup.
    owner->allStoleCash.emplace_back(&go);
    go.set_active(false);
    ReportCollected();
    return;
  }

  const engine::AudioClip* clip = nullptr;
  bool taken = false;
  if (isShowable) {
    if (owner->isShownItemPlaceEmpty) {
      owner->StealItem(key, &go, itemWaight, true, itemIcon, price, ItemName);
      // Success is read back from the hand's state: it must now be occupied, and by this key.
      taken = !owner->isShownItemPlaceEmpty && owner->shownItemKey == key;
      clip = &pickupSound;
    } else {
      clip = &fullSound;
    }
  } else if (itemWaight + owner->currentBagWeight > owner->maxBagWeight) {
    // Reaching the limit exactly is allowed: at 18 of 20, a weight of 2 fits and 3 is refused.
    if (LevelManager* lm = LevelManager::Instance()) lm->ShowInstruction(7);
    clip = &fullSound;
  } else {
    owner->StealItem(key, &go, itemWaight, false, itemIcon, price, ItemName);
    taken = true;
    clip = &pickupSound;
  }

  if (taken) ReportCollected();
  if (clip && !clip->empty()) {
    engine::AudioSource::play_clip_at_point(*clip, transform().position(), 0.75f, 1.0f, 1.0f, 1.0f, 500.0f);
  }
}

void StealableItem::ReportCollected() {
  // A job target carries a component that answers "OnCollectItem"; it is told only once
  // the object has really been taken, never for a refused take.
  std::vector<engine::Handle<engine::Component>> targets;
  for (auto& c : game_object().components()) {
    if (!c->is_destroying() && c.get() != this && c->has_method("OnCollectItem")) targets.emplace_back(c.get());
  }
  // Calls run on collected handles, not on the live component list, because a handler may destroy
  // or add components.
  for (auto& target : targets) {
    if (!target) continue;
    ZLogManager::Log("PickUpJobItem");
    target->call("OnCollectItem");
  }
}
