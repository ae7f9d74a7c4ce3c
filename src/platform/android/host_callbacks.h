// Calls that the host activity makes into the game by object and method name. The game
// publishes each pair it answers; the host (and the scenario runner's `host` command,
// which plays the host) can reach nothing else. A callback reaches the game on the main
// thread at the start of the next frame, as a message to the active object of that name.
#pragma once

#include <string>

namespace engine::android {

// Lets the host call `method` on the object named `object`.
void publish_host_callback(std::string object, std::string method);

// Queues a host callback with its text argument ("" for none). A pair the game has not
// published is refused: false, a line on stderr, and nothing changes.
bool send_host_callback(std::string object, std::string method, std::string arg = {});

}  // namespace engine::android
