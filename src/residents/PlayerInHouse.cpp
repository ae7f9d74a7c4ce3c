#include "residents/PlayerInHouse.h"

#include <algorithm>

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "platform/physics/collider.h"

using engine::GameObject;

namespace {
LevelManager* level() { return Singleton<LevelManager>::Instance(); }
ReferanceManager* hub() { return Singleton<ReferanceManager>::Instance(); }
}  // namespace

bool PlayerInHouse::HoldsPlayer() const {
  // A collider switched off inside the volume leaves it without an exit.
  return std::any_of(inside_.begin(), inside_.end(), [](const engine::Handle<engine::Collider>& h) {
    const engine::Collider* c = h.get();
    return c && c->is_live();
  });
}

void PlayerInHouse::on_trigger_enter(engine::Collider& other) {
  if (!other.compare_tag("Player")) return;
  engine::Handle<engine::Collider> h(&other);
  if (std::find(inside_.begin(), inside_.end(), h) == inside_.end()) inside_.push_back(h);
  if (LevelManager* l = level()) l->isplayerInHouse = true;
  if (ReferanceManager* r = hub()) {
    if (GameObject* marker = r->policeCarDestination.get()) marker->transform().set_position(policeCarPos);
  }
}

void PlayerInHouse::on_trigger_exit(engine::Collider& other) {
  if (!other.compare_tag("Player")) return;
  engine::Handle<engine::Collider> h(&other);
  inside_.erase(std::remove(inside_.begin(), inside_.end(), h), inside_.end());
  Refresh();
}

void PlayerInHouse::Refresh() {
  LevelManager* l = level();
  if (!l) return;
  bool anywhere = false;
  for (PlayerInHouse* zone : engine::find_objects_of_type<PlayerInHouse>()) anywhere = anywhere || zone->HoldsPlayer();
  l->isplayerInHouse = anywhere;
}

void MakeTheLightOff::on_trigger_enter(engine::Collider& other) { LightOff(other); }
void MakeTheLightOff::on_trigger_exit(engine::Collider& other) { LightOff(other); }

// Only the player: an owner or a dropped item passing through must not take the
// policeman off the scene.
void MakeTheLightOff::LightOff(engine::Collider& other) {
  if (!other.compare_tag("Player")) return;
  ReferanceManager* r = hub();
  if (!r) return;
  if (GameObject* light = r->Homelight.get()) light->set_active(false);
  if (GameObject* cop = r->policeMan.get()) cop->set_active(false);
}
