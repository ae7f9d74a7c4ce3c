/*
 * Reveals the rating prompt or hides its holder according to two stored values, which the Yes and
 * Never handlers and the display count keep up to date.
 */
#include "menu/RateUs.h"

#include "platform/core/network.h"
#include "platform/storage/prefs.h"

void RateUs::declare_methods(engine::MethodTable& t) {
  t.add("ShowRateUs", &RateUs::ShowRateUs);
  t.add("yes", &RateUs::yes);
  t.add("Never", &RateUs::Never);
}

void RateUs::ShowRateUs() {
  if (engine::internet_reachability() == engine::NetworkReachability::NotReachable ||
      engine::Prefs::get_int("rateUs") != 0) {
    game_object().set_active(false);
    return;
  }
  // This display is counted before the test below: the first stores 1, and shown & 3 is 0 at 4, 8
  // and 12.
  const int shown = engine::Prefs::get_int("reteShow") + 1;
  engine::Prefs::set_int("reteShow", shown);
  // Offered at every 4th display; this never hides it again.
  if ((shown & 3) == 0) {
    if (engine::GameObject* button = never.get()) button->set_active(true);
  }
  if (engine::Transform* prompt = transform().get_child(0)) prompt->game_object().set_active(true);
}

void RateUs::yes() {
  engine::open_url(ratingLink);
  engine::Prefs::set_int("rateUs", 1);
}

void RateUs::Never() { engine::Prefs::set_int("rateUs", 1); }
