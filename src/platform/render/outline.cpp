#include "platform/render/outline.h"

#include "platform/core/app.h"

namespace engine {

namespace {
struct OutlineHookState {
  Outline::Hook hook;
};
}  // namespace

void Outline::set_hook(Hook h) { app().global<OutlineHookState>().hook = std::move(h); }
const Outline::Hook& Outline::hook() { return app().global<OutlineHookState>().hook; }

void Outline::on_enable() {
  if (!has_renderers) return;
  highlighted_ = true;
  if (const Hook& h = hook()) h(*this, true);
}

void Outline::on_disable() {
  if (!has_renderers) return;
  highlighted_ = false;
  if (const Hook& h = hook()) h(*this, false);
}

}  // namespace engine
