/*
 * Switches weapons in two stages: a selection hides the held weapon and sets a deadline in game
 * time, and the update finishes the switch once that has passed.
 */
#include "platform/kits/weapon_switcher.h"

#include <cstdio>

namespace engine {

void WeaponSwitcher::selectWeaponLocal(int i) {
  if (i < 0 || (!weapons.empty() && i >= static_cast<int>(weapons.size()))) {
    std::fprintf(stderr, "engine: weapon switcher on '%s' has no weapon %d\n", game_object().name().c_str(), i);
    return;
  }
  selections_.push_back(i);
  // The weapon in the hands goes away at once; the new one comes at the end.
  if (current_ >= 0 && current_ < static_cast<int>(weapons.size())) {
    if (GameObject* w = weapons[static_cast<size_t>(current_)].get()) w->set_active(false);
  }
  // A selection during a switch replaces the target and restarts the wait: with 0.5 seconds,
  // choosing 1 at 10.0 and 2 at 10.3 shows only weapon 2, at 10.8.
  target_ = i;
  switching_ = true;
  switch_end_ = game_time() + switch_seconds;
  if (switch_seconds <= 0) finish_switch();
}

void WeaponSwitcher::finish_switch() {
  switching_ = false;
  current_ = target_;
  for (size_t k = 0; k < weapons.size(); ++k) {
    if (GameObject* w = weapons[k].get()) w->set_active(static_cast<int>(k) == current_);
  }
  weapon_changed.raise(current_);
}

void WeaponSwitcher::update() {
  if (switching_ && game_time() >= switch_end_) finish_switch();
}

void WeaponSwitcher::declare_methods(MethodTable& t) { t.add("selectWeaponLocal", &WeaponSwitcher::selectWeaponLocal); }

}  // namespace engine
