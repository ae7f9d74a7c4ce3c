// The mission display: the marker's clamp and scale on a 1920 x 1080 screen, the
// marker following a target through the camera, its distance label, and the texts.
#include "missions/missions_fixture.h"

#include <cmath>

#include "platform/kits/tween.h"
#include "platform/render/screen.h"

namespace missiontest {
namespace {

class Display : public MissionScene {
 protected:
  Display() { Frames(1); }
  Vec3 MarkerAt() const { return display->_TargetIcon->transform().position(); }
  float MarkerScale() const { return display->_TargetIcon->transform().local_scale().x; }
};

TEST_F(Display, FirstFrameTakesTheScreenAndMarkerSizesAndHidesEverything) {
  EXPECT_EQ(display->_CanvasWeight, 1920.0f);
  EXPECT_EQ(display->_CanvasHeight, 1080.0f);
  EXPECT_EQ(display->_targetIconWeight, 50.0f);
  EXPECT_EQ(display->_targetIconHeight, 50.0f);
  EXPECT_FLOAT_EQ(display->_distance_zero, std::sqrt(960.0f * 960.0f + 540.0f * 540.0f));
  EXPECT_EQ(display->_CurrentCamera.get(), camera);
  for (const engine::Handle<GameObject>& h : {display->_JobDesriptionPanel, display->_QwestTitlePanel, display->_SuccessPanel}) {
    EXPECT_FALSE(Shown(h));
  }
  EXPECT_FALSE(Shown(display->_TargetIcon));
  EXPECT_FALSE(Shown(display->_DistanceText));
  EXPECT_FALSE(Shown(display->_CountDownTimeText));
}

TEST_F(Display, MarkerIsClampedOnlyBeyondTheEdgesAndShrinksTowardTheCorners) {
  struct Case {
    float x, y;
    float want_x, want_y;
    float scale;
  } cases[] = {
      {2000, 500, 1895, 500, 0.58f},
      {-30, -5, 25, 25, 0.51f},
      {1920, 1080, 1920, 1080, 0.5f},
      {960, 540, 960, 540, 1.0f},
      {1895, 500, 1895, 500, 0.58f},
      {100, 1200, 100, 1055, 0.54f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    DialogUIManager::MarkerPlace p = display->PlaceMarker(c.x, c.y, true);
    EXPECT_EQ(p.x, c.want_x);
    EXPECT_EQ(p.y, c.want_y);
    EXPECT_NEAR(p.scale, c.scale, 0.01f);
    EXPECT_EQ(display->oldX1, c.want_x);
    EXPECT_EQ(display->oldy1, c.want_y);
  }
}

TEST_F(Display, ATargetBehindTheCameraLeavesTheMarkerWhereItLastWasInFront) {
  DialogUIManager::MarkerPlace p = display->PlaceMarker(700, 300, false);
  EXPECT_EQ(p.x, 0.0f);  // never in front yet: the screen's corner, at half size
  EXPECT_EQ(p.y, 0.0f);
  EXPECT_NEAR(p.scale, 0.5f, 1e-5f);
  display->PlaceMarker(2000, 500, true);
  p = display->PlaceMarker(10, 10, false);
  EXPECT_EQ(p.x, 1895.0f);
  EXPECT_EQ(p.y, 500.0f);
}

TEST_F(Display, TheMarkerFollowsItsTargetThroughTheCurrentCamera) {
  player->transform().set_position(Vec3(0, 0, 3));  // 12.9 from the target
  display->SetUIStealItem(Vec3(0, 0, 15.9f));
  display->ShowTargetIcon();
  director->StartQwest(player);  // nothing queued: only the controlled object is set
  display->TraceJobUpdate();
  EXPECT_EQ(display->_DistanceText->text(), "12M");
  game.run_for(0.3);
  EXPECT_NEAR(MarkerAt().x, 960, 0.5f);
  EXPECT_NEAR(MarkerAt().y, 540, 0.5f);
  EXPECT_NEAR(MarkerScale(), 1.0f, 1e-4f);

  // A new target: the new tweens replace the running ones and end there.
  display->SetUITargetObj(Vec3(0, -1, 3.4f));  // aimed 1 unit higher: 0.4 from the player
  player->transform().set_position(Vec3(0, 0, 3.0f));
  display->TraceJobUpdate();
  EXPECT_EQ(display->_DistanceText->text(), "0M");
  display->TraceJobUpdate();
  EXPECT_EQ(engine::Tween::count(), 2u);

  // Far to the right of the view: held a quarter of the marker in from the edge.
  display->SetUIStealItem(Vec3(100, 0, 10));
  display->TraceJobUpdate();
  game.run_for(0.3);
  EXPECT_NEAR(MarkerAt().x, 1895, 0.5f);
  EXPECT_NEAR(MarkerAt().y, 540, 0.5f);
  // Behind the camera: the marker stays where it was last placed.
  display->SetUIStealItem(Vec3(5, 3, -10));
  display->TraceJobUpdate();
  game.run_for(0.3);
  EXPECT_NEAR(MarkerAt().x, 1895, 0.5f);

  // Through another camera (the car's, say), looking the other way.
  auto* car_cam = GameObject::create("CarCam")->add_component<engine::Camera>();
  car_cam->transform().set_position(Vec3(0, 0, 40));
  car_cam->transform().set_euler_angles(Vec3(0, 180, 0));
  display->ChangeRenderedCamera(car_cam);
  display->SetUIStealItem(Vec3(0, 0, 20));
  display->TraceJobUpdate();
  game.run_for(0.3);
  EXPECT_NEAR(MarkerAt().x, 960, 0.5f);
  EXPECT_NEAR(MarkerAt().y, 540, 0.5f);
}

TEST_F(Display, TrackingOffHidesTheMarkerButNotTheDistance) {
  display->ShowTargetIcon();
  display->SetTrackJob(false);
  EXPECT_FALSE(Shown(display->_TargetIcon));
  EXPECT_TRUE(Shown(display->_DistanceText));
  display->HideHintText();
  EXPECT_FALSE(Shown(display->_DistanceText));
}

TEST_F(Display, JobTextsShowTitlesAsTheyStandAndTheTableDescription) {
  JobMonoBase* job = Job(4, StealJobType::Sale, 2);
  job->JobTitle = "Steal_the_thing";
  display->ShowHintText(job);
  EXPECT_TRUE(Shown(display->_JobDesriptionPanel));
  EXPECT_TRUE(Shown(display->_QwestTitlePanel));
  EXPECT_EQ(display->_JobTitleText->text(), "Steal_the_thing");
  EXPECT_EQ(display->_QwestTitle->text(), "level 4");
  EXPECT_EQ(display->_JobDesriptionText->text(), "text 4.2");
}

}  // namespace
}  // namespace missiontest
