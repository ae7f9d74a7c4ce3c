// The engine's per-class lists, delayed-call queues, sequence slots, phase merges and
// event lists: what callers see must not depend on how many items there are or on the
// order in which they come and go.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "recorder.h"

using namespace engine;
using core_test::note;
using core_test::take_log;
using Lines = std::vector<std::string>;

namespace {

struct Animal : Component {};
struct Dog : Animal {};
struct Cat : Animal {};
// An interface beside the component base, reached by a cross cast.
struct Speaker {
  virtual ~Speaker() = default;
  virtual std::string speak() const = 0;
};
struct Parrot : Animal, Speaker {
  std::string speak() const override { return "hello"; }
};

struct Caller : Component {
  static void declare_methods(MethodTable& t) {
    t.add("A", &Caller::A);
    t.add("B", &Caller::B);
    t.add("Stop", &Caller::Stop);
  }
  void A() { note(name() + ".A"); }
  void B() { note(name() + ".B"); }
  Caller* other = nullptr;
  void Stop() {
    note(name() + ".Stop");
    if (other) other->cancel_invoke("A");
  }
};

// Its call "Act" does one thing to its own calls, its component or its object.
enum class Meddle { CancelOwnName, CancelAll, DestroyComponent, DestroyObject, ScheduleAgain, CancelAnotherAndSchedule };
struct Meddler : Component {
  static void declare_methods(MethodTable& t) {
    t.add("Act", &Meddler::Act);
    t.add("Other", &Meddler::Other);
    t.add("Late", &Meddler::Late);
  }
  Meddle meddle = Meddle::CancelOwnName;
  int on_run = 1;  // the run of "Act" that meddles
  int runs = 0;
  std::string at() const { return "@" + std::to_string(frame_count()); }
  void Act() {
    ++runs;
    // Scheduling again goes on until that run; the others meddle on it.
    if (meddle == Meddle::ScheduleAgain ? runs < on_run : runs == on_run) {
      switch (meddle) {
        case Meddle::CancelOwnName: cancel_invoke("Act"); break;
        case Meddle::CancelAll: cancel_invoke(); break;
        case Meddle::DestroyComponent: destroy(this); break;
        case Meddle::DestroyObject: destroy(&game_object()); break;
        case Meddle::ScheduleAgain: invoke("Act", 0); break;
        case Meddle::CancelAnotherAndSchedule:
          cancel_invoke("Other");
          invoke("Late", 0);
          break;
      }
    }
    note("Act" + at() + (is_invoking("Act") ? " pending" : ""));
  }
  void Other() { note("Other" + at()); }
  void Late() { note("Late" + at()); }
};

struct Ordered0 : Component {
  void update() override { note(name()); }
};
struct OrderedMinus : Component {
  static constexpr int kExecutionOrder = -5;
  void update() override { note(name()); }
};

struct Pinger : Component {
  Sequence Ping() {
    for (;;) {
      note(name() + ".ping");
      co_await next_frame();
    }
  }
};

struct Hearer : Component {
  void Hear(int v) { note(name() + "." + std::to_string(v)); }
};

}  // namespace

TEST(Bookkeeping, LookupsByTypeSeeSubclassesInterfacesAndCreationOrder) {
  Application app;
  auto* a = GameObject::create("A");
  auto* b = GameObject::create("B");
  Cat* cat = b->add_component<Cat>();
  Dog* dog = a->add_component<Dog>();
  Parrot* parrot = a->add_component<Parrot>();

  EXPECT_EQ(a->get_component<Animal>(), dog);
  EXPECT_EQ(a->get_component<Cat>(), nullptr);
  EXPECT_EQ(a->get_components<Animal>(), (std::vector<Animal*>{dog, parrot}));
  ASSERT_NE(component_cast<Speaker>(parrot), nullptr);
  EXPECT_EQ(component_cast<Speaker>(parrot)->speak(), "hello");
  EXPECT_EQ(component_cast<Speaker>(dog), nullptr);
  // Across classes the scene-wide search answers in component creation order.
  EXPECT_EQ(find_objects_of_type<Animal>(), (std::vector<Animal*>{cat, dog, parrot}));
  EXPECT_EQ(find_object_of_type<Animal>(), cat);

  // Many made and destroyed: the survivors and later ones keep their order.
  std::vector<Cat*> cats;
  for (int i = 0; i < 100; ++i) cats.push_back(GameObject::create("C")->add_component<Cat>());
  for (int i = 0; i < 100; ++i) {
    if (i % 10 != 3) destroy(&cats[static_cast<size_t>(i)]->game_object());
  }
  app.step();
  Cat* late = GameObject::create("Late")->add_component<Cat>();
  GameObject* copy = instantiate(*a);
  std::vector<Animal*> want{cat, dog, parrot};
  for (int i = 3; i < 100; i += 10) want.push_back(cats[static_cast<size_t>(i)]);
  want.push_back(late);
  want.push_back(copy->get_component<Dog>());
  want.push_back(copy->get_component<Parrot>());
  EXPECT_EQ(find_objects_of_type<Animal>(), want);
  b->set_active(false);
  EXPECT_EQ(find_object_of_type<Animal>(), dog);
  EXPECT_EQ(find_object_of_type<Cat>(), cats[3]);
}

TEST(Bookkeeping, TheMainCameraFollowsSwitchesTagsAndDestroys) {
  Application app;
  auto* first = GameObject::create("first")->add_component<Camera>();
  auto* second = GameObject::create("second")->add_component<Camera>();
  EXPECT_EQ(Camera::main(), nullptr);
  second->game_object().set_tag("MainCamera");
  EXPECT_EQ(Camera::main(), second);
  first->game_object().set_tag("MainCamera");
  EXPECT_EQ(Camera::main(), first);  // the older one
  first->set_enabled(false);
  EXPECT_EQ(Camera::main(), second);
  first->set_enabled(true);
  first->game_object().set_active(false);
  EXPECT_EQ(Camera::main(), second);
  first->game_object().set_active(true);
  EXPECT_EQ(Camera::main(), first);
  destroy(&first->game_object());
  EXPECT_EQ(Camera::main(), second);
  app.step();
  EXPECT_EQ(Camera::main(), second);
  second->game_object().set_tag("Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Bookkeeping, DelayedCallsFireByDueTimeThenSchedulingOrderThroughCancels) {
  Application app;
  auto* x = GameObject::create("x")->add_component<Caller>();
  auto* y = GameObject::create("y")->add_component<Caller>();
  y->other = x;
  x->invoke("B", 0.5);
  x->invoke("A", 0.25);
  y->invoke("A", 0.25);
  y->invoke("Stop", 0.25);  // due with x.A, scheduled after it: x.A has fired by then
  x->invoke("A", 0.25);     // the same frame, scheduled after y.Stop: cancelled by it
  x->invoke("A", 1.0);      // also cancelled
  app.step_frames(20);
  EXPECT_EQ(take_log(), (Lines{"x.A", "y.A", "y.Stop"}));
  app.step_frames(70);
  EXPECT_EQ(take_log(), (Lines{"x.B"}));
  EXPECT_FALSE(x->is_invoking());

  // Many cancelled calls waiting far ahead do not disturb the live ones.
  for (int i = 0; i < 300; ++i) x->invoke("A", 100 + i);
  x->invoke_repeating("B", 0.1, 0.1);
  x->cancel_invoke("A");
  EXPECT_FALSE(x->is_invoking("A"));
  EXPECT_TRUE(x->is_invoking("B"));
  app.step_frames(13);  // 0.2 s and a little
  EXPECT_EQ(take_log(), (Lines{"x.B", "x.B"}));
  destroy(x);
  app.step_frames(30);
  EXPECT_TRUE(take_log().empty());
}

TEST(Bookkeeping, ADelayedCallThatMeddlesWithItsOwnCallsLeavesTheRestInOrder) {
  // "Act" first falls due at frame 6, with one "Other" due at frame 6 (scheduled after
  // it) and one at frame 30.
  struct Case {
    const char* what;
    double rate;  // < 0: once
    Meddle meddle;
    int on_run;
    Lines want;
  };
  const Case cases[] = {
      {"a repeating call cancels itself by name", 0.1, Meddle::CancelOwnName, 2,
       {"Act@6 pending", "Other@6", "Act@12", "Other@30"}},
      {"a call every frame cancels itself", 0, Meddle::CancelOwnName, 3,
       {"Act@6 pending", "Other@6", "Act@7 pending", "Act@8", "Other@30"}},
      {"a repeating call cancels all of its component's", 0.1, Meddle::CancelAll, 1, {"Act@6"}},
      {"a call destroys its component", -1, Meddle::DestroyComponent, 1, {"Act@6"}},
      {"a repeating call destroys its component", 0.1, Meddle::DestroyComponent, 2,
       {"Act@6 pending", "Other@6", "Act@12"}},
      {"a call destroys its object", -1, Meddle::DestroyObject, 1, {"Act@6"}},
      {"a call schedules itself again: it waits for the next frame", -1, Meddle::ScheduleAgain, 3,
       {"Act@6 pending", "Other@6", "Act@7 pending", "Act@8", "Other@30"}},
      {"a call cancels one due after it and schedules another", -1, Meddle::CancelAnotherAndSchedule, 1,
       {"Act@6", "Late@7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Application app;
    auto* m = GameObject::create("M")->add_component<Meddler>();
    m->meddle = c.meddle;
    m->on_run = c.on_run;
    if (c.rate < 0) {
      m->invoke("Act", 0.1);
    } else {
      m->invoke_repeating("Act", 0.1, c.rate);
    }
    m->invoke("Other", 0.1);
    m->invoke("Other", 0.5);
    app.step_seconds(1);
    EXPECT_EQ(take_log(), c.want);
  }
}

TEST(Bookkeeping, ManyDelayedCallsInAndOutOfOrderFireByDueTimeThenSchedulingOrder) {
  Application app;
  std::vector<Caller*> callers;
  for (const char* n : {"x", "y", "z"}) callers.push_back(GameObject::create(n)->add_component<Caller>());
  struct Want {
    double due;
    int seq;
    std::string line;
  };
  std::vector<Want> want;
  int seq = 0;
  uint32_t r = 2024;
  auto next = [&r](uint32_t below) {
    r = r * 1103515245u + 12345u;
    return (r >> 16) % below;
  };
  // Delays on a grid of tenths, in no order and with many ties, across three components.
  auto schedule = [&](int count) {
    double now = app.time().time();
    for (int i = 0; i < count; ++i) {
      Caller* c = callers[next(3)];
      double delay = 0.1 * (1 + next(12));
      bool b = next(2) == 1;
      c->invoke(b ? "B" : "A", delay);
      want.push_back({now + delay, seq++, c->name() + (b ? ".B" : ".A")});
    }
  };
  auto drop = [&want](const std::string& line, double after) {
    std::erase_if(want, [&](const Want& w) { return w.line == line && w.due > after; });
  };
  schedule(300);
  // One repeating call between the grid lines, from the start to the end.
  callers[0]->invoke_repeating("Stop", 0.05, 0.3);
  int stop_seq = seq++;
  for (double due = app.time().time() + 0.05; due < 2.7; due += 0.3) want.push_back({due, stop_seq, "x.Stop"});
  callers[1]->cancel_invoke("B");
  drop("y.B", 0);
  app.step_seconds(0.65);
  schedule(300);
  double now = app.time().time();
  callers[2]->cancel_invoke();
  drop("z.A", now);
  drop("z.B", now);
  callers[1]->cancel_invoke("A");
  drop("y.A", now);
  app.step_seconds(2);
  std::stable_sort(want.begin(), want.end(),
                   [](const Want& a, const Want& b) { return a.due < b.due || (a.due == b.due && a.seq < b.seq); });
  Lines lines;
  for (const Want& w : want) lines.push_back(w.line);
  EXPECT_EQ(take_log(), lines);
  EXPECT_FALSE(callers[1]->is_invoking());
  EXPECT_TRUE(callers[0]->is_invoking("Stop"));
  EXPECT_FALSE(callers[0]->is_invoking("A"));
}

TEST(Bookkeeping, ComponentsAddedInOneFrameRunByOrderThenCreationAndOnceEach) {
  Application app;
  std::vector<GameObject*> objects;
  // More than a handful at once, of two orders, interleaved.
  for (int i = 0; i < 12; ++i) {
    auto* go = GameObject::create((i % 2 ? "m" : "z") + std::to_string(i));
    if (i % 2) {
      go->add_component<OrderedMinus>();
    } else {
      go->add_component<Ordered0>();
    }
    objects.push_back(go);
  }
  // Switched off and on again within the frame: still one entry each.
  for (int k = 0; k < 5; ++k) {
    objects[0]->set_active(false);
    objects[0]->set_active(true);
    objects[1]->set_active(false);
    objects[1]->set_active(true);
  }
  objects[3]->set_active(false);  // and one left off
  // Switched off before their start, then destroyed: at once, or at the end of the frame.
  objects[5]->set_active(false);
  World::current().destroy_immediate(objects[5]);
  objects[7]->set_active(false);
  destroy(objects[7]);
  app.step();
  EXPECT_EQ(take_log(), (Lines{"m1", "m9", "m11", "z0", "z2", "z4", "z6", "z8", "z10"}));
  // The one left off starts once it is on again, in a later frame.
  objects[3]->set_active(true);
  app.step();
  EXPECT_EQ(take_log(), (Lines{"m1", "m3", "m9", "m11", "z0", "z2", "z4", "z6", "z8", "z10"}));
}

TEST(Bookkeeping, DestroyingSomeSequenceOwnersLeavesTheOthersRunning) {
  Application app;
  std::vector<Pinger*> pingers;
  for (int i = 0; i < 6; ++i) {
    auto* p = GameObject::create("p" + std::to_string(i))->add_component<Pinger>();
    p->start_coroutine(p->Ping());
    pingers.push_back(p);
  }
  take_log();
  destroy(&pingers[1]->game_object());
  pingers[4]->stop_all_coroutines();
  app.step();
  EXPECT_EQ(take_log(), (Lines{"p0.ping", "p2.ping", "p3.ping", "p5.ping"}));
  destroy(pingers[2]);
  pingers[0]->game_object().set_active(false);
  app.step();
  EXPECT_EQ(take_log(), (Lines{"p3.ping", "p5.ping"}));
}

TEST(Bookkeeping, EventsDropGoneHandlersAndRaiseOnTheListAsItWas) {
  Application app;
  Event<void(int)> e;
  std::vector<Hearer*> hearers;
  for (int i = 0; i < 40; ++i) {
    hearers.push_back(GameObject::create("h" + std::to_string(i))->add_component<Hearer>());
    e.add(hearers.back(), &Hearer::Hear);
  }
  for (int i = 0; i < 40; ++i) {
    if (i != 7 && i != 30) destroy(&hearers[static_cast<size_t>(i)]->game_object());
  }
  app.step();
  EXPECT_EQ(e.subscriber_count(), 2u);
  // Adding past the prune point keeps the live ones in order.
  auto* late = GameObject::create("late")->add_component<Hearer>();
  for (int i = 0; i < 40; ++i) e.add(late, &Hearer::Hear);
  for (int i = 0; i < 39; ++i) e.remove(late, &Hearer::Hear);
  // A handler added during a raise waits for the next one.
  int added = 0;
  e.add(Event<void(int)>::Handler(&added, [&](int) {
    if (added++ == 0) e.add(Event<void(int)>::Handler(&e, [](int v) { note("new." + std::to_string(v)); }));
  }));
  e.raise(1);
  EXPECT_EQ(take_log(), (Lines{"h7.1", "h30.1", "late.1"}));
  e.raise(2);
  EXPECT_EQ(take_log(), (Lines{"h7.2", "h30.2", "late.2", "new.2"}));
}
