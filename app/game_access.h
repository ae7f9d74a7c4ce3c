// What the runner reads from, and does to, the game beyond the engine core: the level
// controller's money and flags, the first-person kit, the car, the host bridge. Kept in
// one place so that the runner itself only speaks the scenario language.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace townheist::game {

// The player's money; nothing when the scene has no level controller.
std::optional<int> money();
// "name yes|no" pairs of the level controller's flags, for `print`.
std::vector<std::string> flags();
// One of those flags by name; none when the scene has no controller or no such flag.
std::optional<bool> flag(const std::string& name);
// The flags' names, separated by ", ".
std::string flag_names();
// One line a container ("bag: 2 items"), for `print`; empty while the scene has none.
std::vector<std::string> containers();

// Each returns an error text when the action cannot be done ("" when it was done).
struct Result {
  std::string error;
  bool ok() const { return error.empty(); }
};

// Where to aim at an object: the middle of its solid collider, else its position.
engine::Vec3 aim_point(const engine::GameObject& go);
// Aims the player's view at a world point.
Result look_at(engine::Vec3 point);
// Taps the use button.
Result use();
// Starts a walk toward `point` (the place of `goal`, when the walk is up to an object);
// `arrived` tells when it is over.
Result start_walk(engine::Vec3 point, float stop_distance, const engine::GameObject* goal = nullptr);
Result start_drive(engine::Vec3 point, float stop_distance);
bool arrived();
// A walk that gave up before it arrived: the player made hardly any headway for half a
// second. `in_the_way` is what held him (null when nothing solid did: the way the
// navigation mesh knows ends there).
struct WalkStop {
  engine::GameObject* in_the_way = nullptr;
};
std::optional<WalkStop> walk_stopped();
// Where the player (or the car he drives) is now.
std::optional<engine::Vec3> player_position();
// Puts the player, or the car he drives, at `point` at once.
Result teleport(engine::Vec3 point);
// A callback by method name to the host bridge, as the Android host would make it; it
// reaches the game at the start of the next frame. False when the bridge refuses the
// name (it says why on standard error).
bool host_callback(const std::string& method, const std::string& arg);

// The menu as the player sees it; nothing while the menu scene is not shown.
struct Menu {
  engine::GameObject* play = nullptr;      // Play (a new game)
  engine::GameObject* resume = nullptr;    // Continue (the saved game)
  engine::GameObject* next = nullptr;      // Next, shown once the town has nearly loaded
  engine::GameObject* internet_panel = nullptr;
  bool ready = false;           // its first frame has run
  bool press_accepted = false;  // Play or Continue got through: the town is on its way
};
std::optional<Menu> menu();
// The town scene is the one shown.
bool in_town();
// The name of the scene shown ("none" before any).
std::string scene_shown();
// A blow of the player's weapon on the object's collider (its first solid one that is
// on, else its first trigger), at the middle of it, through the kit.
Result hit(engine::GameObject& target, int damage);
// The walking player's hit points; nothing without the kit's player.
std::optional<float> player_health();
// A resident's state: an owner's "Idel", "Wondering", "Chaseing", "LookUp" or
// "Attacking", a pedestrian's "walking" or "paused", and "dead" for either once killed;
// nothing when the object is no resident.
std::optional<std::string> resident_state(const engine::GameObject& go);

// How many requests of `method` have reached the Android host activity so far (0 off
// Android, where none do).
int host_requests(const std::string& method);

// The money's books as the scene stands: the money, and what it is made of. The money
// is the cash taken, plus the sale prices paid, plus the rewards given (the house
// purchase takes nothing), on top of whatever the controller started with (a restored
// game's money). `controller` tells one town's controller from the next one's.
struct MoneyBooks {
  uint64_t controller = 0;
  long long money = 0;
  long long cash_taken = 0;
  long long sales = 0;
  long long rewards = 0;
  long long booked() const { return cash_taken + sales + rewards; }
};
// Nothing while the scene has no level controller or no loot owner.
std::optional<MoneyBooks> money_books();

// Faults in the loot's bookkeeping (an object in two places, weights that disagree with
// the containers, ...): one line each, empty when the books are straight.
std::vector<std::string> loot_faults();

}  // namespace townheist::game
