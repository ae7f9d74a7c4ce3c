// A small mission scene: the director, the event hub and the display with every
// element, three job items, the target point, a camera at the origin looking north, a
// walking "player" and a level controller that only keeps the money and the game-over
// (switched off, so that it starts nothing). Tests add job descriptions under `quests`,
// then Start() plays the first frame and hands over as the level controller would.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/LevelManager.h"
#include "missions/DialogUIManager.h"
#include "missions/GuideManager.h"
#include "missions/JobData.h"
#include "missions/JobItem.h"
#include "missions/JobMonoBase.h"
#include "missions/PlayerEventManager.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/storage/prefs.h"
#include "platform/ui/ui.h"
#include "support/game_fixture.h"

namespace missiontest {

using engine::GameObject;
using engine::Vec3;

class MissionScene : public ::testing::Test {
 protected:
  MissionScene();

  // A job description under `parent` (the quest root when null).
  JobMonoBase* Job(int level, StealJobType type, int content = 1, GameObject* parent = nullptr);
  // First frame of everything, then the hand-over's StartQwest with the player.
  void Start();
  void Frames(int n) { game.app().step_frames(n); }

  bool Shown(const engine::Handle<GameObject>& h) const { return h && h->active_in_hierarchy(); }
  template <class T>
  bool Shown(const engine::Handle<T>& h) const {
    return h && h->game_object().active_in_hierarchy();
  }
  // The job's title in the job panel ("" while the panel is hidden).
  std::string JobTitle() const;
  // Frames in which the level controller raised its game-over pause.
  int game_overs = 0;

  support::Game game;
  LevelManager* level = nullptr;
  GuideManager* director = nullptr;
  PlayerEventManager* hub = nullptr;
  DialogUIManager* display = nullptr;
  TargetPointTrriger* point = nullptr;
  engine::Camera* camera = nullptr;
  GameObject* player = nullptr;
  GameObject* quests = nullptr;
  std::vector<JobItem*> items;
  std::shared_ptr<JobData> texts = std::make_shared<JobData>();
};

}  // namespace missiontest
