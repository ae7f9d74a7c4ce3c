#include "frame/FrameKitHooks.h"

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "platform/kits/first_person.h"
#include "platform/render/outline.h"

void FrameKitHooks::InstallOutlineHook() {
  // Without the hub an outline does nothing at all: no highlight, no label.
  engine::Outline::set_gate([](const engine::Outline&) { return Singleton<ReferanceManager>::Instance() != nullptr; });
  engine::Outline::set_hook([](engine::Outline& outline, bool on) {
    ReferanceManager* hub = Singleton<ReferanceManager>::Instance();
    if (!hub) return;
    if (LevelManager* level = hub->levelManager.get()) level->ToggleTextOnObject(&outline.game_object(), on);
  });
}

void FrameKitHooks::InstallDeathHook(engine::GameObject& player) {
  auto* kit = player.get_component<engine::FirstPersonPlayer>();
  if (!kit) return;
  // The kit has played its death sound by now; the game over is its last step.
  kit->on_death = [](engine::FirstPersonPlayer&) {
    if (LevelManager* level = Singleton<LevelManager>::Instance()) level->ShowGameOverPannel();
  };
}

void FrameKitHooks::awake() {
  InstallOutlineHook();
  InstallDeathHook(game_object());
}
