// Engine operations whose cost must not grow with the number of items: each beside a
// plain baseline in the same program, at sizes up to 100,000. The closing table gives
// the time per item at each size and its growth from the smallest to the largest.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "summary.h"

namespace {

struct Idle : engine::Component {
  int value = 0;
};

struct Ticker : engine::Component {
  int ticks = 0;
  void Tick() { benchmark::DoNotOptimize(++ticks); }
  static void declare_methods(engine::MethodTable& t) { t.add("Tick", &Ticker::Tick); }
};

struct Looper : engine::Component {
  engine::Sequence Loop() {
    for (;;) co_await engine::wait_seconds(1000);
  }
};

struct Worker : engine::Component {
  void update() override { benchmark::DoNotOptimize(this); }
};
struct EarlyWorker : engine::Component {
  static constexpr int kExecutionOrder = -100;
  void update() override { benchmark::DoNotOptimize(this); }
};

struct Listener : engine::Component {
  int heard = 0;
  void Hear(int v) { heard += v; }
};

std::vector<engine::GameObject*> make_objects(int64_t n) {
  std::vector<engine::GameObject*> out;
  out.reserve(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) out.push_back(engine::GameObject::create("Item"));
  return out;
}

// Destroying N objects, then the frame that removes them.
enum class Extra { None, DelayedCall, Sequence };
void destroy_n(benchmark::State& state, Extra extra) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      auto app = std::make_unique<engine::Application>();
      auto objects = make_objects(state.range(0));
      for (auto* go : objects) {
        if (extra == Extra::DelayedCall) {
          go->add_component<Ticker>()->invoke("Tick", 1000);
        } else if (extra == Extra::Sequence) {
          auto* l = go->add_component<Looper>();
          l->start_coroutine(l->Loop());
        } else {
          go->add_component<Idle>();
        }
      }
      app->step();
      state.ResumeTiming();
      for (auto* go : objects) engine::destroy(go);
      app->step();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
void BM_DestroyPlain(benchmark::State& s) { destroy_n(s, Extra::None); }
void BM_DestroyWithDelayedCall(benchmark::State& s) { destroy_n(s, Extra::DelayedCall); }
void BM_DestroyWithSequence(benchmark::State& s) { destroy_n(s, Extra::Sequence); }

// N delayed calls that fall due in one frame.
void BM_DueDelayedCalls(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      engine::Application app;
      for (auto* go : make_objects(state.range(0))) go->add_component<Ticker>()->invoke("Tick", 0);
      state.ResumeTiming();
      app.step();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
// Baseline: calling N plain std::function objects once each.
void BM_PlainFunctionCalls(benchmark::State& state) {
  int ticks = 0;
  std::vector<std::function<void()>> fns(static_cast<size_t>(state.range(0)), [&ticks] { benchmark::DoNotOptimize(++ticks); });
  for (auto _ : state) {
    for (auto& f : fns) f();
  }
}

// Adding N updating components to a frame that runs N already: of a lower execution
// order (they go in front) or of the same one (they go at the end).
template <class Added>
void add_n(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      engine::Application app;
      for (auto* go : make_objects(state.range(0))) go->add_component<Worker>();
      app.step();
      auto more = make_objects(state.range(0));
      state.ResumeTiming();
      for (auto* go : more) go->add_component<Added>();
      app.step();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
void BM_AddLowerOrder(benchmark::State& s) { add_n<EarlyWorker>(s); }
void BM_AddSameOrder(benchmark::State& s) { add_n<Worker>(s); }

// A parent with N children switched off and on; baseline: N roots switched off and on.
void BM_ToggleParentOfN(benchmark::State& state) {
  engine::Application app;
  auto* parent = engine::GameObject::create("Parent");
  for (int64_t i = 0; i < state.range(0); ++i) engine::GameObject::create("Child", parent)->add_component<Idle>();
  for (auto _ : state) {
    parent->set_active(false);
    parent->set_active(true);
  }
}
void BM_ToggleNRoots(benchmark::State& state) {
  engine::Application app;
  auto objects = make_objects(state.range(0));
  for (auto* go : objects) go->add_component<Idle>();
  for (auto _ : state) {
    for (auto* go : objects) go->set_active(false);
    for (auto* go : objects) go->set_active(true);
  }
}

// Destroying a parent of N children; baseline: destroying N roots (BM_DestroyPlain).
void BM_DestroyParentOfN(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      engine::Application app;
      auto* parent = engine::GameObject::create("Parent");
      for (int64_t i = 0; i < state.range(0); ++i) engine::GameObject::create("Child", parent)->add_component<Idle>();
      app.step();
      state.ResumeTiming();
      engine::destroy(parent);
      app.step();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}

// Subscribing N handlers of scene objects to one event; baseline: a vector of
// std::function growing by N.
void BM_EventSubscribe(benchmark::State& state) {
  engine::Application app;
  std::vector<Listener*> listeners;
  for (auto* go : make_objects(state.range(0))) listeners.push_back(go->add_component<Listener>());
  for (auto _ : state) {
    engine::Event<void(int)> e;
    for (auto* l : listeners) e.add(l, &Listener::Hear);
    benchmark::DoNotOptimize(e);
  }
}
void BM_PlainSubscribe(benchmark::State& state) {
  std::vector<int> heard(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    std::vector<std::function<void(int)>> fns;
    for (auto& h : heard) fns.emplace_back([&h](int v) { h += v; });
    benchmark::DoNotOptimize(fns);
  }
}

// Raising an event to N handlers of scene objects, their method fixed when built as the
// game's are; baseline: a plain vector of std::function, called in turn.
void BM_EventRaise(benchmark::State& state) {
  engine::Application app;
  engine::Event<void(int)> e;
  for (auto* go : make_objects(state.range(0))) e.add<&Listener::Hear>(go->add_component<Listener>());
  for (auto _ : state) e.raise(1);
}
// The same with the method bound at run time (`add(obj, &T::M)`): two indirect calls a
// handler.
void BM_EventRaiseBoundAtRunTime(benchmark::State& state) {
  engine::Application app;
  engine::Event<void(int)> e;
  for (auto* go : make_objects(state.range(0))) e.add(go->add_component<Listener>(), &Listener::Hear);
  for (auto _ : state) e.raise(1);
}
void BM_PlainRaise(benchmark::State& state) {
  std::vector<int> heard(static_cast<size_t>(state.range(0)));
  std::vector<std::function<void(int)>> fns;
  for (auto& h : heard) fns.emplace_back([&h](int v) { h += v; });
  for (auto _ : state) {
    for (auto& f : fns) f(1);
  }
}
// The same plain vector of std::function, each calling the handler on a listener of its
// own as the event's handlers do. The row above has every handler add into one packed
// vector of ints, sixteen to a cache line; the event's handlers each reach a listener of
// their own, and at 100,000 of them that memory, not the handler list, decides the time.
void BM_PlainRaiseOnListeners(benchmark::State& state) {
  engine::Application app;
  std::vector<std::function<void(int)>> fns;
  for (auto* go : make_objects(state.range(0))) {
    Listener* l = go->add_component<Listener>();
    fns.emplace_back([l](int v) { l->Hear(v); });
  }
  for (auto _ : state) {
    for (auto& f : fns) f(1);
  }
}

// One object switched off and on K times within one frame; baseline: K objects switched
// off and on once each in one frame.
void BM_ToggleOneKTimes(benchmark::State& state) {
  engine::Application app;
  auto* go = engine::GameObject::create("Item");
  go->add_component<Worker>();
  app.step();
  for (auto _ : state) {
    for (int64_t k = 0; k < state.range(0); ++k) {
      go->set_active(false);
      go->set_active(true);
    }
    app.step();
  }
}
void BM_ToggleKOnce(benchmark::State& state) {
  engine::Application app;
  auto objects = make_objects(state.range(0));
  for (auto* go : objects) go->add_component<Worker>();
  app.step();
  for (auto _ : state) {
    for (auto* go : objects) {
      go->set_active(false);
      go->set_active(true);
    }
    app.step();
  }
}

// One object made and destroyed every frame among N that stay; baseline: the frame
// among the same N with nothing made.
void BM_MakeDestroyPerFrame(benchmark::State& state) {
  engine::Application app;
  for (auto* go : make_objects(state.range(0))) go->add_component<Idle>();
  app.step();
  for (auto _ : state) {
    auto* go = engine::GameObject::create("Passing");
    go->add_component<Idle>();
    engine::destroy(go);
    app.step();
  }
}
void BM_QuietFrame(benchmark::State& state) {
  engine::Application app;
  for (auto* go : make_objects(state.range(0))) go->add_component<Idle>();
  app.step();
  for (auto _ : state) app.step();
}

// A crowded street: N posts three units apart on a square, with the way along x = 1.5
// left free between two rows.
void posts(int64_t n) {
  const int64_t side = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(n))));
  for (int64_t i = 0; i < n; ++i) {
    auto* go = engine::GameObject::create("Post");
    go->transform().set_position({static_cast<float>(i % side) * 3, 1, static_cast<float>(i / side) * 3});
    go->add_component<engine::BoxCollider>()->size = engine::Vec3(0.5f, 2, 0.5f);
  }
}
// One move of a walking body between the posts, there and back again.
void BM_ControllerMoveAmong(benchmark::State& state) {
  engine::Application app;
  posts(state.range(0));
  auto* go = engine::GameObject::create("Walker");
  go->transform().set_position({1.5f, 0, 1.5f});
  auto* body = go->add_component<engine::CharacterController>();
  body->center = engine::Vec3(0, 1, 0);
  body->radius = 0.4f;
  app.step();
  float way = 0.07f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(body->move({0, 0, way}));
    way = -way;
  }
}
// One ray as long, from the same place.
void BM_RayAmong(benchmark::State& state) {
  engine::Application app;
  posts(state.range(0));
  app.step();
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::Physics::raycast({1.5f, 1, 1.5f}, engine::Vec3::forward(), 0.5f));
  }
}

#define SIZES ->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)
BENCHMARK(BM_DestroyPlain) SIZES;
BENCHMARK(BM_DestroyWithDelayedCall) SIZES;
BENCHMARK(BM_DestroyWithSequence) SIZES;
BENCHMARK(BM_DueDelayedCalls) SIZES;
BENCHMARK(BM_PlainFunctionCalls) SIZES;
BENCHMARK(BM_AddLowerOrder) SIZES;
BENCHMARK(BM_AddSameOrder) SIZES;
BENCHMARK(BM_ToggleParentOfN) SIZES;
BENCHMARK(BM_ToggleNRoots) SIZES;
BENCHMARK(BM_DestroyParentOfN) SIZES;
BENCHMARK(BM_EventSubscribe) SIZES;
BENCHMARK(BM_PlainSubscribe) SIZES;
BENCHMARK(BM_EventRaise) SIZES;
BENCHMARK(BM_EventRaiseBoundAtRunTime) SIZES;
BENCHMARK(BM_PlainRaise) SIZES;
BENCHMARK(BM_PlainRaiseOnListeners) SIZES;
BENCHMARK(BM_ToggleOneKTimes) SIZES;
BENCHMARK(BM_ToggleKOnce) SIZES;
BENCHMARK(BM_MakeDestroyPerFrame) SIZES;
BENCHMARK(BM_QuietFrame) SIZES;
BENCHMARK(BM_ControllerMoveAmong) SIZES;
BENCHMARK(BM_RayAmong) SIZES;

}  // namespace

int main(int argc, char** argv) {
  const std::vector<long> n = {100, 1000, 10000, 100000};
  return bench::run_with_summary(
      argc, argv, "engine operations",
      {
          {"destroy N objects, a delayed call each", "BM_DestroyWithDelayedCall", "BM_DestroyPlain", n},
          {"destroy N objects, a sequence each", "BM_DestroyWithSequence", "BM_DestroyPlain", n},
          {"N delayed calls due in one frame", "BM_DueDelayedCalls", "BM_PlainFunctionCalls", n},
          {"add N components of a lower order", "BM_AddLowerOrder", "BM_AddSameOrder", n},
          {"switch a parent of N children off and on", "BM_ToggleParentOfN", "BM_ToggleNRoots", n},
          {"destroy a parent of N children", "BM_DestroyParentOfN", "BM_DestroyPlain", n},
          {"subscribe N handlers to one event", "BM_EventSubscribe", "BM_PlainSubscribe", n},
          {"raise an event to N handlers", "BM_EventRaise", "BM_PlainRaise", n},
          {"raise an event, beside functions on the same listeners", "BM_EventRaise", "BM_PlainRaiseOnListeners", n},
          {"raise an event, methods bound at run time", "BM_EventRaiseBoundAtRunTime", "BM_PlainRaise", n},
          {"one object switched off and on K times a frame", "BM_ToggleOneKTimes", "BM_ToggleKOnce", n},
          {"one object made and destroyed a frame among N", "BM_MakeDestroyPerFrame", "BM_QuietFrame", n, true},
          {"a walking body's move among N solids, beside a ray", "BM_ControllerMoveAmong", "BM_RayAmong", n, true},
      });
}
