// The town's frame with open ground and no residents, started as a continued game so
// that the player has control at once; tests add the owners, pedestrians and walls
// they need with the town's own builders.
#pragma once

#include <string>
#include <vector>

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/kits/first_person.h"
#include "residents/Grany.h"
#include "residents/pedestrians.h"
#include "scenes/town_residents.h"
#include "stealing/StealManager.h"
#include "support/game_fixture.h"

namespace residents_test {

class ResidentsTown {
 public:
  ResidentsTown();

  support::Game game;
  engine::SoundRecord sounds;
  ReferanceManager* hub = nullptr;
  LevelManager* level = nullptr;
  StealManager* sm = nullptr;
  engine::FirstPersonPlayer* player = nullptr;

  // Puts the player (his feet) at `feet`, facing north.
  void PlacePlayer(engine::Vec3 feet);
  // An owner standing at `at`, resting at her one wander point there unless more are
  // given; her first frame has run.
  Grany* Owner(engine::Vec3 at, std::vector<engine::Vec3> more_points = {});
  // A pedestrian standing at `at` facing north, with one wave point where it stands.
  pedestrians* Pedestrian(engine::Vec3 at);
  void Seconds(double s) { game.run_for(s); }
  void Frames(int n) { game.app().step_frames(n); }
  // Sounds played since the log held `since` entries.
  size_t SoundCount() const;
  std::vector<std::string> SoundsSince(size_t since) const;
  static std::string Message(int i) { return LevelManager::InstructionText(i); }
};

}  // namespace residents_test
