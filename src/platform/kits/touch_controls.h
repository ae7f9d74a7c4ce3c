// The touch-controls kit: the on-screen stick, buttons (with a held and a toggled
// state) and the sprite pair a button shows. They take touches through the UI's pointer
// calls (ui::press / ui::release on their object) or through the calls below, and keep
// the state the game and the walker read.
#pragma once

#include "platform/core/engine.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui.h"

namespace engine {

// The preference key under which the kit keeps the player's gamepad profile. The game
// never reads or writes it; a new game deletes it.
inline constexpr const char* kTouchControlsProfileKey = "TouchControlsGamepadProfile";

// A thumb stick: x sideways, y forward, each in [-1, 1], inside the unit circle.
class TouchStick : public Component, public PointerHandler {
 public:
  Vec2 axes() const { return axes_; }
  float horizontal() const { return axes_.x; }
  float vertical() const { return axes_.y; }
  // Held by a finger.
  bool is_held() const { return held_; }
  // Moves the stick; values beyond the unit circle are brought back onto it.
  void set_axes(Vec2 v);
  // The finger lets go: the stick springs back to the middle.
  void release();

  void on_pointer_down() override { held_ = true; }
  void on_pointer_up() override { release(); }

 private:
  Vec2 axes_;
  bool held_ = false;
};

// A touch button: pressed while a finger is on it; `toggled` is a second state the game
// switches (the run button's lit state), or a tap flips when `toggle_on_tap` is set.
class TouchButton : public Component, public PointerHandler {
 public:
  bool toggle_on_tap = false;
  bool toggled = false;
  bool interactable = true;

  bool is_pressed() const { return pressed_; }
  // Seconds (game time) the current press has lasted; 0 when not pressed.
  double held_seconds() const;
  void set_toggled(bool on) { toggled = on; }

  void press();
  void release();
  void tap() {
    press();
    release();
  }

  Event<void()> pressed;
  Event<void()> released;
  Event<void()> entered;
  Event<void()> exited;

  void on_pointer_enter() override;
  void on_pointer_down() override { press(); }
  void on_pointer_up() override { release(); }
  void on_pointer_exit() override;
  void on_disable() override;

 private:
  bool pressed_ = false;
  double press_time_ = 0;
};

// The two sprites a touch button shows: at rest and while pressed.
class ButtonSpriteAnimator : public Component {
 public:
  Sprite neutral_sprite;
  Sprite pressed_sprite;
  // The button whose press picks the sprite; unset: one on this object or its parent.
  Handle<TouchButton> button;

  // The sprite on show now.
  const Sprite& current_sprite() const;
};

}  // namespace engine
