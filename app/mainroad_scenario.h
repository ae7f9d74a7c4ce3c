// The main road scenario: the program's built-in scenario.
#pragma once

#include <string>

namespace townheist {

const std::string& mainroad_scenario();

}  // namespace townheist
