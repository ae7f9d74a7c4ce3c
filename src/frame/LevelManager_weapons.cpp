// Weapons, the bare arms and the flashlight; the name label over the loot looked at;
// the hold-to-unlock button's pointer handlers.
#include "frame/LevelManager.h"
#include "frame/scene_refs.h"
#include "frame/LocalizationText.h"
#include "frame/ReferanceManager.h"
#include "platform/kits/weapon_switcher.h"
#include "platform/physics/collider.h"
#include "platform/render/text3d.h"
#include "stealing/Door.h"
#include "stealing/StealManager.h"
#include "stealing/StealableItem.h"

using engine::GameObject;
using engine::Handle;

using scene_refs::show;
using scene_refs::on;
using scene_refs::hub;

namespace {

// Weapon index of the flashlight slot, and the child of the weapons' parent that is the
// flashlight itself.
constexpr int kFlashLightWeapon = 0;
constexpr int kFlashLightChild = 1;
// Hands and flashlight follow the kit's own switch; the arms' pose is checked after.
constexpr double kHandsDelay = 0.5;
constexpr double kHandsCheckDelay = 1.0;

Door* door_of(const Handle<GameObject>& h) { return on<Door>(h); }

void face_object_info_text() {
  ReferanceManager* h = hub();
  if (!h) return;
  GameObject* label = h->objectInfoText.get();
  GameObject* player = h->FPSplayer.get();
  if (!label || !player) return;
  label->transform().look_at(player->transform().position());
}

}  // namespace

void LevelManager::declare_weapons_methods(engine::MethodTable& t) {
  t.add("SelectWeapon", &LevelManager::SelectWeapon);
  t.add("ShowHands", &LevelManager::ShowHands);
  t.add("selectFlashLight", &LevelManager::selectFlashLight);
  t.add("checkHandsPosition", &LevelManager::checkHandsPosition);
  t.add("OnPointerDownForLOckOpen", &LevelManager::OnPointerDownForLOckOpen);
  t.add("OnPointerUpForLOckOpen", &LevelManager::OnPointerUpForLOckOpen);
}

// ------------------------------------------------------------------------- weapons

void LevelManager::SelectWeapon(int i) {
  ReferanceManager* h = hub();
  engine::WeaponSwitcher* switcher = h ? on<engine::WeaponSwitcher>(h->playerWeapon) : nullptr;
  auto select = [switcher](int weapon) {
    if (switcher) switcher->selectWeaponLocal(weapon);
  };

  // A flashlight still pending from an earlier choice would light up after this one put
  // it away. The hands' delayed calls keep their times: checkHandsPosition sets the arms
  // by the latest choice.
  cancel_invoke("selectFlashLight");

  if (!isWeaponHold) {
    ReferanceManager* refs = referanceManager.get();
    StealManager* steal = refs ? refs->stealManager.get() : nullptr;
    if (steal && !steal->isShownItemPlaceEmpty) steal->DropItemWithCrowbarbtn();
    select(i);
    if (i == kFlashLightWeapon) invoke("selectFlashLight", kHandsDelay);
    if (h) show(h->playerArms, false);
    isWeaponHold = true;
  } else {
    select(kFlashLightWeapon);
    if (i == weaponNumber) {
      isWeaponHold = false;
      invoke("ShowHands", kHandsDelay);
    } else if (i != kFlashLightWeapon) {
      select(i);
    } else {
      invoke("selectFlashLight", kHandsDelay);
    }
  }

  weaponNumber = i;
  invoke("checkHandsPosition", kHandsCheckDelay);
}

void LevelManager::ShowHands() {
  if (ReferanceManager* h = hub()) show(h->playerArms, true);
}

void LevelManager::selectFlashLight() {
  ReferanceManager* h = hub();
  GameObject* weapons = h ? h->playerWeaponsParent.get() : nullptr;
  if (!weapons) return;
  if (engine::Transform* light = weapons->transform().get_child(kFlashLightChild)) {
    light->game_object().set_active(true);
  }
}

void LevelManager::checkHandsPosition() {
  ReferanceManager* h = hub();
  GameObject* arms = h ? h->playerArms.get() : nullptr;
  if (!arms) return;
  if (isWeaponHold) {
    arms->set_active(false);
  } else {
    arms->set_active(true);
    arms->transform().set_local_euler_angles(engine::Vec3(0, 0, 0));
  }
}

// --------------------------------------------------------------------- item label

void LevelManager::ToggleTextOnObject(GameObject* target, bool value) {
  ReferanceManager* h = hub();
  GameObject* label = h ? h->objectInfoText.get() : nullptr;
  if (value) {
    auto* box = target ? target->get_component<engine::BoxCollider>() : nullptr;
    auto* item = target ? target->get_component<StealableItem>() : nullptr;
    if (box && item && label) {
      engine::Transform& t = label->transform();
      t.set_position(box->bounds().closest_point(t.position()));
      if (auto* text = label->get_component<engine::Text3D>()) {
        text->set_text(LocalizationText::GetLocalizeTextByKey(item->ItemName));
      }
      label->set_active(true);
    }
  } else if (label) {
    label->set_active(false);
  }
  isObjectInfoTextVisibal = value;

  if (value) {
    // One turning sequence at a time; it ends by itself once the label is off.
    if (objectInfoTextTurn_) stop_coroutine(objectInfoTextTurn_);
    objectInfoTextTurn_ = start_coroutine(FaceObjectInfoText());
  }
}

engine::Sequence LevelManager::FaceObjectInfoText() {
  // Sequences run after every component's per-frame work, so the label faces where the
  // player stands at the end of the frame.
  face_object_info_text();
  while (isObjectInfoTextVisibal) {
    co_await engine::next_frame();
    if (!isObjectInfoTextVisibal) break;
    face_object_info_text();
  }
  objectInfoTextTurn_ = {};
}

// ------------------------------------------------------------------ unlock button

void LevelManager::OnPointerDownForLOckOpen() {
  if (Door* door = door_of(CurrentDoor)) door->StartOpenDoor();
}

void LevelManager::OnPointerUpForLOckOpen() {
  if (Door* door = door_of(CurrentDoor)) door->EndOpenDoor();
}
