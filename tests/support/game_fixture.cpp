/*
 * Gives each test its own application on its own temporary folder and drives it frame by frame.
 * Scenes are registered when a Game is built, but the town exists only after one of the load
 * calls. The free functions read the current scene through its singletons and return an empty or
 * false result when the object asked for isn't there.
 */
#include "support/game_fixture.h"

#include <atomic>
#include <chrono>

#include "scenes/scenes.h"

namespace support {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  path_ = std::filesystem::temp_directory_path() /
          ("townheist-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error code, a folder that can't be removed doesn't throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

Game::Game(bool android, uint32_t seed) {
  engine::Settings s;
  s.data_dir = dir_.path();
  s.seed = seed;
  s.android = android;
  app_ = std::make_unique<engine::Application>(s);
  // The sink holds this Game's address. The application is the last member declared, so it is
  // destroyed first, while lines and the folder still exist.
  app_->transcript_sink = [this](const std::string& line) { lines.push_back(line); };
  register_scenes(app_->world());
}

void Game::load_town() { app_->world().load_scene_now(kTownSceneIndex); }

void Game::load_town_with(std::function<void(TownBuilder&)> adjust) {
  app_->world().register_scene(kTownSceneIndex, "town", [adjust] { build_town_with(adjust); });
  load_town();
}

void Game::run_for(double seconds) { run_until(engine::game_time() + seconds); }

void Game::run_until(double t) {
  do {
    app_->step();
  } while (engine::game_time() + 1e-9 < t);
}

ReferanceManager* hub() { return Singleton<ReferanceManager>::Instance(); }
LevelManager* level() { return Singleton<LevelManager>::Instance(); }

bool shown(const engine::Handle<engine::GameObject>& h) {
  engine::GameObject* g = h.get();
  return g && g->active_in_hierarchy();
}

std::string message() {
  ReferanceManager* h = hub();
  if (!h || !shown(h->InstructionPannel)) return {};
  return text_of(h->InstructionPannel);
}

std::string text_of(const engine::Handle<engine::GameObject>& h) {
  engine::GameObject* g = h.get();
  if (!g) return {};
  engine::Text* t = engine::ui::text_in(*g, true);
  return t ? t->text() : std::string{};
}

bool tap(const std::string& name) {
  engine::GameObject* g = engine::GameObject::find(name);
  return g && engine::ui::tap(*g) == engine::ui::TouchResult::Done;
}

}  // namespace support
