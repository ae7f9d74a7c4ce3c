// The engine's object lifecycle under any script of changes: the input picks what the
// program does between frames and what each component's hooks do when the engine calls
// them (make, destroy at once or at the end of the frame, switch off and on, re-parent,
// copy, delayed calls, sequences, messages, events). Nothing may crash or read freed
// memory (the fuzz build runs under the sanitizers, with the system allocator serving
// every object), every handle either finds a live object or none, and the world is
// empty again after the objects are destroyed.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace {

using namespace engine;

// The input, read a byte at a time; zeros once it runs out.
struct Script {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t at = 0;
  uint8_t next() { return at < size ? data[at++] : 0; }
  bool done() const { return at >= size; }
};

Script g_script;
int g_depth = 0;  // hooks that act from inside other hooks: a few levels at most
std::vector<Handle<GameObject>> g_objects;
std::vector<Handle<Component>> g_components;
Event<void(int)> g_event;

GameObject* pick_object() {
  if (g_objects.empty()) return nullptr;
  return g_objects[g_script.next() % g_objects.size()].get();
}
Component* pick_component() {
  if (g_components.empty()) return nullptr;
  return g_components[g_script.next() % g_components.size()].get();
}

void act();

// LIFECYCLE_TRACE=1 prints each step of the script (to read a crash input back).
const bool g_trace = std::getenv("LIFECYCLE_TRACE") != nullptr;
std::string describe(const GameObject* go) {
  if (!go) return "none";
  for (size_t i = 0; i < g_objects.size(); ++i) {
    if (g_objects[i].get() == go) return "o" + std::to_string(i);
  }
  return "?";
}

void trace(const char* what, const GameObject* a = nullptr, const GameObject* b = nullptr) {
  if (g_trace) {
    std::fprintf(stderr, "%*s%s %s %s\n", 2 * g_depth, "", what, describe(a).c_str(), describe(b).c_str());
  }
}

struct Scripted : Component {
  int heard = 0;
  static void declare_methods(MethodTable& t) { t.add("Act", &Scripted::Act); }
  void Act() { maybe_act("Act"); }
  void Hear(int v) {
    heard += v;
    maybe_act("Hear");
  }
  Sequence Run() {
    for (int i = 0; i < 3; ++i) {
      maybe_act("a sequence");
      co_await wait_seconds(0.05);
    }
  }
  void awake() override { maybe_act("awake"); }
  void on_enable() override { maybe_act("on_enable"); }
  void start() override { maybe_act("start"); }
  void update() override { maybe_act("update"); }
  void late_update() override { maybe_act("late_update"); }
  void on_disable() override { maybe_act("on_disable"); }
  void on_destroy() override { maybe_act("on_destroy"); }

  // One hook in four does something, none deeper than three hooks down, and none once
  // the script is over.
  void maybe_act(const char* hook) {
    if (g_trace) std::fprintf(stderr, "%*s[%s of %p on %s]\n", 2 * g_depth, "", hook, static_cast<void*>(this), describe(&game_object()).c_str());
    if (g_script.done() || g_depth >= 3 || g_script.next() % 4 != 0) return;
    trace(hook);
    ++g_depth;
    act();
    --g_depth;
  }
};

void act() {
  switch (g_script.next() % 16) {
    case 0:
    case 1: {
      GameObject* parent = g_script.next() % 2 ? pick_object() : nullptr;
      g_objects.emplace_back(GameObject::create("Fuzzed", parent));
      trace("create", g_objects.back().get(), parent);
      break;
    }
    case 2:
    case 3:
      if (GameObject* go = pick_object()) {
        trace("add a component to", go);
        g_components.emplace_back(go->add_component<Scripted>());
      }
      break;
    case 4:
      if (GameObject* go = pick_object()) {
        trace("destroy", go);
        destroy(go);
      }
      break;
    case 5:
      if (GameObject* go = pick_object()) {
        trace("destroy at once", go);
        World::current().destroy_immediate(go);
      }
      break;
    case 6:
      if (Component* c = pick_component()) {
        trace("destroy a component of", &c->game_object());
        destroy(c);
      }
      break;
    case 7:
      if (GameObject* go = pick_object()) {
        const bool on = g_script.next() % 2;
        trace(on ? "switch on" : "switch off", go);
        go->set_active(on);
      }
      break;
    case 8:
      if (Component* c = pick_component()) {
        const bool on = g_script.next() % 2;
        trace(on ? "enable a component of" : "disable a component of", &c->game_object());
        c->set_enabled(on);
      }
      break;
    case 9: {
      GameObject* child = pick_object();
      GameObject* parent = pick_object();
      if (child) {
        trace("re-parent", child, parent);
        child->transform().set_parent(parent ? &parent->transform() : nullptr);
      }
      break;
    }
    case 10:
      if (GameObject* go = pick_object()) {
        g_objects.emplace_back(instantiate(*go, nullptr));
        trace("copy", go, g_objects.back().get());
      }
      break;
    case 11:
      if (Component* c = pick_component()) {
        trace("delayed call on", &c->game_object());
        c->invoke("Act", (g_script.next() % 4) * 0.02);
      }
      break;
    case 12:
      if (auto* s = dynamic_cast<Scripted*>(pick_component())) {
        trace("sequence on", &s->game_object());
        s->start_coroutine(s->Run());
      }
      break;
    case 13:
      if (GameObject* go = pick_object()) {
        trace("message", go);
        go->send_message("Act");
      }
      break;
    case 14:
      if (auto* s = dynamic_cast<Scripted*>(pick_component())) {
        trace("listen or not", &s->game_object());
        if (g_script.next() % 2) {
          g_event.add<&Scripted::Hear>(s);
        } else {
          g_event.remove(s, &Scripted::Hear);
        }
      }
      break;
    case 15:
      trace("raise");
      g_event.raise(1);
      break;
  }
}

// Every handle finds a live object of the world, or nothing.
void check_handles() {
  std::set<const GameObject*> live;
  for (const auto& go : World::current().objects()) live.insert(go.get());
  if (live.size() != World::current().live_object_count()) std::abort();
  for (const auto& h : g_objects) {
    if (GameObject* go = h.get(); go && !live.count(go)) std::abort();
  }
  for (const auto& h : g_components) {
    if (Component* c = h.get(); c && !live.count(&c->game_object())) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  g_script = Script{data, size, 0};
  {
    Application app;
    int frames = 0;
    while (!g_script.done() && frames < 40) {
      if (g_script.next() % 3 == 0) {
        trace("--- frame");
        app.step();
        ++frames;
        check_handles();
      } else {
        act();
      }
    }
    // With the script over no hook acts: destroying what is left empties the world by
    // the end of the frame.
    g_script.at = g_script.size;
    app.step();
    check_handles();
    std::vector<GameObject*> left;
    for (const auto& go : World::current().objects()) left.push_back(go.get());
    for (GameObject* go : left) destroy(go);
    app.step();
    check_handles();
    if (World::current().live_object_count() != 0) std::abort();
    g_event.clear();
    g_objects.clear();
    g_components.clear();
  }
  return 0;
}
