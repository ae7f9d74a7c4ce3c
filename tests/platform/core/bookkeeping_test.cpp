// The engine's per-class lists, delayed-call heap, sequence slots, phase merges and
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
  app.step();
  EXPECT_EQ(take_log(), (Lines{"m1", "m5", "m7", "m9", "m11", "z0", "z2", "z4", "z6", "z8", "z10"}));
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
