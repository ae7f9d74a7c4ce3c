// The fakes the stand-in starts with: the engine's player class with its current
// activity, the default host activity (records every call, answers readiness queries and
// meta values from HostSettings), and the framework classes the game builds its quit
// dialog and toasts from. Every request that reaches the host activity, and what the
// player would see of a dialog, a toast or the end of the process, goes to the transcript
// as a "host: ..." line.
#pragma once

#include <string>
#include <string_view>

#include "platform/android/java.h"
#include "platform/android/vm.h"

namespace engine::android {

// android.content.DialogInterface's button codes, as onClick receives them.
inline constexpr int kButtonPositive = -1;
inline constexpr int kButtonNegative = -2;

// An android.app.AlertDialog as its builder made it.
class FakeDialog : public JObject {
 public:
  FakeDialog() : JObject("android.app.AlertDialog") {}

  struct Button {
    std::string label;
    JRef listener;  // an android.content.DialogInterface$OnClickListener, or null
  };
  std::string title;
  Button positive;
  Button negative;
  bool shown = false;
  bool dismissed = false;

  // The player taps the button with this label: its listener's onClick runs on the UI
  // thread and the dialog closes. False (nothing happens) when the dialog is not showing
  // or has no such button.
  bool click(std::string_view label);
};

// Registers the standard fakes into a fresh machine (its constructor calls this).
void install_standard_fakes(Vm& vm);

// Short forms on the current machine.
inline HostSettings& host_settings() { return vm().host_settings(); }
inline size_t pump_ui_thread() { return vm().pump_ui_thread(); }
// The dialog shown last that is still open, or null.
FakeDialog* open_dialog();
// Taps a button of the open dialog; false with a line on stderr when there is none.
bool click_dialog_button(std::string_view label);

}  // namespace engine::android
