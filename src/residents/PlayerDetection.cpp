#include "residents/PlayerDetection.h"

#include "frame/LevelManager.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "residents/Charactor.h"
#include "residents/PoliceMan.h"

namespace {
bool is_wood(const engine::Component& c) { return c.compare_tag("Wood"); }
// The character on the direct parent, looked up on every call; none without a parent.
Charactor* parent_charactor(const engine::Component& c) {
  engine::GameObject* parent = c.game_object().parent();
  return parent ? parent->get_component<Charactor>() : nullptr;
}
PoliceMan* parent_policeman(const engine::Component& c) {
  engine::GameObject* parent = c.game_object().parent();
  return parent ? parent->get_component<PoliceMan>() : nullptr;
}
}  // namespace

void PlayerDetection::declare_methods(engine::MethodTable& t) {
  t.add("Attack", &PlayerDetection::Attack);
  t.add("Shout", &PlayerDetection::Shout);
}

void PlayerDetection::on_trigger_enter(engine::Collider& other) {
  if (!other.compare_tag("Player")) return;
  if (is_wood(*this)) {
    if (LevelManager* l = Singleton<LevelManager>::Instance()) l->ShowBuyHouseBtn(true);
    return;
  }
  if (Charactor* c = parent_charactor(*this)) c->PlayerInRange();
  if (PoliceMan* p = parent_policeman(*this)) p->PlayerInRange();
}

// Whatever stays in the volume counts, the floor and walls of her house included: each
// stay puts off her leaving the range, so a chase lasts until the player is out of the
// house.
void PlayerDetection::on_trigger_stay(engine::Collider&) {
  if (is_wood(*this)) return;
  if (Charactor* c = parent_charactor(*this)) {
    c->isPlayerStay = true;
    c->timeToPlayerRangeToggle = static_cast<float>(engine::game_time()) + 3;
  }
}

void PlayerDetection::on_trigger_exit(engine::Collider& other) {
  if (!other.compare_tag("Player")) return;
  if (is_wood(*this)) {
    if (LevelManager* l = Singleton<LevelManager>::Instance()) l->ShowBuyHouseBtn(false);
    return;
  }
  if (Charactor* c = parent_charactor(*this)) {
    c->isPlayerStay = false;
    c->PlayerOutFromRange();
  }
  if (PoliceMan* p = parent_policeman(*this)) p->PlayerOutFromRange();
}

void PlayerDetection::Attack() {
  if (Charactor* c = parent_charactor(*this)) c->Attack();
}

void PlayerDetection::Shout() {
  if (auto* s = get_component<engine::AudioSource>()) s->play();
}
