/*
 * Steps background loads through a first-in, first-out queue in which only the front load counts
 * frames. A load leaves the queue once it stands at 0.9 with activation allowed. The caller then
 * passes it to `opened`, which alone marks it done.
 */
#include "platform/core/scene_loading.h"

#include <algorithm>

#include "platform/core/app.h"

namespace engine {

std::shared_ptr<AsyncOperation> SceneLoadQueue::begin(int build_index, std::string scene_name) {
  auto op = std::make_shared<AsyncOperation>();
  op->index_ = build_index;
  op->name_ = std::move(scene_name);
  queue_.push_back(op);
  say("loading: " + op->name_ + " (" + std::to_string(build_index) + ") in the background" +
      (queue_.size() > 1 ? ", behind " + std::to_string(queue_.size() - 1) + " earlier load(s)" : std::string()));
  return op;
}

std::shared_ptr<AsyncOperation> SceneLoadQueue::advance(int frames_to_ninety_percent) {
  if (queue_.empty()) return nullptr;
  AsyncOperation& op = *queue_.front();
  ++op.frames_;
  int frames = std::max(1, frames_to_ninety_percent);
  // With 3 frames, progress reads 0.3, 0.6, then the constant 0.9f, so rounding cannot make the
  // last step miss the comparison below.
  op.progress_ = op.frames_ >= frames ? 0.9f : std::min(0.9f, 0.9f * static_cast<float>(op.frames_) / frames);
  if (op.progress_ < 0.9f) return nullptr;
  if (!op.allow_) {
    if (!op.held_said_) {
      op.held_said_ = true;
      say("loading: " + op.name_ + " at 0.9, held until the game lets it open");
    }
    return nullptr;
  }
  auto ready = queue_.front();
  queue_.pop_front();
  return ready;
}

void SceneLoadQueue::opened(AsyncOperation& op) {
  op.progress_ = 1.0f;
  op.done_ = true;
}

void SceneLoadQueue::clear() { queue_.clear(); }

}  // namespace engine
