// A check of the loot's bookkeeping, for tests, scenario runs and debugging: every
// stealable object is in exactly one place (the world, the hand, the bag, the storage
// box, the trunk, the sale desk, cash taken, sold), the stacks agree with their objects,
// and the weights and counts agree with the containers. It changes nothing.
#pragma once

#include <string>
#include <vector>

class StealManager;

// One line per fault found; empty when the books are straight.
std::vector<std::string> AuditLoot(const StealManager& owner);

// The same for the scene's loot owner; empty when the scene has none.
std::vector<std::string> AuditLoot();
