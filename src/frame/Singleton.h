// Base of the town scene's manager components: finds the one instance of T in the loaded
// scene on first use. The instance is held by a generation-checked handle in the
// application context, so a destroyed component (the old scene after a reload) counts
// as missing and the next use finds the new scene's one. It never creates a component.
//
// Instance() may give nothing (no such component in the scene): callers test it.
#pragma once

#include "platform/core/engine.h"

template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    engine::Handle<T>& instance = slot().instance;
    T* t = instance.get();
    if (!t || t->is_destroying()) {
      instance = engine::find_object_of_type<T>();
      t = instance.get();
    }
    return t;
  }

 protected:
  struct Slot {
    engine::Handle<T> instance;
  };
  // The class-level `instance`, one per T and per application.
  static Slot& slot() { return engine::app().global<Slot>(); }
};
