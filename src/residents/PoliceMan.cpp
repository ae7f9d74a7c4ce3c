/*
 * Runs the policeman as a state machine from his activation to the arrest. The range trigger, the
 * sight cone and his own trigger set currentState, and checkState turns it into agent and animator
 * settings, so a new state takes effect only through that second step. In between, update renews
 * his destination: the target in a chase, lookUpPos in LookUp. Attacking leads into
 * PlayerArrested, which disables the animator and so lets late_update pose the spine. A separate
 * camera class keeps him and the thief figure in view.
 */
#include "residents/PoliceMan.h"

#include <algorithm>

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"

using engine::GameObject;
using engine::Vec3;

namespace {
LevelManager* level() { return Singleton<LevelManager>::Instance(); }
ReferanceManager* hub() { return Singleton<ReferanceManager>::Instance(); }
float now() { return static_cast<float>(engine::game_time()); }
}  // namespace

void PoliceMan::declare_methods(engine::MethodTable& m) {
  m.add("PlayerInRange", &PoliceMan::PlayerInRange);
  m.add("PlayerOutFromRange", &PoliceMan::PlayerOutFromRange);
  m.add("PlayerInViewRange", &PoliceMan::PlayerInViewRange);
  m.add("PlayerOutFromViewRange", &PoliceMan::PlayerOutFromViewRange);
  m.add("checkState", &PoliceMan::checkState);
  m.add("ShowGameOver", &PoliceMan::ShowGameOver);
}

std::vector<std::string> PoliceMan::missing_fields() const {
  std::vector<std::string> out;
  const std::string who = "PoliceMan '" + game_object().name() + "'";
  if (!get_component<engine::NavMeshAgent>()) out.push_back(who + ": no navigation agent on his object");
  if (!get_component<engine::Animator>()) out.push_back(who + ": no animation state machine on his object");
  if (!RangeTrigger()) out.push_back(who + ": his first child must carry the range trigger");
  return out;
}

// The trigger is found by its place among the children, so another object put ahead of it would be
// taken instead.
engine::Collider* PoliceMan::RangeTrigger() const {
  if (transform().child_count() == 0) return nullptr;
  return transform().get_child(0)->game_object().get_component<engine::Collider>();
}

bool PoliceMan::NavUsable() const {
  engine::NavMeshAgent* a = nav.get();
  return a && a->is_active_and_enabled();
}

// Runs at each activation, so a drop-off starts him in LookUp whatever state he was left in.
void PoliceMan::on_enable() {
  nav = get_component<engine::NavMeshAgent>();
  animator = get_component<engine::Animator>();
  if (ReferanceManager* h = hub()) {
    target = h->FPSplayer;
    player = h->FPSplayer;
  }
  currentState = CharactorStates::LookUp;
  // The playback rate is the movement speed over animationOffsetSpeed, which must not be 0: with
  // 2.5 for both it is 1, and a walkingSpeed of 5 would give 2.
  animationWalkingSpeed = (1.0f / animationOffsetSpeed) * walkingSpeed;
  animationChaseingSpeed = (1.0f / animationOffsetSpeed) * ChaseingSpeed;
  checkState();
  if (LevelManager* l = level()) l->ShowInstruction(4);
}

void PoliceMan::checkState() {
  engine::Animator* anim = animator.get();
  engine::NavMeshAgent* agent = nav.get();
  switch (currentState) {
    case CharactorStates::Idel:
      if (NavUsable()) agent->set_is_stopped(true);
      if (anim) {
        anim->speed = 1;
        anim->set_bool("isWalk", false);
      }
      break;
    case CharactorStates::Chaseing:
    case CharactorStates::LookUp: {
      const bool chase = currentState == CharactorStates::Chaseing;
      if (anim) {
        anim->set_bool("isWalk", true);
        anim->speed = chase ? animationChaseingSpeed : animationWalkingSpeed;
      }
      if (agent) agent->speed = chase ? ChaseingSpeed : walkingSpeed;
      if (NavUsable()) agent->set_is_stopped(false);
      break;
    }
    case CharactorStates::Attacking:
      // The stop has to come before the agent is switched off below, because NavUsable is false
      // from then on. Each pass through this case counts another arrest and schedules another
      // panel.
      if (NavUsable()) agent->set_is_stopped(true);
      if (anim) {
        anim->speed = 1;
        anim->set_bool("isWalk", false);
      }
      if (agent) agent->set_enabled(false);
      PlayerArrested();
      break;
    case CharactorStates::Wondering:
      break;
  }
}

void PoliceMan::update() {
  LevelManager* l = level();
  if (l && l->isPaused) return;
  // At most one destination goes out per second of game time, so in a chase he heads for a
  // position that can be about a second old.
  if (currentState != CharactorStates::Idel && t <= now()) {
    t = now() + 1;
    SetDestination();
  }
  engine::Collider* range = RangeTrigger();
  if (l && l->isplayerInHouse) {
    if (currentState == CharactorStates::Idel && range && !range->enabled()) range->set_enabled(true);
  } else if (currentState == CharactorStates::Chaseing) {
    // With the trigger off, no new entry starts a chase in the street; it is switched on again
    // once he is Idel and the player is in a house. A missing level controller counts as outside.
    if (range) range->set_enabled(false);
    // Not applied: he walks on to where he was last sent, still walking.
    currentState = CharactorStates::Idel;
  }
}

void PoliceMan::SetDestination() {
  if (currentState == CharactorStates::Chaseing) {
    if (GameObject* aim = target.get(); aim && NavUsable()) nav->set_destination(aim->transform().position());
  } else if (currentState == CharactorStates::LookUp) {
    if ((transform().position() - lookUpPos).magnitude() <= kLookUpReach) {
      currentState = CharactorStates::Idel;
      checkState();
    } else if (NavUsable()) {
      nav->set_destination(lookUpPos);
    }
  }
}

void PoliceMan::PlayerInRange() {
  // Recorded even during an arrest, because PlayerOutFromViewRange reads it to decide whether he
  // goes back to LookUp.
  isPlayerInRange = true;
  if (currentState == CharactorStates::Attacking) return;
  currentState = CharactorStates::Chaseing;
  checkState();
}

void PoliceMan::PlayerOutFromRange() {
  isPlayerInRange = false;
  // While the sight cone still holds the player, leaving the range changes only the flag.
  if (isPlayerInViewRange) return;
  currentState = CharactorStates::LookUp;
  checkState();
}

void PoliceMan::PlayerInViewRange() {
  currentState = CharactorStates::Attacking;
  isPlayerInViewRange = true;
  checkState();
}

void PoliceMan::PlayerOutFromViewRange() {
  isPlayerInViewRange = false;
  if (isPlayerInRange) return;
  currentState = CharactorStates::LookUp;
  checkState();
}

void PoliceMan::on_trigger_enter(engine::Collider& other) {
  if (!other.compare_tag("Player")) return;
  // The drivable car carries the player's tag too: the driver is not within reach.
  if (LevelManager* l = level(); l && l->isPlayerInCar) return;
  currentState = CharactorStates::Attacking;
  checkState();
  if (GameObject* p = player.get()) {
    Vec3 pp = p->transform().position();
    // Aims at the player's x and z but at his own height, so he turns without tilting. Coming
    // after checkState, it replaces the facing set in the arrest.
    transform().look_at(Vec3(pp.x, transform().position().y, pp.z));
  }
}

void PoliceMan::PlayerArrested() {
  ++arrests_;
  ReferanceManager* h = hub();
  if (GameObject* aim = target.get()) transform().look_at(aim->transform().position());
  GameObject* thief = h ? h->TheifForPoliceMan.get() : nullptr;
  if (thief) {
    // The figure is moved before the turns below, which aim at its position and would otherwise
    // face its old place.
    if (GameObject* walker = h->FPSplayer.get()) thief->transform().set_position(walker->transform().position());
    thief->set_active(true);
    if (GameObject* spine = h->Spine2.get()) spine->transform().look_at(thief->transform().position());
    transform().look_at(thief->transform().position());
    thief->transform().look_at(transform().position());
  }
  if (h) {
    if (auto* freeze = h->policeFeezeSound.get()) freeze->play();
    if (GameObject* controls = h->playerControles.get()) controls->set_active(false);
  }
  // late_update takes the disabled animator as its sign to apply the arrest pose.
  if (engine::Animator* anim = animator.get()) anim->set_enabled(false);
  invoke("ShowGameOver", kGameOverDelay);
}

void PoliceMan::ShowGameOver() {
  if (LevelManager* l = level()) l->ShowGameOverPannel();
}

// The arrest pose: the bone's quaternion parts taken as degrees, turned 28 about its
// vertical axis.
void PoliceMan::late_update() {
  engine::Animator* anim = animator.get();
  if (!anim || anim->enabled()) return;
  ReferanceManager* h = hub();
  GameObject* spine = h ? h->Spine2.get() : nullptr;
  if (!spine) return;
  // The parts of a unit quaternion lie between -1 and 1, so x and z tilt the bone by a degree at
  // most: a part of 0.3 becomes 0.3 degrees.
  engine::Quat q = spine->transform().local_rotation();
  spine->transform().set_local_rotation(engine::Quat::Euler(q.x, 28, q.z));
}

// ------------------------------------------------------------------------ arrest camera

void policemanCam::declare_methods(engine::MethodTable& t) { t.add("SetCamPosition", &policemanCam::SetCamPosition); }

void policemanCam::on_enable() { SetCamPosition(); }
void policemanCam::start() { SetCamPosition(); }
void policemanCam::late_update() { SetCamPosition(); }

void policemanCam::SetCamPosition() {
  GameObject* cop = PoliceMan.get();
  GameObject* thief = Theif.get();
  if (!cop || !thief) return;
  Vec3 a = cop->transform().position();
  Vec3 b = thief->transform().position();
  Vec3 centre = (a + b) * 0.5f;
  float d = (a - b).magnitude();
  if (auto* cam = get_component<engine::Camera>()) {
    // Limits given the wrong way round still hold the view between them.
    float lo = std::min(maxZoomIn, maxZoomOut), hi = std::max(maxZoomIn, maxZoomOut);
    // The distance is used directly as degrees: with limits of 20 and 60, figures 3 apart give 20,
    // 35 apart give 35 and 90 apart give 60.
    cam->field_of_view = std::clamp(d, lo, hi);
  }
  // posOffset must not be zero, or the camera would sit on the very point it looks at.
  transform().set_position(centre + posOffset);
  transform().look_at(centre);
}
