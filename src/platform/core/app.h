// The application context: everything process-wide that outlives a scene load (the
// world, clocks, random source, layer names, class-level game state, the transcript).
// One is current at a time; each test makes its own, so tests start fresh.
#pragma once

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace engine {

struct Settings {
  std::filesystem::path data_dir;  // empty: the default data folder
  uint32_t seed = 1;
  bool android = false;  // run as on an Android device (host calls reach the activity)
  bool offline = false;  // the device has no internet (read at every reachability query)
};

class Random {
 public:
  explicit Random(uint32_t seed) : gen_(seed) {}
  void seed(uint32_t s) { gen_.seed(s); }
  // Both ends included.
  float range(float lo, float hi);
  // Upper end excluded; lo when the range is empty.
  int range(int lo, int hi);
  float value() { return range(0.0f, 1.0f); }

 private:
  std::mt19937 gen_;
};

class Layers {
 public:
  Layers() { names_[0] = "Default"; }
  // -1 for a name no scene has given.
  int from_name(std::string_view name) const;
  std::string name_of(int layer) const;
  void set_name(int layer, std::string name);

 private:
  std::string names_[32];
};

class Application {
 public:
  explicit Application(Settings settings = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application& current() {
    if (!current_) [[unlikely]] detail::no_application();
    return *current_;
  }
  static bool exists() { return current_ != nullptr; }

  const Settings& settings() const { return settings_; }
  Settings& mutable_settings() { return settings_; }
  std::filesystem::path data_dir() const;

  World& world() { return *world_; }
  Time& time() { return time_; }
  Random& random() { return random_; }
  Layers& layers() { return layers_; }
  Registry& registry() { return registry_; }

  // Process-wide state of a game class ("static" fields), made on first use.
  // Keyed by hashed type identity: ARM's C++ library orders a class with internal
  // linkage (an anonymous namespace) against other classes inconsistently, so an
  // ordered table would hand one class another's object there.
  template <class T>
  T& global() {
    // Each class's number, handed out on its first use, finds the object in one load;
    // the table by type identity below is what holds and orders them.
    static const uint32_t number = new_global_number();
    if (number < global_by_number_.size() && global_by_number_[number]) [[likely]]
      return *static_cast<T*>(global_by_number_[number]);
    auto key = std::type_index(typeid(T));
    auto it = globals_.find(key);
    if (it == globals_.end()) {
      it = globals_.emplace(key, std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); })).first;
      global_order_.push_back(key);
    }
    // Not while the globals die: one that died must be made anew if asked for again.
    if (!closing_) {
      if (global_by_number_.size() <= number) global_by_number_.resize(number + 1, nullptr);
      global_by_number_[number] = it->second.get();
    }
    return *static_cast<T*>(it->second.get());
  }

  // Transcript: one line per visible change, stamped by the sink.
  void say(const std::string& line);
  std::function<void(const std::string&)> transcript_sink;

  // A request to end the process (the program honours it; tests observe it).
  void request_quit(int code = 0) {
    quit_requested_ = true;
    quit_code_ = code;
  }
  bool quit_requested() const { return quit_requested_; }
  int quit_code() const { return quit_code_; }

  // One frame of the fixed clock.
  void step();
  void step_frames(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  // Steps the frames that `seconds` of real time make (at least one).
  void step_seconds(double seconds);

 private:
  Settings settings_;
  Registry registry_;
  Time time_;
  Random random_;
  Layers layers_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> globals_;
  // Creation order: globals die in reverse, the same on every target whatever the hash.
  std::vector<std::type_index> global_order_;
  std::vector<void*> global_by_number_;
  bool closing_ = false;
  static uint32_t new_global_number();
  std::unique_ptr<World> world_;
  Application* previous_ = nullptr;
  bool quit_requested_ = false;
  int quit_code_ = 0;

  static void make_current(Application* a);
  static inline Application* current_ = nullptr;
};

// Short forms used all over the game code.
inline Application& app() { return Application::current(); }
inline double game_time() { return Application::current().time().time(); }
inline float delta_time() { return Application::current().time().delta_time(); }
inline double unscaled_time() { return Application::current().time().unscaled_time(); }
inline float time_scale() { return Application::current().time().time_scale(); }
inline void set_time_scale(float s) { Application::current().time().set_time_scale(s); }
inline int64_t frame_count() { return Application::current().time().frame_count(); }
inline float random_range(float lo, float hi) { return Application::current().random().range(lo, hi); }
inline int random_range(int lo, int hi) { return Application::current().random().range(lo, hi); }
inline int layer_from_name(std::string_view n) { return Application::current().layers().from_name(n); }
inline std::string layer_name(int l) { return Application::current().layers().name_of(l); }
inline void say(const std::string& line) { Application::current().say(line); }

// Unity-style free helpers on the current world.
inline void destroy(Object* o) { World::current().destroy(o); }
inline void destroy(Object* o, double delay) { World::current().destroy(o, delay); }
inline GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr) {
  return World::current().instantiate(original, parent);
}
template <class T>
T* find_object_of_type() {
  return World::current().find_object_of_type<T>();
}
template <class T>
std::vector<T*> find_objects_of_type(bool include_inactive = false) {
  return World::current().find_objects_of_type<T>(include_inactive);
}

}  // namespace engine
