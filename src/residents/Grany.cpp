/*
 * Drives the owner frame by frame: about once a second while she walks, SetDestination checks for
 * arrival and renews the agent's goal, and CustomUpdate then handles striking, the player leaving
 * the house and the end of a rest. Two timers and the range trigger's enabled flag carry the
 * rests: a rest after a chase or search switches the trigger off, while an ordinary rest at a
 * wander point leaves it on. Trigger contacts start attacks, resume chases, draw new wander points
 * and work doors.
 */
#include "residents/Grany.h"

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/collider.h"
#include "stealing/Door.h"

using engine::GameObject;
using engine::Vec3;

namespace {
LevelManager* level() { return Singleton<LevelManager>::Instance(); }
float now() { return static_cast<float>(engine::game_time()); }
}  // namespace

void Grany::awake() {
  nav = get_component<engine::NavMeshAgent>();
  if (transform().child_count() > 0) animator = transform().get_child(0)->game_object().get_component<engine::Animator>();
  if (ReferanceManager* h = Singleton<ReferanceManager>::Instance()) player = h->FPSplayer;
  // With both speeds at 2.5 this gives 1, the normal playing rate. animationOffsetSpeed must not
  // be zero, and both rates must be ready before ChangeState copies one to the animator.
  animationWalkingSpeed = (1.0f / animationOffsetSpeed) * walkingSpeed;
  animationChaseingSpeed = (1.0f / animationOffsetSpeed) * ChaseingSpeed;
  ChangeState();
  lastPoint = target;
}

void Grany::CustomUpdate() {
  LevelManager* l = level();
  bool in_house = l && l->isplayerInHouse;
  if (isWalking && time < now()) {
    time = now() + 1;
    SetDestination();
    if (isDie) return;
  }
  if (isAttaking && !isDie) {
    if (GameObject* p = player.get()) {
      Vec3 pp = p->transform().position();
      // Aims at the player's x and z but at her own height, so she turns without tilting.
      transform().look_at(Vec3{pp.x, transform().position().y, pp.z});
    }
  }
  engine::Collider* range = RangeTriggerCollider();
  if ((charactorStates == CharactorStates::Attacking || charactorStates == CharactorStates::Chaseing) && !in_house) {
    if (range) range->set_enabled(false);
    // Zero lifts the 3 s hold, so PlayerOutFromRange acts now instead of scheduling a retry. The
    // state it picks is then overwritten with a 2 s rest.
    timeToPlayerRangeToggle = 0;
    timeForIdelState = now() + 2;
    PlayerOutFromRange();
    charactorStates = CharactorStates::Idel;
    ChangeState();
  }
  // Ends a rest that had the trigger off. If the player comes back into the house after a chase,
  // isNormalIdel is false and she resumes without waiting.
  if ((timeForIdelState <= now() || (in_house && !isNormalIdel)) && range && !range->enabled()) {
    if (GameObject* next = FollowingWanderPoint()) target = next;
    charactorStates = CharactorStates::Wondering;
    ChangeState();
    range->set_enabled(true);
  }
  // Ends the ordinary rest, where the trigger stayed on; this one runs its full time.
  if (timeForIdelState <= now() && isNormalIdel && range && range->enabled() &&
      charactorStates == CharactorStates::Idel) {
    if (GameObject* next = FollowingWanderPoint()) target = next;
    charactorStates = CharactorStates::Wondering;
    ChangeState();
    isNormalIdel = false;
  }
}

void Grany::SetDestination() {
  engine::NavMeshAgent* agent = nav.get();
  if (!agent) return;
  if (!agent->is_active_and_enabled()) {
    // The goal waits for the next pass, about a second later, when the agent is active.
    agent->set_enabled(true);
    return;
  }
  GameObject* aim = target.get();
  if (charactorStates == CharactorStates::Wondering && aim) {
    // Arrival is told by z alone.
    float dz = transform().position().z - aim->transform().position().z;
    // The square of 2 units: a z gap of 1.5 gives 2.25 and counts as arrived, however far apart
    // the x values are. The marker test below uses a plain distance of 4.
    if (dz * dz <= 4) {
      isNormalIdel = true;
      charactorStates = CharactorStates::Idel;
      timeForIdelState = now() + 60;
      ChangeState();
    }
  } else if (charactorStates == CharactorStates::LookUp) {
    LevelManager* l = level();
    GameObject* marker = l ? l->empty.get() : nullptr;
    if (marker && Vec3::Distance(transform().position(), marker->transform().position()) <= 4) {
      // Set before PlayerOutFromRange, which would otherwise choose LookUp again and send her back
      // to the marker.
      isLookUpComplete = true;
      if (engine::Collider* range = RangeTriggerCollider()) range->set_enabled(false);
      timeToPlayerRangeToggle = 0;
      timeForIdelState = now() + engine::random_range(3.0f, 5.0f);
      PlayerOutFromRange();
      charactorStates = CharactorStates::Idel;
      ChangeState();
    } else if (l) {
      target = l->empty;
    }
  }
  // ChangeState may have run above, so her life and the agent are checked again before the goal is
  // sent.
  if (isDie || !nav) return;
  if (GameObject* goal = target.get()) nav->set_destination(goal->transform().position());
}

void Grany::on_trigger_enter(engine::Collider& other) {
  if (isDie) return;
  // ChangeState can set off other code, so the handle tells whether the collider still exists
  // before it is used again.
  engine::Handle<engine::Collider> o(&other);
  if (other.compare_tag("NPCDetection")) {
    charactorStates = CharactorStates::Attacking;
    ChangeState();
  }
  if (!o) return;
  if (charactorStates == CharactorStates::Wondering && other.compare_tag("WavePoint")) DrawWanderPoint();
  if (Door* door = other.get_component<Door>()) {
    if (!door->isOpen) door->OpenDoor();
  }
}

void Grany::on_trigger_stay(engine::Collider& other) {
  if (isDie) return;
  // One check a second, shared by all the colliders she is touching. It lets her strike when the
  // player comes into view after contact has begun.
  if (playerStaytime < now()) {
    playerStaytime = now() + 1;
    if (other.compare_tag("NPCDetection") && isPlayerInView) {
      charactorStates = CharactorStates::Attacking;
      ChangeState();
    }
  }
  if (charactorStates == CharactorStates::Wondering && Staytime < now()) {
    Staytime = now() + 2.5f;
    GameObject* last = lastPoint.get();
    if (last && other.game_object().name() == last->name() && other.compare_tag("WavePoint")) DrawWanderPoint();
  }
}

void Grany::on_trigger_exit(engine::Collider& other) {
  if (isDie) return;
  engine::Handle<engine::Collider> o(&other);
  // He stepped out of reach but is still seen, so the attack turns back into a chase.
  if (other.compare_tag("NPCDetection") && isPlayerInView) {
    charactorStates = CharactorStates::Chaseing;
    target = player;
    ChangeState();
  }
  if (!o) return;
  if (Door* door = other.get_component<Door>()) {
    if (door->isOpen) door->OpenDoor();
  }
}
