/*
 * Turns component hooks into banner and big native ad requests on the kept bridge. Each hook
 * fetches the bridge anew and skips its step when there is none.
 */
#include "host/AdPlacement.h"

#include "host/IronSourceSdk.h"

namespace {
constexpr double kBannerDelay = 2.0;
}  // namespace

// The registered name must stay equal to the text that start() passes to invoke.
void LoadBanner::declare_methods(engine::MethodTable& t) { t.add("InvokeShowBanner", &LoadBanner::InvokeShowBanner); }

void LoadBanner::start() { invoke("InvokeShowBanner", kBannerDelay); }

void LoadBanner::InvokeShowBanner() {
  if (IronSourceSdk* sdk = IronSourceSdk::Instance()) sdk->ShowBannerBottom();
}

void BannerHide::on_enable() {
  if (IronSourceSdk* sdk = IronSourceSdk::Instance()) sdk->CloseBanner();
}

void BannerHide::on_disable() {
  if (IronSourceSdk* sdk = IronSourceSdk::Instance()) sdk->ShowBannerBottom();
}

void ChangeBanner::on_enable() {
  IronSourceSdk* sdk = IronSourceSdk::Instance();
  if (!sdk) return;
  switch (changeType) {
    case ChangeType::ToBig:
      sdk->CloseBanner();
      sdk->ShowBigNativeBottomRight();
      break;
    case ChangeType::ToTop:
      sdk->CloseBanner();
      sdk->ShowBannerTop();
      break;
    case ChangeType::Tobottom:
      sdk->CloseBanner();
      sdk->ShowBannerBottom();
      break;
  }
}

void ChangeBanner::on_disable() {
  IronSourceSdk* sdk = IronSourceSdk::Instance();
  if (!sdk) return;
  // changeType is read again here, so it must keep its value while the panel is open: opened as
  // ToBig but closed as ToTop, the big native ad would not be closed.
  switch (changeType) {
    case ChangeType::ToBig:
      sdk->CloseBigNative();
      sdk->ShowBannerBottom();
      break;
    case ChangeType::ToTop:
      sdk->CloseBanner();
      sdk->ShowBannerBottom();
      break;
    // on_enable already asked for the bottom banner, so there is nothing to restore.
    case ChangeType::Tobottom:
      break;
  }
}
