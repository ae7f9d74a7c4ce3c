// The loader: loads the town (build index 1) in the background, held at 90 %, and lets
// it open once its video clip has played to its end. A clip that ends before the load
// has begun (within the first second) lets nothing through; a looping clip's next end
// does.
#pragma once

#include <memory>

#include "platform/core/engine.h"
#include "platform/render/video_player.h"

class loadScene : public engine::Component {
 public:
  // Scene data: the clip whose end lets the town open.
  engine::Handle<engine::VideoPlayer> videoPlayer;

  void on_enable() override;
  void on_disable() override;
  void start() override;

  // The clip's end-of-clip handler.
  void endVideo(engine::VideoPlayer& source);

  // The background load, or null until it has begun (tests).
  const engine::AsyncOperation* load() const { return asyncLoad.get(); }

 private:
  engine::Sequence LoadTown();
  std::shared_ptr<engine::AsyncOperation> asyncLoad;
};
