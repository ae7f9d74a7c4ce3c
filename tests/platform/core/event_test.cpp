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
  void OnPause(bool on) { note(name() + (on ? ".on" : ".off")); }
  void Once(bool) {
    note(name() + ".once");
    source->remove(this, &Listener::Once);
  }
  void AddOther(bool) {
    note(name() + ".adds");
    source->add(this, &Listener::OnPause);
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
