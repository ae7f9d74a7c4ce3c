#include "platform/storage/prefs_file.h"

#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace engine::prefs_file {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

size_t skip_space(std::string_view t, size_t i) {
  while (i < t.size() && is_space(t[i])) ++i;
  return i;
}

// End of the string that opens at `i` (one past its closing quote), or npos.
size_t string_end(std::string_view t, size_t i) {
  for (++i; i < t.size(); ++i) {
    if (t[i] == '\\') {
      ++i;
    } else if (t[i] == '"') {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

// End of the value that starts at `i`, or npos. Only the extent is found here; whether
// the bytes are sound JSON is checked on the slice afterwards.
size_t value_end(std::string_view t, size_t i) {
  char c = t[i];
  if (c == '"') return string_end(t, i);
  if (c == '{' || c == '[') {
    size_t depth = 0;
    while (i < t.size()) {
      char d = t[i];
      if (d == '"') {
        i = string_end(t, i);
        if (i == std::string_view::npos) return i;
        continue;
      }
      if (d == '{' || d == '[') ++depth;
      if (d == '}' || d == ']') {
        if (--depth == 0) return i + 1;
      }
      ++i;
    }
    return std::string_view::npos;
  }
  size_t start = i;
  while (i < t.size() && !is_space(t[i]) && t[i] != ',' && t[i] != '}' && t[i] != ']') ++i;
  return i == start ? std::string_view::npos : i;
}

bool number_char(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// A number as the grammar writes one: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool number_grammar(std::string_view t) {
  size_t i = 0;
  auto digits = [&] {
    size_t from = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    return i > from;
  };
  if (i < t.size() && t[i] == '-') ++i;
  if (i < t.size() && t[i] == '0') {
    ++i;
  } else if (!digits()) {
    return false;
  }
  if (i < t.size() && t[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == t.size();
}

// A number written by the grammar's rules that the JSON reader still refuses: its
// value lies beyond every number type (1e999).
bool overflows(std::string_view token) {
  return number_grammar(token) && !nlohmann::json::accept(token.begin(), token.end());
}

// The value with each overflowing number written as 0, or nothing when it has none.
std::optional<std::string> overflows_as_zero(std::string_view v) {
  std::string out;
  size_t copied = 0;
  for (size_t i = 0; i < v.size();) {
    if (v[i] == '"') {
      i = string_end(v, i);
      if (i == std::string_view::npos) return std::nullopt;
      continue;
    }
    if (v[i] != '-' && (v[i] < '0' || v[i] > '9')) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < v.size() && number_char(v[end])) ++end;
    if (overflows(v.substr(i, end - i))) {
      out.append(v.substr(copied, i - copied));
      out += '0';
      copied = end;
    }
    i = end;
  }
  if (copied == 0) return std::nullopt;
  out.append(v.substr(copied));
  return out;
}

// Sound JSON, numbers too large for any type included: such a member keeps its bytes
// and reads as no integer, like any other value the game does not write.
bool sound_json(std::string_view slice) {
  if (nlohmann::json::accept(slice.begin(), slice.end())) return true;
  std::optional<std::string> tamed = overflows_as_zero(slice);
  return tamed && nlohmann::json::accept(tamed->begin(), tamed->end());
}

Parsed broken(std::string what, size_t at) {
  Parsed p;
  p.diagnostics.push_back(what + " at byte " + std::to_string(at));
  return p;
}

}  // namespace

Parsed parse(std::string_view text) {
  size_t i = 0;
  // A byte-order mark is not part of the object (the JSON reader has always skipped it).
  if (text.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
  i = skip_space(text, i);
  if (i >= text.size()) return broken("no JSON object, only empty text", i);
  if (text[i] != '{') return broken("expected '{'", i);
  i = skip_space(text, i + 1);

  Parsed p;
  std::unordered_map<std::string, size_t> seen;  // key -> times seen
  std::vector<std::string> repeated;
  bool first = true;
  while (true) {
    if (i >= text.size()) return broken("the object is not closed", i);
    if (text[i] == '}') {
      if (!first) return broken("expected a key after ','", i);
      break;
    }
    if (text[i] != '"') return broken("expected a key in double quotes", i);
    size_t key_start = i;
    size_t key_stop = string_end(text, i);
    if (key_stop == std::string_view::npos) return broken("a key is not closed", key_start);
    std::string_view raw_key = text.substr(key_start, key_stop - key_start);
    auto key = nlohmann::json::parse(raw_key.begin(), raw_key.end(), nullptr, false);
    if (key.is_discarded() || !key.is_string()) return broken("a key is not a sound JSON text", key_start);

    i = skip_space(text, key_stop);
    if (i >= text.size() || text[i] != ':') return broken("expected ':' after a key", i);
    i = skip_space(text, i + 1);
    if (i >= text.size()) return broken("expected a value", i);
    size_t value_start = i;
    size_t value_stop = value_end(text, i);
    if (value_stop == std::string_view::npos) return broken("a value is not closed", value_start);
    std::string_view raw_value = text.substr(value_start, value_stop - value_start);
    if (!sound_json(raw_value)) return broken("a value is not sound JSON", value_start);

    std::string name = key.get<std::string>();
    if (++seen[name] == 2) repeated.emplace_back(raw_key);  // as written: no control characters
    p.entries.push_back(Entry{std::move(name), std::string(raw_key), std::string(raw_value)});

    i = skip_space(text, value_stop);
    if (i >= text.size()) return broken("the object is not closed", i);
    if (text[i] == ',') {
      i = skip_space(text, i + 1);
      first = false;
      if (i < text.size() && text[i] == '}') return broken("expected a key after ','", i);
      continue;
    }
    if (text[i] != '}') return broken("expected ',' or '}'", i);
    break;
  }
  size_t end = skip_space(text, i + 1);
  if (end != text.size()) return broken("text after the object", end);
  p.ok = true;
  for (const std::string& k : repeated) {
    p.diagnostics.push_back("key " + k + " appears more than once; the last one counts");
  }
  return p;
}

std::string format(const std::vector<Entry>& entries) {
  size_t size = 2;
  for (const Entry& e : entries) size += e.raw_key.size() + e.raw_value.size() + 2;
  std::string out;
  out.reserve(size);
  out += '{';
  bool first = true;
  for (const Entry& e : entries) {
    if (!first) out += ',';
    first = false;
    out += e.raw_key;
    out += ':';
    out += e.raw_value;
  }
  out += '}';
  return out;
}

Entry make_entry(const std::string& key, int value) {
  std::string raw_key = nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return Entry{key, std::move(raw_key), std::to_string(value)};
}

std::optional<int> int_value(std::string_view raw) {
  if (raw.empty()) return std::nullopt;
  size_t digits = raw[0] == '-' ? 1 : 0;
  if (digits == raw.size()) return std::nullopt;
  for (size_t i = digits; i < raw.size(); ++i) {
    if (raw[i] < '0' || raw[i] > '9') return std::nullopt;
  }
  int32_t v = 0;
  auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), v);
  if (ec != std::errc() || end != raw.data() + raw.size()) return std::nullopt;
  return v;
}

}  // namespace engine::prefs_file
