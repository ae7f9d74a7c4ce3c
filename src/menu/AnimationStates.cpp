#include "menu/AnimationStates.h"

#include "menu/HomeScreen.h"

void AnimationStates::on_state_enter(engine::Animator& animator, const std::string& state) {
  (void)state;
  if (isdone) return;
  animator.apply_root_motion = false;
  engine::GameObject* go = engine::GameObject::find("HomeScreen");
  HomeScreen* home = go ? go->get_component<HomeScreen>() : nullptr;
  // Without the menu's controller it tries again at the next entry.
  if (!home) return;
  home->RotatePlayer(&animator);
  isdone = true;
}
