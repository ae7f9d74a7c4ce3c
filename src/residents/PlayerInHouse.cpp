#include "residents/PlayerInHouse.h"

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "platform/physics/collider.h"
#include "residents/resident_refs.h"

using engine::GameObject;
using namespace resident_refs;

void PlayerInHouse::on_trigger_enter(engine::Collider& other) {
  if (!other.compare_tag("Player")) return;
  if (LevelManager* l = level()) l->isplayerInHouse = true;
  if (ReferanceManager* r = hub()) {
    if (GameObject* marker = r->policeCarDestination.get()) marker->transform().set_position(policeCarPos);
  }
}

// Nothing counts the volumes: leaving any one of them, overlapping another or not, is
// leaving the house.
void PlayerInHouse::on_trigger_exit(engine::Collider& other) {
  if (!other.compare_tag("Player")) return;
  if (LevelManager* l = level()) l->isplayerInHouse = false;
}

void MakeTheLightOff::on_trigger_enter(engine::Collider&) { LightOff(); }
void MakeTheLightOff::on_trigger_exit(engine::Collider&) { LightOff(); }

// Any collider at all, with no tag test: an owner or a dropped item passing through
// takes the light and the policeman off the scene as well.
void MakeTheLightOff::LightOff() {
  ReferanceManager* r = hub();
  if (!r) return;
  if (GameObject* light = r->Homelight.get()) light->set_active(false);
  if (GameObject* cop = r->policeMan.get()) cop->set_active(false);
}
