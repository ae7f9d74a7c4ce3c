#include "platform/core/object.h"

#include "platform/core/app.h"

namespace engine {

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
