// The singleton lookup, the text table and its component, and the editor logger.
#include <gtest/gtest.h>

#include "frame/LangaugeLocalize.h"
#include "frame/LocalizationText.h"
#include "frame/ZLogManager.h"
#include "scenes/scenes.h"
#include "support/game_fixture.h"

namespace {

using engine::GameObject;

// The second load replaces the whole scene, so a lookup that kept the first controller would hand
// out a dead object.
TEST(Singleton, FindsTheNewScenesComponentAfterAReload) {
  support::Game game;
  game.load_town();
  // A handle can still be tested once its target is gone, which a raw pointer cannot. The check
  // after the second load depends on that.
  engine::Handle<LevelManager> first = LevelManager::Instance();
  ASSERT_TRUE(first);
  EXPECT_EQ(Singleton<ReferanceManager>::Instance(), first->referanceManager.get());

  game.load_town();  // a restart
  EXPECT_FALSE(first);
  LevelManager* second = LevelManager::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->game_object().scene_index(), kTownSceneIndex);
  EXPECT_TRUE(second->is_active_and_enabled());
}

// The scene holds one object with no components. The search afterwards shows that the failed
// lookup added no controller as a side effect.
TEST(Singleton, GivesNothingWithoutAComponentAndNeverMakesOne) {
  engine::Application app;
  app.world().register_scene(5, "bare", [] { GameObject::create("nothing"); });
  app.world().load_scene_now(5);
  EXPECT_EQ(LevelManager::Instance(), nullptr);
  EXPECT_TRUE(engine::find_objects_of_type<LevelManager>(true).empty());
}

// No frame runs between the destroy call and the next lookup, so the lookup may not wait for a
// step to forget the component.
TEST(Singleton, ADestroyedInstanceIsMissingAtOnce) {
  engine::Application app;
  app.world().register_scene(5, "two", [] {
    GameObject::create("a")->add_component<ReferanceManager>();
  });
  app.world().load_scene_now(5);
  ReferanceManager* a = ReferanceManager::Instance();
  ASSERT_NE(a, nullptr);
  engine::destroy(&a->game_object());
  EXPECT_EQ(ReferanceManager::Instance(), nullptr);
  // This one is added after a lookup that found nothing, so an empty result must not be remembered
  // either.
  auto* b = GameObject::create("b")->add_component<ReferanceManager>();
  app.step();
  EXPECT_EQ(ReferanceManager::Instance(), b);
}

// The keys are the English sentences themselves. English therefore needs no table, and a lookup
// that finds no entry returns its key unchanged.
TEST(LocalizationText, EnglishLooksUpTheKeyItself) {
  engine::Application app;
  LocalizationText::InitText();
  EXPECT_EQ(LocalizationText::Curlanguage(), LocalizationText::GameLanguage::Language_EN);
  EXPECT_TRUE(LocalizationText::dictionary1().empty());
  EXPECT_EQ(LocalizationText::GetLocalizeTextByKey(""), "");
  EXPECT_EQ(LocalizationText::GetLocalizeTextByKey("Steal items and collect cash."), "Steal items and collect cash.");
  EXPECT_EQ(LocalizationText::GetLocalizeTextByKey("anything at all"), "anything at all");
}

TEST(LocalizationText, SecondLanguageComposesTheAdCountdownAroundTheNumber) {
  engine::Application app;
  LocalizationText::PutValueInDictionary(LocalizationText::GameLanguage::Language_ZH);
  auto t = [](const char* k) { return LocalizationText::GetLocalizeTextByKey(k); };
  // The key of two spaces is a real entry that holds the words after the number, not padding.
  // Prefix, "3" and suffix join into one sentence, so trimming the key would lose the ending.
  EXPECT_EQ(t("advertisement in ") + std::to_string(3) + t("  "), "广告即将 3 秒后弹出");
  EXPECT_EQ(t("advertisement in 5"), "广告即将 5 秒后弹出");
  // Two keys may end in the same text, so a translation cannot be turned back into its key.
  EXPECT_EQ(t("BluRay Player"), "DVD");
  EXPECT_EQ(t("DVD"), "DVD");
  EXPECT_EQ(t("not in the table"), "not in the table");
}

TEST(LocalizationText, TheSecondLanguageFillsOnceAndEnglishLeavesItInPlace) {
  engine::Application app;
  const auto& pairs = LocalizationText::SecondLanguagePairs();
  // The size is asserted first because the checks below index into the list. The first, sixteenth
  // and last keys pin its order.
  ASSERT_EQ(pairs.size(), 52u);
  EXPECT_EQ(pairs.front().first, "Rob houses and shops marked green on the map.");
  EXPECT_EQ(pairs[15].first, "Let's do fun stuff!");
  EXPECT_EQ(pairs.back().first, "Save Game");

  LocalizationText::PutValueInDictionary(LocalizationText::GameLanguage::Language_ZH);
  // Editing an entry by hand makes a second fill visible. The size of 52 afterwards also shows
  // that "TV" was already a key, since operator[] would otherwise have added a 53rd.
  LocalizationText::dictionary1()["TV"] = "changed";
  LocalizationText::PutValueInDictionary(LocalizationText::GameLanguage::Language_ZH);
  EXPECT_EQ(LocalizationText::dictionary1().size(), 52u);
  EXPECT_EQ(LocalizationText::dictionary1()["TV"], "changed");  // a filled table is left as it is

  // Going back to English changes the language but does not empty the table.
  LocalizationText::InitText();
  EXPECT_EQ(LocalizationText::dictionary1().size(), 52u);
  LocalizationText::PutValueInDictionary(static_cast<LocalizationText::GameLanguage>(7));
  EXPECT_EQ(LocalizationText::dictionary1().size(), 52u);
}

// The inner block ends the first application before the second starts. The table belongs to the
// application, so "Cash" falls back to its key in the new one.
TEST(LocalizationText, TheTableOutlivesASceneLoadButNotTheApplication) {
  {
    support::Game game;
    LocalizationText::PutValueInDictionary(LocalizationText::GameLanguage::Language_ZH);
    game.load_town();
    game.load_town();
    EXPECT_EQ(LocalizationText::GetLocalizeTextByKey("Cash"), "现金");
  }
  engine::Application fresh;
  EXPECT_EQ(LocalizationText::GetLocalizeTextByKey("Cash"), "Cash");
}

TEST(LangaugeLocalize, TranslatesItsTextOnTheFirstFrame) {
  engine::Application app;
  LocalizationText::PutValueInDictionary(LocalizationText::GameLanguage::Language_ZH);
  app.world().register_scene(5, "ui", [] {
    auto* text = GameObject::create("notice")->add_component<engine::Text>();
    // The text on show serves as the lookup key, so it must be the exact English entry when the
    // first frame runs.
    text->set_text("Its Empty");
    text->game_object().add_component<LangaugeLocalize>();
    GameObject::create("bare")->add_component<LangaugeLocalize>();  // no text: nothing to do
  });
  app.world().load_scene_now(5);
  auto* text = GameObject::find("notice")->get_component<engine::Text>();
  // Loading alone translates nothing. The text changes in the step that follows.
  EXPECT_EQ(text->text(), "Its Empty");
  app.step();
  EXPECT_EQ(text->text(), "空的");
}

TEST(ZLogManager, WritesNothingOnADevice) {
  engine::Application app;
  auto* go = GameObject::create("context");
  // Both streams are captured, so output sent to either one fails the test.
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  ZLogManager::Log("没有找到物品");
  ZLogManager::Log("with context", go);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(ZLogManager::writes());
}

}  // namespace
