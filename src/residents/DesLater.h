// Switches its object off 1.5 s after each time it is switched on (short-lived effects).
#pragma once

#include "platform/core/engine.h"

class DesLater : public engine::Component {
 public:
  static constexpr double kDelay = 1.5;

  void on_enable() override { invoke("Hide", kDelay); }
  void Hide() {
    if (game_object().active_in_hierarchy()) game_object().set_active(false);
  }

  static void declare_methods(engine::MethodTable& t) { t.add("Hide", &DesLater::Hide); }
};
