// The game over as the sample town wires it: the first-person kit's death reaches the
// level controller, once.
#include <gtest/gtest.h>

#include "platform/kits/first_person.h"
#include "platform/ui/ui.h"
#include "scenes/scenes.h"
#include "support/game_fixture.h"

namespace {

TEST(MenuInTown, TwoBlowsOf55EndTheGame) {
  support::Game game;
  game.load_town();
  ASSERT_TRUE(town_load_errors().empty()) << town_load_errors().front();
  game.run_for(10);  // past the hand-over
  ReferanceManager& hub = *support::hub();
  ASSERT_TRUE(support::shown(hub.playerControles));

  auto* player = hub.FPSplayer->get_component<engine::FirstPersonPlayer>();
  player->apply_damage(55);
  EXPECT_FALSE(support::shown(hub.gameOverPannel));
  player->apply_damage(55);
  EXPECT_TRUE(support::shown(hub.gameOverPannel));
  EXPECT_FALSE(support::shown(hub.playerControles));
  EXPECT_FALSE(support::shown(hub.minimapParent));
  EXPECT_FALSE(hub.crossHair->get_component<engine::Image>()->enabled());
  EXPECT_TRUE(support::level()->IsGameOver());

  // The panel's buttons lead out of the final state.
  EXPECT_TRUE(support::tap("GameOverRestartBtn"));
  game.run_for(0.1);
  EXPECT_FALSE(support::level()->IsGameOver());
  EXPECT_FALSE(support::shown(support::hub()->gameOverPannel));
}

}  // namespace
