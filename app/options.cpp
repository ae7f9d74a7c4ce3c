#include "options.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "scenario.h"

namespace townheist {

std::optional<double> parse_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<long long> parse_integer(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);
  long long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

ParsedOptions parse_options(const std::vector<std::string>& args) {
  ParsedOptions r;
  Options& o = r.options;
  auto fail = [&r](std::string msg) {
    r.error = std::move(msg);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--data-dir") {
      auto v = value();
      if (!v || v->empty()) return fail("--data-dir needs a folder");
      o.data_dir = *v;
    } else if (a == "--seed") {
      auto v = value();
      auto n = v ? parse_integer(*v) : std::nullopt;
      if (!n || *n < 0 || *n > std::numeric_limits<uint32_t>::max())
        return fail("--seed needs a whole number from 0 to 4294967295");
      o.seed = static_cast<uint32_t>(*n);
      o.seed_given = true;
    } else if (a == "--seconds") {
      auto v = value();
      auto s = v ? parse_number(*v) : std::nullopt;
      if (!s || *s < 0) return fail("--seconds needs a number of seconds, 0 or more");
      if (*s > kMaxSeconds) return fail("--seconds: " + *v + " s is more than a run may play (at most 10000000 s)");
      o.seconds = *s;
    } else if (a == "--android") {
      o.android = true;
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--fresh") {
      o.fresh = true;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return fail("unknown option " + a);
    } else if (o.scenario) {
      return fail("more than one scenario given (" + o.scenario->string() + ", " + a + ")");
    } else {
      o.scenario = a;
    }
  }
  if (o.scenario && o.seconds && !o.help) return fail("--seconds plays without a scenario; give one or the other");
  return r;
}

std::string apply_scenario_options(std::string_view text, Options& o) {
  std::string_view line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.rfind("#!", 0) != 0) return {};
  line.remove_prefix(2);
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    size_t end = line.find_first_of(" \t", i);
    if (end == std::string_view::npos) end = line.size();
    words.emplace_back(line.substr(i, end - i));
    i = end;
  }
  if (words.empty() || words.front() != "townheist") return {};
  words.erase(words.begin());

  // The file may shape the game, never where files go or what is deleted: those stay
  // with whoever runs the program.
  for (const std::string& w : words) {
    if (!w.empty() && w[0] == '-' && w != "--android" && w != "--offline" && w != "--seed" && w != "--quiet") {
      return "line 1: a scenario may ask only for --android, --offline, --seed N and --quiet (found " + w + ")";
    }
  }
  ParsedOptions asked = parse_options(words);
  if (!asked.error.empty()) return "line 1: " + asked.error;
  if (asked.options.scenario) return "line 1: a scenario may ask only for options (found " + asked.options.scenario->string() + ")";
  o.android = o.android || asked.options.android;
  o.offline = o.offline || asked.options.offline;
  o.quiet = o.quiet || asked.options.quiet;
  if (asked.options.seed_given && !o.seed_given) o.seed = asked.options.seed;
  return {};
}

const std::string& help_text() {
  static const std::string text = R"(usage: townheist [SCENARIO] [--data-dir DIR] [--seed N] [--android] [--offline]
                 [--quiet] [--seconds S] [--fresh]

Plays the game headless at 60 frames a second and prints what the player sees and
hears, each line stamped with game time. The game starts at the menu. Without a
scenario it plays a built-in one, the main road: a new game from the menu, robbing a
house, loading the car, driving to the pawn shop and selling the loot there.

  SCENARIO        a scenario file to play: a regular file of at most 16 MiB (the
                  format is below)
  --data-dir DIR  the folder of the player's preferences and saved game
                  (default: $XDG_DATA_HOME/townheist or ~/.local/share/townheist)
  --seed N        seed of the game's random numbers (default 1)
  --android       run as on an Android phone: host requests reach the host stand-in
  --offline       run as a phone without internet: the menu's Play and Continue
                  only show the internet panel
  --quiet         print only failed expectations and the final summary
  --seconds S     without a scenario: start a new game from the menu, play S seconds
                  of it and stop
  --fresh         first delete the game's own files in the data folder (the
                  preferences file, the saved game, and what writes of them that
                  were killed part-way left), nothing else
  --help          this text

Scenario files: one command a line; '#' starts a comment. A scenario begins at the
menu, as the phone does: it starts with new-game or continue-game, or it plays the
menu itself with taps. A NAME is an object's name (active objects are preferred;
quote names with spaces; A/B picks the B below an A; list rows are named after their
item: inventoryButtonParent/Coffe_Mug/Action). TEXT is in double quotes (\" and \\
inside). wait, hold and --seconds play at most 10000000 s; coordinates must fit a
32-bit float.

  wait SECONDS              play on for SECONDS of real time (60 frames a second)
  frames N                  play on for N frames
  new-game                  at the menu: tap Play, wait for Next, tap it, and play on
                            until the town's first frame (fails without internet)
  continue-game             the same through Continue (fails without a saved game)
  internet on|off           the phone's internet comes or goes from now on
  tap NAME                  click the button on the active object NAME
  press NAME                put a finger down on NAME's button
  release NAME              lift the finger from NAME's button
  hold NAME SECONDS         press, play on SECONDS (or until NAME goes away), release
  look NAME | X Y Z         aim the player's view at NAME, or at a point
  use                       tap the use button
  walk-to NAME | X Y Z      walk the player there at walking speed, the way a player
                            would (round walls and whatever stands in the way); a way
                            shut (a locked door) fails the line, naming what is in it
  drive-to NAME | X Y Z     drive the car the player sits in there
  teleport NAME | X Y Z     put the player (or the car he drives) there at once, through
                            whatever stands between
  hit NAME [DAMAGE]         a blow of the player's weapon on NAME (default damage 5)
  host METHOD [ARG]         a callback from the Android host by method name
  expect message "TEXT"     the message panel shows TEXT ("": no message shown)
  expect text NAME "TEXT"   the label on NAME (a UI text or a 3-D label) reads TEXT
  expect active NAME yes|no NAME is shown (active in the hierarchy) or not
  expect money N            the player has N money
  expect pref KEY N         the preference KEY holds N (missing keys read 0)
  expect time-scale X       the game's time scale is X
  expect near NAME|X Y Z R  the player (or his car) is within R units of it
  expect host METHOD N      the Android host has had N requests of METHOD so far
  expect health N           the walking player has N hit points
  expect state NAME STATE   the resident NAME is in STATE (an owner's Idel, Wondering,
                            Chaseing, LookUp, Attacking; a pedestrian's walking, paused;
                            dead; the policeman's Idel, Chaseing, LookUp, Attacking; a
                            police car's patrolling, chasing, going-home, stopped)
  expect flag NAME yes|no   the level controller's flag NAME is set, or not (those that
                            print shows, e.g. isPoliceFollowing, isplayerInHouse)
  print                     a short summary of the game's state

Exit status: 0 when every expectation held, 1 when one failed or a walk found its
way shut (its line, what was expected and what was found are printed), 2 when the scenario cannot run (unknown
command, bad arguments, unknown object; the message names the line). After every
command the loot's books and the money's (cash taken + sales + rewards) are checked;
a fault fails that command's line.

A scenario whose first line reads "#! townheist OPTIONS" (for example
"#! townheist --android") is played with those options as well; only --android,
--offline, --seed N and --quiet may be asked for there, and the command line wins
over them.
The whole format, and the transcript's lines, are in docs/scenarios.md.
)";
  return text;
}

}  // namespace townheist
