// Deferred destroy and the handles that go missing with their target.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "recorder.h"

using namespace engine;
using core_test::note;
using core_test::QuietRecorder;
using core_test::take_log;
using Lines = std::vector<std::string>;

// Destroys the middle child of its object's parent from update, then reads the children.
struct MiddleKiller : Component {
  std::vector<std::string> seen;
  void update() override {
    Transform* parent = transform().parent();
    if (seen.empty()) destroy(&parent->get_child(1)->game_object());
    seen.clear();
    for (int i = 0; i < parent->child_count(); ++i) seen.push_back(parent->get_child(i)->game_object().name());
  }
};

// Reads the children after the destroy, later in the same frame.
struct ChildReader : Component {
  std::vector<std::string> seen;
  void late_update() override {
    seen.clear();
    Transform* parent = transform().parent();
    for (int i = 0; i < parent->child_count(); ++i) seen.push_back(parent->get_child(i)->game_object().name());
  }
};

TEST(Destroy, DisablesAtOnceAndKeepsTheChildIndexUntilTheEndOfTheFrame) {
  Application app;
  auto* root = GameObject::create("Root");
  GameObject::create("A", root);
  auto* b = GameObject::create("B", root);
  auto* c = GameObject::create("C", root);
  b->add_component<QuietRecorder>();
  auto* reader = c->add_component<ChildReader>();
  app.step();
  take_log();

  // Destroy from outside the frame: the disable hook runs at once, removal at frame end.
  destroy(b);
  EXPECT_EQ(take_log(), (Lines{"B.disable"}));
  EXPECT_FALSE(b->active_in_hierarchy());
  EXPECT_EQ(root->transform().child_count(), 3);
  EXPECT_EQ(root->transform().get_child(1), &b->transform());
  Handle<GameObject> hb(b);
  EXPECT_TRUE(hb);  // still there until the frame ends
  destroy(b);  // twice is harmless
  app.step();
  EXPECT_EQ(take_log(), (Lines{"B.destroy"}));
  EXPECT_FALSE(hb);
  EXPECT_EQ(reader->seen, (Lines{"A", "B", "C"}));  // late in the frame B still had its place
  EXPECT_EQ(root->transform().child_count(), 2);
  EXPECT_EQ(root->transform().get_child(1), &c->transform());
}

TEST(Destroy, ChildIndicesHoldForTheRestOfTheFrameOfTheDestroy) {
  Application app;
  auto* root = GameObject::create("Root");
  auto* a = GameObject::create("A", root);
  GameObject::create("B", root);
  GameObject::create("C", root);
  auto* killer = a->add_component<MiddleKiller>();
  app.step();  // start and the first update: B is destroyed there
  EXPECT_EQ(killer->seen, (Lines{"A", "B", "C"}));
  app.step();
  EXPECT_EQ(killer->seen, (Lines{"A", "C"}));
}

TEST(Destroy, HandlesGoMissingAndNeverResolveToAnObjectThatReusesTheSlot) {
  Application app;
  auto* go = GameObject::create("Old");
  auto* comp = go->add_component<QuietRecorder>();
  auto* kid = GameObject::create("Kid", go);
  auto* kid_comp = kid->add_component<QuietRecorder>();
  Handle<GameObject> h(go);
  Handle<QuietRecorder> hc(comp);
  Handle<Component> hk(kid_comp);  // a component of a child of the destroyed object
  Handle<Object> hkid(kid);
  destroy(go);
  app.step();
  EXPECT_FALSE(h);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hk);
  EXPECT_FALSE(hkid);
  EXPECT_EQ(h.get(), nullptr);

  // New objects take the freed slots; the old handles still find nothing.
  std::vector<GameObject*> fresh;
  for (int i = 0; i < 8; ++i) {
    auto* n = GameObject::create("New");
    n->add_component<QuietRecorder>();
    fresh.push_back(n);
  }
  EXPECT_FALSE(h);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hk);
  EXPECT_TRUE(Handle<GameObject>(fresh.back()));
  EXPECT_EQ(Handle<GameObject>(nullptr).get(), nullptr);
}

TEST(Destroy, DestroyingAComponentAloneKeepsItsObject) {
  Application app;
  auto* go = GameObject::create("X");
  auto* c = go->add_component<QuietRecorder>();
  Handle<QuietRecorder> h(c);
  take_log();
  destroy(c);
  EXPECT_EQ(take_log(), (Lines{"X.disable"}));
  EXPECT_EQ(go->get_component<QuietRecorder>(), nullptr);  // gone from lookups at once
  app.step();
  EXPECT_EQ(take_log(), (Lines{"X.destroy"}));
  EXPECT_FALSE(h);
  EXPECT_TRUE(Handle<GameObject>(go));
  EXPECT_TRUE(go->components().empty());
}

struct Pinger : Component {
  static void declare_methods(MethodTable& t) { t.add("Ping", &Pinger::Ping); }
  void Ping() { note("ping"); }
  Sequence Loop() {
    for (;;) {
      co_await wait_seconds(0.1);
      note("tick");
    }
  }
};

TEST(Destroy, ADestroyedComponentsDelayedCallsAndSequencesDieWithIt) {
  Application app;
  auto* go = GameObject::create("X");
  auto* p = go->add_component<Pinger>();
  p->invoke("Ping", 0.5);
  p->start_coroutine(p->Loop());
  app.step_seconds(0.15);
  EXPECT_EQ(take_log(), (Lines{"tick"}));
  destroy(p);
  EXPECT_FALSE(p->is_invoking("Ping"));
  app.step_seconds(1);
  EXPECT_TRUE(take_log().empty());
}

// Destroys another object from its own destroy hook.
struct Chain : Component {
  Handle<GameObject> next;
  void on_destroy() override {
    note(name() + ".destroy");
    if (next) destroy(next.get());
  }
};

TEST(Destroy, DestroyHooksThatDestroyMoreAreFlushedInTheSameFrame) {
  Application app;
  auto* a = GameObject::create("A");
  auto* b = GameObject::create("B");
  auto* c = GameObject::create("C");
  a->add_component<Chain>()->next = b;
  b->add_component<Chain>()->next = c;
  c->add_component<Chain>();
  destroy(a);
  app.step();
  EXPECT_EQ(take_log(), (Lines{"A.destroy", "B.destroy", "C.destroy"}));
  EXPECT_EQ(app.world().live_object_count(), 0u);
}

TEST(Destroy, AChildMovedOutOfADestroyedObjectIsStillRemoved) {
  Application app;
  auto* parent = GameObject::create("Parent");
  auto* kid = GameObject::create("Kid", parent);
  Handle<GameObject> hk(kid);
  destroy(parent);
  kid->transform().set_parent(nullptr);
  app.step();
  EXPECT_FALSE(hk);
  EXPECT_EQ(app.world().live_object_count(), 0u);
}

TEST(Destroy, DelayedDestroyWaitsInGameTime) {
  Application app;
  auto* go = GameObject::create("X");
  Handle<GameObject> h(go);
  destroy(go, 1.0);
  app.step_seconds(0.5);
  EXPECT_TRUE(h);
  set_time_scale(0);
  app.step_seconds(2);
  EXPECT_TRUE(h);
  set_time_scale(1);
  app.step_seconds(0.55);
  EXPECT_FALSE(h);
}

// Destroys a sibling at once from one of its hooks.
struct SiblingKiller : Component {
  GameObject* victim = nullptr;
  bool on_disable_hook = true;
  void kill() {
    if (!victim) return;
    note(name() + " kills " + victim->name());
    GameObject* v = victim;
    victim = nullptr;
    World::current().destroy_immediate(v);
  }
  void on_disable() override {
    if (on_disable_hook) kill();
  }
  void on_destroy() override {
    if (!on_disable_hook) kill();
  }
};

// A sibling destroyed at once, from a hook run while its parent is destroyed, is gone
// before its turn comes: the walks over the parent's children skip it and touch nothing
// of it.
TEST(Destroy, ASiblingDestroyedAtOnceFromAHookDuringTheParentsDestroyIsSkipped) {
  for (bool from_disable : {true, false}) {
    SCOPED_TRACE(from_disable ? "from a disable hook" : "from a destroy hook");
    Application app;
    auto* root = GameObject::create("Root");
    auto* a = GameObject::create("A", root);
    auto* b = GameObject::create("B", root);
    GameObject::create("B1", b)->add_component<QuietRecorder>();
    b->add_component<QuietRecorder>();
    GameObject::create("C", root)->add_component<QuietRecorder>();
    auto* k = a->add_component<SiblingKiller>();
    k->victim = b;
    k->on_disable_hook = from_disable;
    app.step();
    take_log();

    World::current().destroy_immediate(root);
    Lines log = take_log();
    if (from_disable) {
      EXPECT_EQ(log, (Lines{"A kills B", "B.disable", "B1.disable", "B1.destroy", "B.destroy", "C.disable",
                            "C.destroy"}));
    } else {
      EXPECT_EQ(log, (Lines{"B.disable", "B1.disable", "C.disable", "A kills B", "B1.destroy", "B.destroy",
                            "C.destroy"}));
    }
    EXPECT_EQ(app.world().live_object_count(), 0u);
  }
}

// Makes a child of its own parent from its destroy hook.
struct ChildMaker : Component {
  void on_destroy() override {
    note(name() + " makes a child");
    GameObject::create("Late", &transform().parent()->game_object())->add_component<QuietRecorder>();
  }
};

// A child made under an object while it is being removed goes with it.
TEST(Destroy, AChildMadeByADestroyHookUnderTheObjectBeingRemovedGoesWithIt) {
  Application app;
  auto* root = GameObject::create("Root");
  GameObject::create("A", root)->add_component<ChildMaker>();
  GameObject::create("B", root)->add_component<QuietRecorder>();
  app.step();
  take_log();
  destroy(root);
  app.step();
  // Made under an object already switched off, the late child never woke, so it has no
  // destroy hook of its own to run; it is gone with its parent all the same.
  EXPECT_EQ(take_log(), (Lines{"B.disable", "A makes a child", "B.destroy"}));
  EXPECT_EQ(app.world().live_object_count(), 0u);
  EXPECT_EQ(GameObject::find("Late"), nullptr);
}

// Removes its own object at once from the hook it is told to.
struct SelfRemover : Component {
  std::string when;
  bool armed = false;
  static void declare_methods(MethodTable& t) { t.add("Go", &SelfRemover::Go); }
  void go_if(const char* hook) {
    if (!armed || when != hook) return;
    armed = false;
    note(name() + " removes itself in " + hook);
    World::current().destroy_immediate(&game_object());
  }
  void Go() { go_if("a delayed call"); }
  Sequence Wait() {
    co_await wait_seconds(0);
    go_if("a sequence");
    co_await wait_seconds(1);
    note("the sequence went on");
  }
  void awake() override { go_if("awake"); }
  void on_enable() override { go_if("enable"); }
  void on_disable() override { go_if("disable"); }
  void update() override { go_if("update"); }
};

// Whatever hook removes its own object at once, the engine code that called the hook
// touches no freed memory (the sanitizer build reads it): the object is gone at once and
// freed at the end of the frame, its other components and its child run their hooks once.
TEST(Destroy, AHookMayRemoveItsOwnObjectAtOnce) {
  for (const char* hook : {"awake", "enable", "disable", "update", "a delayed call", "a sequence"}) {
    SCOPED_TRACE(hook);
    Application app;
    auto* go = GameObject::create("Box");
    go->set_active(false);
    GameObject::create("Child", go)->add_component<QuietRecorder>();
    auto* self = go->add_component<SelfRemover>();
    self->when = hook;
    self->armed = true;
    go->add_component<QuietRecorder>();
    go->set_active(true);
    if (GameObject::find("Box")) {
      self->invoke("Go", 0);
      self->start_coroutine(self->Wait());
      app.step();
      if (GameObject::find("Box")) go->set_active(false);
    }
    app.step_frames(3);
    Lines log = take_log();
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("Box removes itself in ") + hook), 1);
    // Removed in its first awake or enable, it went before the others woke.
    const long woke = std::string(hook) == "awake" || std::string(hook) == "enable" ? 0 : 1;
    EXPECT_EQ(std::count(log.begin(), log.end(), "Box.destroy"), woke);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Child.destroy"), woke);
    EXPECT_EQ(std::count(log.begin(), log.end(), "the sequence went on"), 0);
    EXPECT_EQ(GameObject::find("Box"), nullptr);
    EXPECT_EQ(app.world().live_object_count(), 0u);
  }
}

// Moves its own object under another one from its disable hook.
struct Runaway : Component {
  GameObject* refuge = nullptr;
  void update() override { note(name() + ".update"); }
  void on_disable() override {
    note(name() + " runs to " + refuge->name());
    transform().set_parent(&refuge->transform());
  }
};

// Moved under an active parent while it is being switched off, an object is not switched
// on again in the middle (which once left a destroyed component in the update list).
TEST(Destroy, AnObjectMovedByItsOwnDisableHookIsNotSwitchedOnAgainMidway) {
  for (bool destroying : {true, false}) {
    SCOPED_TRACE(destroying ? "destroyed at once" : "its parent switched off");
    Application app;
    auto* refuge = GameObject::create("Refuge");
    auto* home = GameObject::create("Home");
    auto* go = GameObject::create("Runaway", home);
    go->add_component<Runaway>()->refuge = refuge;
    app.step();
    take_log();
    if (destroying) {
      World::current().destroy_immediate(go);
    } else {
      home->set_active(false);
    }
    EXPECT_EQ(take_log(), (Lines{"Runaway runs to Refuge"}));
    EXPECT_FALSE(go->active_in_hierarchy());
    app.step_frames(2);
    EXPECT_TRUE(take_log().empty());
    EXPECT_EQ(refuge->transform().child_count(), destroying ? 0 : 1);
    EXPECT_EQ(app.world().live_object_count(), destroying ? 2u : 3u);
  }
}

// Moves its own object under another one from its destroy hook.
struct DestroyRunaway : Component {
  GameObject* refuge = nullptr;
  void on_destroy() override {
    note(name() + " runs to " + refuge->name());
    transform().set_parent(&refuge->transform());
  }
};

// A child whose destroy hook moves it away while its parent is removed is removed all
// the same, and taken off the list of the parent it moved to.
TEST(Destroy, AChildMovedAwayByItsDestroyHookDuringItsParentsRemovalLeavesNoTrace) {
  for (bool at_once : {true, false}) {
    SCOPED_TRACE(at_once ? "at once" : "at the end of the frame");
    Application app;
    auto* refuge = GameObject::create("Refuge");
    auto* home = GameObject::create("Home");
    GameObject::create("Runaway", home)->add_component<DestroyRunaway>()->refuge = refuge;
    app.step();
    take_log();
    if (at_once) {
      World::current().destroy_immediate(home);
    } else {
      destroy(home);
    }
    app.step_frames(2);
    EXPECT_EQ(take_log(), (Lines{"Runaway runs to Refuge"}));
    EXPECT_EQ(refuge->transform().child_count(), 0);
    EXPECT_EQ(app.world().live_object_count(), 1u);
    refuge->set_active(false);  // walks its children
    refuge->set_active(true);
  }
}

// Destroys itself from its creation hook.
struct ShortLived : Component {
  void awake() override {
    note(name() + ".awake");
    destroy(this);
  }
  void on_enable() override { note(name() + ".enable"); }
  void update() override { note(name() + ".update"); }
  void on_destroy() override { note(name() + ".destroy"); }
};

// A component that destroys itself as it wakes is never switched on, however it wakes:
// added to an active object, its object switched on, or built with a scene.
TEST(Destroy, AComponentDestroyedByItsOwnAwakeIsNeverEnabled) {
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    Application app;
    app.world().register_scene(0, "S", [] { GameObject::create("Built")->add_component<ShortLived>(); });
    std::string name = "Built";
    if (way == 0) {
      GameObject::create("Added")->add_component<ShortLived>();
      name = "Added";
    } else if (way == 1) {
      auto* go = GameObject::create("Shown");
      go->set_active(false);
      go->add_component<ShortLived>();
      go->set_active(true);
      name = "Shown";
    } else {
      app.world().load_scene_now(0);
    }
    app.step_frames(2);
    EXPECT_EQ(take_log(), (Lines{name + ".awake", name + ".destroy"}));
    EXPECT_EQ(app.world().update_list_size(), 0u);
  }
}

// From its destroy hook, adds a component to its parent (which is being removed too).
struct ParentFitter : Component {
  void on_destroy() override {
    note(name() + " fits its parent");
    transform().parent()->game_object().add_component<QuietRecorder>();
  }
};

// From its destroy hook, takes another object under its own.
struct Kidnapper : Component {
  GameObject* victim = nullptr;
  void on_destroy() override { victim->transform().set_parent(&transform()); }
};

// A component added to an object by a hook that runs after the object's own components
// were taken down (here by a child moved in from outside, which goes too) goes with the
// object all the same.
TEST(Destroy, AComponentAddedLateToAnObjectBeingRemovedGoesWithIt) {
  Application app;
  auto* root = GameObject::create("Root");
  auto* victim = GameObject::create("Victim");
  victim->add_component<ParentFitter>();
  root->add_component<Kidnapper>()->victim = victim;
  app.step();
  take_log();
  World::current().destroy_immediate(root);
  EXPECT_EQ(take_log(), (Lines{"Victim fits its parent"}));
  app.step_frames(2);
  EXPECT_EQ(app.world().live_object_count(), 0u);
  EXPECT_TRUE(app.world().find_objects_of_type<QuietRecorder>(true).empty());
}

// From its start, takes another object under its own (already destroyed) object.
struct LateKidnapper : Component {
  GameObject* victim = nullptr;
  void start() override {
    destroy(&game_object());
    victim->transform().set_parent(&transform());
  }
};

// An object moved under one on its way out, after it was destroyed, goes with it: its
// hooks run once, and when its destroy hook moves it out again, it is not switched on
// again on its way out.
TEST(Destroy, AnObjectMovedUnderADestroyedOneGoesWithIt) {
  Application app;
  auto* refuge = GameObject::create("Refuge");
  auto* victim = GameObject::create("Victim");
  victim->add_component<DestroyRunaway>()->refuge = refuge;  // runs back out as it goes
  victim->add_component<core_test::Recorder>();
  GameObject::create("Root")->add_component<LateKidnapper>()->victim = victim;
  app.step_frames(3);
  Lines log = take_log();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Victim.enable"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Victim.disable"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Victim.destroy"), 1);
  EXPECT_EQ(app.world().live_object_count(), 1u);
  EXPECT_EQ(refuge->transform().child_count(), 0);
  EXPECT_EQ(app.world().update_list_size(), 0u);
}

// Removes its own object at once from its disable hook.
struct DisableRemover : Component {
  void on_disable() override {
    note(name() + ".disable");
    World::current().destroy_immediate(&game_object());
  }
  void on_destroy() override { note(name() + ".destroy"); }
};

// Removing an object at once whose disable hook removes it at once too removes it once.
TEST(Destroy, AnObjectRemovedAtOnceFromItsOwnDisableHookDuringItsRemovalGoesOnce) {
  Application app;
  auto* go = GameObject::create("Box");
  go->add_component<DisableRemover>();
  go->add_component<QuietRecorder>();
  auto* other = GameObject::create("Other");
  app.step();
  take_log();
  World::current().destroy_immediate(go);
  // The second component was still on when the removal at once came: it is switched off
  // before its destroy hook, and no hook runs twice.
  EXPECT_EQ(take_log(), (Lines{"Box.disable", "Box.destroy", "Box.disable", "Box.destroy"}));
  app.step_frames(2);
  EXPECT_EQ(app.world().live_object_count(), 1u);
  Handle<GameObject> h(other);
  EXPECT_EQ(h.get(), other);
  auto* fresh = GameObject::create("Fresh");
  EXPECT_EQ(Handle<GameObject>(fresh).get(), fresh);
  EXPECT_EQ(app.world().live_object_count(), 2u);
}

// An object moved under one being removed, by a destroy hook, whose own destroy hook
// moves it out again, leaves every child list sound.
TEST(Destroy, AChildMadeDuringARemovalThatMovesOutAgainLeavesTheListsSound) {
  Application app;
  auto* refuge = GameObject::create("Refuge");
  auto* root = GameObject::create("Root");
  auto* victim = GameObject::create("Victim");
  victim->add_component<DestroyRunaway>()->refuge = refuge;
  root->add_component<Kidnapper>()->victim = victim;
  app.step();
  take_log();
  World::current().destroy_immediate(root);
  EXPECT_EQ(take_log(), (Lines{"Victim runs to Refuge"}));
  app.step_frames(2);
  EXPECT_EQ(app.world().live_object_count(), 1u);
  EXPECT_EQ(refuge->transform().child_count(), 0);
}

// From its disable hook, moves its object under a switched-off parent and out again.
struct Escaper : Component {
  GameObject* hideout = nullptr;
  void on_enable() override { note(name() + ".enable"); }
  void update() override { note(name() + ".update"); }
  void on_disable() override {
    note(name() + ".disable");
    if (!hideout) return;
    GameObject* h = hideout;
    hideout = nullptr;
    transform().set_parent(&h->transform());
    transform().set_parent(nullptr);
  }
  void on_destroy() override { note(name() + ".destroy"); }
};

// A component whose disable hook, run by its destroy, switches it on again (its object
// went off and came back on) is switched off once more, and goes.
TEST(Destroy, AComponentSwitchedOnAgainByItsOwnDisableHookAsItIsDestroyedStillGoes) {
  Application app;
  auto* hideout = GameObject::create("Hideout");
  hideout->set_active(false);
  auto* e = GameObject::create("Box")->add_component<Escaper>();
  app.step();
  take_log();
  e->hideout = hideout;
  destroy(e);
  app.step_frames(2);
  EXPECT_EQ(take_log(), (Lines{"Box.disable", "Box.enable", "Box.disable", "Box.destroy"}));
  EXPECT_EQ(app.world().update_list_size(), 0u);
  EXPECT_EQ(app.world().live_object_count(), 2u);
}

// From its enable hook, moves its object under a switched-off parent and out again, so
// that it is switched off and on again inside its own enable.
struct Flicker : Component {
  GameObject* hideout = nullptr;
  void on_enable() override {
    note(name() + ".enable");
    if (!hideout) return;
    GameObject* h = hideout;
    hideout = nullptr;
    transform().set_parent(&h->transform());
    transform().set_parent(nullptr);
  }
  void update() override { note(name() + ".update"); }
  void on_disable() override { note(name() + ".disable"); }
};

// A component switched off and on again inside its own enable hook has one place in the
// update list: once it is destroyed, before the frame has run, nothing of it is left there.
TEST(Destroy, AComponentSwitchedOnAgainInsideItsOwnEnableLeavesOneEntryToRemove) {
  for (bool at_once : {true, false}) {
    SCOPED_TRACE(at_once ? "at once" : "at the end of the frame");
    Application app;
    auto* hideout = GameObject::create("Hideout");
    hideout->set_active(false);
    auto* go = GameObject::create("Box");
    go->set_active(false);
    go->add_component<Flicker>()->hideout = hideout;
    go->set_active(true);
    EXPECT_EQ(take_log(), (Lines{"Box.enable", "Box.disable", "Box.enable"}));
    if (at_once) {
      World::current().destroy_immediate(go);
    } else {
      destroy(go);
    }
    app.step_frames(2);
    EXPECT_EQ(take_log(), (Lines{"Box.disable"}));
    EXPECT_EQ(app.world().update_list_size(), 0u);
  }
}
