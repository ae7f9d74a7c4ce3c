// Calls by method name: delayed calls, messages, and sequences started by name.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "recorder.h"

using namespace engine;
using core_test::note;
using core_test::take_log;
using Lines = std::vector<std::string>;

struct Named : Component {
  // Ties each string to a member function. The entries differ on purpose: no parameter, a string,
  // an int, a const method and a coroutine, so that one table is tried with each shape.
  static void declare_methods(MethodTable& t) {
    t.add("Hit", &Named::Hit);
    t.add("Say", &Named::Say);
    t.add("Count", &Named::Count);
    t.add("Peek", &Named::Peek);
    t.add("Blink", &Named::Blink);
  }
  void Hit() { note(name() + ".Hit@" + std::to_string(frame_count())); }
  void Say(std::string s) { note(name() + ".Say " + s); }
  void Count(int n) { note(name() + ".Count " + std::to_string(n)); }
  void Peek() const { note(name() + ".Peek"); }
  // The first blink is noted before the first wait, and a wait follows the last blink too. `times`
  // is taken by value, so the coroutine keeps its own copy across suspensions.
  Sequence Blink(int times) {
    for (int i = 0; i < times; ++i) {
      note(name() + ".blink");
      co_await wait_seconds(0.5);
    }
  }
};

// Publishes the base names and one of its own.
struct Derived : Named {
  static void declare_methods(MethodTable& t) {
    // The static function here hides the base one, so without this call the table would hold
    // "Extra" alone and "Say" or "Hit" would be unknown on a Derived.
    Named::declare_methods(t);
    t.add("Extra", &Derived::Extra);
  }
  void Extra() { note(name() + ".Extra"); }
};

TEST(Invoke, RunsInGameTimeAndStandsStillAtTimeScaleZero) {
  Application app;
  auto* n = GameObject::create("N")->add_component<Named>();
  n->invoke("Hit", 0.5);  // due at frame 30
  app.step_frames(10);
  set_time_scale(0);
  app.step_frames(100);
  EXPECT_TRUE(take_log().empty());
  EXPECT_TRUE(n->is_invoking("Hit"));
  set_time_scale(1);
  // Ten frames counted before the pause and the hundred at scale zero add no game time, so 19 more
  // make 29. The next step is the 30th, which is frame 130 by the frame counter.
  app.step_frames(19);
  EXPECT_TRUE(take_log().empty());
  app.step();
  EXPECT_EQ(take_log(), (Lines{"N.Hit@130"}));
  EXPECT_FALSE(n->is_invoking("Hit"));
}

TEST(Invoke, KeepsFiringOnAnInactiveObjectAndADisabledComponent) {
  Application app;
  auto* go = GameObject::create("N");
  auto* n = go->add_component<Named>();
  n->invoke("Hit", 0.1);
  n->invoke_repeating("Peek", 0.1, 0.1);
  go->set_active(false);
  app.step_seconds(0.1);
  n->set_enabled(false);
  app.step_seconds(0.1);
  // At 60 frames a second 0.1 s is 6 frames. Hit and the first Peek fire with the object inactive,
  // the second Peek at frame 12 with the component disabled as well.
  EXPECT_EQ(take_log(), (Lines{"N.Hit@6", "N.Peek", "N.Peek"}));
}

TEST(Invoke, SeveralPendingCallsOfOneNameAndCancelTakesThemAll) {
  Application app;
  auto* n = GameObject::create("N")->add_component<Named>();
  n->invoke("Hit", 0.2);
  n->invoke("Hit", 0.1);
  n->invoke("Say", 0.1);
  app.step_seconds(0.1);
  // Say was queued without an argument, so its string parameter arrives empty and the line ends in
  // a space. The Hit due at 0.2 s is still pending.
  EXPECT_EQ(take_log(), (Lines{"N.Hit@6", "N.Say "}));
  EXPECT_TRUE(n->is_invoking("Hit"));
  n->invoke("Hit", 0.5);
  n->cancel_invoke("Hit");
  EXPECT_FALSE(n->is_invoking("Hit"));
  EXPECT_FALSE(n->is_invoking());
  // Long enough to pass both cancelled calls, the one left from 0.2 s and the one due 0.5 s after
  // it was queued.
  app.step_seconds(1);
  EXPECT_TRUE(take_log().empty());
}

TEST(Invoke, AnUnknownNameDoesNothing) {
  Application app;
  auto* n = GameObject::create("N")->add_component<Named>();
  EXPECT_FALSE(n->call("Nope"));
  n->invoke("Nope", 0);
  // Gives the zero-delay call a frame in which it would fire, if the unknown name had been queued
  // as a real call.
  app.step();
  n->game_object().send_message("Nope");
  n->game_object().send_message_upwards("Nope", 3);
  EXPECT_FALSE(n->start_coroutine(std::string_view("Nope")));
  EXPECT_TRUE(take_log().empty());
}

TEST(Invoke, ArgumentsConvertToTheParameterType) {
  Application app;
  auto* go = GameObject::create("N");
  auto* n = go->add_component<Derived>();
  struct Case {
    const char* method;
    Value arg;
    const char* expect;
  };
  // A number becomes text for a string parameter, and 2.9 is cut to 2 for an int. An empty value,
  // text that is no number, and 1e30, which no int can hold, each give 0. Hit reports frame 0
  // because no step has run.
  const Case cases[] = {
      {"Say", std::string("hi"), "N.Say hi"}, {"Say", 7, "N.Say 7"},       {"Count", 3, "N.Count 3"},
      {"Count", 2.9f, "N.Count 2"},           {"Count", Value{}, "N.Count 0"}, {"Count", std::string("x"), "N.Count 0"},
      {"Count", 1e30f, "N.Count 0"},          {"Peek", Value{}, "N.Peek"},     {"Extra", Value{}, "N.Extra"},
      {"Hit", Value{}, "N.Hit@0"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(n->call(c.method, c.arg)) << c.method;
    EXPECT_EQ(take_log(), (Lines{c.expect})) << c.method;
  }
}

TEST(Invoke, ASequenceStartsByNameWithOneArgumentAndStopsByName) {
  Application app;
  auto* n = GameObject::create("N")->add_component<Named>();
  EXPECT_TRUE(n->start_coroutine(std::string_view("Blink"), 3));
  EXPECT_EQ(take_log(), (Lines{"N.blink"}));
  app.step_seconds(0.5);
  EXPECT_EQ(take_log(), (Lines{"N.blink"}));
  // Two of the three blinks have been noted. The two seconds that follow would have brought the
  // third.
  n->stop_coroutine(std::string_view("Blink"));
  app.step_seconds(2);
  EXPECT_TRUE(take_log().empty());
  // A message reaches a sequence method too.
  n->game_object().send_message("Blink", 1);
  app.step_seconds(1);
  EXPECT_EQ(take_log(), (Lines{"N.blink"}));
}

// On a tap, re-parents its object's parent under another object.
struct Mover : Component {
  static void declare_methods(MethodTable& t) { t.add("Use", &Mover::Use); }
  Handle<GameObject> new_parent;
  void Use() {
    note(name() + ".Use");
    if (new_parent) {
      game_object().transform().set_parent(&new_parent->transform());
      // Emptied after the move, so a second "Use" on the same component leaves the object where it
      // is.
      new_parent.reset();
    }
  }
};

TEST(Messages, SendUpwardsReadsTheParentAfterEachLevel) {
  Application app;
  auto* top = GameObject::create("Top");
  auto* other = GameObject::create("Other");
  auto* mid = GameObject::create("Mid", top);
  auto* leaf = GameObject::create("Leaf", mid);
  leaf->add_component<Mover>();
  leaf->add_component<Mover>();  // every receiver at a level is called
  mid->add_component<Mover>()->new_parent = other;  // moves Mid under Other while it runs
  top->add_component<Mover>();
  other->add_component<Mover>();
  // Mid hangs under Top when its turn comes and under Other when it returns. Top is missing from
  // the log because the next level is looked up after Mid's receivers have run.
  leaf->send_message_upwards("Use");
  EXPECT_EQ(take_log(), (Lines{"Leaf.Use", "Leaf.Use", "Mid.Use", "Other.Use"}));
}

// On a message, removes its own object at once.
struct RemovingReceiver : Component {
  static void declare_methods(MethodTable& t) { t.add("Use", &RemovingReceiver::Use); }
  void Use() {
    // Noted before the removal, while the object can still be asked for its name. Nothing may
    // touch this component after the next call.
    note(name() + ".Use");
    World::current().destroy_immediate(&game_object());
  }
};

TEST(Messages, AReceiverThatRemovesItsObjectAtOnceEndsTheMessageThere) {
  Application app;
  auto* go = GameObject::create("Box");
  go->add_component<RemovingReceiver>();
  // A second receiver of the same message, added after the one that removes the object. Its
  // missing line shows that the message stopped.
  go->add_component<Mover>();
  go->send_message("Use");
  EXPECT_EQ(take_log(), (Lines{"Box.Use"}));
  EXPECT_EQ(GameObject::find("Box"), nullptr);
  // Runs a whole frame after the removal, so that a leftover reference to Box in the frame's lists
  // would have a chance to show.
  app.step();
}
