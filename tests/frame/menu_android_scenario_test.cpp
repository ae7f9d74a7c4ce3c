// The rewarded cash and the house purchase played through the program as on an Android
// phone (the scenario files in tests/scenarios run off Android).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/program.h"
#include "support/game_fixture.h"

namespace {

// Ten watched videos make the 50000 the house costs; it is bought and the money kept.
constexpr const char* kScenario = R"(
new-game
wait 10
tap AddCashBtn
frames 1
host WatchVideoSuccess
frames 1
expect money 5000
tap AddCashBtn
frames 1
expect money 5000
tap AddCashBtn
host WatchVideoSuccess
frames 1
expect money 10000
tap AddCashBtn
host WatchVideoSuccess
frames 1
tap AddCashBtn
host WatchVideoSuccess
frames 1
tap AddCashBtn
host WatchVideoSuccess
frames 1
tap AddCashBtn
host WatchVideoSuccess
frames 1
tap AddCashBtn
host WatchVideoSuccess
frames 1
tap AddCashBtn
host WatchVideoSuccess
frames 1
tap AddCashBtn
host WatchVideoSuccess
frames 1
expect money 45000
walk-to 30 0 -20
tap HouseBuyBtn
expect text HouseInfo "insufficient money"
tap AddCashBtn
host WatchVideoSuccess
frames 1
expect money 50000
tap HouseBuyBtn
expect text HouseInfo "You Bought The House"
expect active HouseBuyBanner no
expect money 50000
)";

TEST(MenuOnAndroid, RewardedVideosPayForTheHouse) {
  support::TempDir dir;
  const auto file = dir.path() / "house.scn";
  std::ofstream(file) << kScenario;
  std::ostringstream out, err;
  int status = townheist::run_program(
      {file.string(), "--android", "--quiet", "--fresh", "--data-dir", (dir.path() / "data").string()}, out, err);
  EXPECT_EQ(status, 0) << out.str() << err.str();
}

}  // namespace
