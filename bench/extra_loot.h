// More loot for the sample town, to measure how its load and the saved game grow with
// it: `count` small items and cash in rows on the yard south of the road, each listed in
// the hub like the town's own.
#pragma once

#include <string>

#include "scenes/town.h"
#include "scenes/town_loot.h"

namespace bench {

// Keys of small items the town's table prices (none of them goes into the hand).
constexpr int kExtraKeys[] = {2, 4, 7, 8, 13, 16, 20, 22, 24};

// Every fourth extra object is cash; the rest cycle through kExtraKeys.
inline bool extra_is_cash(int i) { return i % 4 == 2; }

inline void add_extra_loot(TownBuilder& town, int count) {
  engine::GameObject* parent = TownBuilder::object("ExtraLoot");
  constexpr int kPerRow = 150;
  for (int i = 0; i < count; ++i) {
    const engine::Vec3 at(-90.0f + 1.2f * static_cast<float>(i % kPerRow), 0.15f,
                          -27.0f + 0.8f * static_cast<float>(i / kPerRow));
    const std::string name = "Extra" + std::to_string(i);
    if (extra_is_cash(i)) {
      town_loot::add_cash(town, parent, name, 10, at);
    } else {
      const int key = kExtraKeys[static_cast<size_t>(i) % std::size(kExtraKeys)];
      town_loot::add_loot(town, parent, name, key, at);
    }
  }
}

}  // namespace bench
