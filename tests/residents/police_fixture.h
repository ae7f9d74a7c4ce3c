// The town's frame on open ground with its two police cars and the policeman, started
// as a continued game so that the player has control at once. The cars wait at their
// home points in the west, each with one wander point beside it; the drop-off marker
// stands at (0, 0, 26). Tests add house zones and move the player as they need.
#pragma once

#include <string>
#include <vector>

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/kits/first_person.h"
#include "residents/PoliceCar.h"
#include "residents/PoliceMan.h"
#include "stealing/StealManager.h"
#include "support/game_fixture.h"

namespace police_test {

// Where the cars wait and where their one wander point lies.
inline const engine::Vec3 kHome1{-40, 0, 0}, kHome2{-40, 0, 8};
inline const engine::Vec3 kWander1{-46, 0, 0}, kWander2{-46, 0, 8};

class PoliceTown {
 public:
  PoliceTown();

  support::Game game;
  engine::SoundRecord sounds;
  ReferanceManager* hub = nullptr;
  LevelManager* level = nullptr;
  StealManager* sm = nullptr;
  engine::FirstPersonPlayer* player = nullptr;
  PoliceCar* car1 = nullptr;
  PoliceCar* car2 = nullptr;
  PoliceMan* cop = nullptr;

  // Puts the player (his feet) at `feet`, facing north.
  void PlacePlayer(engine::Vec3 feet);
  // Reports a crime at `pos` and returns the delay its dispatch has drawn.
  double Report(engine::Vec3 pos);
  // Reports and runs until the dispatch has fired; returns its game time.
  double Dispatched(engine::Vec3 pos);
  // Lets the policeman out where he stands, as a car does.
  void ReleaseCop();
  void Seconds(double s) { game.run_for(s); }
  void Frames(int n) { game.app().step_frames(n); }
  double Now() const { return engine::game_time(); }
  static std::string Message(int i) { return LevelManager::InstructionText(i); }
  float Distance(engine::Component* c, engine::Vec3 p) const { return (c->transform().position() - p).magnitude(); }
};

}  // namespace police_test
