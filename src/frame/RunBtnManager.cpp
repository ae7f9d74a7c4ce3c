/*
 * Passes pointer events on the button to the walker's run flag and the button's light, while
 * update() watches the walker's input to clear the light. Both components are looked up on each
 * call, so nothing is cached.
 */
#include "frame/RunBtnManager.h"

#include "platform/kits/first_person.h"
#include "platform/kits/touch_controls.h"

engine::FirstPersonWalker* RunBtnManager::walker() const {
  engine::GameObject* p = Player.get();
  return p ? p->get_component<engine::FirstPersonWalker>() : nullptr;
}

engine::TouchButton* RunBtnManager::button() const {
  engine::GameObject* b = RunBtn.get();
  return b ? b->get_component<engine::TouchButton>() : nullptr;
}

void RunBtnManager::on_pointer_enter() {
  if (auto* w = walker()) w->SetRunBtnValue(true);
  if (auto* b = button()) b->set_toggled(true);
}

// Leaving the button stops the run but leaves the light as it is.
void RunBtnManager::on_pointer_exit() {
  if (auto* w = walker()) w->SetRunBtnValue(false);
}

void RunBtnManager::update() {
  auto* w = walker();
  auto* b = button();
  if (!w || !b) return;
  engine::Vec2 in = w->input();
  // Input (0, 1) or (0, 0) keeps the light, while (0.2, 1) or (0, -0.5) clears it; the walker's
  // run flag is untouched here.
  if (in.x != 0 || in.y < 0) b->set_toggled(false);
}
