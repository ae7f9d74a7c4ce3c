// The car's storage box: two lists side by side (the bag's stacks and the box's), each
// with a weight gauge, and moving one unit at a time between them.
#include <string>

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "frame/ZLogManager.h"
#include "platform/ui/ui.h"
#include "stealing/ListRows.h"
#include "stealing/StealManager.h"
#include "stealing/StealableItem.h"
#include "stealing/loot_panels.h"

using engine::GameObject;
using engine::Handle;
using engine::Vec3;

namespace {

using loot_panels::hub;
using loot_panels::pause_residents;
using loot_panels::show;

StealableItem* loot_of(GameObject* go) { return go ? go->get_component<StealableItem>() : nullptr; }

// A gauge of `current` against `limit`: taller than its frame above the limit, red only
// when exactly at it.
void fill_gauge(const Handle<GameObject>& h, int current, int limit) {
  GameObject* gauge = h.get();
  if (!gauge) return;
  float fill = static_cast<float>(current) / static_cast<float>(limit);
  gauge->transform().set_local_scale(Vec3(1, fill, 1));
  if (auto* image = gauge->get_component<engine::Image>()) {
    image->color = current == limit ? engine::Color(1, 0, 0, 0.5f) : engine::Color(0, 1, 0, 0.5f);
  }
}

}  // namespace

void StealManager::StorageBtnClick() {
  ReferanceManager* h = hub();
  if (itemsInBag.empty() && itemsCarBox.empty()) {
    if (h) show(h->EmptyDiaLog, true);
    ZLogManager::Log("StorageBtnClick: the bag and the box are empty");
    return;
  }
  pause_residents(true);
  if (!h) return;

  GameObject* layout = h->StorageBtnLayout.get();
  Handle<StealManager> self(this);
  auto fill = [&](GameObject* parent, ItemMap& items, bool isBag) {
    if (!parent || !layout) return;
    listrows::RowFiller rows(*parent, *layout, items.Count());
    int i = 0;
    for (auto& [key, stack] : items) {
      GameObject* row = rows.row(i++);
      listrows::RowParts parts = listrows::PartsOf(*row);
      row->transform().set_local_scale(Vec3::one());
      // Named after its stack, so that a row can be told from the others by name.
      row->set_name(stack.itemName);
      if (parts.icon) parts.icon->sprite = stack.itemIcon;
      listrows::SetText(parts.name, stack.itemName);
      listrows::SetText(parts.quantity, std::to_string(stack.quantity));
      const int k = key;
      Handle<GameObject> sender(row);
      listrows::SetClick(parts.actionButton, [self, k, sender, isBag] {
        if (StealManager* s = self.get()) s->OnMoveBtnClick(k, sender.get(), isBag);
      });
      // The carried hand item is a bag stack but never goes into the box.
      StealableItem* first = loot_of(stack.first());
      if (isBag && first && first->isShowable) engine::destroy(row);
    }
  };
  fill(h->StoragebagbtnParent.get(), itemsInBag, true);
  fill(h->StorageBoxbtnParent.get(), itemsCarBox, false);

  show(h->StoragePannel, true);
  loot_panels::show_play_controls(*h, false);
  storageFillUps();
}

void StealManager::storageFillUps() {
  ReferanceManager* h = hub();
  if (!h) return;
  fill_gauge(h->storageBagFill, currentBagWeight, maxBagWeight);
  fill_gauge(h->storageBoxFill, currentBoxWeight, maxBoxWeight);
}

void StealManager::OnMoveBtnClick(int key, GameObject* sender, bool isBag) {
  (void)sender;
  // Only a receiving container already at or above its limit refuses; the unit's own
  // weight may take it over.
  if (isBag ? currentBoxWeight >= maxBoxWeight : currentBagWeight >= maxBagWeight) return;
  ItemMap& source = isBag ? itemsInBag : itemsCarBox;
  ItemMap& target = isBag ? itemsCarBox : itemsInBag;
  Item* from = source.find(key);
  if (!from || from->items.empty()) return;
  StealableItem* first = loot_of(from->first());
  // The hand item stays in the hand: moving it would leave the hand showing an item that
  // is in the box.
  if (isBag && first && first->isShowable) return;
  const int w = first ? first->itemWaight : 0;
  const int q = from->quantity;

  GameObject* unit = from->last();
  if (Item* to = target.find(key)) {
    to->push(unit);
  } else {
    target.Add(key, Item(unit, 1, from->itemIcon, from->price, from->itemName));
  }
  if (q > 1) {
    from->pop();
  } else {
    source.Remove(key);
  }
  if (isBag) {
    currentBagWeight -= w;
    currentBoxWeight += w;
  } else {
    currentBoxWeight -= w;
    currentBagWeight += w;
  }

  StorageBtnClick();
  storageFillUps();
}

void StealManager::OnStorageBackBtnclick() {
  if (ReferanceManager* h = hub()) {
    show(h->StoragePannel, false);
    loot_panels::show_play_controls(*h, true);
  }
  CheckBagFilling();
  pause_residents(false);
}
