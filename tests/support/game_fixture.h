// Shared helpers for game tests: a fresh data folder per test, an application on it, the
// game's scenes registered, and short ways to read what the player sees.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/LevelManager.h"
#include "frame/ReferanceManager.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "scenes/town.h"

namespace support {

// A new, empty folder under the system's temporary folder; removed when it goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// An application on a fresh data folder, with the game's scenes registered. The
// transcript is collected in `lines`.
class Game {
 public:
  explicit Game(bool android = false, uint32_t seed = 1);
  engine::Application& app() { return *app_; }
  engine::World& world() { return app_->world(); }
  const std::filesystem::path& data_dir() const { return dir_.path(); }

  // Loads the town at once (as the menu would open it).
  void load_town();
  // Loads the town with `adjust` run on it once built (extra test components, a field
  // left unset); later loads of the town (a restart) use the same adjustment.
  void load_town_with(std::function<void(TownBuilder&)> adjust);
  // Steps whole frames until `seconds` of game time have passed since now.
  void run_for(double seconds);
  // Steps frames until game time reaches `t` (at least one frame when behind it).
  void run_until(double t);

  std::vector<std::string> lines;

 private:
  TempDir dir_;
  std::unique_ptr<engine::Application> app_;
};

// The scene's hub and controller (null when the scene has none).
ReferanceManager* hub();
LevelManager* level();

// What the player sees.
bool shown(const engine::Handle<engine::GameObject>& h);
// The message panel's text ("" when the panel is hidden).
std::string message();
// The text of the UI text on the object or below it.
std::string text_of(const engine::Handle<engine::GameObject>& h);
// Taps the button on the active object named `name`; false when there is none.
bool tap(const std::string& name);

}  // namespace support
