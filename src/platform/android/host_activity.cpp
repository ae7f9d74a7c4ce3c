/*
 * Builds the Java classes the machine knows from its start, as tables of lambdas chosen by method
 * name and argument types, and plays the player's taps on the dialogs they make. A dialog passes
 * from the builder to a FakeDialog on create, joins the machine's dialog list on its first show,
 * and is later answered by button label through click_dialog_button, open_dialog and click.
 * Building or showing a window needs the machine's current thread to be the UI thread. Most
 * lambdas hold the machine by reference, so they must not be called after it is gone.
 */
#include "platform/android/host_activity.h"

#include <cstdio>

#include "platform/core/app.h"

namespace engine::android {

namespace {

class HostActivityObject final : public JObject {
 public:
  HostActivityObject() : JObject(kHostActivityClass) {}
};

// Gathers the title and buttons until create copies them out. Its class name must equal the one
// define_dialogs registers, because an instance call looks the class up by the object's own name.
class DialogBuilder final : public JObject {
 public:
  DialogBuilder() : JObject("android.app.AlertDialog$Builder") {}
  JRef context;
  std::string title;
  FakeDialog::Button positive;
  FakeDialog::Button negative;
};

class ToastObject final : public JObject {
 public:
  ToastObject() : JObject("android.widget.Toast") {}
  std::string text;
  int duration = 0;
};

// Also the parameter type of both button setters: a proxy built with this interface name matches
// them, and so does Java null.
constexpr const char* kClickListener = "android.content.DialogInterface$OnClickListener";

// Android refuses to make or show windows off its UI thread; so does the stand-in.
bool on_ui_thread(Vm& m, const std::string& what) {
  if (m.current_thread() == Thread::Ui) return true;
  m.report_error(what + " must run on the UI thread");
  return false;
}

// For calls whose only effect is the record Vm::call makes before the body runs. The caller gets
// Java null, which call_static_int and its like read as 0.
JValue nothing(JObject*, const JArgs&) { return {}; }

void define_host_activity(Vm& m) {
  // The declared supertype lets the activity pass where a Context is asked for: is_instance goes
  // from the host class to Activity and from there to Context.
  auto host = std::make_shared<JClass>(kHostActivityClass, std::vector<std::string>{"android.app.Activity"});
  // Ad requests: recorded (the machine's journal) and nothing more.
  for (const char* name : {"loadBanner", "closeBanner", "showInterstitialAd", "loadInterstitialAd", "playVideo",
                           "closeBigNativeAd"}) {
    host->add_static(name, {}, nothing);
  }
  host->add_static("showBanner", {kInt}, nothing);
  host->add_static("loadBigNativeAd", {kInt, kInt}, nothing);
  host->add_static("showBigNativeAd", {kInt}, nothing);
  host->add_static("isInterReady", {}, [&m](JObject*, const JArgs&) { return JValue(m.host_settings().inter_ready); });
  host->add_static("isBigNativeAdReady", {},
                   [&m](JObject*, const JArgs&) { return JValue(m.host_settings().big_native_ready); });
  host->add_static("getMetaValue", {kString}, [&m](JObject*, const JArgs& a) {
    const auto& meta = m.host_settings().meta;
    auto it = meta.find(a[0].as_string());
    // An unknown key answers Java null, which a caller reading through as_string sees as empty
    // text.
    return it == meta.end() ? JValue() : JValue(it->second);
  });
  // Analytics.
  host->add_method("logEvent", {kString}, nothing);
  // Shares its name with the entry above; the arguments decide. One text picks the first, two
  // texts and an int pick this one.
  host->add_method("logEvent", {kString, kString, kInt}, nothing);
  host->add_method("setUserProperty", {kString, kString}, nothing);
  // android.app.Activity.
  host->add_method("runOnUiThread", {"java.lang.Runnable"}, [&m](JObject*, const JArgs& a) {
    m.post_to_ui_thread(a[0].as_object());
    return JValue();
  });
  m.define(host);
}

// The bodies cast self without a check, so an object carrying one of these two class names must
// really be a DialogBuilder or a FakeDialog.
void define_dialogs(Vm& m) {
  auto builder = std::make_shared<JClass>("android.app.AlertDialog$Builder");
  builder->add_constructor({"android.content.Context"}, [&m](const JArgs& a) -> JRef {
    // The refused constructor leaves the caller with an empty handle, and each further call on
    // that handle reports one more error.
    if (!on_ui_thread(m, "new android.app.AlertDialog$Builder")) return nullptr;
    auto b = std::make_shared<DialogBuilder>();
    b->context = a[0].as_object();
    return b;
  });
  builder->add_method("setTitle", {kString}, [](JObject* self, const JArgs& a) {
    static_cast<DialogBuilder*>(self)->title = a[0].as_string();
    return JValue(self->shared_from_this());
  });
  builder->add_method("setPositiveButton", {kString, kClickListener}, [](JObject* self, const JArgs& a) {
    // A null label is stored as empty text, which show does not print and click does not accept.
    static_cast<DialogBuilder*>(self)->positive = {a[0].as_string(), a[1].as_object()};
    return JValue(self->shared_from_this());
  });
  builder->add_method("setNegativeButton", {kString, kClickListener}, [](JObject* self, const JArgs& a) {
    static_cast<DialogBuilder*>(self)->negative = {a[0].as_string(), a[1].as_object()};
    return JValue(self->shared_from_this());
  });
  builder->add_method("create", {}, [](JObject* self, const JArgs&) {
    auto* b = static_cast<DialogBuilder*>(self);
    // The dialog gets copies, so later setter calls on the builder affect only dialogs created
    // after them.
    auto d = std::make_shared<FakeDialog>();
    d->title = b->title;
    d->positive = b->positive;
    d->negative = b->negative;
    return JValue(d);
  });
  m.define(builder);

  auto dialog = std::make_shared<JClass>("android.app.AlertDialog", std::vector<std::string>{"android.content.DialogInterface"});
  dialog->add_method("show", {}, [&m](JObject* self, const JArgs&) {
    if (!on_ui_thread(m, "android.app.AlertDialog.show")) return JValue();
    auto d = std::static_pointer_cast<FakeDialog>(self->shared_from_this());
    // Nothing here clears shown, so a second show adds no second list entry and does not reopen a
    // dismissed dialog.
    if (d->shown) return JValue();
    d->shown = true;
    // The list shares ownership: the dialog stays reachable for open_dialog after the game drops
    // its handle.
    m.dialogs().push_back(d);
    // The title is quoted and escaped. Title Quit with labels Yes and No gives: host: dialog
    // "Quit" [Yes] [No]
    std::string line = "host: dialog " + JValue(d->title).describe();
    if (!d->positive.label.empty()) line += " [" + d->positive.label + "]";
    if (!d->negative.label.empty()) line += " [" + d->negative.label + "]";
    say(line);
    return JValue();
  });
  dialog->add_method("dismiss", {}, [](JObject* self, const JArgs&) {
    // The entry stays in the machine's list; open_dialog skips it by this flag.
    static_cast<FakeDialog*>(self)->dismissed = true;
    return JValue();
  });
  m.define(dialog);
}

void define_toast(Vm& m) {
  auto toast = std::make_shared<JClass>("android.widget.Toast");
  toast->add_static("makeText", {"android.content.Context", kString, kInt}, [&m](JObject*, const JArgs& a) {
    if (!on_ui_thread(m, "android.widget.Toast.makeText")) return JValue();
    auto t = std::make_shared<ToastObject>();
    t->text = a[1].as_string();
    t->duration = a[2].as_int();
    return JValue(t);
  });
  toast->add_method("show", {}, [&m](JObject* self, const JArgs&) {
    if (!on_ui_thread(m, "android.widget.Toast.show")) return JValue();
    auto* t = static_cast<ToastObject*>(self);
    m.toasts().push_back({t->text, t->duration});
    say("host: toast " + JValue(t->text).describe());
    return JValue();
  });
  m.define(toast);
}

void define_system(Vm& m) {
  auto system = std::make_shared<JClass>("java.lang.System");
  // The process ends at once on a device; here the end is a request the program honours.
  system->add_static("exit", {kInt}, [](JObject*, const JArgs& a) {
    int code = a[0].as_int();
    say("host: exit(" + std::to_string(code) + ")");
    // Control returns to the caller after the request. The UI queue checks for it before each task
    // and starts no more.
    Application::current().request_quit(code);
    return JValue();
  });
  m.define(system);
}

}  // namespace

bool FakeDialog::click(std::string_view label) {
  // The empty label is refused first because a button that was never set has one and would
  // otherwise match.
  if (!shown || dismissed || label.empty()) return false;
  const Button* b = nullptr;
  int which = 0;
  // If both buttons carry the same label, the positive one wins.
  if (positive.label == label) {
    b = &positive;
    which = kButtonPositive;
  } else if (negative.label == label) {
    b = &negative;
    which = kButtonNegative;
  }
  if (!b) return false;
  say("host: dialog button [" + b->label + "]");
  Vm& m = vm();
  // The listener runs first, then the dialog closes itself, as Android does.
  JRef listener = b->listener;
  // With the listener copy above, this keeps both objects alive while onClick runs, even if the
  // game lets go of them there.
  auto self = shared_from_this();
  // Tapping the negative button calls onClick with the dialog and -2. run_on puts the previous
  // thread back afterwards.
  if (listener) m.run_on(Thread::Ui, [&] { m.call_proxy(*listener, "onClick", {JValue(self), JValue(which)}); });
  dismissed = true;
  return true;
}

// Runs inside the Vm constructor, so it works on the machine passed in and does not ask vm() for
// it. Supertypes are stored as names, so the order of the define calls does not matter to
// is_instance.
void install_standard_fakes(Vm& m) {
  m.define(std::make_shared<JClass>("android.content.Context"));
  m.define(std::make_shared<JClass>("android.app.Activity", std::vector<std::string>{"android.content.Context"}));
  m.define(std::make_shared<JClass>("android.content.DialogInterface"));
  m.define(std::make_shared<JClass>(kClickListener));
  m.define(std::make_shared<JClass>("java.lang.Runnable"));
  define_host_activity(m);
  define_dialogs(m);
  define_toast(m);
  define_system(m);

  // One object is held in two places, as the machine's default activity and in the player's static
  // field where the game looks it up.
  auto activity = std::make_shared<HostActivityObject>();
  m.default_activity_ = activity;
  auto player = std::make_shared<JClass>(kPlayerClass);
  player->set_static_field("currentActivity", JValue(activity));
  m.define(player);
}

// Searches from the back because show appends, so the newest open dialog wins. The pointer is
// borrowed from the machine's list.
FakeDialog* open_dialog() {
  auto& list = vm().dialogs();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if ((*it)->shown && !(*it)->dismissed) return it->get();
  }
  return nullptr;
}

bool click_dialog_button(std::string_view label) {
  FakeDialog* d = open_dialog();
  if (!d) {
    std::fprintf(stderr, "android: no dialog is open\n");
    return false;
  }
  // The dialog is known to be open here, so click can only fail on the label.
  if (!d->click(label)) {
    std::fprintf(stderr, "android: the open dialog has no button %s\n", JValue(std::string(label)).describe().c_str());
    return false;
  }
  return true;
}

}  // namespace engine::android
