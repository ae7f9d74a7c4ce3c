// The device's internet as the game sees it (a setting that may change while the game
// runs) and opening a web address (recorded and told, never visited).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/network.h"

using namespace engine;
using Lines = std::vector<std::string>;

TEST(Network, ReachabilityFollowsTheOfflineSettingAndItsChanges) {
  Settings s;
  s.offline = true;
  Application app(s);
  Lines said;
  app.transcript_sink = [&](const std::string& l) { said.push_back(l); };
  EXPECT_EQ(internet_reachability(), NetworkReachability::NotReachable);
  set_internet_reachable(true);
  EXPECT_NE(internet_reachability(), NetworkReachability::NotReachable);
  set_internet_reachable(true);  // no change, nothing said
  set_internet_reachable(false);
  EXPECT_EQ(internet_reachability(), NetworkReachability::NotReachable);
  EXPECT_EQ(said, (Lines{"internet: reachable", "internet: not reachable"}));

  Application online;
  EXPECT_NE(internet_reachability(), NetworkReachability::NotReachable);
}

TEST(Network, OpenedAddressesAreRecordedInOrderAndToldAndAnEmptyOneOpensNothing) {
  Application app;
  Lines said;
  app.transcript_sink = [&](const std::string& l) { said.push_back(l); };
  open_url("https://example.org/a");
  open_url("");
  open_url("market://details?id=x");
  EXPECT_EQ(opened_urls(), (Lines{"https://example.org/a", "market://details?id=x"}));
  EXPECT_EQ(said, (Lines{"url opened: https://example.org/a", "url opened: market://details?id=x"}));
  Application fresh;
  EXPECT_TRUE(opened_urls().empty());
}
