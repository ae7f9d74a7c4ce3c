// The ad placement components: what reaches the host when their panels start, open and
// close, in order, and the bottom banner that comes up 2 s into a scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/AdPlacement.h"
#include "host/IronSourceSdk.h"
#include "platform/android/android.h"
#include "platform/core/engine.h"

namespace android = engine::android;
using Strings = std::vector<std::string>;

namespace {

// A scene with the bridge and one hidden panel carrying the component under test.
struct Screen {
  explicit Screen(std::function<void(engine::GameObject&)> put) : app(engine::Settings{{}, 1, true}) {
    app.world().register_scene(0, "Menu", [this, put] {
      engine::GameObject::create("AdsBridge")->add_component<IronSourceSdk>();
      engine::GameObject* p = engine::GameObject::create("Panel");
      // Hidden before put adds the component, so adding it does not count as an opening and the
      // first Open() is a real change from hidden to shown.
      p->set_active(false);
      put(*p);
      panel = p;
    });
    app.world().load_scene_now(0);
    app.step();
    android::host_settings().big_native_ready = 1;
    android::vm().clear_calls();
  }
  Strings Open() { return Toggle(true); }
  Strings Close() { return Toggle(false); }
  Strings Toggle(bool on) {
    // Clearing first leaves in the result just what set_active causes on the spot. No frame is
    // stepped, so work that a component puts off to a later frame is missing from it.
    android::vm().clear_calls();
    panel.get()->set_active(on);
    return Calls();
  }
  static Strings Calls() {
    Strings out;
    for (const auto& r : android::vm().calls_to(android::kHostActivityClass)) out.push_back(r.text());
    return out;
  }

  engine::Application app;
  engine::Handle<engine::GameObject> panel;
};

}  // namespace

TEST(AdPlacement, EachPanelClosesBeforeItShowsWhenOpenedAndClosed) {
  struct Case {
    const char* name;
    std::function<void(engine::GameObject&)> put;
    Strings open, close;
  };
  auto change = [](ChangeBanner::ChangeType type) {
    return [type](engine::GameObject& p) { p.add_component<ChangeBanner>()->changeType = type; };
  };
  // showBanner takes 0 for the top and 1 for the bottom. Closing brings the bottom banner back, so
  // ToTop first removes its own banner and ToBig its big ad, while Tobottom expects an empty list
  // because its banner is already in place.
  const Case cases[] = {
      {"BannerHide", [](engine::GameObject& p) { p.add_component<BannerHide>(); }, {"closeBanner()"},
       {"showBanner(1)"}},
      {"ToBig", change(ChangeBanner::ChangeType::ToBig),
       {"closeBanner()", "isBigNativeAdReady()", "showBigNativeAd(5)"}, {"closeBigNativeAd()", "showBanner(1)"}},
      {"ToTop", change(ChangeBanner::ChangeType::ToTop), {"closeBanner()", "showBanner(0)"},
       {"closeBanner()", "showBanner(1)"}},
      {"Tobottom", change(ChangeBanner::ChangeType::Tobottom), {"closeBanner()", "showBanner(1)"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s(c.put);
    EXPECT_EQ(Screen::Calls(), Strings{}) << "a hidden panel asks nothing at the start";
    // A panel that opens and closes twice asks twice.
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(s.Open(), c.open);
      EXPECT_EQ(s.Close(), c.close);
    }
  }
}

TEST(AdPlacement, TheDefaultChangeIsToTheBigNativeAdAndAnAdNotReadyIsOnlyLoaded) {
  EXPECT_EQ(ChangeBanner().changeType, ChangeBanner::ChangeType::ToBig);
  Screen s([](engine::GameObject& p) { p.add_component<ChangeBanner>(); });
  // Overrides the 1 set by Screen's constructor, so the ready check says no and the opening asks
  // for a load with no show call after it.
  android::host_settings().big_native_ready = 0;
  EXPECT_EQ(s.Open(), (Strings{"closeBanner()", "isBigNativeAdReady()", "loadBigNativeAd(-1, -1)"}));
}

TEST(AdPlacement, LoadBannerShowsTheBottomBannerOnce2sAfterItsFirstFrameOnGameTime) {
  Screen s([](engine::GameObject& p) { p.add_component<LoadBanner>(); });
  s.Open();  // its first frame comes with the next step
  android::vm().clear_calls();
  auto run = [&](double seconds) {
    // Counts game time with a small tolerance, so rounding in the summed frame times does not add
    // a frame. At time scale 0 this loop would not end, which is why the pause below counts frames
    // instead.
    const double end = s.app.time().time() + seconds;
    while (s.app.time().time() < end - 1e-9) s.app.step();
  };
  s.app.step();
  run(1.9);
  EXPECT_EQ(Screen::Calls(), Strings{});
  s.app.time().set_time_scale(0);
  for (int i = 0; i < 60; ++i) s.app.step();
  EXPECT_EQ(Screen::Calls(), Strings{}) << "waits while the game stands still";
  s.app.time().set_time_scale(1);
  // 1.9 s had passed before the pause, so 0.15 s more reaches 2.05 s and crosses the 2 s mark.
  run(0.15);
  EXPECT_EQ(Screen::Calls(), Strings{"showBanner(1)"});

  // Showing the object again starts nothing new.
  s.Close();
  s.Open();
  // Longer than the 2 s delay, so a wait begun again by the reopening would show up here.
  run(3);
  EXPECT_EQ(Screen::Calls(), Strings{});
}

TEST(AdPlacement, APanelShownAtTheStartAsksAtOnceAndOffAndroidNothingReachesTheHost) {
  {
    engine::Application app(engine::Settings{{}, 1, true});
    app.world().register_scene(0, "Menu", [] {
      engine::GameObject::create("AdsBridge")->add_component<IronSourceSdk>();
      engine::GameObject::create("Pause")->add_component<ChangeBanner>()->changeType = ChangeBanner::ChangeType::ToTop;
    });
    app.world().load_scene_now(0);
    app.step();
    Strings calls;
    // The journal is not cleared after this start, so calls that do not concern the banner are
    // filtered out before comparing.
    for (const std::string& c : Screen::Calls()) {
      if (c.find("Banner") != std::string::npos) calls.push_back(c);
    }
    EXPECT_EQ(calls, (Strings{"closeBanner()", "showBanner(0)"}));
  }
  {
    engine::Application app(engine::Settings{{}, 1, false});
    app.world().register_scene(0, "Menu", [] {
      engine::GameObject::create("AdsBridge")->add_component<IronSourceSdk>();
      engine::GameObject::create("Pause")->add_component<BannerHide>();
    });
    app.world().load_scene_now(0);
    app.step();
    // On Android this panel would have logged closeBanner() at the start and showBanner(1) now;
    // with the last setting false, both stay out of the journal.
    engine::GameObject::find("Pause")->set_active(false);
    EXPECT_EQ(Screen::Calls(), Strings{});
  }
}
