#include "host/IronSourceSdk.h"

#include <cstdio>
#include <exception>

#include "platform/android/host_callbacks.h"

namespace android = engine::android;

namespace {
constexpr const char* kObjectName = "IronSourceSdk";
constexpr const char* kSuccessCallback = "WatchVideoSuccess";
}  // namespace

IronSourceSdk::Statics& IronSourceSdk::statics() { return engine::app().global<Statics>(); }

IronSourceSdk* IronSourceSdk::Instance() {
  IronSourceSdk* kept = statics()._instance.get();
  return kept && !kept->is_destroying() ? kept : nullptr;
}

bool IronSourceSdk::OnAndroid() { return engine::Application::current().settings().android; }

const engine::android::JavaObject* IronSourceSdk::Activity() {
  // Unbound until the first bridge was made on Android: a request made before then (a
  // town started without the menu) is dropped, and the caller goes on.
  const android::JavaObject& a = statics().ActivityJo;
  return a ? &a : nullptr;
}

void IronSourceSdk::declare_methods(engine::MethodTable& t) {
  t.add("WatchVideoSuccess", &IronSourceSdk::WatchVideoSuccess);
  t.add("LoadBanner", &IronSourceSdk::LoadBanner);
  t.add("ShowBannerTop", &IronSourceSdk::ShowBannerTop);
  t.add("ShowBannerBottom", &IronSourceSdk::ShowBannerBottom);
  t.add("CloseBanner", &IronSourceSdk::CloseBanner);
  t.add("ShowInterstitial", &IronSourceSdk::ShowInterstitial);
  t.add("ShowInterstitialTime", &IronSourceSdk::ShowInterstitialTime);
  t.add("LoadInterstitial", &IronSourceSdk::LoadInterstitial);
  t.add("LoadBigNativeNormal", &IronSourceSdk::LoadBigNativeNormal);
  t.add("ShowBigNativeTopLeft", &IronSourceSdk::ShowBigNativeTopLeft);
  t.add("ShowBigNativeTop", &IronSourceSdk::ShowBigNativeTop);
  t.add("ShowBigNativeTopRight", &IronSourceSdk::ShowBigNativeTopRight);
  t.add("ShowBigNativeBottomLeft", &IronSourceSdk::ShowBigNativeBottomLeft);
  t.add("ShowBigNativeBottom", &IronSourceSdk::ShowBigNativeBottom);
  t.add("ShowBigNativeBottomRight", &IronSourceSdk::ShowBigNativeBottomRight);
  t.add("CloseBigNative", &IronSourceSdk::CloseBigNative);
  t.add("OnQuitGame", &IronSourceSdk::OnQuitGame);
  t.add("LogEvent", static_cast<void (IronSourceSdk::*)(const std::string&)>(&IronSourceSdk::LogEvent));
}

// ------------------------------------------------------------------------- lifecycle

void IronSourceSdk::awake() {
  game_object().set_name(kObjectName);
  if (IronSourceSdk* kept = Instance(); kept && kept != this) {
    // A copy that came with a reloaded menu: it goes at the end of this frame and never
    // reaches its first frame.
    engine::destroy(&game_object());
    return;
  }
  statics()._instance = this;
  engine::World::current().dont_destroy_on_load(&game_object());
  // The host's one way back into the game, on every platform (tests and scenarios play
  // the host off Android too).
  android::publish_host_callback(kObjectName, kSuccessCallback);
  if (OnAndroid()) InitAndroidJava();
}

void IronSourceSdk::start() {
  if (Instance() == this) LogEvent("init_game");
}

void IronSourceSdk::InitAndroidJava() {
  Statics& s = statics();
  s.PlayerJc = android::JavaClass(android::kPlayerClass);
  s.ActivityJo = s.PlayerJc ? s.PlayerJc.get_static_object("currentActivity") : android::JavaObject();
}

// ---------------------------------------------------------------------------- banners

void IronSourceSdk::LoadBanner() {
  if (!OnAndroid()) return;
  if (auto* a = Activity()) a->call_static("loadBanner");
}

void IronSourceSdk::ShowBannerTop() { ShowBanner(0); }
void IronSourceSdk::ShowBannerBottom() { ShowBanner(1); }

void IronSourceSdk::ShowBanner(int _offset) {
  if (!OnAndroid()) return;
  if (auto* a = Activity()) a->call_static("showBanner", _offset);
}

void IronSourceSdk::CloseBanner() {
  if (!OnAndroid()) return;
  if (auto* a = Activity()) a->call_static("closeBanner");
}

// ---------------------------------------------------------------------- interstitials

void IronSourceSdk::ShowInterstitial() {
  if (!OnAndroid()) return;
  if (auto* a = Activity()) a->call_static("showInterstitialAd");
}

void IronSourceSdk::ShowInterstitialTime() {
  float now = static_cast<float>(engine::unscaled_time());
  if (now - last_interstitial_time <= static_cast<float>(ad_duration)) return;
  last_interstitial_time = now;
  if (!OnAndroid()) return;
  if (auto* a = Activity()) a->call_static("showInterstitialAd");
}

void IronSourceSdk::LoadInterstitial() {
  if (IsInterAdReady()) return;
  if (!OnAndroid()) return;
  if (auto* a = Activity()) a->call_static("loadInterstitialAd");
}

bool IronSourceSdk::IsInterAdReady() {
  if (!OnAndroid()) return false;
  const android::JavaObject* a = Activity();
  return a && a->call_static_int("isInterReady") > 0;
}

// ------------------------------------------------------------------- big native ads

void IronSourceSdk::LoadBigNativeNormal() { LoadBigNative(-1, -1); }

void IronSourceSdk::LoadBigNative(int _widht, int _height) {
  if (!OnAndroid()) return;
  if (auto* a = Activity()) a->call_static("loadBigNativeAd", _widht, _height);
}

void IronSourceSdk::ShowBigNativeTopLeft() { ShowBigNative(TOP_LEFT); }
void IronSourceSdk::ShowBigNativeTop() { ShowBigNative(TOP); }
void IronSourceSdk::ShowBigNativeTopRight() { ShowBigNative(TOP_RIGHT); }
void IronSourceSdk::ShowBigNativeBottomLeft() { ShowBigNative(BOTTOM_LEFT); }
void IronSourceSdk::ShowBigNativeBottom() { ShowBigNative(BOTTOM); }
void IronSourceSdk::ShowBigNativeBottomRight() { ShowBigNative(BOTTOM_RIGHT); }

void IronSourceSdk::ShowBigNative(int _offset) {
  if (!OnAndroid()) return;
  if (IsBigNativeAdReady()) {
    if (auto* a = Activity()) a->call_static("showBigNativeAd", _offset);
  } else {
    // The show request is not remembered: the next request finds the ad ready.
    LoadBigNative(-1, -1);
  }
}

bool IronSourceSdk::IsBigNativeAdReady() {
  if (!OnAndroid()) return false;
  const android::JavaObject* a = Activity();
  return a && a->call_static_int("isBigNativeAdReady") > 0;
}

void IronSourceSdk::CloseBigNative() {
  if (!OnAndroid()) return;
  if (auto* a = Activity()) a->call_static("closeBigNativeAd");
}

// ---------------------------------------------------------------------- rewarded video

void IronSourceSdk::PlayVideo(std::function<void()> _delegateEvent) {
  if (!OnAndroid()) return;
  // With no activity bound the request is dropped; a reward stored for it would be paid
  // by a later success that belongs to no request of this one.
  if (!Activity()) return;
  statics().videoComplete = std::move(_delegateEvent);
  PlayRewardVideo();
}

void IronSourceSdk::PlayRewardVideo() {
  if (!OnAndroid()) return;
  if (auto* a = Activity()) a->call_static("playVideo");
}

void IronSourceSdk::WatchVideoSuccess() {
  Statics& s = statics();
  if (!s.videoComplete) return;
  // Out of the store before it runs: an action that asks for another video keeps that
  // new request, and no action can run twice.
  std::function<void()> action = std::move(s.videoComplete);
  s.videoComplete = nullptr;
  try {
    action();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "IronSourceSdk: the video reward failed (%s) and is dropped\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "IronSourceSdk: the video reward failed and is dropped\n");
  }
}

// ----------------------------------------------------------------- dialogs and toasts

void IronSourceSdk::OnQuitGame() {
  if (!OnAndroid()) return;
  // The activity of this moment, not the one bound at creation.
  android::JavaObject activity = android::JavaClass(android::kPlayerClass).get_static_object("currentActivity");
  if (!activity) return;
  activity.call("runOnUiThread", std::make_shared<android::JavaRunnable>([activity] { NoAdQuit(activity); }));
}

void IronSourceSdk::NoAdQuit(const android::JavaObject& activity) {
  android::JavaObject builder = android::JavaObject::construct("android.app.AlertDialog$Builder", activity);
  if (!builder) return;
  builder.call_object("setTitle", "Quit the game?");
  builder.call_object("setPositiveButton", "Yes", std::make_shared<AndroidDialogClickPositiveListener>());
  builder.call_object("setNegativeButton", "No", std::make_shared<AndroidDialogClickNegativelistener>());
  android::JavaObject dialog = builder.call_object("create");
  if (dialog) dialog.call("show");
}

engine::android::JValue IronSourceSdk::AndroidDialogClickPositiveListener::invoke(const std::string& method,
                                                                                 const engine::android::JArgs& args) {
  (void)args;
  if (method == "onClick") android::JavaClass("java.lang.System").call_static("exit", 0);
  return {};
}

engine::android::JValue IronSourceSdk::AndroidDialogClickNegativelistener::invoke(const std::string& method,
                                                                                 const engine::android::JArgs& args) {
  (void)method;
  (void)args;
  return {};
}

void IronSourceSdk::showToast(const std::string& msg) {
  if (!OnAndroid()) return;
  android::JavaObject activity = android::JavaClass(android::kPlayerClass).get_static_object("currentActivity");
  if (!activity) return;
  activity.call("runOnUiThread", std::make_shared<android::JavaRunnable>([activity, msg] {
                  // The class handle is released when the task ends, whichever way it ends.
                  android::JavaClass toast_class("android.widget.Toast");
                  android::JavaObject toast = toast_class.call_static_object("makeText", activity, msg, 1);
                  if (toast) toast.call("show");
                }));
}

// ------------------------------------------------------------------------- analytics

std::string IronSourceSdk::GetMetaValue(const std::string& _meta_tag) {
  if (!OnAndroid()) return "";
  // What comes back may be a key or an id: it is handed to the caller and logged nowhere.
  const android::JavaObject* a = Activity();
  return a ? a->call_static_string("getMetaValue", _meta_tag) : std::string();
}

void IronSourceSdk::LogEvent(const std::string& eventName) {
  if (!OnAndroid()) return;
  if (auto* a = Activity()) a->call("logEvent", eventName);
}

void IronSourceSdk::LogEvent(const std::string& eventName, const std::string& val1, int val2) {
  if (!OnAndroid()) return;
  if (auto* a = Activity()) a->call("logEvent", eventName, val1, val2);
}

void IronSourceSdk::SetUserProperty(const std::string& key, const std::string& value) {
  if (!OnAndroid()) return;
  if (auto* a = Activity()) a->call("setUserProperty", key, value);
}
