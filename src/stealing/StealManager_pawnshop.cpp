// Selling at the pawn shop: the sale list of the bag's stacks, the hand item put on the
// sale desk, the sale viewer with its sell button, and the sale of one unit.
#include <string>

#include "frame/LevelManager.h"
#include "frame/LocalizationText.h"
#include "frame/ReferanceManager.h"
#include "host/IronSourceSdk.h"
#include "platform/ui/ui.h"
#include "stealing/ListRows.h"
#include "stealing/SaleReport.h"
#include "stealing/StealManager.h"
#include "stealing/StealableItem.h"
#include "stealing/loot_objects.h"
#include "stealing/loot_panels.h"

using engine::GameObject;
using engine::Handle;
using engine::Vec3;

namespace {

using loot_panels::hub;
using loot_panels::show;

StealableItem* loot_of(GameObject* go) { return go ? go->get_component<StealableItem>() : nullptr; }

void add_cash(int amount) {
  if (LevelManager* lm = Singleton<LevelManager>::Instance()) lm->AddCash(amount);
}

// Where a big item lies on the desk, by key.
struct DeskPose {
  Vec3 position;
  Vec3 scale;
  Vec3 euler;
};
DeskPose desk_pose(int key) {
  const Vec3 big(0.7385901f, 0.7385901f, 0.7385901f);
  if (key == 0) return {Vec3(-0.417f, -0.054f, 0), big, Vec3(0, 0, 90)};
  if (key == 37) return {Vec3(0, 0, 1.5f), big, Vec3(270, 0, 0)};
  return {Vec3(0, -0.07f, 0.0811f), Vec3(0.2935227f, 0.2474905f, 0.090438f), Vec3(90, 90, 0)};
}

}  // namespace

bool StealManager::IsHeld(const GameObject* go) const {
  for (const ItemMap* m : {&itemsInBag, &itemsCarBox, &itemsCarTrunk}) {
    for (auto& [key, stack] : *m) {
      for (auto& h : stack.items) {
        if (h.get() == go) return true;
      }
    }
  }
  return false;
}

bool StealManager::IsSold(const GameObject* go) const {
  const StealableItem* loot = go ? go->get_component<StealableItem>() : nullptr;
  return loot && IsSoldKey(loot->uniqueKey);
}

bool StealManager::IsSoldKey(const std::string& uniqueKey) const {
  SyncTakenIndex();
  return taken_.sold.count(uniqueKey) > 0;
}

bool StealManager::IsCashTaken(const GameObject* go) const {
  if (!go) return false;
  SyncTakenIndex();
  return taken_.cash.count(go->instance_id()) > 0;
}

void StealManager::SyncTakenIndex() const {
  TakenIndex& t = taken_;
  if (t.cash_seen > allStoleCash.size() || (t.cash_seen > 0 && !(allStoleCash[t.cash_seen - 1] == t.cash_last))) {
    t.cash.clear();
    t.cash_seen = 0;
  }
  for (; t.cash_seen < allStoleCash.size(); ++t.cash_seen) {
    if (const GameObject* o = allStoleCash[t.cash_seen].get()) t.cash.insert(o->instance_id());
  }
  t.cash_last = t.cash_seen > 0 ? allStoleCash[t.cash_seen - 1] : Handle<GameObject>();

  if (t.sold_seen > allSold.size() || (t.sold_seen > 0 && allSold[t.sold_seen - 1] != t.sold_last)) {
    t.sold.clear();
    t.sold_seen = 0;
  }
  for (; t.sold_seen < allSold.size(); ++t.sold_seen) t.sold.insert(allSold[t.sold_seen]);
  if (t.sold_seen > 0) t.sold_last = allSold[t.sold_seen - 1];
}

void StealManager::OnSaleBtnClickPawnShop() {
  if (IronSourceSdk* ads = IronSourceSdk::Instance()) ads->ShowInterstitial();

  ReferanceManager* h = hub();
  if (h) FillBagRows(h->saleBtn, &StealManager::SaleBtnclick);

  if (itemsInBag.empty()) {
    CloseListPanel();
  } else {
    OpenListPanel();
  }
}

void StealManager::PlaceShowAbleItemInPawnShop() {
  // Only a carried item goes on the desk: with an empty hand the stack under the old key
  // would be a bag stack, and its units would leave the bag without their weight.
  if (isShownItemPlaceEmpty) return;
  Item* stack = itemsInBag.find(shownItemKey);
  GameObject* go = stack ? stack->last() : nullptr;
  if (!go) return;
  ReferanceManager* h = hub();

  if (GameObject* desk = h ? h->showableItemParentPawn.get() : nullptr) {
    go->transform().set_parent(&desk->transform(), true);
  }
  loot::set_box_collider(*go, true);
  loot::set_kinematic(*go, false);
  go->set_layer(0);
  const DeskPose pose = desk_pose(shownItemKey);
  go->transform().set_local_position(pose.position);
  go->transform().set_local_scale(pose.scale);
  go->transform().set_local_euler_angles(pose.euler);

  go->set_active(true);
  EmptyHandObjects();
  showableItemInPawn = go;
  itemsInBag.Remove(shownItemKey);
  if (h) show(h->dropShownItemBtn, false);

  SaleBtnclick(shownItemKey);
}

void StealManager::ThingPlacedOnTable(GameObject* go, int key) {
  // A sold object is no longer for sale.
  if (!go || IsSold(go)) return;
  showableItemInPawn = go;
  SaleBtnclick(key);
}

void StealManager::SaleBtnclick(int key) {
  const bool desk = IsDeskKey(key);
  Item* stack = desk ? nullptr : itemsInBag.find(key);
  GameObject* source = desk ? showableItemInPawn.get() : (stack ? stack->first() : nullptr);
  StealableItem* loot = loot_of(source);
  ReferanceManager* h = hub();
  if (!loot || !h || (desk && (IsSold(source) || IsHeld(source)))) return;
  GameObject* copy = OpenViewer(*source);
  if (!copy) return;

  GameObject* parent = h->InfoObjectParent.get();
  Vec3 position = loot->infoPosition;
  Vec3 scale = loot->infoScale;
  if (key == 0) {
    position = Vec3(0, 0.42f, 0);
    scale = Vec3(5, 5, 5);
  } else if (key == 11) {
    position = Vec3::zero();
    scale = Vec3(5, 5, 5);
  } else if (key == 37) {
    position = Vec3(0, -0.61f, 0);
    scale = Vec3(5, 5, 5);
  }
  copy->transform().set_local_position(position);
  if (parent) parent->transform().set_local_scale(scale);
  copy->transform().set_local_euler_angles(loot->infoRotation);

  GameObject* panel = h->InfoPanel.get();
  listrows::SetText(listrows::TextAt(panel, 0), LocalizationText::GetLocalizeTextByKey(loot->ItemName));
  listrows::SetText(listrows::TextAt(panel, 1), desk ? std::string("1") : std::to_string(stack->quantity));
  listrows::SetText(listrows::TextAt(panel, 2), std::to_string(loot->price) + "$");

  if (GameObject* sell = h->saleButtonPawn.get()) {
    Handle<StealManager> self(this);
    listrows::SetClick(sell->get_component<engine::Button>(), [self, key] {
      if (StealManager* s = self.get()) s->saleFromPanal(key);
    });
  }
  currentSellId = key;

  show(h->saleButtonPawn, true);
  show(h->InfoPanel, true);
  copy->set_active(true);
  canRotateinfoObjectParent = true;
}

void StealManager::saleFromPanal(int key) {
  ReferanceManager* h = hub();
  if (IsDeskKey(key)) {
    GameObject* go = showableItemInPawn.get();
    StealableItem* loot = loot_of(go);
    // Taken back off the desk while its viewer was open: it is the player's again, not
    // the shop's to pay for.
    if (go && IsHeld(go)) {
      showableItemInPawn.reset();
      loot = nullptr;
    }
    if (loot && !IsSold(go)) {
      allSold.push_back(loot->uniqueKey);
      add_cash(loot->price);
      ReportSale(go);
      // It stays on the desk as it lies; the sold list keeps it from being taken, shown
      // or paid for again, and the desk no longer offers it.
      showableItemInPawn.reset();
    }
    onBackBtnClick();
  } else if (Item* stack = itemsInBag.find(key); stack && !stack->items.empty()) {
    GameObject* first = stack->first();
    GameObject* sold = stack->last();
    StealableItem* first_loot = loot_of(first);
    StealableItem* sold_loot = loot_of(sold);
    // The carried item sells over the desk, not from the list.
    const bool carried = !isShownItemPlaceEmpty && key == shownItemKey;
    if (first_loot && sold_loot && !carried) {
      const int q = stack->quantity;
      add_cash(first_loot->price);
      allSold.push_back(sold_loot->uniqueKey);
      ReportSale(sold);
      currentBagWeight -= first_loot->itemWaight;
      if (q >= 2) {
        stack->pop();
        if (h) listrows::SetText(listrows::TextAt(h->InfoPanel.get(), 1), std::to_string(stack->quantity));
      } else {
        itemsInBag.Remove(key);
        // The list is rebuilt (with its interstitial), and closing the viewer of a bag
        // stack opens it once more (a second interstitial).
        OnSaleBtnClickPawnShop();
        onBackBtnClick();
      }
    }
  }
  CheckBagFilling();
}
