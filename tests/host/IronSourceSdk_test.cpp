// The host bridge: one kept bridge, what reaches the host activity for each operation,
// the quit dialog and the toast on the UI thread, the rewarded-video store, and the
// silence off Android.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/IronSourceSdk.h"
#include "platform/android/android.h"
#include "platform/core/engine.h"

namespace android = engine::android;

namespace {

// Scene indices used by these tests alone. Menu loads create a bridge, town loads do not.
constexpr int kMenu = 0;
constexpr int kTown = 1;

// Stands in for the level controller that gives the video reward.
class Wallet : public engine::Component {
 public:
  int cash = 0;
};

// The menu carries the bridge, as the game's menu does; the town carries a wallet.
void register_scenes(engine::Application& app) {
  app.world().register_scene(kMenu, "Menu", [] {
    engine::GameObject::create("Menu");
    // The object starts under another name on purpose: the bridge has to rename it to
    // "IronSourceSdk", the name the host uses to address its callbacks.
    engine::GameObject::create("AdsBridge")->add_component<IronSourceSdk>();
  });
  app.world().register_scene(kTown, "Town", [] { engine::GameObject::create("Level")->add_component<Wallet>(); });
}

// One running application per test, with the menu loaded and one frame done, so a bridge exists
// before the test body starts.
struct Game {
  explicit Game(bool on_android) : app(engine::Settings{{}, 1, on_android}) {
    // The sink is set before the menu loads, otherwise the "init_game" line would be missed. It
    // keeps this object's address, so a Game must stay where it was built.
    app.transcript_sink = [this](const std::string& line) { transcript.push_back(line); };
    register_scenes(app);
    app.world().load_scene_now(kMenu);
    app.step();
  }
  // The step carries out the requested load before the caller goes on. It also delivers queued
  // host callbacks and pumps the UI thread, so where a load stands among other calls matters.
  void load(int scene) {
    app.world().load_scene(scene);
    app.step();
  }
  // Dereferences without a check. That holds because the constructor has loaded the menu and the
  // bridge outlives later loads.
  IronSourceSdk& sdk() { return *IronSourceSdk::Instance(); }

  engine::Application app;
  std::vector<std::string> transcript;
};

// The calls that reached the host activity, as "static name(args)" / "instance name(args)".
std::vector<std::string> host_calls() {
  // Calls to other classes, such as the dialog, the toast or java.lang.System, are left out, and
  // the order of the calls is kept. The prefix matters because a static call and an instance call
  // of the same name are different requests to the host.
  std::vector<std::string> out;
  for (const auto& r : android::vm().calls_to(android::kHostActivityClass)) {
    out.push_back(std::string(r.kind == android::CallKind::Static ? "static " : "instance ") + r.text());
  }
  return out;
}

using Strings = std::vector<std::string>;

}  // namespace

TEST(IronSourceSdk, OneBridgeAndOneInitEventAcrossMenuReloads) {
  Game g(true);
  IronSourceSdk* kept = IronSourceSdk::Instance();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->game_object().name(), "IronSourceSdk");
  EXPECT_EQ(host_calls(), Strings{"instance logEvent(\"init_game\")"});
  EXPECT_EQ(g.transcript, Strings{"host: logEvent(\"init_game\")"});

  int rewards = 0;
  // Stored before the scene changes, so that the callback at the end can show the store outlived
  // them.
  IronSourceSdk::PlayVideo([&] { ++rewards; });
  auto activity = IronSourceSdk::statics().ActivityJo.ref();
  ASSERT_NE(activity, nullptr);
  EXPECT_EQ(activity, android::vm().default_activity());

  // The two menu loads each create another "AdsBridge" object. Both newcomers must give way to the
  // kept bridge without sending a second "init_game".
  g.load(kTown);
  g.load(kMenu);
  g.load(kMenu);
  g.app.step();

  auto bridges = engine::find_objects_of_type<IronSourceSdk>();
  ASSERT_EQ(bridges.size(), 1u);
  EXPECT_EQ(bridges[0], kept);
  EXPECT_EQ(IronSourceSdk::Instance(), kept);
  EXPECT_EQ(IronSourceSdk::statics().ActivityJo.ref(), activity);
  EXPECT_EQ(host_calls(), (Strings{"instance logEvent(\"init_game\")", "static playVideo()"}));

  // The stored reward survived the loads.
  EXPECT_TRUE(android::send_host_callback("IronSourceSdk", "WatchVideoSuccess"));
  g.app.step();
  EXPECT_EQ(rewards, 1);
}

// Table of operations and the exact host calls each one makes, in order. Every case gets its own
// Game, so no stored reward or readiness leaks into the next.
TEST(IronSourceSdk, EachOperationSendsItsHostCalls) {
  struct Case {
    const char* name;
    int ready;  // what both readiness queries answer
    std::function<void(IronSourceSdk&)> op;
    Strings calls;
  };
  const std::string ready_inter = "static isInterReady()";
  const std::string ready_native = "static isBigNativeAdReady()";
  // Expected both from LoadBigNativeNormal and from a show request that finds nothing ready.
  const std::string load_native = "static loadBigNativeAd(-1, -1)";
  // Readiness steers the two families in opposite ways. LoadInterstitial asks first and loads only
  // when the answer is 0 or less, so 42 ends after the query. A ShowBigNative call asks first and
  // shows its slot when the answer is above 0, so 42 gives slot 5 for the bottom right. With 0 or
  // -1 it only starts a load and shows nothing.
  std::vector<Case> cases = {
      {"LoadBanner", 0, [](IronSourceSdk& s) { s.LoadBanner(); }, {"static loadBanner()"}},
      {"ShowBannerTop", 0, [](IronSourceSdk& s) { s.ShowBannerTop(); }, {"static showBanner(0)"}},
      {"ShowBannerBottom", 0, [](IronSourceSdk& s) { s.ShowBannerBottom(); }, {"static showBanner(1)"}},
      {"CloseBanner", 0, [](IronSourceSdk& s) { s.CloseBanner(); }, {"static closeBanner()"}},
      {"ShowInterstitial ignores readiness", 0, [](IronSourceSdk& s) { s.ShowInterstitial(); },
       {"static showInterstitialAd()"}},
      {"LoadInterstitial, 0", 0, [](IronSourceSdk& s) { s.LoadInterstitial(); },
       {ready_inter, "static loadInterstitialAd()"}},
      {"LoadInterstitial, -1", -1, [](IronSourceSdk& s) { s.LoadInterstitial(); },
       {ready_inter, "static loadInterstitialAd()"}},
      {"LoadInterstitial, 1", 1, [](IronSourceSdk& s) { s.LoadInterstitial(); }, {ready_inter}},
      {"LoadInterstitial, 42", 42, [](IronSourceSdk& s) { s.LoadInterstitial(); }, {ready_inter}},
      {"LoadBigNativeNormal", 1, [](IronSourceSdk& s) { s.LoadBigNativeNormal(); }, {load_native}},
      {"ShowBigNativeBottomRight, 0", 0, [](IronSourceSdk& s) { s.ShowBigNativeBottomRight(); },
       {ready_native, load_native}},
      {"ShowBigNativeBottomRight, -1", -1, [](IronSourceSdk& s) { s.ShowBigNativeBottomRight(); },
       {ready_native, load_native}},
      {"ShowBigNativeBottomRight, 42", 42, [](IronSourceSdk& s) { s.ShowBigNativeBottomRight(); },
       {ready_native, "static showBigNativeAd(5)"}},
      {"ShowBigNativeTopLeft", 1, [](IronSourceSdk& s) { s.ShowBigNativeTopLeft(); },
       {ready_native, "static showBigNativeAd(0)"}},
      {"ShowBigNativeTop", 1, [](IronSourceSdk& s) { s.ShowBigNativeTop(); }, {ready_native, "static showBigNativeAd(1)"}},
      {"ShowBigNativeTopRight", 1, [](IronSourceSdk& s) { s.ShowBigNativeTopRight(); },
       {ready_native, "static showBigNativeAd(2)"}},
      {"ShowBigNativeBottomLeft", 1, [](IronSourceSdk& s) { s.ShowBigNativeBottomLeft(); },
       {ready_native, "static showBigNativeAd(3)"}},
      {"ShowBigNativeBottom", 1, [](IronSourceSdk& s) { s.ShowBigNativeBottom(); },
       {ready_native, "static showBigNativeAd(4)"}},
      {"CloseBigNative", 0, [](IronSourceSdk& s) { s.CloseBigNative(); }, {"static closeBigNativeAd()"}},
      {"PlayVideo ignores readiness", 0, [](IronSourceSdk&) { IronSourceSdk::PlayVideo([] {}); },
       {"static playVideo()"}},
      {"GetMetaValue", 0, [](IronSourceSdk& s) { s.GetMetaValue("channel"); }, {"static getMetaValue(\"channel\")"}},
      {"LogEvent", 0, [](IronSourceSdk& s) { s.LogEvent("level_start"); }, {"instance logEvent(\"level_start\")"}},
      {"LogEvent with values", 0, [](IronSourceSdk& s) { s.LogEvent("sale", "tv", 300); },
       {"instance logEvent(\"sale\", \"tv\", 300)"}},
      {"SetUserProperty", 0, [](IronSourceSdk& s) { s.SetUserProperty("tier", "gold"); },
       {"instance setUserProperty(\"tier\", \"gold\")"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g(true);
    // Drops the "init_game" event of the start-up from both records, so that what remains comes
    // from the operation alone and the two sizes can be compared.
    android::vm().clear_calls();
    g.transcript.clear();
    android::host_settings().inter_ready = c.ready;
    android::host_settings().big_native_ready = c.ready;
    c.op(g.sdk());
    EXPECT_EQ(host_calls(), c.calls);
    // Every request is on the main thread, and each one is a transcript line.
    for (const auto& r : android::vm().calls()) EXPECT_EQ(r.thread, android::Thread::Main);
    EXPECT_EQ(g.transcript.size(), c.calls.size());
    EXPECT_EQ(android::vm().error_count(), 0);
  }
}

TEST(IronSourceSdk, ReadinessMeansGreaterThanZero) {
  Game g(true);
  // The values rule out near misses: -1 fails a test for nonzero, and 42 fails a comparison with
  // 1.
  for (int answer : {0, -1, 1, 42}) {
    SCOPED_TRACE(answer);
    android::host_settings().inter_ready = answer;
    android::host_settings().big_native_ready = answer;
    EXPECT_EQ(g.sdk().IsInterAdReady(), answer > 0);
    EXPECT_EQ(g.sdk().IsBigNativeAdReady(), answer > 0);
  }
}

// The key of a lookup may appear in the transcript and in the recorded arguments, but the value
// the host returns may not appear there or on stderr.
TEST(IronSourceSdk, MetaValuesAreReturnedButNeverLogged) {
  Game g(true);
  android::host_settings().meta["ad_app_key"] = "K3Y-93f1a";
  g.transcript.clear();
  testing::internal::CaptureStderr();
  std::string value = g.sdk().GetMetaValue("ad_app_key");
  std::string missing = g.sdk().GetMetaValue("not_there");  // the host answers null
  std::string err = testing::internal::GetCapturedStderr();

  EXPECT_EQ(value, "K3Y-93f1a");
  // The null answer becomes an empty string, so callers cannot tell a missing entry from an empty
  // one.
  EXPECT_EQ(missing, "");
  EXPECT_EQ(g.transcript, (Strings{"host: getMetaValue(\"ad_app_key\")", "host: getMetaValue(\"not_there\")"}));
  // Searching for the first characters only also catches a value that was printed in part.
  EXPECT_EQ(err.find("K3Y"), std::string::npos);
  for (const auto& r : android::vm().calls()) {
    for (const auto& a : r.args) EXPECT_EQ(a.find("K3Y"), std::string::npos);
  }
}

TEST(IronSourceSdk, InterstitialGapRunsOnUnscaledTime) {
  Game g(true);
  // Reaching 181 s takes about 181 steps this way, against more than 10,000 at 60 frames a second.
  g.app.time().set_fixed_frame(1.0);  // one second a frame keeps the test short
  engine::set_time_scale(0);          // the pause menu's scale: the gap still runs
  android::vm().clear_calls();
  // Stops at the first frame at or past the given time, so it overshoots by less than one frame of
  // 1 s.
  auto step_to = [&](double unscaled) {
    while (engine::unscaled_time() < unscaled) g.app.step();
  };
  auto asked = [] { return android::vm().calls_to(android::kHostActivityClass).size(); };

  // The start of the game counts like a shown ad: the first request has to wait out the gap too.
  g.sdk().ShowInterstitialTime();  // within the first 180 s after the start
  EXPECT_EQ(asked(), 0u);
  step_to(181);
  g.sdk().ShowInterstitialTime();
  // Asked again in the same frame. The call before it has just restarted the gap, so this one
  // sends nothing.
  g.sdk().ShowInterstitialTime();
  EXPECT_EQ(host_calls(), Strings{"static showInterstitialAd()"});
  step_to(181 + 170);
  g.sdk().ShowInterstitialTime();  // still inside the gap
  EXPECT_EQ(asked(), 1u);
  // Counted from the ad shown at about 181 s, 181 s have now passed. The refused request at 351 s
  // did not restart the gap, or only 11 s would have gone by and this one would be refused as
  // well.
  step_to(181 + 181);
  g.sdk().ShowInterstitialTime();
  EXPECT_EQ(asked(), 2u);
  // The single frame in the Game constructor ran at normal scale and length, hence 1/60 s and not
  // zero.
  EXPECT_EQ(engine::game_time(), 1.0 / 60.0);  // scaled time stood still throughout
}

// Follows the dialog from the game thread to the UI thread and back. OnQuitGame only posts a
// runnable, the UI thread builds and shows the dialog, and a button click runs its listener there.
TEST(IronSourceSdk, QuitDialogIsBuiltOnTheUiThreadAndYesEndsTheProcess) {
  Game g(true);
  android::Vm& vm = android::vm();

  for (const char* button : {"No", "Yes"}) {
    SCOPED_TRACE(button);
    // Cleared in each round so that the list of builder calls below describes one dialog.
    vm.clear_calls();
    g.sdk().OnQuitGame();
    // Only the hand-over so far: nothing is built before the UI thread runs.
    EXPECT_EQ(host_calls(), Strings{"instance runOnUiThread(<java.lang.Runnable>)"});
    EXPECT_EQ(android::open_dialog(), nullptr);

    // Pumped by hand instead of through a step, so the state before and after the UI thread's work
    // can be checked apart. The result is the number of runnables that ran.
    EXPECT_EQ(android::pump_ui_thread(), 1u);
    Strings built;
    for (const auto& r : vm.calls()) {
      // A prefix test: rfind from position 0 matches only at the start. It also lets in classes
      // nested in AlertDialog, such as its builder.
      if (r.target.rfind("android.app.AlertDialog", 0) != 0) continue;
      EXPECT_EQ(r.thread, android::Thread::Ui) << r.text();
      built.push_back(r.text());
    }
    const std::string listener = "<android.content.DialogInterface$OnClickListener>";
    EXPECT_EQ(built, (Strings{"<init>(<townheist.host.HostActivity>)", "setTitle(\"Quit the game?\")",
                              "setPositiveButton(\"Yes\", " + listener + ")",
                              "setNegativeButton(\"No\", " + listener + ")", "create()", "show()"}));
    android::FakeDialog* d = android::open_dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->title, "Quit the game?");
    EXPECT_EQ(g.transcript.back(), "host: dialog \"Quit the game?\" [Yes] [No]");

    // Either button closes the dialog, so the second round can open a new one.
    EXPECT_TRUE(android::click_dialog_button(button));
    EXPECT_EQ(android::open_dialog(), nullptr);
  }
  // "No" did nothing; "Yes" asked, from the UI thread, for the end with status 0.
  auto exits = vm.calls_to("java.lang.System");
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_EQ(exits[0].text(), "exit(0)");
  EXPECT_EQ(exits[0].thread, android::Thread::Ui);
  EXPECT_TRUE(g.app.quit_requested());
  EXPECT_EQ(g.app.quit_code(), 0);
}

// Two rules for picking the activity. UI work looks up the current one at the time of the call,
// while ad calls keep the one bound when the bridge was created.
TEST(IronSourceSdk, DialogAndToastUseTheActivityOfTheMoment) {
  Game g(true);
  android::Vm& vm = android::vm();
  // The engine hands the game a new activity (the old one was recreated).
  auto other = std::make_shared<android::JClass>("test.NewActivity", Strings{"android.app.Activity"});
  // The replacement must offer runOnUiThread itself, since both the dialog and the toast go
  // through it. It only queues the runnable, and the work runs when the queue is pumped.
  other->add_method("runOnUiThread", {"java.lang.Runnable"}, [&vm](android::JObject*, const android::JArgs& a) {
    vm.post_to_ui_thread(a[0].as_object());
    return android::JValue();
  });
  vm.define(other);
  struct NewActivity : android::JObject {
    NewActivity() : JObject("test.NewActivity") {}
  };
  // Swapped after the bridge has bound its activity, so a cached and a fresh lookup now give
  // different objects.
  vm.find_class(android::kPlayerClass)->set_static_field("currentActivity", android::JValue(std::make_shared<NewActivity>()));
  vm.clear_calls();

  IronSourceSdk::showToast("Saved!");
  g.sdk().OnQuitGame();
  g.sdk().ShowInterstitial();  // ads still go to the activity bound at creation
  // One runOnUiThread call for the toast and one for the dialog.
  EXPECT_EQ(vm.calls_to("test.NewActivity").size(), 2u);
  EXPECT_EQ(host_calls(), Strings{"static showInterstitialAd()"});

  g.app.step();  // the frame pumps the UI thread
  ASSERT_EQ(vm.toasts().size(), 1u);
  EXPECT_EQ(vm.toasts()[0].text, "Saved!");
  EXPECT_EQ(vm.toasts()[0].duration, 1);
  auto toast = vm.calls_to("android.widget.Toast");
  // Two calls are needed, because makeText only builds the toast and show puts it on screen.
  ASSERT_EQ(toast.size(), 2u);
  EXPECT_EQ(toast[0].text(), "makeText(<test.NewActivity>, \"Saved!\", 1)");
  EXPECT_EQ(toast[1].text(), "show()");
  EXPECT_NE(android::open_dialog(), nullptr);
  EXPECT_EQ(vm.error_count(), 0);
}

// The store has room for one action. A new request overwrites the waiting one, and a success
// empties the store.
TEST(IronSourceSdk, OnlyTheLatestVideoRequestIsRewardedOnce) {
  Game g(true);
  Strings ran;
  IronSourceSdk::PlayVideo([&] { ran.push_back("first"); });
  IronSourceSdk::PlayVideo([&] { ran.push_back("second"); });

  EXPECT_TRUE(android::send_host_callback("IronSourceSdk", "WatchVideoSuccess"));
  EXPECT_TRUE(ran.empty());  // it reaches the game at the next frame
  g.app.step();
  EXPECT_EQ(ran, Strings{"second"});

  // The store is empty now: a second success, and a success with nothing asked, do nothing.
  g.sdk().WatchVideoSuccess();
  android::send_host_callback("IronSourceSdk", "WatchVideoSuccess");
  g.app.step();
  EXPECT_EQ(ran, Strings{"second"});
}

TEST(IronSourceSdk, ARewardThatAsksForAnotherVideoKeepsTheNewRequest) {
  Game g(true);
  Strings ran;
  IronSourceSdk::PlayVideo([&] {
    ran.push_back("first");
    IronSourceSdk::PlayVideo([&] { ran.push_back("again"); });
  });
  // The store has to be emptied before the action runs. Clearing it afterwards would wipe out the
  // "again" request that the action has just stored.
  g.sdk().WatchVideoSuccess();
  EXPECT_EQ(ran, Strings{"first"});
  EXPECT_TRUE(IronSourceSdk::statics().videoComplete);
  g.sdk().WatchVideoSuccess();
  EXPECT_EQ(ran, (Strings{"first", "again"}));
  // The nested request also went to the host, so there are two playVideo calls for the two
  // rewards.
  EXPECT_EQ(host_calls(), (Strings{"instance logEvent(\"init_game\")", "static playVideo()", "static playVideo()"}));
}

TEST(IronSourceSdk, ARewardWhoseTargetIsGoneIsDropped) {
  Game g(true);
  g.load(kTown);
  // The handle turns false when the wallet is destroyed with its scene, which lets the wrapped
  // reward skip a target that is gone.
  engine::Handle<Wallet> wallet(engine::find_object_of_type<Wallet>());
  ASSERT_TRUE(wallet);
  // RewardFor ties the action to the handle, and the action runs only while the wallet exists.
  // Here cash goes from 0 to 5000.
  IronSourceSdk::PlayVideo(IronSourceSdk::RewardFor(wallet, [](Wallet& w) { w.cash += 5000; }));

  // Rewarded while the town stands.
  g.sdk().WatchVideoSuccess();
  EXPECT_EQ(wallet->cash, 5000);

  // Asked for in the town, watched after the player went back to the menu.
  IronSourceSdk::PlayVideo(IronSourceSdk::RewardFor(wallet, [](Wallet& w) { w.cash += 5000; }));
  // Loading the menu destroys the town's wallet but keeps the bridge, so the success still arrives
  // and finds nobody to pay.
  g.load(kMenu);
  ASSERT_FALSE(wallet);
  android::send_host_callback("IronSourceSdk", "WatchVideoSuccess");
  g.app.step();
  // The request counts as used up although nothing was paid, so it cannot fire on a later success.
  EXPECT_FALSE(IronSourceSdk::statics().videoComplete);

  // A reward that fails is dropped too, and the bridge goes on.
  IronSourceSdk::PlayVideo([] { throw std::runtime_error("no level"); });
  testing::internal::CaptureStderr();
  // The exception must stay inside WatchVideoSuccess, or it would end this test. What remains of
  // it is a message on stderr and an empty store.
  g.sdk().WatchVideoSuccess();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("dropped"), std::string::npos);
  EXPECT_FALSE(IronSourceSdk::statics().videoComplete);
  EXPECT_EQ(IronSourceSdk::Instance(), &g.sdk());
}

TEST(IronSourceSdk, OffAndroidNothingReachesTheHost) {
  Game g(false);
  // The host is set to answer "ready" and to know the channel, so the false and empty results
  // below come from the platform check and not from the host.
  android::host_settings().inter_ready = 1;
  android::host_settings().big_native_ready = 1;
  android::host_settings().meta["channel"] = "store";
  IronSourceSdk& s = g.sdk();
  EXPECT_EQ(s.game_object().name(), "IronSourceSdk");

  bool rewarded = false;
  IronSourceSdk::PlayVideo([&] { rewarded = true; });
  s.LoadBanner();
  s.ShowBannerTop();
  s.ShowBannerBottom();
  s.CloseBanner();
  s.ShowInterstitial();
  s.ShowInterstitialTime();
  s.LoadInterstitial();
  s.LoadBigNativeNormal();
  // Slots 0 to 5 are the six positions that the named show methods use.
  for (int slot = 0; slot < 6; ++slot) s.ShowBigNative(slot);
  s.ShowBigNativeBottomRight();
  s.CloseBigNative();
  s.OnQuitGame();
  IronSourceSdk::showToast("hi");
  s.LogEvent("a");
  s.LogEvent("a", "b", 1);
  s.SetUserProperty("k", "v");
  EXPECT_FALSE(s.IsInterAdReady());
  EXPECT_FALSE(s.IsBigNativeAdReady());
  EXPECT_EQ(s.GetMetaValue("channel"), "");

  // The host's success callback still reaches the bridge, but no action was stored.
  EXPECT_TRUE(android::send_host_callback("IronSourceSdk", "WatchVideoSuccess"));
  g.app.step_frames(2);
  EXPECT_FALSE(rewarded);

  EXPECT_TRUE(android::vm().calls().empty());  // not even the "init_game" event
  EXPECT_EQ(android::vm().ui_queue_size(), 0u);
  EXPECT_FALSE(IronSourceSdk::statics().ActivityJo);
  EXPECT_TRUE(g.transcript.empty());
  EXPECT_FALSE(g.app.quit_requested());
}

// The host can reach only what the game has published, matched by exact object and method name.
// Other public methods of the bridge stay out of its reach.
TEST(IronSourceSdk, RefusedCallbackNamesChangeNothing) {
  Game g(true);
  int rewards = 0;
  IronSourceSdk::PlayVideo([&] { ++rewards; });
  android::vm().clear_calls();

  // The pairs cover real methods that were not published, a name in the wrong case, the bridge
  // object's name before it was renamed, and an object without a bridge.
  for (auto [object, method] : std::vector<std::pair<std::string, std::string>>{
           {"IronSourceSdk", "OnQuitGame"},
           {"IronSourceSdk", "ShowInterstitial"},
           {"IronSourceSdk", "watchvideosuccess"},
           {"AdsBridge", "WatchVideoSuccess"},
           {"Menu", "WatchVideoSuccess"},
       }) {
    SCOPED_TRACE(object + "." + method);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(android::send_host_callback(object, method));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
  }
  // Two more frames show that a refused callback was not queued for later. The waiting reward
  // stays stored for a proper success.
  g.app.step_frames(2);
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(IronSourceSdk::statics().videoComplete);
  EXPECT_TRUE(android::vm().calls().empty());
  EXPECT_EQ(android::open_dialog(), nullptr);
}

TEST(IronSourceSdk, InstanceIsEmptyUntilABridgeExists) {
  // Built directly and not through Game, whose constructor would load the menu and create the
  // bridge.
  engine::Application app(engine::Settings{{}, 1, true});
  EXPECT_EQ(IronSourceSdk::Instance(), nullptr);
  // A town started without the menu: its requests are dropped quietly, and a dropped
  // video request keeps no reward for a later success to pay.
  int rewards = 0;
  testing::internal::CaptureStderr();
  // PlayVideo is static, so it can be called with no bridge. The reward must not be kept then, or
  // the success sent after the menu loads would pay for a video that was never requested.
  IronSourceSdk::PlayVideo([&] { ++rewards; });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(android::vm().calls().empty());
  EXPECT_FALSE(IronSourceSdk::statics().videoComplete);
  // Before the game publishes its callback, the host can reach nothing.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(android::send_host_callback("IronSourceSdk", "WatchVideoSuccess"));
  // Ends the capture and discards the refusal text. GoogleTest allows one stderr capture at a
  // time, so each must be closed.
  testing::internal::GetCapturedStderr();
  register_scenes(app);
  app.world().load_scene_now(kMenu);
  ASSERT_NE(IronSourceSdk::Instance(), nullptr);
  // The same callback that was refused above is accepted once the bridge exists, but it finds an
  // empty store.
  EXPECT_TRUE(android::send_host_callback("IronSourceSdk", "WatchVideoSuccess"));
  app.step();
  EXPECT_EQ(rewards, 0);
}
