// A house owner's state machine: wandering between her wander points, resting, looking
// where a noise came from, chasing and striking the player inside her house, calling
// the police when a chase ends and when she is killed. `Grany` is the one kind of owner
// and adds the per-frame step and her trigger contacts.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/engine.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

enum class CharactorStates : int32_t { Idel = 0, Wondering = 1, Chaseing = 2, LookUp = 3, Attacking = 4 };

// The state's name as scene data and scenarios spell it ("Idel", "Chaseing", ...).
const char* CharactorStateName(CharactorStates s);

class Charactor : public engine::Component {
 public:
  // --- scene data and state, in declaration order ---------------------------------------
  float walkingSpeed = 2.5f;
  float ChaseingSpeed = 2.5f;
  int Health = 10;
  float animationOffsetSpeed = 2.5f;
  float animationWalkingSpeed = 0;
  float animationChaseingSpeed = 0;
  engine::Handle<engine::GameObject> target;
  engine::Handle<engine::GameObject> player;
  std::vector<engine::Handle<engine::GameObject>> wanderPoints;
  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::NavMeshAgent> nav;
  CharactorStates charactorStates = CharactorStates::Idel;
  bool isPlayerInView = false;
  bool isPlayerInRange = false;
  bool isLookUpComplete = false;
  bool isAttaking = false;
  bool isWalking = false;
  int CurrentWaveNumber = 0;
  float timeToPlayerRangeToggle = 0;
  float timeForIdelState = 0;
  bool isNormalIdel = false;
  bool isPlayerStay = false;
  bool isDie = false;

 private:
  bool sendPoliceCall = false;
  bool canCallHy = true;

 public:
  // What the first-person kit's blow takes from the player.
  static constexpr float kBlowDamage = 55.0f;
  // How far a noise may be and still be heard.
  static constexpr float kHearingRange = 50.0f;

  // --- virtual operations ----------------------------------------------------------------
  virtual void CustomUpdate() = 0;
  virtual void Attack();
  virtual void TakeDamage(int damage, engine::Vec3 point);
  virtual void HearSound(engine::GameObject* source);
  virtual void playerInView();
  virtual void playerOutFromView();
  virtual void ChangeState();

  // --- range trigger, police and delayed calls ------------------------------------------
  void PlayerInRange();
  void PlayerOutFromRange();
  void CallThePolice();
  void ToggelePauseState(bool value);
  void callPlayerOutOfRange();
  void ReleseNavMesh();
  void SetHyMember();

  // Scene fields the owner cannot do without and the scene left unset.
  std::vector<std::string> missing_fields() const;

  void on_enable() override;
  void on_disable() override;
  void update() override;

  static void declare_methods(engine::MethodTable& t);

 protected:
  // The following wander point, (CurrentWaveNumber + 1) mod count; null without any.
  engine::GameObject* FollowingWanderPoint() const;
  // Draws a new wander point, never the one drawn before while there are two or more.
  void DrawWanderPoint();
  // Her range trigger: the collider of her first child.
  engine::Collider* RangeTriggerCollider() const;
  bool NavUsable() const;
};
