// The run button: while a finger rests on it the walker is told to run, and the button
// lights up (its toggled state). The light goes out as soon as the player steers
// sideways or backs up, which is when running stops making sense.
#pragma once

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace engine {
class FirstPersonWalker;
class TouchButton;
}  // namespace engine

class RunBtnManager : public engine::Component, public engine::PointerHandler {
 public:
  // Scene data: the player (carrying the kit's player and walker) and the touch
  // button this component lights.
  void SetSceneObjects(engine::GameObject* player, engine::GameObject* runBtn) {
    Player = player;
    RunBtn = runBtn;
  }

  void on_pointer_enter() override;
  void on_pointer_exit() override;
  void update() override;

 private:
  engine::FirstPersonWalker* walker() const;
  engine::TouchButton* button() const;

  engine::Handle<engine::GameObject> Player;
  engine::Handle<engine::GameObject> RunBtn;
};
