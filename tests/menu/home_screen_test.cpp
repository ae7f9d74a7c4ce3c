// The menu scene's controller: Continue judged from "isGameSave", the keys a new game
// deletes and those it keeps, the internet check, the background load of the town held
// behind the Next button, the ads asked for on the way, and the first accepted press
// winning over any later one.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "frame/LocalizationText.h"
#include "host/IronSourceSdk.h"
#include "menu/HomeScreen.h"
#include "platform/android/android.h"
#include "platform/animation/animator.h"
#include "platform/core/network.h"
#include "platform/storage/prefs.h"
#include "platform/ui/ui.h"
#include "scenes/scenes.h"
#include "support/game_fixture.h"

namespace {

using engine::GameObject;
using engine::Prefs;
using Strings = std::vector<std::string>;

HomeScreen* home() { return engine::find_object_of_type<HomeScreen>(); }

// The scene object `name`, shown or hidden.
GameObject* any(const char* name) {
  for (auto& go : engine::World::current().objects()) {
    if (go->name() == name && !go->is_destroying()) return go.get();
  }
  return nullptr;
}

bool shown(const char* name) {
  GameObject* go = any(name);
  if (!go) ADD_FAILURE() << "no object " << name;
  return go && go->active_in_hierarchy();
}

// The game's menu in a fresh application, with its first frame played.
struct Menu {
  explicit Menu(bool android = false, bool offline = false) : game(android) {
    game.app().mutable_settings().offline = offline;
  }
  void open() {
    game.world().load_scene_now(kMenuSceneIndex);
    game.app().step();
  }
  bool tap(const char* name) { return support::tap(name); }
  bool in_town() const { return engine::World::current().active_scene_index() == kTownSceneIndex; }
  int loads_begun() const {
    int n = 0;
    for (auto& l : game.lines) n += l.find("in the background") != std::string::npos ? 1 : 0;
    return n;
  }
  support::Game game;
};

// Every key a new game deletes, a few it keeps, and a save file, as an earlier game
// left them.
void seed_player_files(const std::filesystem::path& data_dir) {
  for (const std::string& key : HomeScreen::NewGameKeys()) Prefs::set_int(key, 7);
  Prefs::set_int("isGameSave", 1);
  Prefs::set_int("Task1", 1);
  Prefs::set_int("Task2", 0);
  std::ofstream(data_dir / "firstSave.Kestrin") << R"({"cash":120})";
}

TEST(HomeScreen, ContinueIsHiddenUnlessAGameWasSaved) {
  struct Case {
    const char* what;
    int isGameSave;  // -1: the key is missing
    bool scene_shows_continue;
    bool shown;
  };
  const Case cases[] = {
      {"no key", -1, true, false},
      {"0", 0, true, false},
      {"1", 1, true, true},
      {"1, hidden by the scene", 1, false, false},
      {"any other value counts as saved", 3, true, true},
  };
  for (const Case& c : cases) {
    Menu m;
    if (c.isGameSave >= 0) Prefs::set_int("isGameSave", c.isGameSave);
    if (!c.scene_shows_continue) {
      m.game.world().register_scene(kMenuSceneIndex, "menu", [] {
        build_menu();
        any("LoadGameBtn")->set_active(false);
      });
    }
    m.open();
    EXPECT_EQ(shown("LoadGameBtn"), c.shown) << c.what;
  }
}

TEST(HomeScreen, OpeningTheMenuSetsEnglishFullSpeedAndHidesTheLoadingScreenAndNext) {
  Menu m;
  engine::set_time_scale(0);
  LocalizationText::Curlanguage() = LocalizationText::GameLanguage::Language_ZH;
  m.game.world().register_scene(kMenuSceneIndex, "menu", [] {
    build_menu();
    // The scene may leave them shown: the first frame hides them.
    for (const char* name : {"LoadingBg", "LoadingPanel", "NextButtonPanel"}) any(name)->set_active(true);
  });
  m.game.world().load_scene_now(kMenuSceneIndex);
  EXPECT_EQ(LocalizationText::Curlanguage(), LocalizationText::GameLanguage::Language_EN);
  EXPECT_EQ(engine::time_scale(), 1.0f);
  EXPECT_TRUE(shown("NextButtonPanel"));
  m.game.app().step();
  for (const char* name : {"LoadingBg", "LoadingPanel", "NextButtonPanel", "internetPanel"}) {
    EXPECT_FALSE(shown(name)) << name;
  }
  EXPECT_TRUE(shown("PlayBtn"));
}

TEST(HomeScreen, ANewGameDeletesItsElevenKeysAndKeepsTheTaskKeysAndTheSaveFile) {
  Menu m;
  seed_player_files(m.game.data_dir());
  Prefs::set_int("someoneElses", 4);
  m.open();
  ASSERT_TRUE(m.tap("PlayBtn"));
  EXPECT_EQ(HomeScreen::NewGameKeys().size(), 11u);
  for (const std::string& key : HomeScreen::NewGameKeys()) EXPECT_FALSE(Prefs::has_key(key)) << key;
  EXPECT_EQ(Prefs::get_int("isloadGame"), 0);
  EXPECT_EQ(Prefs::get_int("Task1"), 1);
  EXPECT_TRUE(Prefs::has_key("Task2"));
  EXPECT_EQ(Prefs::get_int("someoneElses"), 4);
  EXPECT_TRUE(std::filesystem::exists(m.game.data_dir() / "firstSave.Kestrin"));
  // The loading screen comes up at once, its panel playing "Loading".
  EXPECT_TRUE(shown("LoadingBg"));
  EXPECT_TRUE(shown("LoadingPanel"));
  EXPECT_EQ(any("LoadingPanel")->get_component<engine::Animator>()->current_state(), "Loading");
  // And the deleted keys stay deleted on disk.
  Prefs::reload();
  EXPECT_FALSE(Prefs::has_key("isGameSave"));
}

TEST(HomeScreen, ContinueStoresIsloadGameOneAndDeletesNothing) {
  Menu m;
  seed_player_files(m.game.data_dir());
  m.open();
  ASSERT_TRUE(m.tap("LoadGameBtn"));
  EXPECT_EQ(Prefs::get_int("isloadGame"), 1);
  for (const std::string& key : HomeScreen::NewGameKeys()) {
    if (key != "isloadGame") {
      EXPECT_EQ(Prefs::get_int(key), key == "isGameSave" ? 1 : 7) << key;
    }
  }
  EXPECT_EQ(Prefs::get_int("Task1"), 1);
  m.game.run_for(3);
  EXPECT_EQ(m.loads_begun(), 1);
}

TEST(HomeScreen, WithoutInternetAPressOnlyShowsTheInternetPanelAndTheButtonsStayUsable) {
  for (const char* button : {"PlayBtn", "LoadGameBtn"}) {
    Menu m(false, true);
    seed_player_files(m.game.data_dir());
    Prefs::set_int("isloadGame", 5);
    m.open();
    engine::Button* play = GameObject::find("PlayBtn")->get_component<engine::Button>();
    engine::Button* cont = GameObject::find("LoadGameBtn")->get_component<engine::Button>();
    ASSERT_TRUE(m.tap(button)) << button;
    play->interactable = false;  // whatever took them out of reach, the next press brings them back
    cont->interactable = false;
    home()->onPlayBtnClick(0);
    EXPECT_TRUE(shown("internetPanel")) << button;
    EXPECT_TRUE(play->interactable && cont->interactable) << button;
    // The loading screen stays up beside the internet panel.
    EXPECT_TRUE(shown("LoadingBg")) << button;
    EXPECT_TRUE(shown("LoadingPanel")) << button;
    EXPECT_EQ(Prefs::get_int("isloadGame"), 5) << button;
    EXPECT_EQ(Prefs::get_int("isGameSave"), 1) << button;
    m.game.run_for(5);
    EXPECT_EQ(m.loads_begun(), 0) << button;
    EXPECT_FALSE(shown("NextButtonPanel")) << button;
    EXPECT_FALSE(m.in_town()) << button;

    // The panel closes, the internet comes back, and the same button gets through: the
    // loading screen over it takes no touch.
    ASSERT_TRUE(m.tap("InternetCloseBtn"));
    EXPECT_FALSE(shown("internetPanel"));
    EXPECT_TRUE(shown("LoadingBg")) << button;
    engine::set_internet_reachable(true);
    ASSERT_TRUE(m.tap(button)) << button;
    EXPECT_EQ(Prefs::get_int("isloadGame"), std::string(button) == "PlayBtn" ? 0 : 1) << button;
    EXPECT_TRUE(shown("LoadingBg")) << button;
    m.game.run_for(2);
    EXPECT_EQ(m.loads_begun(), 1) << button;
  }
}

// The load begins 1 s after the press, holds at 0.9, and Next shows 1 s after that; it
// is hidden on every frame before.
TEST(HomeScreen, NextShowsOneSecondAfterTheLoadReachedNinetyPercentAndNeverBefore) {
  Menu m;
  m.open();
  ASSERT_TRUE(m.tap("PlayBtn"));
  const double pressed = engine::game_time();
  double reached = -1, next_at = -1;
  for (int frame = 0; frame < 60 * 5 && next_at < 0; ++frame) {
    m.game.app().step();
    const engine::AsyncOperation* load = m.game.world().background_loads().current();
    if (load && load->progress() >= 0.9f && reached < 0) reached = engine::game_time();
    if (shown("NextButtonPanel")) {
      next_at = engine::game_time();
    } else if (reached >= 0) {
      EXPECT_LT(engine::game_time() - reached, 1.0 + 1e-6);
    }
  }
  ASSERT_GE(reached, 0);
  ASSERT_GE(next_at, 0);
  EXPECT_TRUE(home()->isLoadBegun());
  EXPECT_GE(reached - pressed, 1.0);
  EXPECT_NEAR(next_at - reached, 1.0, 1.5 / 60);
  EXPECT_FALSE(m.in_town());
  // Left alone, Next stays and the town waits.
  m.game.run_for(10);
  EXPECT_TRUE(shown("NextButtonPanel"));
  EXPECT_FALSE(m.in_town());
  EXPECT_EQ(m.game.world().background_loads().current()->progress(), 0.9f);
}

TEST(HomeScreen, WhileTheSceneHoldsTheGameLoadNextNeverShows) {
  Menu m;
  m.open();
  home()->gameLoad = true;
  ASSERT_TRUE(m.tap("PlayBtn"));
  m.game.run_for(20);
  EXPECT_FALSE(shown("NextButtonPanel"));
  EXPECT_FALSE(m.in_town());
  home()->gameLoad = false;
  m.game.run_for(1.1);
  EXPECT_TRUE(shown("NextButtonPanel"));
}

TEST(HomeScreen, OnAndroidTheWayToTheTownAsksForABigNativeAdAndNextClosesItAtOnce) {
  Menu m(true);
  engine::android::host_settings().big_native_ready = 1;
  m.open();
  IronSourceSdk* bridge = IronSourceSdk::Instance();
  ASSERT_NE(bridge, nullptr);
  engine::Handle<IronSourceSdk> kept(bridge);
  auto host_calls = [] {
    Strings out;
    for (const auto& r : engine::android::vm().calls_to(engine::android::kHostActivityClass)) out.push_back(r.text());
    return out;
  };
  size_t before = host_calls().size();
  ASSERT_TRUE(m.tap("PlayBtn"));
  Strings calls = host_calls();
  EXPECT_EQ(Strings(calls.begin() + static_cast<long>(before), calls.end()),
            (Strings{"isBigNativeAdReady()", "showBigNativeAd(5)"}));

  m.game.run_for(2.55);
  ASSERT_TRUE(shown("NextButtonPanel"));
  before = host_calls().size();
  ASSERT_TRUE(m.tap("NextButtonPanel"));
  calls = host_calls();
  EXPECT_EQ(Strings(calls.begin() + static_cast<long>(before), calls.end()), Strings{"closeBigNativeAd()"});
  EXPECT_TRUE(home()->isNextPressed());

  // The town opens within about 1 s of the press, and the bridge comes along.
  const double tapped = engine::game_time();
  while (!m.in_town() && engine::game_time() - tapped < 3) m.game.app().step();
  ASSERT_TRUE(m.in_town());
  EXPECT_LE(engine::game_time() - tapped, 1.0 + 2.5 / 60);
  EXPECT_TRUE(kept);
  EXPECT_EQ(IronSourceSdk::Instance(), kept.get());
  EXPECT_EQ(engine::find_objects_of_type<IronSourceSdk>().size(), 1u);
  EXPECT_NE(LevelManager::Instance(), nullptr);
}

TEST(HomeScreen, TheInfoButtonAsksForAnInterstitial) {
  Menu m(true);
  m.open();
  size_t before = engine::android::vm().calls_to(engine::android::kHostActivityClass).size();
  ASSERT_TRUE(m.tap("InfoBtn"));
  auto calls = engine::android::vm().calls_to(engine::android::kHostActivityClass);
  ASSERT_GT(calls.size(), before);
  EXPECT_EQ(calls.back().text(), "showInterstitialAd()");
}

// The first press that gets through decides: a second one, of the same button or of
// the other, neither writes the key again nor begins a second load.
TEST(HomeScreen, OnlyTheFirstAcceptedPressCounts) {
  struct Case {
    const char* first;
    const char* second;
    int isloadGame;
  };
  const Case cases[] = {
      {"PlayBtn", "LoadGameBtn", 0},
      {"LoadGameBtn", "PlayBtn", 1},
      {"PlayBtn", "PlayBtn", 0},
  };
  for (const Case& c : cases) {
    Menu m;
    Prefs::set_int("isGameSave", 1);
    m.open();
    ASSERT_TRUE(m.tap(c.first));
    m.game.run_for(0.5);
    ASSERT_TRUE(m.tap(c.second));
    EXPECT_EQ(Prefs::get_int("isloadGame"), c.isloadGame) << c.first << " then " << c.second;
    if (c.isloadGame == 1) {
      EXPECT_EQ(Prefs::get_int("isGameSave"), 1) << "Continue keeps the save's key";
    }
    m.game.run_for(2.2);
    ASSERT_TRUE(m.tap(c.second));  // and a press while Next is up
    EXPECT_EQ(m.loads_begun(), 1) << c.first << " then " << c.second;
    ASSERT_TRUE(m.tap("NextButtonPanel"));
    m.game.run_for(1.1);
    EXPECT_TRUE(m.in_town()) << c.first << " then " << c.second;
  }
}

// Home from the town loads a fresh menu: full speed again, Continue judged again, and
// a press works as on the first visit.
TEST(HomeScreen, ComingBackFromTheTownStartsAFreshMenu) {
  Menu m;
  m.open();
  ASSERT_TRUE(m.tap("PlayBtn"));
  m.game.run_for(2.6);
  ASSERT_TRUE(m.tap("NextButtonPanel"));
  m.game.run_for(1.1);
  ASSERT_TRUE(m.in_town());
  Prefs::set_int("isGameSave", 1);
  engine::set_time_scale(0);
  m.game.world().load_scene(kMenuSceneIndex);
  m.game.app().step();
  ASSERT_EQ(engine::World::current().active_scene_index(), kMenuSceneIndex);
  EXPECT_EQ(engine::time_scale(), 1.0f);
  EXPECT_TRUE(shown("LoadGameBtn"));
  EXPECT_FALSE(home()->isPressAccepted());
  EXPECT_FALSE(home()->isLoadBegun());
  ASSERT_TRUE(m.tap("LoadGameBtn"));
  EXPECT_EQ(Prefs::get_int("isloadGame"), 1);
  m.game.run_for(2.6);
  EXPECT_TRUE(shown("NextButtonPanel"));
}

}  // namespace
