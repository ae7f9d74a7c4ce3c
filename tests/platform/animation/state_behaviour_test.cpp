// Behaviours on animation states: told on every entry into their state, however the
// state began, each animator with copies of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/engine.h"

using namespace engine;

namespace {

// Exercises an animator's per-state behaviours through a probe that counts its entries and, when
// given a log, adds the object's name and the state. The animator takes the probe by unique_ptr,
// so the tests keep the raw pointer it hands back and read the count there. The log is only
// borrowed, and a clone, being a plain copy, starts with the count so far and the same log
// pointer.
struct Counter : StateBehaviour {
  int entries = 0;
  std::vector<std::string>* log = nullptr;
  void on_state_enter(Animator& a, const std::string& state) override {
    ++entries;
    if (log) log->push_back(a.game_object().name() + ":" + state);
  }
  std::unique_ptr<StateBehaviour> clone() const override { return std::make_unique<Counter>(*this); }
};

}  // namespace

TEST(StateBehaviour, ToldOnEveryEntryByPlayATransitionOrTheEndOfAState) {
  Application app;
  std::vector<std::string> log;
  auto* a = GameObject::create("Thief")->add_component<Animator>();
  a->add_state("Walk", 0.5, "Turn");
  a->add_state("Turn");
  a->add_state("Idle");
  a->add_transition("Turn", "Idle", {{Animator::Condition::Kind::Trigger, "rest"}});
  a->add_transition("Idle", "Turn", {{Animator::Condition::Kind::Trigger, "go"}});
  auto c = std::make_unique<Counter>();
  c->log = &log;
  auto* counter = static_cast<Counter*>(a->add_behaviour("Turn", std::move(c)));
  ASSERT_EQ(a->behaviours("Turn").size(), 1u);
  EXPECT_TRUE(a->behaviours("Walk").empty());
  app.step_frames(40);  // Walk runs out into Turn
  EXPECT_EQ(counter->entries, 1);
  // Idle carries no behaviour, so this step adds no entry; it leaves Turn so that "go" can enter
  // it afresh.
  a->set_trigger("rest");
  app.step();
  a->set_trigger("go");
  app.step();
  // Turn is already current and no frame runs before the count is read: replaying a state is an
  // entry too, told within the call.
  a->play("Turn");
  EXPECT_EQ(counter->entries, 3);
  EXPECT_EQ(log, (std::vector<std::string>{"Thief:Turn", "Thief:Turn", "Thief:Turn"}));
}

TEST(StateBehaviour, ACopiedAnimatorHasItsOwnBehaviours) {
  Application app;
  GameObject* original = GameObject::create("Thief");
  auto* a = original->add_component<Animator>();
  a->add_state("Turn");
  auto* mine = static_cast<Counter*>(a->add_behaviour("Turn", std::make_unique<Counter>()));
  GameObject* copy = instantiate(*original);
  auto* b = copy->get_component<Animator>();
  ASSERT_NE(b, nullptr);
  auto* theirs = static_cast<Counter*>(b->behaviours("Turn").front());
  EXPECT_NE(theirs, mine);
  b->play("Turn");
  EXPECT_EQ(theirs->entries, 1);
  EXPECT_EQ(mine->entries, 0);
}
