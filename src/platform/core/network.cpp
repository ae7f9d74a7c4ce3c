/*
 * Keeps no state of its own: reachability is read from the application's settings at each call,
 * and opened addresses collect in one list held by the application.
 */
#include "platform/core/network.h"

#include "platform/core/app.h"

namespace engine {

namespace {
struct OpenedUrls {
  std::vector<std::string> urls;
};
}  // namespace

NetworkReachability internet_reachability() {
  return Application::current().settings().offline ? NetworkReachability::NotReachable
                                                   : NetworkReachability::ReachableViaLocalAreaNetwork;
}

void set_internet_reachable(bool reachable) {
  Settings& s = Application::current().mutable_settings();
  // The setting is the inverse of the argument, so a repeated call returns here without another
  // transcript line.
  if (s.offline == !reachable) return;
  s.offline = !reachable;
  say(reachable ? "internet: reachable" : "internet: not reachable");
}

void open_url(const std::string& url) {
  if (url.empty()) return;
  app().global<OpenedUrls>().urls.push_back(url);
  say("url opened: " + url);
}

const std::vector<std::string>& opened_urls() { return app().global<OpenedUrls>().urls; }

}  // namespace engine
