// Components that the scene data puts on screens and panels to place the ads as they
// start, open and close. No game code calls them: the engine runs their hooks.
//
// `LoadBanner` brings the bottom banner up 2 s (game time) after its first frame, once
// in its life. `BannerHide` keeps the banner away while its panel is open.
// `ChangeBanner` switches to the big native ad or the top banner while its panel is
// open, or to the bottom banner. Every step asks the kept bridge, closing before showing.
#pragma once

#include "platform/core/engine.h"

class LoadBanner : public engine::Component {
 public:
  void start() override;
  static void declare_methods(engine::MethodTable& t);

 private:
  void InvokeShowBanner();
};

class BannerHide : public engine::Component {
 public:
  void on_enable() override;
  void on_disable() override;
};

class ChangeBanner : public engine::Component {
 public:
  enum class ChangeType { ToBig = 0, ToTop = 1, Tobottom = 2 };
  ChangeType changeType = ChangeType::ToBig;

  void on_enable() override;
  void on_disable() override;
};
