// The rating prompt of the town: the pause menu's rate button opens it; Yes, Never and
// Later close it, and so does the pause menu's Resume. The Never button is hidden until
// the prompt offers it.
#include <string>

#include "frame/ReferanceManager.h"
#include "menu/RateUs.h"
#include "scenes/town.h"

using engine::GameObject;

namespace {

void hides(engine::Button* b, GameObject* panel) {
  engine::Handle<GameObject> h(panel);
  b->on_click.add_listener([h] {
    if (GameObject* g = h.get()) g->set_active(false);
  });
}

}  // namespace

void TownBuilder::build_rating() {
  GameObject* holder = hub ? hub->RateUsPannel.get() : nullptr;
  engine::Transform* pause_t = canvas ? canvas->transform().find("PausePannel") : nullptr;
  if (!holder || !pause_t || holder->get_component<RateUs>()) return;
  auto* rate = holder->add_component<RateUs>();
  GameObject* box = hidden("RateUsBox", holder);
  holder->transform().find("RateUsBox")->set_sibling_index(0);  // the visible prompt comes first
  text("RateUsText", box, "Enjoying the game? Rate us!");
  engine::Button* yes_btn = button("RateYesBtn", box, rate, "yes");
  engine::Button* never_btn = button("RateNeverBtn", box, rate, "Never");
  never_btn->game_object().set_active(false);
  rate->never = &never_btn->game_object();
  engine::Button* later = button("RateLaterBtn", box);
  for (engine::Button* b : {yes_btn, never_btn, later}) hides(b, holder);

  // The prompt's holder is shown first, so that the prompt can hide it again.
  engine::Button* open = button("RateBtn", &pause_t->game_object());
  engine::Handle<GameObject> h(holder);
  engine::Handle<RateUs> r(rate);
  open->on_click.add_listener([h, r] {
    if (GameObject* g = h.get()) g->set_active(true);
    if (RateUs* p = r.get()) p->ShowRateUs();
  });
  // It belongs to the pause menu: Resume closes it with the menu, so that it never stands
  // over the running game.
  if (engine::Transform* resume = pause_t->find("ResumeBtn")) {
    if (auto* b = resume->game_object().get_component<engine::Button>()) hides(b, holder);
  }
}
