#include "platform/storage/prefs.h"

#include <cstdio>

#include "platform/core/app.h"
#include "platform/storage/files.h"
#include "platform/storage/json.h"

namespace engine {

namespace {

struct PrefsState {
  bool loaded = false;
  std::map<std::string, int> values;
};

PrefsState& state() {
  PrefsState& s = Application::current().global<PrefsState>();
  if (!s.loaded) {
    s.loaded = true;
    s.values.clear();
    auto path = files::data_path(Prefs::file_name());
    auto text = files::read_text(path);
    if (!text && files::exists(path)) {
      std::fprintf(stderr, "townheist: warning: cannot read preferences file %s; starting with empty preferences\n",
                   path.c_str());
    }
    if (text) {
      auto j = json::parse(*text);
      bool ok = j && j->is_object();
      if (ok) {
        for (auto& [k, v] : j->items()) {
          if (v.is_number_integer()) s.values[k] = v.get<int>();
        }
      } else {
        std::fprintf(stderr, "townheist: warning: preferences file %s is corrupt; starting with empty preferences\n",
                     path.c_str());
      }
    }
  }
  return s;
}

void save(const PrefsState& s) {
  Json j = Json::object();
  for (auto& [k, v] : s.values) j[k] = v;
  files::replace_text(files::data_path(Prefs::file_name()), json::dump(j));
}

}  // namespace

int Prefs::get_int(const std::string& key, int def) {
  auto& s = state();
  auto it = s.values.find(key);
  return it == s.values.end() ? def : it->second;
}

void Prefs::set_int(const std::string& key, int value) {
  auto& s = state();
  s.values[key] = value;
  save(s);
}

void Prefs::delete_key(const std::string& key) {
  auto& s = state();
  if (s.values.erase(key)) save(s);
}

bool Prefs::has_key(const std::string& key) { return state().values.count(key) > 0; }

void Prefs::reload() { Application::current().global<PrefsState>().loaded = false; }

}  // namespace engine
