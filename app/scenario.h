// The scenario language: a text file of player inputs and expectations, one command a
// line. Parsing reads the whole file and reports every syntax error before anything
// runs, so a long scenario never fails half-way on a typo.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace townheist {

enum class CommandKind {
  Wait,
  Frames,
  Tap,
  Press,
  Release,
  Hold,
  Look,
  Use,
  WalkTo,
  DriveTo,
  Teleport,
  Host,
  NewGame,
  ContinueGame,
  Internet,
  ExpectMessage,
  ExpectText,
  ExpectActive,
  ExpectMoney,
  ExpectPref,
  ExpectTimeScale,
  ExpectNear,
  ExpectHost,
  Print,
  Hit,
  ExpectHealth,
  ExpectState,
  ExpectFlag,
};

// What `hit NAME` does without a DAMAGE: the blow of the player's crowbar.
constexpr int kDefaultBlowDamage = 5;

struct Command {
  CommandKind kind = CommandKind::Print;
  int line = 0;         // 1-based line in the file
  std::string source;   // the line as written, without its comment
  std::string name;     // object NAME, preference KEY or host METHOD
  std::string text;     // expected TEXT, or the host ARG
  bool has_text = false;
  double number = 0;    // SECONDS, N, X, RADIUS, yes (1) / no (0), or on (1) / off (0)
  std::optional<engine::Vec3> point;  // walk-to / drive-to / teleport / expect near X Y Z
  bool is_expect() const;
};

struct ParseResult {
  std::vector<Command> commands;
  std::vector<std::string> errors;  // "line N: ...", in line order
};

ParseResult parse_scenario(std::string_view text);

// The longest stretch of game a single command (or --seconds) may play: 10^7 s, about
// 116 days. Anything longer is refused rather than quietly played as nothing.
inline constexpr double kMaxSeconds = 1e7;

}  // namespace townheist
