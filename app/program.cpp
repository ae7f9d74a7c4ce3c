#include "program.h"

#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>

#include "mainroad_scenario.h"
#include "options.h"
#include "platform/core/engine.h"
#include "platform/storage/prefs.h"
#include "runner.h"

namespace townheist {

const std::string& builtin_scenario() { return mainroad_scenario(); }

std::vector<std::string> own_file_names() { return {engine::Prefs::file_name(), "firstSave.Kestrin"}; }

bool delete_own_files(const std::filesystem::path& data_dir, std::string& error) {
  for (const std::string& name : own_file_names()) {
    std::filesystem::path p = data_dir / name;
    std::error_code ec;
    auto st = std::filesystem::symlink_status(p, ec);
    if (ec || !std::filesystem::exists(st)) continue;
    // Only plain files (or links, which are removed, not followed): a folder of the same
    // name is not ours to empty.
    if (!std::filesystem::is_regular_file(st) && !std::filesystem::is_symlink(st)) {
      error = p.string() + " is not a file; left alone";
      return false;
    }
    if (!std::filesystem::remove(p, ec) || ec) {
      error = "cannot delete " + p.string() + (ec ? ": " + ec.message() : std::string());
      return false;
    }
  }
  return true;
}

namespace {

bool read_file(const std::filesystem::path& path, std::string& text) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  text = ss.str();
  return !in.bad();
}

}  // namespace

int run_program(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ParsedOptions parsed = parse_options(args);
  if (!parsed.error.empty()) {
    err << "townheist: " << parsed.error << "\n(townheist --help lists the options)\n";
    return kCannotRun;
  }
  Options& o = parsed.options;
  if (o.help) {
    out << help_text();
    return kPassed;
  }

  std::string text = builtin_scenario();
  std::string file_name = "built-in scenario";
  if (o.scenario) {
    file_name = o.scenario->string();
    if (!read_file(*o.scenario, text)) {
      err << "townheist: cannot read the scenario " << file_name << '\n';
      return kCannotRun;
    }
    if (std::string error = apply_scenario_options(text, o); !error.empty()) {
      err << file_name << ":" << error.substr(5) << '\n';
      return kCannotRun;
    }
  }

  engine::Settings settings{o.data_dir, o.seed, o.android};
  settings.offline = o.offline;
  engine::Application app(settings);
  ScenarioRunner runner(app, out, err);
  runner.set_quiet(o.quiet);
  if (!o.seconds) {
    // Every syntax error is reported before anything runs or any file is touched.
    auto errors = runner.parse(text, file_name);
    if (!errors.empty()) return runner.run();
  } else {
    // A plain run starts its game from the menu, as a player would.
    runner.parse("new-game", "townheist");
  }

  if (o.fresh) {
    std::string error;
    if (!delete_own_files(app.data_dir(), error)) {
      err << "townheist: --fresh: " << error << '\n';
      return kCannotRun;
    }
    engine::Prefs::reload();
  }

  register_game(app, runner);
  try {
    app.world().load_scene_now(0);
  } catch (const std::exception& e) {
    err << "townheist: the game cannot start: " << e.what() << '\n';
    return kCannotRun;
  }

  int status = o.seconds ? runner.run_for(*o.seconds) : runner.run();
  // A quit the game asked for (the quit dialog) ends the program with its status when
  // the scenario itself had nothing to report.
  if (status == kPassed && app.quit_requested()) return app.quit_code();
  return status;
}

}  // namespace townheist
