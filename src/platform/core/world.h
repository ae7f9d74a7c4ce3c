// The world: every live object of the loaded scene and of the objects that survive
// scene loads, the per-phase lists, delayed calls, running sequences, and the frame.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene_loading.h"

namespace engine {

class Application;

using SceneBuilder = std::function<void()>;

// A system of a facility folder (physics, navigation) that runs in a fixed phase.
enum class SystemPhase { Physics, AfterUpdate, AfterLateUpdate };

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& current();

  // --- objects -----------------------------------------------------------------------
  GameObject* create_object(std::string name, GameObject* parent);
  // Disables at once, removes at the end of the frame. Harmless twice.
  void destroy(Object* obj);
  void destroy(Object* obj, double delay);
  // Removes at once: the object and its subtree run their hooks and are gone for every
  // lookup and handle. Safe from any hook: the memory is freed at the next point where
  // no hook can still hold the object (the start or end of a frame).
  void destroy_immediate(GameObject* go);
  // Deep copy of `original`'s subtree, with component values and active flags.
  GameObject* instantiate(const GameObject& original, GameObject* parent);
  void dont_destroy_on_load(GameObject* go);

  // The first component of type T on an active object, in component creation order.
  template <class T>
  T* find_object_of_type() const {
    T* best = nullptr;
    uint64_t best_id = 0;
    for (uint32_t k = 1; k < by_type_.size(); ++k) {
      const TypeBucket& b = by_type_[k];
      if (b.items.size() == b.holes || !bucket_is<T>(k)) continue;
      // A class's list is in creation order: its first live match is its oldest.
      for (Component* c : b.items) {
        if (!c) continue;
        if (best && c->instance_id() >= best_id) break;
        if (c->is_destroying() || !c->owner_->active_in_hierarchy() || c->owner_->is_destroying()) continue;
        best = component_cast<T>(c);
        best_id = c->instance_id();
        break;
      }
    }
    return best;
  }
  // Every component of type T on an active object (or on any, with include_inactive),
  // in component creation order.
  template <class T>
  std::vector<T*> find_objects_of_type(bool include_inactive = false) const {
    std::vector<std::pair<uint64_t, T*>> found;
    int classes = 0;
    for (uint32_t k = 1; k < by_type_.size(); ++k) {
      const TypeBucket& b = by_type_[k];
      if (b.items.size() == b.holes || !bucket_is<T>(k)) continue;
      size_t before = found.size();
      for (Component* c : b.items) {
        if (!c || c->is_destroying() || c->owner_->is_destroying()) continue;
        if (!include_inactive && !c->owner_->active_in_hierarchy()) continue;
        found.emplace_back(c->instance_id(), component_cast<T>(c));
      }
      if (found.size() > before) ++classes;
    }
    if (classes > 1) {
      std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    std::vector<T*> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(f.second);
    return out;
  }
  GameObject* find(std::string_view name) const;
  // Every object, in creation order (tests and the transcript read this).
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // --- scenes ------------------------------------------------------------------------
  void register_scene(int build_index, std::string name, SceneBuilder builder);
  bool has_scene(int build_index) const { return scenes_.count(build_index) > 0; }
  const std::string& scene_name(int build_index) const;
  // The build index of the scene registered under `name`, or -1.
  int build_index_of(std::string_view name) const;
  // Takes effect at the start of the next frame.
  void load_scene(int build_index);
  // Begins a background load (see scene_loading.h); it waits behind earlier ones.
  std::shared_ptr<AsyncOperation> load_scene_async(int build_index);
  const SceneLoadQueue& background_loads() const { return background_loads_; }
  int active_scene_index() const { return active_scene_; }
  // Loads a scene now (program start, tests): builds it and runs its creation hooks.
  void load_scene_now(int build_index);
  // Called with the build index after each scene load.
  std::function<void(int)> on_scene_loaded;
  // Frames a background load takes to reach 0.9.
  int async_load_frames = 30;

  // --- the frame ---------------------------------------------------------------------
  void step();
  void add_system(SystemPhase phase, std::string name, std::function<void()> fn);
  bool has_system(const std::string& name) const;

  // --- used by components --------------------------------------------------------------
  void on_component_enabled(Component* c);
  void on_component_disabled(Component* c);
  // If it is on: marks it off, takes it out of the phase lists and runs its disable hook.
  void switch_off(Component* c);
  // Takes a component that is going away out of the start queue.
  void drop_start(Component* c);
  void schedule_invoke(Component* c, std::string name, double delay, double rate);
  void cancel_invokes(const Component* c, std::string_view name, bool all);
  bool has_invoke(const Component* c, std::string_view name, bool all) const;
  void schedule(Component* owner, Sequence* seq);
  void unschedule(Sequence* seq);
  void unschedule_all(Component* owner);
  // Components whose on_enable / awake were held back while a scene was being built.
  bool building_scene() const { return building_; }
  void queue_activation(Component* c) { pending_activation_.emplace_back(c); }

  // The list of live components of each class, kept at attach and removal.
  void track(Component* c);
  void untrack(Component* c);

  // Grows whenever objects, components, names or the hierarchy change (not the active
  // flags), so that an observer can keep what it derived from them until it moves.
  uint64_t structure_version() const { return structure_version_; }
  void structure_changed() { ++structure_version_; }
  // Grows whenever an object is switched on or off in the hierarchy, a component is
  // enabled or disabled, or a tag changes.
  uint64_t activity_version() const { return activity_version_; }
  // Unique over the process: tells apart worlds that reuse an address.
  uint64_t serial() const { return serial_; }
  // Which world, and how far its structure and activity have come: what an observer
  // derived from the scene holds while this stays equal.
  struct Stamp {
    uint64_t world = 0, structure = 0, activity = 0;
    bool operator==(const Stamp&) const = default;
  };
  Stamp stamp() const { return {serial_, structure_version_, activity_version_}; }
  void activity_changed() { ++activity_version_; }
  // A walk over the hierarchy (switching a subtree on or off, marking or removing it)
  // works from snapshots of each object's children, kept on one stack of the world's:
  // each level pushes its children and cuts them off again, so a walk over a large
  // subtree asks the allocator for nothing. Objects removed at once meanwhile (by a
  // hook) are kept until the frame is over, so a snapshot never points at freed memory,
  // and a child gone meanwhile is told by its registration.
  class Walk {
   public:
    explicit Walk(World& w) : w_(w), base_(w.walk_stack_.size()) {}
    ~Walk() { w_.walk_stack_.resize(base_); }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
    // Pushes this level's snapshot; its entries are at(begin()) .. at(end() - 1). Read
    // by index: a deeper level's push may move the stack.
    void snapshot(const Transform::ChildList& kids) {
      w_.walk_stack_.insert(w_.walk_stack_.end(), kids.begin(), kids.end());
      end_ = w_.walk_stack_.size();
    }
    size_t begin() const { return base_; }
    size_t end() const { return end_; }
    Transform* at(size_t i) const { return w_.walk_stack_[i]; }

   private:
    World& w_;
    size_t base_;
    size_t end_ = base_;
  };

  size_t live_object_count() const { return objects_.size(); }
  size_t update_list_size() const;

 private:
  // Live components of one class, in creation order; removed ones leave a hole until
  // the holes are half the list.
  struct TypeBucket {
    std::vector<Component*> items;
    size_t holes = 0;
  };
  // Whether the components of class `k` are Ts (the bucket holds at least one).
  template <class T>
  bool bucket_is(uint32_t k) const {
    uint8_t s = detail::cast_state<T>(k);
    if (s != detail::kCastUnknown) return s == detail::kCastYes;
    for (Component* c : by_type_[k].items) {
      if (c) return component_cast<T>(c) != nullptr;
    }
    return false;
  }

  struct PhaseEntry {
    int order;
    uint64_t id;
    Component* comp;
  };
  struct PhaseList {
    std::vector<PhaseEntry> items;
    std::vector<PhaseEntry> pending;
    // Place of each component in `pending` while it waits there, by registry slot.
    std::vector<uint32_t> pending_at;
    uint8_t bit = 0;  // this list's bit in Component::pending_mask_
    bool dirty = false;
    void add(Component* c);
    void remove(Component* c);
    void merge();
  };
  static constexpr uint32_t kNoCall = UINT32_MAX;
  // A delayed call in its slot. A slot is free while `seq` is 0; a taken one is linked
  // into the list of its component's registry slot, `owner`, until it is freed.
  struct DelayedCall {
    Handle<Component> target;
    std::string name;
    double due = 0;
    double rate = -1;  // < 0: once
    uint64_t seq = 0;  // scheduling number, unique over the world's life
    uint32_t owner = 0;
    uint32_t prev = kNoCall, next = kNoCall;
    bool queued = false;  // an entry of the due queues stands for it
  };
  // A due queue entry: the call in slot `call`, if that slot still holds call `seq`.
  struct DueEntry {
    double due;
    uint64_t seq;
    uint32_t call;
    bool operator<(const DueEntry& o) const { return due < o.due || (!(o.due < due) && seq < o.seq); }
    bool operator>(const DueEntry& o) const { return o < *this; }
  };
  struct RunningSequence {
    Component* owner;
    Handle<Component> handle;
    Sequence* seq;
  };
  struct DelayedDestroy {
    Handle<Object> target;
    double due;
  };
  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };
  struct System {
    SystemPhase phase;
    std::string name;
    std::function<void()> fn;
  };

  void apply_pending_load();
  // `free_now`: called from the frame itself, where no hook is running.
  void load_scene(int build_index, bool free_now);
  void unload_scene_objects(bool free_now);
  void run_start_phase();
  template <class Hook>
  void run_phase(PhaseList& list, Hook hook);
  void run_delayed_calls();
  void run_sequences();
  void run_systems(SystemPhase phase);
  void flush_destroyed();
  void mark_destroying(GameObject* go);
  // `clearing_parent`: the parent being removed, which empties its child list itself.
  void remove_object(GameObject* go, const Transform* clearing_parent = nullptr);
  void detach_component(Component* c);
  void free_held();
  void finish_scene_build();
  // Drops queued removals whose object is already gone (before the objects are freed).
  void prune_removal_queues();
  // Takes removed objects out of the list. They are freed now only when `free_now` says
  // that no hook is running; otherwise they are held until the frame's next such point.
  void erase_removed_objects(bool free_now);
  void forget_invoke(uint32_t call);
  void push_due(uint32_t call);
  bool pop_due(double now, DueEntry& out);
  void drop_stale_due_entries();
  // Removes everything without running game hooks (the application is closing).
  friend class Application;
  void teardown();

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<TypeBucket> by_type_;  // by class number
  PhaseList update_;
  PhaseList late_update_;
  std::vector<PhaseEntry> start_queue_;
  std::vector<uint32_t> start_at_;  // place of each queued component, by registry slot
  // Records a component's place in a list, in a table by its registry slot: the places
  // are needed only while it waits in the list, and most components never wait again.
  static void set_place(std::vector<uint32_t>& places, const Component* c, size_t place);
  // Delayed calls in slots, the free ones listed for reuse. Which is next goes by (due,
  // scheduling number): entries that come no earlier than the last one queued go in
  // order at the back of a queue, the others into a min-heap, and the next call is the
  // smaller of the two fronts. Each component's calls form a list, its first call kept
  // by the component's registry slot, for cancelling and asking.
  std::vector<DelayedCall> delayed_;
  std::vector<uint32_t> delayed_free_;
  std::vector<DueEntry> delayed_queue_;
  size_t delayed_queue_head_ = 0;
  std::vector<DueEntry> delayed_heap_;
  std::vector<uint32_t> invokes_of_;  // by registry slot: the first call, or kNoCall
  std::vector<DueEntry> delayed_due_;  // kept for its room between frames
  size_t delayed_cancelled_ = 0;  // queue and heap entries of calls since freed
  uint64_t delayed_seq_ = 0;
  std::vector<RunningSequence> sequences_;
  std::vector<DelayedDestroy> delayed_destroys_;
  // Held by handle: whether one is gone already is asked of the registry's dense table,
  // not of the object itself, which after a large subtree is long out of the cache.
  std::vector<Handle<GameObject>> to_remove_;
  uint64_t first_removed_id_ = UINT64_MAX;  // oldest object removed since the last erase
  std::vector<std::unique_ptr<Component>> removed_components_;
  std::vector<Component*> components_to_remove_;
  std::vector<Handle<Component>> pending_activation_;
  std::vector<Transform*> walk_stack_;
  // Removed at once while hooks may still hold them; freed at the start or end of a frame.
  std::vector<std::unique_ptr<GameObject>> held_;
  std::vector<System> systems_;
  std::map<int, SceneEntry> scenes_;
  int active_scene_ = -1;
  int building_index_ = -1;
  bool building_ = false;
  int pending_load_ = -1;
  SceneLoadQueue background_loads_;
  bool in_sequences_ = false;
  uint64_t sequence_passes_ = 0;
  uint64_t structure_version_ = 0;
  uint64_t activity_version_ = 0;
  uint64_t serial_ = 0;
};

}  // namespace engine
