// The in-game menu (pause, resume, restart, home), the game over, money with the
// rewarded video, the house purchase and the ad timer's countdown.
#include <gtest/gtest.h>

#include "frame/menu_fixture.h"

namespace frametest {
namespace {

using MenuTest = FrameTown;
using MenuAndroidTest = FrameTownAndroid;

// A resident that listens to the pause event, as house owners and police cars do.
class Listener : public engine::Component {
 public:
  std::vector<bool> heard;
  void on_enable() override {
    if (auto* level = Singleton<LevelManager>::Instance()) level->TogglePause.add(this, &Listener::OnPause);
  }
  void OnPause(bool running) { heard.push_back(running); }
};

// --------------------------------------------------------------------- pause menu

TEST_F(MenuTest, PauseFreezesGameTimeSoAMessageOutlastsItsEightSeconds) {
  level().ShowInstruction(2);
  const std::string shown = message();
  ASSERT_FALSE(shown.empty());
  ASSERT_TRUE(tap("PauseBtn"));
  EXPECT_EQ(engine::time_scale(), 0.0f);

  const double paused_at = engine::game_time();
  frames(60 * 20);  // 20 s of real time
  EXPECT_EQ(engine::game_time(), paused_at);
  EXPECT_EQ(message(), shown);

  level().ResumeBtnClick();
  EXPECT_EQ(engine::time_scale(), 1.0f);
  run_for(7.9);
  EXPECT_EQ(message(), shown);
  run_for(0.2);
  EXPECT_EQ(message(), "");
}

TEST_F(MenuAndroidTest, PauseAsksForAnInterstitialAndABigNativeAdAndResumeClosesIt) {
  engine::android::vm().clear_calls();
  level().PauseBtnClick();
  EXPECT_EQ(host_calls_named("showInterstitialAd"), 1);
  // No big native ad is ready on the fake host: the request is a load.
  EXPECT_EQ(host_calls_named("loadBigNativeAd") + host_calls_named("showBigNativeAd"), 1);
  level().ResumeBtnClick();
  EXPECT_EQ(host_calls_named("closeBigNativeAd"), 1);
}

TEST_F(MenuTest, OffAndroidThePauseOnlyStopsTime) {
  engine::android::vm().clear_calls();
  level().PauseBtnClick();
  level().ResumeBtnClick();
  EXPECT_TRUE(host_calls().empty());
}

TEST_F(MenuTest, RestartReloadsTheTownAndTheNewControllerIsFound) {
  engine::Handle<LevelManager> old = &level();
  level().AddCash(700);
  level().PauseBtnClick();
  level().ReStartbtnClick();
  EXPECT_EQ(engine::time_scale(), 1.0f);
  app_.step();

  EXPECT_FALSE(old);
  LevelManager* fresh = Singleton<LevelManager>::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->totalMoney, 0);
  EXPECT_EQ(app_.world().active_scene_index(), kTown);
}

TEST_F(MenuTest, HomeLoadsTheMenuAtFullSpeed) {
  level().PauseBtnClick();
  level().HomebtnClick();
  app_.step();
  EXPECT_EQ(engine::time_scale(), 1.0f);
  EXPECT_EQ(app_.world().active_scene_index(), kMenu);
  EXPECT_EQ(Singleton<LevelManager>::Instance(), nullptr);
}

// ---------------------------------------------------------------------- game over

TEST_F(MenuAndroidTest, TwoBlowsOf55EndTheGameWithTheControlsHiddenAndAnArrestRepeatsIt) {
  auto* listener = make("Resident")->add_component<Listener>();
  app_.step();
  level().ShowInstruction(4);
  engine::android::vm().clear_calls();

  auto* player = hub().FPSplayer->get_component<engine::FirstPersonPlayer>();
  player->apply_damage(55);
  EXPECT_FALSE(shown(hub().gameOverPannel));
  player->apply_damage(55);

  EXPECT_TRUE(player->is_dead());
  EXPECT_TRUE(level().IsGameOver());
  EXPECT_TRUE(shown(hub().gameOverPannel));
  EXPECT_FALSE(shown(hub().playerControles));
  EXPECT_FALSE(shown(hub().minimapParent));
  EXPECT_FALSE(hub().crossHair->get_component<engine::Image>()->enabled());
  EXPECT_EQ(message(), "");  // the message went at once
  EXPECT_TRUE(level().isPaused);
  EXPECT_EQ(listener->heard, std::vector<bool>{false});
  EXPECT_EQ(engine::time_scale(), 1.0f);
  EXPECT_EQ(host_calls_named("loadBigNativeAd") + host_calls_named("showBigNativeAd"), 1);

  // An arrest after the death repeats the steps: what came back in between (controls
  // shown again, a resident switched on since) is hidden and paused again, a later
  // message stays away, and the big native ad is asked for again.
  auto* late = make("LateResident")->add_component<Listener>();
  app_.step();
  hub().playerControles->set_active(true);
  level().ShowGameOverPannel();
  level().ShowInstruction(6);
  EXPECT_EQ(message(), "");
  EXPECT_FALSE(shown(hub().playerControles));
  EXPECT_TRUE(shown(hub().gameOverPannel));
  EXPECT_EQ(late->heard, std::vector<bool>{false});
  EXPECT_EQ(host_calls_named("loadBigNativeAd") + host_calls_named("showBigNativeAd"), 2);
}

TEST_F(MenuTest, GameOverWithoutListenersLeavesTheResidentsFlagAlone) {
  level().ShowGameOverPannel();
  EXPECT_TRUE(shown(hub().gameOverPannel));
  EXPECT_FALSE(level().isPaused);
}

// -------------------------------------------------------------------------- money

TEST_F(MenuTest, AddCashRefreshesTheMoneyLabel) {
  level().AddCash(120);
  level().AddCash(30);
  EXPECT_EQ(level().totalMoney, 150);
  EXPECT_EQ(hub().moneyText->get_component<engine::Text>()->text(), "150");
}

TEST_F(MenuAndroidTest, EachWatchedVideoGives5000AndAnUnwatchedOneNothing) {
  ASSERT_TRUE(tap("AddCashBtn"));
  EXPECT_EQ(host_calls_named("playVideo"), 1);
  app_.step();
  EXPECT_EQ(level().totalMoney, 0);  // the host has reported nothing yet

  ASSERT_TRUE(engine::android::send_host_callback("IronSourceSdk", "WatchVideoSuccess"));
  app_.step();
  EXPECT_EQ(level().totalMoney, 5000);
  // A report without a new press gives nothing.
  engine::android::send_host_callback("IronSourceSdk", "WatchVideoSuccess");
  app_.step();
  EXPECT_EQ(level().totalMoney, 5000);

  tap("AddCashBtn");
  engine::android::send_host_callback("IronSourceSdk", "WatchVideoSuccess");
  app_.step();
  EXPECT_EQ(level().totalMoney, 10000);
  EXPECT_EQ(hub().moneyText->get_component<engine::Text>()->text(), "10000");
}

TEST_F(MenuAndroidTest, AVideoWatchedAfterARestartPaysTheNewTown) {
  tap("AddCashBtn");
  level().ReStartbtnClick();
  app_.step();
  engine::android::send_host_callback("IronSourceSdk", "WatchVideoSuccess");
  app_.step();
  EXPECT_EQ(level().totalMoney, 5000);
}

TEST_F(MenuTest, OffAndroidTheAddCashButtonGivesNothing) {
  tap("AddCashBtn");
  engine::android::send_host_callback("IronSourceSdk", "WatchVideoSuccess");
  app_.step();
  EXPECT_EQ(level().totalMoney, 0);
}

TEST_F(MenuTest, HaulSummaryOkBringsBackTheControlsOfWhereThePlayerIs) {
  for (bool in_car : {false, true}) {
    level().isPlayerInCar = in_car;
    level().ProgressPannelOkBtnClick();
    EXPECT_EQ(shown(hub().CarControles), in_car);
    EXPECT_EQ(shown(hub().playerControles), !in_car);
  }
}

// -------------------------------------------------------------------------- house

TEST_F(MenuTest, TheHouseNeeds50000AndTakesNone) {
  struct Case {
    int money;
    const char* notice;
    bool bought;
  };
  for (const Case& c : {Case{49999, "insufficient money", false}, Case{50000, "You Bought The House", true}}) {
    SCOPED_TRACE(c.money);
    level().totalMoney = c.money;
    level().IshouseBaught = false;
    hub().HouseBuyBanner->set_active(true);
    hub().HouseInfo->set_active(false);

    level().ShowBuyHouseBtn(true);
    ASSERT_TRUE(tap("HouseBuyBtn"));
    EXPECT_TRUE(shown(hub().HouseInfo));
    EXPECT_EQ(engine::ui::text_in(*hub().HouseInfo)->text(), c.notice);
    EXPECT_EQ(level().IshouseBaught, c.bought);
    EXPECT_EQ(shown(hub().HouseBuyBanner), !c.bought);
    EXPECT_EQ(level().totalMoney, c.money);
  }
  level().ShowBuyHouseBtn(false);
  EXPECT_FALSE(shown(hub().HouseBuyBtn));
}

// ----------------------------------------------------------------------- ad timer

constexpr const char* kCountdown[] = {"advertisement in 5  ", "advertisement in 4  ", "advertisement in 3  ",
                                      "advertisement in 2  ", "advertisement in 1  "};

TEST_F(MenuAndroidTest, TheAdCountsDownFrom140sAndAsksForOneInterstitialAt145s) {
  run_until(139.9);
  EXPECT_EQ(message(), "");
  for (int n = 0; n < 5; ++n) {
    run_until(140.1 + n);
    EXPECT_EQ(message(), kCountdown[n]) << "at " << engine::game_time();
  }
  EXPECT_EQ(host_calls_named("showInterstitialAd"), 0);
  run_until(145.1);
  EXPECT_EQ(message(), "");
  EXPECT_EQ(host_calls_named("showInterstitialAd"), 1);
  run_until(400);
  EXPECT_EQ(host_calls_named("showInterstitialAd"), 1);
}

TEST_F(MenuTest, APauseShiftsTheCountdownByTheTimeSpentPaused) {
  run_until(100);
  level().PauseBtnClick();
  frames(60 * 30);
  level().ResumeBtnClick();
  // 30 s of real time went by, none of game time: the countdown still starts at 140 s
  // of play.
  run_until(139.9);
  EXPECT_EQ(message(), "");
  run_until(140.1);
  EXPECT_EQ(message(), kCountdown[0]);
}

TEST_F(MenuTest, TheCountdownWaitsWhileThePoliceOrAnOwnerFollow) {
  run_until(139);
  level().isPoliceFollowing = true;
  run_until(150);
  level().isPoliceFollowing = false;
  level().isNPCFollowing = true;
  run_until(160.5);
  EXPECT_EQ(message(), "");
  level().isNPCFollowing = false;
  // The next 1 s check finds both stopped.
  run_until(161.6);
  EXPECT_EQ(message(), kCountdown[0]);
}

// The countdown keeps its times over the game-over panel and asks for its interstitial;
// only its messages stay away. The same holds when the game ended before it began.
TEST_F(MenuAndroidTest, OverTheGameOverPanelTheCountdownRunsWithoutItsMessages) {
  for (double ends_at : {142.1, 20.0}) {
    SCOPED_TRACE(ends_at);
    if (ends_at < 100) {
      level().ReStartbtnClick();
      app_.step();
    }
    const double start = engine::game_time();
    run_until(start + ends_at);
    level().ShowGameOverPannel();
    engine::android::vm().clear_calls();
    run_until(start + 144.9);
    EXPECT_EQ(message(), "");
    EXPECT_EQ(host_calls_named("showInterstitialAd"), 0);
    run_until(start + 145.1);
    EXPECT_EQ(message(), "");
    EXPECT_EQ(host_calls_named("showInterstitialAd"), 1);
  }
}

}  // namespace
}  // namespace frametest
