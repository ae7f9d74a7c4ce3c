// Objects and lookups, copying subtrees, layers, time and the random source.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>

#include "platform/core/engine.h"
#include "recorder.h"

using namespace engine;
using core_test::note;
using core_test::QuietRecorder;
using core_test::take_log;
using Lines = std::vector<std::string>;

struct Tagged : Component {
  int value = 0;
};
struct Other : Component {};

TEST(Lookup, OnTheObjectAboveAndBelowWithAnExplicitInactiveChoice) {
  Application app;
  auto* root = GameObject::create("Root");
  auto* mid = GameObject::create("Mid", root);
  auto* leaf = GameObject::create("Leaf", mid);
  auto* t_root = root->add_component<Tagged>();
  auto* t_leaf = leaf->add_component<Tagged>();
  mid->add_component<Other>();

  EXPECT_EQ(leaf->get_component<Tagged>(), t_leaf);
  EXPECT_EQ(mid->get_component<Tagged>(), nullptr);
  EXPECT_EQ(mid->get_component_in_parent<Tagged>(false), t_root);
  EXPECT_EQ(leaf->get_component_in_parent<Tagged>(false), t_leaf);  // the object itself first
  EXPECT_EQ(mid->get_component_in_children<Tagged>(false), t_leaf);
  EXPECT_EQ(root->get_components_in_children<Tagged>(false), (std::vector<Tagged*>{t_root, t_leaf}));

  leaf->set_active(false);
  EXPECT_EQ(mid->get_component_in_children<Tagged>(false), nullptr);
  EXPECT_EQ(mid->get_component_in_children<Tagged>(true), t_leaf);
  EXPECT_EQ(root->get_components_in_children<Tagged>(false), (std::vector<Tagged*>{t_root}));
  EXPECT_EQ(root->get_components_in_children<Tagged>(true).size(), 2u);
  EXPECT_EQ(leaf->get_component_in_parent<Tagged>(false), t_root);
  EXPECT_EQ(leaf->get_component_in_parent<Tagged>(true), t_leaf);
  // A disabled component is still found; one being destroyed is not.
  t_root->set_enabled(false);
  EXPECT_EQ(root->get_component<Tagged>(), t_root);
  destroy(t_root);
  EXPECT_EQ(root->get_component<Tagged>(), nullptr);
}

TEST(Lookup, SceneWideSearchFindsActiveComponentsInCreationOrder) {
  Application app;
  auto* first_object = GameObject::create("A");
  auto* b = GameObject::create("B");
  auto* on_b = b->add_component<Tagged>();
  auto* on_a = first_object->add_component<Tagged>();  // made later, on an older object
  auto* hidden = GameObject::create("Hidden");
  auto* on_hidden = hidden->add_component<Tagged>();
  hidden->set_active(false);

  EXPECT_EQ(find_object_of_type<Tagged>(), on_b);
  EXPECT_EQ(find_objects_of_type<Tagged>(), (std::vector<Tagged*>{on_b, on_a}));
  EXPECT_EQ(find_objects_of_type<Tagged>(true), (std::vector<Tagged*>{on_b, on_a, on_hidden}));
  EXPECT_EQ(find_object_of_type<Other>(), nullptr);

  EXPECT_EQ(GameObject::find("B"), b);
  EXPECT_EQ(GameObject::find("Hidden"), nullptr);
  destroy(b);
  EXPECT_EQ(GameObject::find("B"), nullptr);
  EXPECT_EQ(find_object_of_type<Tagged>(), on_a);
}

TEST(Objects, NameTagAndLayerWithANameTable) {
  Application app;
  auto* go = GameObject::create("Thing");
  EXPECT_EQ(go->tag(), "Untagged");
  go->set_tag("Player");
  EXPECT_TRUE(go->compare_tag("Player"));
  EXPECT_EQ(go->layer(), 0);
  EXPECT_EQ(layer_from_name("Default"), 0);
  EXPECT_EQ(layer_from_name("Loot"), -1);
  app.layers().set_name(9, "Loot");
  EXPECT_EQ(layer_from_name("Loot"), 9);
  EXPECT_EQ(layer_name(9), "Loot");
  go->set_layer(9);
  go->set_layer(32);  // out of range: ignored
  go->set_layer(-1);
  EXPECT_EQ(go->layer(), 9);
  app.layers().set_name(0, "Renamed");  // the default layer keeps its name
  EXPECT_EQ(layer_name(0), "Default");
}

// Holds a handle into its own subtree and one outside it.
struct Linker : Component {
  int hits = 3;
  Handle<GameObject> inside;
  Handle<GameObject> outside;
  void awake() override { note(name() + ".awake"); }
  void on_copied(const std::function<Object*(Object*)>& map) override {
    inside = static_cast<GameObject*>(map(inside.get()));
    outside = static_cast<GameObject*>(map(outside.get()));
  }
};

TEST(Instantiate, CopiesTheSubtreeWithFieldValuesAndActiveFlags) {
  Application app;
  auto* world_thing = GameObject::create("WorldThing");
  auto* original = GameObject::create("Door");
  original->transform().set_position({3, 0, 0});
  original->set_tag("Door");
  auto* hinge = GameObject::create("Hinge", original);
  auto* lock = GameObject::create("Lock", original);
  lock->set_active(false);
  auto* lock_rec = lock->add_component<QuietRecorder>();
  auto* linker = original->add_component<Linker>();
  linker->hits = 7;
  linker->inside = hinge;
  linker->outside = world_thing;
  hinge->add_component<Tagged>()->set_enabled(false);
  (void)lock_rec;
  take_log();

  auto* copy = instantiate(*original);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->name(), "Door");
  EXPECT_EQ(copy->tag(), "Door");
  ASSERT_EQ(copy->transform().child_count(), 2);
  auto* copy_hinge = &copy->transform().get_child(0)->game_object();
  auto* copy_lock = &copy->transform().get_child(1)->game_object();
  EXPECT_TRUE(copy->active_in_hierarchy());
  EXPECT_FALSE(copy_lock->active_self());
  auto* copy_linker = copy->get_component<Linker>();
  ASSERT_NE(copy_linker, nullptr);
  EXPECT_EQ(copy_linker->hits, 7);
  EXPECT_EQ(copy_linker->inside.get(), copy_hinge);
  EXPECT_EQ(copy_linker->outside.get(), world_thing);
  EXPECT_FALSE(copy_hinge->get_component<Tagged>()->enabled());
  // The inactive child's component has not woken; the active root's has.
  EXPECT_EQ(take_log(), (Lines{"Door.awake"}));
  copy_lock->set_active(true);
  EXPECT_EQ(take_log(), (Lines{"Lock.awake", "Lock.enable"}));
  // The original is untouched.
  EXPECT_EQ(original->transform().child_count(), 2);
  EXPECT_EQ(linker->inside.get(), hinge);
}

TEST(Instantiate, PlacesTheCopyUnderAParentOrWhereTheOriginalStands) {
  Application app;
  auto* holder = GameObject::create("Holder");
  holder->transform().set_position({0, 10, 0});
  auto* original = GameObject::create("Item", holder);
  original->transform().set_local_position({1, 0, 0});
  auto* loose = instantiate(*original);
  EXPECT_EQ(loose->transform().parent(), nullptr);
  EXPECT_EQ(loose->transform().position(), (Vec3{1, 10, 0}));
  auto* under = instantiate(*original, holder);
  EXPECT_EQ(under->transform().parent(), &holder->transform());
  EXPECT_EQ(under->transform().local_position(), (Vec3{1, 0, 0}));
  EXPECT_EQ(holder->transform().child_count(), 2);

  // An inactive original makes an inactive copy that has not woken.
  original->add_component<QuietRecorder>();
  original->set_active(false);
  take_log();
  auto* sleeping = instantiate(*original);
  EXPECT_FALSE(sleeping->active_self());
  EXPECT_TRUE(take_log().empty());
}

TEST(Time, GameTimeFollowsTheScaleAndUnscaledTimeDoesNot) {
  Application app;
  app.time().set_fixed_frame(0.1);
  app.step_frames(10);
  EXPECT_NEAR(game_time(), 1.0, 1e-9);
  set_time_scale(0.5f);
  app.step_frames(10);
  EXPECT_NEAR(game_time(), 1.5, 1e-9);
  EXPECT_NEAR(delta_time(), 0.05f, 1e-6f);
  set_time_scale(0);
  app.step_frames(10);
  EXPECT_NEAR(game_time(), 1.5, 1e-9);
  EXPECT_EQ(delta_time(), 0.0f);
  EXPECT_NEAR(unscaled_time(), 3.0, 1e-9);
  EXPECT_EQ(frame_count(), 30);
  set_time_scale(-1);  // negative scales are clamped to 0
  EXPECT_EQ(time_scale(), 0.0f);
}

TEST(Time, GameTimeStaysExactOverALongRun) {
  Application app;
  app.step_seconds(3600);  // an hour of frames
  EXPECT_NEAR(game_time(), 3600.0, 1e-6);
}

TEST(Random, FloatRangesIncludeBothEndsAndIntegerRangesExcludeTheTop) {
  Application app(Settings{{}, 42, false});
  std::set<int> ints;
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    int v = random_range(0, 4);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 4);
    ints.insert(v);
    float f = random_range(2.0f, 3.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 3.0f);
    lo = std::min(lo, f - 2.0f);
    hi = std::max(hi, f - 2.0f);
  }
  EXPECT_EQ(ints, (std::set<int>{0, 1, 2, 3}));
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(random_range(5, 5), 5);  // an empty range gives its bottom
  EXPECT_EQ(random_range(1.5f, 1.5f), 1.5f);
}

TEST(Random, OneSeedGivesOneRun) {
  auto draw = [](uint32_t seed) {
    Application app(Settings{{}, seed, false});
    std::vector<int> v;
    for (int i = 0; i < 10; ++i) v.push_back(random_range(0, 1000));
    return v;
  };
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));
}

// Components of many sizes, made and freed in turns, each keep their own memory: a block
// is never handed out twice while it is in use, and a freed one serves the next object of
// its size. Large components, past the pools, come from the system allocator.
template <size_t Bytes>
struct Sized : Component {
  unsigned char fill[Bytes];
  explicit Sized(unsigned char v = 0) { std::fill(std::begin(fill), std::end(fill), v); }
};

TEST(Objects, PooledBlocksNeverOverlapAndAreReused) {
  Application app;
  auto* go = GameObject::create("Holder");
  struct Live {
    Component* c;
    unsigned char* bytes;
    size_t n;
    unsigned char value;
  };
  std::vector<Live> live;
  auto add_all = [&](unsigned char v) {
    auto keep = [&](auto* c) { live.push_back({c, c->fill, sizeof(c->fill), v}); };
    keep(go->add_component<Sized<1>>(v));
    keep(go->add_component<Sized<15>>(v));
    keep(go->add_component<Sized<17>>(v));
    keep(go->add_component<Sized<500>>(v));
    keep(go->add_component<Sized<900>>(v));
    keep(go->add_component<Sized<5000>>(v));
  };
  auto check = [&] {
    std::set<uintptr_t> starts;
    for (const Live& l : live) {
      ASSERT_TRUE(std::all_of(l.bytes, l.bytes + l.n, [&](unsigned char b) { return b == l.value; }));
      ASSERT_TRUE(starts.insert(reinterpret_cast<uintptr_t>(l.c)).second);
    }
  };
  for (int round = 0; round < 300; ++round) add_all(static_cast<unsigned char>(round));
  check();
  Component* freed = live[3].c;  // a Sized<500>
  destroy(freed);
  app.step();
#ifndef TOWNHEIST_PLAIN_ALLOCATION
  EXPECT_EQ(go->add_component<Sized<500>>(7), freed);
#endif
  // Once every block of a size is back, the pool starts over from its first chunk; what
  // it hands out then is still one block per object.
  destroy(go);
  app.step();
  live.clear();
  go = GameObject::create("Holder");
  for (int round = 0; round < 300; ++round) {
    add_all(static_cast<unsigned char>(round));
    if (round % 3 == 0) {
      // Some given back at once, so that the pools' free lists and fresh blocks mix.
      destroy(live.back().c);
      live.pop_back();
      app.step();
    }
  }
  check();
}

// The one-pointer lists of objects (components, children) against std::vector, by a
// random run of every change they offer, for a copyable and a move-only item.
TEST(Objects, PooledListsChangeAsAVectorDoes) {
  std::mt19937 rng(12345);
  detail::PooledList<int64_t> list;
  std::vector<int64_t> want;
  detail::PooledList<std::unique_ptr<int64_t>> owned;
  std::vector<int64_t> owned_want;
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % (n + 1)); };
  for (int step = 0; step < 4000; ++step) {
    int64_t v = step;
    switch (rng() % 8) {
      case 0:
      case 1:
        if (!want.empty() && list.size() == list.capacity()) {
          // An item of the list itself, which must come through the list's growth whole.
          list.push_back(list.front());
          want.push_back(want.front());
        } else {
          list.push_back(v);
          want.push_back(v);
        }
        owned.push_back(std::make_unique<int64_t>(v));
        owned_want.push_back(v);
        break;
      case 2: {
        size_t at = pick(want.size());
        list.insert(list.begin() + at, v);
        want.insert(want.begin() + static_cast<std::ptrdiff_t>(at), v);
        owned.insert(owned.begin() + at, std::make_unique<int64_t>(v));
        owned_want.insert(owned_want.begin() + static_cast<std::ptrdiff_t>(at), v);
        break;
      }
      case 3:
        if (!want.empty()) {
          size_t at = pick(want.size() - 1);
          list.erase(list.begin() + at);
          want.erase(want.begin() + static_cast<std::ptrdiff_t>(at));
          owned.erase(owned.begin() + at);
          owned_want.erase(owned_want.begin() + static_cast<std::ptrdiff_t>(at));
        }
        break;
      case 4: {
        size_t from = pick(want.size());
        size_t to = from + pick(want.size() - from);
        list.erase(list.begin() + from, list.begin() + to);
        want.erase(want.begin() + static_cast<std::ptrdiff_t>(from), want.begin() + static_cast<std::ptrdiff_t>(to));
        owned.erase(owned.begin() + from, owned.begin() + to);
        owned_want.erase(owned_want.begin() + static_cast<std::ptrdiff_t>(from),
                         owned_want.begin() + static_cast<std::ptrdiff_t>(to));
        break;
      }
      case 5:
        if (rng() % 50 == 0) {
          list.clear();
          want.clear();
          owned.clear();
          owned_want.clear();
        }
        break;
      case 6: {
        // A copy is its own list; a moved list leaves an empty one behind.
        detail::PooledList<int64_t> copy(list);
        list.push_back(-1);
        ASSERT_TRUE(std::equal(copy.begin(), copy.end(), want.begin(), want.end()));
        list = std::move(copy);
        ASSERT_TRUE(copy.empty());
        break;
      }
      default: {
        auto moved = std::move(owned);
        ASSERT_TRUE(owned.empty());
        owned = std::move(moved);
        break;
      }
    }
    ASSERT_EQ(list.size(), want.size());
    ASSERT_TRUE(std::equal(list.begin(), list.end(), want.begin(), want.end()));
    ASSERT_EQ(owned.size(), owned_want.size());
    for (size_t i = 0; i < owned.size(); ++i) ASSERT_EQ(*owned[i], owned_want[i]);
  }
}

#ifndef TOWNHEIST_PLAIN_ALLOCATION
// Blocks of a whole number of cache lines start on a line, however many chunks the
// pools have taken from the system.
TEST(Objects, PooledBlocksOfWholeLinesStartOnALine) {
  using Lined = Sized<128 - sizeof(Component)>;
  if (sizeof(Lined) != 128) GTEST_SKIP() << "no two-line component on this target";
  Application app;
  for (int i = 0; i < 5000; ++i) {
    auto* c = GameObject::create("Lined")->add_component<Lined>();
    ASSERT_EQ(reinterpret_cast<uintptr_t>(c) % 64, 0u) << i;
  }
}
#endif
