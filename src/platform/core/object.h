// Base of everything a scene holds (objects and components), and the generation-checked
// handles through which game code refers to them across frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <new>
#include <type_traits>
#include <utility>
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

// A list one pointer wide, for the lists every game object holds (its components, its
// children): the count and the room sit in the list's pooled block just before the
// items, and an empty list has no block. So what a walk over the hierarchy reads of an
// object fits in its first cache line. Iterators are plain pointers, invalidated as a
// std::vector's are.
template <class T>
class PooledList {
  struct Header {
    uint32_t size;
    uint32_t cap;
  };
  static_assert(alignof(T) <= alignof(std::max_align_t) && sizeof(Header) % alignof(T) == 0);

 public:
  using value_type = T;
  using size_type = std::size_t;
  using iterator = T*;
  using const_iterator = const T*;

  PooledList() = default;
  PooledList(const PooledList& o) {
    reserve(o.size());
    for (const T& x : o) push_back(x);
  }
  PooledList(PooledList&& o) noexcept : data_(o.data_) { o.data_ = nullptr; }
  PooledList& operator=(PooledList&& o) noexcept {
    if (this != &o) {
      clear();
      release();
      data_ = o.data_;
      o.data_ = nullptr;
    }
    return *this;
  }
  PooledList& operator=(const PooledList& o) {
    if (this != &o) {
      PooledList copy(o);
      *this = std::move(copy);
    }
    return *this;
  }
  ~PooledList() {
    clear();
    release();
  }

  std::size_t size() const { return data_ ? header()->size : 0; }
  bool empty() const { return size() == 0; }
  std::size_t capacity() const { return data_ ? header()->cap : 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T* begin() { return data_; }
  T* end() { return data_ + size(); }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size(); }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T& front() { return data_[0]; }
  const T& front() const { return data_[0]; }
  T& back() { return data_[size() - 1]; }
  const T& back() const { return data_[size() - 1]; }

  void reserve(std::size_t n) {
    if (n > capacity()) grow_to(n);
  }
  template <class... Args>
  T& emplace_back(Args&&... args) {
    const std::size_t n = size();
    if (n < capacity()) {
      new (data_ + n) T(std::forward<Args>(args)...);
    } else {
      // The new item is made in the new block before the old ones move, so an item made
      // from one of them (push_back(list[0])) still reads it whole.
      const std::size_t cap = n ? 2 * n : 1;
      char* block = static_cast<char*>(pool_allocate(block_size(cap)));
      T* fresh = reinterpret_cast<T*>(block + sizeof(Header));
      new (fresh + n) T(std::forward<Args>(args)...);
      move_into(block, fresh, cap);
    }
    ++header()->size;
    return data_[n];
  }
  void push_back(const T& v) { emplace_back(v); }
  void push_back(T&& v) { emplace_back(std::move(v)); }
  T* insert(const T* pos, T v) {
    std::size_t i = static_cast<std::size_t>(pos - data_);
    emplace_back(std::move(v));
    std::rotate(data_ + i, end() - 1, end());
    return data_ + i;
  }
  T* erase(const T* pos) { return erase(pos, pos + 1); }
  T* erase(const T* first, const T* last) {
    std::size_t i = static_cast<std::size_t>(first - data_);
    std::size_t j = static_cast<std::size_t>(last - data_);
    if (i == j) return data_ + i;
    T* tail = std::move(data_ + j, end(), data_ + i);
    for (T* p = tail; p != end(); ++p) p->~T();
    header()->size -= static_cast<uint32_t>(j - i);
    return data_ + i;
  }
  void clear() {
    if (!data_) return;
    for (T* p = data_; p != end(); ++p) p->~T();
    header()->size = 0;
  }

 private:
  Header* header() const { return reinterpret_cast<Header*>(reinterpret_cast<char*>(data_) - sizeof(Header)); }
  static std::size_t block_size(std::size_t cap) { return sizeof(Header) + cap * sizeof(T); }
  void grow_to(std::size_t cap) {
    char* block = static_cast<char*>(pool_allocate(block_size(cap)));
    move_into(block, reinterpret_cast<T*>(block + sizeof(Header)), cap);
  }
  // Moves the items into a new block of `cap` items and lets the old one go.
  void move_into(char* block, T* fresh, std::size_t cap) {
    const std::size_t n = size();
    for (std::size_t k = 0; k < n; ++k) {
      new (fresh + k) T(std::move(data_[k]));
      data_[k].~T();
    }
    release();
    new (block) Header{static_cast<uint32_t>(n), static_cast<uint32_t>(cap)};
    data_ = fresh;
  }
  void release() {
    if (!data_) return;
    pool_free(header(), block_size(header()->cap));
    data_ = nullptr;
  }
  T* data_ = nullptr;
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
