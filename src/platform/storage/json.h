// JSON records: members in declaration order, compact output.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

using Json = nlohmann::ordered_json;

namespace json {
// Text that is not valid UTF-8 is written with replacement characters instead of failing.
inline std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }
// Nothing for text that is not JSON.
inline std::optional<Json> parse(const std::string& text) {
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}
}  // namespace json

}  // namespace engine
