// What the device tells the game about the outside world: whether the internet can be
// reached, and opening a web address in the device's browser. Both are stand-ins: the
// reachability follows the application's `offline` setting (which may change while the
// game runs), and an opened address is recorded and told in the transcript, not visited.
#pragma once

#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

NetworkReachability internet_reachability();
// Switches the device's internet on or off from now on.
void set_internet_reachable(bool reachable);

// Hands `url` to the device's browser. An empty address opens nothing.
void open_url(const std::string& url);
// Every address opened so far in this application, in order.
const std::vector<std::string>& opened_urls();

}  // namespace engine
