// The scenario runner against small fixture scenes: exit statuses, what the transcript
// says, and how inputs reach buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/program.h"
#include "app/runner.h"
#include "frame/LevelManager.h"
#include "platform/core/engine.h"
#include "platform/kits/first_person.h"
#include "platform/physics/collider.h"
#include "platform/render/text3d.h"
#include "platform/storage/prefs.h"
#include "platform/ui/ui.h"
#include "stealing/StealManager.h"

namespace {

using engine::GameObject;

// Shows the message panel with a text after 1 s and hides it 2 s later, as the level
// controller's message display does.
class MessageDemo : public engine::Component {
 public:
  // Filled in by build() right after the component is added. Say() and Hide() use it unchecked, so
  // it has to be set before the first second has passed.
  engine::Handle<GameObject> panel;
  // The second counts from this call in the scene's first frame, at 1/60 s, so Say runs at 1/60 +
  // 1 = 1.017 s and the transcript stamps it 1.02.
  void start() override { invoke("Say", 1.0); }
  void Say() {
    // Child 0 has to be the label, so build() adds "Text" to the panel before anything else. The
    // text goes in while the panel is still hidden, so the panel comes into view already bearing
    // it.
    panel->transform().get_child(0)->game_object().get_component<engine::Text>()->set_text("Steal items and collect cash.");
    panel->set_active(true);
    invoke("Hide", 2.0);
  }
  void Hide() { panel->set_active(false); }
  static void declare_methods(engine::MethodTable& t) {
    // invoke() names its target by text, so these names must match the strings in start() and
    // Say().
    t.add("Say", &MessageDemo::Say);
    t.add("Hide", &MessageDemo::Hide);
  }
};

// Records pointer downs and ups with their game time.
class Recorder : public engine::Component, public engine::PointerHandler {
 public:
  // Borrowed, not owned: build() points it at the fixture's `touches`. Both handlers dereference
  // it, so it must be set before the first touch.
  std::vector<std::pair<std::string, double>>* log = nullptr;
  // Stamped in game seconds rather than frames, so a test can compare entries with the scenario's
  // own durations.
  void on_pointer_down() override { log->push_back({"down", engine::game_time()}); }
  void on_pointer_up() override { log->push_back({"up", engine::game_time()}); }
};

// A fresh data folder per test, so preferences start empty.
std::filesystem::path fresh_data_dir() {
  // Needs a running test, since gtest gives null outside one. The fixtures meet this by calling it
  // from member initializers, which run once per test.
  auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  auto dir = std::filesystem::temp_directory_path() /
             (std::string("townheist-runner-") + info->test_suite_name() + "-" + info->name());
  // A missing folder is no error here. The folder is removed but not created again, so a test that
  // writes its own file there must create it first.
  std::filesystem::remove_all(dir);
  return dir;
}

// A test sets `extra` or the runner's options first, then calls play() once, then reads the
// transcript from `out` and the frame count from `app`.
class RunnerTest : public ::testing::Test {
 protected:
  // Members are initialized in the order declared, and that order matters: `app` takes `dir`, and
  // `runner` takes both `app` and `out`.
  std::filesystem::path dir = fresh_data_dir();
  engine::Application app{engine::Settings{dir}};
  std::ostringstream out;
  townheist::ScenarioRunner runner{app, out};
  // Must be set before the scene loads, because build() calls it during the load.
  std::function<void()> extra;  // more of the scene, per test
  // Filled by the Recorder on openLock, one entry for each press or release that reaches it.
  std::vector<std::pair<std::string, double>> touches;

  // A canvas with the message panel, a hidden inventory panel with a close button, an
  // inventory button that opens it, a greyed-out button, and two objects named Door.
  void build() {
    GameObject* canvas = GameObject::create("mainCanvas");
    canvas->add_component<engine::Canvas>();
    GameObject* panel = GameObject::create("InstructionPannel", canvas);
    panel->add_component<engine::Image>();
    GameObject::create("Text", panel)->add_component<engine::Text>();
    // Hidden at the start, which is why `expect message ""` holds until MessageDemo shows the
    // panel.
    panel->set_active(false);
    GameObject* inventory = GameObject::create("inventoryPanel", canvas);
    inventory->add_component<engine::Image>();
    GameObject* close = GameObject::create("CloseBtn", inventory);
    GameObject::create("Label", close)->add_component<engine::Text>()->set_text("Close");
    // The click listeners outlive build(), so they capture a handle by value and not a reference
    // to a local variable.
    engine::Handle<GameObject> inv(inventory);
    close->add_component<engine::Button>()->on_click.add_listener([inv] { inv->set_active(false); });
    // Hiding the panel also takes CloseBtn out of view, though the button itself stays active. The
    // refusal of "tap CloseBtn" rests on this.
    inventory->set_active(false);
    GameObject* open = GameObject::create("inventoryButton", canvas);
    open->add_component<engine::Button>()->on_click.add_listener([inv] { inv->set_active(true); });
    GameObject* grey = GameObject::create("HouseBuyBtn", canvas);
    // Tests that need a button that works switch this one on from `extra` and add their own
    // listener.
    grey->add_component<engine::Button>()->interactable = false;
    GameObject* lock = GameObject::create("openLock", canvas);
    lock->add_component<engine::Image>();
    // No Button is added here: the Recorder's pointer handler alone makes the lock something that
    // can be pressed and held.
    lock->add_component<Recorder>()->log = &touches;
    GameObject* label = GameObject::create("moneyLabel", canvas);
    label->add_component<engine::Text>()->set_text("0");
    // Two parents with a child of the same name make plain "Door" ambiguous, while house/Door and
    // shed/Door each pick one.
    GameObject* house = GameObject::create("house");
    GameObject::create("Door", house)->transform().set_position({1, 0, 0});
    GameObject* shed = GameObject::create("shed");
    GameObject::create("Door", shed)->transform().set_position({2, 0, 0});
    GameObject::create("director")->add_component<MessageDemo>()->panel = panel;
    // Runs last, so it can find by name everything built above and change it before the first
    // frame.
    if (extra) extra();
  }

  int play(const std::string& text) {
    // The lambda runs when the scene is loaded, not here. The id and name appear in the transcript
    // as "scene: fixture (0)".
    app.world().register_scene(0, "fixture", [this] { build(); });
    auto errors = runner.parse(text, "t.scn");
    // With syntax errors no scene is loaded, yet run() is still called: it returns kCannotRun
    // without playing a frame, which the syntax error test checks.
    if (errors.empty()) app.world().load_scene_now(0);
    return runner.run();
  }
  // Searches the whole transcript, so it shows that a line was printed but not in which order.
  bool said(const std::string& s) const { return out.str().find(s) != std::string::npos; }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(RunnerTest, PassingScenarioExitsZeroAndStampsTheTranscript) {
  // The waits are what take time here: taps, expectations and print add no frames. Everything
  // between the two waits is therefore stamped 1.50, and everything after the second 3.50.
  int status = play(
      "expect message \"\"\n"
      "wait 1.5\n"
      "expect message \"Steal items and collect cash.\"\n"
      "tap inventoryButton\n"
      "expect active inventoryPanel yes\n"
      "expect active CloseBtn yes\n"
      "print\n"
      "wait 2\n"
      "expect message \"\"\n"
      "tap CloseBtn\n"
      "expect active inventoryPanel no\n"
      "expect text CloseBtn \"Close\"\n"
      "expect time-scale 1\n"
      "expect pref isFirstPlay 0\n");
  EXPECT_EQ(status, townheist::kPassed) << out.str();
  EXPECT_EQ(runner.expectations_held(), 9);
  // 90 + 120 frames of 1/60 s; the scene's first frame is at 1/60 s, so its 1 s delay
  // ends at 1.02.
  EXPECT_EQ(app.time().frame_count(), 210);
  EXPECT_TRUE(said("[  0.00] scene: fixture (0)\n")) << out.str();
  EXPECT_TRUE(said("[  1.02] message: Steal items and collect cash.\n")) << out.str();
  EXPECT_TRUE(said("[  1.50] panel shown: inventoryPanel\n")) << out.str();
  // Say ran at 1.017 s and asked for Hide 2 s later, which gives 3.017.
  EXPECT_TRUE(said("[  3.02] message hidden\n")) << out.str();
  EXPECT_TRUE(said("[  3.50] panel hidden: inventoryPanel\n")) << out.str();
  EXPECT_TRUE(said("[  1.50] state: scene fixture (0), frame 90, time scale 1\n")) << out.str();
  // Money shows as "-" because build() makes no LevelManager to ask.
  EXPECT_TRUE(said("[  1.50] state: money -, message \"Steal items and collect cash.\"\n")) << out.str();
  EXPECT_TRUE(said("[  1.50] state: open panels inventoryPanel\n")) << out.str();
  // The close button came and went with its panel: only the panel is named.
  EXPECT_FALSE(said("CloseBtn")) << out.str();
  EXPECT_TRUE(said("t.scn: passed: 9 expectations held (3.50 s of game time, 210 frames)")) << out.str();
}

TEST_F(RunnerTest, FailedExpectationExitsOneWithLineExpectedAndFound) {
  // A failed expectation does not end the run: all four are checked, three fail, and the last one
  // still counts as held.
  int status = play(
      "wait 1.5\n"
      "expect message \"Hold to unlock the door\"\n"
      "expect active inventoryPanel yes\n"
      "expect pref isFirstPlay 1\n"
      "expect time-scale 1\n");
  EXPECT_EQ(status, townheist::kFailed);
  EXPECT_EQ(runner.expectations_failed(), 3);
  EXPECT_EQ(runner.expectations_held(), 1);
  EXPECT_TRUE(said("t.scn:2: failed at 1.50 s: expect message \"Hold to unlock the door\"\n"
                   "    expected: \"Hold to unlock the door\"\n"
                   "    found:    \"Steal items and collect cash.\"\n"))
      << out.str();
  EXPECT_TRUE(said("t.scn:3: failed at 1.50 s: expect active inventoryPanel yes\n"
                   "    expected: shown\n"
                   "    found:    hidden\n"))
      << out.str();
  // This is the isFirstPlay line: the data folder is new, so a preference nobody has written reads
  // as 0.
  EXPECT_TRUE(said("    expected: 1\n    found:    0\n")) << out.str();
  EXPECT_TRUE(said("t.scn: FAILED: 3 of 4 expectations failed")) << out.str();
}

TEST_F(RunnerTest, SyntaxErrorsExitTwoBeforeAnythingRuns) {
  // Two bad lines, to show that parsing goes on past the first error and reports both. The valid
  // wait before them must not play either.
  int status = play("wait 1\njump 3\nexpect money many\n");
  EXPECT_EQ(status, townheist::kCannotRun);
  EXPECT_TRUE(said("t.scn:2: unknown command 'jump'\n")) << out.str();
  EXPECT_TRUE(said("t.scn:3: expect money needs a whole number")) << out.str();
  EXPECT_EQ(app.time().frame_count(), 0);
}

TEST_F(RunnerTest, CommandsThatCannotBeDoneStopTheRunNamingTheLine) {
  struct Case {
    const char* scenario;
    const char* says;
  };
  // Each of these parses; it can be refused only once the scene is there. The status is kCannotRun
  // and not kFailed, since the question itself could not be put.
  const Case cases[] = {
      {"tap NoSuchButton", "t.scn:2: tap NoSuchButton: no object named \"NoSuchButton\""},
      {"tap CloseBtn", "t.scn:2: tap CloseBtn: CloseBtn is not shown, so it cannot be touched"},
      {"tap moneyLabel", "t.scn:2: tap moneyLabel: moneyLabel has no button or touch handler"},
      {"expect active Nowhere no", "t.scn:2: expect active Nowhere no: no object named \"Nowhere\""},
      {"expect text house \"x\"", "t.scn:2: expect text house \"x\": house has no text label"},
      {"expect money 0", "this scene has no level controller"},
  };
  for (const Case& c : cases) {
    // A new application and runner for each case, so the frame count starts at 0 and nothing shown
    // or printed by one case reaches the next.
    engine::Application local{engine::Settings{dir}};
    std::ostringstream o;
    townheist::ScenarioRunner r(local, o);
    local.world().register_scene(0, "fixture", [this] { build(); });
    ASSERT_TRUE(r.parse(std::string("wait 0.5\n") + c.scenario + "\nwait 5\n", "t.scn").empty());
    local.world().load_scene_now(0);
    EXPECT_EQ(r.run(), townheist::kCannotRun) << c.scenario;
    EXPECT_NE(o.str().find(c.says), std::string::npos) << o.str();
    // The run stops at the line: the last wait never plays.
    EXPECT_EQ(local.time().frame_count(), 30) << c.scenario;
  }
}

TEST_F(RunnerTest, GreyedOutButtonDoesNothingAndThePlayGoesOn) {
  // The tap is remarked on but is no failure, and a scenario without expectations passes.
  EXPECT_EQ(play("tap HouseBuyBtn\nwait 0.1\n"), townheist::kPassed) << out.str();
  EXPECT_TRUE(said("tap HouseBuyBtn: nothing happens")) << out.str();
}

// The host may only call what the game publishes; anything else changes nothing and
// the story goes on.
TEST_F(RunnerTest, RefusedHostCallbackIsToldAndThePlayGoesOn) {
  EXPECT_EQ(play("host DeleteEverything now\nframes 2\nexpect time-scale 1\n"), townheist::kPassed) << out.str();
  EXPECT_TRUE(said("[  0.00] host callback refused: DeleteEverything\n")) << out.str();
  EXPECT_EQ(app.time().frame_count(), 2);
}

TEST_F(RunnerTest, HoldPressesThenReleasesAfterTheTime) {
  // The hold lasts from 0.5 to 2.5 s. The press and release after it take no time, so they add two
  // more entries at 2.5 s.
  EXPECT_EQ(play("wait 0.5\nhold openLock 2\npress openLock\nrelease openLock\n"), townheist::kPassed) << out.str();
  // ASSERT rather than EXPECT, because the lines below index into the log.
  ASSERT_EQ(touches.size(), 4u);
  EXPECT_EQ(touches[0].first, "down");
  EXPECT_NEAR(touches[0].second, 0.5, 1e-6);
  EXPECT_EQ(touches[1].first, "up");
  EXPECT_NEAR(touches[1].second, 2.5, 1e-6);
  EXPECT_EQ(touches[3].first, "up");
}

TEST_F(RunnerTest, AmbiguousNamesSayWhichObjectAndPathsPickOne) {
  extra = [] {
    // Only the shed's door is shown: it wins over the house's.
    GameObject::find("house")->transform().get_child(0)->game_object().set_active(false);
  };
  EXPECT_EQ(play("expect active Door yes\nexpect active house/Door no\nexpect active shed/Door yes\n"),
            townheist::kPassed)
      << out.str();
  EXPECT_FALSE(said("note")) << out.str();

  // Second half: the same name with both doors shown. It takes a separate application and runner,
  // because the fixture's have already played their scenario.
  engine::Application local{engine::Settings{dir}};
  std::ostringstream o;
  townheist::ScenarioRunner r(local, o);
  // Without this, build() would hide the house's door again and the name would no longer be
  // ambiguous.
  extra = nullptr;
  local.world().register_scene(0, "fixture", [this] { build(); });
  r.parse("expect active Door yes\n", "t.scn");
  local.world().load_scene_now(0);
  // Ambiguity earns a note and not a failure: the runner picks house/Door, which is shown, and the
  // expectation holds.
  EXPECT_EQ(r.run(), townheist::kPassed);
  EXPECT_NE(o.str().find("t.scn:1: note: \"Door\" names 2 shown objects; using house/Door"), std::string::npos)
      << o.str();
}

TEST_F(RunnerTest, QuietPrintsOnlyFailuresAndTheSummary) {
  runner.set_quiet(true);
  EXPECT_EQ(play("wait 1.5\ntap inventoryButton\nexpect active inventoryPanel no\nprint\n"), townheist::kFailed);
  // Stamped transcript lines begin with "[", so its absence shows that neither the tap nor print
  // wrote anything.
  EXPECT_FALSE(said("[")) << out.str();
  EXPECT_TRUE(said("t.scn:3: failed at 1.50 s")) << out.str();
  EXPECT_TRUE(said("t.scn: FAILED: 1 of 1 expectations failed")) << out.str();
}

TEST_F(RunnerTest, ChangedLabelsMoneyLikeTextsAndTimeScaleAreTold) {
  extra = [] {
    class Ticker : public engine::Component {
     public:
      // Started in the frame at 1/60 s, so Tick runs at 0.517 s, stamped 0.52.
      void start() override { invoke("Tick", 0.5); }
      void Tick() {
        engine::GameObject::find("moneyLabel")->get_component<engine::Text>()->set_text("150");
        // Stops game time halfway through the scenario's "wait 1". The wait must still end, so it
        // cannot be measured in scaled game time.
        engine::set_time_scale(0);
      }
      static void declare_methods(engine::MethodTable& t) { t.add("Tick", &Ticker::Tick); }
    };
    GameObject::create("ticker")->add_component<Ticker>();
  };
  EXPECT_EQ(play("wait 1\nexpect time-scale 0\nexpect text moneyLabel \"150\"\n"), townheist::kPassed) << out.str();
  EXPECT_TRUE(said("[  0.52] text: moneyLabel \"150\"\n")) << out.str();
  EXPECT_TRUE(said("[  0.52] time scale: 0\n")) << out.str();
  // Frames go on while the game stands still.
  EXPECT_EQ(app.time().frame_count(), 60);
}

TEST_F(RunnerTest, AGameQuitStopsTheRunAndUncheckedExpectationsFail) {
  extra = [] {
    // The greyed-out button of build() is made usable here and quits the game when tapped.
    GameObject* quit = GameObject::find("HouseBuyBtn");
    auto* b = quit->get_component<engine::Button>();
    b->interactable = true;
    b->on_click.add_listener([] { engine::app().request_quit(0); });
  };
  // The game quits with status 0, yet the run fails: the expectation after the tap was not
  // checked, and that must not pass for success.
  EXPECT_EQ(play("wait 0.5\ntap HouseBuyBtn\nwait 1\nexpect time-scale 1\n"), townheist::kFailed) << out.str();
  // The quit is honoured at once: no further frame plays.
  EXPECT_EQ(app.time().frame_count(), 30);
  EXPECT_TRUE(said("[  0.50] the game quit (status 0)")) << out.str();
  EXPECT_TRUE(said("t.scn:2: the game quit here; 1 expectation after this line was not checked")) << out.str();
}

// The message set again with the same text is a new message with its own 8 s: the
// transcript says it again. print names the panels shown, a plain holder among them.
TEST_F(RunnerTest, AMessageShownAgainIsToldAgainAndPrintNamesPlainPanels) {
  extra = [] {
    class Again : public engine::Component {
     public:
      // Due at 2.017 s, while MessageDemo's panel is open from 1.017 to 3.017 s. The panel does
      // not reappear, so setting the text is the only sign of a new message.
      void start() override { invoke("Say", 2.0); }
      void Say() {
        GameObject::find("InstructionPannel")->transform().get_child(0)->game_object().get_component<engine::Text>()->set_text(
            "Steal items and collect cash.");
      }
      static void declare_methods(engine::MethodTable& t) { t.add("Say", &Again::Say); }
    };
    GameObject::create("again")->add_component<Again>();
    // The storage panel has no picture of its own, only its lists and buttons.
    GameObject* storage = GameObject::create("StoragePannel", GameObject::find("mainCanvas"));
    GameObject::create("StorageBackBtn", storage)->add_component<engine::Button>();
  };
  EXPECT_EQ(play("wait 2.5\ntap inventoryButton\nprint\n"), townheist::kPassed) << out.str();
  EXPECT_TRUE(said("[  1.02] message: Steal items and collect cash.\n")) << out.str();
  EXPECT_TRUE(said("[  2.02] message: Steal items and collect cash.\n")) << out.str();
  // The storage panel has been in view since the scene opened; the inventory panel joined it with
  // the tap at 2.50.
  EXPECT_TRUE(said("[  2.50] state: open panels inventoryPanel, StoragePannel\n")) << out.str();
}

// A hold ends as a finger would once the button goes away under it (the lock opened):
// nothing is released and no note is printed.
TEST_F(RunnerTest, AHoldEndsWhenItsButtonGoesAway) {
  extra = [] {
    class Unlock : public engine::Component, public engine::PointerHandler {
     public:
      // Stands beside the Recorder on the same object, and both receive the press. One second
      // later the lock hides itself, well before the 5 s hold is over.
      void on_pointer_down() override { invoke("Open", 1.0); }
      void Open() { game_object().set_active(false); }
      static void declare_methods(engine::MethodTable& t) { t.add("Open", &Unlock::Open); }
    };
    GameObject::find("openLock")->add_component<Unlock>();
  };
  EXPECT_EQ(play("hold openLock 5\nexpect active openLock no\n"), townheist::kPassed) << out.str();
  EXPECT_FALSE(said("note")) << out.str();
  // A lone "down" shows that no release was sent to the hidden object.
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].first, "down");
  // The hold is cut off after about 1 s, 60 frames, instead of playing its full 300. One frame of
  // slack covers when the timer falls due.
  EXPECT_NEAR(static_cast<double>(app.time().frame_count()), 60, 1);
}

// expect text reads a 3-D label (the name over the loot looked at) as well.
TEST_F(RunnerTest, ExpectTextReadsA3DLabel) {
  extra = [] { GameObject::create("objectInfoText")->add_component<engine::Text3D>()->set_text("Laptop"); };
  EXPECT_EQ(play("expect text objectInfoText \"Laptop\"\nexpect text objectInfoText \"TV\"\n"), townheist::kFailed)
      << out.str();
  EXPECT_EQ(runner.expectations_held(), 1);
  EXPECT_TRUE(said("t.scn:2: failed at 0.00 s: expect text objectInfoText \"TV\"\n"
                   "    expected: \"TV\"\n"
                   "    found:    \"Laptop\"\n"))
      << out.str();
}

// The money's books after every step: money from nowhere fails the line that made it;
// a reward is booked, and what the town started with (a restored game) is the opening.
TEST_F(RunnerTest, MoneyFromNowhereFailsTheLineThatMadeIt) {
  extra = [] {
    GameObject* managers = GameObject::create("managers");
    auto* level = GameObject::create("LevelManager", managers)->add_component<LevelManager>();
    // Set while the scene is built, before the first step, so the books take it as the opening
    // balance.
    level->totalMoney = 700;  // a continued game's money
    GameObject::create("StealManager", managers)->add_component<StealManager>();
    engine::Handle<LevelManager> lm(level);
    GameObject* reward = GameObject::find("HouseBuyBtn");
    auto* b = reward->get_component<engine::Button>();
    b->interactable = true;
    b->on_click.add_listener([lm] { lm->AddRewardedCash(); });
    auto* stray = GameObject::create("StrayBtn", GameObject::find("mainCanvas"))->add_component<engine::Button>();
    // Adds money without booking it as a sale, a reward or cash taken, which is the case the check
    // must catch.
    stray->on_click.add_listener([lm] { lm->AddCash(100); });
  };
  EXPECT_EQ(play("wait 0.5\ntap HouseBuyBtn\nwait 0.5\ntap StrayBtn\nwait 0.5\n"), townheist::kFailed) << out.str();
  EXPECT_EQ(runner.expectations_failed(), 1);
  EXPECT_TRUE(said("t.scn:4: failed at 1.00 s: tap StrayBtn\n"
                   "    expected: the money's books straight\n"
                   "    found:    money 5800 but 5700 booked (opening 700, cash taken 0, sales 0, rewards 5000)\n"))
      << out.str();
}

// The player on foot: walk up to a crate, look at it, use it.
class PlayerTest : public ::testing::Test {
 protected:
  class Crate : public engine::Component {
   public:
    int used = 0;
    void PickUpItem() { ++used; }
    // "PickUpItem" is the message that using an object sends, so the crate must publish its method
    // under exactly this name.
    static void declare_methods(engine::MethodTable& t) { t.add("PickUpItem", &Crate::PickUpItem); }
  };

  std::filesystem::path dir = fresh_data_dir();
  engine::Application app{engine::Settings{dir}};
  std::ostringstream out;
  townheist::ScenarioRunner runner{app, out};
  // Both handles are empty until play() has loaded the scene.
  engine::Handle<engine::FirstPersonWalker> walker;
  engine::Handle<Crate> crate;
  // Read while the scene is built, so set it before play(). Without the button, `use` still
  // reaches the crate; with it, the button has to be in view.
  bool with_use_button = false;

  int play(const std::string& text) {
    app.world().register_scene(0, "yard", [this] {
      GameObject* fps = GameObject::create("FPSplayer");
      walker = fps->add_component<engine::FirstPersonWalker>();
      fps->add_component<engine::FirstPersonPlayer>();
      GameObject* box = GameObject::create("Crate");
      box->set_tag("Usable");
      box->transform().set_position({0, 0, 8});
      box->add_component<engine::BoxCollider>()->center = engine::Vec3(0, 0.5f, 0);
      crate = box->add_component<Crate>();
      if (with_use_button) {
        GameObject* canvas = GameObject::create("canvas");
        canvas->add_component<engine::Canvas>();
        GameObject* use = GameObject::create("PickUpBtn", canvas);
        use->add_component<engine::Button>();
        // Hidden on purpose, so that `use` finds a button it may not tap.
        use->set_active(false);
      }
    });
    // Unlike the play() of RunnerTest, this one expects scenarios without syntax errors and loads
    // the scene in any case.
    EXPECT_TRUE(runner.parse(text, "p.scn").empty());
    app.world().load_scene_now(0);
    return runner.run();
  }
  bool said(const std::string& s) const { return out.str().find(s) != std::string::npos; }
};

TEST_F(PlayerTest, WalkLookAndUse) {
  EXPECT_EQ(play("walk-to Crate\nlook Crate\nuse\n"), townheist::kPassed) << out.str();
  engine::Vec3 at = walker->transform().position();
  // The crate is at z = 8 and the player starts at the origin; walking to an object ends about one
  // unit short of it, at 7.
  EXPECT_NEAR(at.z, 7.0f, 0.1f);
  EXPECT_EQ(crate->used, 1);
  // 7 units at the walking speed of 4 a second, then a frame each for look and use.
  EXPECT_NEAR(static_cast<double>(app.time().frame_count()), 7.0 / 4.0 * 60 + 2, 2);
}

TEST_F(PlayerTest, TeleportAndWalkToAPoint) {
  EXPECT_EQ(play("teleport 5 0 5\nwalk-to 5 0 9\n"), townheist::kPassed) << out.str();
  engine::Vec3 at = walker->transform().position();
  EXPECT_NEAR(at.x, 5.0f, 1e-3f);
  // A walk to a point goes nearly all the way, within about 0.1, instead of stopping a unit short
  // as it does before an object.
  EXPECT_NEAR(at.z, 9.0f, 0.11f);
}

TEST_F(PlayerTest, MovesThatCannotBeDoneStopTheRun) {
  // Without the use button in view there is nothing to tap.
  with_use_button = true;
  EXPECT_EQ(play("look Crate\nuse\n"), townheist::kCannotRun);
  EXPECT_TRUE(said("p.scn:2: use: the use button is not shown")) << out.str();
  EXPECT_EQ(crate->used, 0);
}

TEST_F(PlayerTest, AWalkThatNeverArrivesStops) {
  // This first walk loads the scene, fills `walker` and leaves the player at about z = 2.9, the
  // place the later message reports.
  EXPECT_EQ(play("walk-to 0 0 3\n"), townheist::kPassed) << out.str();
  walker->walk_speed = 0;
  std::ostringstream o;
  // A second runner on the same application continues in the scene already loaded. With a walking
  // speed of 0 the player cannot get nearer, so the time limit has to end the walk.
  townheist::ScenarioRunner again(app, o);
  again.parse("walk-to 0 0 0\n", "p.scn");
  EXPECT_EQ(again.run(), townheist::kCannotRun);
  EXPECT_NE(o.str().find("p.scn:1: walk-to 0 0 0: did not arrive within 10.00 s (at 0.0 0.0 2.9)"),
            std::string::npos)
      << o.str();
}

TEST_F(PlayerTest, ExpectNearTellsWhereThePlayerStands) {
  // From (5, 0, 5) to the crate at (0, 0, 8) is the root of 25 + 9, about 5.83: within 6 but not
  // within 3.
  EXPECT_EQ(play("teleport 5 0 5\nexpect near 5 0 5 0.01\nexpect near Crate 6\nexpect near Crate 3\n"),
            townheist::kFailed)
      << out.str();
  EXPECT_EQ(runner.expectations_held(), 2);
  EXPECT_TRUE(said("p.scn:4: failed at 0.00 s: expect near Crate 3\n"
                   "    expected: within 3 of Crate (0.00 0.00 8.00)\n"
                   "    found:    at 5.00 0.00 5.00, 5.83 away\n"))
      << out.str();
}

// A place too far for any walk is refused at once, before a frame is played.
TEST_F(PlayerTest, AWalkOutOfRangeIsRefusedAtOnce) {
  EXPECT_EQ(play("walk-to 1e30 0 0\n"), townheist::kCannotRun);
  EXPECT_TRUE(said("p.scn:1: walk-to 1e30 0 0: the place is out of range: 1e+30 units away")) << out.str();
  // The square of 1e30 is beyond the range of a float, so a distance worked out that way would
  // print as infinite.
  EXPECT_FALSE(said("inf")) << out.str();
  EXPECT_EQ(app.time().frame_count(), 0);
}

}  // namespace

// In the town: a walk into the locked house ends at its front door, the line fails
// naming the door, and the scenario plays on from where the player stands.
TEST(RunnerInTown, AWalkIntoTheLockedHouseStopsAtTheFrontDoorAndFailsTheLine) {
  std::filesystem::path dir = fresh_data_dir();
  // fresh_data_dir() only clears the path, and opening a file does not create its folder.
  std::filesystem::create_directories(dir);
  const std::filesystem::path scn = dir / "in.scn";
  // The stream is a temporary, closed at the end of this statement, so the whole text is in the
  // file before the program reads it.
  std::ofstream(scn) << "new-game\nwait 10\nteleport 0 0 27\nwalk-to 0 0 40\nexpect near 0 0 29.5 0.1\n";
  std::ostringstream out, err;
  // The game's data goes into a subfolder, apart from the scenario file.
  EXPECT_EQ(townheist::run_program({scn.string(), "--quiet", "--data-dir", (dir / "data").string()}, out, err),
            townheist::kFailed);
  // The time is left out of the match, as is the place where the door stands below, so small
  // changes in walking do not break the test.
  EXPECT_NE(err.str().find("in.scn:4: failed at "), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("    expected: a way there\n"
                           "    found:    the way is shut: House/FrontDoor stands in the way at "),
            std::string::npos)
      << err.str();
  // The blocked walk counts as an expectation of its own beside `expect near`. That one holds,
  // which shows the scenario went on with the player still at the door.
  EXPECT_NE(out.str().find("1 of 2 expectations failed"), std::string::npos) << out.str();
  std::filesystem::remove_all(dir);
}
