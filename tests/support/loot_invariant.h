// The loot's bookkeeping, checked after every frame: every stealable object in exactly
// one place (world, hand, bag, storage box, trunk, sale desk, cash taken, sold), stacks
// that agree with their objects, and weights and counts that agree with the containers.
//
//   support::watch_loot();                 // once, after the scene is loaded
//   ... play ...
//   EXPECT_TRUE(support::LootBooksStraight());
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace support {

// From now on every frame of the current application ends with a check of the loot's
// books; the faults found are kept. Calling it again changes nothing.
void watch_loot();
// The faults found by the watch so far (each "frame N: ..."), oldest first; clears them.
std::vector<std::string> take_loot_faults();
// Holds when the books are straight now and no watched frame found a fault.
::testing::AssertionResult LootBooksStraight();

}  // namespace support
