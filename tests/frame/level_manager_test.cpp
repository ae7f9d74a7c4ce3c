// The level controller in the sample town: new and continued games, the hand-over, the
// messages, the pause and noise events, and the police giving up.
#include <gtest/gtest.h>

#include "frame/LocalizationText.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/kits/first_person.h"
#include "platform/kits/minimap.h"
#include "platform/render/camera.h"
#include "platform/render/video_player.h"
#include "platform/storage/prefs.h"
#include "residents/Charactor.h"
#include "residents/PoliceCar.h"
#include "residents/pedestrians.h"
#include "probes.h"
#include "stealing/Door.h"
#include "support/game_fixture.h"

namespace {

using engine::GameObject;
using engine::Handle;
using support::hub;
using support::level;
using support::message;
using support::shown;

constexpr const char* kMessage1 = "Rob houses and shops marked green on the map.";
constexpr const char* kMessage2 = "Steal items and collect cash.";
constexpr const char* kMessage6 = "Come On, Steal more items and cash to unlock new tools.";

// Map icons are hidden by transparency while their object stays active, so the alpha tells whether
// the banner's icon can be seen.
float banner_icon_alpha() {
  auto* icon = hub()->HouseBuyBanner->get_component<engine::MinimapIcon>();
  return icon->icon_image->color.a;
}

// The town with a pause listener. The car door carries, beside its Door, a bystander
// that also answers a use: the hand-over must work the Door and nothing else.
struct Town {
  support::Game game;
  Handle<PauseProbe> probe;
  Handle<Door> door;
  Handle<DoorProbe> bystander;
  double start = 0;  // game time of the first frame, when the controller starts

  // The settings are written when `game` already exists and before the town loads, so the
  // controller finds them when it starts. A 0 is not written at all, so the new-game tests run on
  // the default of a setting that was never stored.
  explicit Town(int load_game = 0, int shown_progress = 0) {
    if (load_game) engine::Prefs::set_int("isloadGame", load_game);
    if (shown_progress) engine::Prefs::set_int("isShownProgress", shown_progress);
    // The probes are added while the town is built, so they are in place for what happens in the
    // first frame.
    game.load_town_with([this](TownBuilder& t) {
      probe = TownBuilder::object("probe")->add_component<PauseProbe>();
      door = t.hub->CarDoor->get_component<Door>();
      bystander = t.hub->CarDoor->add_component<DoorProbe>();
    });
    // This step is the first frame, so a test begins after the controller has started. Times given
    // to run_to count from the clock read here.
    game.app().step();
    start = engine::game_time();
  }
  void run_to(double since_start) { game.run_until(start + since_start); }
};

TEST(LevelManagerStart, ANewGamePausesAndResumesThenHandsOverOnceAt9_3s) {
  Town town;
  LevelManager* l = level();
  // The recorded values are the reverse of isPaused: pausing arrives as false and resuming as
  // true. The list therefore reads as one pause followed by one resume, both within the first
  // frame.
  EXPECT_EQ(town.probe->pauses, (std::vector<bool>{false, true}));
  EXPECT_FALSE(l->isPaused);
  EXPECT_EQ(engine::Prefs::get_int("isFirstPlay"), 1);
  EXPECT_TRUE(shown(hub()->carCutScene));
  EXPECT_FALSE(hub()->videoplayer->game_object().active_self());
  EXPECT_FALSE(shown(hub()->PickUpBtn));
  EXPECT_FALSE(l->PickUpBtnState);

  // 0.98 s and 1.02 s bracket the moment, 1 s after the start, when the icons are hidden.
  town.run_to(0.98);
  EXPECT_EQ(banner_icon_alpha(), 1.0f);
  town.run_to(1.02);
  EXPECT_EQ(banner_icon_alpha(), 0.0f);  // icons hidden through the cut scene
  auto* cam = hub()->playerCamera->get_component<engine::Camera>();
  EXPECT_FALSE(cam->culls_layer(22));
  EXPECT_TRUE(cam->culls_layer(0));

  // 9.28 s and 9.32 s bracket the hand-over at 9.3 s. Before it the door is still, the play screen
  // is hidden and no message is up.
  town.run_to(9.28);
  EXPECT_FALSE(town.door->playDoorAnimation);
  EXPECT_FALSE(shown(hub()->ui));
  EXPECT_EQ(message(), "");

  town.run_to(9.32);
  EXPECT_TRUE(town.door->playDoorAnimation);  // the door is swinging open
  EXPECT_EQ(message(), kMessage1);
  EXPECT_TRUE(shown(hub()->ui));
  EXPECT_TRUE(shown(hub()->playerCharactorModel));
  EXPECT_EQ(banner_icon_alpha(), 1.0f);
  EXPECT_EQ(hub()->mniMap->get_component<engine::CanvasGroup>()->alpha, 1.0f);
  EXPECT_TRUE(hub()->crossHair->get_component<engine::Image>()->enabled());
  EXPECT_TRUE(hub()->WeaponCamera->get_component<engine::Camera>()->enabled());
  EXPECT_EQ(cam->far_clip_plane, 150.0f);
  EXPECT_EQ(cam->clear_flags, engine::Camera::ClearFlags::Skybox);
  EXPECT_EQ(support::text_of(hub()->moneyText), "0");

  town.run_to(30);
  EXPECT_TRUE(town.door->isOpen);  // worked once: a second use would have closed it
  EXPECT_FALSE(town.door->playDoorAnimation);
  EXPECT_EQ(town.bystander->uses, 0);
  // Still the two events from the first frame: the hand-over itself neither pauses nor resumes.
  EXPECT_EQ(town.probe->pauses.size(), 2u);
}

TEST(LevelManagerStart, TheHandOverShowsMessage6OnceTheHaulSummaryHasBeenSeen) {
  // Just the value 1 selects message 6; both 0 and 2 give message 1, so this is not a test for
  // "not zero". A new town is built for each value because the hand-over happens once per game.
  for (auto [shown_progress, expected] : {std::pair{0, kMessage1}, std::pair{1, kMessage6}, std::pair{2, kMessage1}}) {
    Town town(0, shown_progress);
    town.run_to(9.4);
    EXPECT_EQ(message(), expected) << "isShownProgress " << shown_progress;
  }
}

TEST(LevelManagerStart, AContinuedGameHandsOverDuringStartUpWithoutTheCutScene) {
  // The constructor has already run the first frame, so the checks up to the next run_to describe
  // the state right after it.
  Town town(1);
  LevelManager* l = level();
  EXPECT_TRUE(town.door->playDoorAnimation);  // worked during the first frame
  EXPECT_EQ(message(), kMessage1);
  EXPECT_TRUE(shown(hub()->ui));
  EXPECT_TRUE(town.probe->pauses.empty());
  EXPECT_FALSE(l->isPaused);
  EXPECT_FALSE(shown(hub()->carCutScene));
  EXPECT_FALSE(hub()->videoplayer->game_object().active_self());
  EXPECT_FALSE(shown(hub()->TheifInCar));
  EXPECT_FALSE(shown(hub()->CutSceneCarCam));
  EXPECT_FALSE(shown(Handle<GameObject>(&hub()->NonDriveAbleCarSound->game_object())));
  // The cut-scene car now stands beside the drivable car, its animation off.
  GameObject* cut_car = GameObject::find("CutSceneCar");
  ASSERT_NE(cut_car, nullptr);
  // The cut-scene car is moved to the drivable car's parent, as happens when the player gets in.
  EXPECT_EQ(cut_car->parent(), hub()->carDrive->parent());
  EXPECT_FALSE(cut_car->get_component<engine::Animator>()->enabled());
  EXPECT_FALSE(shown(Handle<GameObject>(GameObject::find("CarSign"))));

  town.run_to(2);
  // At 2 s a new game would have hidden the icons, which it does at 1 s; a continued game must
  // skip that step too.
  EXPECT_EQ(banner_icon_alpha(), 1.0f);  // icons stay shown
  EXPECT_FALSE(hub()->playerCamera->get_component<engine::Camera>()->culls_layer(22));
  // 12 s is past the 9.3 s of a new game. If that timer ran here as well, it would use the door a
  // second time and shut it.
  town.run_to(12);
  EXPECT_TRUE(town.door->isOpen);
  EXPECT_EQ(town.bystander->uses, 0);
}

TEST(LevelManagerStart, ABoughtHouseLosesItsBannerAndMapIconAtTheHandOver) {
  support::Game game;
  engine::Prefs::set_int("isloadGame", 1);
  // The purchase has to be set before the first frame, since a continued game hands over within
  // it. The Town helper has no room for this, so the game is built by hand.
  game.load_town_with([](TownBuilder& t) { t.level->IshouseBaught = true; });
  GameObject* banner = hub()->HouseBuyBanner.get();
  // The picture is fetched before the step, because the icon that leads to it is removed during
  // that frame. A handle turns empty when its object is destroyed, which is what the last check
  // relies on.
  Handle<engine::Image> picture = banner->get_component<engine::MinimapIcon>()->icon_image;
  game.app().step();
  EXPECT_FALSE(banner->active_self());
  EXPECT_TRUE(banner->get_component<engine::MinimapIcon>()->removed());
  EXPECT_FALSE(picture);  // gone with the frame that handed over
}

TEST(LevelManagerMessages, ANewMessageReplacesTheShownOneAndRestartsThe8Seconds) {
  Town town(1);
  LevelManager* l = level();
  l->ShowInstruction(2);
  EXPECT_EQ(message(), kMessage2);
  town.run_to(5);
  l->ShowInstruction(5);
  EXPECT_EQ(message(), "Hold to unlock the door");
  // The second message came at 5 s, so its 8 s end at 13 s. The timer of the first would have
  // fired at 8 s and must not hide the newer text; 12.9 s and 13.05 s bracket the right moment.
  town.run_to(12.9);  // 8 s after the first would have hidden it
  EXPECT_EQ(message(), "Hold to unlock the door");
  town.run_to(13.05);
  EXPECT_EQ(message(), "");
  EXPECT_FALSE(shown(hub()->InstructionPannel));
}

TEST(LevelManagerMessages, EveryNumberHasItsTextAndOthersTheDefault) {
  Town town(1);
  // 0, 16 and -1 lie outside the numbered messages on both sides and must give the default text,
  // not fail.
  const std::vector<std::pair<int, std::string>> cases = {
      {3, "You have murdered house owner! Run before police catches you."},
      {9, "Sell items in Pawn Shop marked as yellow $ on map!"},
      {14, "You can put maximum three itms in car trunk at a time"},
      {15, "You tried to attack police. Now, hide before they chase you"},
      {0, "Let's do fun stuff!"},
      {16, "Let's do fun stuff!"},
      {-1, "Let's do fun stuff!"},
  };
  for (const auto& [n, text] : cases) {
    // No time passes between the calls, so each message has to replace the one before it at once.
    level()->ShowInstruction(n);
    EXPECT_EQ(message(), text) << n;
  }
}

TEST(LevelManagerMessages, MessagesPassThroughTheTextTable) {
  support::Game game;
  // The language is chosen before the town loads, because the hand-over shows message 1 in the
  // first frame. The expected text is the Chinese entry for that message.
  LocalizationText::PutValueInDictionary(LocalizationText::GameLanguage::Language_ZH);
  engine::Prefs::set_int("isloadGame", 1);
  game.load_town();
  game.app().step();
  EXPECT_EQ(message(), "抢劫地图上标为绿色的房屋和商店。");
}

TEST(LevelManagerMessages, TheInfoButtonCycles1_2_6) {
  Town town(1);
  std::vector<std::string> seen;
  // Four taps are needed to see the cycle of three wrap round. The hand-over has already shown
  // message 1, yet the first tap shows it again, so the button keeps its own place and does not go
  // by the message on screen.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(support::tap("InfoBtn"));
    seen.push_back(message());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{kMessage1, kMessage2, kMessage6, kMessage1}));
}

TEST(LevelManagerMessages, TheMessagePanelIsCallableByName) {
  Town town(1);
  LevelManager* l = level();
  // The string has to match the registered name letter for letter, odd spelling included. A
  // renamed method would still compile and fail only when it is called by name.
  EXPECT_TRUE(l->call("hileInstrucetionpanel"));
  EXPECT_EQ(message(), "");
  EXPECT_TRUE(l->call("ShowInstruction", 4));
  EXPECT_EQ(message(), "Run Run. Go and hide in your car.");
  // These two are looked up but not run, so their effect is not tested here.
  EXPECT_TRUE(l->has_method("MakeFpsVisibal"));
  EXPECT_TRUE(l->has_method("RemoveMapLayerFromCamera"));
}

namespace {
// The town with its residents switched off, so that nobody listens to the events.
void WithoutListeners(TownBuilder&) {
  // Run as the building step, this switches the residents off before the first frame. A disabled
  // listener drops its subscription, as the pause test shows with its probe.
  for (auto& go : engine::World::current().objects()) {
    for (auto* c : go->get_components<Charactor>()) c->set_enabled(false);
    for (auto* p : go->get_components<pedestrians>()) p->set_enabled(false);
    for (auto* p : go->get_components<PoliceCar>()) p->set_enabled(false);
  }
}
}  // namespace

TEST(LevelManagerEvents, CallTogglePauseActsOnlyWhileSomeoneListens) {
  support::Game game;
  engine::Prefs::set_int("isloadGame", 1);
  game.load_town_with(WithoutListeners);
  game.app().step();
  LevelManager* l = level();
  // Without a listener the call does nothing at all: isPaused is changed together with sending the
  // event, not on its own.
  l->CallTogglePause(true);
  EXPECT_FALSE(l->isPaused);

  auto* probe = TownBuilder::object("listener")->add_component<PauseProbe>();
  // The new probe needs a frame to subscribe before the next call can reach it.
  game.app().step();
  l->CallTogglePause(true);
  EXPECT_TRUE(l->isPaused);
  l->CallTogglePause(false);
  EXPECT_FALSE(l->isPaused);
  // The calls were true and then false, but the listener recorded false and then true: the event
  // carries the opposite of isPaused.
  EXPECT_EQ(probe->pauses, (std::vector<bool>{false, true}));

  probe->set_enabled(false);  // unsubscribes
  l->CallTogglePause(true);
  EXPECT_FALSE(l->isPaused);
}

TEST(LevelManagerEvents, CallSoundPlayedMovesTheMarkerOnlyWhileSomeoneListens) {
  support::Game game;
  engine::Prefs::set_int("isloadGame", 1);
  game.load_town_with(WithoutListeners);
  game.app().step();
  LevelManager* l = level();
  GameObject* marker = l->empty.get();
  engine::Vec3 before = marker->transform().position();
  // Nobody listens yet, so even the marker stays where it was.
  l->CallSoundPlayed({5, 0, 5});
  EXPECT_EQ(marker->transform().position(), before);

  auto* probe = TownBuilder::object("listener")->add_component<PauseProbe>();
  game.app().step();
  l->CallSoundPlayed({5, 0, 5});
  EXPECT_EQ(marker->transform().position(), engine::Vec3(5, 0, 5));
  // Listeners are handed the marker object and not a position, so the marker has to be moved
  // before the event is sent.
  EXPECT_EQ(probe->noises, (std::vector<GameObject*>{marker}));
}

TEST(LevelManagerPolice, ThePoliceGiveUpInTheFirstFrameAfterTheOffTime) {
  Town town(1);
  LevelManager* l = level();
  ReferanceManager* h = hub();
  h->policeMan->set_active(true);
  auto* icon = h->policeMan->get_component<engine::MinimapIcon>();
  // The icon starts as opaque red so that the last check can tell a changed alpha from a changed
  // colour.
  icon->icon_image->color = engine::Color(1, 0, 0, 1);
  h->policeSound->play();
  l->isPoliceFollowing = true;
  l->isPlayerInCar = true;
  const double off = engine::game_time() + 0.5;
  LevelManagerTestAccess::set_police_off_time(*l, static_cast<float>(off));

  // The controller keeps the time as a float, and rounding can push it past a frame boundary.
  // Converting the rounded value back to double lets the test compare against the very number the
  // controller uses.
  const double due = static_cast<double>(static_cast<float>(off));
  // Going frame by frame finds the first frame at or after that time. In the frames before it the
  // chase must still be on, so giving up early fails inside the loop and giving up late fails
  // right after it.
  for (;;) {
    town.game.app().step();
    if (engine::game_time() >= due) break;
    ASSERT_TRUE(l->isPoliceFollowing) << "gave up early at " << engine::game_time();
  }
  EXPECT_FALSE(l->isPoliceFollowing);
  EXPECT_EQ(message(), kMessage6);
  EXPECT_FALSE(h->policeSound->is_playing());
  EXPECT_FALSE(h->policeMan->active_self());
  // Only the alpha drops to 0; the red stays.
  EXPECT_EQ(icon->icon_image->color, engine::Color(1, 0, 0, 0));
}

TEST(LevelManagerPolice, ThePoliceKeepFollowingWhileThePlayerWalks) {
  Town town(1);
  LevelManager* l = level();
  l->isPoliceFollowing = true;
  l->isPlayerInCar = false;
  // The time is already up, so walking is the one thing that keeps the chase going for these 3 s.
  // Once the player is in the car, a single frame ends it.
  LevelManagerTestAccess::set_police_off_time(*l, static_cast<float>(engine::game_time()));
  town.run_to(3);
  EXPECT_TRUE(l->isPoliceFollowing);
  l->isPlayerInCar = true;
  town.game.app().step();
  EXPECT_FALSE(l->isPoliceFollowing);
}

TEST(LevelManagerPolice, TheOffTimeStartsAt500Seconds) {
  Town town(1);
  EXPECT_EQ(LevelManagerTestAccess::police_off_time(*level()), 500.0f);
}

TEST(LevelManagerArms, TheArmsFollowTheWalkersSpeed) {
  Town town(1);
  auto* walker = hub()->FPSplayer->get_component<engine::FirstPersonWalker>();
  auto* arms = hub()->playerArms->get_component<engine::Animator>();
  // The target is far enough away that he is still walking after 1 s. Otherwise the comparison
  // below could pass with 0 on both sides.
  walker->walk_to({0, 0, 20});
  town.run_to(1);
  EXPECT_GT(walker->current_speed(), 0.0f);
  EXPECT_EQ(arms->get_float("playerSpeed"), walker->current_speed());

  hub()->playerArms->set_active(false);
  // -1 cannot be a speed, so any write by the controller would show.
  arms->set_float("playerSpeed", -1);
  town.run_to(1.5);
  EXPECT_EQ(arms->get_float("playerSpeed"), -1.0f);  // hidden arms are left alone
}

// A controller whose scene lacks the hub and every object must not fail.
TEST(LevelManagerRobustness, AControllerWithoutItsSceneDoesNotCrash) {
  // Both ways of starting are tried: 0 goes through the timed cut scene and 1 hands over in the
  // first frame.
  for (int load_game : {0, 1}) {
    // The folder is declared before the application and so outlives it. A new one in each round
    // keeps the stored settings of one round out of the next.
    support::TempDir dir;
    engine::Application app(engine::Settings{dir.path(), 1, false});
    engine::Prefs::set_int("isloadGame", load_game);
    app.world().register_scene(5, "bare", [] { GameObject::create("level")->add_component<LevelManager>(); });
    app.world().load_scene_now(5);
    // 10 s is beyond the 9.3 s hand-over, so in a new game that step also runs without its
    // objects.
    app.step_seconds(10);
    LevelManager* l = LevelManager::Instance();
    ASSERT_NE(l, nullptr);
    l->ShowInstruction(3);
    l->onInfoBtnClick();
    l->CallSoundPlayed({1, 2, 3});
    l->TogglePickUpRecticle(true);
    l->isPoliceFollowing = l->isPlayerInCar = true;
    // An off time of 0 has long passed, so the next frame goes through giving up with no police,
    // sound or icon to switch off.
    LevelManagerTestAccess::set_police_off_time(*l, 0);
    // 9 s also outlasts the 8 s of a message, so hiding the missing panel is covered too.
    app.step_seconds(9);
    // The controller's own flags still change; only the effects on the scene are left out.
    EXPECT_FALSE(l->isPoliceFollowing);
    EXPECT_TRUE(l->PickUpBtnState);
  }
}

}  // namespace
