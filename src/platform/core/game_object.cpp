/*
 * Computes world poses from local ones up the parent chain, runs component hooks as objects and
 * components switch on and off, and starts and stops sequences. World values are cached under a
 * pose version and worked out again when it changes. Activity flows downwards: set_active,
 * set_parent and attach settle an object's state, and refresh_active carries a change through its
 * components and then its children. Hooks may call back into any of this, so flags are set before
 * a hook runs and checked again after it. During a scene build, activations are queued with the
 * world instead of run.
 */
#include "platform/core/game_object.h"

#include <algorithm>
#include <atomic>

#include "platform/core/app.h"

namespace engine {

// ---------------------------------------------------------------------------- Transform

uint64_t Transform::next_version() {
  static std::atomic<uint64_t> counter{0};
  // The first number is 1, so 0 is never handed out. Relaxed order is enough: the numbers need
  // only be unique and guard no other memory.
  return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

Vec3 Transform::position() const {
  if (!parent_) return local_position_;
  uint64_t pose = pose_version();
  // The cached value holds only for the pose version it was worked out under. A root skips the
  // cache, as its local position is its world position.
  if (position_pose_ != pose) {
    world_position_ = parent_->transform_point(local_position_);
    position_pose_ = pose;
  }
  return world_position_;
}

void Transform::set_position(Vec3 p) {
  local_position_ = parent_ ? parent_->inverse_transform_point(p) : p;
  touch();
}

Quat Transform::rotation() const {
  if (!parent_) return local_rotation_;
  uint64_t pose = pose_version();
  if (rotation_pose_ != pose) {
    // Normalized at each level, so that rounding errors do not build up down a deep hierarchy.
    world_rotation_ = (parent_->rotation() * local_rotation_).normalized();
    rotation_pose_ = pose;
  }
  return world_rotation_;
}

void Transform::set_rotation(Quat q) {
  // World rotation is parent * local, so the local one is the parent's inverse * q, in that order:
  // quaternion products do not commute.
  local_rotation_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q.normalized();
  touch();
}

Vec3 Transform::lossy_scale() const {
  if (!parent_) return local_scale_;
  uint64_t pose = pose_version();
  if (scale_pose_ != pose) {
    // Multiplied axis by axis, without regard to rotation, so the skew that an unevenly scaled
    // parent gives a rotated child does not show here.
    world_scale_ = Vec3::Scale(parent_->lossy_scale(), local_scale_);
    scale_pose_ = pose;
  }
  return world_scale_;
}

Vec3 Transform::transform_point(Vec3 local) const {
  // Scale, then rotate, then move, and on through each parent. With scale 2, no rotation and
  // position x = 1, local x = 3 becomes 1 + 2 * 3 = 7.
  Vec3 p = local_position_ + local_rotation_ * Vec3::Scale(local_scale_, local);
  return parent_ ? parent_->transform_point(p) : p;
}

Vec3 Transform::inverse_transform_point(Vec3 world) const {
  // Undoes transform_point from the root down: parents first, then position, rotation and scale.
  // World x = 7 in the example there gives (7 - 1) / 2 = 3.
  Vec3 p = parent_ ? parent_->inverse_transform_point(world) : world;
  Vec3 d = local_rotation_.inverse() * (p - local_position_);
  // An axis scaled to nothing has no inverse; it gives 0 rather than an infinity or NaN that would
  // spread into positions.
  auto safe_div = [](float a, float b) { return std::fabs(b) < 1e-12f ? 0.0f : a / b; };
  return {safe_div(d.x, local_scale_.x), safe_div(d.y, local_scale_.y), safe_div(d.z, local_scale_.z)};
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::is_child_of(const Transform& other) const {
  // Starts at the transform itself, so each one counts as its own child. set_parent relies on this
  // to refuse a transform as its own parent.
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

void Transform::set_parent(Transform* parent, bool world_position_stays) {
  if (parent == parent_) return;
  if (parent && parent->is_child_of(*this)) return;  // would make a cycle
  // The world pose has to be read while the old parent is still in place; after the switch these
  // calls would answer for the new one.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossy_scale();
  World::current().structure_changed();
  // Before parent_ changes, since leave_siblings looks in the list of the current parent.
  if (parent_) leave_siblings();
  parent_ = parent;
  touch();
  if (parent_) parent_->children_.push_back(this);
  if (world_position_stays) {
    set_position(wp);
    set_rotation(wr);
    Vec3 ps = parent_ ? parent_->lossy_scale() : Vec3::one();
    // World scale 6 under a parent of scale 2 becomes local 3. Under a parent axis of about 0 no
    // local value can restore the world scale, so that is kept as it stands.
    auto safe_div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
    local_scale_ = {safe_div(ws.x, ps.x), safe_div(ws.y, ps.y), safe_div(ws.z, ps.z)};
    touch();
  }
  // A root counts as having an active parent. This comes last because it may run hooks, which then
  // see the finished move.
  bool parent_active = parent_ ? parent_->owner_->active_in_hierarchy_ : true;
  owner_->refresh_active(parent_active);
}

Transform* Transform::get_child(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Goes down one level for each part: "arm/hand" takes the first child named "arm", then its first
// child named "hand". There is no going back to a second "arm" if the first has no "hand". An
// empty path gives this transform, and inactive objects are found too.
Transform* Transform::find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* ch : cur->children_) {
      if (ch->owner_->name() == part) {
        next = ch;
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

int Transform::sibling_index() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

bool Transform::leave_siblings() {
  auto& sib = parent_->children_;
  auto it = std::find(sib.begin(), sib.end(), this);
  if (it == sib.end()) return false;
  sib.erase(it);
  return true;
}

void Transform::set_sibling_index(int index) {
  if (!parent_) return;
  World::current().structure_changed();
  if (!leave_siblings()) return;
  auto& sib = parent_->children_;
  // Clamped after leaving the list, so the index counts the other siblings. Of four children, one
  // sent to index 9 finds three left, is clamped to 3 and ends up last.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void Transform::look_at(Vec3 world_point, Vec3 up) {
  Vec3 d = world_point - position();
  // Closer than about a millionth of a unit there is no usable direction, and the rotation stays
  // as it was.
  if (d.sqrMagnitude() < 1e-12f) return;
  set_rotation(Quat::LookRotation(d, up));
}

void Transform::rotate(Vec3 euler, Space space) {
  Quat q = Quat::Euler(euler);
  // A turn about the object's own axes multiplies on the right of the local rotation; one about
  // the world's axes multiplies on the left of the world rotation.
  if (space == Space::Self) {
    set_local_rotation(local_rotation_ * q);
  } else {
    set_rotation(q * rotation());
  }
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
  Quat q = Quat::AngleAxis(degrees, axis);
  if (space == Space::Self) {
    set_local_rotation(local_rotation_ * q);
  } else {
    set_rotation(q * rotation());
  }
}

void Transform::rotate_around(Vec3 point, Vec3 axis, float degrees) {
  Quat q = Quat::AngleAxis(degrees, axis);
  // Swings the offset from the point, then turns the object by the same amount. Half a turn about
  // the y axis through the origin takes x = 2 to x = -2.
  set_position(point + q * (position() - point));
  set_rotation(q * rotation());
}

void Transform::translate(Vec3 delta, Space space) {
  set_position(position() + (space == Space::Self ? transform_direction(delta) : delta));
}

// ---------------------------------------------------------------------------- Component

uint32_t detail::new_type_index() {
  static uint32_t next = 0;
  return ++next;
}

Component::~Component() = default;

// These four read through the owner without a check, so they may be called only once attach has
// set it.
Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::compare_tag(std::string_view t) const { return owner_->compare_tag(t); }

// enabled_ is what was asked for; enable_called_ tells whether on_enable has had its turn. They
// differ while the object is inactive or a scene is being built, and the hook is then left for
// later.
void Component::set_enabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (Application::exists()) World::current().activity_changed();
  if (!owner_ || is_destroying()) return;
  World& w = World::current();
  if (!owner_->active_in_hierarchy()) return;
  if (w.building_scene()) {
    // Its hooks run with the rest of the scene's once the build is over.
    if (on) w.queue_activation(this);
    return;
  }
  if (on && !enable_called_) {
    // Enabled by another component's creation hook before its own had its turn.
    if (!awoken_) {
      awoken_ = true;
      awake();
      // awake may have run any code, even a nested set_enabled that already called on_enable, so
      // each condition is tested afresh.
      if (!enabled_ || enable_called_ || is_destroying() || !owner_->active_in_hierarchy()) return;
    }
    // Set before the hook, so that a nested switch-on cannot run it a second time.
    enable_called_ = true;
    on_enable();
    // Unless the hook switched it off again, or destroyed it.
    if (enable_called_) w.on_component_enabled(this);
  } else if (!on) {
    w.switch_off(this);
  }
}

bool Component::has_method(std::string_view name) const { return find_method(name) != nullptr; }

// False means only that no method has this name. A sequence method counts as called even if its
// sequence could not start.
bool Component::call(std::string_view name, const Value& arg) {
  const MethodTable::Entry* e = find_method(name);
  if (!e) return false;
  if (e->call) {
    e->call(*this, arg);
  } else if (e->make_sequence) {
    start_coroutine(name, arg);
  }
  return true;
}

void Component::invoke(std::string_view name, double delay) {
  // The rate of -1 marks a single call; invoke_repeating passes a real rate in its place.
  World::current().schedule_invoke(this, std::string(name), delay, -1);
}
void Component::invoke_repeating(std::string_view name, double delay, double rate) {
  World::current().schedule_invoke(this, std::string(name), delay, rate);
}
void Component::cancel_invoke(std::string_view name) { World::current().cancel_invokes(this, name, false); }
// With the last argument true the name is not used: the call covers the component's invokes of
// every name.
void Component::cancel_invoke() { World::current().cancel_invokes(this, {}, true); }
bool Component::is_invoking(std::string_view name) const { return World::current().has_invoke(this, name, false); }
bool Component::is_invoking() const { return World::current().has_invoke(this, {}, true); }

namespace {
// Shared by all components and only ever rising, so an id is not used twice and each by_id list
// stays sorted by appending alone.
uint64_t g_next_sequence_id = 1;
}

SequenceId Component::start_coroutine(Sequence&& seq) {
  if (!seq.valid() || seq.done()) return {};
  if (!owner_ || !owner_->active_in_hierarchy() || is_destroying()) {
    std::fprintf(stderr, "engine: sequence not started: '%s' is inactive\n", owner_ ? owner_->name().c_str() : "?");
    return {};
  }
  // The id may be of a sequence that already ended in its first run. Stopping it then finds no
  // entry and does nothing.
  return SequenceId{start_owned(std::move(seq), {})};
}

namespace {
template <class ById>
auto find_id(ById& by_id, uint64_t id) {
  // A binary search, which depends on by_id being in rising id order.
  auto it = std::lower_bound(by_id.begin(), by_id.end(), id, [](const auto* o, uint64_t v) { return o->id < v; });
  return it != by_id.end() && (*it)->id == id ? it : by_id.end();
}
}  // namespace

// Enters the sequence in the book, then runs it up to its first wait. The entry must stay at one
// address from here on, as by_id and the world's schedule both point at it.
uint64_t Component::start_owned(Sequence&& seq, std::string name) {
  SequenceBook& b = book();
  b.owned.push_back({std::move(seq), std::move(name), g_next_sequence_id++});
  auto it = std::prev(b.owned.end());
  uint64_t id = it->id;
  b.by_id.push_back(&*it);
  if (!it->seq.resume_now() && owner_->active_in_hierarchy() && !is_destroying()) {
    World::current().schedule(this, &it->seq);
  } else {
    // Ended at once, or its object went inactive on the way: nothing will run it again.
    // Its first run may have started more after it.
    if (auto k = find_id(b.by_id, id); k != b.by_id.end()) b.by_id.erase(k);
    // Only after its by_id entry is gone, which would otherwise point at a destroyed element.
    b.owned.erase(it);
  }
  return id;
}

// For a sequence the caller owns and must keep alive while it is scheduled. One that is finished
// or already scheduled is left alone, so repeated calls do not start it twice.
void Component::start_coroutine(Sequence& kept) {
  if (kept.done() || kept.scheduled()) return;
  if (!owner_ || !owner_->active_in_hierarchy() || is_destroying()) return;
  if (!kept.resume_now() && owner_->active_in_hierarchy()) World::current().schedule(this, &kept);
}

bool Component::start_coroutine(std::string_view name, const Value& arg) {
  const MethodTable::Entry* e = find_method(name);
  // False is kept for a name with no sequence method; a sequence that exists but cannot start
  // still returns true.
  if (!e || !e->make_sequence) return false;
  Sequence seq = e->make_sequence(*this, arg);
  if (!seq.valid() || !owner_ || !owner_->active_in_hierarchy() || is_destroying()) {
    start_coroutine(std::move(seq));  // says why it did not start
    return true;
  }
  // Named before it first runs, so that it can be stopped by name from its own body.
  start_owned(std::move(seq), std::string(name));
  return true;
}

void Component::stop_coroutine(SequenceId id) {
  if (!book_) return;
  auto it = find_id(book_->by_id, id.value);
  if (it != book_->by_id.end() && (*it)->seq.scheduled()) World::current().unschedule(&(*it)->seq);
}

void Component::stop_coroutine(Sequence& kept) {
  if (kept.scheduled()) World::current().unschedule(&kept);
}

void Component::stop_coroutine(std::string_view name) {
  if (!book_) return;
  // Several sequences may run under one name; each one that is scheduled is stopped.
  for (auto& o : book_->owned) {
    if (o.name == name && o.seq.scheduled()) World::current().unschedule(&o.seq);
  }
}

void Component::stop_all_coroutines() { World::current().unschedule_all(this); }

// --------------------------------------------------------------------------- GameObject

GameObject* GameObject::create(std::string name, GameObject* parent) {
  return World::current().create_object(std::move(name), parent);
}

GameObject* GameObject::find(std::string_view name) { return World::current().find(name); }

// Components go first, while the object they belong to is still whole.
GameObject::~GameObject() { components_.clear(); }

void GameObject::set_name(std::string n) {
  name_ = std::move(n);
  World::current().structure_changed();
}

void GameObject::set_tag(std::string t) {
  tag_ = std::move(t);
  World::current().activity_changed();
}

void GameObject::set_layer(int layer) {
  // Layers run from 0 to 31, matching the table of names in Layers; any other number leaves the
  // old layer in place.
  if (layer >= 0 && layer < 32) layer_ = layer;
}

void GameObject::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Owner and registration come before any hook, so that awake can already use transform() and
  // name().
  raw->owner_ = this;
  Application::current().registry().add(raw);
  components_.push_back(std::move(c));
  World& w = World::current();
  w.track(raw);
  if (is_destroying()) return;
  if (w.building_scene()) {
    w.queue_activation(raw);
    return;
  }
  // On an inactive object awake waits too, until refresh_active first switches the object on.
  if (!active_in_hierarchy_) return;
  raw->awoken_ = true;
  // Runs even for a disabled component; only on_enable depends on enabled_.
  raw->awake();
  if (raw->enabled_ && !raw->enable_called_ && active_in_hierarchy_ && !raw->is_destroying()) {
    raw->enable_called_ = true;
    raw->on_enable();
    if (raw->enable_called_) w.on_component_enabled(raw);
  }
}

namespace {
// Switching an object on from inside its own disable hooks is refused, with a word why.
void refuse_switch_on(const std::string& name) {
  std::fprintf(stderr, "engine: '%s' cannot be switched on while it is being switched off\n", name.c_str());
}
}  // namespace

void GameObject::set_active(bool on) {
  if (on == active_self_) return;
  if (on && deactivating_) {
    // Switching back on from inside its own disable hooks would leave the components
    // after the caller disabled on an active object.
    refuse_switch_on(name_);
    return;
  }
  // Recorded even under an inactive parent, where refresh_active then finds nothing to change; it
  // takes effect when the parent comes on.
  active_self_ = on;
  if (is_destroying()) return;
  GameObject* p = parent();
  refresh_active(p ? p->active_in_hierarchy_ : true);
}

void GameObject::refresh_active(bool parent_active) {
  bool now = parent_active && active_self_ && !is_destroying();
  // Unchanged state ends the walk here. When a parent comes on, a child whose own switch is off
  // stays inactive, and nothing below it is visited.
  if (now == active_in_hierarchy_) return;
  if (now && deactivating_) {
    // Moved under an active parent from inside its own disable hooks: switching back on
    // is refused here as set_active refuses it, or an object on its way out would be
    // switched on again with the removal already under way.
    refuse_switch_on(name_);
    return;
  }
  // Set before the hooks, so they see the new state and a nested call for the same state returns
  // at once.
  active_in_hierarchy_ = now;
  World& w = World::current();
  w.activity_changed();
  bool hooks = !w.building_scene();
  if (now) {
    if (!hooks) {
      // Held back until the build is over (objects already there before it included).
      for (auto& c : components_) {
        if (!c->is_destroying() && (!c->awoken_ || (c->enabled_ && !c->enable_called_))) w.queue_activation(c.get());
      }
    } else {
      // By index, because a hook may attach components and make the vector move its storage. Those
      // added are reached as well, and the two flags keep their hooks from running twice.
      for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->is_destroying() || !active_in_hierarchy_) continue;
        if (!c->awoken_) {
          c->awoken_ = true;
          c->awake();
        }
        // Its creation hook may have destroyed it.
        if (c->enabled_ && !c->enable_called_ && active_in_hierarchy_ && !c->is_destroying()) {
          c->enable_called_ = true;
          c->on_enable();
          if (c->enable_called_) w.on_component_enabled(c);
        }
      }
    }
  } else {
    deactivating_ = true;
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      // Sequences leave the schedule before the component is switched off.
      w.unschedule_all(c);
      w.switch_off(c);
    }
  }
  // Children may change while hooks run: walk a snapshot.
  {
    World::Walk walk(w);
    walk.snapshot(transform_.children_);
    for (size_t i = walk.begin(); i < walk.end(); ++i) {
      // A large subtree does not fit in the cache: ask for a later child's first line
      // (which its own switch reads and writes) while this one is switched.
      if (i + 8 < walk.end()) __builtin_prefetch(walk.at(i + 8), 1);
      Transform* ch = walk.at(i);
      if (ch->parent_ != &transform_ || !ch->owner_->registered_) continue;  // moved away, or gone
      // Passes the state as it is now, not as it was on entry: a hook may have switched this
      // object in the meantime.
      ch->owner_->refresh_active(active_in_hierarchy_);
    }
  }
  // Cleared only after the children, so that their disable hooks cannot switch this object back on
  // either.
  if (!now) deactivating_ = false;
}

void GameObject::send_message(std::string_view name, const Value& arg) {
  // Components may be added while receivers run: index loop over the current count.
  size_t n = components_.size();
  // Components added by a receiver do not get this message; the second test guards against the
  // list growing shorter.
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->is_destroying()) continue;
    c->call(name, arg);
  }
}

void GameObject::send_message_upwards(std::string_view name, const Value& arg) {
  Handle<GameObject> cur(this);
  while (GameObject* g = cur.get()) {
    g->send_message(name, arg);
    // A receiver may have destroyed the object, so it is looked up again before its parent is
    // read; if it is gone, the climb stops. A receiver that moves the object changes the path.
    g = cur.get();
    if (!g) break;
    cur = Handle<GameObject>(g->parent());
  }
}

}  // namespace engine
