// Cost of loading and writing the preferences file as the number of keys grows: both
// should grow in step with the file (the fitted complexity reads O(N)), so a file of
// many foreign keys never stalls the start or a write.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/core/app.h"
#include "platform/storage/prefs.h"

namespace {

namespace fs = std::filesystem;

// A data folder holding a preferences file of `keys` keys, removed afterwards.
class PrefsFolder {
 public:
  explicit PrefsFolder(int keys) {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("townheist-prefs-bench-" + std::to_string(rd()));
    fs::create_directories(dir_);
    std::ofstream out(dir_ / engine::Prefs::file_name(), std::ios::binary);
    out << '{';
    for (int i = 0; i < keys; ++i) out << (i ? "," : "") << "\"key" << i << "\":" << i;
    out << '}';
  }
  ~PrefsFolder() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  engine::Settings settings() const { return engine::Settings{dir_, 1, false}; }

 private:
  fs::path dir_;
};

void BM_PrefsLoad(benchmark::State& state) {
  PrefsFolder folder(static_cast<int>(state.range(0)));
  engine::Application app(folder.settings());
  for (auto _ : state) {
    engine::Prefs::reload();
    benchmark::DoNotOptimize(engine::Prefs::get_int("key0"));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PrefsLoad)->RangeMultiplier(4)->Range(1 << 10, 80000)->Unit(benchmark::kMillisecond)->Complexity();

// A write replaces the whole file (flushed to disk), so its cost includes the disk's.
void BM_PrefsWrite(benchmark::State& state) {
  PrefsFolder folder(static_cast<int>(state.range(0)));
  engine::Application app(folder.settings());
  int value = 0;
  for (auto _ : state) engine::Prefs::set_int("key0", ++value);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PrefsWrite)->RangeMultiplier(4)->Range(1 << 10, 80000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
