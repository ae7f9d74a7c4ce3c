#include "menu/typeWiter.h"

#include <cstddef>

namespace {

constexpr double kCharacterWait = 0.0005;

// Length in bytes of the UTF-8 character that starts at `i`, and how many 16-bit units
// it takes; a stray byte counts as one character of one unit.
std::pair<size_t, int> character_at(const std::string& s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
  if (i + len > s.size()) len = 1;
  for (size_t k = 1; k < len; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return {1, 1};
  }
  return {len, len == 4 ? 2 : 1};
}

}  // namespace

void typeWiter::on_enable() {
  engine::Text* label = textReal.get();
  text = label ? label->text() : std::string();
  if (label) label->set_text("");
}

void typeWiter::start() { start_coroutine(Type()); }

engine::Sequence typeWiter::Type() {
  // One 16-bit unit a wait, as the label's text counts them; a character beyond the
  // basic plane appears whole, after the waits of both its units.
  for (size_t i = 0; i < text.size();) {
    auto [len, units] = character_at(text, i);
    for (int u = 1; u < units; ++u) co_await engine::wait_seconds(kCharacterWait);
    if (engine::Text* label = textReal.get()) label->set_text(label->text() + text.substr(i, len));
    i += len;
    co_await engine::wait_seconds(kCharacterWait);
  }
  if (engine::GameObject* ok = okBtn.get()) ok->set_active(true);
}
