/*
 * Plays a parsed list of commands against the engine one fixed frame at a time and turns what
 * happened into an exit status. parse() fills the command list, then run() or run_for() hands each
 * command to execute(), which acts on the game, steps frames through step_one() and calls
 * after_input() to report what changed. A mismatch goes to fail(), which counts it and lets play
 * go on; a command that cannot be carried out throws CannotRun and ends the run. Once quit_seen_
 * is set, no further frame is stepped.
 */
#include "runner.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <ostream>

#include "game_access.h"
#include "platform/core/network.h"
#include "platform/render/text3d.h"
#include "platform/storage/prefs.h"
#include "platform/ui/ui.h"

namespace townheist {

namespace {

// touch() takes these as a plain int and treats any value other than kPress and kRelease as a tap.
enum TouchAction { kPress, kRelease, kTap };

std::string in_quotes(const std::string& s) { return "\"" + s + "\""; }

// %g drops trailing zeros, so 3.0 prints as "3" and 2.50 as "2.5", close to how a number is
// written in a scenario.
std::string format_number(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

std::string format_seconds(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

std::string format_point(engine::Vec3 p) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.2f %.2f %.2f", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return buf;
}

// Walks up the parents and puts each name in front, giving "Root/Shelf/Lamp". This is the form
// find() accepts, so a path printed in a message can be used in a scenario.
std::string path_of(const engine::GameObject& go) {
  std::string p = go.name();
  for (const engine::GameObject* g = go.parent(); g; g = g->parent()) p = g->name() + "/" + p;
  return p;
}

// Gives at least one part: "Lamp" yields {"Lamp"}, and "A//B" yields an empty part in the middle.
// For the last part slash is npos, and the huge count that results makes substr take the rest.
std::vector<std::string> split_path(const std::string& name) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t slash = name.find('/', start);
    parts.push_back(name.substr(start, slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

// "A/B/C": C directly below B directly below A (A anywhere). A name may hold a slash
// itself (a list row named after "Fork/Knife"), so a level may take several parts.
bool matches_path(const engine::GameObject* go, const std::vector<std::string>& parts, size_t end) {
  // The whole path is used up, so whatever lies above the topmost matched object does not matter.
  // This test must come before the null test: a path that starts at a root object ends with go
  // null and end 0.
  if (end == 0) return true;
  if (!go) return false;
  std::string name;
  // Tries ever longer tails of the path as the name of this one object. For {"List", "Fork",
  // "Knife"} and an object named "Fork/Knife", first = 2 tries "Knife" and fails, first = 1 tries
  // "Fork/Knife" and matches, and the parent then has to match "List" with end = 1. The decrement
  // sits in the condition so that the unsigned counter can reach 0.
  for (size_t first = end; first-- > 0;) {
    name = first + 1 == end ? parts[first] : parts[first] + "/" + name;
    if (go->name() == name && matches_path(go->parent(), parts, first)) return true;
  }
  return false;
}

bool matches_path(const engine::GameObject& go, const std::vector<std::string>& parts) {
  return matches_path(&go, parts, parts.size());
}

}  // namespace

// Puts the runner between the application and its observers. The old transcript sink is set aside
// and not called while the runner lives, but the old scene hook still runs first on each load.
ScenarioRunner::ScenarioRunner(engine::Application& app, std::ostream& out, std::ostream& err)
    : app_(app), out_(out), err_(err), transcript_([this](const std::string& l) { print_line(l); }) {
  previous_sink_ = app_.transcript_sink;
  app_.transcript_sink = [this](const std::string& l) { transcript_.line(l); };
  previous_scene_hook_ = app_.world().on_scene_loaded;
  app_.world().on_scene_loaded = [this](int index) {
    if (previous_scene_hook_) previous_scene_hook_(index);
    transcript_.scene_loaded(index);
    // Errors are only collected here, because the hook runs in the middle of a scene load.
    // after_input() throws them later, where run() and run_for() can catch them; this also covers
    // the first scene, which is loaded before either of them starts.
    if (scene_check_) {
      for (auto& e : scene_check_(index)) scene_errors_.push_back(e);
    }
  };
}

// Both hooks capture this, so they must be taken out before the runner is gone. The application
// therefore has to outlive the runner, and runners on one application must end in the reverse
// order of their creation.
ScenarioRunner::~ScenarioRunner() {
  app_.transcript_sink = previous_sink_;
  app_.world().on_scene_loaded = previous_scene_hook_;
}

// Replaces the commands and errors of an earlier call. current_ points into commands_ during a
// run, so this must not be called while one is being played.
std::vector<std::string> ScenarioRunner::parse(std::string_view text, std::string file_name) {
  file_ = std::move(file_name);
  ParseResult r = parse_scenario(text);
  commands_ = std::move(r.commands);
  parse_errors_.clear();
  for (auto& e : r.errors) {
    // "line N: why" becomes "FILE:N: why", the form editors jump to.
    if (e.rfind("line ", 0) == 0) {
      parse_errors_.push_back(file_ + ":" + e.substr(5));
    } else {
      parse_errors_.push_back(file_ + ": " + e);
    }
  }
  parsed_ = true;
  return parse_errors_;
}

// --------------------------------------------------------------------------- output

void ScenarioRunner::print_line(const std::string& stamped) {
  if (!quiet_) out_ << stamped << '\n';
}

// A command without a line number, such as the one run_for() makes up, is named by the file alone.
std::string ScenarioRunner::where(const Command& c) const {
  return c.line > 0 ? file_ + ":" + std::to_string(c.line) : file_;
}

// Notes are hints that do not touch the counts, so quiet drops them; failures are written even
// when quiet.
void ScenarioRunner::note(const Command& c, const std::string& text) {
  if (!quiet_) err_ << where(c) << ": note: " << text << '\n';
}

// Counts and reports but returns, so one run can list several failures. Callers must leave the
// command themselves if it makes no sense to go on after one.
void ScenarioRunner::fail(const Command& c, const std::string& expected, const std::string& found) {
  ++failed_;
  err_ << where(c) << ": failed at " << format_seconds(engine::game_time()) << " s: " << c.source << '\n'
       << "    expected: " << expected << '\n'
       << "    found:    " << found << '\n';
}

// Never returns. Callers rely on that: they use a pointer or an optional right after the check
// that leads here, and touch() has cases that end in this call without a break.
void ScenarioRunner::cannot_run(const Command& c, const std::string& why) {
  throw CannotRun{where(c) + ": " + c.source + ": " + why};
}

// --------------------------------------------------------------------------- running

int ScenarioRunner::run() {
  // Nothing is played if even one line failed to parse, so a scenario cannot leave the game
  // half-way through because of a typing error further down.
  if (!parse_errors_.empty()) {
    for (auto& e : parse_errors_) err_ << e << '\n';
    err_ << file_ << ": not played: " << parse_errors_.size() << (parse_errors_.size() == 1 ? " error" : " errors")
         << '\n';
    return kCannotRun;
  }
  size_t i = 0;
  // commands_.size() stands for "no quit". The index has to be kept apart from i, since the loop
  // still adds one to i before it sees quit_seen_.
  size_t quit_at = commands_.size();
  try {
    for (; i < commands_.size() && !quit_seen_; ++i) {
      current_ = &commands_[i];
      execute(commands_[i]);
      if (quit_seen_) quit_at = i;
      // Whatever a step did, every loot object must still be in exactly one place, and
      // every coin of the money must have come from somewhere.
      for (const std::string& fault : townheist::game::loot_faults()) {
        fail(commands_[i], "the loot's books straight", fault);
      }
      // Checked after every command rather than at the end, so that a failure names the command
      // that caused it.
      check_books(commands_[i]);
    }
  } catch (const CannotRun& e) {
    // The message already holds the file, line and command. This status wins over failures counted
    // earlier, because the rest of the scenario was not played.
    err_ << e.message << '\n';
    summary(kCannotRun);
    return kCannotRun;
  } catch (const std::exception& e) {
    err_ << (current_ ? where(*current_) : file_) << ": the game stopped: " << e.what() << '\n';
    summary(kCannotRun);
    return kCannotRun;
  }
  if (quit_at < commands_.size()) {
    // Expectations the game never reached did not hold.
    int unchecked = 0;
    // Starts after the command that quit, since that one was carried out. With five commands, a
    // quit at index 2 and expectations at 3 and 4, unchecked is 2 and the run fails even if all
    // earlier expectations held.
    for (size_t j = quit_at + 1; j < commands_.size(); ++j) unchecked += commands_[j].is_expect() ? 1 : 0;
    if (unchecked > 0) {
      failed_ += unchecked;
      err_ << where(commands_[quit_at]) << ": the game quit here; " << unchecked
           << (unchecked == 1 ? " expectation" : " expectations") << " after this line "
           << (unchecked == 1 ? "was" : "were") << " not checked\n";
    }
  }
  // A scenario without expectations passes as long as nothing else called fail().
  int status = failed_ > 0 ? kFailed : kPassed;
  summary(status);
  return status;
}

// Plays for a length of time instead of checking a scenario: the loot and money checks of run()
// are not made, and failed_ has no say in the status. A quit by the game ends the frames early and
// still counts as passed.
int ScenarioRunner::run_for(double seconds) {
  Command c;
  c.source = "--seconds " + format_number(seconds);
  current_ = &c;
  int status = kPassed;
  double started_at = 0;
  try {
    // The parsed commands first (the program's own new-game), then the seconds.
    for (const Command& cmd : commands_) {
      if (quit_seen_) break;
      current_ = &cmd;
      execute(cmd);
    }
    current_ = &c;
    // Taken after the parsed commands, so the time reported as played leaves out what the menu and
    // the loading used.
    started_at = engine::game_time();
    step_frames(frames_for(seconds));
  } catch (const CannotRun& e) {
    err_ << e.message << '\n';
    status = kCannotRun;
  } catch (const std::exception& e) {
    err_ << file_ << ": the game stopped: " << e.what() << '\n';
    status = kCannotRun;
  }
  // c lives in this call only, so the pointer to it must not stay behind.
  current_ = nullptr;
  if (status == kPassed) {
    out_ << file_ << ": played " << format_seconds(engine::game_time() - started_at) << " s of the game"
         << (game::in_town() ? " from the town's first frame" : "") << " (" << format_seconds(engine::game_time())
         << " s of game time, " << frames_ << " frames)\n";
  } else {
    summary(status);
  }
  return status;
}

// failed_ also holds shut ways, faults in the books and expectations left unchecked by a quit, so
// the total can exceed the number of expect lines. With 2 held and 1 failed it prints "1 of 3
// expectations failed".
void ScenarioRunner::summary(int status) {
  std::string played = format_seconds(engine::game_time()) + " s of game time, " + std::to_string(frames_) + " frames";
  int total = held_ + failed_;
  if (status == kCannotRun) {
    out_ << file_ << ": stopped (" << played << ")\n";
  } else if (status == kFailed) {
    out_ << file_ << ": FAILED: " << failed_ << " of " << total << " expectations failed (" << played << ")\n";
  } else {
    out_ << file_ << ": passed: " << held_ << (held_ == 1 ? " expectation" : " expectations") << " held (" << played
         << ")\n";
  }
}

// Rounds to the nearest frame, because a quotient that should be whole can come out just below it,
// and cutting it off would lose a frame. With a frame of 0.02 s, 0.1 s gives 5 frames and 0.005 s
// gives none.
int64_t ScenarioRunner::frames_for(double seconds) const {
  return static_cast<int64_t>(std::llround(seconds / app_.time().fixed_frame()));
}

// The one place that steps the application, so frames_ matches the frames this runner played.
// Loops that wait for something in the game must also test quit_seen_: after a quit this does
// nothing, and their condition would never change.
void ScenarioRunner::step_one() {
  if (quit_seen_) return;
  app_.step();
  ++frames_;
  after_input();
}

void ScenarioRunner::step_frames(int64_t frames) {
  for (int64_t f = 0; f < frames && !quit_seen_; ++f) step_one();
}

// Must follow each frame and each input that acts on the game without stepping, or its effects
// would reach the transcript only under a later command.
void ScenarioRunner::after_input() {
  if (!scene_errors_.empty()) {
    std::string why = "the scene " + app_.world().scene_name(app_.world().active_scene_index()) + " cannot start:";
    for (auto& e : scene_errors_) why += "\n    " + e;
    // why already holds copies of the texts. Clearing before the throw keeps the same errors from
    // being reported again.
    scene_errors_.clear();
    throw CannotRun{(current_ ? where(*current_) : file_) + ": " + why};
  }
  transcript_.observe();
  // application.quit_requested() stays to be read by the caller, so quit_seen_ serves as the latch
  // that writes this line only once.
  if (app_.quit_requested() && !quit_seen_) {
    quit_seen_ = true;
    transcript_.line("the game quit (status " + std::to_string(app_.quit_code()) + ")");
  }
}

void ScenarioRunner::execute(const Command& c) {
  switch (c.kind) {
    case CommandKind::Wait:
      step_frames(frames_for(c.number));
      break;
    case CommandKind::Frames:
      step_frames(static_cast<int64_t>(c.number));
      break;
    case CommandKind::Tap:
      touch(c, kTap);
      break;
    case CommandKind::Press:
      touch(c, kPress);
      break;
    case CommandKind::Release:
      touch(c, kRelease);
      break;
    case CommandKind::Hold: {
      // A handle rather than a reference, because any frame of the hold may destroy the button,
      // and the loop below has to be able to notice that.
      engine::Handle<engine::GameObject> button(&touch(c, kPress));
      // The finger stays down as long as asked, or until the button goes away under it
      // (a lock that opened): then the hold is over, with nothing left to release.
      bool gone = false;
      for (int64_t f = 0, n = frames_for(c.number); f < n && !quit_seen_ && !gone; ++f) {
        step_one();
        gone = !button || !button->active_in_hierarchy();
      }
      // Looks the button up by name again and may pass through the Hidden case of touch(). A hold
      // that rounds to zero frames still presses and releases.
      if (!quit_seen_ && !gone) touch(c, kRelease);
      break;
    }
    case CommandKind::Look: {
      // Coordinates are used as given, while for a named object the game chooses the point to aim
      // at.
      engine::Vec3 p = c.point ? *c.point : game::aim_point(find_or_stop(c, c.name));
      if (auto r = game::look_at(p); !r.ok()) cannot_run(c, r.error);
      after_input();
      // The kit casts its use ray in the frame's work: one frame lets the view settle.
      step_one();
      break;
    }
    case CommandKind::Use:
      if (auto r = game::use(); !r.ok()) cannot_run(c, r.error);
      after_input();
      // The use action fires in the next frame's work.
      step_one();
      break;
    case CommandKind::WalkTo:
    case CommandKind::DriveTo:
    case CommandKind::Teleport:
      move(c);
      break;
    case CommandKind::Host:
      // A refused name changes nothing in the game; the story says so and goes on.
      if (!game::host_callback(c.name, c.text)) transcript_.line("host callback refused: " + c.name);
      after_input();
      break;
    case CommandKind::NewGame:
      start_from_menu(c, false);
      break;
    case CommandKind::ContinueGame:
      start_from_menu(c, true);
      break;
    case CommandKind::Internet:
      engine::set_internet_reachable(c.number != 0);
      after_input();
      break;
    case CommandKind::ExpectMessage:
    case CommandKind::ExpectText:
    case CommandKind::ExpectActive:
    case CommandKind::ExpectMoney:
    case CommandKind::ExpectPref:
    case CommandKind::ExpectTimeScale:
    case CommandKind::ExpectNear:
    case CommandKind::ExpectHost:
    case CommandKind::ExpectHealth:
    case CommandKind::ExpectState:
    case CommandKind::ExpectFlag:
      expect(c);
      break;
    case CommandKind::Print:
      print_state();
      break;
    case CommandKind::Hit: {
      engine::GameObject& target = find_or_stop(c, c.name);
      if (auto r = game::hit(target, static_cast<int>(c.number)); !r.ok()) cannot_run(c, r.error);
      after_input();
      break;
    }
  }
}

// ----------------------------------------------------------------------- finding objects

ScenarioRunner::Found ScenarioRunner::find(const Command& c, const std::string& name) {
  // Shown objects win over hidden ones of the same name, so a hidden copy does not make a name
  // ambiguous. Hidden ones are still found, since an expectation may be about just that.
  std::vector<engine::GameObject*> shown, hidden;
  auto collect = [&](auto&& match) {
    for (auto& go : app_.world().objects()) {
      if (go->is_destroying() || !match(*go)) continue;
      (go->active_in_hierarchy() ? shown : hidden).push_back(go.get());
    }
  };
  collect([&](const engine::GameObject& go) { return go.name() == name; });
  // A whole name is tried before a path, so an object really named "Fork/Knife" is found directly
  // and not taken for a Knife below a Fork.
  if (shown.empty() && hidden.empty() && name.find('/') != std::string::npos) {
    auto parts = split_path(name);
    collect([&](const engine::GameObject& go) { return matches_path(go, parts); });
  }
  std::vector<engine::GameObject*>& pick = shown.empty() ? hidden : shown;
  if (pick.empty()) return {nullptr, "no object named " + in_quotes(name)};
  // Several matches are no error: the first in the world's order is taken. Two hidden objects are
  // mentioned only when none is shown.
  if (pick.size() > 1) {
    note(c, in_quotes(name) + " names " + std::to_string(pick.size()) + (shown.empty() ? " hidden" : " shown") +
                " objects; using " + path_of(*pick.front()) + " (write PARENT/NAME to pick another)");
  }
  return {pick.front(), {}};
}

// The reference holds only as long as the object does; code that steps frames afterwards should
// keep a handle, as move() does.
engine::GameObject& ScenarioRunner::find_or_stop(const Command& c, const std::string& name) {
  Found f = find(c, name);
  if (!f.object) cannot_run(c, f.error);
  return *f.object;
}

engine::Vec3 ScenarioRunner::place_of(const Command& c) {
  if (c.point) return *c.point;
  return find_or_stop(c, c.name).transform().position();
}

// ----------------------------------------------------------------------- inputs

engine::GameObject& ScenarioRunner::touch(const Command& c, int action) {
  engine::GameObject& go = find_or_stop(c, c.name);
  using engine::ui::TouchResult;
  TouchResult r = action == kPress ? engine::ui::press(go) : action == kRelease ? engine::ui::release(go) : engine::ui::tap(go);
  // Only a touch that can never work stops the run. One that the game ignores, or that another
  // object catches, is something a player can do as well, so it goes into the transcript and play
  // goes on.
  switch (r) {
    case TouchResult::Done:
      break;
    case TouchResult::Hidden:
      // A finger lifted from a button that went away while held releases nothing.
      if (action == kRelease) {
        note(c, c.name + " is no longer shown; the release reaches nothing");
        break;
      }
      cannot_run(c, c.name + " is not shown, so it cannot be touched");
    case TouchResult::NotInteractable:
      transcript_.line(std::string(action == kPress ? "press " : action == kRelease ? "release " : "tap ") + c.name +
                       ": nothing happens (it does not take touches now)");
      break;
    case TouchResult::NoReceiver:
      cannot_run(c, c.name + " has no button or touch handler");
    case TouchResult::Blocked:
      if (engine::GameObject* over = engine::ui::touch_blocker(go)) {
        transcript_.line(std::string(action == kPress ? "press " : action == kRelease ? "release " : "tap ") + c.name +
                         ": caught by " + over->name() + " over it");
      }
      break;
  }
  after_input();
  return go;
}

void ScenarioRunner::move(const Command& c) {
  // The object walked up to, when the place is one.
  engine::Handle<engine::GameObject> place;
  if (!c.point) place = &find_or_stop(c, c.name);
  // Read once, before any frame: the limit and the distances in the messages refer to where the
  // place stood when the command began.
  engine::Vec3 target = place ? place->transform().position() : *c.point;
  // A named place is an object: stop within reach of it rather than inside it. A car
  // needs more room than a walker.
  bool drive = c.kind == CommandKind::DriveTo;
  // In units of the world: a walk ends within 0.1 of a point or 1 of an object, a drive within 1
  // of a point or 3 of an object.
  float stop = c.point ? (drive ? 1.0f : 0.1f) : (drive ? 3.0f : 1.0f);
  if (c.kind == CommandKind::Teleport) {
    if (auto r = game::teleport(target); !r.ok()) cannot_run(c, r.error);
    after_input();
    return;
  }
  auto start = game::player_position();
  // Without a player the distance becomes 0, so the range check passes and the answer is left to
  // start_walk() or start_drive().
  engine::Vec3 from = start.value_or(target);
  // In double precision: far points would overflow a float's square.
  double dx = static_cast<double>(target.x) - from.x, dz = static_cast<double>(target.z) - from.z;
  // Height is left out. A place 100 units away gets 3 * 100 / 2 = 150 s, and one 4 units away gets
  // 10 s because 6 is below the minimum.
  double distance = std::sqrt(dx * dx + dz * dz);
  // Generous: three times the straight-line time at a slow pace, and at least 10 s.
  double limit = std::max(10.0, 3.0 * distance / 2.0);
  // Refused before the walk or drive is started, so the player has not been set in motion when the
  // run stops.
  if (limit > kMaxSeconds) {
    cannot_run(c, "the place is out of range: " + format_number(distance) + " units away, further than " +
                      (drive ? "a drive" : "a walk") + " may go (at most " + format_number(kMaxSeconds) + " s)");
  }
  game::Result r =
      c.kind == CommandKind::WalkTo ? game::start_walk(target, stop, place.get()) : game::start_drive(target, stop);
  if (!r.ok()) cannot_run(c, r.error);
  int64_t max_frames = frames_for(limit);
  int64_t f = 0;
  while (!game::arrived() && f < max_frames && !quit_seen_) {
    step_one();
    ++f;
  }
  // A blocked way is a result of the game, so it counts as a failure and the scenario goes on from
  // where the player stands. Running out of time, further down, stops the run instead.
  if (auto stopped = game::walk_stopped(); stopped && !quit_seen_) {
    engine::GameObject* in_the_way = stopped->in_the_way;
    auto p = game::player_position();
    std::string at = p ? " at " + format_point(*p) : std::string();
    if (in_the_way) {
      fail(c, "a way there", "the way is shut: " + path_of(*in_the_way) + " stands in the way" + at);
    } else {
      double left = 0;
      if (p) {
        double ex = static_cast<double>(target.x) - p->x, ez = static_cast<double>(target.z) - p->z;
        left = std::sqrt(ex * ex + ez * ez);
      }
      // Rounded to two decimals before %g prints it: 3.14159 becomes 314 / 100 and shows as 3.14.
      fail(c, "a way there", "no way leads on from" + at + ", " + format_number(std::round(left * 100) / 100) +
                                 " short of the place");
    }
    return;
  }
  if (!game::arrived() && !quit_seen_) {
    std::string at;
    if (auto p = game::player_position()) {
      char buf[96];
      std::snprintf(buf, sizeof buf, " (at %.1f %.1f %.1f)", static_cast<double>(p->x), static_cast<double>(p->y),
                    static_cast<double>(p->z));
      at = buf;
    }
    cannot_run(c, "did not arrive within " + format_seconds(limit) + " s" + at);
  }
}

// ----------------------------------------------------------------------- the menu

void ScenarioRunner::start_from_menu(const Command& c, bool continuing) {
  const std::string button_name = continuing ? "Continue" : "Play";
  // A snapshot of the menu. It is fetched again after each step or tap, because a frame can change
  // the menu or take it away along with the buttons this points to.
  auto menu = game::menu();
  if (!menu) cannot_run(c, "the menu is not shown (the scene shown is " + game::scene_shown() + ")");
  // The player touches the menu once it stands on the screen: after its first frame.
  for (int f = 0; f < 10 && !menu->ready && !quit_seen_; ++f) {
    step_one();
    menu = game::menu();
    if (!menu) cannot_run(c, "the menu went away before " + button_name + " could be pressed");
  }
  if (menu->press_accepted) cannot_run(c, "a game is already starting from this menu (Play or Continue was pressed)");
  engine::GameObject* button = continuing ? menu->resume : menu->play;
  if (!button || !button->active_in_hierarchy()) {
    cannot_run(c, continuing ? "there is no saved game to continue: the menu hides Continue (isGameSave reads 0)"
                             : "the menu shows no Play button");
  }
  // Taps directly instead of through touch(), which would let an ignored or caught tap pass. Here
  // anything but Done must stop the run, since the rest depends on the press.
  if (engine::ui::tap(*button) != engine::ui::TouchResult::Done) {
    cannot_run(c, button_name + " does not take touches now");
  }
  after_input();
  // The press has to be accepted at once, with no frame in between. If it was not, a visible
  // internet panel tells the lack of a connection from other causes.
  menu = game::menu();
  if (!menu || !menu->press_accepted) {
    bool offline = menu && menu->internet_panel && menu->internet_panel->active_in_hierarchy();
    cannot_run(c, offline ? "no internet: the menu shows its internet panel and the game does not start "
                            "(play without --offline, or write `internet on` first)"
                          : "the menu did not take the press of " + button_name);
  }
  // The town loads behind the menu; Next comes once it has nearly finished.
  const int64_t limit = frames_for(60);
  int64_t f = 0;
  while (!quit_seen_) {
    menu = game::menu();
    if (!menu) cannot_run(c, "the menu went away before its Next button showed");
    if (menu->next && menu->next->active_in_hierarchy()) break;
    // Counts frames already waited, so the button is looked for once more after the last one: with
    // a limit of 3, three frames are stepped and the fourth look gives up.
    if (f++ >= limit) cannot_run(c, "the menu's Next button did not show within 60 s of " + button_name);
    step_one();
  }
  // A quit during loading is not an error here; run() deals with the commands that are left.
  if (quit_seen_) return;
  if (engine::ui::tap(*menu->next) != engine::ui::TouchResult::Done) cannot_run(c, "Next does not take touches");
  after_input();
  // The town opens at the menu's next check; its first frame has run once it is shown.
  f = 0;
  while (!quit_seen_ && !game::in_town()) {
    if (f++ >= frames_for(10)) cannot_run(c, "the town did not open within 10 s of Next");
    step_one();
  }
}

// ----------------------------------------------------------------------- expectations

void ScenarioRunner::expect(const Command& c) {
  // Each kind ends in one of three ways: held_ goes up, fail() reports a wrong value, or
  // cannot_run() stops because the scene has nothing to compare with. None of them steps a frame,
  // so the state is that left by the command before.
  switch (c.kind) {
    case CommandKind::ExpectMessage: {
      engine::GameObject* panel = Transcript::message_panel();
      bool shown = panel && panel->active_in_hierarchy();
      std::string text = Transcript::current_message();
      // An empty text asks for no message, which also holds in a scene without a message panel.
      // Otherwise the panel must be shown and the text equal to the last character; a text left in
      // a hidden panel does not count.
      bool held = c.text.empty() ? !shown : (shown && text == c.text);
      if (held) {
        ++held_;
      } else {
        fail(c, c.text.empty() ? "no message shown" : in_quotes(c.text),
             !panel ? "this scene has no message panel" : shown ? in_quotes(text) : "no message shown");
      }
      break;
    }
    case CommandKind::ExpectText: {
      engine::GameObject& go = find_or_stop(c, c.name);
      // A UI text, or else a label in the world (the name over the loot looked at).
      const std::string* text = nullptr;
      if (engine::Text* t = engine::ui::text_in(go, true)) {
        text = &t->text();
      } else if (auto* label = go.get_component<engine::Text3D>()) {
        text = &label->text();
      } else if (auto* below = go.get_component_in_children<engine::Text3D>(true)) {
        text = &below->text();
      }
      if (!text) cannot_run(c, c.name + " has no text label");
      // A hidden label is compared like a shown one. That it is hidden is mentioned only when the
      // text differs.
      if (*text == c.text) {
        ++held_;
      } else {
        fail(c, in_quotes(c.text), in_quotes(*text) + (go.active_in_hierarchy() ? "" : " (" + c.name + " is hidden)"));
      }
      break;
    }
    case CommandKind::ExpectNear: {
      engine::Vec3 place = place_of(c);
      auto p = game::player_position();
      if (!p) cannot_run(c, "this scene has no player");
      double dx = static_cast<double>(p->x) - place.x, dy = static_cast<double>(p->y) - place.y,
             dz = static_cast<double>(p->z) - place.z;
      // Height counts here, unlike in the range check of move(), and the limit itself is still
      // near. A player 1 to the side and 2 below is about 2.24 away, so a limit of 2 fails.
      double d = std::sqrt(dx * dx + dy * dy + dz * dz);
      if (d <= c.number) {
        ++held_;
      } else {
        char buf[160];
        std::snprintf(buf, sizeof buf, "at %.2f %.2f %.2f, %.2f away", static_cast<double>(p->x),
                      static_cast<double>(p->y), static_cast<double>(p->z), d);
        fail(c, "within " + format_number(c.number) + " of " + (c.point ? format_point(*c.point) : c.name) + " (" +
                    format_point(place) + ")",
             buf);
      }
      break;
    }
    case CommandKind::ExpectHost: {
      int n = game::host_requests(c.name);
      if (n == static_cast<int>(c.number)) {
        ++held_;
      } else {
        fail(c, format_number(c.number) + " " + c.name + " requests", std::to_string(n));
      }
      break;
    }
    case CommandKind::ExpectActive: {
      engine::GameObject& go = find_or_stop(c, c.name);
      bool want = c.number != 0;
      if (go.active_in_hierarchy() == want) {
        ++held_;
      } else {
        // Tells an object switched off itself from one that is on below a hidden parent, where the
        // cause has to be looked for further up.
        std::string found = go.active_in_hierarchy() ? "shown" : go.active_self() ? "hidden (a parent is hidden)" : "hidden";
        fail(c, want ? "shown" : "hidden", found);
      }
      break;
    }
    case CommandKind::ExpectMoney: {
      auto m = game::money();
      if (!m) cannot_run(c, "this scene has no level controller, so no money");
      if (*m == static_cast<int>(c.number)) {
        ++held_;
      } else {
        fail(c, format_number(c.number), std::to_string(*m));
      }
      break;
    }
    case CommandKind::ExpectPref: {
      int v = engine::Prefs::get_int(c.name);
      if (v == static_cast<int>(c.number)) {
        ++held_;
      } else {
        fail(c, format_number(c.number), std::to_string(v));
      }
      break;
    }
    case CommandKind::ExpectTimeScale: {
      double s = engine::time_scale();
      // A tolerance, since a fraction such as 0.1 is not exact in binary and may have gone through
      // a float on its way here.
      if (std::fabs(s - c.number) <= 1e-4) {
        ++held_;
      } else {
        fail(c, format_number(c.number), format_number(s));
      }
      break;
    }
    case CommandKind::ExpectHealth: {
      auto hp = game::player_health();
      if (!hp) cannot_run(c, "this scene has no walking player, so no health");
      if (std::fabs(static_cast<double>(*hp) - c.number) <= 1e-3) {
        ++held_;
      } else {
        fail(c, format_number(c.number), format_number(*hp));
      }
      break;
    }
    case CommandKind::ExpectState: {
      engine::GameObject& go = find_or_stop(c, c.name);
      auto state = game::resident_state(go);
      if (!state) cannot_run(c, c.name + " is no resident: neither a house owner, a pedestrian, the policeman nor a police car");
      if (*state == c.text) {
        ++held_;
      } else {
        fail(c, c.text, *state);
      }
      break;
    }
    case CommandKind::ExpectFlag: {
      auto on = game::flag(c.name);
      if (!on) cannot_run(c, "no level controller flag named " + c.name + " (those of print: " + game::flag_names() + ")");
      if (*on == (c.number != 0)) {
        ++held_;
      } else {
        fail(c, c.number != 0 ? "yes" : "no", *on ? "yes" : "no");
      }
      break;
    }
    default:
      break;
  }
}

// Compares the money with what was booked as a difference that must stay the same. If a town opens
// with 500 and nothing booked, beyond is 500; a sale of 200 gives 700 - 200, still 500. Money of
// 750 with the same 200 booked gives 550 and fails.
void ScenarioRunner::check_books(const Command& c) {
  auto books = game::money_books();
  if (!books) return;
  const long long beyond = books->money - books->booked();
  // The controller tells one town from the next. Without this, the money a new town starts with
  // would be reported as coming from nowhere.
  if (books->controller != books_controller_) {
    // A new town: what its controller holds beyond the books so far (a restored
    // game's money) is where its books open.
    books_controller_ = books->controller;
    books_opening_ = beyond;
    return;
  }
  if (beyond == books_opening_) return;
  fail(c, "the money's books straight",
       "money " + std::to_string(books->money) + " but " + std::to_string(books_opening_ + books->booked()) +
           " booked (opening " + std::to_string(books_opening_) + ", cash taken " + std::to_string(books->cash_taken) +
           ", sales " + std::to_string(books->sales) + ", rewards " + std::to_string(books->rewards) + ")");
  // One failure for one cause: the books go on from here.
  books_opening_ = beyond;
}

// Writes through the transcript, so quiet hides it. It steps no frame and counts nothing, so it
// can stand anywhere in a scenario without changing the result.
void ScenarioRunner::print_state() {
  auto& world = app_.world();
  int scene = world.active_scene_index();
  std::string scene_name = scene >= 0 ? world.scene_name(scene) : std::string("none");
  transcript_.line("state: scene " + scene_name + " (" + std::to_string(scene) + "), frame " +
                   std::to_string(app_.time().frame_count()) + ", time scale " + format_number(engine::time_scale()));
  auto m = game::money();
  std::string msg = Transcript::current_message();
  // "-" means the scene has no money at all, which is not the same as 0.
  transcript_.line("state: money " + (m ? std::to_string(*m) : std::string("-")) + ", message " +
                   (Transcript::message_panel() && Transcript::message_panel()->active_in_hierarchy() ? in_quotes(msg)
                                                                                                     : "none"));
  auto flags = game::flags();
  if (!flags.empty()) {
    std::string l = "state: flags";
    for (size_t i = 0; i < flags.size(); ++i) l += (i ? ", " : " ") + flags[i];
    transcript_.line(l);
  }
  if (auto p = game::player_position()) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "state: player at %.1f %.1f %.1f", static_cast<double>(p->x),
                  static_cast<double>(p->y), static_cast<double>(p->z));
    transcript_.line(buf);
  }
  auto panels = Transcript::open_panels();
  std::string l = "state: open panels";
  if (panels.empty()) l += " none";
  for (size_t i = 0; i < panels.size(); ++i) l += (i ? ", " : " ") + panels[i];
  transcript_.line(l);
  for (auto& c : game::containers()) transcript_.line("state: " + c);
}

}  // namespace townheist
