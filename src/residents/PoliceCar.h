// A police car of the town: patrols its wander points, hurries to a reported crime,
// drops the policeman off and chases the player or his car. It counts the rams of the
// player's car, and running the walking player over in the street ends the game. The
// stuck-car reset of the player's car also reads the first car's wander points (the
// nearest road point to lift a stuck car onto).
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/navigation/nav_agent.h"

class PoliceCar : public engine::Component {
 public:
  // --- scene data and state, in declaration order ---------------------------------------
  // The car's own navigation agent, taken on its first frame.
  engine::Handle<engine::NavMeshAgent> nav;
  // What a chase drives to: the walking player or the drivable car.
  engine::Handle<engine::GameObject> target;
  // Where the car goes back to once it has lost sight of the player.
  engine::Handle<engine::GameObject> HomePoint;
  // Its children, in order, are the wander points (at least one).
  engine::Handle<engine::GameObject> carWonderPointParent;
  // Seconds between two steps of the route loop and of the way home.
  float destinationTimeIntervel = 1;
  // The route loop and the way home, made on the first frame.
  engine::Sequence corotineFollowPlayer;
  engine::Sequence corotineGoToHome;
  bool CanFollowPlayer = false;
  // Index of the current wander point.
  int countwonderPopints = 0;
  float AttackDamage = 100;
  // The next fresh start of the route loop shows message 3, once.
  bool isInstructionShown = false;
  bool isPlayerInVew = false;
  // The position the car checks.
  engine::Vec3 CrimePos;
  bool isPlayerDoingSuspecis = false;
  bool isCrimeChecked = false;
  // The ram counter.
  int damageToPoliceCar = 100;
  bool isCallINvoke = true;
  bool isSpeedFull = false;

  // Patrol speed and the speed of a dispatch, a chase after a ram.
  static constexpr float kLocalSpeed = 8;
  static constexpr float kFullSpeed = 20;
  // How near the walking player must be to the crime for the drop-off, and how near the
  // car to the drop-off marker to let the policeman out.
  static constexpr float kDropOffPlayerRange = 30;
  static constexpr float kDropOffReach = 10;

  // --- engine hooks ------------------------------------------------------------------------
  void start() override;
  void on_enable() override;
  void on_disable() override;
  void on_trigger_enter(engine::Collider& other) override;
  void on_collision_enter(const engine::Collision& collision) override;

  // --- operations --------------------------------------------------------------------------
  // Starts the route loop, or only sets the speed (8 local, 20 dispatched) of a running one.
  void FollowPlayer(bool isLocal);
  // Stops the route loop and sends the car home.
  void StopFollowPlayer();
  // The sight cone's reports.
  void PlayerInview();
  void PlayerNotInview();
  void TogglePause(bool value);
  // Delayed by name.
  void Hit();
  void MakeSpeedFull();
  void CheckIsGameOver();

  // The timed sequences.
  engine::Sequence followPlayerDestination();
  engine::Sequence GotoHomePoint();
  engine::Sequence CheckSuspicion();

  // The run-over scene has begun: the car stands and the player is done for.
  bool IsRunningOver() const { return runOver_; }
  // Scene fields the car cannot do without and the scene left unset.
  std::vector<std::string> missing_fields() const;

  static void declare_methods(engine::MethodTable& t);

 private:
  // One step of the route loop, and the patrol between wander points.
  void RouteStep();
  void RevolveInEnvironment();
  bool NavUsable() const;
  void Drive(engine::Vec3 to);
  // A ram of the player's car; `speeds_up` for the entry into its volume.
  void CountRam(bool speeds_up);
  bool runOver_ = false;
};
