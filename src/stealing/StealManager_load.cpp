// The saved game's side of the loot owner.
#include "stealing/StealManager.h"

// A continued game restores the bag, box, trunk, hand, cash and sold lists from the
// save file; that record and its reader come with the saved game. Until then a
// continued game starts with empty containers, exactly like a new one.
void StealManager::LoadData() {}
