/*
 * Links the desk's trigger volume to the sale button and the steal manager. Entering loot sets up
 * the button and is reported as placed; while it rests there, the button is shown again and a
 * delayed hide is kept pending.
 */
#include "stealing/Detection.h"

#include "frame/ReferanceManager.h"
#include "platform/ui/ui.h"
#include "stealing/ListRows.h"
#include "stealing/StealManager.h"
#include "stealing/StealableItem.h"

namespace {

engine::GameObject* desk_button() {
  ReferanceManager* h = ReferanceManager::Instance();
  return h ? h->buyBtnForTable.get() : nullptr;
}

// Sold loot is no longer for sale; the desk takes no notice of it.
bool sold(const engine::GameObject& go) {
  StealManager* sm = StealManager::Instance();
  return sm && sm->IsSold(&go);
}

}  // namespace

void Detection::declare_methods(engine::MethodTable& t) { t.add("HideSellbtn", &Detection::HideSellbtn); }

void Detection::on_trigger_enter(engine::Collider& other) {
  engine::GameObject& go = other.game_object();
  StealableItem* loot = go.get_component<StealableItem>();
  if (!loot || sold(go)) return;
  // Copied out so that the click handler holds a plain number and not a pointer to loot that may
  // be gone by then.
  const int key = loot->key;
  if (engine::GameObject* button = desk_button()) {
    listrows::SetClick(button->get_component<engine::Button>(), [key] {
      if (StealManager* sm = StealManager::Instance()) sm->ShowItemInfo(key);
    });
    button->set_active(true);
  }
  if (StealManager* sm = StealManager::Instance()) sm->ThingPlacedOnTable(&go, key);
}

void Detection::on_trigger_stay(engine::Collider& other) {
  if (!other.compare_tag("Usable") || sold(other.game_object())) return;
  if (engine::GameObject* button = desk_button()) button->set_active(true);
  // Lets one hide be pending at a time, however many stay steps arrive within the 0.5 s.
  if (canSendReq) {
    invoke("HideSellbtn", 0.5);
    canSendReq = false;
  }
}

void Detection::HideSellbtn() {
  if (engine::GameObject* button = desk_button()) button->set_active(false);
  // Allows the next hide; if loot still rests here, the next stay step shows the button again.
  canSendReq = true;
}

void Detection::on_trigger_exit(engine::Collider& other) {
  if (!other.compare_tag("Usable")) return;
  if (engine::GameObject* button = desk_button()) button->set_active(false);
}
