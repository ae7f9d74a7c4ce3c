#include "platform/core/object.h"

#include <new>

#include "platform/core/app.h"

namespace engine {

namespace {

#ifndef TOWNHEIST_PLAIN_ALLOCATION
// Sizes are rounded up to the grain; anything larger than the last pool comes from the
// system allocator.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargestPooled = 1024;
constexpr std::size_t kPoolCount = kLargestPooled / kGrain;
constexpr std::size_t kFirstChunk = std::size_t{16} << 10;
constexpr std::size_t kLargestChunk = std::size_t{1} << 20;

struct FreeBlock {
  FreeBlock* next;
};

// Chunks are kept for the life of the process (blocks in them may outlive every world,
// as statics do), linked oldest first. A chunk starts on a cache line and its blocks
// start one line in, so a block of a size that is a whole number of lines (a 64-byte
// component, say) always spans just those lines, whatever address the system gave.
constexpr std::size_t kLine = 64;
struct Chunk {
  Chunk* next;
  std::size_t bytes;
};
static_assert(sizeof(Chunk) <= kLine);

struct Pool {
  FreeBlock* free = nullptr;
  char* next = nullptr;
  char* end = nullptr;
  std::size_t live = 0;  // blocks handed out and not yet given back
  std::size_t chunk_bytes = kFirstChunk;
  Chunk* first = nullptr;
  Chunk* current = nullptr;
  Chunk* last = nullptr;
};

Pool pools[kPoolCount];

std::size_t pool_of(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

void start_chunk(Pool& pool, Chunk* c) {
  pool.current = c;
  pool.next = reinterpret_cast<char*>(c) + kLine;
  pool.end = reinterpret_cast<char*>(c) + c->bytes;
}

void* take_block(Pool& pool, std::size_t block) {
  ++pool.live;
  if (FreeBlock* f = pool.free) {
    pool.free = f->next;
    return f;
  }
  if (static_cast<std::size_t>(pool.end - pool.next) < block) {
    if (pool.current && pool.current->next) {
      start_chunk(pool, pool.current->next);  // a chunk of an earlier fill, empty again
    } else {
      auto* c = static_cast<Chunk*>(::operator new(pool.chunk_bytes, std::align_val_t{kLine}));
      c->next = nullptr;
      c->bytes = pool.chunk_bytes;
      (pool.last ? pool.last->next : pool.first) = c;
      pool.last = c;
      start_chunk(pool, c);
      if (pool.chunk_bytes < kLargestChunk) pool.chunk_bytes *= 2;
    }
  }
  void* p = pool.next;
  pool.next += block;
  return p;
}

void give_block(Pool& pool, void* p) {
  if (--pool.live == 0) {
    // Every block is back: hand them out again from the start, in address order, rather
    // than in the order they were freed (as when a scene is torn down and built again).
    pool.free = nullptr;
    start_chunk(pool, pool.first);
    return;
  }
  auto* f = static_cast<FreeBlock*>(p);
  f->next = pool.free;
  pool.free = f;
}
#endif

}  // namespace

void* detail::pool_allocate(std::size_t size) {
#ifndef TOWNHEIST_PLAIN_ALLOCATION
  if (size != 0 && size <= kLargestPooled) {
    std::size_t index = pool_of(size);
    return take_block(pools[index], (index + 1) * kGrain);
  }
#endif
  return ::operator new(size);
}

void detail::pool_free(void* p, std::size_t size) noexcept {
  if (!p) return;
#ifndef TOWNHEIST_PLAIN_ALLOCATION
  if (size != 0 && size <= kLargestPooled) {
    give_block(pools[pool_of(size)], p);
    return;
  }
#else
  (void)size;
#endif
  ::operator delete(p);
}

Object::~Object() {
  if (registered_ && Application::exists()) Application::current().registry().remove(this);
}

void Registry::add(Object* o) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[slot].ptr = o;
  o->slot_ = slot;
  o->gen_ = slots_[slot].gen;
  o->id_ = next_id_++;
  o->registered_ = true;
}

void Registry::remove(Object* o) {
  if (!o->registered_) return;
  Slot& s = slots_[o->slot_];
  if (s.ptr == o) {
    s.ptr = nullptr;
    if (++s.gen == 0) s.gen = 1;  // generation 0 means "no object"
    free_.push_back(o->slot_);
  }
  o->registered_ = false;
  ++detail::removal_epoch;
}

void detail::no_application() {
  std::fprintf(stderr, "engine: no application context\n");
  std::abort();
}

}  // namespace engine
