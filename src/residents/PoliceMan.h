// The walking policeman: a police car lets him out at the drop-off marker; he walks to
// the crime, chases the player inside a house once the player comes into his range, and
// arrests him as soon as he sees or touches him. The game-over panel follows 5 s after
// the arrest. `policemanCam` frames him and the thief figure of the arrest scene.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "residents/Charactor.h"

namespace engine {
class Animator;
class Collider;
class NavMeshAgent;
}  // namespace engine

class PoliceMan : public engine::Component {
 public:
  // --- scene data and state, in declaration order ---------------------------------------
  float walkingSpeed = 2.5f;
  float ChaseingSpeed = 2.5f;
  float animationOffsetSpeed = 2.5f;
  // Where he walks in LookUp: the crime position the dispatch gave him.
  engine::Vec3 lookUpPos;
  bool isPlayerInViewRange = false;
  bool isPlayerInRange = false;
  float animationWalkingSpeed = 0;
  float animationChaseingSpeed = 0;
  engine::Handle<engine::GameObject> target;
  engine::Handle<engine::GameObject> player;
  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::NavMeshAgent> nav;
  CharactorStates currentState = CharactorStates::LookUp;
  // Game time of the next destination update.
  float t = 0;

  // LookUp ends this near `lookUpPos`.
  static constexpr float kLookUpReach = 4;
  // Seconds from the arrest to the game-over panel.
  static constexpr double kGameOverDelay = 5;

  void on_enable() override;
  void update() override;
  void late_update() override;
  void on_trigger_enter(engine::Collider& other) override;

  // The range trigger on his first child and the sight cone report here.
  void PlayerInRange();
  void PlayerOutFromRange();
  void PlayerInViewRange();
  void PlayerOutFromViewRange();
  // Applies the settings of `currentState`.
  void checkState();
  // Delayed by name from the arrest.
  void ShowGameOver();

  // How many arrests he has made (each plays the arrest scene).
  int ArrestCount() const { return arrests_; }
  // Scene fields he cannot do without and the scene left unset.
  std::vector<std::string> missing_fields() const;

  static void declare_methods(engine::MethodTable& t);

 private:
  void SetDestination();
  void PlayerArrested();
  bool NavUsable() const;
  engine::Collider* RangeTrigger() const;
  int arrests_ = 0;
};

// The arrest camera: keeps the policeman and the thief figure in frame, its field of
// view following their distance within the zoom limits.
class policemanCam : public engine::Component {
 public:
  engine::Handle<engine::GameObject> PoliceMan;
  engine::Handle<engine::GameObject> Theif;
  engine::Vec3 posOffset;
  // Field of view limits, in degrees.
  float maxZoomOut = 60;
  float maxZoomIn = 20;

  void on_enable() override;
  void start() override;
  void late_update() override;
  void SetCamPosition();

  static void declare_methods(engine::MethodTable& t);
};
