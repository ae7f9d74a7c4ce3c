// The item viewer's copy of a loot object: the same object to look at, with nothing of
// the loot left in it. The copy cannot be used, taken, sold or counted as loot (no
// stealable or job component, no "Usable" tag, colliders off, its body kinematic), so
// looking at an item never duplicates it.
#pragma once

#include "platform/core/engine.h"

// A copy of `source` as a child of `parent`, at local position zero with no rotation.
// It keeps the source's own shown/hidden flag; no hook of a stripped component ever runs.
engine::GameObject* MakeViewerCopy(const engine::GameObject& source, engine::GameObject& parent);
