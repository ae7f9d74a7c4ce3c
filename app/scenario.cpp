/*
 * Turns scenario text into commands and syntax errors. parse_scenario walks the text line by line,
 * tokenize cuts a line into tokens, and LineParser picks the command by the first token, checks
 * its arguments and fills in a Command. LineParser's methods answer with a reason, where an empty
 * string means success. A bad line adds an error but no command, and the walk goes on, so one pass
 * reports bad lines from the whole text. Names are taken as written: nothing here looks up whether
 * an object, key or host method exists.
 */
#include "scenario.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "options.h"

namespace townheist {

namespace {

// One word or quoted text, without its quotes. The flag outlives the quotes because later checks
// depend on it: a command word and a coordinate must be unquoted, while an expected message must
// be quoted.
struct Token {
  std::string text;
  bool quoted = false;
};

// Splits one line into words and quoted strings; an unquoted '#' ends the line.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& source, std::string& error) {
  size_t i = 0;
  // Where the code part of the line stops. It moves back only when a '#' is met between tokens, so
  // `expect text Sign "No #1" # check` keeps the quoted '#' and gives the source `expect text Sign
  // "No #1"`.
  size_t end_of_code = line.size();
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') {
      end_of_code = i;
      break;
    }
    Token t;
    if (c == '"') {
      t.quoted = true;
      ++i;
      // Needed because the loop below ends both at the closing quote and at the end of the line,
      // and the latter must be an error: a quoted text cannot run on to the next line.
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) d = line[i++];
        t.text += d;
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return false;
      }
      // Checked after the closing quote so that "ab"cd is refused instead of silently becoming two
      // tokens. A '#' may follow directly and starts a comment.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
        error = "a quoted text must be followed by a space";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
        if (line[i] == '"') {
          error = "a quote inside a word; put the whole text in quotes";
          return false;
        }
        t.text += line[i++];
      }
    }
    // A quoted empty text is pushed too, so `host M ""` has three tokens. Unquoted tokens are
    // never empty, which is why the later empty() checks on names matter for quoted ones.
    out.push_back(std::move(t));
  }
  std::string_view code = line.substr(0, end_of_code);
  while (!code.empty() && (code.back() == ' ' || code.back() == '\t' || code.back() == '\r')) code.remove_suffix(1);
  while (!code.empty() && (code.front() == ' ' || code.front() == '\t')) code.remove_prefix(1);
  // Copied, because the view points into the caller's text while the command keeps its source. The
  // two loops above have trimmed spaces and the '\r' of a CRLF line end. On an error the function
  // returns earlier and the source stays empty.
  source = std::string(code);
  return true;
}

// Builds one command from its words; on a mistake returns the reason.
class LineParser {
 public:
  // Holds a reference to the command, which must therefore outlive the parser; the tokens are
  // taken over.
  LineParser(std::vector<Token> tokens, Command& cmd) : t_(std::move(tokens)), cmd_(cmd) {}

  std::string parse() {
    // Reads the first token unchecked, so the token list must not be empty; parse_scenario skips
    // blank and comment lines before it gets here. The branches set the kind before checking
    // arguments, so after an error the command is half filled and must be dropped.
    const std::string& verb = t_[0].text;
    if (t_[0].quoted) return "a command must start with a word, not a quoted text";
    if (verb == "wait") return seconds_arg(CommandKind::Wait, "wait SECONDS");
    if (verb == "frames") {
      cmd_.kind = CommandKind::Frames;
      if (t_.size() != 2) return usage("frames N");
      // The result is tested before it is read, and the range test comes before the conversion. Up
      // to the limit a double holds whole numbers exactly, so nothing is lost by storing the count
      // in `number`.
      auto n = parse_integer(t_[1].text);
      if (!n || *n < 0 || *n > 100000000) return "frames needs a whole number of frames, 0 or more";
      cmd_.number = static_cast<double>(*n);
      return {};
    }
    if (verb == "tap") return name_arg(CommandKind::Tap, "tap NAME");
    if (verb == "press") return name_arg(CommandKind::Press, "press NAME");
    if (verb == "release") return name_arg(CommandKind::Release, "release NAME");
    if (verb == "hold") {
      cmd_.kind = CommandKind::Hold;
      if (t_.size() != 3) return usage("hold NAME SECONDS");
      cmd_.name = t_[1].text;
      return seconds(t_[2], "hold");
    }
    if (verb == "look") return place_arg(CommandKind::Look, "look NAME | look X Y Z");
    if (verb == "use") {
      cmd_.kind = CommandKind::Use;
      return t_.size() == 1 ? std::string() : usage("use");
    }
    if (verb == "walk-to") return place_arg(CommandKind::WalkTo, "walk-to NAME | walk-to X Y Z");
    if (verb == "drive-to") return place_arg(CommandKind::DriveTo, "drive-to NAME | drive-to X Y Z");
    if (verb == "teleport") return place_arg(CommandKind::Teleport, "teleport NAME | teleport X Y Z");
    if (verb == "hit") {
      cmd_.kind = CommandKind::Hit;
      if (t_.size() < 2 || t_.size() > 3 || t_[1].text.empty()) return usage("hit NAME [DAMAGE]");
      cmd_.name = t_[1].text;
      // Set first and overwritten when a damage is given, so `hit Guard` carries 5 and `hit Guard
      // 12` carries 12. An explicit 0 is accepted and stays 0.
      cmd_.number = kDefaultBlowDamage;
      if (t_.size() == 3) {
        auto n = parse_integer(t_[2].text);
        if (!n || *n < 0 || *n > 1000000) return "hit needs a whole damage from 0 to 1000000 (found '" + t_[2].text + "')";
        cmd_.number = static_cast<double>(*n);
      }
      return {};
    }
    if (verb == "host") {
      cmd_.kind = CommandKind::Host;
      if (t_.size() < 2 || t_.size() > 3) return usage("host METHOD [ARG]");
      cmd_.name = t_[1].text;
      if (t_.size() == 3) {
        cmd_.text = t_[2].text;
        // Tells `host M ""`, which has an empty argument, from `host M`, which has none; the text
        // alone is empty in both cases.
        cmd_.has_text = true;
      }
      return {};
    }
    if (verb == "new-game") {
      cmd_.kind = CommandKind::NewGame;
      return t_.size() == 1 ? std::string() : usage("new-game");
    }
    if (verb == "continue-game") {
      cmd_.kind = CommandKind::ContinueGame;
      return t_.size() == 1 ? std::string() : usage("continue-game");
    }
    if (verb == "internet") {
      cmd_.kind = CommandKind::Internet;
      if (t_.size() != 2) return usage("internet on|off");
      if (t_[1].text == "on") {
        cmd_.number = 1;
      } else if (t_[1].text == "off") {
        cmd_.number = 0;
      } else {
        return "internet needs on or off (found '" + t_[1].text + "')";
      }
      return {};
    }
    if (verb == "print") {
      cmd_.kind = CommandKind::Print;
      return t_.size() == 1 ? std::string() : usage("print");
    }
    if (verb == "expect") return expect();
    return "unknown command '" + verb + "'";
  }

 private:
  static std::string usage(const char* form) { return std::string("usage: ") + form; }

  // Shared by wait and hold; the verb is passed in so that the error names the command at fault.
  // Zero is accepted.
  std::string seconds(const Token& tok, const char* verb) {
    auto s = parse_number(tok.text);
    if (!s || *s < 0) return std::string(verb) + " needs a number of seconds, 0 or more (found '" + tok.text + "')";
    // The limit itself still passes: 10000000 is accepted and 10000001 is refused.
    if (*s > kMaxSeconds) {
      return std::string(verb) + ": " + tok.text + " s is more than a command may play (at most 10000000 s)";
    }
    cmd_.number = *s;
    return {};
  }
  std::string seconds_arg(CommandKind k, const char* form) {
    cmd_.kind = k;
    if (t_.size() != 2) return usage(form);
    return seconds(t_[1], t_[0].text.c_str());
  }
  std::string name_arg(CommandKind k, const char* form) {
    cmd_.kind = k;
    if (t_.size() != 2 || t_[1].text.empty()) return usage(form);
    cmd_.name = t_[1].text;
    return {};
  }
  std::string place_arg(CommandKind k, const char* form) {
    cmd_.kind = k;
    // The place takes up all the tokens after the verb, so the end is the token count: `look Door`
    // gives first 1 and end 2, `look 1 2 3` gives first 1 and end 4.
    return place_at(1, t_.size(), form, t_[0].text);
  }
  // A NAME in token `first`, or X Y Z in the three from `first`, ending before `end`.
  std::string place_at(size_t first, size_t end, const char* form, const std::string& verb) {
    // The number of tokens alone decides between a name and coordinates, so `look 5` means an
    // object named 5. A name with a space needs quotes: `look Old Door` has two tokens here, fits
    // neither form and gets the usage text.
    if (end == first + 1 && !t_[first].text.empty()) {
      cmd_.name = t_[first].text;
      return {};
    }
    if (end == first + 3) {
      float v[3];
      for (size_t i = 0; i < 3; ++i) {
        const Token& tok = t_[first + i];
        auto n = parse_number(tok.text);
        // A quoted number is refused although it would parse, so three quoted texts are never
        // taken for a point.
        if (!n || tok.quoted) return verb + ": '" + tok.text + "' is not a coordinate";
        // A coordinate is a 32-bit float: beyond its range it would become infinite.
        if (std::fabs(*n) > FLT_MAX) return verb + ": " + tok.text + " is out of range for a coordinate";
        v[i] = static_cast<float>(*n);
      }
      // Set only after all three numbers have passed. A filled `point` means coordinates were
      // given; otherwise the place is in `name`.
      cmd_.point = engine::Vec3{v[0], v[1], v[2]};
      return {};
    }
    return usage(form);
  }
  // Quotes are demanded even for a single word. An empty quoted text is valid and is marked by
  // has_text. The caller must have checked that token `i` exists.
  std::string text_at(size_t i) {
    if (!t_[i].quoted) return "the expected text must be in double quotes";
    cmd_.text = t_[i].text;
    cmd_.has_text = true;
    return {};
  }

  std::string expect() {
    if (t_.size() < 2) return "usage: expect message|text|active|money|pref|time-scale|near|host|health|state|flag ...";
    const std::string& what = t_[1].text;
    if (what == "message") {
      cmd_.kind = CommandKind::ExpectMessage;
      if (t_.size() != 3) return usage("expect message \"TEXT\"");
      return text_at(2);
    }
    if (what == "text") {
      cmd_.kind = CommandKind::ExpectText;
      if (t_.size() != 4 || t_[2].text.empty()) return usage("expect text NAME \"TEXT\"");
      cmd_.name = t_[2].text;
      return text_at(3);
    }
    if (what == "active") {
      cmd_.kind = CommandKind::ExpectActive;
      if (t_.size() != 4 || t_[2].text.empty()) return usage("expect active NAME yes|no");
      cmd_.name = t_[2].text;
      return yes_or_no_at(3, "expect active");
    }
    if (what == "money") {
      cmd_.kind = CommandKind::ExpectMoney;
      if (t_.size() != 3) return usage("expect money N");
      auto n = parse_integer(t_[2].text);
      // Limits the value to the 32-bit signed range, all of which a double holds exactly, so the
      // amount can be compared as a whole number later.
      if (!n || *n < INT32_MIN || *n > INT32_MAX) return "expect money needs a whole number (found '" + t_[2].text + "')";
      cmd_.number = static_cast<double>(*n);
      return {};
    }
    if (what == "pref") {
      cmd_.kind = CommandKind::ExpectPref;
      if (t_.size() != 4 || t_[2].text.empty()) return usage("expect pref KEY N");
      cmd_.name = t_[2].text;
      auto n = parse_integer(t_[3].text);
      if (!n || *n < INT32_MIN || *n > INT32_MAX) return "expect pref needs a whole number (found '" + t_[3].text + "')";
      cmd_.number = static_cast<double>(*n);
      return {};
    }
    if (what == "time-scale") {
      cmd_.kind = CommandKind::ExpectTimeScale;
      if (t_.size() != 3) return usage("expect time-scale X");
      auto x = parse_number(t_[2].text);
      if (!x || *x < 0) return "expect time-scale needs a number, 0 or more (found '" + t_[2].text + "')";
      cmd_.number = *x;
      return {};
    }
    if (what == "near") {
      cmd_.kind = CommandKind::ExpectNear;
      const char* form = "expect near NAME RADIUS | expect near X Y Z RADIUS";
      // Four tokens are the name form and six the coordinate form. Five fit neither, and are
      // refused before the radius is looked at.
      if (t_.size() != 4 && t_.size() != 6) return usage(form);
      auto r = parse_number(t_.back().text);
      // The radius is checked before the place, so when both are wrong the radius is the one
      // reported. The test for a missing value must stay first, since the others read it.
      if (!r || *r < 0 || t_.back().quoted || *r > FLT_MAX) {
        return "expect near needs a radius, 0 or more (found '" + t_.back().text + "')";
      }
      cmd_.number = *r;
      // The end leaves out the radius: `expect near Door 5` has 4 tokens and place_at sees the
      // range 2 to 3, a name; `expect near 1 2 3 5` has 6 and it sees 2 to 5, a point.
      return place_at(2, t_.size() - 1, form, "expect near");
    }
    if (what == "host") {
      cmd_.kind = CommandKind::ExpectHost;
      if (t_.size() != 4 || t_[2].text.empty()) return usage("expect host METHOD N");
      cmd_.name = t_[2].text;
      auto n = parse_integer(t_[3].text);
      if (!n || *n < 0 || *n > INT32_MAX) return "expect host needs a count, 0 or more (found '" + t_[3].text + "')";
      cmd_.number = static_cast<double>(*n);
      return {};
    }
    if (what == "health") {
      cmd_.kind = CommandKind::ExpectHealth;
      if (t_.size() != 3) return usage("expect health N");
      auto x = parse_number(t_[2].text);
      // Unlike the counts above, negative and fractional values are accepted here.
      if (!x) return "expect health needs a number (found '" + t_[2].text + "')";
      cmd_.number = *x;
      return {};
    }
    if (what == "state") {
      cmd_.kind = CommandKind::ExpectState;
      // The state may be a plain word, unlike the text of `expect message`, so it does not go
      // through text_at; it must not be empty.
      if (t_.size() != 4 || t_[2].text.empty() || t_[3].text.empty()) return usage("expect state NAME STATE");
      cmd_.name = t_[2].text;
      cmd_.text = t_[3].text;
      cmd_.has_text = true;
      return {};
    }
    if (what == "flag") {
      cmd_.kind = CommandKind::ExpectFlag;
      if (t_.size() != 4 || t_[2].text.empty()) return usage("expect flag NAME yes|no");
      cmd_.name = t_[2].text;
      return yes_or_no_at(3, "expect flag");
    }
    return "unknown expectation '" + what + "' (message, text, active, money, pref, time-scale, near, host, health, state, flag)";
  }

  // Reads token `i` as yes (1) or no (0) into the command's number.
  std::string yes_or_no_at(size_t i, const std::string& command) {
    // The match is exact and case-sensitive: `Yes` is an error.
    if (t_[i].text == "yes") {
      cmd_.number = 1;
    } else if (t_[i].text == "no") {
      cmd_.number = 0;
    } else {
      return command + " needs yes or no (found '" + t_[i].text + "')";
    }
    return {};
  }

  std::vector<Token> t_;
  Command& cmd_;
};

}  // namespace

bool Command::is_expect() const {
  // A new expectation kind must be added to this list; the default would otherwise class it with
  // the player inputs.
  switch (kind) {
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
      return true;
    default:
      return false;
  }
}

ParseResult parse_scenario(std::string_view text) {
  ParseResult r;
  int line_no = 0;
  size_t pos = 0;
  // The `<=` lets the last line be read when no newline ends it. For "wait 1\nuse", of size 10,
  // the second round starts at 7, finds no newline, takes nl as 10 and leaves pos at 11, which
  // ends the loop. Text that ends in a newline yields one more, empty line, which is skipped
  // below.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view line = text.substr(pos, nl - pos);
    // Counted before any line is skipped, so blank, comment and faulty lines count too and the
    // numbers match the file.
    ++line_no;
    pos = nl + 1;
    std::vector<Token> tokens;
    Command cmd;
    cmd.line = line_no;
    std::string error;
    if (!tokenize(line, tokens, cmd.source, error)) {
      r.errors.push_back("line " + std::to_string(line_no) + ": " + error);
      continue;
    }
    if (tokens.empty()) continue;
    // The tokens are moved away and must not be used after this. The command is filled in place,
    // with its line and source already set.
    error = LineParser(std::move(tokens), cmd).parse();
    if (!error.empty()) {
      r.errors.push_back("line " + std::to_string(line_no) + ": " + error);
      continue;
    }
    r.commands.push_back(std::move(cmd));
  }
  return r;
}

}  // namespace townheist
