// The order in which the frame calls component hooks.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "recorder.h"

using namespace engine;
using core_test::note;
using core_test::QuietRecorder;
using core_test::Recorder;
using core_test::take_log;
using Lines = std::vector<std::string>;

// Both the scene's objects and the hooks run inside `step()`: "built" leads the log because
// components added by the builder wait until it returns, instead of waking inside `add_component`.
TEST(Lifecycle, SceneLoadRunsEveryCreationAndEnableHookBeforeAnyStart) {
  Application app;
  app.world().register_scene(0, "Town", [] {
    auto* a = GameObject::create("A");
    a->add_component<QuietRecorder>();
    auto* b = GameObject::create("B", a);
    b->add_component<QuietRecorder>();
    auto* hidden = GameObject::create("Hidden");
    hidden->add_component<QuietRecorder>();
    // Switched off while the builder is still running, so its component has not woken yet and
    // leaves no awake, enable or disable line.
    hidden->set_active(false);
    note("built");
  });
  app.world().load_scene(0);
  app.step();
  EXPECT_EQ(take_log(), (Lines{"built", "A.awake", "A.enable", "B.awake", "B.enable", "A.start", "B.start"}));
  EXPECT_EQ(app.world().active_scene_index(), 0);

  // The hidden object wakes when it is first shown, and starts on the next frame.
  EXPECT_EQ(GameObject::find("Hidden"), nullptr);
  // `find` passes over inactive objects, so the object is taken by creation order: A is 0, B is 1,
  // Hidden is 2. Creating another object earlier in the builder would shift this index.
  auto* hidden = app.world().objects()[2].get();
  hidden->set_active(true);
  // `take_log` also empties the log, so each expectation covers just what happened since the one
  // before it.
  EXPECT_EQ(take_log(), (Lines{"Hidden.awake", "Hidden.enable"}));
  app.step();
  EXPECT_EQ(take_log(), (Lines{"Hidden.start"}));
}

TEST(Lifecycle, ReactivationRunsEnableAndDisableButNeverAwakeOrStartAgain) {
  Application app;
  auto* go = GameObject::create("P");
  go->add_component<Recorder>();
  // Outside a scene load there is no builder to wait for: awake and enable run within
  // `add_component`, before any frame.
  EXPECT_EQ(take_log(), (Lines{"P.awake", "P.enable"}));
  app.step();
  EXPECT_EQ(take_log(), (Lines{"P.start", "P.update", "P.late"}));

  go->set_active(false);
  EXPECT_EQ(take_log(), (Lines{"P.disable"}));
  app.step();
  EXPECT_TRUE(take_log().empty());

  go->set_active(true);
  EXPECT_EQ(take_log(), (Lines{"P.enable"}));
  app.step();
  EXPECT_EQ(take_log(), (Lines{"P.update", "P.late"}));
}

TEST(Lifecycle, HidingAParentDisablesTheEnabledComponentsBelowIt) {
  Application app;
  auto* root = GameObject::create("Root");
  auto* kid = GameObject::create("Kid", root);
  auto* off = GameObject::create("Off", kid);
  kid->add_component<QuietRecorder>();
  // Disabled by its own flag, so neither hiding nor showing Root gives this component a line,
  // although its object changes state along with Kid.
  off->add_component<QuietRecorder>()->set_enabled(false);
  take_log();

  root->set_active(false);
  EXPECT_EQ(take_log(), (Lines{"Kid.disable"}));
  // Hiding an ancestor leaves the object's own flag alone. That flag is what lets Kid come back
  // when Root is shown again.
  EXPECT_TRUE(kid->active_self());
  EXPECT_FALSE(kid->active_in_hierarchy());

  root->set_active(true);
  EXPECT_EQ(take_log(), (Lines{"Kid.enable"}));
}

// Its disable hook rearranges its parent's children while the parent's walk is on.
struct Meddler : Component {
  GameObject* gone = nullptr;   // destroyed at once
  GameObject* moved = nullptr;  // taken to another, active root
  GameObject* newcomer_parent = nullptr;
  // `moved` is dereferenced without a check, so it must point to a living object whenever this
  // hook runs. These are plain pointers, which do not notice when their object is destroyed.
  void on_disable() override {
    note(name() + ".disable");
    World::current().destroy_immediate(gone);
    moved->transform().set_parent(nullptr);
    GameObject::create("New", newcomer_parent)->add_component<QuietRecorder>();
  }
};

TEST(Lifecycle, HooksThatRearrangeTheChildrenDuringAWalkLeaveTheRestOfTheWalkSound) {
  Application app;
  auto* root = GameObject::create("Root");
  auto* a = GameObject::create("A", root);
  auto* b = GameObject::create("B", root);
  auto* b1 = GameObject::create("B1", b);
  auto* c = GameObject::create("C", root);
  auto* d = GameObject::create("D", root);
  // A is left out, so its one line comes from Meddler, which has no enable hook. That is why no
  // "A.enable" is expected when Root comes back.
  for (auto* go : {b, b1, c, d}) go->add_component<QuietRecorder>();
  auto* m = a->add_component<Meddler>();
  m->gone = c;
  m->moved = d;
  m->newcomer_parent = root;
  take_log();

  // B and its child are walked after A's hook; C went with the hook (its own disable
  // then its destroy), D left for an active root before its turn, so it stays on
  // throughout, and the newcomer was made switched off.
  root->set_active(false);
  EXPECT_EQ(take_log(), (Lines{"A.disable", "C.disable", "C.destroy", "B.disable", "B1.disable"}));
  EXPECT_TRUE(d->active_in_hierarchy());
  // Four children, less C (destroyed) and D (moved out), plus the newcomer: A, B, New. The
  // newcomer is therefore at index 2, and the count is asserted first because the next line relies
  // on it.
  ASSERT_EQ(root->transform().child_count(), 3);
  EXPECT_FALSE(root->transform().get_child(2)->game_object().active_in_hierarchy());

  // C no longer exists and D has already been moved, so the fields are pointed away from them. If
  // the disable hook runs again, it then finds a living object to move and no stale pointer to
  // destroy.
  m->moved = GameObject::create("Spare");
  m->gone = nullptr;
  m->newcomer_parent = nullptr;
  // New was created under a switched-off root, so this is its first activation and it gets awake
  // as well as enable. B and B1 have woken before and get enable alone.
  root->set_active(true);
  EXPECT_EQ(take_log(), (Lines{"B.enable", "B1.enable", "New.awake", "New.enable"}));
}

TEST(Lifecycle, StartRunsOnceJustBeforeTheFirstUpdateOfAnEnabledComponent) {
  Application app;
  auto* go = GameObject::create("P");
  auto* r = go->add_component<Recorder>();
  r->set_enabled(false);
  take_log();
  app.step_frames(2);
  EXPECT_TRUE(take_log().empty());  // disabled before its first frame: no start yet
  // The enable line comes from this call, while the start that was held back through two frames
  // runs in the next step, directly ahead of the first update.
  r->set_enabled(true);
  app.step();
  EXPECT_EQ(take_log(), (Lines{"P.enable", "P.start", "P.update", "P.late"}));
}

struct Early : Component {
  // Lower values run earlier. Plain declares no such constant and its components land between -10
  // and 10.
  static constexpr int kExecutionOrder = -10;
  void start() override { note(name() + ".start"); }
  void update() override { note(name() + ".update"); }
};
struct Late : Component {
  static constexpr int kExecutionOrder = 10;
  void start() override { note(name() + ".start"); }
  void update() override { note(name() + ".update"); }
};
struct Plain : Component {
  void start() override { note(name() + ".start"); }
  void update() override { note(name() + ".update"); }
};

TEST(Lifecycle, ExecutionOrderThenCreationOrderOrdersStartAndUpdate) {
  Application app;
  GameObject::create("L1")->add_component<Late>();
  GameObject::create("P1")->add_component<Plain>();
  GameObject::create("E1")->add_component<Early>();
  GameObject::create("P2")->add_component<Plain>();
  GameObject::create("E2")->add_component<Early>();
  // Creation order is L1, P1, E1, P2, E2. Sorting by execution order gives the E, P and L groups,
  // and within a group the older component goes first. Every start is done before the first
  // update.
  app.step();
  EXPECT_EQ(take_log(), (Lines{"E1.start", "E2.start", "P1.start", "P2.start", "L1.start", "E1.update", "E2.update",
                               "P1.update", "P2.update", "L1.update"}));
}

// Adds a Recorder to its own object during its first update.
struct Spawner : Component {
  bool done = false;
  void update() override {
    if (done) return;
    // Set before the new object is made, so that later updates return early and one object is
    // spawned however many frames run.
    done = true;
    note("spawn");
    GameObject::create("New")->add_component<Recorder>();
  }
};

TEST(Lifecycle, AComponentAddedDuringUpdateWakesAtOnceAndStartsNextFrame) {
  Application app;
  GameObject::create("S")->add_component<Spawner>();
  app.step();
  // The new Recorder gets no late line either in this frame: a component that has not started is
  // left out of the phases still to come.
  EXPECT_EQ(take_log(), (Lines{"spawn", "New.awake", "New.enable"}));
  app.step();
  EXPECT_EQ(take_log(), (Lines{"New.start", "New.update", "New.late"}));
}

// Its creation hook switches on a disabled component added after it.
struct Enabler : Component {
  Handle<Component> other;
  void awake() override {
    note("Enabler.awake");
    // When this runs, `other` has not had its own awake. Enabling it here has to wake it first,
    // and the scene's later turn for it must not repeat either hook.
    if (other) other->set_enabled(true);
  }
};

TEST(Lifecycle, AComponentSwitchedOnBeforeItsTurnStillWakesBeforeItIsEnabled) {
  Application app;
  app.world().register_scene(0, "S", [] {
    auto* go = GameObject::create("X");
    auto* e = go->add_component<Enabler>();
    auto* r = go->add_component<QuietRecorder>();
    r->set_enabled(false);
    // Linked after both components exist. This still precedes Enabler's awake, since hooks wait
    // for the builder to return.
    e->other = r;
  });
  app.world().load_scene_now(0);
  EXPECT_EQ(take_log(), (Lines{"Enabler.awake", "X.awake", "X.enable"}));
}

// Tries to switch its object back on from its own disable hook.
struct Stubborn : Component {
  void on_disable() override {
    note("disable");
    // Called while the object is still being switched off. Had it been honoured, an "enable" line
    // would appear between the two disable lines, and the Recorder added second could miss its own
    // disable.
    game_object().set_active(true);
  }
  void on_enable() override { note("enable"); }
};

TEST(Lifecycle, SwitchingAnObjectBackOnFromItsDisableHookIsRefused) {
  Application app;
  auto* go = GameObject::create("X");
  go->add_component<Stubborn>();
  auto* second = go->add_component<Recorder>();
  take_log();
  go->set_active(false);
  EXPECT_EQ(take_log(), (Lines{"disable", "X.disable"}));
  EXPECT_FALSE(go->active_in_hierarchy());
  // Switched on properly later, every component is back.
  go->set_active(true);
  EXPECT_EQ(take_log(), (Lines{"enable", "X.enable"}));
  app.step();
  EXPECT_TRUE(second->is_active_and_enabled());
  // No frame ran before the object was switched off, so the Recorder's start was still pending and
  // comes now, after the second enable.
  EXPECT_EQ(take_log(), (Lines{"X.start", "X.update", "X.late"}));
}

struct NoHooks : Component {};

TEST(Lifecycle, AComponentWithNoPerFrameHookIsNeverVisited) {
  Application app;
  NoHooks* idle = nullptr;
  // `idle` ends up at the last of the five. Its type overrides no hook, so it stands for the
  // others too.
  for (int i = 0; i < 5; ++i) idle = GameObject::create("N")->add_component<NoHooks>();
  GameObject::create("T")->add_component<core_test::Ticker>();
  app.step();
  // Six components exist, but Ticker alone is in the list: a frame costs nothing for a component
  // without per-frame hooks.
  EXPECT_EQ(app.world().update_list_size(), 1u);
  EXPECT_EQ(idle->phases(), 0u);
}

// Destroys a target, in its start or its update.
struct Killer : Component {
  Handle<Component> target;
  bool in_start = false;
  void start() override {
    note(name() + ".start");
    // `destroy` is deferred: the victim's disable hook runs within the call, its destroy hook at
    // the end of the frame.
    if (in_start && target) destroy(target.get());
  }
  void update() override {
    note(name() + ".update");
    if (!in_start && target) destroy(target.get());
    // Cleared in either mode, so a later frame has no target left to destroy.
    target.reset();
  }
};

// Removes a target object at once from its start.
struct Remover : Component {
  Handle<GameObject> target;
  void start() override {
    note(name() + ".start");
    // Unlike `destroy`, this runs both the disable and the destroy hook before returning, so the
    // victim vanishes in the middle of the start phase.
    if (target) World::current().destroy_immediate(target.get());
  }
};

TEST(Lifecycle, AnObjectRemovedAtOnceFromAStartHookIsNotStartedAfterwards) {
  Application app;
  auto* remover = GameObject::create("R")->add_component<Remover>();
  auto* victim = GameObject::create("V");
  victim->add_component<Recorder>();
  // Comes after the victim in start order, to show that the phase carries on past the removed
  // entry without skipping the next one.
  GameObject::create("W")->add_component<Recorder>();
  remover->target = victim;
  take_log();
  app.step();
  EXPECT_EQ(take_log(), (Lines{"R.start", "V.disable", "V.destroy", "W.start", "W.update", "W.late"}));
  EXPECT_EQ(GameObject::find("V"), nullptr);
}

TEST(Lifecycle, AComponentDestroyedWhileAPhaseRunsGetsNoFurtherHooks) {
  Application app;
  auto* k1 = GameObject::create("K1")->add_component<Killer>();
  auto* victim1 = GameObject::create("V1")->add_component<Recorder>();
  auto* k2 = GameObject::create("K2")->add_component<Killer>();
  auto* victim2 = GameObject::create("V2")->add_component<Recorder>();
  k1->target = victim1;
  k1->in_start = true;
  k2->target = victim2;
  take_log();
  app.step();
  // V1 dies in K1's start, before its own; V2 starts, then dies in K2's update before its own.
  EXPECT_EQ(take_log(), (Lines{"K1.start", "V1.disable", "K2.start", "V2.start", "K1.update", "K2.update",
                               "V2.disable", "V1.destroy", "V2.destroy"}));
  // A second frame shows that nothing of the victims is left in the phases, and that the Killers'
  // starts are not repeated.
  app.step();
  EXPECT_EQ(take_log(), (Lines{"K1.update", "K2.update"}));
}
