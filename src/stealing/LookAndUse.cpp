/*
 * Adds the game's reactions to the player kit's hooks. awake chains each step behind the handler
 * already set; HubStatement stores the hub on the started hook, and until then LookStep does
 * nothing. LookStep sets the button, icon and outline for the object hit, and NormalCrosshairStep
 * takes the button and outline away again. outLineObject links the two by naming the outline to
 * switch off.
 */
#include "stealing/LookAndUse.h"

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "platform/kits/touch_controls.h"
#include "platform/render/outline.h"
#include "stealing/CarUsePoints.h"
#include "stealing/Door.h"

using engine::GameObject;

namespace {

engine::Outline* outline_of(const engine::Handle<GameObject>& h) {
  GameObject* g = h.get();
  return g ? g->get_component<engine::Outline>() : nullptr;
}

}  // namespace

void LookAndUse::awake() {
  auto* player = get_component<engine::FirstPersonPlayer>();
  if (!player) return;
  // The hooks hold a handle and test it, so a call that comes after this component is gone still
  // runs the earlier handler and skips the step.
  engine::Handle<LookAndUse> self(this);

  auto started = player->on_started;
  player->on_started = [self, started](engine::FirstPersonPlayer& p) {
    if (started) started(p);
    if (self) self->HubStatement();
  };
  auto look = player->on_look;
  player->on_look = [self, look](engine::FirstPersonPlayer& p, engine::Collider& hit) {
    if (look) look(p, hit);
    if (self) self->LookStep(hit);
  };
  auto used = player->on_used;
  player->on_used = [self, used](engine::FirstPersonPlayer& p, engine::Collider& c) {
    if (used) used(p, c);
    if (self) self->UsedStep(c);
  };
  auto normal = player->on_normal_crosshair;
  player->on_normal_crosshair = [self, normal](engine::FirstPersonPlayer& p) {
    if (normal) normal(p);
    if (self) self->NormalCrosshairStep();
  };
}

void LookAndUse::HubStatement() { referanceManager = ReferanceManager::Instance(); }

void LookAndUse::LookStep(engine::Collider& hit) {
  ReferanceManager* hub = referanceManager.get();
  LevelManager* lm = hub ? hub->levelManager.get() : nullptr;
  if (!lm) return;
  if (!lm->PickUpBtnState) lm->TogglePickUpRecticle(true);

  // The icon: each test on the hit object overwrites the one before, so the storage box
  // wins over the driver's seat, the seat over the trunk drop point, and that over doors.
  GameObject& target = hit.game_object();
  engine::Sprite icon = hub->GrabItems;
  if (auto* door = target.get_component<Door>()) {
    // Neither this step nor NormalCrosshairStep clears it, so it goes on naming the last door
    // looked at.
    lm->CurrentDoor = &target;
    // isCar is tested before isCarDoor, so a door marked as both shows the trunk icon.
    icon = door->isCar ? hub->openTrunk : door->isCarDoor ? hub->openCarDoor : hub->openDoor;
  }
  if (target.get_component<PlaceItemInCar>()) icon = hub->dropInTrunk;
  if (target.get_component<GetInTheCar>()) icon = hub->sitInCar;
  if (target.get_component<CARbOX>()) icon = hub->openStorage;
  if (GameObject* button = hub->PickUpBtn.get()) {
    if (engine::Transform* first = button->transform().get_child(0)) {
      if (auto* sprites = first->game_object().get_component<engine::ButtonSpriteAnimator>()) {
        sprites->neutral_sprite = icon;
        sprites->pressed_sprite = icon;
      }
    }
  }

  // The outline follows the look; an object without one leaves the last outline on.
  if (auto* outline = target.get_component<engine::Outline>()) {
    // The old outline goes off before the new one goes on; when both belong to the same object,
    // the reverse order would leave it dark.
    if (engine::Outline* last = outline_of(outLineObject); last && last->enabled()) last->set_enabled(false);
    outline->set_enabled(true);
    outLineObject = &target;
  }
}

void LookAndUse::UsedStep(engine::Collider& used) {
  // A taken item does not glow in the hand.
  if (auto* outline = used.game_object().get_component<engine::Outline>()) outline->set_enabled(false);
}

void LookAndUse::NormalCrosshairStep() {
  ReferanceManager* hub = referanceManager.get();
  LevelManager* lm = hub ? hub->levelManager.get() : nullptr;
  if (lm && lm->PickUpBtnState) lm->TogglePickUpRecticle(false);
  // Outside the level manager test, so the outline goes off even without a hub.
  if (engine::Outline* last = outline_of(outLineObject); last && last->enabled()) last->set_enabled(false);
}
