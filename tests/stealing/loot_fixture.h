// The town with only its frame, the car and the house (no police, residents, shop or
// missions), started as a continued game so that the player has control at once, and
// helpers to make loot, look at things and use them through the first-person kit.
#pragma once

#include <string>
#include <vector>

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/kits/first_person.h"
#include "stealing/StealManager.h"
#include "stealing/StealableItem.h"
#include "support/game_fixture.h"

namespace loot_test {

struct LootRow {
  std::string name = "Thing";
  int key = 4;
  engine::Vec3 position{0, 1, 1.5f};
  bool cash = false;
  int amount = 0;  // cash only
  // Overrides the table's weight for this key when set (> 0).
  int weight = 0;
};

class LootTown {
 public:
  // `hand_over`: run the first frame, after which the player has control.
  explicit LootTown(bool hand_over = true);

  support::Game game;
  engine::SoundRecord sounds;
  ReferanceManager* hub = nullptr;
  LevelManager* level = nullptr;
  StealManager* sm = nullptr;
  engine::FirstPersonPlayer* player = nullptr;

  engine::GameObject* Find(const std::string& name) const;
  // A stealable object made now, listed in the hub with its unique key; its first
  // frame has run when this returns.
  StealableItem* Loot(const LootRow& loot_row, engine::GameObject* parent = nullptr);
  // Takes the object as the player's use would (its "PickUpItem").
  void Take(StealableItem* item) { item->PickUpItem(); }

  // Puts the player (his feet) at `feet`.
  void PlacePlayer(engine::Vec3 feet);
  // Aims the view at the object's collider and plays one frame.
  void Look(engine::GameObject* target);
  // Taps the use button and plays the frame in which the use takes effect.
  void Use();
  void LookAndUse(engine::GameObject* target) {
    Look(target);
    Use();
  }
  void Frames(int n) { game.app().step_frames(n); }
  // Taking a big item puts the weapon away; the kit's use ray rests until that switch
  // is over.
  void AfterWeaponSwitch() { Seconds(0.6); }
  void Seconds(double s) { game.run_for(s); }

  std::string Message() const { return support::message(); }
  // Names of the sounds started since `since` in the sound log.
  std::vector<std::string> SoundsSince(size_t since) const;
  size_t SoundCount() const;
};

}  // namespace loot_test
