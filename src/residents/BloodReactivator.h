// The shared blood effect: replays its parts where a resident is hit.
#pragma once

#include "platform/core/engine.h"

class BloodReactivator : public engine::Component {
 public:
  // Switches every part of the effect that is on now off and at once on again, which
  // restarts it; parts that are off stay off.
  void PlayBlood();

  static void declare_methods(engine::MethodTable& t) { t.add("PlayBlood", &BloodReactivator::PlayBlood); }
};
