/*
 * Turns pointer and game calls into stick axes and button state. A button press or release updates
 * the state before raising its event, so listeners read the new state; disabling a held button
 * clears it without raising one.
 */
#include "platform/kits/touch_controls.h"

#include <cmath>

namespace engine {

void TouchStick::set_axes(Vec2 v) {
  // NaN is unequal to itself, so a NaN on either axis centres the stick.
  if (!(v.x == v.x) || !(v.y == v.y)) v = {};
  float m = v.magnitude();
  // Direction is kept: {3, 4} has length 5 and becomes {0.6, 0.8}.
  axes_ = m > 1.0f ? v * (1.0f / m) : v;
}

void TouchStick::release() {
  held_ = false;
  axes_ = {};
}

double TouchButton::held_seconds() const { return pressed_ ? game_time() - press_time_ : 0.0; }

void TouchButton::press() {
  if (pressed_ || !interactable || !is_active_and_enabled()) return;
  pressed_ = true;
  press_time_ = game_time();
  pressed.raise();
}

void TouchButton::release() {
  if (!pressed_) return;
  pressed_ = false;
  if (toggle_on_tap) toggled = !toggled;
  released.raise();
}

void TouchButton::on_pointer_enter() {
  if (interactable && is_active_and_enabled()) entered.raise();
}

void TouchButton::on_pointer_exit() {
  if (interactable && is_active_and_enabled()) exited.raise();
}

void TouchButton::on_disable() {
  // A hidden button cannot be held: let go without a release call to the game.
  pressed_ = false;
}

const Sprite& ButtonSpriteAnimator::current_sprite() const {
  TouchButton* b = button.get();
  if (!b) b = game_object().get_component<TouchButton>();
  if (!b && game_object().parent()) b = game_object().parent()->get_component<TouchButton>();
  return b && b->is_pressed() ? pressed_sprite : neutral_sprite;
}

}  // namespace engine
