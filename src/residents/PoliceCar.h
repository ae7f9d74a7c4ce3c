// A police car of the town: patrols its wander points, hurries to a reported crime,
// drops the policeman off and chases the player or his car. These are its scene fields
// and state; the stuck-car reset of the player's car also reads the first car's wander
// points (the nearest road point to lift a stuck car onto).
#pragma once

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
};
