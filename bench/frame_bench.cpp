// Cost of one frame of the engine core. Half the objects have a per-frame hook; the
// idle case shows that components which override no phase add nothing per frame. The
// one-each case sets the frame beside a plain loop of virtual calls doing the same work,
// so the ratio is the engine's dispatch overhead.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "summary.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Spinner : engine::Component {
  float angle = 0;
  void update() override {
    angle += 90.0f * engine::delta_time();
    benchmark::DoNotOptimize(angle);
  }
};

// The same body as the plain loop's, so that only the dispatch differs.
struct Turner : engine::Component {
  float angle = 0;
  void update() override {
    angle += 90.0f * kDt;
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

// N objects, each with one updating component: one whole frame.
void BM_FrameOneEach(benchmark::State& state) {
  engine::Application app;
  for (int64_t i = 0; i < state.range(0); ++i) engine::GameObject::create("Object")->add_component<Turner>();
  app.step();
  for (auto _ : state) app.step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The plain baseline: a vector of owned objects and a virtual call each.
struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update(float dt) = 0;
};
struct PlainTurner : PlainBase {
  float angle = 0;
  void Update(float dt) override {
    angle += 90.0f * dt;
    benchmark::DoNotOptimize(angle);
  }
};

void BM_PlainLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> items;
  for (int64_t i = 0; i < state.range(0); ++i) items.push_back(std::make_unique<PlainTurner>());
  for (auto _ : state) {
    for (auto& p : items) p->Update(kDt);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

#define SIZES ->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)
BENCHMARK(BM_FrameOneEach) SIZES;
BENCHMARK(BM_PlainLoop) SIZES;

}  // namespace

int main(int argc, char** argv) {
  return bench::run_with_summary(argc, argv, "frame",
                                 {{"frame, one updating component each", "BM_FrameOneEach", "BM_PlainLoop",
                                   {10, 100, 1000, 10000, 100000}}});
}
