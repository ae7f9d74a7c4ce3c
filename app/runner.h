// The scenario runner: plays a parsed scenario against the running game, frame by
// frame, and prints the transcript. It is a library so that tests can run small
// scenarios in-process against any scene they build.
//
//   engine::Application app;
//   townheist::ScenarioRunner runner(app, out, err);
//   townheist::register_game(app, runner);          // or a test's own scene
//   if (!runner.parse(text, "walk.scn").empty()) ...; // syntax errors, nothing ran
//   app.world().load_scene_now(0);
//   int status = runner.run();                        // 0, 1 or 2
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "scenario.h"
#include "transcript.h"

namespace townheist {

enum ExitStatus { kPassed = 0, kFailed = 1, kCannotRun = 2 };

class ScenarioRunner {
 public:
  // Takes over the application's transcript and scene-load notices for its lifetime
  // (and gives them back at its end); it must not outlive the application.
  ScenarioRunner(engine::Application& app, std::ostream& out, std::ostream& err);
  ScenarioRunner(engine::Application& app, std::ostream& out) : ScenarioRunner(app, out, out) {}
  ~ScenarioRunner();
  ScenarioRunner(const ScenarioRunner&) = delete;
  ScenarioRunner& operator=(const ScenarioRunner&) = delete;

  // Only failures and the final summary.
  void set_quiet(bool quiet) { quiet_ = quiet; }
  // Asked after each scene load for what is wrong with the scene's data; any line
  // stops the run with status 2.
  using SceneCheck = std::function<std::vector<std::string>(int build_index)>;
  void set_scene_check(SceneCheck check) { scene_check_ = std::move(check); }

  // Parses the whole scenario. Returns its syntax errors, each naming its line
  // ("walk.scn:3: unknown command 'jump'"); with any, run() refuses to start.
  std::vector<std::string> parse(std::string_view text, std::string file_name = "scenario");

  // Plays the parsed commands; the exit status.
  int run();
  // Plays the parsed commands (the way into the game, such as new-game), then `seconds`
  // of game with no further input (the --seconds form).
  int run_for(double seconds);

  int expectations_held() const { return held_; }
  int expectations_failed() const { return failed_; }

 private:
  struct Found {
    engine::GameObject* object = nullptr;
    std::string error;
  };

  // A command that cannot be done: stops the run with status 2.
  struct CannotRun {
    std::string message;
  };

  void print_line(const std::string& stamped);
  void note(const Command& c, const std::string& text);
  void fail(const Command& c, const std::string& expected, const std::string& found);
  [[noreturn]] void cannot_run(const Command& c, const std::string& why);
  std::string where(const Command& c) const;

  void execute(const Command& c);
  void step_frames(int64_t frames);
  void step_one();
  void after_input();
  int64_t frames_for(double seconds) const;
  Found find(const Command& c, const std::string& name);
  engine::GameObject& find_or_stop(const Command& c, const std::string& name);
  engine::Vec3 place_of(const Command& c);
  // The object touched.
  engine::GameObject& touch(const Command& c, int action);
  void move(const Command& c);
  void expect(const Command& c);
  void start_from_menu(const Command& c, bool continuing);
  void print_state();
  void check_books(const Command& c);
  void summary(int status);

  engine::Application& app_;
  std::ostream& out_;
  std::ostream& err_;
  Transcript transcript_;
  std::function<void(int)> previous_scene_hook_;
  SceneCheck scene_check_;
  std::vector<std::string> scene_errors_;
  const Command* current_ = nullptr;  // the command being played
  std::function<void(const std::string&)> previous_sink_;
  std::string file_ = "scenario";
  std::vector<Command> commands_;
  std::vector<std::string> parse_errors_;
  bool parsed_ = false;
  bool quiet_ = false;
  bool quit_seen_ = false;
  int held_ = 0;
  int failed_ = 0;
  int64_t frames_ = 0;
  // The money the town's controller holds beyond its books (a restored game's money),
  // taken when the controller first appears; `books_controller_` says whose.
  uint64_t books_controller_ = 0;
  long long books_opening_ = 0;
};

// Registers the game's scenes with the application's world, and has the runner check
// each town load.
void register_game(engine::Application& app, ScenarioRunner& runner);

}  // namespace townheist
