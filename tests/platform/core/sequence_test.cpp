// Timed sequences (coroutines) owned by components.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "recorder.h"

using namespace engine;
using core_test::note;
using core_test::take_log;
using Lines = std::vector<std::string>;

std::string at() { return "@" + std::to_string(frame_count()); }

struct Runner : Component {
  bool flag = false;
  Sequence kept;

  Sequence Waits() {
    note("begin" + at());
    co_await wait_seconds(0);
    note("zero" + at());
    co_await next_frame();
    note("next" + at());
    co_await wait_seconds(0.25);
    note("quarter" + at());
    co_await wait_until([this] { return flag; });
    note("flag" + at());
  }
  // The wait comes before the line, so n steps take n seconds. The counter lives in the coroutine,
  // so a kept run that is stopped and started again goes on counting from where it was.
  Sequence Steps(int n) {
    for (int i = 1; i <= n; ++i) {
      co_await wait_seconds(1);
      note("step" + std::to_string(i));
    }
  }
  Sequence HideSelfThenWait() {
    note("hide");
    // This runs inside start_coroutine, before the first wait. The body still goes on to the
    // co_await below, since a coroutine can only be suspended at such a point.
    game_object().set_active(false);
    co_await wait_seconds(0.1);
    note("after hide");
  }
  Sequence WaitThenHide() {
    co_await next_frame();
    note("hide");
    game_object().set_active(false);
    co_await wait_seconds(0.1);
    note("after hide");
  }
  Sequence Tagged(int i) {
    co_await wait_seconds(1);
    note("tag" + std::to_string(i));
  }
  Sequence Inner() {
    co_await wait_seconds(0.5);
    note("inner" + at());
  }
  Sequence Outer() {
    note("outer");
    co_await Inner();
    note("outer resumes" + at());
  }
};

TEST(Sequence, WaitsRunInGameTimeAndEndAtTheEarliestOnTheNextFrame) {
  Application app;
  auto* r = GameObject::create("R")->add_component<Runner>();
  r->start_coroutine(r->Waits());
  EXPECT_EQ(take_log(), (Lines{"begin@0"}));
  app.step();
  EXPECT_EQ(take_log(), (Lines{"zero@1"}));
  app.step();
  EXPECT_EQ(take_log(), (Lines{"next@2"}));
  set_time_scale(0);
  app.step_frames(60);
  EXPECT_TRUE(take_log().empty());
  set_time_scale(1);
  app.step_frames(15);
  // Frames still count at time scale 0 but the wait does not advance: frame 2 plus 60 frozen
  // frames is 62, and the 0.25 seconds then take 15 more, which gives 77.
  EXPECT_EQ(take_log(), (Lines{"quarter@77"}));
  app.step_frames(5);
  r->flag = true;
  EXPECT_TRUE(take_log().empty());
  app.step();
  EXPECT_EQ(take_log(), (Lines{"flag@83"}));
}

TEST(Sequence, AwaitingASequenceRunsItToItsEnd) {
  Application app;
  auto* r = GameObject::create("R")->add_component<Runner>();
  r->start_coroutine(r->Outer());
  app.step_seconds(1);
  // Half a second is 30 frames, and Outer goes on in the very frame Inner ends, losing none to the
  // hand-over.
  EXPECT_EQ(take_log(), (Lines{"outer", "inner@30", "outer resumes@30"}));
}

TEST(Sequence, DeactivationStopsItForGood) {
  Application app;
  auto* go = GameObject::create("R");
  auto* r = go->add_component<Runner>();
  r->start_coroutine(r->Steps(5));
  app.step_seconds(1);
  EXPECT_EQ(take_log(), (Lines{"step1"}));
  // No frame runs between off and on, so the sequence has to end at the deactivation itself, not
  // at a check made in the next frame.
  go->set_active(false);
  go->set_active(true);
  app.step_seconds(3);
  EXPECT_TRUE(take_log().empty());
  // Starting one on an inactive object does nothing.
  go->set_active(false);
  EXPECT_FALSE(r->start_coroutine(r->Steps(1)));
  go->set_active(true);
  app.step_seconds(2);
  EXPECT_TRUE(take_log().empty());
}

TEST(Sequence, DeactivatingItsObjectFromInsideItStopsIt) {
  Application app;
  auto* go = GameObject::create("R");
  auto* r = go->add_component<Runner>();
  r->start_coroutine(r->HideSelfThenWait());
  go->set_active(true);
  app.step_seconds(1);
  EXPECT_EQ(take_log(), (Lines{"hide"}));

  // The same while the frame runs it.
  r->start_coroutine(r->WaitThenHide());
  app.step();
  EXPECT_FALSE(go->active_in_hierarchy());
  go->set_active(true);
  app.step_seconds(1);
  EXPECT_EQ(take_log(), (Lines{"hide"}));

  // A kept one stops there too, and can be resumed later.
  r->kept = r->WaitThenHide();
  r->start_coroutine(r->kept);
  app.step();
  go->set_active(true);
  app.step_seconds(1);
  EXPECT_EQ(take_log(), (Lines{"hide"}));
  // The interrupted wait counts as over, so the last line is written inside this call, without a
  // step.
  r->start_coroutine(r->kept);
  EXPECT_EQ(take_log(), (Lines{"after hide"}));
  EXPECT_TRUE(r->kept.done());
}

TEST(Sequence, AKeptSequenceStopsInPlaceResumesAndOnceFinishedEndsAtOnce) {
  Application app;
  auto* r = GameObject::create("R")->add_component<Runner>();
  r->kept = r->Steps(3);
  r->start_coroutine(r->kept);
  app.step_seconds(1);
  EXPECT_EQ(take_log(), (Lines{"step1"}));
  r->stop_coroutine(r->kept);
  app.step_seconds(5);
  EXPECT_TRUE(take_log().empty());
  EXPECT_FALSE(r->kept.done());

  // Started again it picks up where it stood (its interrupted wait is over at once).
  r->start_coroutine(r->kept);
  EXPECT_EQ(take_log(), (Lines{"step2"}));
  app.step_seconds(1);
  EXPECT_EQ(take_log(), (Lines{"step3"}));
  EXPECT_TRUE(r->kept.done());

  r->start_coroutine(r->kept);
  app.step_seconds(3);
  EXPECT_TRUE(take_log().empty());
}

TEST(Sequence, AKeptSequenceStoppedByDeactivationResumesWhenStartedAgain) {
  Application app;
  auto* go = GameObject::create("R");
  auto* r = go->add_component<Runner>();
  r->kept = r->Steps(3);
  r->start_coroutine(r->kept);
  app.step_seconds(1);
  go->set_active(false);
  go->set_active(true);
  app.step_seconds(2);
  EXPECT_EQ(take_log(), (Lines{"step1"}));
  r->start_coroutine(r->kept);
  app.step_seconds(1);
  // The start call itself writes step2, as the broken-off wait is not waited out again; step3
  // takes the second that follows.
  EXPECT_EQ(take_log(), (Lines{"step2", "step3"}));
}

TEST(Sequence, DisablingTheComponentLeavesItRunning) {
  Application app;
  auto* r = GameObject::create("R")->add_component<Runner>();
  r->start_coroutine(r->Steps(2));
  // Unlike deactivating the object, disabling the component does not end its sequences.
  r->set_enabled(false);
  app.step_seconds(2);
  EXPECT_EQ(take_log(), (Lines{"step1", "step2"}));
}

TEST(Sequence, StopAllAndStopByIdEndThem) {
  Application app;
  auto* r = GameObject::create("R")->add_component<Runner>();
  SequenceId a = r->start_coroutine(r->Steps(3));
  r->start_coroutine(r->Steps(3));
  r->stop_coroutine(a);
  app.step_seconds(1);
  // Both runs write the same text, so a single step1 shows that one was stopped and the other was
  // not.
  EXPECT_EQ(take_log(), (Lines{"step1"}));
  r->stop_all_coroutines();
  app.step_seconds(3);
  EXPECT_TRUE(take_log().empty());
}

// Many started and stopped in one frame, as a label's turn is on every outline of a
// town's load: each stop by id takes its own, the stopped ones wait for the next pass,
// and an id that ended or is unknown stops nothing.
TEST(Sequence, StopByIdTakesItsOwnAmongManyStoppedInTheSameFrame) {
  Application app;
  auto* r = GameObject::create("R")->add_component<Runner>();
  std::vector<SequenceId> ids;
  for (int i = 0; i < 40; ++i) ids.push_back(r->start_coroutine(r->Tagged(i)));
  // Stops the 20 odd-numbered ones, last started first. The 20 even ones must then finish in the
  // order they were started.
  for (int i = 39; i >= 0; i -= 2) r->stop_coroutine(ids[static_cast<size_t>(i)]);
  r->stop_coroutine(ids[1]);
  r->stop_coroutine(SequenceId{});
  app.step_seconds(1.1);
  Lines even;
  for (int i = 0; i < 40; i += 2) even.push_back("tag" + std::to_string(i));
  EXPECT_EQ(take_log(), even);

  SequenceId later = r->start_coroutine(r->Tagged(99));
  // Every old id has ended or been stopped by now. If one had been handed out again for the new
  // sequence, this loop would stop it and tag99 would be missing.
  for (SequenceId old : ids) r->stop_coroutine(old);
  app.step_seconds(1.1);
  EXPECT_EQ(take_log(), (Lines{"tag99"}));
  r->stop_coroutine(later);
}

TEST(Sequence, ClosingTheApplicationWithSequencesRunningIsSafe) {
  // Held by pointer so that the test chooses when the application closes. After 1.5 seconds both
  // sequences stand in their second wait, and one of them is also held by the component being torn
  // down. The reset leaves r dangling, so nothing may use it afterwards.
  auto app = std::make_unique<Application>();
  auto* r = GameObject::create("R")->add_component<Runner>();
  r->kept = r->Steps(5);
  r->start_coroutine(r->kept);
  r->start_coroutine(r->Steps(5));
  r->invoke("Nothing", 1);
  app->step_seconds(1.5);
  app.reset();
  EXPECT_FALSE(Application::exists());
}
