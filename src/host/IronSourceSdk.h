// The game's one door to the Android host activity: banners, interstitials, big native
// ads, rewarded videos, analytics, manifest meta values, toasts and the quit dialog. The
// first bridge made is kept for the whole process and survives scene loads; copies that
// come with a reloaded menu destroy themselves. Off Android every host call does nothing
// and every readiness query answers false.
#pragma once

#include <functional>
#include <string>

#include "platform/android/java.h"
#include "platform/core/engine.h"

class IronSourceSdk : public engine::Component {
 public:
  // Its first frame (the "init_game" event) comes before the other first frames.
  static constexpr int kExecutionOrder = -100;

  // The six screen slots of a big native ad, passed to the host as plain ints.
  enum NativeSlot { TOP_LEFT = 0, TOP = 1, TOP_RIGHT = 2, BOTTOM_LEFT = 3, BOTTOM = 4, BOTTOM_RIGHT = 5 };

  // The quit dialog's "Yes": ends the process with status 0.
  class AndroidDialogClickPositiveListener : public engine::android::JavaProxy {
   public:
    AndroidDialogClickPositiveListener() : JavaProxy("android.content.DialogInterface$OnClickListener") {}
    engine::android::JValue invoke(const std::string& method, const engine::android::JArgs& args) override;
  };
  // The quit dialog's "No": nothing (the dialog closes itself).
  class AndroidDialogClickNegativelistener : public engine::android::JavaProxy {
   public:
    AndroidDialogClickNegativelistener() : JavaProxy("android.content.DialogInterface$OnClickListener") {}
    engine::android::JValue invoke(const std::string& method, const engine::android::JArgs& args) override;
  };

  // One set for the process (it hangs off the application context).
  struct Statics {
    engine::Handle<IronSourceSdk> _instance;
    engine::android::JavaClass PlayerJc;     // the engine's Java player class (Android only)
    engine::android::JavaObject ActivityJo;  // the activity bound at creation (Android only)
    // The reward of the latest rewarded-video request that has not succeeded yet.
    std::function<void()> videoComplete;
  };
  static Statics& statics();

  // The kept bridge; null until the first bridge has been made (callers guard).
  static IronSourceSdk* Instance();

  static void declare_methods(engine::MethodTable& t);

  void awake() override;
  void start() override;

  // Banners.
  void LoadBanner();
  void ShowBannerTop();
  void ShowBannerBottom();
  void ShowBanner(int _offset);  // 0 top of the screen, 1 bottom
  void CloseBanner();

  // Interstitials.
  void ShowInterstitial();
  // At most one interstitial in any ad_duration seconds of unscaled time.
  void ShowInterstitialTime();
  void LoadInterstitial();
  bool IsInterAdReady();

  // Big native ads: shown when ready, otherwise a load request and nothing else.
  void LoadBigNativeNormal();
  void ShowBigNativeTopLeft();
  void ShowBigNativeTop();
  void ShowBigNativeTopRight();
  void ShowBigNativeBottomLeft();
  void ShowBigNativeBottom();
  void ShowBigNativeBottomRight();
  void ShowBigNative(int _offset);
  bool IsBigNativeAdReady();
  void CloseBigNative();

  // Rewarded video: stores the one action a success runs, replacing an earlier one, and
  // asks the host for a video. Off Android, and on Android before a bridge has bound the
  // activity (the request is then dropped), the action is neither stored nor ever run.
  //
  // The action may run long after the request, in another scene (the player went back to
  // the menu meanwhile): it must hold handles, not pointers, and drop the reward when its
  // target is gone. RewardFor builds such an action.
  static void PlayVideo(std::function<void()> _delegateEvent);
  // Called by the host by name when a video was watched to the end: runs the stored
  // action once and empties the store.
  void WatchVideoSuccess();

  // A reward that runs on `owner` only while it still exists; otherwise it is dropped.
  template <class T, class F>
  static std::function<void()> RewardFor(engine::Handle<T> owner, F reward) {
    return [owner, reward = std::move(reward)]() mutable {
      T* target = owner.get();
      if (target && !target->is_destroying()) reward(*target);
    };
  }

  void OnQuitGame();
  std::string GetMetaValue(const std::string& _meta_tag);
  static void showToast(const std::string& msg);
  void LogEvent(const std::string& eventName);
  void LogEvent(const std::string& eventName, const std::string& val1, int val2);
  void SetUserProperty(const std::string& key, const std::string& value);

 private:
  static bool OnAndroid();
  static const engine::android::JavaObject* Activity();
  void InitAndroidJava();
  void LoadBigNative(int _widht, int _height);
  static void PlayRewardVideo();
  static void NoAdQuit(const engine::android::JavaObject& activity);

  int ad_duration = 180;
  float last_interstitial_time = 0;
};
