// Small operations the loot panels (inventory, item viewer, storage box, sale list)
// share: reaching the hub, showing and hiding its objects, and handing the screen to a
// panel or back to play.
#pragma once

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "frame/scene_refs.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace loot_panels {

using scene_refs::hub;
using scene_refs::show;

// Pauses (true) or resumes the residents and police.
inline void pause_residents(bool on) {
  if (LevelManager* lm = LevelManager::Instance()) lm->CallTogglePause(on);
}

inline void set_cross_hair(ReferanceManager& h, bool on) {
  if (engine::GameObject* g = h.crossHair.get()) {
    if (auto* image = g->get_component<engine::Image>()) image->set_enabled(on);
  }
}

// A panel over play hides the minimap, the on-screen controls and the cross-hair; play
// gets back what it showed: seated in the car that is the minimap beside the car
// controls (which the panel left alone), not the walking controls and cross-hair; after
// the game over nothing comes back.
inline void show_play_controls(ReferanceManager& h, bool on) {
  LevelManager* lm = on ? LevelManager::Instance() : nullptr;
  if (lm && lm->IsGameOver()) return;
  const bool walking = !(lm && lm->isPlayerInCar);
  show(h.mniMap, on);
  if (!on || walking) {
    show(h.playerControles, on);
    set_cross_hair(h, on);
  }
}

}  // namespace loot_panels
