// Base of everything a scene holds (objects and components), and the generation-checked
// handles through which game code refers to them across frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

namespace detail {
// The engine's pools of equal-sized blocks. Sizes past the
// largest pool, and every size under the sanitizers, go to the system allocator.
void* pool_allocate(std::size_t size);
void pool_free(void* p, std::size_t size) noexcept;

// For the engine's own small containers that come and go with objects.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(pool_allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { pool_free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

// A base whose derived classes' objects come from the pools.
struct Pooled {
  static void* operator new(std::size_t size) { return pool_allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { pool_free(p, size); }
};
}  // namespace detail

class Object : public detail::Pooled {
 public:
  Object() = default;
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  // Objects and components come from pools of equal-sized blocks (detail::Pooled), one
  // pool per size, so the components of one class lie side by side in the order they
  // were made and a frame over them walks memory in step. Freed blocks go back to their
  // pool for the next object of that size; the engine makes and frees them on its own
  // thread only.

  // Creation order, unique over the process: the engine's one query order.
  uint64_t instance_id() const { return id_; }
  // True from Destroy until removal at the end of the frame.
  bool is_destroying() const { return destroying_; }

 private:
  friend class Registry;
  friend class World;
  friend class GameObject;
  friend uint32_t detail_object_slot(const Object*);
  friend uint32_t detail_object_gen(const Object*);
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
  uint64_t id_ = 0;
  bool registered_ = false;
  bool destroying_ = false;
};

inline uint32_t detail_object_slot(const Object* o) { return o->registered_ ? o->slot_ : 0; }
inline uint32_t detail_object_gen(const Object* o) { return o->registered_ ? o->gen_ : 0; }

// Slot table that turns (slot, generation) into a live object, or nothing.
class Registry {
 public:
  void add(Object* o);
  void remove(Object* o);
  Object* resolve(uint32_t slot, uint32_t gen) const {
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.gen == gen ? s.ptr : nullptr;
  }
  size_t live_count() const { return slots_.size() - free_.size(); }

 private:
  struct Slot {
    Object* ptr = nullptr;
    uint32_t gen = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  uint64_t next_id_ = 1;
};

namespace detail {
// The registry of the current application context (kept by Application), read by every
// handle look-up; null while there is none.
inline Registry* current_registry = nullptr;
// Advances whenever a scene object leaves a registry or the current registry changes:
// a list of handles all found alive stays so while it has not moved.
inline uint64_t removal_epoch = 0;
[[noreturn]] void no_application();
}  // namespace detail

inline Registry& current_registry() {
  Registry* r = detail::current_registry;
  if (!r) [[unlikely]] detail::no_application();
  return *r;
}

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) {  // NOLINT: handles are taken from plain pointers everywhere
    if (p) {
      const Object* o = p;
      slot_ = handle_slot(o);
      gen_ = handle_gen(o);
    }
  }
  template <class U>
    requires std::is_base_of_v<T, U>
  Handle(const Handle<U>& other) : Handle(other.get()) {}

  T* get() const {
    if (gen_ == 0) return nullptr;
    return static_cast<T*>(current_registry().resolve(slot_, gen_));
  }
  T* operator->() const {
    T* p = get();
    if (!p) {
      std::fprintf(stderr, "engine: use of a missing object through a handle\n");
      std::abort();
    }
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  // Resolves to a live object; unlike get() it needs no complete T (scene checks of
  // fields whose type is only declared).
  bool alive() const { return gen_ != 0 && current_registry().resolve(slot_, gen_) != nullptr; }
  // alive() against a registry the caller already holds (loops over many handles).
  bool alive_in(const Registry& r) const { return gen_ != 0 && r.resolve(slot_, gen_) != nullptr; }
  void reset() { slot_ = gen_ = 0; }

  friend bool operator==(const Handle& a, const Handle& b) {
    return a.get() == b.get();
  }
  friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

 private:
  static uint32_t handle_slot(const Object* o);
  static uint32_t handle_gen(const Object* o);
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

template <class T>
uint32_t Handle<T>::handle_slot(const Object* o) { return detail_object_slot(o); }
template <class T>
uint32_t Handle<T>::handle_gen(const Object* o) { return detail_object_gen(o); }

}  // namespace engine
