// The tween kit: moves, scales or animates a value of an object over time with an
// easing curve. Tweens run after the frame's every-frame hooks, in game time unless
// told otherwise, whether or not their object is shown, and end quietly when their
// object is destroyed. A new move, scale or turn of an object replaces the one of the
// same kind that is still running on it (value tweens run side by side). Unless told
// otherwise a tween runs linearly.
//
//   Tween::move_local(row, {x, y, z}, 0.5f).set_ease(Ease::OutExpo);
//   Tween::scale_x(bar, 0.7f, 0.5f).on_complete([] { ... });
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/engine.h"

namespace engine {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack,
};

// The curve at t in [0, 1]; 0 at 0 and 1 at 1 for every curve.
float ease(Ease e, float t);

class Tween {
 public:
  using Id = uint64_t;

  // Each starts from the object's value now and ends at `to` after `seconds`.
  static Tween& move(GameObject& go, Vec3 to, float seconds);        // world position
  static Tween& move_local(GameObject& go, Vec3 to, float seconds);  // local position
  static Tween& scale(GameObject& go, Vec3 to, float seconds);       // local scale
  static Tween& scale_x(GameObject& go, float to, float seconds);    // local x scale only
  static Tween& rotate_local(GameObject& go, Vec3 euler, float seconds);
  // A number from `from` to `to`, handed to `set` each frame; tied to `owner`'s life.
  static Tween& value(GameObject& owner, float from, float to, float seconds, std::function<void(float)> set);

  Tween& set_ease(Ease e);
  Tween& set_delay(float seconds);
  Tween& set_ignore_time_scale(bool on);
  Tween& on_complete(std::function<void()> fn);
  Id id() const { return id_; }

  // Ends a tween where it stands (its completion is not called).
  static void cancel(Id id);
  static void cancel_all(GameObject& go);
  static bool is_tweening(const GameObject& go);
  static bool is_running(Id id);
  // Running tweens (tests).
  static size_t count();

 private:
  friend struct TweenSystem;
  enum class Kind { Move, MoveLocal, Scale, ScaleX, RotateLocal, Value };
  static Tween& start(GameObject& go, Kind kind, float seconds);
  // Advances by `dt`; true when finished.
  bool advance(float dt);

  Id id_ = 0;
  Handle<GameObject> target_;
  Kind kind_ = Kind::Value;
  Vec3 from_, to_;
  Quat from_rot_, to_rot_;
  float duration_ = 0;
  float elapsed_ = 0;
  float delay_ = 0;
  bool started_ = false;
  bool ignore_time_scale_ = false;
  bool cancelled_ = false;
  Ease ease_ = Ease::Linear;
  std::function<void(float)> set_;
  std::function<void()> complete_;
};

}  // namespace engine
