// The animation state machine stand-in: parameters (bool, int, float, trigger), the
// state playing, its speed and the enabled flag. A scene may declare states with a
// length and transitions on parameters; without them it just keeps what it is told.
// Animation events reach methods by name on the animator's own object, as the scene's
// clips would call them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/game_object.h"

namespace engine {

class Animator;

// A callback behaviour on one state of an animation state machine (scene data): told
// when its state is entered. Each animator holds its own copy, with its own fields.
class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  virtual void on_state_enter(Animator& animator, const std::string& state) {
    (void)animator;
    (void)state;
  }
  virtual std::unique_ptr<StateBehaviour> clone() const = 0;
};

class Animator : public Component {
 public:
  // --- parameters ----------------------------------------------------------------------
  void set_bool(const std::string& name, bool v) { bools_[name] = v; }
  bool get_bool(const std::string& name) const;
  void set_integer(const std::string& name, int v) { ints_[name] = v; }
  int get_integer(const std::string& name) const;
  void set_float(const std::string& name, float v) { floats_[name] = v; }
  float get_float(const std::string& name) const;
  // A trigger stays set until a transition uses it or it is reset.
  void set_trigger(const std::string& name);
  void reset_trigger(const std::string& name) { triggers_[name] = false; }
  bool is_trigger_set(const std::string& name) const;
  // Every trigger set so far, in order (tests read which death animation was chosen).
  const std::vector<std::string>& trigger_history() const { return trigger_history_; }

  // --- states ----------------------------------------------------------------------------
  // Plays a state from its start.
  void play(const std::string& state);
  const std::string& current_state() const { return state_; }
  // Seconds of the current state played, scaled by `speed`.
  double state_time() const { return state_time_; }
  float speed = 1;

  // Scene set-up: a state with its length (0: endless) and what follows when it ends.
  void add_state(const std::string& name, double length = 0, std::string next = {});
  // Scene set-up: from `from` (empty: any state) to `to` when the condition holds; a
  // trigger condition consumes the trigger.
  struct Condition {
    enum class Kind { BoolTrue, BoolFalse, Trigger, IntEquals, FloatGreater, FloatLess };
    Kind kind;
    std::string param;
    float value = 0;
  };
  void add_transition(std::string from, std::string to, std::vector<Condition> when);
  // Whether the trigger `name` leads from some state (or from any) into a state that
  // exists: a scene check that a trigger the game sets plays something.
  bool trigger_plays_a_state(const std::string& name) const;
  // Scene set-up: at `time` seconds into `state`, send `method` to this object.
  void add_event(const std::string& state, double time, std::string method);
  // Raised with the state's name whenever a state begins.
  Event<void(const std::string&)> state_entered;

  // Whether the clips' own motion moves the object (the stand-in moves nothing; the
  // game and the tests read and set the flag).
  bool apply_root_motion = false;
  // Scene set-up: a behaviour on `state`; returns it (owned by the animator).
  StateBehaviour* add_behaviour(const std::string& state, std::unique_ptr<StateBehaviour> behaviour);
  // The behaviours of `state`, in the order added.
  std::vector<StateBehaviour*> behaviours(const std::string& state) const;

  void update() override;

 private:
  struct StateDef {
    double length = 0;
    std::string next;
  };
  struct Transition {
    std::string from, to;
    std::vector<Condition> when;
  };
  struct AnimEvent {
    std::string state;
    double time;
    std::string method;
  };
  bool holds(const Condition& c) const;
  void enter(const std::string& state);

  std::map<std::string, bool> bools_;
  std::map<std::string, int> ints_;
  std::map<std::string, float> floats_;
  std::map<std::string, bool> triggers_;
  std::vector<std::string> trigger_history_;
  std::map<std::string, StateDef> states_;
  std::vector<Transition> transitions_;
  std::vector<AnimEvent> events_;
  std::string state_;
  double state_time_ = 0;

  // A copied animator gets copies of the behaviours, not the same ones.
  struct BehaviourSlot {
    std::string state;
    std::unique_ptr<StateBehaviour> behaviour;
    BehaviourSlot(std::string s, std::unique_ptr<StateBehaviour> b) : state(std::move(s)), behaviour(std::move(b)) {}
    BehaviourSlot(const BehaviourSlot& o) : state(o.state), behaviour(o.behaviour ? o.behaviour->clone() : nullptr) {}
    BehaviourSlot& operator=(const BehaviourSlot& o) {
      state = o.state;
      behaviour = o.behaviour ? o.behaviour->clone() : nullptr;
      return *this;
    }
    BehaviourSlot(BehaviourSlot&&) = default;
    BehaviourSlot& operator=(BehaviourSlot&&) = default;
  };
  std::vector<BehaviourSlot> behaviours_;
};

}  // namespace engine
