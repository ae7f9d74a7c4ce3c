/*
 * Runs a state machine on named parameters. Each update() takes at most one transition, advances
 * the clock of the current state, sends the timed events that fall in that step and moves on once
 * the state's length is up. Apart from the first state added, changes of state go through enter(),
 * which resets the clock before it tells listeners and behaviours. Those may call back in and
 * change the state again.
 */
#include "platform/animation/animator.h"

#include "platform/core/app.h"

namespace engine {

bool Animator::get_bool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

int Animator::get_integer(const std::string& name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}

float Animator::get_float(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

// Setting a trigger twice before a transition uses it leaves one pending trigger but two history
// entries.
void Animator::set_trigger(const std::string& name) {
  triggers_[name] = true;
  trigger_history_.push_back(name);
}

bool Animator::is_trigger_set(const std::string& name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}

void Animator::play(const std::string& state) { enter(state); }

void Animator::add_state(const std::string& name, double length, std::string next) {
  states_[name] = {length, std::move(next)};
  // The first state added becomes current without enter(), so neither state_entered nor a
  // behaviour is told of it.
  if (state_.empty()) state_ = name;
}

void Animator::add_transition(std::string from, std::string to, std::vector<Condition> when) {
  transitions_.push_back({std::move(from), std::move(to), std::move(when)});
}

// Looks only at the target state and the trigger; a transition's other conditions and its `from`
// state are not checked.
bool Animator::trigger_plays_a_state(const std::string& name) const {
  for (const Transition& t : transitions_) {
    if (!states_.count(t.to)) continue;
    for (const Condition& c : t.when) {
      if (c.kind == Condition::Kind::Trigger && c.param == name) return true;
    }
  }
  return false;
}

void Animator::add_event(const std::string& state, double time, std::string method) {
  events_.push_back({state, time, std::move(method)});
}

bool Animator::holds(const Condition& c) const {
  switch (c.kind) {
    case Condition::Kind::BoolTrue: return get_bool(c.param);
    case Condition::Kind::BoolFalse: return !get_bool(c.param);
    case Condition::Kind::Trigger: return is_trigger_set(c.param);
    // The value is stored as a float and the cast drops its fraction, so 2.9 matches the integer
    // 2.
    case Condition::Kind::IntEquals: return get_integer(c.param) == static_cast<int>(c.value);
    case Condition::Kind::FloatGreater: return get_float(c.param) > c.value;
    case Condition::Kind::FloatLess: return get_float(c.param) < c.value;
  }
  return false;
}

void Animator::enter(const std::string& state) {
  state_ = state;
  state_time_ = 0;
  state_entered.raise(state);
  // Behaviours added while one runs wait for the next entry.
  Handle<Animator> self(this);
  size_t n = behaviours_.size();
  // A behaviour may destroy this animator, so `self` is tested before the member vector is touched
  // again.
  for (size_t i = 0; i < n && self && i < behaviours_.size(); ++i) {
    if (behaviours_[i].state == state && behaviours_[i].behaviour) behaviours_[i].behaviour->on_state_enter(*this, state);
  }
}

StateBehaviour* Animator::add_behaviour(const std::string& state, std::unique_ptr<StateBehaviour> behaviour) {
  StateBehaviour* raw = behaviour.get();
  behaviours_.emplace_back(state, std::move(behaviour));
  return raw;
}

std::vector<StateBehaviour*> Animator::behaviours(const std::string& state) const {
  std::vector<StateBehaviour*> out;
  for (auto& b : behaviours_) {
    if (b.state == state && b.behaviour) out.push_back(b.behaviour.get());
  }
  return out;
}

void Animator::update() {
  // Transitions first: the first one that applies wins, and its triggers are used up.
  for (auto& t : transitions_) {
    if (!t.from.empty() && t.from != state_) continue;
    // Without this, an any-state transition whose conditions stay true would restart its own
    // target on every update.
    if (t.to == state_ && t.from.empty()) continue;
    bool ok = true;
    for (auto& c : t.when) ok = ok && holds(c);
    if (!ok) continue;
    for (auto& c : t.when) {
      if (c.kind == Condition::Kind::Trigger) triggers_[c.param] = false;
    }
    enter(t.to);
    break;
  }
  if (state_.empty()) return;
  double before = state_time_;
  state_time_ += static_cast<double>(delta_time()) * speed;
  Handle<Animator> self(this);
  const std::string playing = state_;
  for (auto& e : events_) {
    // The window includes its start but not its end, so steps that meet do not send an event
    // twice: with steps of 0.5, an event at 0.5 is skipped by 0 to 0.5 and sent by 0.5 to 1.0.
    if (e.state == playing && e.time >= before && e.time < state_time_) {
      game_object().send_message(e.method);
      // The method called may have destroyed the animator or switched state; the remaining events
      // and the length check belong to the old state.
      if (!self || state_ != playing) return;
    }
  }
  auto it = states_.find(state_);
  // A state that was never added has no length here and runs until something else changes it. Time
  // past the end is not carried over: at 1.2 of a length of 1.0, the next state still starts at 0.
  if (it != states_.end() && it->second.length > 0 && state_time_ >= it->second.length &&
      !it->second.next.empty()) {
    enter(it->second.next);
  }
}

}  // namespace engine
