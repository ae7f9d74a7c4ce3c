/*
 * Passes each switch of an outline to the application's hook once the renderer flag and the gate
 * allow it. Hook and gate sit in one application-wide state, so setting either affects every
 * outline there.
 */
#include "platform/render/outline.h"

#include "platform/core/app.h"

namespace engine {

namespace {
struct OutlineHookState {
  Outline::Hook hook;
  Outline::Gate gate;
};

bool may_act(const Outline& o) {
  if (!o.has_renderers) return false;
  const Outline::Gate& gate = app().global<OutlineHookState>().gate;
  return !gate || gate(o);
}
}  // namespace

void Outline::set_hook(Hook h) { app().global<OutlineHookState>().hook = std::move(h); }
const Outline::Hook& Outline::hook() { return app().global<OutlineHookState>().hook; }
void Outline::set_gate(Gate g) { app().global<OutlineHookState>().gate = std::move(g); }

void Outline::on_enable() {
  if (!may_act(*this)) return;
  // Runs before the flag changes, so highlighted() still gives its old value inside the hook.
  if (const Hook& h = hook()) h(*this, true);
  highlighted_ = true;
}

void Outline::on_disable() {
  if (!may_act(*this)) return;
  // Cleared first, so the hook already sees highlighted() as false.
  highlighted_ = false;
  if (const Hook& h = hook()) h(*this, false);
}

}  // namespace engine
