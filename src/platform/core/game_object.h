// Scene objects: a GameObject is a name, a tag, a layer, an active flag, a transform
// and an ordered list of components. Behaviour lives in components.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/methods.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"
#include "platform/core/value.h"

namespace engine {

class GameObject;
class Component;
class Transform;
class World;
class Collider;
struct Collision;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner), version_(next_version()) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& game_object() const { return *owner_; }

  Vec3 local_position() const { return local_position_; }
  void set_local_position(Vec3 p) {
    local_position_ = p;
    touch();
  }
  Quat local_rotation() const { return local_rotation_; }
  void set_local_rotation(Quat q) {
    local_rotation_ = q.normalized();
    touch();
  }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_scale(Vec3 s) {
    local_scale_ = s;
    touch();
  }

  Vec3 position() const;
  void set_position(Vec3 p);
  Quat rotation() const;
  void set_rotation(Quat q);
  Vec3 lossy_scale() const;

  Vec3 euler_angles() const { return rotation().eulerAngles(); }
  void set_euler_angles(Vec3 e) { set_rotation(Quat::Euler(e)); }
  Vec3 local_euler_angles() const { return local_rotation_.eulerAngles(); }
  void set_local_euler_angles(Vec3 e) { set_local_rotation(Quat::Euler(e)); }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  Transform* parent() const { return parent_; }
  Transform& root();
  // Re-parents; with world_position_stays the world pose is kept, otherwise the local
  // pose is kept. A null parent makes the object a root. Refuses cycles.
  void set_parent(Transform* parent, bool world_position_stays = true);
  int child_count() const { return static_cast<int>(children_.size()); }
  Transform* get_child(int index) const;
  // A direct child by name, or a path of names separated by '/'.
  Transform* find(std::string_view path) const;
  int sibling_index() const;
  void set_sibling_index(int index);
  void set_as_last_sibling() { set_sibling_index(1 << 30); }
  bool is_child_of(const Transform& other) const;
  // Lists that come and go with every object take their blocks from the engine's pools.
  using ChildList = detail::PooledList<Transform*>;
  const ChildList& children() const { return children_; }

  void look_at(Vec3 world_point, Vec3 up = Vec3::up());
  void look_at(const Transform& target, Vec3 up = Vec3::up()) { look_at(target.position(), up); }
  // Rotates by Euler angles about the object's own axes (or the world's).
  void rotate(Vec3 euler, Space space = Space::Self);
  void rotate(Vec3 axis, float degrees, Space space = Space::Self);
  void rotate_around(Vec3 point, Vec3 axis, float degrees);
  void translate(Vec3 delta, Space space = Space::Self);

  Vec3 transform_point(Vec3 local) const;
  Vec3 inverse_transform_point(Vec3 world) const;
  Vec3 transform_direction(Vec3 local) const { return rotation() * local; }
  Vec3 inverse_transform_direction(Vec3 world) const { return rotation().inverse() * world; }

  // A stamp of the world pose: it grows whenever this transform or an ancestor moves,
  // turns, scales or is re-parented, so a cache of anything placed by the pose can tell
  // whether it is still good. Stamps come from one counter and only ever grow.
  uint64_t pose_version() const {
    uint64_t v = version_;
    for (const Transform* t = parent_; t; t = t->parent_) v = v > t->version_ ? v : t->version_;
    return v;
  }

 private:
  friend class GameObject;
  friend class World;
  static uint64_t next_version();
  void touch() { version_ = next_version(); }
  // Takes it off its parent's child list; false if it is not on it (a parent being
  // removed holds its children off the list while it walks them).
  bool leave_siblings();
  // What a walk over the hierarchy reads comes first (see GameObject's fields).
  Transform* parent_ = nullptr;
  GameObject* owner_;
  ChildList children_;
  uint64_t version_;
  Vec3 local_position_{};
  Quat local_rotation_{};
  Vec3 local_scale_ = Vec3::one();
  // The world pose of a child as last worked out, each with the pose stamp it was
  // worked out at (0: not yet); a stamp never comes back, so an equal one means no move.
  mutable uint64_t position_pose_ = 0;
  mutable uint64_t rotation_pose_ = 0;
  mutable uint64_t scale_pose_ = 0;
  mutable Vec3 world_position_{};
  mutable Quat world_rotation_{};
  mutable Vec3 world_scale_{};
};

// Which per-frame phases a component type takes part in; found from its overrides.
enum Phase : uint32_t {
  kPhaseStart = 1u << 0,
  kPhaseUpdate = 1u << 1,
  kPhaseLateUpdate = 1u << 2,
  kPhaseTriggers = 1u << 3,
  kPhaseCollisions = 1u << 4,
  kPhaseTriggerStay = 1u << 5,  // on_trigger_stay itself (kPhaseTriggers is set with it)
};

struct SequenceId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

// What every component of one class shares: its methods by name, how to copy it, the
// phases it takes part in, its execution order and its class number.
struct ComponentClass {
  const MethodTable* methods = nullptr;
  std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
  uint32_t phases = 0;
  uint32_t type_index = 0;
  int order = 0;
};
namespace detail {
// A component made other than by add_component: no methods, phases or class number.
inline constexpr ComponentClass kUnknownClass{};
}  // namespace detail

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& game_object() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool compare_tag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // Enabled and on an object that is active in the hierarchy.
  bool is_active_and_enabled() const;

  // Lifecycle hooks, in the order the frame calls them.
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void late_update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}
  virtual void on_trigger_enter(Collider&) {}
  virtual void on_trigger_stay(Collider&) {}
  virtual void on_trigger_exit(Collider&) {}
  virtual void on_collision_enter(const Collision&) {}
  // After an Instantiate copy: `map` turns an object of the original subtree into its copy.
  virtual void on_copied(const std::function<Object*(Object*)>& map) { (void)map; }

  // Calls by method name.
  const MethodTable* methods() const { return class_->methods; }
  bool has_method(std::string_view name) const;
  // Calls a named method now; false when this class has no such name.
  bool call(std::string_view name, const Value& arg = {});
  void invoke(std::string_view name, double delay);
  void invoke_repeating(std::string_view name, double delay, double rate);
  void cancel_invoke(std::string_view name);
  void cancel_invoke();
  bool is_invoking(std::string_view name) const;
  bool is_invoking() const;

  // Timed sequences.
  SequenceId start_coroutine(Sequence&& seq);
  // Starts or resumes a sequence kept in a field of this component.
  void start_coroutine(Sequence& kept);
  // Starts a sequence-returning method by name; false if there is none.
  bool start_coroutine(std::string_view name, const Value& arg = {});
  void stop_coroutine(SequenceId id);
  void stop_coroutine(Sequence& kept);
  void stop_coroutine(std::string_view name);
  void stop_all_coroutines();

  template <class T>
  T* get_component() const;

  int execution_order() const { return class_->order; }
  uint32_t phases() const { return class_->phases; }
  // Dense number of the component's own class (0: not known, casts fall back to RTTI).
  uint32_t type_index() const { return class_->type_index; }

 private:
  friend class GameObject;
  friend class World;
  struct OwnedSequence {
    Sequence seq;
    std::string name;
    uint64_t id;
  };
  // Sequences this component started or the world runs for it; made on first use, as
  // most components never start one. A stopped or finished sequence stays among the
  // owned until the world's next pass over the sequences drops it (its own body may be
  // what stopped it), so a stop by id looks its entry up in `by_id` instead of walking
  // past them.
  struct SequenceBook : detail::Pooled {
    std::vector<Sequence*, detail::PoolAllocator<Sequence*>> running;  // sequences the world runs for it
    std::list<OwnedSequence, detail::PoolAllocator<OwnedSequence>> owned;
    // The owned entries in order of id; ids only grow, so a start appends.
    std::vector<OwnedSequence*, detail::PoolAllocator<OwnedSequence*>> by_id;
    uint64_t swept_pass = 0;  // the world's pass that last dropped its stopped entries
  };
  // The method of that name, or null.
  const MethodTable::Entry* find_method(std::string_view name) const {
    return class_->methods ? class_->methods->find(name) : nullptr;
  }
  // Keeps a sequence among this component's own and runs it to its first wait; the
  // world runs it from there, unless it ended or its object went inactive on the way.
  uint64_t start_owned(Sequence&& seq, std::string name);
  SequenceBook& book() {
    if (!book_) book_ = std::make_unique<SequenceBook>();
    return *book_;
  }
  // The frame reads these for every entry: they sit beside the object's own header, and
  // what every component of a class shares sits behind `class_`, so that a small
  // component's own fields share the first cache lines with them.
  bool enabled_ = true;
  bool awoken_ = false;
  bool enable_called_ = false;  // on_enable ran and on_disable has not
  bool started_ = false;
  bool start_queued_ = false;
  uint8_t pending_mask_ = 0;  // which phase lists hold a pending addition
  GameObject* owner_ = nullptr;
  const ComponentClass* class_ = &detail::kUnknownClass;
  std::unique_ptr<SequenceBook> book_;
  uint32_t type_pos_ = 0;  // place in the world's list of its class
};

namespace detail {
// Class numbers are handed out once per class, on its first use, for the whole process.
uint32_t new_type_index();
template <class T>
uint32_t type_index_of() {
  static const uint32_t index = new_type_index();
  return index;
}
// Per target type T, for each component class number: unknown yet, is a T, is not a T.
// The answer for a class never changes, so the RTTI walk runs once per pair.
inline constexpr uint8_t kCastUnknown = 0, kCastYes = 1, kCastNo = 2;
// A variable rather than a function's static: no guard to test on every cast.
template <class T>
inline std::vector<uint8_t> cast_table_of;
template <class T>
std::vector<uint8_t>& cast_table() {
  return cast_table_of<T>;
}
template <class T>
uint8_t cast_state(uint32_t type_index) {
  const auto& t = cast_table<T>();
  return type_index < t.size() ? t[type_index] : kCastUnknown;
}
template <class T>
void set_cast_state(uint32_t type_index, bool yes) {
  auto& t = cast_table<T>();
  if (t.size() <= type_index) t.resize(type_index + 1, kCastUnknown);
  t[type_index] = yes ? kCastYes : kCastNo;
}
template <class T>
constexpr bool static_downcast_ok = requires { static_cast<T*>(std::declval<Component*>()); };
}  // namespace detail

// dynamic_cast<T*> for components, answered from the class number in one table load
// once the pair has been seen.
template <class T>
T* component_cast(Component* c) {
  if (!c) return nullptr;
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else {
    uint32_t k = c->type_index();
    if (k == 0) return dynamic_cast<T*>(c);
    uint8_t s = detail::cast_state<T>(k);
    if (s == detail::kCastNo) return nullptr;
    if (s == detail::kCastUnknown) {
      T* r = dynamic_cast<T*>(c);
      detail::set_cast_state<T>(k, r != nullptr);
      return r;
    }
    if constexpr (detail::static_downcast_ok<T>) {
      return static_cast<T*>(c);
    } else {
      return dynamic_cast<T*>(c);
    }
  }
}
template <class T>
const T* component_cast(const Component* c) {
  return component_cast<T>(const_cast<Component*>(c));
}

namespace detail {
template <class T>
constexpr uint32_t phases_of() {
  uint32_t p = 0;
  if constexpr (!std::is_same_v<decltype(&T::start), void (Component::*)()>) p |= kPhaseStart;
  if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) p |= kPhaseUpdate;
  if constexpr (!std::is_same_v<decltype(&T::late_update), void (Component::*)()>) p |= kPhaseLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::on_trigger_enter), void (Component::*)(Collider&)>) p |= kPhaseTriggers;
  if constexpr (!std::is_same_v<decltype(&T::on_trigger_stay), void (Component::*)(Collider&)>)
    p |= kPhaseTriggers | kPhaseTriggerStay;
  if constexpr (!std::is_same_v<decltype(&T::on_trigger_exit), void (Component::*)(Collider&)>) p |= kPhaseTriggers;
  if constexpr (!std::is_same_v<decltype(&T::on_collision_enter), void (Component::*)(const Collision&)>)
    p |= kPhaseCollisions;
  return p;
}
template <class T>
int execution_order_of() {
  if constexpr (requires { T::kExecutionOrder; }) {
    return T::kExecutionOrder;
  } else {
    return 0;
  }
}
template <class T>
std::unique_ptr<Component> clone_component(const Component& c) {
  if constexpr (std::is_copy_constructible_v<T>) {
    return std::make_unique<T>(static_cast<const T&>(c));
  } else {
    return std::make_unique<T>();
  }
}
template <class T>
const ComponentClass* component_class_of() {
  static const ComponentClass info{method_table_of<T>(), &clone_component<T>, phases_of<T>(), type_index_of<T>(),
                                   execution_order_of<T>()};
  return &info;
}
}  // namespace detail

class GameObject final : public Object {
 public:
  // Makes an object in the current scene (or under `parent`). Active by default.
  static GameObject* create(std::string name, GameObject* parent = nullptr);
  // The first object active in the hierarchy with this name, in creation order.
  static GameObject* find(std::string_view name);

  explicit GameObject(std::string name) : transform_(this), name_(std::move(name)) {}
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void set_name(std::string n);
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t);
  bool compare_tag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void set_layer(int layer);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return transform_.parent_ ? transform_.parent_->owner_ : nullptr; }

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool on);

  // Build index of the scene that owns this object; -1 once it survives scene loads.
  int scene_index() const { return scene_index_; }

  template <class T, class... A>
  T* add_component(A&&... args) {
    static_assert(alignof(T) <= alignof(std::max_align_t), "the engine's pools align blocks as the system allocator does");
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    raw->class_ = detail::component_class_of<T>();
    attach(std::move(c));
    return raw;
  }

  template <class T>
  T* get_component() const {
    for (auto& c : components_) {
      if (c->is_destroying()) continue;
      if (auto* t = component_cast<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_components() const {
    std::vector<T*> out;
    for (auto& c : components_) {
      if (c->is_destroying()) continue;
      if (auto* t = component_cast<T>(c.get())) out.push_back(t);
    }
    return out;
  }
  // This object first, then its descendants depth-first in child order.
  template <class T>
  T* get_component_in_children(bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (auto* t = get_component<T>()) return t;
    for (Transform* ch : transform_.children_) {
      if (ch->owner_->is_destroying()) continue;
      if (auto* t = ch->owner_->get_component_in_children<T>(include_inactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_components_in_children(bool include_inactive) const {
    std::vector<T*> out;
    collect_in_children<T>(out, include_inactive);
    return out;
  }
  // This object first, then each ancestor in turn.
  template <class T>
  T* get_component_in_parent(bool include_inactive) const {
    for (const GameObject* g = this; g; g = g->parent()) {
      if (!include_inactive && !g->active_in_hierarchy_) continue;
      if (auto* t = g->get_component<T>()) return t;
    }
    return nullptr;
  }

  using ComponentList = detail::PooledList<std::unique_ptr<Component>>;
  const ComponentList& components() const { return components_; }

  // Calls `name` on every component of this object that has it; none required.
  void send_message(std::string_view name, const Value& arg = {});
  // Sends to this object, then to each ancestor in turn; the parent is read again after
  // each level's receivers have run.
  void send_message_upwards(std::string_view name, const Value& arg = {});

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  void attach(std::unique_ptr<Component> c);
  void refresh_active(bool parent_active);
  template <class T>
  void collect_in_children(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    for (auto* t : get_components<T>()) out.push_back(t);
    for (Transform* ch : transform_.children_) {
      if (!ch->owner_->is_destroying()) ch->owner_->collect_in_children<T>(out, include_inactive);
    }
  }

  // What a walk over the hierarchy reads (the registration and flags, the components,
  // the transform's parent, owner and children) comes first and fits in the object's
  // first cache line, the lists being one pointer each; the name and tag, read by
  // finds, come after.
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool deactivating_ = false;  // its disable hooks are running
  ComponentList components_;
  Transform transform_;
  int layer_ = 0;
  int scene_index_ = 0;
  std::string name_;
  std::string tag_ = "Untagged";
};

template <class T>
T* Component::get_component() const {
  return owner_->get_component<T>();
}

inline bool Component::is_active_and_enabled() const {
  return enabled_ && owner_ && owner_->active_in_hierarchy() && !is_destroying();
}

}  // namespace engine
