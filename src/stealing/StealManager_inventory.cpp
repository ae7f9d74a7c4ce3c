// The inventory list of the bag's stacks, the turning item viewer that the inventory and
// the pawn shop share, and dropping loot from the bag back into the world.
#include <string>

#include "frame/LevelManager.h"
#include "frame/LocalizationText.h"
#include "frame/ReferanceManager.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "stealing/ItemViewerCopy.h"
#include "stealing/ListRows.h"
#include "stealing/StealManager.h"
#include "stealing/StealableItem.h"
#include "stealing/loot_objects.h"
#include "stealing/loot_panels.h"

using engine::GameObject;
using engine::Handle;
using engine::Vec3;

namespace {

using loot_panels::hub;
using loot_panels::pause_residents;
using loot_panels::show;

// Only the camera mode needs a world camera, so switching back to overlay leaves the last one
// assigned.
void set_canvas_mode(ReferanceManager& h, engine::Canvas::RenderMode mode) {
  GameObject* g = h.mainCanvas.get();
  auto* canvas = g ? g->get_component<engine::Canvas>() : nullptr;
  if (!canvas) return;
  canvas->render_mode = mode;
  if (mode == engine::Canvas::RenderMode::ScreenSpaceCamera) {
    GameObject* cam = h.infoPanelCamera.get();
    canvas->world_camera = cam ? cam->get_component<engine::Camera>() : nullptr;
  }
}

void set_viewer_camera(ReferanceManager& h, bool on) {
  if (GameObject* g = h.infoPanelCamera.get()) {
    if (auto* cam = g->get_component<engine::Camera>()) cam->set_enabled(on);
  }
}

void play(const Handle<engine::AudioSource>& s) {
  if (engine::AudioSource* src = s.get()) src->play();
}

// The world position dropped loot falls from: the walking player's first child.
void put_at_feet(ReferanceManager& h, GameObject& go) {
  GameObject* player = h.FPSplayer.get();
  engine::Transform* feet = player ? player->transform().get_child(0) : nullptr;
  if (feet) go.transform().set_position(feet->position());
}

// Loot back in the world: it falls under physics and can be taken again.
void release_into_world(GameObject& go) {
  loot::set_box_collider(go, true);
  loot::set_kinematic(go, false);
  go.set_layer(0);
}

}  // namespace

void StealManager::declare_panel_methods(engine::MethodTable& t) {
  t.add("onInventoryBtnClick", &StealManager::onInventoryBtnClick);
  t.add("onInventoryCloseBtnClick", &StealManager::onInventoryCloseBtnClick);
  t.add("onEmptyDiaLogCloseBtnClick", &StealManager::onEmptyDiaLogCloseBtnClick);
  t.add("ShowItemInfo", &StealManager::ShowItemInfo);
  t.add("onBackBtnClick", &StealManager::onBackBtnClick);
  t.add("DropStoleItem", &StealManager::DropStoleItem);
  t.add("OnStorageBackBtnclick", &StealManager::OnStorageBackBtnclick);
  t.add("OnSaleBtnClickPawnShop", &StealManager::OnSaleBtnClickPawnShop);
  t.add("PlaceShowAbleItemInPawnShop", &StealManager::PlaceShowAbleItemInPawnShop);
  t.add("SaleBtnclick", &StealManager::SaleBtnclick);
  t.add("saleFromPanal", &StealManager::saleFromPanal);
}

// ------------------------------------------------------------------------- list panel

void StealManager::OpenListPanel() {
  // Done before the hub is looked up, so residents pause even in a scene without one;
  // CloseListPanel resumes them in the same way.
  pause_residents(true);
  ReferanceManager* h = hub();
  if (!h) return;
  show(h->inventoryPanel, true);
  loot_panels::show_play_controls(*h, false);
}

void StealManager::CloseListPanel() {
  if (ReferanceManager* h = hub()) {
    show(h->inventoryPanel, false);
    loot_panels::show_play_controls(*h, true);
  }
  pause_residents(false);
}

// Each stack in itemsInBag gets a row, the hand item included. The same rows serve different
// lists: the caller supplies the button's sprite and the method it runs, such as DropBtn with
// DropStoleItem.
void StealManager::FillBagRows(const engine::Sprite& action_sprite, void (StealManager::*action)(int)) {
  ReferanceManager* h = hub();
  GameObject* parent = h ? h->inventoryButtonParent.get() : nullptr;
  GameObject* layout = h ? h->inventoryButtonLayout.get() : nullptr;
  if (!parent || !layout) return;
  listrows::RowFiller rows(*parent, *layout, itemsInBag.Count());
  // The click handlers outlive this call, so they hold a handle and check it on each click instead
  // of keeping a bare pointer.
  Handle<StealManager> self(this);
  int i = 0;
  for (auto& [key, stack] : itemsInBag) {
    GameObject* row = rows.row(i++);
    listrows::RowParts parts = listrows::PartsOf(*row);
    if (parts.actionImage) parts.actionImage->sprite = action_sprite;
    row->transform().set_local_scale(Vec3::one());
    // Named after its stack, so that a row can be told from the others by name.
    row->set_name(stack.itemName);
    if (parts.icon) parts.icon->sprite = stack.itemIcon;
    // Each handler keeps its own copy of the key, since the loop's binding is gone by the time of
    // a click. The row number would not do: the first row may well belong to key 12.
    const int k = key;
    listrows::SetClick(parts.iconButton, [self, k] {
      if (StealManager* s = self.get()) s->ShowItemInfo(k);
    });
    listrows::SetText(parts.name, LocalizationText::GetLocalizeTextByKey(stack.itemName));
    listrows::SetText(parts.quantity, std::to_string(stack.quantity));
    listrows::SetClick(parts.actionButton, [self, k, action] {
      if (StealManager* s = self.get()) (s->*action)(k);
    });
  }
}

// Rows are refilled before the choice of panel, so the list is current whenever it opens.
// DropStoleItem calls this after each drop, and dropping the last stack thereby closes the list
// and shows the empty notice.
void StealManager::onInventoryBtnClick() {
  ReferanceManager* h = hub();
  if (h) FillBagRows(h->DropBtn, &StealManager::DropStoleItem);

  if (itemsInBag.empty()) {
    CloseListPanel();
    if (h) show(h->EmptyDiaLog, true);
  } else {
    OpenListPanel();
  }
}

void StealManager::onInventoryCloseBtnClick() {
  // Whatever opened the list (the inventory or the sale list) paused the residents and
  // police; closing it gives them back, with the minimap, controls and cross-hair.
  CloseListPanel();
}

void StealManager::onEmptyDiaLogCloseBtnClick() {
  if (ReferanceManager* h = hub()) show(h->EmptyDiaLog, false);
}

// ------------------------------------------------------------------------- item viewer

GameObject* StealManager::ViewerCopy() const {
  // A copy already marked for destruction counts as none, so callers neither show it nor destroy
  // it a second time.
  GameObject* copy = viewerCopy_.get();
  return copy && !copy->is_destroying() ? copy : nullptr;
}

GameObject* StealManager::OpenViewer(GameObject& source) {
  ReferanceManager* h = hub();
  GameObject* parent = h ? h->InfoObjectParent.get() : nullptr;
  // Tested before the canvas and camera are switched, so a scene without a viewer keeps its normal
  // screen.
  if (!parent) return nullptr;
  set_canvas_mode(*h, engine::Canvas::RenderMode::ScreenSpaceCamera);
  set_viewer_camera(*h, true);
  // One copy at a time: a viewer opened over another replaces its copy.
  if (GameObject* old = ViewerCopy()) engine::destroy(old);
  GameObject* copy = MakeViewerCopy(source, *parent);
  copy->set_layer(0);
  // The copy would otherwise fall out of view under physics while it is being shown.
  loot::set_kinematic(*copy, true);
  viewerCopy_ = copy;
  return copy;
}

// Shows a copy of the stack's first unit, so the real object stays in the bag untouched. Text and
// pose come from that unit, the quantity from the stack.
void StealManager::ShowItemInfo(int key) {
  // The desk button names the key of an object on the desk, which has no bag stack:
  // there is nothing in the bag to show then.
  Item* stack = itemsInBag.find(key);
  GameObject* source = stack ? stack->first() : nullptr;
  StealableItem* loot = source ? source->get_component<StealableItem>() : nullptr;
  ReferanceManager* h = hub();
  if (!loot || !h) return;
  GameObject* copy = OpenViewer(*source);
  if (!copy) return;

  copy->transform().set_local_position(loot->infoPosition);
  copy->transform().set_local_euler_angles(loot->infoRotation);
  // The scale goes on the parent, which is also what update turns; position and angles go on the
  // copy.
  if (GameObject* parent = h->InfoObjectParent.get()) parent->transform().set_local_scale(loot->infoScale);

  GameObject* panel = h->InfoPanel.get();
  listrows::SetText(listrows::TextAt(panel, 0), loot->ItemName);
  listrows::SetText(listrows::TextAt(panel, 1), std::to_string(stack->quantity));
  listrows::SetText(listrows::TextAt(panel, 2), std::to_string(loot->price) + "$");

  // Hidden because this viewer sells nothing. onBackBtnClick also reads this button's state to
  // tell a sale viewer from a plain one.
  show(h->saleButtonPawn, false);
  show(h->InfoPanel, true);
  copy->set_active(true);
  canRotateinfoObjectParent = true;
}

// The turn is a fixed step per call with no frame time in it: 120 calls make a full circle.
void StealManager::update() {
  if (!canRotateinfoObjectParent) return;
  ReferanceManager* h = hub();
  GameObject* parent = h ? h->InfoObjectParent.get() : nullptr;
  if (parent) parent->transform().rotate(Vec3::up(), 3.0f, engine::Space::Self);
}

void StealManager::onBackBtnClick() {
  ReferanceManager* h = hub();
  GameObject* sell = h ? h->saleButtonPawn.get() : nullptr;
  // An active sell button means that the viewer was opened for a sale. Only then are the sale list
  // and currentSellId dealt with.
  if (sell && sell->active_self()) {
    // The id must be tested before it is overwritten with 999. A bag key such as 5 brings the sale
    // list back, while desk key 11 does not, as its object lies on the desk.
    if (!IsDeskKey(currentSellId)) OnSaleBtnClickPawnShop();
    currentSellId = 999;
    // A sell button left up would sell from a viewer that is no longer there.
    sell->set_active(false);
    if (auto* b = sell->get_component<engine::Button>()) b->on_click.remove_all_listeners();
  }
  if (h) {
    set_canvas_mode(*h, engine::Canvas::RenderMode::ScreenSpaceOverlay);
    set_viewer_camera(*h, false);
    show(h->InfoPanel, false);
  }
  if (GameObject* copy = ViewerCopy()) engine::destroy(copy);
  // Cleared at once so that the next viewer starts with no copy, and update stops turning the
  // parent through the flag below.
  viewerCopy_.reset();
  canRotateinfoObjectParent = false;
}

// ------------------------------------------------------------------------- dropping

void StealManager::DropStoleItem(int key) {
  // Drops one unit, then brings the weight, the gauge and the list up to date. An unknown key or
  // an empty stack changes nothing, not even the sound.
  Item* stack = itemsInBag.find(key);
  if (!stack || stack->items.empty()) return;
  ReferanceManager* h = hub();
  const int q = stack->quantity;

  if (h) play(engine::random_range(0, 2) == 0 ? h->DropItemSound : h->DropItemSound1);

  // The last unit takes the whole stack with it, and it may be the hand item. A larger stack only
  // loses its end unit.
  if (q - 1 <= 0) {
    GameObject* go = stack->first();
    StealableItem* loot = go ? go->get_component<StealableItem>() : nullptr;
    if (go) {
      if (GameObject* root = LootRoot()) go->transform().set_parent(&root->transform(), true);
      if (loot) go->transform().set_local_scale(loot->currentScale);
      if (h) put_at_feet(*h, *go);
      release_into_world(*go);
      go->set_active(true);
    }
    // A showable item is the one in the hand, and its weight was never added to currentBagWeight,
    // so the hand is reset and nothing is subtracted.
    if (loot && loot->isShowable) {
      EmptyHandObjects();
      shownItemKey = 0;
      if (h) show(h->dropShownItemBtn, false);
    } else if (loot) {
      currentBagWeight -= loot->itemWaight;
    }
    // Comes last in this branch because stack points into the bag and is not valid after the
    // removal.
    itemsInBag.Remove(key);
  } else {
    GameObject* go = stack->last();
    if (go) {
      if (h) put_at_feet(*h, *go);
      release_into_world(*go);
      go->set_active(true);
    }
    GameObject* first = stack->first();
    // Units of one stack share a weight, so the first one stands for the dropped one: two units of
    // weight 2 take the bag from 4 to 2. The weight is read before the pop below shortens the
    // stack.
    if (auto* loot = first ? first->get_component<StealableItem>() : nullptr) currentBagWeight -= loot->itemWaight;
    stack->pop();
  }

  // The gauge reads currentBagWeight, so it is refreshed only after the subtraction above.
  CheckBagFilling();
  // Rebuilds the rows, whose quantities are now out of date. It reopens the list while stacks
  // remain and shows the empty notice when none do.
  onInventoryBtnClick();
}
