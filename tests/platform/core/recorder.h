// Test helpers for the engine core: a log of hook calls kept in the application context,
// and a component that writes every lifecycle hook into it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace core_test {

struct Log {
  std::vector<std::string> lines;
};

inline std::vector<std::string>& log() { return engine::app().global<Log>().lines; }
inline void note(const std::string& s) { log().push_back(s); }
inline std::vector<std::string> take_log() {
  auto out = std::move(log());
  log().clear();
  return out;
}

// Writes "<object>.<hook>" for each hook; per-frame hooks too.
class Recorder : public engine::Component {
 public:
  void awake() override { note(name() + ".awake"); }
  void on_enable() override { note(name() + ".enable"); }
  void start() override { note(name() + ".start"); }
  void update() override { note(name() + ".update"); }
  void late_update() override { note(name() + ".late"); }
  void on_disable() override { note(name() + ".disable"); }
  void on_destroy() override { note(name() + ".destroy"); }
};

// The same, without the per-frame hooks (so logs stay short).
class QuietRecorder : public engine::Component {
 public:
  void awake() override { note(name() + ".awake"); }
  void on_enable() override { note(name() + ".enable"); }
  void start() override { note(name() + ".start"); }
  void on_disable() override { note(name() + ".disable"); }
  void on_destroy() override { note(name() + ".destroy"); }
};

// Writes "<object>.update" only.
class Ticker : public engine::Component {
 public:
  void update() override { note(name() + ".update"); }
};

}  // namespace core_test
