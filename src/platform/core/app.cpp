#include "platform/core/app.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {

float Random::range(float lo, float hi) {
  if (hi < lo) std::swap(lo, hi);
  // Both ends included: draw on a fine integer grid.
  std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
  return lo + (hi - lo) * static_cast<float>(d(gen_)) / static_cast<float>(1u << 24);
}

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  std::uniform_int_distribution<int> d(lo, hi - 1);
  return d(gen_);
}

int Layers::from_name(std::string_view name) const {
  for (int i = 0; i < 32; ++i) {
    if (!names_[i].empty() && names_[i] == name) return i;
  }
  return -1;
}

std::string Layers::name_of(int layer) const {
  if (layer < 0 || layer >= 32) return {};
  return names_[layer];
}

void Layers::set_name(int layer, std::string name) {
  if (layer > 0 && layer < 32) names_[layer] = std::move(name);
}

Application::Application(Settings settings)
    : settings_(std::move(settings)), random_(settings_.seed), previous_(current_) {
  make_current(this);
  world_ = std::make_unique<World>();
}

Application::~Application() {
  // The world goes first, while this context is still current and world() still
  // answers: component and sequence destructors reach back into both.
  if (current_ != this) {
    std::fprintf(stderr, "engine: application contexts destroyed out of order\n");
  }
  Application* saved = current_;
  make_current(this);
  world_->teardown();
  world_.reset();
  closing_ = true;
  global_by_number_.clear();
  // Newest first, the same order on every target. Each leaves the table before it dies,
  // so a destructor that reaches for an older global still finds that one.
  while (!global_order_.empty()) {
    auto key = global_order_.back();
    global_order_.pop_back();
    auto it = globals_.find(key);
    if (it == globals_.end()) continue;
    std::shared_ptr<void> dying = std::move(it->second);
    globals_.erase(it);
    dying.reset();
  }
  globals_.clear();
  make_current(saved == this ? previous_ : saved);
}

uint32_t Application::new_global_number() {
  static uint32_t next = 0;
  return next++;
}

void Application::make_current(Application* a) {
  current_ = a;
  detail::current_registry = a ? &a->registry_ : nullptr;
  ++detail::removal_epoch;
}

std::filesystem::path Application::data_dir() const {
  if (!settings_.data_dir.empty()) return settings_.data_dir;
  // A relative XDG_DATA_HOME is invalid and is to be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "townheist";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "townheist";
  return std::filesystem::path(".townheist");
}

void Application::say(const std::string& line) {
  if (transcript_sink) transcript_sink(line);
}

void Application::step() {
  time_.advance();
  world_->step();
}

void Application::step_seconds(double seconds) {
  // 64 bits on every target: a 32-bit long overflows after about 414 days of play.
  const double wanted = std::round(seconds / time_.fixed_frame());
  int64_t frames = 1;
  if (wanted >= 9.0e18) {
    frames = std::numeric_limits<int64_t>::max();
  } else if (wanted > 1) {
    frames = static_cast<int64_t>(wanted);
  }
  for (int64_t i = 0; i < frames; ++i) step();
}

}  // namespace engine
