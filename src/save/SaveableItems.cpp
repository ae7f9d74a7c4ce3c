/*
 * Turns the saved record into JSON text and back. Writing passes each float through number, so
 * that it survives the trip through a double. Reading parses the text and lets one Reader fetch
 * the members in turn; it remembers the first failure, and FromJson looks at that once at the end,
 * so a record is returned whole or not at all. Both directions spell out the member names, which
 * must stay identical.
 */
#include "save/SaveableItems.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/storage/json.h"

using engine::Json;

namespace {

// The shortest decimal that reads back to `f`, as a JSON number. The decimal goes
// through a double on its way into the file and back; in the rare case where that
// second rounding would land on a neighbouring float (or out of the float range), the
// float's exact value is written instead.
Json number(float f) {
  // JSON has no infinity or NaN, so such a value is stored as 0.
  if (!std::isfinite(f)) return 0.0;
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  if (ec != std::errc()) return static_cast<double>(f);
  *end = '\0';
  // For the largest float the shortest text is 3.4028235e38, slightly above its exact value of
  // about 3.40282347e38. Reader::component would refuse that on loading, so the exact value
  // replaces it.
  double d = std::strtod(buf, nullptr);
  // The largest floats' shortest decimals lie just beyond the float range as doubles.
  if (std::fabs(d) > std::numeric_limits<float>::max() || static_cast<float>(d) != f) d = static_cast<double>(f);
  return d;
}

Json vec(engine::Vec3 v) { return Json{{"x", number(v.x)}, {"y", number(v.y)}, {"z", number(v.z)}}; }

Json quat(engine::Quat q) {
  return Json{{"x", number(q.x)}, {"y", number(q.y)}, {"z", number(q.z)}, {"w", number(q.w)}};
}

// Holds a reference to the parsed JSON, which must outlive it. Its methods return nothing useful
// on failure; they record a reason in why, and the caller must test that before using the outputs.
struct Reader {
  const Json& j;
  std::string why;

  const Json* member(const char* name) {
    auto it = j.find(name);
    if (it == j.end()) {
      if (why.empty()) why = std::string("member \"") + name + "\" is missing";
      return nullptr;
    }
    return &*it;
  }
  void fail(const char* name, const char* what) {
    // Only the first reason is kept, so the message names the earliest problem in reading order.
    if (why.empty()) why = std::string("member \"") + name + "\" " + what;
  }

  // A bad element ends the reading with the earlier ones already in out; FromJson then drops the
  // whole record.
  void keys(const char* name, std::vector<std::string>& out) {
    const Json* m = member(name);
    if (!m) return;
    if (!m->is_array()) return fail(name, "is not an array");
    out.reserve(m->size());
    for (const auto& e : *m) {
      if (!e.is_string()) return fail(name, "holds something other than text");
      out.push_back(e.get<std::string>());
    }
  }
  bool component(const Json& obj, const char* name, const char* axis, float& out) {
    auto it = obj.find(axis);
    if (it == obj.end() || !it->is_number()) {
      fail(name, "lacks a number");
      return false;
    }
    double d = it->get<double>();
    // Tested before the cast, because converting a double beyond the float range is undefined:
    // 1e39 is refused here.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
      fail(name, "holds a number out of range");
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }
  void vec(const char* name, engine::Vec3& out) {
    const Json* m = member(name);
    if (!m) return;
    if (!m->is_object()) return fail(name, "is not an object");
    // The chain stops at the first bad axis, leaving the remaining ones at their earlier values.
    component(*m, name, "x", out.x) && component(*m, name, "y", out.y) && component(*m, name, "z", out.z);
  }
  void quat(const char* name, engine::Quat& out) {
    const Json* m = member(name);
    if (!m) return;
    if (!m->is_object()) return fail(name, "is not an object");
    component(*m, name, "x", out.x) && component(*m, name, "y", out.y) && component(*m, name, "z", out.z) &&
        component(*m, name, "w", out.w);
  }
  void integer(const char* name, int32_t& out) {
    const Json* m = member(name);
    if (!m) return;
    // Unsigned values are tested in their own type. Read as int64_t, 18446744073709551615 would
    // turn into -1 and pass the range test below.
    if (m->is_number_unsigned()) {
      if (m->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        return fail(name, "is out of range");
      }
      out = static_cast<int32_t>(m->get<uint64_t>());
      return;
    }
    // A number written with a fraction is refused even when it is whole, such as 12.0.
    if (!m->is_number_integer()) return fail(name, "is not a whole number");
    int64_t v = m->get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
      return fail(name, "is out of range");
    }
    out = static_cast<int32_t>(v);
  }
  void boolean(const char* name, bool& out) {
    const Json* m = member(name);
    if (!m) return;
    if (!m->is_boolean()) return fail(name, "is not true or false");
    out = m->get<bool>();
  }
};

}  // namespace

std::string SaveableItems::ToJson() const {
  Json j = Json::object();
  j["itemsInBag"] = itemsInBag;
  j["itemsCarBox"] = itemsCarBox;
  j["itemsCarTrunk"] = itemsCarTrunk;
  j["allStoleCash"] = allStoleCash;
  j["allSoldItems"] = allSoldItems;
  j["playerPosition"] = vec(playerPosition);
  j["playerCarPosition"] = vec(playerCarPosition);
  j["playerCarPRotation"] = quat(playerCarPRotation);
  j["cash"] = cash;
  j["isHouseBaught"] = isHouseBaught;
  return engine::json::dump(j);
}

std::optional<SaveableItems> SaveableItems::FromJson(const std::string& text, std::string* why) {
  auto parsed = engine::json::parse(text);
  if (!parsed || !parsed->is_object()) {
    if (why) *why = parsed ? "it is not a JSON object" : "it is not JSON text";
    return std::nullopt;
  }
  SaveableItems r;
  Reader in{*parsed, {}};
  in.keys("itemsInBag", r.itemsInBag);
  in.keys("itemsCarBox", r.itemsCarBox);
  in.keys("itemsCarTrunk", r.itemsCarTrunk);
  in.keys("allStoleCash", r.allStoleCash);
  in.keys("allSoldItems", r.allSoldItems);
  in.vec("playerPosition", r.playerPosition);
  in.vec("playerCarPosition", r.playerCarPosition);
  in.quat("playerCarPRotation", r.playerCarPRotation);
  in.integer("cash", r.cash);
  in.boolean("isHouseBaught", r.isHouseBaught);
  // A single missing or malformed member rejects the record; defaults never stand in for it.
  if (!in.why.empty()) {
    if (why) *why = in.why;
    return std::nullopt;
  }
  return r;
}

// Rotations are compared component by component, so q and -q count as different although they
// describe the same rotation.
bool operator==(const SaveableItems& a, const SaveableItems& b) {
  auto same_quat = [](engine::Quat p, engine::Quat q) { return p.x == q.x && p.y == q.y && p.z == q.z && p.w == q.w; };
  return a.itemsInBag == b.itemsInBag && a.itemsCarBox == b.itemsCarBox && a.itemsCarTrunk == b.itemsCarTrunk &&
         a.allStoleCash == b.allStoleCash && a.allSoldItems == b.allSoldItems && a.playerPosition == b.playerPosition &&
         a.playerCarPosition == b.playerCarPosition && same_quat(a.playerCarPRotation, b.playerCarPRotation) &&
         a.cash == b.cash && a.isHouseBaught == b.isHouseBaught;
}
