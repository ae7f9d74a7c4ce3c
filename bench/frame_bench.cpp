// Cost of one frame of the engine core. Half the objects have a per-frame hook; the
// idle case shows that components which override no phase add nothing per frame.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

namespace {

struct Spinner : engine::Component {
  float angle = 0;
  void update() override {
    angle += 90.0f * engine::delta_time();
    benchmark::DoNotOptimize(angle);
  }
};

struct Idle : engine::Component {
  int value = 0;
};

void build(int objects, bool hooked_half) {
  for (int i = 0; i < objects; ++i) {
    auto* go = engine::GameObject::create("Object");
    if (hooked_half && i % 2 == 0) {
      go->add_component<Spinner>();
    } else {
      go->add_component<Idle>();
    }
  }
}

void BM_Frame(benchmark::State& state) {
  engine::Application app;
  build(static_cast<int>(state.range(0)), true);
  app.step();  // first frame: start hooks
  for (auto _ : state) app.step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Frame)->Arg(10)->Arg(100)->Arg(1000);

// Objects whose components override no phase: the frame should cost the same for any count.
void BM_FrameIdle(benchmark::State& state) {
  engine::Application app;
  build(static_cast<int>(state.range(0)), false);
  app.step();
  for (auto _ : state) app.step();
}
BENCHMARK(BM_FrameIdle)->Arg(0)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
