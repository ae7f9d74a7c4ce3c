// The haul summary: the loot stored in the car, shown once the hand and bag are empty.
#include "stealing/StealManager.h"

// The summary panel comes with its own sequence; until then loading the car opens
// nothing.
void StealManager::ShowProgress() {}
