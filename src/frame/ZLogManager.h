// The logger that writes only in the desktop editor (a build with TOWNHEIST_EDITOR_LOG
// defined); on a device, and so in this program, it writes nothing.
#pragma once

#include <string>

#include "platform/core/engine.h"

class ZLogManager : public engine::Component {
 public:
  static void Log(const std::string& obj);
  static void Log(const std::string& obj, engine::GameObject* obj2);
  // Whether this build writes the log at all.
  static constexpr bool writes() {
#if defined(TOWNHEIST_EDITOR_LOG)
    return true;
#else
    return false;
#endif
  }
};
