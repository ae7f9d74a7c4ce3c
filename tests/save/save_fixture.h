// A small town for the saved game: the frame, the car and the house, plus two more
// magazines so that one bag stack can hold three objects. It starts as a continued
// game, so the player has control at once and a reload restores the save file.
#pragma once

#include <optional>
#include <string>

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "save/SaveableItems.h"
#include "stealing/StealManager.h"
#include "stealing/StealableItem.h"
#include "support/game_fixture.h"

namespace save_test {

class SaveTown {
 public:
  SaveTown();

  support::Game game;

  ReferanceManager* hub() const;
  LevelManager* level() const;
  StealManager* sm() const;
  // The town's stealable object named `name`.
  StealableItem* Loot(const std::string& name) const;
  engine::GameObject* Object(const std::string& name) const { return &Loot(name)->game_object(); }

  // Loads the town again, as Continue would, and plays its first frame.
  void Reload();
  void Frames(int n) { game.app().step_frames(n); }

  // A haul in every container, taken the ways the player takes it: two cash objects,
  // three magazines in the bag, the laptop and the painting in the storage box, both
  // TVs in the trunk, the guitar in the hand, the speakers sold, the house bought and
  // the car parked at (12.5, 0.25, -3) facing +x.
  void TakeFullHaul();

  // The save file's text, or nothing when there is none.
  std::optional<std::string> SaveText() const;
  // The record the save file holds now.
  SaveableItems Saved() const;
  void WriteSave(const std::string& text) const;
};

}  // namespace save_test
