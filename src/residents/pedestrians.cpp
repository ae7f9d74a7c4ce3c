/*
 * Runs a pedestrian's walk, its report to the police and its death around two flags, isPause and
 * isDie. update schedules setDestination once the estimated arrival time has passed;
 * setDestination sends the agent off and already picks the point for the following walk. A
 * sighting starts a delayed check that may call the police. A car collision goes through the same
 * TakeDamage as a weapon hit, which sets isDie and turns the walker into a physics body. start has
 * to cache the agent and the animator first, since walking, pausing and dying skip whichever is
 * absent.
 */
#include "residents/pedestrians.h"

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "residents/BloodReactivator.h"
#include "residents/FieldOfView.h"
#include "stealing/StealManager.h"
#include "residents/resident_refs.h"

using engine::GameObject;
using namespace resident_refs;
using engine::Vec3;

// update asks for setDestination by this text, so the two spellings must change together.
void pedestrians::declare_methods(engine::MethodTable& t) {
  t.add("setDestination", &pedestrians::setDestination);
  t.add("ToggelePauseState", &pedestrians::ToggelePauseState);
  t.add("PlayerInview", &pedestrians::PlayerInview);
  t.add("PlayerNotInview", &pedestrians::PlayerNotInview);
  t.add("CheckIsSuspecious", &pedestrians::CheckIsSuspecious);
}

// Collects each problem instead of stopping at the first; an empty list means that all the checks
// passed.
std::vector<std::string> pedestrians::missing_fields() const {
  std::vector<std::string> out;
  const std::string who = "pedestrians '" + game_object().name() + "'";
  GameObject* parent = WavePointParent.get();
  if (!parent) out.push_back(who + ".WavePointParent is unset");
  else if (parent->transform().child_count() == 0) out.push_back(who + ".WavePointParent has no wave points");
  if (!get_component<engine::NavMeshAgent>()) out.push_back(who + ": no navigation agent on its object");
  if (transform().child_count() == 0 || !transform().get_child(0)->game_object().get_component<engine::Animator>())
    out.push_back(who + ": its first child must carry the animation state machine");
  if (!get_component<engine::RigidBody>()) out.push_back(who + ": no rigid body");
  if (!get_component<engine::CapsuleCollider>()) out.push_back(who + ": no capsule collider (its living body)");
  if (!game_object().get_component_in_children<engine::BoxCollider>(true))
    out.push_back(who + ": no box collider (its body once dead)");
  if (!get_component<FieldOfView>()) out.push_back(who + ": no sight cone (FieldOfView)");
  return out;
}

void pedestrians::start() {
  nav = get_component<engine::NavMeshAgent>();
  if (transform().child_count() > 0) anim = transform().get_child(0)->game_object().get_component<engine::Animator>();
  GameObject* parent = WavePointParent.get();
  // Counted once; setDestination also tests its index against the live child count, in case wave
  // points have gone since.
  pointsRange = parent ? parent->transform().child_count() : 0;
  if (engine::NavMeshAgent* n = nav.get()) {
    n->speed = speed;
    n->set_enabled(true);
  }
  if (engine::Animator* a = anim.get()) a->set_bool("isWalk", true);
}

void pedestrians::on_enable() {
  if (LevelManager* l = level()) l->TogglePause.add<&pedestrians::ToggelePauseState>(this);
}

void pedestrians::on_disable() {
  if (LevelManager* l = level()) l->TogglePause.remove<&pedestrians::ToggelePauseState>(this);
}

void pedestrians::update() {
  if (isPause || isDie) return;
  // The time starts at 0, so the first walk is scheduled as soon as updates run. The random delay
  // makes pedestrians set off at different moments.
  if (timeToSetDestination <= now()) invoke("setDestination", engine::random_range(0.01f, 2.0f));
  Vec3 p = transform().position();
  // A fall is held at height -10: y = -12 becomes -10, while x and z stay.
  if (p.y < -10) transform().set_position({p.x, -10, p.z});
}

void pedestrians::setDestination() {
  GameObject* parent = WavePointParent.get();
  // Without wave points there is nowhere to walk; it stands where it is.
  if (!parent || pointsRange <= 0 || currentWavePointNumber >= parent->transform().child_count()) return;
  Vec3 point = parent->transform().get_child(currentWavePointNumber)->position();
  // The arrival time is estimated along the straight line, not the agent's path: 35 units at speed
  // 3.5 give 10 s.
  timeToSetDestination = now() + Vec3::Distance(transform().position(), point) / speed;
  if (engine::NavMeshAgent* n = nav.get()) {
    if (n->is_active_and_enabled()) n->set_destination(point);
  }
  int next = engine::random_range(0, pointsRange);
  // Drawing the same point again moves on by one and wraps: with 4 points, a repeated 3 gives (3 +
  // 1) % 4 = 0. With a single point the result stays 0.
  if (next == currentWavePointNumber) next = (next + 1) % pointsRange;
  currentWavePointNumber = next;
}

// The argument means "running": true wakes the animator and picks a new destination, false sets
// isPause, which stops update from scheduling walks.
void pedestrians::ToggelePauseState(bool value) {
  engine::Animator* a = anim.get();
  engine::NavMeshAgent* n = nav.get();
  if (!a || !n) return;
  a->set_enabled(value);
  n->set_enabled(true);
  isPause = !value;
  if (value) setDestination();
}

void pedestrians::PlayerInview() {
  isPlayerInVew = true;
  start_coroutine(CheckIsSuspecious());
}

// Losing sight of the player does not call off a check already started, because CheckIsSuspecious
// does not read this flag.
void pedestrians::PlayerNotInview() { isPlayerInVew = false; }

engine::Sequence pedestrians::CheckIsSuspecious() {
  if (!isDie) {
    co_await engine::wait_seconds(1);
    LevelManager* l = level();
    StealManager* steal = Singleton<StealManager>::Instance();
    // Judged on the state after the wait, not at the moment of sighting. Without a level
    // controller the result is false, and the condition below relies on that before it uses l.
    bool suspicious = l && (l->isplayerOppningLock || (steal && !steal->isShownItemPlaceEmpty));
    // Looked at again after the wait: a pedestrian killed meanwhile reports nothing.
    if (!isDie && suspicious && !l->isPoliceFollowing) {
      l->CallTheCop(transform().position(), true, false);
      if (ReferanceManager* h = hub()) {
        if (engine::AudioSource* scream = h->hySound.get()) {
          scream->transform().set_position(transform().position());
          scream->play();
        }
      }
      l->ShowInstruction(13);
    }
  }
  isPlayerInVew = false;
}

// Health starts at 1, so a single hit of 1 is deadly: 1 - 1 = 0. The point comes before the damage
// here, the reverse of the owner's step.
void pedestrians::TakeDamage(Vec3 point, int damage) {
  if (isDie) return;
  health -= damage;
  if (health > 0) return;
  // Set before the effects, so that further hits return at the top and the death sequence is not
  // repeated.
  isDie = true;
  ReferanceManager* h = hub();
  if (h) {
    if (GameObject* blood = h->Blood.get()) {
      blood->transform().set_position(point);
      if (auto* effect = blood->get_component<BloodReactivator>()) effect->PlayBlood();
    }
  }
  if (engine::Animator* a = anim.get()) a->set_trigger("death" + std::to_string(engine::random_range(1, 4)));
  if (engine::NavMeshAgent* n = nav.get()) {
    if (n->is_active_and_enabled()) n->set_is_stopped(true);
  }
  if (h) {
    if (engine::AudioSource* cry = h->DeathSound.get()) {
      cry->transform().set_position(transform().position());
      cry->play();
    }
  }
  if (auto* body = get_component<engine::RigidBody>()) body->is_kinematic = false;
  // ToggelePauseState enables the agent without looking at isDie, so the dead pedestrian leaves
  // the event; otherwise the next toggle would switch its agent on again.
  if (LevelManager* l = level()) l->TogglePause.remove<&pedestrians::ToggelePauseState>(this);
  if (engine::NavMeshAgent* n = nav.get()) n->set_enabled(false);
  // The living body's capsule gives way to the box, which leaves the corpse with a collider.
  if (auto* capsule = get_component<engine::CapsuleCollider>()) capsule->set_enabled(false);
  if (auto* box = game_object().get_component_in_children<engine::BoxCollider>(true)) box->set_enabled(true);
  if (LevelManager* l = level()) l->CallTheCop(transform().position(), true, false);
}

void pedestrians::on_collision_enter(const engine::Collision& collision) {
  if (isDie) return;
  LevelManager* l = level();
  if (!l || !l->isPlayerInCar) return;
  GameObject* other = collision.game_object();
  if (!other || !other->compare_tag("Player")) return;
  // A speed of exactly 5 does not kill, 5.1 does: kCarDamage then takes health from 1 to -9.
  if (!(collision.relative_velocity.magnitude() > kCarKillSpeed)) return;
  TakeDamage(collision.contact_point, kCarDamage);
}
