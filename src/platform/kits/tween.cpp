/*
 * Runs one shared list of tweens, each easing a transform property or a plain number from a start
 * value to an end value. The factory calls append an entry through start, which also registers the
 * per-frame system when the current world lacks it, and return a reference for chaining settings.
 * Each run advances the entries, erases those that are finished, cancelled or without a target,
 * and calls the completion of the finished ones. Cancelling only sets a flag, so entries leave the
 * list nowhere but in that run.
 */
#include "platform/kits/tween.h"

#include <algorithm>
#include <cmath>
#include <list>

namespace engine {

float ease(Ease e, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  constexpr float c1 = 1.70158f, c3 = c1 + 1;
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InExpo:
      // The formula alone gives 2^-10, about 0.001, at t = 0, so the end is pinned to make the
      // curve start exactly at 0. The other Expo curves pin their ends likewise.
      return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t <= 0 || t >= 1) return t;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InBack:
      return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack:
      return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
  }
  return t;
}

struct TweenSystem {
  std::list<Tween> running;
  Tween::Id next_id = 1;

  static TweenSystem& get() { return app().global<TweenSystem>(); }

  void run() {
    float dt = delta_time();
    float udt = app().time().unscaled_delta_time();
    for (auto it = running.begin(); it != running.end();) {
      Tween& tw = *it;
      // The target test must come before advance, which dereferences the target unchecked.
      bool done = tw.cancelled_ || !tw.target_ || tw.advance(tw.ignore_time_scale_ ? udt : dt);
      if (done) {
        // Moved out first because erase destroys the tween that owns the callback. The flags are
        // read again after advance, so a value setter that cancels its own tween on the last step
        // also drops the completion.
        auto complete = tw.cancelled_ || !tw.target_ ? nullptr : std::move(tw.complete_);
        it = running.erase(it);
        // A completion may start new tweens; list iterators stay valid.
        if (complete) complete();
      } else {
        ++it;
      }
    }
  }
};

Tween& Tween::start(GameObject& go, Kind kind, float seconds) {
  TweenSystem& sys = TweenSystem::get();
  World& w = World::current();
  if (!w.has_system("tweens")) w.add_system(SystemPhase::AfterUpdate, "tweens", [] { TweenSystem::get().run(); });
  // One tween a property: the newest one takes over from where the old one stands.
  auto property = [](Kind k) {
    switch (k) {
      case Kind::Move:
      case Kind::MoveLocal:
        return 1;
      case Kind::Scale:
      case Kind::ScaleX:
        return 2;
      case Kind::RotateLocal:
        return 3;
      case Kind::Value:
        return 0;
    }
    return 0;
  };
  if (property(kind) != 0) {
    for (Tween& old : sys.running) {
      // Only flagged here: start may be called from a setter or completion inside run, where
      // erasing an entry could invalidate the loop's iterator.
      if (old.target_.get() == &go && property(old.kind_) == property(kind)) old.cancelled_ = true;
    }
  }
  sys.running.emplace_back();
  // List nodes don't move, so the returned reference holds while other tweens come and go, but
  // only until this one is erased. Keep the id for anything later.
  Tween& tw = sys.running.back();
  tw.id_ = sys.next_id++;
  tw.target_ = &go;
  tw.kind_ = kind;
  tw.duration_ = std::max(0.0f, seconds);
  return tw;
}

Tween& Tween::move(GameObject& go, Vec3 to, float seconds) {
  Tween& tw = start(go, Kind::Move, seconds);
  tw.to_ = to;
  return tw;
}
Tween& Tween::move_local(GameObject& go, Vec3 to, float seconds) {
  Tween& tw = start(go, Kind::MoveLocal, seconds);
  tw.to_ = to;
  return tw;
}
Tween& Tween::scale(GameObject& go, Vec3 to, float seconds) {
  Tween& tw = start(go, Kind::Scale, seconds);
  tw.to_ = to;
  return tw;
}
Tween& Tween::scale_x(GameObject& go, float to, float seconds) {
  Tween& tw = start(go, Kind::ScaleX, seconds);
  tw.to_ = {to, 0, 0};
  return tw;
}
Tween& Tween::rotate_local(GameObject& go, Vec3 euler, float seconds) {
  Tween& tw = start(go, Kind::RotateLocal, seconds);
  // A quaternion holds an orientation, not a count of turns, so a full turn in `euler` ends where
  // it began.
  tw.to_rot_ = Quat::Euler(euler);
  return tw;
}
Tween& Tween::value(GameObject& owner, float from, float to, float seconds, std::function<void(float)> set) {
  Tween& tw = start(owner, Kind::Value, seconds);
  // The number travels in the x slot, as in scale_x, so advance can interpolate every non-rotation
  // kind the same way.
  tw.from_ = {from, 0, 0};
  tw.to_ = {to, 0, 0};
  tw.set_ = std::move(set);
  return tw;
}

Tween& Tween::set_ease(Ease e) {
  ease_ = e;
  return *this;
}
Tween& Tween::set_delay(float seconds) {
  delay_ = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::set_ignore_time_scale(bool on) {
  ignore_time_scale_ = on;
  return *this;
}
Tween& Tween::on_complete(std::function<void()> fn) {
  complete_ = std::move(fn);
  return *this;
}

bool Tween::advance(float dt) {
  if (delay_ > 0) {
    delay_ -= dt;
    if (delay_ > 0) return false;
    // Time left over after the delay goes into the movement: 0.1 s of delay and a 0.25 s step
    // leave 0.15 s to advance.
    dt = -delay_;
    delay_ = 0;
  }
  GameObject& go = *target_;
  Transform& t = go.transform();
  if (!started_) {
    // The start value is read when the tween begins to move, after any delay.
    started_ = true;
    switch (kind_) {
      case Kind::Move:
        from_ = t.position();
        break;
      case Kind::MoveLocal:
        from_ = t.local_position();
        break;
      case Kind::Scale:
        from_ = t.local_scale();
        break;
      case Kind::ScaleX:
        from_ = {t.local_scale().x, 0, 0};
        break;
      case Kind::RotateLocal:
        from_rot_ = t.local_rotation();
        break;
      case Kind::Value:
        break;
    }
  }
  elapsed_ += dt;
  // A zero duration jumps to the end on the first step after any delay, and avoids dividing by
  // zero.
  float k = duration_ <= 0 ? 1.0f : std::min(1.0f, elapsed_ / duration_);
  float e = ease(ease_, k);
  Vec3 v = from_ + (to_ - from_) * e;  // unclamped, so overshooting curves overshoot
  switch (kind_) {
    case Kind::Move:
      t.set_position(v);
      break;
    case Kind::MoveLocal:
      t.set_local_position(v);
      break;
    case Kind::Scale:
      t.set_local_scale(v);
      break;
    case Kind::ScaleX: {
      // The scale is read afresh so that y and z keep whatever other code has set meanwhile.
      Vec3 s = t.local_scale();
      s.x = v.x;
      t.set_local_scale(s);
      break;
    }
    case Kind::RotateLocal:
      t.set_local_rotation(Quat::Slerp(from_rot_, to_rot_, e));
      break;
    case Kind::Value:
      if (set_) set_(v.x);
      break;
  }
  return k >= 1.0f;
}

void Tween::cancel(Id id) {
  for (Tween& tw : TweenSystem::get().running) {
    if (tw.id_ == id) tw.cancelled_ = true;
  }
}

void Tween::cancel_all(GameObject& go) {
  for (Tween& tw : TweenSystem::get().running) {
    if (tw.target_.get() == &go) tw.cancelled_ = true;
  }
}

bool Tween::is_tweening(const GameObject& go) {
  for (const Tween& tw : TweenSystem::get().running) {
    if (!tw.cancelled_ && tw.target_.get() == &go) return true;
  }
  return false;
}

// Ids start at 1 and are not reused, so a finished tween's id, or 0, matches nothing and gives
// false.
bool Tween::is_running(Id id) {
  for (const Tween& tw : TweenSystem::get().running) {
    if (tw.id_ == id) return !tw.cancelled_;
  }
  return false;
}

size_t Tween::count() {
  size_t n = 0;
  for (const Tween& tw : TweenSystem::get().running) n += tw.cancelled_ ? 0 : 1;
  return n;
}

}  // namespace engine
