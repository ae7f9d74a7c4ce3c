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

World::World() {
  static uint64_t next_serial = 0;
  serial_ = ++next_serial;
  update_.bit = 1;
  late_update_.bit = 2;
}

World::~World() { teardown(); }

void World::teardown() {
  ++structure_version_;
  // No game hooks run from here on. Running sequences are let go first, so that their
  // owners' destructors find nothing scheduled.
  building_ = true;
  for (auto& r : sequences_) {
    if (r.seq) r.seq->scheduled_ = false;
  }
  sequences_.clear();
  delayed_.clear();
  delayed_free_.clear();
  delayed_queue_.clear();
  delayed_queue_head_ = 0;
  delayed_heap_.clear();
  invokes_of_.clear();
  delayed_due_.clear();
  delayed_cancelled_ = 0;
  delayed_destroys_.clear();
  start_queue_.clear();
  update_ = {};
  late_update_ = {};
  update_.bit = 1;
  late_update_.bit = 2;
  by_type_.clear();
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
    go->transform_.touch();
    go.reset();
  }
  held_.clear();
  removed_components_.clear();
  systems_.clear();
}

World& World::current() { return Application::current().world(); }

void World::free_held() {
  auto held = std::move(held_);
  held_.clear();
}

// --------------------------------------------------------------------------- phase lists

void World::set_place(std::vector<uint32_t>& places, const Component* c, size_t place) {
  if (places.size() <= c->slot_) places.resize(std::max<size_t>(c->slot_ + 1, 2 * places.size()));
  places[c->slot_] = static_cast<uint32_t>(place);
}

void World::PhaseList::add(Component* c) {
  // Queued already (switched on again by a hook inside its own enable): one entry, which
  // is the one remove() finds.
  if (c->pending_mask_ & bit) return;
  PhaseEntry e{c->class_->order, c->instance_id(), c};
  set_place(pending_at, c, pending.size());
  c->pending_mask_ |= bit;
  pending.push_back(e);
}

void World::PhaseList::remove(Component* c) {
  if (c->pending_mask_ & bit) {
    c->pending_mask_ &= static_cast<uint8_t>(~bit);
    uint32_t pos = pending_at[c->slot_];
    if (pos < pending.size() && pending[pos].comp == c) pending[pos].comp = nullptr;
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
  auto less = [](const PhaseEntry& a, const PhaseEntry& b) { return entry_less(a.order, a.id, b.order, b.id); };
  std::vector<PhaseEntry> add;
  add.reserve(pending.size());
  for (auto& p : pending) {
    if (!p.comp) continue;
    p.comp->pending_mask_ &= static_cast<uint8_t>(~bit);
    add.push_back(p);
  }
  pending.clear();
  if (add.empty()) return;
  if (!std::is_sorted(add.begin(), add.end(), less)) std::sort(add.begin(), add.end(), less);
  // One of each, and none that the list holds already.
  size_t n = 0;
  for (auto& p : add) {
    if (n && add[n - 1].comp == p.comp) continue;
    auto it = std::lower_bound(items.begin(), items.end(), p, less);
    if (it != items.end() && it->comp == p.comp) continue;
    add[n++] = p;
  }
  add.resize(n);
  if (add.size() < 8) {
    for (auto& p : add) items.insert(std::lower_bound(items.begin(), items.end(), p, less), p);
    return;
  }
  std::vector<PhaseEntry> merged;
  merged.reserve(items.size() + add.size());
  std::merge(items.begin(), items.end(), add.begin(), add.end(), std::back_inserter(merged), less);
  items = std::move(merged);
}

size_t World::update_list_size() const { return update_.items.size() + update_.pending.size(); }

void World::on_component_enabled(Component* c) {
  // A component switched off before its start keeps its entry (the start phase skips
  // it if it is still off then), so switching it on again finds it queued already.
  if (!c->started_ && !c->start_queued_) {
    c->start_queued_ = true;
    set_place(start_at_, c, start_queue_.size());
    start_queue_.push_back({c->class_->order, c->instance_id(), c});
  }
  if (c->class_->phases & kPhaseUpdate) update_.add(c);
  if (c->class_->phases & kPhaseLateUpdate) late_update_.add(c);
}

void World::on_component_disabled(Component* c) {
  if (c->class_->phases & kPhaseUpdate) update_.remove(c);
  if (c->class_->phases & kPhaseLateUpdate) late_update_.remove(c);
}

void World::switch_off(Component* c) {
  if (!c->enable_called_) return;
  c->enable_called_ = false;
  on_component_disabled(c);
  c->on_disable();
}

void World::drop_start(Component* c) {
  if (!c->start_queued_) return;
  uint32_t pos = start_at_[c->slot_];
  if (pos < start_queue_.size() && start_queue_[pos].comp == c) start_queue_[pos].comp = nullptr;
  c->start_queued_ = false;
}

// ------------------------------------------------------------------------ by class

void World::track(Component* c) {
  ++structure_version_;
  uint32_t k = c->class_->type_index;
  if (by_type_.size() <= k) by_type_.resize(k + 1);
  auto& items = by_type_[k].items;
  c->type_pos_ = static_cast<uint32_t>(items.size());
  items.push_back(c);
}

void World::untrack(Component* c) {
  ++structure_version_;
  uint32_t k = c->class_->type_index;
  if (k >= by_type_.size()) return;
  TypeBucket& b = by_type_[k];
  if (c->type_pos_ >= b.items.size() || b.items[c->type_pos_] != c) return;
  b.items[c->type_pos_] = nullptr;
  if (++b.holes * 2 < b.items.size() + 16) return;
  size_t n = 0;
  for (Component* x : b.items) {
    if (!x) continue;
    x->type_pos_ = static_cast<uint32_t>(n);
    b.items[n++] = x;
  }
  b.items.resize(n);
  b.holes = 0;
}

// ------------------------------------------------------------------------------ objects

GameObject* World::create_object(std::string name, GameObject* parent) {
  ++structure_version_;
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
  ++structure_version_;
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
  Walk walk(*this);
  walk.snapshot(go->transform_.children_);
  for (size_t i = walk.begin(); i < walk.end(); ++i) mark_destroying(walk.at(i)->owner_);
}

void World::destroy(Object* obj) {
  if (!obj || obj->destroying_) return;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    mark_destroying(go);
    return;
  }
  auto* c = dynamic_cast<Component*>(obj);
  if (!c) return;
  switch_off(c);
  if (c->destroying_) return;  // its disable hook destroyed it already
  ++structure_version_;
  c->destroying_ = true;
  // Its disable hook moved its object so that it came on again (under an active parent,
  // say): off once more, for good now that it is marked.
  switch_off(c);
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
  drop_start(c);
  auto& comps = go->components_;
  auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
  if (it != comps.end()) {
    untrack(c);
    Application::current().registry().remove(c);
    removed_components_.push_back(std::move(*it));
    comps.erase(it);
  }
}

void World::remove_object(GameObject* go, const Transform* clearing_parent) {
  ++structure_version_;
  // Children first, then the object itself.
  auto& own = go->transform_.children_;
  {
    Walk walk(*this);
    walk.snapshot(own);
    bool all_went = true;
    for (size_t i = walk.begin(); i < walk.end(); ++i) {
      Transform* ch = walk.at(i);
      GameObject* child = ch->owner_;
      // A child moved in after the object was marked is marked now (its disable hooks
      // run, and nothing can switch it on again); one that a hook has since moved away
      // stays where it went.
      if (child->registered_ && !child->destroying_ && ch->parent_ == &go->transform_) mark_destroying(child);
      if (child->registered_ && child->destroying_) {
        remove_object(child, &go->transform_);
      } else {
        all_went = false;
      }
    }
    // The children took themselves off in one pass rather than one erase each. When every
    // child of the snapshot went and the list holds nothing but them, in their places,
    // all of it goes without visiting the children again.
    all_went = all_went && own.size() <= walk.end() - walk.begin();
    for (size_t i = 0; all_went && i < own.size(); ++i) all_went = own[i] == walk.at(walk.begin() + i);
    if (all_went) {
      own.clear();
    } else {
      own.erase(
          std::remove_if(own.begin(), own.end(), [go](Transform* ch) { return ch->parent_ != &go->transform_; }),
          own.end());
    }
  }
  // Destroy hooks may add components to the object, or make children under it (a
  // component spawning something under its own parent, say): both go with it, round after
  // round until a round adds nothing. A child made under an object already switched off
  // never woke, so it has no destroy hook of its own to run.
  size_t next = 0;  // components are walked by index: the list may grow meanwhile
  while (next < go->components_.size() || !own.empty()) {
    for (; next < go->components_.size(); ++next) {
      Component* c = go->components_[next].get();
      if (!c->registered_) continue;
      c->destroying_ = true;
      // Still on when a hook removed the object at once in the middle of switching it
      // off: its disable hook runs before its destroy hook, as everywhere else.
      switch_off(c);
      if (c->awoken_) {
        c->awoken_ = false;  // one destroy hook per lifetime
        c->on_destroy();
      }
      unschedule_all(c);
      cancel_invokes(c, {}, true);
      drop_start(c);
      untrack(c);
      Application::current().registry().remove(c);
    }
    while (!own.empty()) {
      Walk walk(*this);
      walk.snapshot(own);
      own.clear();
      for (size_t i = walk.begin(); i < walk.end(); ++i) {
        Transform* ch = walk.at(i);
        GameObject* late = ch->owner_;
        if (!late->registered_ || ch->parent_ != &go->transform_) continue;
        mark_destroying(late);
        if (late->registered_) remove_object(late, &go->transform_);
      }
    }
  }
  if (go->transform_.parent_) {
    // A hook may have moved it away from the parent that clears its list.
    if (go->transform_.parent_ != clearing_parent) go->transform_.leave_siblings();
    go->transform_.parent_ = nullptr;
    go->transform_.touch();
  }
  first_removed_id_ = std::min(first_removed_id_, go->instance_id());
  Application::current().registry().remove(go);
}

void World::prune_removal_queues() {
  to_remove_.erase(std::remove_if(to_remove_.begin(), to_remove_.end(), [](const Handle<GameObject>& g) { return !g; }),
                   to_remove_.end());
  components_to_remove_.erase(std::remove_if(components_to_remove_.begin(), components_to_remove_.end(),
                                             [](Component* c) { return !c->registered_ || !c->owner_->registered_; }),
                              components_to_remove_.end());
}

void World::erase_removed_objects(bool free_now) {
  prune_removal_queues();
  if (first_removed_id_ != UINT64_MAX) {
    // Objects are held in creation order: only those from the oldest removed one on move.
    auto from = std::lower_bound(objects_.begin(), objects_.end(), first_removed_id_,
                                 [](const std::unique_ptr<GameObject>& g, uint64_t id) { return g->instance_id() < id; });
    if (free_now) {
      objects_.erase(std::remove_if(from, objects_.end(), [](auto& g) { return !g->registered_; }), objects_.end());
    } else {
      auto out = from;
      for (auto it = from; it != objects_.end(); ++it) {
        if (!(*it)->registered_) {
          held_.push_back(std::move(*it));
        } else {
          if (out != it) *out = std::move(*it);
          ++out;
        }
      }
      objects_.erase(out, objects_.end());
    }
    first_removed_id_ = UINT64_MAX;
  }
  removed_components_.clear();
  if (free_now && !held_.empty()) free_held();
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
    for (const Handle<GameObject>& h : list) {
      if (GameObject* go = h.get()) remove_object(go);
    }
    erase_removed_objects(true);
  }
}

void World::destroy_immediate(GameObject* go) {
  if (!go || !go->registered_) return;
  mark_destroying(go);
  // A disable hook may have removed it at once already.
  if (go->registered_) remove_object(go);
  erase_removed_objects(false);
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
    dst->transform_.touch();
    pairs.push_back({const_cast<GameObject*>(&src), dst});
    for (auto& c : src.components_) {
      if (c->destroying_) continue;
      std::unique_ptr<Component> cc = c->class_->clone(*c);
      cc->class_ = c->class_;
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
    root->transform_.touch();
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
  // A component outside the registry has no handle to call it through: nothing to keep.
  if (!c || c->destroying_ || !c->registered_) return;
  uint32_t i;
  if (!delayed_free_.empty()) {
    i = delayed_free_.back();
    delayed_free_.pop_back();
  } else {
    i = static_cast<uint32_t>(delayed_.size());
    delayed_.emplace_back();
  }
  DelayedCall& d = delayed_[i];
  d.target = Handle<Component>(c);
  d.name = std::move(name);
  d.due = Application::current().time().time() + delay;
  d.rate = rate;
  d.seq = ++delayed_seq_;
  d.owner = c->slot_;
  if (d.owner >= invokes_of_.size()) invokes_of_.resize(size_t{d.owner} + 1, kNoCall);
  d.prev = kNoCall;
  d.next = invokes_of_[d.owner];
  if (d.next != kNoCall) delayed_[d.next].prev = i;
  invokes_of_[d.owner] = i;
  push_due(i);
}

void World::push_due(uint32_t call) {
  DelayedCall& d = delayed_[call];
  d.queued = true;
  DueEntry e{d.due, d.seq, call};
  if (delayed_queue_head_ == delayed_queue_.size() || !(e < delayed_queue_.back())) {
    delayed_queue_.push_back(e);
  } else {
    delayed_heap_.push_back(e);
    std::push_heap(delayed_heap_.begin(), delayed_heap_.end(), std::greater<>());
  }
}

bool World::pop_due(double now, DueEntry& out) {
  const bool in_queue = delayed_queue_head_ < delayed_queue_.size();
  if (in_queue && (delayed_heap_.empty() || delayed_queue_[delayed_queue_head_] < delayed_heap_.front())) {
    if (!(delayed_queue_[delayed_queue_head_].due <= now)) return false;
    out = delayed_queue_[delayed_queue_head_++];
    if (delayed_queue_head_ == delayed_queue_.size()) {
      delayed_queue_.clear();
      delayed_queue_head_ = 0;
    } else if (delayed_queue_head_ > 64 && delayed_queue_head_ * 2 > delayed_queue_.size()) {
      delayed_queue_.erase(delayed_queue_.begin(), delayed_queue_.begin() + static_cast<ptrdiff_t>(delayed_queue_head_));
      delayed_queue_head_ = 0;
    }
    return true;
  }
  if (delayed_heap_.empty() || !(delayed_heap_.front().due <= now)) return false;
  out = delayed_heap_.front();
  std::pop_heap(delayed_heap_.begin(), delayed_heap_.end(), std::greater<>());
  delayed_heap_.pop_back();
  return true;
}

void World::forget_invoke(uint32_t call) {
  DelayedCall& d = delayed_[call];
  if (d.prev != kNoCall) {
    delayed_[d.prev].next = d.next;
  } else {
    invokes_of_[d.owner] = d.next;
  }
  if (d.next != kNoCall) delayed_[d.next].prev = d.prev;
  if (d.queued) ++delayed_cancelled_;
  d.target.reset();
  d.name.clear();
  d.seq = 0;
  d.prev = d.next = kNoCall;
  d.queued = false;
  delayed_free_.push_back(call);
}

void World::drop_stale_due_entries() {
  auto stale = [this](const DueEntry& e) { return delayed_[e.call].seq != e.seq; };
  delayed_queue_.erase(delayed_queue_.begin(), delayed_queue_.begin() + static_cast<ptrdiff_t>(delayed_queue_head_));
  delayed_queue_head_ = 0;
  delayed_queue_.erase(std::remove_if(delayed_queue_.begin(), delayed_queue_.end(), stale), delayed_queue_.end());
  delayed_heap_.erase(std::remove_if(delayed_heap_.begin(), delayed_heap_.end(), stale), delayed_heap_.end());
  std::make_heap(delayed_heap_.begin(), delayed_heap_.end(), std::greater<>());
  delayed_cancelled_ = 0;
}

void World::cancel_invokes(const Component* c, std::string_view name, bool all) {
  if (!c || !c->registered_ || c->slot_ >= invokes_of_.size()) return;
  for (uint32_t i = invokes_of_[c->slot_]; i != kNoCall;) {
    uint32_t next = delayed_[i].next;
    if (all || delayed_[i].name == name) forget_invoke(i);
    i = next;
  }
  // Entries of freed calls wait in the queues for their time; drop them once they are
  // three in four.
  size_t entries = delayed_queue_.size() - delayed_queue_head_ + delayed_heap_.size();
  if (delayed_cancelled_ > 64 && delayed_cancelled_ * 4 > entries * 3) drop_stale_due_entries();
}

bool World::has_invoke(const Component* c, std::string_view name, bool all) const {
  if (!c || !c->registered_ || c->slot_ >= invokes_of_.size()) return false;
  for (uint32_t i = invokes_of_[c->slot_]; i != kNoCall; i = delayed_[i].next) {
    const DelayedCall& d = delayed_[i];
    if ((all || d.name == name) && d.target) return true;
  }
  return false;
}

void World::run_delayed_calls() {
  double now = Application::current().time().time() + 1e-5;
  // Due calls in order of due time, then scheduling order; those scheduled while they
  // run wait for the next frame. (The list is taken from its member so that a call that
  // steps the world finds its own.)
  std::vector<DueEntry> due = std::move(delayed_due_);
  due.clear();
  // The queue is in order: its due entries lead it.
  auto queued = delayed_queue_.begin() + static_cast<ptrdiff_t>(delayed_queue_head_);
  due.reserve(static_cast<size_t>(
      std::partition_point(queued, delayed_queue_.end(), [now](const DueEntry& q) { return q.due <= now; }) - queued));
  DueEntry e;
  while (pop_due(now, e)) {
    DelayedCall& d = delayed_[e.call];
    if (d.seq != e.seq) {
      --delayed_cancelled_;
      continue;
    }
    d.queued = false;
    due.push_back(e);
  }
  for (const DueEntry& t : due) {
    // Cancelled since it was taken (its slot may hold a newer call by now).
    if (t.call >= delayed_.size() || delayed_[t.call].seq != t.seq) continue;
    DelayedCall& d = delayed_[t.call];
    Component* c = d.target.get();
    if (!c || c->destroying_) {
      forget_invoke(t.call);
      continue;
    }
    std::string name;
    if (d.rate >= 0) {
      name = d.name;
      d.due += d.rate > 0 ? d.rate : Application::current().time().fixed_frame();
      push_due(t.call);
    } else {
      name = std::move(d.name);
      forget_invoke(t.call);
    }
    c->call(name);
  }
  due.clear();
  delayed_due_ = std::move(due);
}

// ----------------------------------------------------------------------- sequences

void World::schedule(Component* owner, Sequence* seq) {
  if (seq->scheduled_) return;
  seq->scheduled_ = true;
  seq->run_index_ = static_cast<uint32_t>(sequences_.size());
  sequences_.push_back({owner, Handle<Component>(owner), seq});
  owner->book().running.push_back(seq);
}

void World::unschedule(Sequence* seq) {
  if (!seq->scheduled_) return;
  seq->scheduled_ = false;
  if (seq->run_index_ >= sequences_.size()) return;
  RunningSequence& r = sequences_[seq->run_index_];
  if (r.seq != seq) return;
  r.seq = nullptr;
  if (!r.owner->book_) return;
  auto& mine = r.owner->book_->running;
  auto it = std::find(mine.rbegin(), mine.rend(), seq);
  if (it != mine.rend()) mine.erase(std::next(it).base());
}

void World::unschedule_all(Component* owner) {
  if (!owner->book_) return;
  auto mine = std::move(owner->book_->running);
  owner->book_->running.clear();
  for (Sequence* s : mine) {
    if (!s->scheduled_ || s->run_index_ >= sequences_.size()) continue;
    RunningSequence& r = sequences_[s->run_index_];
    if (r.seq != s) continue;
    s->scheduled_ = false;
    r.seq = nullptr;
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
  for (size_t i = 0; i < sequences_.size(); ++i) sequences_[i].seq->run_index_ = static_cast<uint32_t>(i);
  // An owner whose entries come apart in the list is listed more than once; it is
  // swept once a pass.
  ++sequence_passes_;
  for (auto& h : owners) {
    Component* c = h.get();
    if (!c || !c->book_ || c->book_->swept_pass == sequence_passes_) continue;
    Component::SequenceBook& b = *c->book_;
    b.swept_pass = sequence_passes_;
    b.by_id.erase(std::remove_if(b.by_id.begin(), b.by_id.end(),
                                 [](const Component::OwnedSequence* o) { return !o->seq.scheduled(); }),
                  b.by_id.end());
    b.owned.remove_if([](const Component::OwnedSequence& o) { return !o.seq.scheduled(); });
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

void World::unload_scene_objects(bool free_now) {
  std::vector<GameObject*> roots;
  for (auto& go : objects_) {
    if (!go->transform_.parent_ && go->scene_index_ != -1) roots.push_back(go.get());
  }
  for (GameObject* r : roots) mark_destroying(r);
  for (GameObject* r : roots) {
    if (r->registered_) remove_object(r);
  }
  // Removals still queued for surviving objects stay queued for the end of the frame.
  erase_removed_objects(free_now);
}

void World::load_scene_now(int build_index) { load_scene(build_index, false); }

void World::load_scene(int build_index, bool free_now) {
  auto it = scenes_.find(build_index);
  if (it == scenes_.end()) return;
  unload_scene_objects(free_now);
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
    if (c->enabled_ && !c->enable_called_ && go->active_in_hierarchy_ && !c->destroying_) {
      c->enable_called_ = true;
      c->on_enable();
      if (c->enable_called_) on_component_enabled(c);
    }
  }
}

void World::apply_pending_load() {
  if (pending_load_ >= 0) {
    int idx = pending_load_;
    pending_load_ = -1;
    background_loads_.clear();
    load_scene(idx, true);
    return;
  }
  if (auto op = background_loads_.advance(async_load_frames)) {
    load_scene(op->build_index(), true);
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
  // The queue holds plain pointers: an object a start hook removes at once is kept until
  // the frame is over, so its entry finds it switched off rather than freed.
  auto queue = std::move(start_queue_);
  start_queue_.clear();
  // Mostly queued in order already (one execution order, made one after another).
  auto less = [](const PhaseEntry& a, const PhaseEntry& b) { return entry_less(a.order, a.id, b.order, b.id); };
  if (!std::is_sorted(queue.begin(), queue.end(), less)) std::sort(queue.begin(), queue.end(), less);
  for (auto& e : queue) {
    Component* c = e.comp;
    if (!c) continue;
    c->start_queued_ = false;
    if (c->started_ || !c->is_active_and_enabled()) continue;
    c->started_ = true;
    if (c->class_->phases & kPhaseStart) c->start();
  }
}

template <class Hook>
void World::run_phase(PhaseList& list, Hook hook) {
  if (list.dirty || !list.pending.empty()) list.merge();
  // Nothing resizes the list while it runs (additions wait in `pending`, removals only
  // clear an entry), so its bounds are read once.
  const PhaseEntry* entries = list.items.data();
  const size_t n = list.items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = entries[i].comp;
    // Switching off takes an entry out of the list (enable_called_ goes with it); the
    // flags read here sit in the component itself.
    // One test of the three, not three branches.
    if (!c || !(c->started_ & c->enabled_ & c->enable_called_)) continue;
    hook(c);
  }
}

void World::step() {
  // The parts of a frame that have nothing to do are skipped here, without a call.
  if (pending_load_ >= 0 || background_loads_.size()) apply_pending_load();
  if (!start_queue_.empty()) run_start_phase();
  run_systems(SystemPhase::Physics);
  run_phase(update_, [](Component* c) { c->update(); });
  run_systems(SystemPhase::AfterUpdate);
  if (delayed_queue_head_ < delayed_queue_.size() || !delayed_heap_.empty()) run_delayed_calls();
  if (!sequences_.empty()) run_sequences();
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
  run_phase(late_update_, [](Component* c) { c->late_update(); });
  run_systems(SystemPhase::AfterLateUpdate);
  if (!components_to_remove_.empty() || !to_remove_.empty()) flush_destroyed();
  if (!held_.empty()) free_held();
}

}  // namespace engine
