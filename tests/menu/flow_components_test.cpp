// The loader that opens the town after its clip, the typewriter label and the trail
// that follows a UI element.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "menu/TrailMove.h"
#include "menu/loadScene.h"
#include "menu/typeWiter.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/video_player.h"
#include "platform/ui/ui.h"
#include "scenes/scenes.h"
#include "support/game_fixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr int kLoader = 0;
constexpr int kTown = 1;

// A loader scene with its clip, and a town that it opens.
struct Loader {
  Loader(double clip_length, bool looping) {
    app.world().register_scene(kLoader, "Loader", [clip_length, looping] {
      GameObject* screen = GameObject::create("Intro");
      auto* vp = screen->add_component<engine::VideoPlayer>();
      vp->length = clip_length;
      vp->is_looping = looping;
      // Starts the clip with the scene, so clip time and game time run together and the cases
      // below can state both on one clock.
      vp->play_on_awake = true;
      screen->add_component<loadScene>()->videoPlayer = vp;
    });
    app.world().register_scene(kTown, "Town", [] { GameObject::create("Town"); });
    app.world().load_scene_now(kLoader);
  }
  loadScene* loader() { return engine::World::current().find_object_of_type<loadScene>(); }
  bool town() { return app.world().active_scene_index() == kTown; }
  // Steps until the town opens or `seconds` have passed; the time it opened, or -1.
  double RunUntilTown(double seconds) {
    const double end = app.time().time() + seconds;
    while (app.time().time() < end) {
      app.step();
      if (town()) return app.time().time();
    }
    // Fails the caller's lower bound, so a town that stays shut is reported as a failure.
    return -1;
  }
  engine::Application app;
};

}  // namespace

TEST(LoadScene, TheTownOpensOnlyOnceTheClipHasEndedAndTheLoadIsHeldTillThen) {
  const struct {
    const char* name;
    double clip;
    bool looping;
    double opens_after;  // game time the town opens at the earliest
    double opens_before;
  } cases[] = {
      // The load begins at 1 s and is held at 0.9 until the clip ends at 4 s.
      {"a long clip", 4, false, 4, 4.05},
      // The clip ends at 1.2 s, while the load climbs: it opens once the load is done.
      {"a clip ending while loading", 1.2, false, 1.45, 1.6},
      // Ends at 0.6 s (no load yet: ignored) and again at 1.2 s: that end lets it through.
      {"a looping short clip", 0.6, true, 1.45, 1.6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Loader l(c.clip, c.looping);
    l.app.step();
    ASSERT_NE(l.loader(), nullptr);
    EXPECT_EQ(l.loader()->load(), nullptr);
    // Checks every frame up to just short of the earliest time. For the long clip that is 3.98 s;
    // RunUntilTown then has to report an opening between 3.98 and 4.05 s. The 0.02 s allows for
    // whole frames.
    while (l.app.time().time() < c.opens_after - 0.02) {
      l.app.step();
      ASSERT_FALSE(l.town()) << "opened at " << l.app.time().time();
    }
    const double opened = l.RunUntilTown(1);
    EXPECT_GE(opened, c.opens_after - 0.02);
    EXPECT_LE(opened, c.opens_before);
  }
}

TEST(LoadScene, AClipThatEndsOnceBeforeTheLoadBeginsIsIgnored) {
  // Ends at 0.5 s, half a second before the load begins, and does not loop, so no later end comes
  // to release the load as in the looping case above.
  Loader l(0.5, false);
  l.app.step();
  l.app.step_seconds(1.2);
  ASSERT_NE(l.loader(), nullptr);
  ASSERT_NE(l.loader()->load(), nullptr);
  l.app.step_seconds(2);
  EXPECT_FALSE(l.town());
  // 0.9 is where progress stops while scene activation is withheld; the 2 s just run were ample
  // for the climb, as the shorter cases above finish by 1.6 s.
  EXPECT_NEAR(l.loader()->load()->progress(), 0.9f, 1e-6f);
  EXPECT_FALSE(l.loader()->load()->allow_scene_activation());
}

namespace {

struct Label {
  explicit Label(std::string shown) {
    app.world().register_scene(0, "Card", [this, shown] {
      GameObject* card = GameObject::create("Card");
      card->add_component<engine::Canvas>();
      GameObject* label_go = GameObject::create("Story", card);
      label = label_go->add_component<engine::Text>();
      // The writer takes the text to type from the label itself, so it must be there before the
      // scene load enables the writer, which blanks it.
      label->set_text(shown);
      ok = GameObject::create("Ok", card);
      ok->set_active(false);
      writer = label_go->add_component<typeWiter>();
      writer->textReal = label;
      writer->okBtn = ok;
    });
    app.world().load_scene_now(0);
  }
  engine::Application app;
  engine::Text* label = nullptr;
  GameObject* ok = nullptr;
  typeWiter* writer = nullptr;
};

}  // namespace

TEST(TypeWiter, OneCharacterAFrameThenTheOkObject) {
  Label l("Go!");
  EXPECT_EQ(l.label->text(), "") << "cleared when enabled";
  std::vector<std::string> seen;
  // Three frames type, the fourth shows Ok, and the fifth checks that nothing changes after that.
  for (int f = 0; f < 5; ++f) {
    l.app.step();
    seen.push_back(l.label->text() + (l.ok->active_self() ? "|ok" : ""));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"G", "Go", "Go!", "Go!|ok", "Go!|ok"}));
}

TEST(TypeWiter, StandsStillAtTimeScaleZeroAndKeepsCharactersWhole) {
  // The literal is split before the last letter because a hex escape would take the a as one more
  // digit.
  Label l("\xC3\xA9\xF0\x9F\x98\x80" "a");  // e acute, an emoji (two 16-bit units), a
  l.app.step();
  EXPECT_EQ(l.label->text(), "\xC3\xA9");
  l.app.time().set_time_scale(0);
  l.app.step_frames(10);
  EXPECT_EQ(l.label->text(), "\xC3\xA9");
  l.app.time().set_time_scale(1);
  // Typing goes by 16-bit units, one a frame. Half of the emoji's pair cannot be shown, so this
  // frame looks idle and the next one adds the whole character.
  l.app.step();
  EXPECT_EQ(l.label->text(), "\xC3\xA9") << "the emoji's first unit";
  l.app.step();
  EXPECT_EQ(l.label->text(), "\xC3\xA9\xF0\x9F\x98\x80");
  l.app.step();
  EXPECT_EQ(l.label->text(), "\xC3\xA9\xF0\x9F\x98\x80" "a");
  EXPECT_FALSE(l.ok->active_self());
  l.app.step();
  EXPECT_TRUE(l.ok->active_self());
}

TEST(TypeWiter, AnEmptyLabelShowsOkAtOnceAndAReenabledOneDoesNotTypeAgain) {
  Label empty("");
  empty.app.step();
  EXPECT_TRUE(empty.ok->active_self());

  Label l("Hi");
  l.app.step_frames(4);
  EXPECT_EQ(l.label->text(), "Hi");
  l.writer->set_enabled(false);
  // Enabling blanks the label again but does not restart the typing, so the label stays empty from
  // here on.
  l.writer->set_enabled(true);
  EXPECT_EQ(l.label->text(), "");
  l.app.step_frames(5);
  EXPECT_EQ(l.label->text(), "") << "the typing ran once in the component's life";
}

namespace {

struct Trail {
  Trail() {
    app.world().register_scene(0, "Menu", [this] {
      GameObject* canvas = GameObject::create("Canvas");
      canvas->add_component<engine::Canvas>();
      target = GameObject::create("Star", canvas);
      target->add_component<engine::Image>();
      // The z of 7 tells the two modes apart: following on screen gives z 0, following in the
      // world keeps 7.
      target->transform().set_position(Vec3(300, 200, 7));
      GameObject* line = GameObject::create("Trail");
      trail = line->add_component<engine::TrailRenderer>();
      follow = line->add_component<TrailMove>();
      follow->_trailRenderer = trail;
      follow->_targetObj = target;
    });
    app.world().load_scene_now(0);
  }
  Vec3 at() const { return trail->transform().position(); }
  engine::Application app;
  GameObject* target = nullptr;
  engine::TrailRenderer* trail = nullptr;
  TrailMove* follow = nullptr;
};

}  // namespace

TEST(TrailMove, FollowsTheElementOnScreenOrInTheWorldAndStaysWhenItIsHidden) {
  Trail t;
  t.app.step();
  // Without a main camera the element's x and y are the screen point of an overlay.
  EXPECT_EQ(t.at(), Vec3(300, 200, 0));

  t.follow->isFollowUI = false;
  t.app.step();
  EXPECT_EQ(t.at(), Vec3(300, 200, 7)) << "the world position as it is, z included";

  // Through the main camera, onto the element's own plane, then flattened to z = 0.
  t.follow->isFollowUI = true;
  GameObject* eye = GameObject::create("Main");
  // The tag makes this the main camera, which switches TrailMove from raw screen coordinates to
  // projection.
  eye->set_tag("MainCamera");
  eye->add_component<engine::Camera>();
  // A camera at the origin sees the screen centre straight ahead, so the point on the plane z = 50
  // has x and y 0.
  t.target->transform().set_position(Vec3(960, 540, 50));  // the centre of the screen
  t.app.step();
  EXPECT_NEAR(t.at().x, 0, 1e-3f);
  EXPECT_NEAR(t.at().y, 0, 1e-3f);
  EXPECT_EQ(t.at().z, 0);

  // Hidden before it moves, so no frame sees it shown at the new place. Following it would push x
  // well above 0.
  t.target->set_active(false);
  t.target->transform().set_position(Vec3(1200, 540, 50));
  t.app.step();
  EXPECT_NEAR(t.at().x, 0, 1e-3f);
  EXPECT_GT(t.trail->position_count(), 1);
}

TEST(TrailRenderer, KeepsThePointsItsObjectPassedForItsTime) {
  engine::Application app;
  app.world().register_scene(0, "S", [] { GameObject::create("Line")->add_component<engine::TrailRenderer>()->time = 0.5f; });
  app.world().load_scene_now(0);
  auto* trail = app.world().find_object_of_type<engine::TrailRenderer>();
  app.step();
  EXPECT_EQ(trail->position_count(), 1);
  // 0.05 is under the least distance from the last point, so no point is laid; the later move to x
  // = 1 is far enough.
  trail->transform().set_position(Vec3(0.05f, 0, 0));
  app.step();
  EXPECT_EQ(trail->position_count(), 1) << "closer than the least distance";
  trail->transform().set_position(Vec3(1, 0, 0));
  app.step();
  EXPECT_EQ(trail->position_count(), 2);
  // Both points are older than 0.5 s by now, yet the count falls to 1, not 0: the point at the
  // object's present place remains.
  app.step_seconds(0.6);
  ASSERT_EQ(trail->position_count(), 1);
  EXPECT_EQ(trail->points()[0].position, Vec3(1, 0, 0));
}

TEST(LoadScene, TheGamesLoadingScreenOpensTheTownAfterItsIntroClip) {
  support::Game game;
  game.app().world().load_scene_now(kLoaderSceneIndex);
  game.app().step();
  // Brackets the opening near 3 s: still the loader after 2.9 s, and the town 0.2 s later.
  game.run_for(2.9);
  EXPECT_EQ(game.app().world().active_scene_index(), kLoaderSceneIndex);
  game.run_for(0.2);
  EXPECT_EQ(game.app().world().active_scene_index(), kTownSceneIndex);
  EXPECT_NE(LevelManager::Instance(), nullptr);
}
