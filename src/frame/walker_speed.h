// The one thing the level controller reads from the first-person kit's walker: its
// current speed, fed to the arms' "playerSpeed" every frame.
#pragma once

#include "platform/kits/first_person.h"

namespace frame_detail {

inline float walker_current_speed(const engine::FirstPersonWalker& w) { return w.current_speed(); }

}  // namespace frame_detail
