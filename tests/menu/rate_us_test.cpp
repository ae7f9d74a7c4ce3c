// The rating prompt: its display count, the Never button from the 4th display on, and
// nothing counted offline or after Yes or Never.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/RateUs.h"
#include "platform/core/engine.h"
#include "platform/core/network.h"
#include "platform/storage/prefs.h"
#include "support/game_fixture.h"

using engine::GameObject;

namespace {

struct Prompt {
  Prompt() {
    game.app().world().register_scene(7, "Prompt", [this] {
      GameObject* holder = GameObject::create("RateUsPannel");
      box = GameObject::create("RateUsBox", holder);
      box->set_active(false);
      never_btn = GameObject::create("NeverBtn", box);
      never_btn->set_active(false);
      rate = holder->add_component<RateUs>();
      rate->never = never_btn;
    });
    game.app().world().load_scene_now(7);
    game.app().step();
  }
  support::Game game;
  GameObject* box = nullptr;
  GameObject* never_btn = nullptr;
  RateUs* rate = nullptr;
};

}  // namespace

TEST(RateUs, CountsEachDisplayAndOffersNeverFromTheFourthOn) {
  Prompt p;
  std::vector<bool> never_shown;
  for (int n = 1; n <= 8; ++n) {
    p.rate->ShowRateUs();
    EXPECT_EQ(engine::Prefs::get_int("reteShow"), n);
    EXPECT_TRUE(p.box->active_self());
    never_shown.push_back(p.never_btn->active_self());
    if (n == 5) p.never_btn->set_active(false);  // the scene may hide it; only every 4th shows it again
  }
  EXPECT_EQ(never_shown, (std::vector<bool>{false, false, false, true, true, false, false, true}));
}

TEST(RateUs, OfflineOrAfterYesOrNeverItHidesItselfAndCountsNothing) {
  {
    Prompt p;
    engine::set_internet_reachable(false);
    p.rate->ShowRateUs();
    EXPECT_FALSE(p.rate->game_object().active_self());
    EXPECT_EQ(engine::Prefs::get_int("reteShow"), 0);
  }
  for (bool by_yes : {true, false}) {
    SCOPED_TRACE(by_yes ? "yes" : "never");
    Prompt p;
    p.rate->ShowRateUs();
    if (by_yes) {
      p.rate->yes();
      EXPECT_EQ(engine::opened_urls(), std::vector<std::string>{RateUs::kDefaultRatingLink});
    } else {
      p.rate->Never();
      EXPECT_TRUE(engine::opened_urls().empty());
    }
    EXPECT_EQ(engine::Prefs::get_int("rateUs"), 1);
    EXPECT_TRUE(p.rate->game_object().active_self()) << "the buttons close the prompt, not these";
    p.rate->ShowRateUs();
    EXPECT_FALSE(p.rate->game_object().active_self());
    EXPECT_EQ(engine::Prefs::get_int("reteShow"), 1);

    // A new game deletes both keys: the count starts again.
    engine::Prefs::delete_key("rateUs");
    engine::Prefs::delete_key("reteShow");
    p.rate->game_object().set_active(true);
    p.rate->ShowRateUs();
    EXPECT_EQ(engine::Prefs::get_int("reteShow"), 1);
  }
}

// In the town the prompt belongs to the pause menu: Resume closes it with the menu, and
// the menu opened again shows no prompt until Rate is pressed.
TEST(RateUs, ResumingTheGameClosesThePromptWithThePauseMenu) {
  support::Game game;
  engine::Prefs::set_int("isloadGame", 1);
  game.load_town();
  game.app().step();
  auto shown = [](const char* name) {
    GameObject* g = GameObject::find(name);
    return g && g->active_in_hierarchy();
  };
  ASSERT_TRUE(support::tap("PauseBtn"));
  ASSERT_TRUE(support::tap("RateBtn"));
  ASSERT_TRUE(shown("RateUsBox"));
  ASSERT_TRUE(support::tap("ResumeBtn"));
  EXPECT_FALSE(shown("PausePannel"));
  EXPECT_FALSE(shown("RateUsPannel"));
  game.run_for(1);
  ASSERT_TRUE(support::tap("PauseBtn"));
  EXPECT_FALSE(shown("RateUsPannel"));
  ASSERT_TRUE(support::tap("RateBtn"));
  EXPECT_TRUE(shown("RateUsBox"));
  EXPECT_EQ(engine::Prefs::get_int("reteShow"), 2);
}
