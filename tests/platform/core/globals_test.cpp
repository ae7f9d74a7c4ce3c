// Process-wide state of game classes: each class gets its own object, whatever kind of
// name it has. Class names with internal linkage (anonymous namespaces, templates over
// such classes) compare differently from ordinary ones on some targets' C++ libraries,
// so the table must not depend on an ordering of types.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"

using namespace engine;

namespace {
struct LocalScore {
  std::string owner = "LocalScore";
};
struct LocalLog {
  std::string owner = "LocalLog";
};
template <class T>
struct Holder {
  std::string owner = "Holder<" + T{}.owner + ">";
};
}  // namespace

namespace globals_test {
struct Manager {
  struct State {
    std::string owner = "Manager::State";
  };
};
struct Hub {
  struct State {
    std::string owner = "Hub::State";
  };
};
struct Plain {
  std::string owner = "Plain";
};
}  // namespace globals_test

namespace {
// Touches every kind of class in an order that interleaves local and named ones, stamps
// each object, and checks that every class still reads back its own stamp.
template <class... T>
void expect_each_class_keeps_its_own(Application& a) {
  int n = 0;
  ((a.global<T>().owner += "#" + std::to_string(n++)), ...);
  n = 0;
  std::vector<std::string> seen;
  ((seen.push_back(a.global<T>().owner)), ...);
  std::vector<std::string> want;
  ((want.push_back(T{}.owner + "#" + std::to_string(n++))), ...);
  EXPECT_EQ(seen, want);
}
}  // namespace

TEST(Globals, ClassesInAnonymousNamespacesAndNamedNestedClassesKeepApart) {
  {
    Application a;
    expect_each_class_keeps_its_own<LocalScore, globals_test::Manager::State, LocalLog, globals_test::Hub::State,
                                    Holder<LocalScore>, globals_test::Plain, Holder<globals_test::Plain>>(a);
  }
  {
    // The same classes first met in the opposite order.
    Application a;
    expect_each_class_keeps_its_own<Holder<globals_test::Plain>, globals_test::Plain, Holder<LocalScore>,
                                    globals_test::Hub::State, LocalLog, globals_test::Manager::State, LocalScore>(a);
  }
}

TEST(Globals, EachClassHasOneObjectForTheLifeOfTheApplication) {
  Application a;
  auto* local = &a.global<LocalScore>();
  auto* nested = &a.global<globals_test::Manager::State>();
  for (int i = 0; i < 3; ++i) {
    a.global<LocalLog>();
    a.global<globals_test::Hub::State>();
    a.global<Holder<LocalScore>>();
  }
  EXPECT_EQ(&a.global<LocalScore>(), local);
  EXPECT_EQ(&a.global<globals_test::Manager::State>(), nested);
  EXPECT_NE(static_cast<void*>(local), static_cast<void*>(nested));
}

namespace {
std::vector<std::string> g_farewells;  // outlives the application under test
struct OlderState {
  int value = 7;
  ~OlderState() { g_farewells.push_back("older"); }
};
struct NewerState {
  ~NewerState() { g_farewells.push_back("newer saw " + std::to_string(app().global<OlderState>().value)); }
};
}  // namespace

TEST(Globals, DieNewestFirstSoADyingOneStillReachesAnOlderOne) {
  g_farewells.clear();
  {
    Application a;
    a.global<OlderState>().value = 42;
    a.global<NewerState>();
  }
  EXPECT_EQ(g_farewells, (std::vector<std::string>{"newer saw 42", "older"}));
}
