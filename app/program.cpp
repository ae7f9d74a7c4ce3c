#include "program.h"

#include <ostream>
#include <system_error>
#include <utility>

#include "mainroad_scenario.h"
#include "options.h"
#include "platform/core/engine.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "runner.h"

namespace townheist {

const std::string& builtin_scenario() { return mainroad_scenario(); }

std::vector<std::string> own_file_names() { return {engine::Prefs::file_name(), "firstSave.Kestrin"}; }

bool delete_own_files(const std::filesystem::path& data_dir, std::string& error) {
  for (const std::string& name : own_file_names()) {
    std::filesystem::path p = data_dir / name;
    // The temporary files that writes killed part-way left behind, beside the file or
    // beside the target of its link; those of a writer still running stay.
    engine::files::remove_stale_temporaries(p);
    if (auto target = engine::files::write_target(p); target && *target != p) {
      engine::files::remove_stale_temporaries(*target);
    }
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
    // Only a regular file of a bounded size: a device or a pipe is never read from.
    engine::files::ReadResult file = engine::files::read_file(*o.scenario, kMaxScenarioBytes);
    if (file.status != engine::files::ReadStatus::Read) {
      const bool missing = file.status == engine::files::ReadStatus::Missing;
      err << "townheist: cannot read the scenario " << file_name << ": " << (missing ? "no such file" : file.error)
          << '\n';
      return kCannotRun;
    }
    text = std::move(file.text);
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
