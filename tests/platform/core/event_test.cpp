// Typed multicast events: identity, removal, has-subscribers and snapshot raises.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "recorder.h"

using namespace engine;
using core_test::note;
using core_test::take_log;
using Lines = std::vector<std::string>;

struct Listener : Component {
  Event<void(bool)>* source = nullptr;
  GameObject* victim = nullptr;
  void OnPause(bool on) { note(name() + (on ? ".on" : ".off")); }
  void Once(bool) {
    note(name() + ".once");
    source->remove(this, &Listener::Once);
  }
  void AddOther(bool) {
    note(name() + ".adds");
    source->add(this, &Listener::OnPause);
  }
  void RemoveVictim(bool) {
    if (!victim) return;
    note(name() + ".removes." + victim->name());
    World::current().destroy_immediate(victim);
    victim = nullptr;
  }
};

TEST(Event, RaiseCallsHandlersInOrderAndRemoveTakesTheLastAddedOccurrence) {
  Application app;
  Event<void(bool)> ev;
  EXPECT_FALSE(ev.has_subscribers());
  auto* a = GameObject::create("A")->add_component<Listener>();
  auto* b = GameObject::create("B")->add_component<Listener>();
  ev.add(a, &Listener::OnPause);
  ev.add(b, &Listener::OnPause);
  ev.add(a, &Listener::OnPause);
  EXPECT_TRUE(ev.has_subscribers());
  ev.raise(true);
  EXPECT_EQ(take_log(), (Lines{"A.on", "B.on", "A.on"}));
  ev.remove(a, &Listener::OnPause);
  ev.raise(false);
  EXPECT_EQ(take_log(), (Lines{"A.off", "B.off"}));
  ev.remove(b, &Listener::Once);  // never added: nothing happens
  ev.remove(b, &Listener::OnPause);
  ev.remove(a, &Listener::OnPause);
  EXPECT_FALSE(ev.has_subscribers());
  ev.raise(true);
  EXPECT_TRUE(take_log().empty());
}

TEST(Event, AHandlerThatUnsubscribesItselfDuringARaise) {
  Application app;
  Event<void(bool)> ev;
  auto* a = GameObject::create("A")->add_component<Listener>();
  auto* b = GameObject::create("B")->add_component<Listener>();
  a->source = b->source = &ev;
  ev.add(a, &Listener::Once);
  ev.add(b, &Listener::OnPause);
  ev.add(b, &Listener::AddOther);
  ev.raise(true);
  // The raise ran on a snapshot: everyone in it was called, the newcomer was not.
  EXPECT_EQ(take_log(), (Lines{"A.once", "B.on", "B.adds"}));
  ev.raise(false);
  EXPECT_EQ(take_log(), (Lines{"B.off", "B.adds", "B.off"}));
}

int g_free_calls = 0;
void free_handler(bool) { ++g_free_calls; }

TEST(Event, FreeFunctionsAndKeyedHandlersHaveAnIdentity) {
  Application app;
  Event<void(bool)> ev;
  g_free_calls = 0;
  int keyed = 0;
  int key = 0;
  ev.add(&free_handler);
  ev.add({&key, [&keyed](bool) { ++keyed; }});
  ev.raise(true);
  ev.remove(&free_handler);
  ev.raise(true);
  ev.remove({&key, nullptr});
  ev.raise(true);
  EXPECT_EQ(g_free_calls, 1);
  EXPECT_EQ(keyed, 2);
  EXPECT_FALSE(ev.has_subscribers());
}

TEST(Event, AHandlerOfADestroyedObjectIsSkippedAndNoLongerListens) {
  Application app;
  Event<void(bool)> ev;
  auto* a = GameObject::create("A")->add_component<Listener>();
  ev.add(a, &Listener::OnPause);
  destroy(&a->game_object());
  app.step();
  EXPECT_FALSE(ev.has_subscribers());
  ev.raise(true);  // would reach freed memory if it were called
  EXPECT_TRUE(take_log().empty());
}

struct SubListener : Listener {};

TEST(Event, AnInheritedMethodBindsAndRemovesByTheSameIdentity) {
  Application app;
  Event<void(bool)> ev;
  auto* s = GameObject::create("S")->add_component<SubListener>();
  ev.add(s, &Listener::OnPause);
  ev.raise(true);
  ev.remove(s, &Listener::OnPause);
  ev.raise(true);
  EXPECT_EQ(take_log(), (Lines{"S.on"}));
}

// Answers through a virtual method, overridden below it.
struct Speaker : Component {
  virtual void Say(bool on) { note(name() + (on ? ".base.on" : ".base.off")); }
};
struct LoudSpeaker : Speaker {
  void Say(bool on) override { note(name() + (on ? ".loud.on" : ".loud.off")); }
};

// A method fixed when the program is built has the identity of the same method bound at
// run time, whichever way it is added or removed, and calls an override as the other does.
TEST(Event, AMethodBoundWhenBuiltIsTheSameHandlerAsOneBoundAtRunTime) {
  Application app;
  Event<void(bool)> ev;
  auto* a = GameObject::create("A")->add_component<Listener>();
  auto* s = GameObject::create("S")->add_component<SubListener>();
  auto* loud = GameObject::create("L")->add_component<LoudSpeaker>();
  ev.add<&Listener::OnPause>(a);
  ev.add(a, &Listener::OnPause);
  ev.add<&Listener::OnPause>(s);  // inherited
  ev.add<&Speaker::Say>(loud);
  ev.raise(true);
  EXPECT_EQ(take_log(), (Lines{"A.on", "A.on", "S.on", "L.loud.on"}));
  EXPECT_TRUE(Delegate<void(bool)>::bind<&Listener::OnPause>(a).same_as(Delegate<void(bool)>::bind(a, &Listener::OnPause)));
  EXPECT_FALSE(Delegate<void(bool)>::bind<&Listener::OnPause>(a).same_as(Delegate<void(bool)>::bind(s, &Listener::OnPause)));
  ev.remove(a, &Listener::OnPause);  // the last added, bound at run time
  ev.remove<&Listener::OnPause>(s);
  ev.raise(false);
  EXPECT_EQ(take_log(), (Lines{"A.off", "L.loud.off"}));
  ev.remove<&Listener::OnPause>(a);
  ev.remove(loud, &Speaker::Say);
  EXPECT_FALSE(ev.has_subscribers());

  // Bound to a scene object, it is skipped once the object is gone.
  ev.add<&Listener::OnPause>(a);
  World::current().destroy_immediate(&a->game_object());
  ev.raise(true);
  EXPECT_TRUE(take_log().empty());
  EXPECT_FALSE(ev.has_subscribers());
}

TEST(Event, AHandlerOfAnObjectRemovedDuringARaiseIsSkippedFromThereOn) {
  Application app;
  Event<void(bool)> ev;
  auto* a = GameObject::create("A")->add_component<Listener>();
  auto* b = GameObject::create("B")->add_component<Listener>();
  auto* c = GameObject::create("C")->add_component<Listener>();
  ev.add(a, &Listener::OnPause);
  ev.add(c, &Listener::RemoveVictim);
  ev.add(b, &Listener::OnPause);
  ev.add(c, &Listener::OnPause);
  ev.raise(true);  // every handler found alive: the next raise trusts the list
  EXPECT_EQ(take_log(), (Lines{"A.on", "B.on", "C.on"}));
  c->victim = &b->game_object();
  ev.raise(false);  // B's handler would reach freed memory if it were called
  EXPECT_EQ(take_log(), (Lines{"A.off", "C.removes.B", "C.off"}));
  EXPECT_EQ(ev.subscriber_count(), 3u);
  ev.raise(true);
  EXPECT_EQ(take_log(), (Lines{"A.on", "C.on"}));
}

TEST(Event, FreeHandlersAreRaisedWithNoApplication) {
  ASSERT_FALSE(Application::exists());
  Event<void(bool)> ev;
  g_free_calls = 0;
  int keyed = 0;
  ev.add(&free_handler);
  ev.add({&keyed, [&keyed](bool on) { keyed += on ? 1 : 10; }});
  for (bool on : {true, false, true}) ev.raise(on);  // the later raises trust the list
  EXPECT_EQ(g_free_calls, 3);
  EXPECT_EQ(keyed, 12);
  EXPECT_EQ(ev.subscriber_count(), 2u);
}

// Every way of passing a handler on keeps what it calls and its identity; the handler
// it came from is left callable too, unless it was moved from.
TEST(Event, AHandlerCopiedOrMovedCallsTheSameFunction) {
  using Handler = Delegate<void(bool)>;
  struct Case {
    const char* how;
    Handler (*pass)(Handler& from);
    bool source_kept;
  };
  const Case cases[] = {
      {"copy", [](Handler& from) { return Handler(from); }, true},
      {"move", [](Handler& from) { return Handler(std::move(from)); }, false},
      {"copy assign", [](Handler& from) { Handler to(&free_handler); to = from; return to; }, true},
      {"move assign", [](Handler& from) { Handler to(&free_handler); to = std::move(from); return to; }, false},
      {"self assign", [](Handler& from) { auto& self = from; from = self; return Handler(std::move(from)); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    int sum = 0;
    int key = 0;
    Handler from(&key, [&sum](bool on) { sum += on ? 1 : 10; });
    Handler to = c.pass(from);
    ASSERT_TRUE(static_cast<bool>(to));
    to(true);
    EXPECT_EQ(sum, 1);
    EXPECT_TRUE(to.same_as(Handler(&key, nullptr)));
    EXPECT_FALSE(to.same_as(Handler(&free_handler)));
    if (c.source_kept) {
      from(false);
      EXPECT_EQ(sum, 11);
    }
  }
}

TEST(Event, AnEmptyHandlerIsFalseAndThrowsWhenCalled) {
  int key = 0;
  const Delegate<void(int)> empties[] = {Delegate<void(int)>(), Delegate<void(int)>(&key, nullptr),
                                         Delegate<void(int)>(static_cast<void (*)(int)>(nullptr))};
  for (const auto& h : empties) {
    EXPECT_FALSE(static_cast<bool>(h));
    EXPECT_THROW(h(1), std::bad_function_call);
  }
}

// A list raised once is trusted to hold only live handlers; an object leaving since
// must be noticed however the list changed after it left.
TEST(Event, AListChangedAfterAnObjectLeftStillSkipsItsHandler) {
  struct Case {
    const char* change;
    void (*apply)(Event<void(bool)>& ev, Listener* c);
    Lines heard;
  };
  const Case cases[] = {
      {"a handler added", [](Event<void(bool)>& ev, Listener* c) { ev.add(c, &Listener::OnPause); },
       {"A.on", "C.on", "C.on"}},
      {"a handler removed", [](Event<void(bool)>& ev, Listener* c) { ev.remove(c, &Listener::OnPause); }, {"A.on"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.change);
    Application app;
    Event<void(bool)> ev;
    auto* a = GameObject::create("A")->add_component<Listener>();
    auto* b = GameObject::create("B")->add_component<Listener>();
    auto* c = GameObject::create("C")->add_component<Listener>();
    for (Listener* l : {a, b, c}) ev.add(l, &Listener::OnPause);
    ev.raise(false);
    take_log();
    destroy(&b->game_object());
    app.step();
    k.apply(ev, c);
    ev.raise(true);  // B's handler would reach freed memory if it were called
    EXPECT_EQ(take_log(), k.heard);
  }
}

// Every way the list changes (a removal in the middle, the drop of handlers whose objects
// are gone once the list has doubled, a copy made while a raise walks it, keyed and free
// handlers among methods) leaves each handler calling its own target.
TEST(Event, EachHandlerCallsItsOwnTargetAfterEveryKindOfChange) {
  Application app;
  Event<void(bool)> ev;
  std::vector<Listener*> ls;
  for (int i = 0; i < 12; ++i) ls.push_back(GameObject::create("L" + std::to_string(i))->add_component<Listener>());
  int key = 0;
  g_free_calls = 0;
  for (int i = 0; i < 6; ++i) ev.add<&Listener::OnPause>(ls[static_cast<size_t>(i)]);
  ev.add({&key, [](bool) { note("keyed"); }});
  for (int i = 6; i < 12; ++i) ev.add(ls[static_cast<size_t>(i)], &Listener::OnPause);
  ev.add(&free_handler);

  ev.remove(ls[3], &Listener::OnPause);  // one in the middle
  for (int i : {1, 7, 8}) destroy(&ls[static_cast<size_t>(i)]->game_object());
  app.step();
  // Three more make the list past its prune point: the gone objects' handlers are dropped.
  for (int i : {9, 10, 11}) ev.add<&Listener::OnPause>(ls[static_cast<size_t>(i)]);
  ls[0]->source = &ev;
  ev.add<&Listener::AddOther>(ls[0]);  // adds L0 again during the raise: a copy of the list
  ev.raise(true);
  EXPECT_EQ(take_log(), (Lines{"L0.on", "L2.on", "L4.on", "L5.on", "keyed", "L6.on", "L9.on", "L10.on", "L11.on",
                               "L9.on", "L10.on", "L11.on", "L0.adds"}));
  ev.remove({&key, nullptr});
  ev.remove<&Listener::AddOther>(ls[0]);
  ev.raise(false);
  EXPECT_EQ(take_log(), (Lines{"L0.off", "L2.off", "L4.off", "L5.off", "L6.off", "L9.off", "L10.off", "L11.off",
                               "L9.off", "L10.off", "L11.off", "L0.off"}));
  EXPECT_EQ(g_free_calls, 2);
  EXPECT_EQ(ev.subscriber_count(), 13u);
}
