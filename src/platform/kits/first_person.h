// The first-person kit: the walking player's body (FirstPersonWalker) and the player
// component (FirstPersonPlayer) with its use ray, use button, hit points and the hook
// points through which the game plugs its look-and-use step and death step in.
// Nothing is drawn; the scenario runner and tests drive it through the calls below.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace engine {

class AudioSource;
class TouchButton;
class TouchStick;
class WeaponSwitcher;

// Moves the player's body on the ground plane: from the movement input (touch stick or
// `move_input`), or toward a destination for the scenario runner's walk-to. The body
// turns to face a walk-to destination; stick input moves it along its own axes.
// With a character controller on its object every move goes through it, so that solids
// stop the body and it slides along them; without one the body moves freely. A walk-to
// follows the navigation mesh's path round the walls and round every other solid that
// stands in the body's way as the walk sets out (straight on when the way is straight or
// there is no mesh), open doors included; a door that shuts the way is walked up to,
// and the walk ends against it. A body above solid ground falls onto it
// (gravity's pull, never climbing); with nothing solid below it keeps its height.
class FirstPersonWalker : public Component {
 public:
  // Walking and sprinting speeds, units per second.
  float walk_speed = 4.0f;
  float sprint_speed = 8.0f;
  // Added to the player's reach for the use ray.
  float use_ray_offset = 0.0f;
  // Movement input when no touch stick is set: x sideways, y forward, each in [-1, 1].
  Vec2 move_input;
  // The kit's own sprint input (a key or a held control).
  bool sprint_input = false;
  // The run button is held (set through SetRunBtnValue).
  bool isrun = false;
  // Stick read for movement input; unset: `move_input`.
  Handle<TouchStick> stick;

  void SetRunBtnValue(bool b) { isrun = b; }

  // The movement input in use this frame (stick axes or `move_input`).
  Vec2 input() const;
  // A sprint is requested by the run flag or the kit's sprint input, and happens only
  // while moving forward (no backward input).
  bool sprint_requested() const { return isrun || sprint_input; }
  bool is_sprinting() const { return sprinting_; }
  // Distance covered per second in the last frame (0 at rest).
  float current_speed() const { return current_speed_; }
  Vec3 velocity() const { return velocity_; }

  // Walk-to: moves toward `target` (its height ignored) frame by frame at walking speed
  // (sprinting speed while a sprint is requested) until within `stop_distance`, or, on a
  // walk up to `goal`, until the body stands against it (or something below it).
  void walk_to(Vec3 target, float stop_distance = 0.1f, const GameObject* goal = nullptr);
  bool has_destination() const { return has_destination_; }
  // True once the last walk-to reached its destination (and no new one was given).
  bool arrived() const { return arrived_; }
  // The last walk-to gave up: for half a second the body made hardly any headway,
  // held by something solid (`blocker`, when a collider stopped it) or at the end of
  // the way the mesh knows.
  bool stuck() const { return stuck_; }
  Collider* blocker() const { return blocker_.get(); }
  // Frames of hardly any headway after which a walk-to gives up.
  static constexpr int kStuckFrames = 30;
  void stop();
  // Puts the body at `position` at once, dropping any walk-to destination.
  void teleport(Vec3 position);

  void update() override;

  static void declare_methods(MethodTable& t);

 private:
  Vec3 destination_;
  float stop_distance_ = 0.1f;
  bool has_destination_ = false;
  bool arrived_ = false;
  bool sprinting_ = false;
  float current_speed_ = 0;
  Vec3 velocity_;
  float fall_speed_ = 0;
  bool stuck_ = false;
  int slow_frames_ = 0;
  Handle<Collider> blocker_;

  void move(float dt);
  // Moves the body by `motion` (through its controller when it has one); the motion made.
  Vec3 shift(Vec3 motion);
  std::vector<Vec3> corners_;
  Handle<GameObject> goal_;
  bool replanned_ = false;
  // Finds the way from where the body stands now, and measures headway from there.
  void plan();
  // Where the walk heads now: the next corner of the path on the way to the destination.
  Vec3 waypoint(Vec3 from);
  // The length of the way still to go from `from`: through the corners left, then on
  // to the destination.
  float way_left(Vec3 from) const;
  // The shortest way left since the walk last made headway.
  float best_left_ = 0;
  void fall(float dt);
};

// Which reticle the kit shows: the plain cross-hair or the pick-up reticle (the use ray
// rests on a "Usable" object).
enum class Reticle { Normal, PickUp };

// The player: casts the use ray every frame from the view (the main camera), runs the
// game's look step while the ray rests on a "Usable" object, fires the use action on a
// tap of the use button, keeps hit points and dies once they fall below 1.
//
// The game plugs in either by setting the std::function hooks or by deriving from this
// class and overriding the virtual steps (whose default calls the hooks).
class FirstPersonPlayer : public Component {
 public:
  // A tap: press and release within this many seconds on the same collider.
  static constexpr double kTapSeconds = 0.4;

  // Use ray: reach (plus the walker's `use_ray_offset`) and layer mask.
  float reach = 2.1f;
  LayerMask use_mask = kAllLayers;
  // The object the use ray starts from, looking along its forward; unset: the main
  // camera's object, or else the player's own object.
  Handle<GameObject> view;
  // The use ray rests while this switcher is switching; unset: the first one on the
  // player's object or below it, found when the player wakes.
  Handle<WeaponSwitcher> weapon_switcher;

  // Hit points; the damage operation lowers them and the player dies below 1.
  float max_health = 100.0f;
  float health = 100.0f;
  // Played by the kit's death step before the death hook.
  Handle<AudioSource> death_sound;

  // --- hooks the game sets ---------------------------------------------------------------
  // End of the first-frame set-up.
  std::function<void(FirstPersonPlayer&)> on_started;
  // Every frame in which the use ray hits a "Usable" object, before the use action.
  std::function<void(FirstPersonPlayer&, Collider&)> on_look;
  // Right after "PickUpItem" and "ActivateObject" went out for a use of `used`.
  std::function<void(FirstPersonPlayer&, Collider& used)> on_used;
  // When the kit returns from the pick-up reticle to the normal cross-hair.
  std::function<void(FirstPersonPlayer&)> on_normal_crosshair;
  // After damage that leaves the player alive, with the amount.
  std::function<void(FirstPersonPlayer&, float amount)> on_damaged;
  // Last step of the kit's death.
  std::function<void(FirstPersonPlayer&)> on_death;

  // --- overridable steps (by default they call the hooks above) -------------------------
  virtual void started_step();
  virtual void look_step(Collider& hit);
  virtual void used_step(Collider& used);
  virtual void normal_crosshair_step();
  virtual void death_step();

  // --- use ray -------------------------------------------------------------------------
  // The ray's origin and direction now (from the view).
  Vec3 view_origin() const;
  Vec3 view_direction() const;
  // Casts the use ray now, with this frame's gating.
  bool cast_use_ray(RaycastHit& hit) const;
  // The collider the last frame's ray hit (any tag), or null.
  Collider* hit_collider() const { return hit_.get(); }
  // The last frame's ray hit a "Usable" object.
  bool targeting() const { return reticle_ == Reticle::PickUp; }
  Reticle reticle() const { return reticle_; }
  // Suspends the use ray (besides the kit's own gating: weapon switch, sprint).
  void set_use_suspended(bool on) { use_suspended_ = on; }
  bool use_allowed() const;

  // --- use button ------------------------------------------------------------------------
  // Press and release of the use button. The use action fires in the next frame's
  // per-frame work when the release came within kTapSeconds of the press and the ray
  // still rests on the pressed collider.
  void press_use();
  void release_use();
  // A press and a release at once.
  void tap_use() {
    press_use();
    release_use();
  }
  bool use_pending() const { return use_fire_; }
  // The on-screen use button: its press and release become press_use / release_use.
  void set_use_button(TouchButton* button);
  TouchButton* use_button() const;

  // --- view ----------------------------------------------------------------------------
  // Turns the body (yaw) and the view (pitch) so that the view looks at `point`.
  void aim_at(Vec3 point);
  // Aims at the middle of the object's collider (the first live one on it or below it),
  // or at its position when it has none.
  void aim_at(const GameObject& target);

  // --- hit points ----------------------------------------------------------------------
  // Lowers the hit points; below 1 the kit's death runs once. Ignored once dead.
  void apply_damage(float amount);
  bool is_dead() const { return dead_; }

  FirstPersonWalker* walker() const { return walker_.get(); }

  void awake() override;
  void start() override;
  void update() override;
  void on_disable() override;
  void on_destroy() override;

  static void declare_methods(MethodTable& t);

 private:
  Transform& view_transform() const;
  void forget_press();

  Handle<FirstPersonWalker> walker_;
  Handle<Collider> hit_;
  Handle<Collider> pressed_;
  Handle<TouchButton> use_button_;
  double press_time_ = 0;
  bool use_pressed_ = false;
  bool use_fire_ = false;
  bool use_suspended_ = false;
  bool dead_ = false;
  Reticle reticle_ = Reticle::Normal;
};

}  // namespace engine
