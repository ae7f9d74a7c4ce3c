#include "platform/core/world.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/app.h"

namespace engine {

namespace {
bool entry_less(int order_a, uint64_t id_a, int order_b, uint64_t id_b) {
  return order_a != order_b ? order_a < order_b : id_a < id_b;
}
}  // namespace

World::World() = default;

World::~World() { teardown(); }

void World::teardown() {
  // No game hooks run from here on. Running sequences are let go first, so that their
  // owners' destructors find nothing scheduled.
  building_ = true;
  for (auto& r : sequences_) {
    if (r.seq) r.seq->scheduled_ = false;
  }
  sequences_.clear();
  delayed_.clear();
  delayed_destroys_.clear();
  start_queue_.clear();
  update_ = {};
  late_update_ = {};
  pending_activation_.clear();
  to_remove_.clear();
  components_to_remove_.clear();
  pending_load_ = -1;
  background_loads_.clear();
  // Reverse creation order: children (made after their parents, as a rule) go first.
  while (!objects_.empty()) {
    std::unique_ptr<GameObject> go = std::move(objects_.back());
    objects_.pop_back();
    go->transform_.children_.clear();
    go->transform_.parent_ = nullptr;
    go.reset();
  }
  removed_components_.clear();
  systems_.clear();
}

World& World::current() { return Application::current().world(); }

// --------------------------------------------------------------------------- phase lists

void World::PhaseList::add(Component* c) {
  PhaseEntry e{c->order_, c->instance_id(), c};
  pending.push_back(e);
}

void World::PhaseList::remove(Component* c) {
  for (auto& p : pending) {
    if (p.comp == c) p.comp = nullptr;
  }
  auto it = std::lower_bound(items.begin(), items.end(), c, [](const PhaseEntry& e, const Component* comp) {
    return entry_less(e.order, e.id, comp->execution_order(), comp->instance_id());
  });
  if (it != items.end() && it->comp == c) {
    it->comp = nullptr;
    dirty = true;
  }
}

void World::PhaseList::merge() {
  if (dirty) {
    items.erase(std::remove_if(items.begin(), items.end(), [](const PhaseEntry& e) { return !e.comp; }), items.end());
    dirty = false;
  }
  if (pending.empty()) return;
  for (auto& p : pending) {
    if (!p.comp) continue;
    auto it = std::lower_bound(items.begin(), items.end(), p, [](const PhaseEntry& a, const PhaseEntry& b) {
      return entry_less(a.order, a.id, b.order, b.id);
    });
    if (it != items.end() && it->comp == p.comp) continue;
    items.insert(it, p);
  }
  pending.clear();
}

size_t World::update_list_size() const { return update_.items.size() + update_.pending.size(); }

void World::on_component_enabled(Component* c) {
  if (!c->started_ && !c->start_queued_) {
    c->start_queued_ = true;
    start_queue_.push_back({c->order_, c->instance_id(), c});
  }
  if (c->phases_ & kPhaseUpdate) update_.add(c);
  if (c->phases_ & kPhaseLateUpdate) late_update_.add(c);
}

void World::on_component_disabled(Component* c) {
  if (c->phases_ & kPhaseUpdate) update_.remove(c);
  if (c->phases_ & kPhaseLateUpdate) late_update_.remove(c);
  if (c->start_queued_) {
    for (auto& e : start_queue_) {
      if (e.comp == c) e.comp = nullptr;
    }
    c->start_queued_ = false;
  }
}

// ------------------------------------------------------------------------------ objects

GameObject* World::create_object(std::string name, GameObject* parent) {
  auto go = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = go.get();
  Application::current().registry().add(raw);
  raw->scene_index_ = building_ ? building_index_ : active_scene_;
  objects_.push_back(std::move(go));
  if (parent) {
    raw->transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&raw->transform_);
  }
  raw->active_in_hierarchy_ = parent ? parent->active_in_hierarchy_ : true;
  return raw;
}

void World::mark_destroying(GameObject* go) {
  if (go->destroying_) return;
  // Disable hooks first (the object is still in place), then mark the subtree.
  go->refresh_active(false);
  if (go->destroying_) return;  // a disable hook destroyed it already
  go->destroying_ = true;
  go->active_in_hierarchy_ = false;
  // Every marked object is queued, so that one moved out of the subtree before the end
  // of the frame is still removed.
  to_remove_.push_back(go);
  for (size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    if (c->destroying_) continue;
    c->destroying_ = true;
    cancel_invokes(c, {}, true);
    unschedule_all(c);
  }
  auto kids = go->transform_.children_;
  for (Transform* ch : kids) mark_destroying(ch->owner_);
}

void World::destroy(Object* obj) {
  if (!obj || obj->destroying_) return;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    mark_destroying(go);
    return;
  }
  auto* c = dynamic_cast<Component*>(obj);
  if (!c) return;
  if (c->enable_called_) {
    c->enable_called_ = false;
    on_component_disabled(c);
    c->on_disable();
  }
  if (c->destroying_) return;  // its disable hook destroyed it already
  c->destroying_ = true;
  cancel_invokes(c, {}, true);
  unschedule_all(c);
  components_to_remove_.push_back(c);
}

void World::destroy(Object* obj, double delay) {
  if (!obj) return;
  if (delay <= 0) {
    destroy(obj);
    return;
  }
  delayed_destroys_.push_back({Handle<Object>(obj), Application::current().time().time() + delay});
}

void World::detach_component(Component* c) {
  GameObject* go = c->owner_;
  if (c->awoken_) {
    c->awoken_ = false;
    c->on_destroy();
  }
  unschedule_all(c);
  auto& comps = go->components_;
  auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
  if (it != comps.end()) {
    Application::current().registry().remove(c);
    removed_components_.push_back(std::move(*it));
    comps.erase(it);
  }
}

void World::remove_object(GameObject* go) {
  // Children first, then the object itself.
  auto kids = go->transform_.children_;
  for (Transform* ch : kids) {
    if (ch->owner_->registered_) remove_object(ch->owner_);
  }
  // A destroy hook may add components: walk by index.
  for (size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    if (!c->registered_) continue;
    c->destroying_ = true;
    if (c->awoken_) {
      c->awoken_ = false;  // one destroy hook per lifetime
      c->on_destroy();
    }
    unschedule_all(c);
    cancel_invokes(c, {}, true);
    Application::current().registry().remove(c);
  }
  if (go->transform_.parent_) {
    auto& sib = go->transform_.parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), &go->transform_));
    go->transform_.parent_ = nullptr;
  }
  Application::current().registry().remove(go);
  go->transform_.children_.clear();
}

void World::prune_removal_queues() {
  to_remove_.erase(std::remove_if(to_remove_.begin(), to_remove_.end(), [](GameObject* g) { return !g->registered_; }),
                   to_remove_.end());
  components_to_remove_.erase(std::remove_if(components_to_remove_.begin(), components_to_remove_.end(),
                                             [](Component* c) { return !c->registered_ || !c->owner_->registered_; }),
                              components_to_remove_.end());
}

void World::erase_removed_objects() {
  prune_removal_queues();
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& g) { return !g->registered_; }),
                 objects_.end());
  removed_components_.clear();
}

void World::flush_destroyed() {
  // Destroy hooks may destroy more: those go in the same flush, a few rounds at most.
  for (int round = 0; round < 16; ++round) {
    if (components_to_remove_.empty() && to_remove_.empty()) break;
    auto comps = std::move(components_to_remove_);
    components_to_remove_.clear();
    for (Component* c : comps) {
      if (c->registered_ && !c->owner_->destroying_) detach_component(c);
    }
    auto list = std::move(to_remove_);
    to_remove_.clear();
    for (GameObject* go : list) {
      if (go->registered_) remove_object(go);
    }
    erase_removed_objects();
  }
}

void World::destroy_immediate(GameObject* go) {
  if (!go || !go->registered_) return;
  mark_destroying(go);
  remove_object(go);
  erase_removed_objects();
}

void World::dont_destroy_on_load(GameObject* go) {
  if (!go) return;
  GameObject* root = &go->transform_.root().game_object();
  root->scene_index_ = -1;
}

GameObject* World::instantiate(const GameObject& original, GameObject* parent) {
  std::vector<std::pair<Object*, Object*>> pairs;
  std::vector<Component*> copies;
  std::function<GameObject*(const GameObject&, GameObject*, bool)> copy_tree =
      [&](const GameObject& src, GameObject* dst_parent, bool is_root) -> GameObject* {
    GameObject* dst = create_object(src.name(), nullptr);
    dst->active_self_ = is_root ? false : src.active_self_;
    dst->active_in_hierarchy_ = false;
    if (dst_parent) {
      dst->transform_.parent_ = &dst_parent->transform_;
      dst_parent->transform_.children_.push_back(&dst->transform_);
    }
    dst->tag_ = src.tag_;
    dst->layer_ = src.layer_;
    dst->transform_.local_position_ = src.transform_.local_position_;
    dst->transform_.local_rotation_ = src.transform_.local_rotation_;
    dst->transform_.local_scale_ = src.transform_.local_scale_;
    pairs.push_back({const_cast<GameObject*>(&src), dst});
    for (auto& c : src.components_) {
      if (c->destroying_) continue;
      std::unique_ptr<Component> cc = c->clone_(*c);
      cc->methods_ = c->methods_;
      cc->phases_ = c->phases_;
      cc->order_ = c->order_;
      cc->clone_ = c->clone_;
      cc->enabled_ = c->enabled_;
      pairs.push_back({c.get(), cc.get()});
      copies.push_back(cc.get());
      dst->attach(std::move(cc));
    }
    for (Transform* ch : src.transform_.children_) {
      if (!ch->owner_->destroying_) copy_tree(*ch->owner_, dst, false);
    }
    return dst;
  };
  bool was_building = building_;
  building_ = false;  // copies wake normally even when made by a scene builder
  GameObject* root = copy_tree(original, parent, true);
  building_ = was_building;
  auto map = [&pairs](Object* o) -> Object* {
    for (auto& [from, to] : pairs) {
      if (from == o) return to;
    }
    return o;
  };
  // With no parent the copy stands where the original stands in the world.
  if (!parent) {
    root->transform_.local_position_ = original.transform_.position();
    root->transform_.local_rotation_ = original.transform_.rotation();
  }
  for (Component* c : copies) c->on_copied(map);
  if (building_) {
    root->active_self_ = original.active_self_;
    root->active_in_hierarchy_ = false;
    root->refresh_active(parent ? parent->active_in_hierarchy_ : true);
    for (Component* c : copies) queue_activation(c);
  } else {
    root->set_active(original.active_self_);
  }
  return root;
}

GameObject* World::find(std::string_view name) const {
  for (auto& go : objects_) {
    if (go->active_in_hierarchy_ && !go->destroying_ && go->name_ == name) return go.get();
  }
  return nullptr;
}

// ---------------------------------------------------------------------- delayed calls

void World::schedule_invoke(Component* c, std::string name, double delay, double rate) {
  if (!c || c->destroying_) return;
  delayed_.push_back({Handle<Component>(c), c, std::move(name), Application::current().time().time() + delay,
                      rate, ++delayed_seq_});
}

void World::cancel_invokes(const Component* c, std::string_view name, bool all) {
  for (auto& d : delayed_) {
    if (d.raw == c && (all || d.name == name)) d.cancelled = true;
  }
}

bool World::has_invoke(const Component* c, std::string_view name, bool all) const {
  for (auto& d : delayed_) {
    if (!d.cancelled && d.raw == c && (all || d.name == name) && d.target) return true;
  }
  return false;
}

void World::run_delayed_calls() {
  double now = Application::current().time().time() + 1e-5;
  uint64_t horizon = delayed_seq_;
  // Due calls in order of due time, then scheduling order.
  std::vector<size_t> due;
  for (size_t i = 0; i < delayed_.size(); ++i) {
    if (!delayed_[i].cancelled && delayed_[i].seq <= horizon && delayed_[i].due <= now) due.push_back(i);
  }
  std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
    return delayed_[a].due != delayed_[b].due ? delayed_[a].due < delayed_[b].due : delayed_[a].seq < delayed_[b].seq;
  });
  std::vector<uint64_t> seqs;
  for (size_t i : due) seqs.push_back(delayed_[i].seq);
  for (uint64_t s : seqs) {
    auto it = std::find_if(delayed_.begin(), delayed_.end(), [s](const DelayedCall& d) { return d.seq == s; });
    if (it == delayed_.end() || it->cancelled) continue;
    Component* c = it->target.get();
    if (!c || c->destroying_) {
      it->cancelled = true;
      continue;
    }
    std::string name = it->name;
    if (it->rate >= 0) {
      it->due += it->rate > 0 ? it->rate : Application::current().time().fixed_frame();
    } else {
      it->cancelled = true;
    }
    c->call(name);
  }
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                [](const DelayedCall& d) { return d.cancelled || !d.target; }),
                 delayed_.end());
}

// ----------------------------------------------------------------------- sequences

void World::schedule(Component* owner, Sequence* seq) {
  if (seq->scheduled_) return;
  seq->scheduled_ = true;
  sequences_.push_back({owner, Handle<Component>(owner), seq});
}

void World::unschedule(Sequence* seq) {
  if (!seq->scheduled_) return;
  seq->scheduled_ = false;
  for (auto& r : sequences_) {
    if (r.seq == seq) r.seq = nullptr;
  }
}

void World::unschedule_all(Component* owner) {
  for (auto& r : sequences_) {
    if (r.owner == owner && r.seq) {
      r.seq->scheduled_ = false;
      r.seq = nullptr;
    }
  }
}

void World::run_sequences() {
  const Time& t = Application::current().time();
  in_sequences_ = true;
  size_t n = sequences_.size();
  for (size_t i = 0; i < n; ++i) {
    Sequence* s = sequences_[i].seq;
    if (!s) continue;
    if (s->tick(t.time(), t.unscaled_time(), t.frame_count())) {
      // Finished: it may have been unscheduled from inside already.
      if (sequences_[i].seq == s) unschedule(s);
    }
  }
  in_sequences_ = false;
  // Drop finished and stopped entries, and the owned sequences nobody runs any more.
  std::vector<Handle<Component>> owners;
  for (auto& r : sequences_) {
    if (!r.seq && !(owners.size() && owners.back() == r.handle)) owners.push_back(r.handle);
  }
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](auto& r) { return !r.seq; }),
                   sequences_.end());
  for (auto& h : owners) {
    if (Component* c = h.get()) {
      c->owned_.remove_if([](const Component::OwnedSequence& o) { return !o.seq.scheduled(); });
    }
  }
}

// ----------------------------------------------------------------------- scenes

void World::register_scene(int build_index, std::string name, SceneBuilder builder) {
  scenes_[build_index] = {std::move(name), std::move(builder)};
}

const std::string& World::scene_name(int build_index) const {
  static const std::string none;
  auto it = scenes_.find(build_index);
  return it == scenes_.end() ? none : it->second.name;
}

int World::build_index_of(std::string_view name) const {
  for (auto& [index, entry] : scenes_) {
    if (entry.name == name) return index;
  }
  return -1;
}

void World::load_scene(int build_index) {
  if (!has_scene(build_index)) {
    std::fprintf(stderr, "engine: no scene with build index %d\n", build_index);
    return;
  }
  pending_load_ = build_index;
}

std::shared_ptr<AsyncOperation> World::load_scene_async(int build_index) {
  if (!has_scene(build_index)) {
    std::fprintf(stderr, "engine: no scene with build index %d\n", build_index);
    // Never advances: a load of nothing neither finishes nor holds up later loads.
    return std::make_shared<AsyncOperation>();
  }
  return background_loads_.begin(build_index, scene_name(build_index));
}

void World::unload_scene_objects() {
  std::vector<GameObject*> roots;
  for (auto& go : objects_) {
    if (!go->transform_.parent_ && go->scene_index_ != -1) roots.push_back(go.get());
  }
  for (GameObject* r : roots) mark_destroying(r);
  for (GameObject* r : roots) {
    if (r->registered_) remove_object(r);
  }
  // Removals still queued for surviving objects stay queued for the end of the frame.
  erase_removed_objects();
}

void World::load_scene_now(int build_index) {
  auto it = scenes_.find(build_index);
  if (it == scenes_.end()) return;
  unload_scene_objects();
  active_scene_ = build_index;
  building_index_ = build_index;
  building_ = true;
  it->second.builder();
  finish_scene_build();
  if (on_scene_loaded) on_scene_loaded(build_index);
}

void World::finish_scene_build() {
  building_ = false;
  auto list = std::move(pending_activation_);
  pending_activation_.clear();
  for (auto& h : list) {
    Component* c = h.get();
    if (!c) continue;
    GameObject* go = c->owner_;
    if (c->destroying_ || !go->active_in_hierarchy_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->awake();
    }
    if (c->enabled_ && !c->enable_called_ && go->active_in_hierarchy_) {
      c->enable_called_ = true;
      c->on_enable();
      on_component_enabled(c);
    }
  }
}

void World::apply_pending_load() {
  if (pending_load_ >= 0) {
    int idx = pending_load_;
    pending_load_ = -1;
    background_loads_.clear();
    load_scene_now(idx);
    return;
  }
  if (auto op = background_loads_.advance(async_load_frames)) {
    load_scene_now(op->build_index());
    SceneLoadQueue::opened(*op);
  }
}

// ----------------------------------------------------------------------- the frame

void World::add_system(SystemPhase phase, std::string name, std::function<void()> fn) {
  systems_.push_back({phase, std::move(name), std::move(fn)});
}

bool World::has_system(const std::string& name) const {
  return std::any_of(systems_.begin(), systems_.end(), [&](const System& s) { return s.name == name; });
}

void World::run_systems(SystemPhase phase) {
  // A system may add another while it runs: call a copy, so the list can grow safely.
  for (size_t i = 0; i < systems_.size(); ++i) {
    if (systems_[i].phase != phase) continue;
    auto fn = systems_[i].fn;
    fn();
  }
}

void World::run_start_phase() {
  if (start_queue_.empty()) return;
  auto queue = std::move(start_queue_);
  start_queue_.clear();
  std::sort(queue.begin(), queue.end(),
            [](const PhaseEntry& a, const PhaseEntry& b) { return entry_less(a.order, a.id, b.order, b.id); });
  for (auto& e : queue) {
    Component* c = e.comp;
    if (!c) continue;
    c->start_queued_ = false;
    if (c->started_ || !c->is_active_and_enabled()) continue;
    c->started_ = true;
    if (c->phases_ & kPhaseStart) c->start();
  }
}

void World::run_phase(PhaseList& list, void (Component::*hook)()) {
  list.merge();
  for (size_t i = 0; i < list.items.size(); ++i) {
    Component* c = list.items[i].comp;
    if (!c || !c->started_ || !c->is_active_and_enabled()) continue;
    (c->*hook)();
  }
}

void World::step() {
  apply_pending_load();
  run_start_phase();
  run_systems(SystemPhase::Physics);
  run_phase(update_, &Component::update);
  run_systems(SystemPhase::AfterUpdate);
  run_delayed_calls();
  run_sequences();
  if (!delayed_destroys_.empty()) {
    double now = Application::current().time().time() + 1e-5;
    auto list = delayed_destroys_;
    delayed_destroys_.clear();
    for (auto& d : list) {
      if (!d.target) continue;
      if (d.due <= now) {
        destroy(d.target.get());
      } else {
        delayed_destroys_.push_back(d);
      }
    }
  }
  run_phase(late_update_, &Component::late_update);
  run_systems(SystemPhase::AfterLateUpdate);
  flush_destroyed();
}

}  // namespace engine
