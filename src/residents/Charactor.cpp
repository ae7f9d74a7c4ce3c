/*
 * Turns calls from the senses, the noise event and blows into state changes. A caller writes
 * charactorStates, and often target, and then calls ChangeState, which applies that state to the
 * animator, sound, navigation agent and police flag. update runs the subclass's CustomUpdate
 * unless the level is paused, and some steps come back later through invoke by method name. Once
 * TakeDamage has set isDie, the senses, ChangeState and further blows return at once. The level
 * and reference managers may be absent, so their pointers are checked before use.
 */
#include "residents/Charactor.h"

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/kits/first_person.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "residents/BloodReactivator.h"
#include "residents/FieldOfView.h"
#include "residents/PlayerDetection.h"
#include "residents/resident_refs.h"

using engine::GameObject;
using namespace resident_refs;
using engine::Vec3;

const char* CharactorStateName(CharactorStates s) {
  switch (s) {
    case CharactorStates::Idel:
      return "Idel";
    case CharactorStates::Wondering:
      return "Wondering";
    case CharactorStates::Chaseing:
      return "Chaseing";
    case CharactorStates::LookUp:
      return "LookUp";
    case CharactorStates::Attacking:
      return "Attacking";
  }
  // Reached only by a number outside the enum, such as a raw 7 cast to CharactorStates.
  return "?";
}

// The strings "ReleseNavMesh", "SetHyMember" and "callPlayerOutOfRange" are also passed to invoke
// in this class, so a name changed here must be changed there too.
void Charactor::declare_methods(engine::MethodTable& t) {
  t.add("Attack", &Charactor::Attack);
  t.add("PlayerInRange", &Charactor::PlayerInRange);
  t.add("PlayerOutFromRange", &Charactor::PlayerOutFromRange);
  t.add("CallThePolice", &Charactor::CallThePolice);
  t.add("ToggelePauseState", &Charactor::ToggelePauseState);
  t.add("callPlayerOutOfRange", &Charactor::callPlayerOutOfRange);
  t.add("ReleseNavMesh", &Charactor::ReleseNavMesh);
  t.add("SetHyMember", &Charactor::SetHyMember);
  t.add("playerInView", &Charactor::playerInView);
  t.add("playerOutFromView", &Charactor::playerOutFromView);
  t.add("ChangeState", &Charactor::ChangeState);
}

// Collects all the gaps rather than stopping at the first; an empty result means that nothing
// checked here is missing.
std::vector<std::string> Charactor::missing_fields() const {
  std::vector<std::string> out;
  const std::string who = "Charactor '" + game_object().name() + "'";
  if (wanderPoints.empty()) out.push_back(who + ".wanderPoints: needs at least one wander point");
  for (size_t i = 0; i < wanderPoints.size(); ++i) {
    if (!wanderPoints[i]) out.push_back(who + ".wanderPoints[" + std::to_string(i) + "] is unset");
  }
  if (!get_component<engine::NavMeshAgent>()) out.push_back(who + ": no navigation agent on her object");
  // Child 0 is also where Grany::awake takes the animator and RangeTriggerCollider takes the
  // trigger, so the order of her children matters.
  GameObject* first = transform().child_count() > 0 ? &transform().get_child(0)->game_object() : nullptr;
  if (!first || !first->get_component<engine::Animator>())
    out.push_back(who + ": her first child must carry the animation state machine");
  if (!first || !first->get_component<engine::Collider>() || !first->get_component<PlayerDetection>())
    out.push_back(who + ": her first child must carry the range trigger (a trigger collider with PlayerDetection)");
  if (!get_component<engine::AudioSource>()) out.push_back(who + ": no sound source on her object");
  if (!get_component<engine::CapsuleCollider>()) out.push_back(who + ": no capsule collider (her living body)");
  if (!get_component<engine::BoxCollider>()) out.push_back(who + ": no box collider (her body once dead)");
  if (!get_component<engine::RigidBody>()) out.push_back(who + ": no rigid body");
  if (!get_component<FieldOfView>()) out.push_back(who + ": no sight cone (FieldOfView)");
  return out;
}

// ------------------------------------------------------------------------ helpers

GameObject* Charactor::FollowingWanderPoint() const {
  if (wanderPoints.empty()) return nullptr;
  int n = static_cast<int>(wanderPoints.size());
  // Wraps past the end and also copes with a negative number: with 4 points, 3 gives index 0 and
  // -3 gives (-2 + 4) % 4 = 2. CurrentWaveNumber itself does not move.
  return wanderPoints[static_cast<size_t>(((CurrentWaveNumber + 1) % n + n) % n)].get();
}

void Charactor::DrawWanderPoint() {
  int count = static_cast<int>(wanderPoints.size());
  if (count == 0) return;
  int n = engine::random_range(0, count);
  // A repeat moves on by one: with 3 points and 2 drawn again, (2 + 1) % 3 gives 0. With a single
  // point the result is 0 again. Only target changes here; the agent gets the new goal from
  // Grany's next SetDestination.
  if (n == CurrentWaveNumber) n = (n + 1) % count;
  CurrentWaveNumber = n;
  target = wanderPoints[static_cast<size_t>(n)];
}

engine::Collider* Charactor::RangeTriggerCollider() const {
  if (transform().child_count() == 0) return nullptr;
  return transform().get_child(0)->game_object().get_component<engine::Collider>();
}

bool Charactor::NavUsable() const {
  engine::NavMeshAgent* a = nav.get();
  return a && a->is_active_and_enabled();
}

// ------------------------------------------------------------------------ lifecycle

void Charactor::on_enable() {
  // Runs on each enable, so a wander point held in target is replaced by the player until a later
  // step chooses again.
  if (ReferanceManager* h = hub()) target = h->FPSplayer;
  if (LevelManager* l = level()) {
    l->SoundPlayed.add<&Charactor::HearSound>(this);
    l->TogglePause.add<&Charactor::ToggelePauseState>(this);
  }
}

void Charactor::on_disable() {
  // Must mirror the two subscriptions in on_enable, or the level would go on calling a
  // switched-off owner.
  if (LevelManager* l = level()) {
    l->SoundPlayed.remove<&Charactor::HearSound>(this);
    l->TogglePause.remove<&Charactor::ToggelePauseState>(this);
  }
}

void Charactor::update() {
  LevelManager* l = level();
  if (l && l->isPaused) return;
  CustomUpdate();
}

// The value is the new enabled state: true lets her run, false freezes her. If either the animator
// or the agent is missing, neither is switched.
void Charactor::ToggelePauseState(bool value) {
  engine::Animator* a = animator.get();
  engine::NavMeshAgent* n = nav.get();
  if (!a || !n) return;
  a->set_enabled(value);
  n->set_enabled(value);
}

// ------------------------------------------------------------------------ states

void Charactor::ChangeState() {
  if (isDie) return;
  LevelManager* l = level();
  auto* sound = get_component<engine::AudioSource>();
  engine::Animator* anim = animator.get();
  // Stopping and releasing go only to an active, enabled agent, while speed is written through nav
  // even when the agent is switched off.
  engine::NavMeshAgent* agent = NavUsable() ? nav.get() : nullptr;
  auto follow = [&](bool on) {
    if (l) l->isNPCFollowing = on;
  };
  auto play = [&](float pitch) {
    if (!sound) return;
    sound->pitch = pitch;
    sound->play();
  };
  switch (charactorStates) {
    case CharactorStates::Idel:
      isAttaking = false;
      isWalking = false;
      follow(false);
      if (sound) sound->stop();
      if (anim) anim->speed = 1;
      if (agent) agent->set_is_stopped(true);
      break;
    case CharactorStates::Wondering:
    case CharactorStates::LookUp:
      isAttaking = false;
      isWalking = true;
      follow(false);
      play(1.0f);
      if (anim) anim->speed = animationWalkingSpeed;
      if (nav) nav->speed = walkingSpeed;
      if (agent) agent->set_is_stopped(false);
      break;
    case CharactorStates::Chaseing:
      isAttaking = false;
      isWalking = true;
      follow(true);
      play(1.3f);
      if (anim) anim->speed = animationChaseingSpeed;
      if (nav) nav->speed = ChaseingSpeed;
      if (agent) agent->set_is_stopped(true);
      isNormalIdel = false;
      // The surprise animation plays at most once in 30 s. A chase that starts sooner skips it but
      // still waits for the release below.
      if (canCallHy) {
        if (anim) anim->play("Surprised");
        canCallHy = false;
        invoke("SetHyMember", 30);
      }
      // The agent was stopped above, so she stands for 0.7 s before ReleseNavMesh lets her run.
      invoke("ReleseNavMesh", 0.7);
      sendPoliceCall = true;
      break;
    case CharactorStates::Attacking:
      isAttaking = true;
      isWalking = false;
      follow(true);
      if (sound) sound->stop();
      if (anim) anim->speed = 1;
      if (agent) agent->set_is_stopped(true);
      isNormalIdel = false;
      break;
  }
  // Chasing arms sendPoliceCall and the first change to another state spends it, so going from
  // Chaseing to Attacking already calls the police. CallThePolice clears the flag, which keeps it
  // to one call for each time it is armed.
  if (charactorStates != CharactorStates::Chaseing && sendPoliceCall) {
    CallThePolice();
    if (l) l->ShowInstruction(10);
  }
  if (anim) {
    anim->set_bool("isAttack", isAttaking);
    anim->set_bool("isWalk", isWalking);
  }
}

void Charactor::ReleseNavMesh() {
  if (NavUsable()) nav->set_is_stopped(false);
}

void Charactor::SetHyMember() { canCallHy = true; }

// ------------------------------------------------------------------------ senses

void Charactor::playerInView() {
  if (isDie) return;
  isPlayerInView = true;
  // Sight alone does not start a chase; the player must be in range as well. Otherwise the current
  // state is just applied again.
  if (isPlayerInRange) {
    charactorStates = CharactorStates::Chaseing;
    target = player;
  }
  ChangeState();
}

void Charactor::playerOutFromView() {
  if (isDie) return;
  isPlayerInView = false;
  // While he is still in range the state stays as it is, so a chase goes on without sight.
  if (!isPlayerInRange) charactorStates = CharactorStates::Wondering;
  ChangeState();
}

void Charactor::PlayerInRange() {
  if (isDie) return;
  LevelManager* l = level();
  // Contacts made while the player is outside the house are ignored, so isPlayerInRange stays as
  // it was.
  if (!l || !l->isplayerInHouse) return;
  if (ReferanceManager* h = hub()) {
    if (GameObject* light = h->Homelight.get()) light->set_active(true);
  }
  // Holds off the end of the chase: PlayerOutFromRange does not act before this time.
  timeToPlayerRangeToggle = now() + 3;
  // Enabled before ChangeState, which passes over an agent that is switched off.
  if (nav) nav->set_enabled(true);
  charactorStates = CharactorStates::Chaseing;
  isPlayerInRange = true;
  target = player;
  ChangeState();
}

void Charactor::PlayerOutFromRange() {
  if (isDie) return;
  if (now() < timeToPlayerRangeToggle) {
    // The retry lands after the 3 s hold: entering at 10 sets 13, leaving at 11 retries at 14.1. A
    // new entry in between moves the hold on and can postpone it again.
    invoke("callPlayerOutOfRange", 3.1);
    return;
  }
  isPlayerInRange = false;
  // With the search already done she goes back to the first wander point; otherwise she goes to
  // look at the level's marker.
  if (isLookUpComplete) {
    charactorStates = CharactorStates::Wondering;
    if (!wanderPoints.empty()) target = wanderPoints[0];
  } else {
    charactorStates = CharactorStates::LookUp;
    LevelManager* l = level();
    target = l ? l->empty : engine::Handle<GameObject>();
    if (NavUsable()) {
      nav->reset_path();
      if (GameObject* marker = target.get()) nav->set_destination(marker->transform().position());
    }
  }
  ChangeState();
}

void Charactor::callPlayerOutOfRange() {
  // If isPlayerStay is set when the delayed call arrives, the postponed exit is dropped.
  if (!isPlayerStay) PlayerOutFromRange();
}

void Charactor::HearSound(GameObject* source) {
  if (isDie) return;
  LevelManager* l = level();
  GameObject* marker = l ? l->empty.get() : nullptr;
  if (!marker) return;
  // The distance is measured to the level's marker, not to source, so the marker has to be in
  // place before the event is raised. Exactly 50 is still heard.
  if (Vec3::Distance(marker->transform().position(), transform().position()) > kHearingRange) return;
  // Cleared even in mid-chase, so that when the chase ends she searches instead of going straight
  // back to wandering.
  isLookUpComplete = false;
  if (charactorStates == CharactorStates::Chaseing) return;
  if (nav) nav->set_enabled(true);
  // A first goal only: while she is still far from the marker, Grany::SetDestination replaces it
  // with the marker. A null source leaves her without a goal until then.
  target = source;
  charactorStates = CharactorStates::LookUp;
  if (NavUsable()) {
    nav->reset_path();
    if (source) nav->set_destination(source->transform().position());
  }
  ChangeState();
}

// ------------------------------------------------------------------------ blows and death

void Charactor::Attack() {
  if (isDie) return;
  GameObject* p = player.get();
  if (!p) return;
  if (auto* kit = p->get_component<engine::FirstPersonPlayer>()) kit->apply_damage(kBlowDamage);
}

void Charactor::CallThePolice() {
  if (!sendPoliceCall) return;
  if (LevelManager* l = level()) l->CallTheCop(transform().position(), false, false);
  sendPoliceCall = false;
}

void Charactor::TakeDamage(int damage, Vec3 point) {
  if (isDie) return;
  ReferanceManager* h = hub();
  LevelManager* l = level();
  // Blood and cry come with every blow, not only the fatal one.
  if (h) {
    if (GameObject* blood = h->Blood.get()) {
      blood->transform().set_position(point);
      if (auto* effect = blood->get_component<BloodReactivator>()) effect->PlayBlood();
    }
    if (engine::AudioSource* cry = h->DeathSound.get()) {
      cry->transform().set_position(transform().position());
      cry->play();
    }
  }
  Health -= damage;
  // Zero is dead: with Health 10, a blow of 9 leaves her alive with 1 and a blow of 10 kills.
  if (Health > 0) return;

  // Set before the steps below, so that a sense or blow they set off returns at once instead of
  // changing her state or killing her twice.
  isDie = true;
  if (l) l->isNPCFollowing = false;
  if (auto* sound = get_component<engine::AudioSource>()) sound->stop();
  // Reports only a chase that is still unreported; the CallTheCop further down reports the death
  // itself, whatever state she was in.
  CallThePolice();
  if (l) l->ShowInstruction(3);
  auto detections = game_object().get_components_in_children<PlayerDetection>(true);
  for (auto* d : detections) d->set_enabled(false);
  if (engine::Animator* anim = animator.get()) anim->set_trigger("Die" + std::to_string(engine::random_range(1, 4)));
  // The colliders change over before the body is handed to physics, so that the dead shape is the
  // one that falls.
  if (auto* capsule = get_component<engine::CapsuleCollider>()) capsule->set_enabled(false);
  if (auto* box = get_component<engine::BoxCollider>()) box->set_enabled(true);
  if (auto* body = get_component<engine::RigidBody>()) body->is_kinematic = false;
  if (l) l->CallTheCop(transform().position(), false, false);
  if (engine::NavMeshAgent* agent = nav.get()) agent->set_enabled(false);
  for (auto* d : game_object().get_components_in_children<PlayerDetection>(true)) d->set_enabled(false);
  if (engine::NavMeshAgent* agent = nav.get()) engine::destroy(agent);
  if (auto* cone = get_component<FieldOfView>()) engine::destroy(cone);
  // Comes last because the steps above still reach her components through this object.
  engine::destroy(this);
}
