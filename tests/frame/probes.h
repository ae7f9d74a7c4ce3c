// Small test components that listen to the level controller or stand in for game
// classes that the frame reaches by name.
#pragma once

#include <vector>

#include "frame/LevelManager.h"
#include "platform/core/engine.h"

// Subscribes to the pause and noise events while enabled, as residents do.
class PauseProbe : public engine::Component {
 public:
  std::vector<bool> pauses;
  std::vector<engine::GameObject*> noises;
  void on_enable() override {
    if (auto* l = LevelManager::Instance()) {
      l->TogglePause.add(this, &PauseProbe::OnPause);
      l->SoundPlayed.add(this, &PauseProbe::OnNoise);
    }
  }
  void on_disable() override {
    if (auto* l = LevelManager::Instance()) {
      l->TogglePause.remove(this, &PauseProbe::OnPause);
      l->SoundPlayed.remove(this, &PauseProbe::OnNoise);
    }
  }
  void OnPause(bool running) { pauses.push_back(running); }
  void OnNoise(engine::GameObject* marker) { noises.push_back(marker); }
};

// Counts the uses by name ("PickUpItem") that its object receives.
class DoorProbe : public engine::Component {
 public:
  int uses = 0;
  double last_use = -1;
  void PickUpItem() {
    ++uses;
    last_use = engine::game_time();
  }
  static void declare_methods(engine::MethodTable& t) { t.add("PickUpItem", &DoorProbe::PickUpItem); }
};

// Reaches the controller's private timing for the police-off test.
struct LevelManagerTestAccess {
  static void set_police_off_time(LevelManager& l, float t) { l.policeSoundOfTime = t; }
  static float police_off_time(const LevelManager& l) { return l.policeSoundOfTime; }
};
