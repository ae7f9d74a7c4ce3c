// What every resident reaches each step: the level controller, the hub and the game
// clock. A missing controller or hub is nothing, never a crash.
#pragma once

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "frame/Singleton.h"
#include "platform/core/app.h"

namespace resident_refs {

inline LevelManager* level() { return Singleton<LevelManager>::Instance(); }
inline ReferanceManager* hub() { return Singleton<ReferanceManager>::Instance(); }
// Game time in the residents' own float clock.
inline float now() { return static_cast<float>(engine::game_time()); }

}  // namespace resident_refs
