// The prompt that asks the player to rate the game. It counts its displays in "reteShow"
// and offers its Never button from the 4th display on, at every 4th; after Yes or Never
// ("rateUs" = 1) it never shows again, and without the internet it hides itself and
// counts nothing. The object carrying it is the prompt's holder; its first child is the
// visible prompt.
#pragma once

#include <string>

#include "platform/core/engine.h"

class RateUs : public engine::Component {
 public:
  // Scene data: the Never button.
  engine::Handle<engine::GameObject> never;
  // The game's page in the app store, which Yes opens: a setting of the scene data.
  std::string ratingLink = kDefaultRatingLink;
  static constexpr const char* kDefaultRatingLink = "https://play.google.com/store/apps/details?id=com.townheist.game";

  void ShowRateUs();
  void yes();
  void Never();
  static void declare_methods(engine::MethodTable& t);
};
