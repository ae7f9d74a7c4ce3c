// Background scene loads: a load that runs behind the current scene, reports its
// progress and, when the game holds its activation, stops at 0.9 until the game lets
// the new scene open. The world keeps the queue and asks it once a frame, in the
// frame's first phase, whether a scene is ready to open.
#pragma once

#include <deque>
#include <memory>
#include <string>

namespace engine {

// One background load. Progress climbs to 0.9 and holds there while activation is not
// allowed; once allowed, the scene opens at the start of the next frame, and the
// operation then reads done with a progress of 1.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool is_done() const { return done_; }
  bool allow_scene_activation() const { return allow_; }
  void set_allow_scene_activation(bool allow) { allow_ = allow; }
  int build_index() const { return index_; }

 private:
  friend class SceneLoadQueue;
  int index_ = 0;
  std::string name_;
  float progress_ = 0;
  int frames_ = 0;
  bool done_ = false;
  bool allow_ = true;
  bool held_said_ = false;
};

// Background loads in the order they were begun. Only the first one advances; the
// others wait behind it, so a held load holds back every load begun after it.
class SceneLoadQueue {
 public:
  std::shared_ptr<AsyncOperation> begin(int build_index, std::string scene_name);
  // One frame of loading. Returns the load whose scene is to open now (it has left the
  // queue; call `opened` once the scene stands), or null.
  std::shared_ptr<AsyncOperation> advance(int frames_to_ninety_percent);
  static void opened(AsyncOperation& op);
  // Drops every queued load (an immediate load replaced the scene); they never finish.
  void clear();
  // The load that is advancing now, or null.
  const AsyncOperation* current() const { return queue_.empty() ? nullptr : queue_.front().get(); }
  size_t size() const { return queue_.size(); }

 private:
  std::deque<std::shared_ptr<AsyncOperation>> queue_;
};

}  // namespace engine
