// The scenario language: what parses into which command, and the errors that stop a
// scenario before anything runs.
#include <gtest/gtest.h>

#include "app/options.h"
#include "app/scenario.h"

namespace {

using townheist::CommandKind;
using townheist::parse_scenario;

// The checks below pick commands by position, and the script has no blank or comment-only lines,
// so command i stands on script line i + 1. A form inserted in the middle shifts the later
// indexes, which is why new forms are easiest to add at the end. The last two lines sit at the
// limits: 10000000 s is still accepted as a wait, and 3.4e38 still fits a float coordinate.
TEST(ScenarioParse, EveryCommandFormParses) {
  auto r = parse_scenario(
      "wait 1.5\n"
      "frames 3\n"
      "tap InfoBtn   # the info button\n"
      "press openLock\n"
      "release openLock\n"
      "hold openLock 2.5\n"
      "look CarDoor\n"
      "use\n"
      "walk-to CarDoor\n"
      "walk-to 1 0 -2.5\n"
      "drive-to PawnShop\n"
      "teleport 3 0 4\n"
      "host WatchVideoSuccess\n"
      "host WatchVideoSuccess \"a b\"\n"
      "expect message \"Rob houses and shops marked green on the map.\"\n"
      "expect text moneyText \"150\"\n"
      "expect active PickUpBtn no\n"
      "expect money -20\n"
      "expect pref isFirstPlay 1\n"
      "expect time-scale 0.5\n"
      "print\n"
      "expect near CarDoor 2\n"
      "expect near 20 1 -6 0.5\n"
      "expect host showInterstitialAd 3\n"
      "wait 10000000\n"
      "teleport 3.4e38 0 0\n");
  // The streamed part runs on failure alone, so front() is not called on an empty list when the
  // parse went well.
  ASSERT_TRUE(r.errors.empty()) << r.errors.front();
  std::vector<CommandKind> kinds;
  for (auto& c : r.commands) kinds.push_back(c.kind);
  // Comparing the whole list checks the order and the number of commands in one go.
  EXPECT_EQ(kinds, (std::vector<CommandKind>{
                       CommandKind::Wait, CommandKind::Frames, CommandKind::Tap, CommandKind::Press,
                       CommandKind::Release, CommandKind::Hold, CommandKind::Look, CommandKind::Use,
                       CommandKind::WalkTo, CommandKind::WalkTo, CommandKind::DriveTo, CommandKind::Teleport,
                       CommandKind::Host, CommandKind::Host, CommandKind::ExpectMessage, CommandKind::ExpectText,
                       CommandKind::ExpectActive, CommandKind::ExpectMoney, CommandKind::ExpectPref,
                       CommandKind::ExpectTimeScale, CommandKind::Print, CommandKind::ExpectNear,
                       CommandKind::ExpectNear, CommandKind::ExpectHost, CommandKind::Wait, CommandKind::Teleport}));
  auto& c = r.commands;
  EXPECT_DOUBLE_EQ(c[0].number, 1.5);
  EXPECT_EQ(c[2].name, "InfoBtn");
  // The source text is kept without the trailing comment and without the spaces in front of it.
  EXPECT_EQ(c[2].source, "tap InfoBtn");
  EXPECT_EQ(c[2].line, 3);
  EXPECT_EQ(c[5].name, "openLock");
  EXPECT_DOUBLE_EQ(c[5].number, 2.5);
  EXPECT_EQ(c[8].name, "CarDoor");
  // walk-to takes either a name or three coordinates. With a name the optional point stays empty,
  // and a caller has to test it before reading it, as the next check does.
  EXPECT_FALSE(c[8].point);
  ASSERT_TRUE(c[9].point);
  EXPECT_FLOAT_EQ(c[9].point->z, -2.5f);
  // The two host lines differ in has_text: a missing argument is recorded as missing and not
  // merely as an empty string.
  EXPECT_FALSE(c[12].has_text);
  EXPECT_TRUE(c[13].has_text);
  EXPECT_EQ(c[13].text, "a b");
  EXPECT_EQ(c[14].text, "Rob houses and shops marked green on the map.");
  EXPECT_EQ(c[15].name, "moneyText");
  EXPECT_EQ(c[15].text, "150");
  // yes and no are stored in the number field as 1 and 0, so "no" reads back as 0 here.
  EXPECT_EQ(c[16].number, 0);
  EXPECT_EQ(c[17].number, -20);
  EXPECT_EQ(c[18].name, "isFirstPlay");
  // The last number of expect near is the radius, and what stands before it is the place. "CarDoor
  // 2" gives a name and radius 2; "20 1 -6 0.5" gives the point (20, 1, -6) and radius 0.5.
  EXPECT_EQ(c[21].name, "CarDoor");
  EXPECT_FALSE(c[21].point);
  EXPECT_DOUBLE_EQ(c[21].number, 2);
  ASSERT_TRUE(c[22].point);
  EXPECT_FLOAT_EQ(c[22].point->y, 1);
  EXPECT_FLOAT_EQ(c[22].point->z, -6);
  EXPECT_DOUBLE_EQ(c[22].number, 0.5);
  EXPECT_EQ(c[23].name, "showInterstitialAd");
  EXPECT_DOUBLE_EQ(c[23].number, 3);
}

TEST(ScenarioParse, ResidentCommandsParse) {
  auto r = parse_scenario(
      "hit Grany\n"
      "hit \"Pedestrian 1\" 12\n"
      "expect health -10\n"
      "expect state Grany Chaseing\n");
  ASSERT_TRUE(r.errors.empty()) << r.errors.front();
  ASSERT_EQ(r.commands.size(), 4u);
  auto& c = r.commands;
  EXPECT_EQ(c[0].kind, CommandKind::Hit);
  // "hit Grany" leaves the damage out, so the parser itself fills in the default and the command
  // already carries a usable number.
  EXPECT_EQ(c[0].number, townheist::kDefaultBlowDamage);
  // Quotes let a name hold a space: without them "Pedestrian" and "1" would be two words.
  EXPECT_EQ(c[1].name, "Pedestrian 1");
  EXPECT_EQ(c[1].number, 12);
  EXPECT_EQ(c[2].kind, CommandKind::ExpectHealth);
  // Health may be expected below zero, unlike the damage of a hit, where -3 is refused further
  // down.
  EXPECT_EQ(c[2].number, -10);
  EXPECT_TRUE(c[2].is_expect());
  EXPECT_EQ(c[3].kind, CommandKind::ExpectState);
  EXPECT_EQ(c[3].name, "Grany");
  EXPECT_EQ(c[3].text, "Chaseing");

  struct Case {
    const char* line;
    const char* says;
  };
  // The second column is a fragment that must occur somewhere in the error, so the wording around
  // it may change without touching this table.
  const Case bad[] = {
      {"hit", "usage: hit NAME [DAMAGE]"},
      {"hit Grany hard", "whole damage"},
      {"hit Grany -3", "whole damage"},
      {"expect health", "usage: expect health N"},
      {"expect health full", "needs a number"},
      {"expect state Grany", "usage: expect state NAME STATE"},
  };
  for (const Case& b : bad) {
    auto e = parse_scenario(std::string(b.line) + "\n");
    // This has to be an ASSERT because the next line reads errors[0]. It also holds a bad line to
    // a single error, with no follow-up complaints.
    ASSERT_EQ(e.errors.size(), 1u) << b.line;
    EXPECT_NE(e.errors[0].find(b.says), std::string::npos) << b.line << " -> " << e.errors[0];
  }
}

TEST(ScenarioParse, FlagExpectationsParse) {
  auto r = parse_scenario("expect flag isPoliceFollowing yes\nexpect flag isplayerInHouse no\n");
  ASSERT_TRUE(r.errors.empty()) << r.errors.front();
  ASSERT_EQ(r.commands.size(), 2u);
  EXPECT_EQ(r.commands[0].kind, CommandKind::ExpectFlag);
  EXPECT_EQ(r.commands[0].name, "isPoliceFollowing");
  // As with expect active, yes becomes 1 and no becomes 0.
  EXPECT_EQ(r.commands[0].number, 1);
  EXPECT_EQ(r.commands[1].number, 0);
  EXPECT_TRUE(r.commands[1].is_expect());
  // The first line lacks its yes or no and the second has a word that is neither; both errors must
  // mention the flag expectation.
  for (const char* bad : {"expect flag isPaused", "expect flag isPaused maybe"}) {
    auto e = parse_scenario(std::string(bad) + "\n");
    ASSERT_EQ(e.errors.size(), 1u) << bad;
    EXPECT_NE(e.errors[0].find("flag"), std::string::npos) << e.errors[0];
  }
}

TEST(ScenarioParse, QuotesCommentsAndBlankLines) {
  auto r = parse_scenario(
      "# a comment line\n"
      "\n"
      "   \t\n"
      "expect message \"say \\\"hi\\\" # not a comment \\\\ end\"  # a comment\n"
      "expect text \"Kitchen Cabinet NEW\" \"\"\r\n"
      "expect message \"\"\n");
  ASSERT_TRUE(r.errors.empty()) << r.errors.front();
  ASSERT_EQ(r.commands.size(), 3u);
  EXPECT_EQ(r.commands[0].line, 4);
  EXPECT_EQ(r.commands[0].text, "say \"hi\" # not a comment \\ end");
  // This script line ends in \r\n. The carriage return must not end up in a word or count as an
  // extra one, so files with Windows line ends parse the same.
  EXPECT_EQ(r.commands[1].name, "Kitchen Cabinet NEW");
  EXPECT_EQ(r.commands[1].text, "");
  // An empty pair of quotes is still an argument: has_text is true although the text is empty.
  EXPECT_TRUE(r.commands[2].has_text);
  EXPECT_EQ(r.commands[2].text, "");
}

// Each bad line gives one error that names the line and says what is wrong.
TEST(ScenarioParse, BadLinesAreReportedWithTheirLine) {
  struct Case {
    const char* line;
    const char* says;
  };
  // The table goes through wrong word counts, wrong kinds of number, values out of range and
  // broken quoting. "wait nan" is refused although number parsers commonly accept nan, and
  // 99999999999 is too large for a 32-bit integer. Three numbers after expect near match neither
  // form, since a name takes one number and a point takes four.
  const Case cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"wait", "usage: wait SECONDS"},
      {"wait -1", "0 or more"},
      {"wait soon", "'soon'"},
      {"wait nan", "'nan'"},
      {"wait 1 2", "usage: wait SECONDS"},
      {"frames 1.5", "whole number"},
      {"frames -2", "whole number"},
      {"tap", "usage: tap NAME"},
      {"hold openLock", "usage: hold NAME SECONDS"},
      {"use now", "usage: use"},
      {"walk-to 1 2", "usage: walk-to NAME"},
      {"teleport 1 two 3", "'two' is not a coordinate"},
      {"host", "usage: host METHOD [ARG]"},
      {"expect", "usage: expect"},
      {"expect colour red", "unknown expectation 'colour'"},
      {"expect message hello", "double quotes"},
      {"expect message \"open", "not closed"},
      {"expect message \"a\"b", "followed by a space"},
      {"expect text moneyText", "usage: expect text NAME"},
      {"expect active PickUpBtn maybe", "yes or no"},
      {"expect money lots", "whole number"},
      {"expect money 99999999999", "whole number"},
      {"expect pref isFirstPlay", "usage: expect pref KEY N"},
      {"expect time-scale -1", "0 or more"},
      {"print all", "usage: print"},
      // Times and places beyond what a command can play or a coordinate can hold.
      {"wait 1e18", "at most 10000000 s"},
      {"wait 1e308", "at most 10000000 s"},
      {"wait 10000000.5", "at most 10000000 s"},
      {"hold openLock 1e17", "at most 10000000 s"},
      {"teleport 1e39 0 0", "1e39 is out of range for a coordinate"},
      {"walk-to 0 -4e38 0", "out of range for a coordinate"},
      {"expect near CarDoor", "usage: expect near"},
      {"expect near 1 2 3", "usage: expect near"},
      {"expect near CarDoor far", "radius"},
      {"expect near CarDoor -1", "radius"},
      {"expect near 1 x 3 2", "expect near: 'x' is not a coordinate"},
      {"expect near 1e39 0 0 2", "out of range for a coordinate"},
      {"expect host showInterstitialAd", "usage: expect host METHOD N"},
      {"expect host showInterstitialAd -1", "a count"},
      {"expect host showInterstitialAd 1.5", "a count"},
      {"\"tap\" X", "must start with a word"},
      {"tap Pick\"Up", "quote inside a word"},
  };
  for (const Case& c : cases) {
    auto r = parse_scenario(std::string("wait 1\n") + c.line + "\n");
    ASSERT_EQ(r.errors.size(), 1u) << c.line;
    // rfind with position 0 can match at the very start only, which makes this a prefix test.
    EXPECT_EQ(r.errors[0].rfind("line 2: ", 0), 0u) << r.errors[0];
    EXPECT_NE(r.errors[0].find(c.says), std::string::npos) << c.line << " -> " << r.errors[0];
  }
}

TEST(ScenarioParse, AllErrorsOfAFileAreReportedTogether) {
  auto r = parse_scenario("wait 1\nfly\nwait 2\nexpect money x\n");
  ASSERT_EQ(r.errors.size(), 2u);
  EXPECT_EQ(r.errors[0].rfind("line 2:", 0), 0u);
  EXPECT_EQ(r.errors[1].rfind("line 4:", 0), 0u);
}

TEST(Options, CommandLines) {
  using townheist::parse_options;
  // The scenario file is the one argument without dashes; --data-dir and --seed each take the
  // argument that follows them.
  auto o = parse_options({"walk.scn", "--data-dir", "/tmp/x", "--seed", "42", "--android", "--quiet", "--fresh"});
  ASSERT_EQ(o.error, "");
  EXPECT_EQ(o.options.scenario->string(), "walk.scn");
  EXPECT_EQ(o.options.data_dir.string(), "/tmp/x");
  EXPECT_EQ(o.options.seed, 42u);
  EXPECT_TRUE(o.options.android && o.options.quiet && o.options.fresh);
  // seconds is optional, so leaving it out differs from giving 0. The second command line shows
  // the reverse case, a time without a scenario.
  EXPECT_FALSE(o.options.seconds);

  auto s = parse_options({"--seconds", "12.5"});
  ASSERT_EQ(s.error, "");
  EXPECT_DOUBLE_EQ(*s.options.seconds, 12.5);
  EXPECT_FALSE(s.options.scenario);

  struct Bad {
    std::vector<std::string> args;
    const char* says;
  };
  // 4294967296 is 2 to the power 32, one more than a 32-bit seed can hold, and "7x" shows that the
  // whole argument must be a number. The time limit is the same 10000000 s as for waits in a
  // scenario. A scenario and --seconds exclude each other, so that pair is an error even though
  // both are fine alone.
  const Bad bad[] = {
      {{"--seed"}, "--seed needs"},
      {{"--seed", "-1"}, "--seed needs"},
      {{"--seed", "4294967296"}, "--seed needs"},
      {{"--seed", "7x"}, "--seed needs"},
      {{"--seconds", "-3"}, "--seconds needs"},
      {{"--seconds", "inf"}, "--seconds needs"},
      {{"--seconds", "1e18"}, "at most 10000000 s"},
      {{"--data-dir"}, "--data-dir needs"},
      {{"--colour"}, "unknown option --colour"},
      {{"a.scn", "b.scn"}, "more than one scenario"},
      {{"a.scn", "--seconds", "3"}, "one or the other"},
  };
  for (const Bad& b : bad) {
    auto r = parse_options(b.args);
    EXPECT_NE(r.error.find(b.says), std::string::npos) << b.args[0] << " -> " << r.error;
  }
}

// The "#! townheist OPTIONS" first line: the options that shape the game are taken,
// the command line wins over them, and options about files are refused.
TEST(Options, AScenarioAsksForOptionsOnItsFirstLine) {
  using townheist::apply_scenario_options;
  using townheist::Options;
  struct Case {
    const char* text;
    std::vector<std::string> command_line;
    bool android;
    bool quiet;
    uint32_t seed;
  };
  // The space after #! may be missing and the line may end in \r\n. A plain # line, a #! line that
  // is not the first and one for another program are skipped without an error, leaving the
  // defaults: seed 1, nothing switched on. In the third row the script asks for seed 7, but 9 from
  // the command line stands.
  const Case cases[] = {
      {"#! townheist --android\nwait 1\n", {}, true, false, 1},
      {"#!townheist --seed 7 --quiet\r\n", {}, false, true, 7},
      {"#! townheist --seed 7\n", {"--seed", "9"}, false, false, 9},
      {"#! townheist\n", {"--android"}, true, false, 1},
      {"# townheist --android\n", {}, false, false, 1},
      {"wait 1\n#! townheist --android\n", {}, false, false, 1},
      {"#! bash --android\n", {}, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The command line is parsed first and the scenario line is applied to its result, so the
    // second step has to leave alone what the first one set.
    auto parsed = townheist::parse_options(c.command_line);
    ASSERT_EQ(parsed.error, "");
    Options o = parsed.options;
    EXPECT_EQ(apply_scenario_options(c.text, o), "");
    EXPECT_EQ(o.android, c.android);
    EXPECT_EQ(o.quiet, c.quiet);
    EXPECT_EQ(o.seed, c.seed);
  }

  struct Bad {
    const char* text;
    const char* says;
  };
  // The first four rows are refused by kind, whatever their value. The last one names an accepted
  // option with a bad value, and its error is the command-line one with the script line put in
  // front.
  const Bad bad[] = {
      {"#! townheist --data-dir /tmp/elsewhere\n", "found --data-dir"},
      {"#! townheist --fresh\n", "found --fresh"},
      {"#! townheist --seconds 3\n", "found --seconds"},
      {"#! townheist other.scn\n", "found other.scn"},
      {"#! townheist --seed lots\n", "--seed needs"},
  };
  for (const Bad& b : bad) {
    Options o;
    std::string error = apply_scenario_options(b.text, o);
    EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
    EXPECT_NE(error.find(b.says), std::string::npos) << b.text << " -> " << error;
    EXPECT_FALSE(o.android);
  }
}

}  // namespace
