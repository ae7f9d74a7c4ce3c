// A pedestrian of the town: walks the streets between its wave points, and one second
// after it has seen the player acting suspiciously (working a lock, or carrying an item
// in his hand) reports him to the police, screams and shows message 13. It dies from
// the player's weapon or from being hit by his car.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

class pedestrians : public engine::Component {
 public:
  // --- scene data and state, in declaration order ---------------------------------------
  float speed = 3.5f;
  engine::Handle<engine::GameObject> WavePointParent;
  bool isPlayerInVew = false;

 private:
  engine::Handle<engine::NavMeshAgent> nav;
  engine::Handle<engine::Animator> anim;
  bool isPause = false;
  float timeToSetDestination = 0;
  int health = 1;
  int currentWavePointNumber = 0;
  bool isDie = false;
  int pointsRange = 0;

 public:
  // The car kills above this relative speed.
  static constexpr float kCarKillSpeed = 5.0f;
  static constexpr int kCarDamage = 10;

  void start() override;
  void update() override;
  void on_enable() override;
  void on_disable() override;
  void on_collision_enter(const engine::Collision& collision) override;

  void PlayerInview();
  void PlayerNotInview();
  void TakeDamage(engine::Vec3 point, int damage);
  void setDestination();
  void ToggelePauseState(bool value);
  engine::Sequence CheckIsSuspecious();

  bool IsDead() const { return isDie; }
  bool IsPaused() const { return isPause; }
  int CurrentWavePoint() const { return currentWavePointNumber; }

  // Scene fields the pedestrian cannot do without and the scene left unset.
  std::vector<std::string> missing_fields() const;

  static void declare_methods(engine::MethodTable& t);
};
