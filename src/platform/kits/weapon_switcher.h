// The kit's weapon switcher: holds the weapon in the player's hands and switches to
// another one by index over a short timed switch (the use ray rests meanwhile). Every
// selection is recorded so that tests and the transcript can tell what was chosen.
#pragma once

#include <vector>

#include "platform/core/engine.h"

namespace engine {

class WeaponSwitcher : public Component {
 public:
  // Length of the timed switch, game seconds.
  float switch_seconds = 0.5f;
  // The weapon objects by index (scene data); the one in the hands is shown, the others
  // hidden. Left empty, the switcher keeps only the index.
  std::vector<Handle<GameObject>> weapons;

  // Starts the timed switch to weapon `i` and returns at once. A negative index, or one
  // past the end of a non-empty weapon list, is refused (and not recorded).
  void selectWeaponLocal(int i);

  // The weapon in the hands (-1 before any switch has finished).
  int current_weapon() const { return current_; }
  // The weapon being switched to (the current one when no switch runs).
  int target_weapon() const { return switching_ ? target_ : current_; }
  bool is_switching() const { return switching_; }
  // Every accepted selection, oldest first.
  const std::vector<int>& selections() const { return selections_; }

  // Raised with the new index when a switch finishes.
  Event<void(int)> weapon_changed;

  void update() override;

  static void declare_methods(MethodTable& t);

 private:
  void finish_switch();

  int current_ = -1;
  int target_ = -1;
  bool switching_ = false;
  double switch_end_ = 0;
  std::vector<int> selections_;
};

}  // namespace engine
