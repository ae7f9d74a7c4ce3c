// On a state of the menu thief's animation state machine: the first time the state is
// entered, the thief is handed over to its holder (HomeScreen::RotatePlayer).
#pragma once

#include <memory>
#include <string>

#include "platform/animation/animator.h"

class AnimationStates : public engine::StateBehaviour {
 public:
  void on_state_enter(engine::Animator& animator, const std::string& state) override;
  std::unique_ptr<engine::StateBehaviour> clone() const override { return std::make_unique<AnimationStates>(*this); }

  bool isDone() const { return isdone; }

 private:
  bool isdone = false;
};
