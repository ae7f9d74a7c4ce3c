// The transcript: what a player would see and hear, one line per visible change,
// stamped with game time. Lines come from two places: the game itself (sounds, host
// requests through engine::say) and this observer, which compares the screen after
// each frame with the one before (the message panel, panels and buttons shown and
// hidden, labels that change, money, the time scale, scene loads).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace townheist {

class Transcript {
 public:
  using Sink = std::function<void(const std::string& stamped_line)>;
  explicit Transcript(Sink sink) : sink_(std::move(sink)) {}

  // Prints `line` stamped with the current game time.
  void line(const std::string& text);
  static std::string stamp(double game_time);

  // A scene has just been loaded: announce it and take its state as the baseline.
  void scene_loaded(int build_index);
  // Compares the screen with the last look and prints what changed.
  void observe();

  // What the message panel shows now ("" when no message is shown).
  static std::string current_message();
  // The label of the message panel (its first child's text, else the first one in it).
  static engine::Text* message_text();
  // The message panel of the loaded scene, if it has one.
  static engine::GameObject* message_panel();
  // Names of the panels shown now, outermost only (for `print`).
  static std::vector<std::string> open_panels();

 private:
  struct Seen {
    engine::Handle<engine::GameObject> object;
    bool shown = false;
  };
  // What the last look derived from the scene's structure: it holds while the world's
  // structure version stays, so a quiet frame reads only flags and texts.
  struct WatchedPanel {
    engine::GameObject* object;
    Seen* seen;
  };
  struct WatchedText {
    engine::Text* text;
    std::string* last;  // its entry in texts_, or null until it is first seen
    // The text's set count when *last was last known to match it: while the count
    // stays, the text is the same and needs no comparing.
    uint64_t sets = UINT64_MAX;
  };
  void take_baseline();
  void refresh_watch_lists();
  void observe_message();
  void observe_panels();
  void observe_texts(std::optional<int> money);
  void observe_money_and_time(std::optional<int> money);

  Sink sink_;
  std::string message_;
  bool message_shown_ = false;
  uint64_t message_sets_ = 0;  // the message text's set count at the last look
  std::map<uint64_t, Seen> ui_objects_;       // by instance id
  std::map<uint64_t, std::string> texts_;     // last text printed or taken as baseline
  std::optional<int> money_;
  float time_scale_ = 1;
  bool lists_valid_ = false;
  uint64_t lists_version_ = 0;
  engine::GameObject* panel_ = nullptr;  // the message panel, as of the lists
  engine::Text* label_ = nullptr;        // its label, as of the lists
  std::vector<WatchedPanel> watched_;
  std::map<std::string, int> name_count_;
  std::vector<WatchedText> watched_texts_;
  // The world's versions at the last full look at the panels: while neither moves, no
  // object was switched on or off and the panels stand as they were.
  bool panels_valid_ = false;
  engine::World::Stamp panels_seen_;
};

}  // namespace townheist
