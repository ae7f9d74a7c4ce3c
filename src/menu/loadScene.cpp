/*
 * Joins a background load and a video through asyncLoad: the coroutine creates the load with
 * activation held, and the clip's end event releases it.
 */
#include "menu/loadScene.h"

namespace {
constexpr int kTownScene = 1;
constexpr double kLoadDelay = 1.0;
}  // namespace

void loadScene::on_enable() {
  if (engine::VideoPlayer* vp = videoPlayer.get()) vp->loop_point_reached.add<&loadScene::endVideo>(this);
}

// Mirrors on_enable, so a disabled component is not called by the clip and enabling it again does
// not add a second handler.
void loadScene::on_disable() {
  if (engine::VideoPlayer* vp = videoPlayer.get()) vp->loop_point_reached.remove<&loadScene::endVideo>(this);
}

void loadScene::start() { start_coroutine(LoadTown()); }

engine::Sequence loadScene::LoadTown() {
  co_await engine::wait_seconds(kLoadDelay);
  asyncLoad = engine::World::current().load_scene_async(kTownScene);
  if (!asyncLoad) co_return;
  asyncLoad->set_allow_scene_activation(false);
  while (!asyncLoad->is_done()) co_await engine::next_frame();
}

void loadScene::endVideo(engine::VideoPlayer& source) {
  (void)source;
  if (asyncLoad) asyncLoad->set_allow_scene_activation(true);
}
