// Scenes by build index, immediate and background loads, objects that survive loads,
// and process-wide state in the application context.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "recorder.h"

using namespace engine;
using core_test::QuietRecorder;
using core_test::take_log;
using Lines = std::vector<std::string>;

namespace {
// Registers one builder each for build indexes 0 and 1; nothing is created until a scene is
// loaded. Each builder makes one object with a QuietRecorder, so the log shows a scene change as
// hook lines of the old and the new object. Tests open a known scene with load_scene_now, ask for
// another one, and step the application to see in which frame the switch happens.
void register_two_scenes(World& w) {
  w.register_scene(0, "Menu", [] { GameObject::create("MenuThing")->add_component<QuietRecorder>(); });
  w.register_scene(1, "Town", [] { GameObject::create("TownThing")->add_component<QuietRecorder>(); });
}
}  // namespace

TEST(Scene, AnImmediateLoadTakesEffectAtTheStartOfTheNextFrame) {
  Application app;
  register_two_scenes(app.world());
  app.world().load_scene_now(0);
  auto* keeper = GameObject::create("Keeper");
  keeper->add_component<QuietRecorder>();
  app.world().dont_destroy_on_load(keeper);
  app.step();
  take_log();

  app.world().load_scene(1);
  EXPECT_EQ(app.world().active_scene_index(), 0);
  EXPECT_NE(GameObject::find("MenuThing"), nullptr);
  EXPECT_TRUE(take_log().empty());
  app.step();
  EXPECT_EQ(app.world().active_scene_index(), 1);
  EXPECT_EQ(app.world().scene_name(1), "Town");
  EXPECT_EQ(app.world().build_index_of("Town"), 1);
  EXPECT_EQ(app.world().build_index_of("Nowhere"), -1);
  // The old scene is torn down before the new one is built, and the new object starts in that same
  // frame. Keeper has a recorder too, so the lack of Keeper lines shows that a load neither
  // disables nor re-enables a survivor.
  EXPECT_EQ(take_log(), (Lines{"MenuThing.disable", "MenuThing.destroy", "TownThing.awake", "TownThing.enable",
                               "TownThing.start"}));
  EXPECT_EQ(GameObject::find("MenuThing"), nullptr);
  EXPECT_EQ(GameObject::find("Keeper"), keeper);
  EXPECT_EQ(keeper->scene_index(), -1);
}

TEST(Scene, AnUnknownBuildIndexLoadsNothing) {
  Application app;
  register_two_scenes(app.world());
  app.world().load_scene_now(0);
  // Only 0 and 1 are registered, so the request must come to nothing without first tearing down
  // the current scene.
  app.world().load_scene(7);
  app.step();
  EXPECT_EQ(app.world().active_scene_index(), 0);
  EXPECT_NE(GameObject::find("MenuThing"), nullptr);
}

TEST(Scene, ABackgroundLoadHoldsAtExactlyNinetyPercentUntilActivationIsAllowed) {
  Application app;
  register_two_scenes(app.world());
  app.world().load_scene_now(0);
  app.world().async_load_frames = 10;
  auto op = app.world().load_scene_async(1);
  op->set_allow_scene_activation(false);
  float last = 0;
  for (int i = 0; i < 5; ++i) {
    app.step();
    EXPECT_GE(op->progress(), last);
    last = op->progress();
  }
  EXPECT_GT(last, 0.0f);
  EXPECT_LT(last, 0.9f);
  // A hundred frames is ten times the load's length, so only the withheld permission can be
  // keeping it back. The comparison below is exact: progress has to be that very float, not a sum
  // that lands near it.
  app.step_frames(100);
  EXPECT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->is_done());
  EXPECT_EQ(app.world().active_scene_index(), 0);

  op->set_allow_scene_activation(true);
  app.step();
  EXPECT_TRUE(op->is_done());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(app.world().active_scene_index(), 1);
  EXPECT_NE(GameObject::find("TownThing"), nullptr);
}

TEST(Scene, ADestroyQueuedForASurvivorIsStillCarriedOutAcrossALoad) {
  Application app;
  register_two_scenes(app.world());
  app.world().load_scene_now(0);
  auto* keeper = GameObject::create("Keeper");
  auto* doomed = keeper->add_component<QuietRecorder>();
  app.world().dont_destroy_on_load(keeper);
  Handle<QuietRecorder> h(doomed);
  // destroy only queues the component, and the load comes before the queue is worked off. Were the
  // queue thrown away with the old scene, the recorder would stay on Keeper for good.
  destroy(doomed);
  app.world().load_scene_now(1);  // a load from inside the frame, before its removals
  app.step();
  EXPECT_FALSE(h);
  EXPECT_TRUE(keeper->components().empty());
}

struct Score {
  int value = 0;
};

// The inner block ends the first application before the second is made. Within the first the value
// outlasts two loads; the second gets a newly made Score with its default 0.
TEST(Scene, ProcessWideStateLivesInTheApplicationAndStartsFreshWithEach) {
  {
    Application app;
    app.global<Score>().value = 5;
    register_two_scenes(app.world());
    app.world().load_scene_now(0);
    app.world().load_scene_now(1);
    EXPECT_EQ(app.global<Score>().value, 5);
  }
  Application app;
  EXPECT_EQ(app.global<Score>().value, 0);
  EXPECT_EQ(&app.global<Score>(), &app.global<Score>());
}

TEST(Scene, ASurvivorSwitchedOnByTheNextScenesBuilderWakesWithThatScene) {
  Application app;
  auto* keeper = GameObject::create("Keeper");
  keeper->add_component<QuietRecorder>();
  auto* later = keeper->add_component<QuietRecorder>();
  later->set_enabled(false);
  app.world().dont_destroy_on_load(keeper);
  // Both components were added while Keeper was active, so they have woken already and no awake
  // line is expected after the load. No frame has run yet, so their starts are still due.
  keeper->set_active(false);
  Handle<GameObject> hk(keeper);
  Handle<QuietRecorder> hl(later);
  app.world().register_scene(1, "Town", [hk, hl] {
    core_test::note("building");
    hk->set_active(true);
    hl->set_enabled(true);
    core_test::note("built");
  });
  take_log();
  app.world().load_scene_now(1);
  // Switching on inside the builder is held back until the builder has returned, so both enable
  // lines follow "built". They look alike because the recorder writes the object's name, not the
  // component's.
  EXPECT_EQ(take_log(), (Lines{"building", "built", "Keeper.enable", "Keeper.enable"}));
  app.step();
  EXPECT_EQ(take_log(), (Lines{"Keeper.start", "Keeper.start"}));
}

// Background loads run one after another: a second one waits behind a held first and
// only begins once the first has opened. An immediate load drops those still queued.
TEST(Scene, BackgroundLoadsQueueBehindAHeldOneAndAnImmediateLoadDropsThem) {
  Application app;
  std::vector<std::string> said;
  app.transcript_sink = [&](const std::string& l) { said.push_back(l); };
  register_two_scenes(app.world());
  app.world().register_scene(2, "Shop", [] { GameObject::create("ShopThing"); });
  app.world().load_scene_now(0);
  app.world().async_load_frames = 4;
  auto first = app.world().load_scene_async(1);
  first->set_allow_scene_activation(false);
  auto second = app.world().load_scene_async(2);
  EXPECT_EQ(app.world().background_loads().size(), 2u);
  app.step_frames(20);
  EXPECT_EQ(first->progress(), 0.9f);
  EXPECT_EQ(second->progress(), 0.0f);
  EXPECT_EQ(app.world().active_scene_index(), 0);
  EXPECT_EQ(said, (Lines{"loading: Town (1) in the background", "loading: Shop (2) in the background, behind 1 earlier load(s)",
                         "loading: Town at 0.9, held until the game lets it open"}));

  first->set_allow_scene_activation(true);
  app.step();
  EXPECT_TRUE(first->is_done());
  EXPECT_EQ(app.world().active_scene_index(), 1);
  // The frame that opened Town does not count towards Shop. Shop's four frames begin after it:
  // three steps leave Town active and the fourth opens Shop.
  app.step_frames(3);
  EXPECT_EQ(app.world().active_scene_index(), 1);
  app.step();
  EXPECT_TRUE(second->is_done());
  EXPECT_EQ(app.world().active_scene_index(), 2);

  auto dropped = app.world().load_scene_async(0);
  dropped->set_allow_scene_activation(false);
  app.step();
  app.world().load_scene(1);
  app.step();
  EXPECT_EQ(app.world().active_scene_index(), 1);
  EXPECT_EQ(app.world().background_loads().size(), 0u);
  // The caller's op outlives the dropped load, and allowing activation now must not bring that
  // load back.
  dropped->set_allow_scene_activation(true);
  app.step_frames(10);
  EXPECT_FALSE(dropped->is_done());
  EXPECT_EQ(app.world().active_scene_index(), 1);
}

TEST(Scene, ABackgroundLoadOfAnUnknownSceneNeitherFinishesNorHoldsUpLaterLoads) {
  Application app;
  register_two_scenes(app.world());
  app.world().load_scene_now(0);
  app.world().async_load_frames = 2;
  auto nothing = app.world().load_scene_async(9);
  auto town = app.world().load_scene_async(1);
  // Town needs two frames, so it could not be done after three if the unknown load kept its place
  // in the queue. The unknown one never reports done, so code must not wait for that.
  app.step_frames(3);
  EXPECT_FALSE(nothing->is_done());
  EXPECT_TRUE(town->is_done());
  EXPECT_EQ(app.world().active_scene_index(), 1);
}
