#include "platform/storage/prefs.h"

#include <cstdio>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/app.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs_file.h"

namespace engine {

namespace {

using prefs_file::Entry;

// The file's members in file order, each as it was written. Keys the game writes are
// replaced in place; new keys go at the end; everything else goes back unchanged.
struct PrefsState {
  bool loaded = false;
  std::vector<Entry> entries;
  std::unordered_map<std::string, size_t> index;  // key -> its last member in `entries`
  std::unordered_set<std::string> repeated;       // keys with more than one member
  std::unordered_set<std::string> warned;         // keys already reported as no integer
  // False while the file on disk must not be replaced: it could not be read, it is not
  // a regular file, it is too large, or a corrupt file could not be kept aside.
  bool writable = true;
  // The bytes of a corrupt file, kept aside at the first write.
  std::optional<std::string> corrupt;
  // A file of them is in place (read at the start, or written since).
  bool on_disk = false;
};

std::filesystem::path prefs_path() { return files::data_path(Prefs::file_name()); }

void warn(const std::string& line) { std::fprintf(stderr, "townheist: warning: %s\n", line.c_str()); }

void load(PrefsState& s) {
  s = PrefsState{};
  s.loaded = true;
  auto path = prefs_path();
  files::ReadResult r = files::read_file(path, Prefs::kMaxFileBytes);
  const std::string where = "preferences file " + path.string();
  switch (r.status) {
    case files::ReadStatus::Missing:
      return;
    case files::ReadStatus::Read:
      s.on_disk = true;
      break;
    case files::ReadStatus::NotRegular:
    case files::ReadStatus::TooLarge:
      s.writable = false;
      warn(where + " is " + r.error + "; it is left alone, and preferences are not saved in this run");
      return;
    case files::ReadStatus::Unreadable:
      s.writable = false;
      warn("cannot read " + where + ": " + r.error + "; it is left alone, and preferences are not saved in this run");
      return;
  }
  prefs_file::Parsed parsed = prefs_file::parse(r.text);
  if (!parsed.ok) {
    std::string why = parsed.diagnostics.empty() ? std::string() : " (" + parsed.diagnostics.front() + ")";
    warn(where + " is corrupt" + why + "; starting with empty preferences, and its bytes are copied beside it at the first write");
    s.corrupt = std::move(r.text);
    return;
  }
  for (const std::string& d : parsed.diagnostics) warn(where + ": " + d);
  s.entries = std::move(parsed.entries);
  s.index.reserve(s.entries.size());
  for (size_t i = 0; i < s.entries.size(); ++i) {
    auto [it, fresh] = s.index.try_emplace(s.entries[i].key, i);
    if (!fresh) {
      it->second = i;
      s.repeated.insert(s.entries[i].key);
    }
  }
}

PrefsState& state() {
  PrefsState& s = Application::current().global<PrefsState>();
  if (!s.loaded) load(s);
  return s;
}

// Keeps the corrupt file's bytes beside it (see files::keep_aside). False when no copy
// can be made: the file then stays as it is for the rest of the run.
bool keep_corrupt_copy(PrefsState& s) {
  auto path = prefs_path();
  std::string why;
  if (auto copy = files::keep_aside(path, *s.corrupt, &why)) {
    std::fprintf(stderr, "townheist: the corrupt preferences file is kept as %s\n", copy->c_str());
    s.corrupt.reset();
    return true;
  }
  s.writable = false;
  warn("cannot keep a copy of the corrupt preferences file " + path.string() + " (" + why +
       "); it is left alone, and preferences are not saved in this run");
  return false;
}

void save(PrefsState& s) {
  if (!s.writable) return;
  if (s.corrupt && !keep_corrupt_copy(s)) return;
  std::string text = prefs_file::format(s.entries);
  if (text.size() > Prefs::kMaxFileBytes) {
    warn("the preferences would take " + std::to_string(text.size()) + " bytes, more than the " +
         std::to_string(Prefs::kMaxFileBytes) + " a preferences file may hold; not written");
    return;
  }
  std::string why;
  if (files::replace_text(prefs_path(), text, &why)) {
    s.on_disk = true;
    return;
  }
  std::fprintf(stderr, "townheist: the preferences were not saved (%s); %s\n", why.c_str(),
               s.on_disk ? "the old file is kept" : "there is no file of them yet");
}

// Drops every member of `key` but the one at `keep` (npos: all of them), and mends the
// index; linear, like the write that follows it.
void drop_members(PrefsState& s, const std::string& key, size_t keep) {
  size_t out = 0;
  for (size_t i = 0; i < s.entries.size(); ++i) {
    if (s.entries[i].key == key && i != keep) continue;
    if (out != i) s.entries[out] = std::move(s.entries[i]);
    ++out;
  }
  s.entries.resize(out);
  s.index.clear();
  for (size_t i = 0; i < s.entries.size(); ++i) s.index[s.entries[i].key] = i;
  s.repeated.erase(key);
}

}  // namespace

int Prefs::get_int(const std::string& key, int def) {
  auto& s = state();
  auto it = s.index.find(key);
  if (it == s.index.end()) return def;
  const std::string& raw = s.entries[it->second].raw_value;
  if (auto v = prefs_file::int_value(raw)) return *v;
  if (s.warned.insert(key).second) {
    std::string shown = raw.size() > 40 ? raw.substr(0, 40) + "..." : raw;
    warn("preference \"" + key + "\" holds " + shown + ", not a 32-bit integer; it reads as missing and stays as it is");
  }
  return def;
}

void Prefs::set_int(const std::string& key, int value) {
  auto& s = state();
  Entry fresh = prefs_file::make_entry(key, value);
  auto it = s.index.find(key);
  if (it == s.index.end()) {
    s.index.emplace(key, s.entries.size());
    s.entries.push_back(std::move(fresh));
  } else {
    s.entries[it->second].raw_value = std::move(fresh.raw_value);
    if (s.repeated.count(key)) drop_members(s, key, it->second);
  }
  s.warned.erase(key);
  save(s);
}

void Prefs::delete_key(const std::string& key) {
  auto& s = state();
  if (!s.index.count(key)) return;
  drop_members(s, key, std::string::npos);
  s.warned.erase(key);
  save(s);
}

bool Prefs::has_key(const std::string& key) { return state().index.count(key) > 0; }

void Prefs::reload() { Application::current().global<PrefsState>().loaded = false; }

}  // namespace engine
