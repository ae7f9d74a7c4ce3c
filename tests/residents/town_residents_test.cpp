// The town's residents: the load-time checks name what is missing, the owner walks
// round the house's walls through its doorway, and she walks all her wander points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/animation/animator.h"
#include "platform/kits/weapon_hits.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navmesh.h"
#include "platform/physics/collider.h"
#include "platform/storage/prefs.h"
#include "residents/FieldOfView.h"
#include "residents/PlayerDetection.h"
#include "residents/pedestrians.h"
#include "residents_fixture.h"
#include "scenes/scenes.h"
#include "scenes/town.h"

using engine::GameObject;
using engine::Vec3;

namespace {
// Goes through the current world's objects in their stored order and returns the first component
// of the type, or null when there is none. The load cases below use the result unchecked, so the
// town must already hold its residents when their callbacks run.
template <class T>
T* first_in_scene() {
  for (auto& go : engine::World::current().objects()) {
    if (auto* c = go->get_component<T>()) return c;
  }
  return nullptr;
}
}  // namespace

TEST(TownResidents, TheLoadNamesEveryMissingFieldOfTheResidents) {
  struct Case {
    const char* expected;
    std::function<void(TownBuilder&)> breaks;
  };
  const std::vector<Case> cases = {
      {"Charactor 'Grany'.wanderPoints: needs at least one wander point",
       [](TownBuilder&) { first_in_scene<Grany>()->wanderPoints.clear(); }},
      {"Charactor 'Grany': no sight cone (FieldOfView)",
       [](TownBuilder&) { engine::destroy(first_in_scene<Grany>()->get_component<FieldOfView>()); }},
      {"pedestrians 'Pedestrian1'.WavePointParent has no wave points",
       [](TownBuilder&) {
         GameObject* points = first_in_scene<pedestrians>()->WavePointParent.get();
         // destroy_immediate is needed here: the loop ends only when the child count falls at
         // once, and a removal put off to the end of the frame would keep it running for ever.
         while (points->transform().child_count() > 0)
           engine::World::current().destroy_immediate(&points->transform().get_child(0)->game_object());
       }},
      {"Charactor 'Grany'.wanderPoints[2] lies within 2 of wanderPoints[1] in z: resting at one, she would be at the "
       "next at once",
       [](TownBuilder&) {
         Grany* g = first_in_scene<Grany>();
         Vec3 p = g->wanderPoints[1]->transform().position();
         // The point moves 9 away in x but only 1 in z. The expected message shows that the
         // distance in z alone counts: 1 is under 2, however far apart the points are otherwise.
         g->wanderPoints[2]->transform().set_position({p.x + 9, p.y, p.z + 1});
       }},
      {"'Pedestrian1': the death trigger death2 plays no state of its animation",
       [](TownBuilder&) {
         // An animation in front of the pedestrian's own, with a fall for death1 alone.
         using C = engine::Animator::Condition;
         // Created as a child of the pedestrian, then moved to the first place so that a search
         // through the children meets this animator before the pedestrian's own.
         GameObject* front = GameObject::create("Front", &first_in_scene<pedestrians>()->game_object());
         front->transform().set_sibling_index(0);
         auto* anim = front->add_component<engine::Animator>();
         anim->add_state("Walk");
         anim->add_state("death1");
         anim->add_transition("", "death1", {C{C::Kind::Trigger, "death1"}});
         anim->add_transition("", "Fall", {C{C::Kind::Trigger, "death2"}});  // no such state
       }},
      {"PlayerDetection 'Loose': a range trigger needs a parent",
       [](TownBuilder&) {
         // Created without a parent, so the trigger sits at the root of the scene, which is the
         // fault this case wants named.
         GameObject* loose = GameObject::create("Loose");
         loose->add_component<engine::SphereCollider>()->is_trigger = true;
         loose->add_component<PlayerDetection>();
       }},
  };
  for (const auto& c : cases) {
    support::Game game;
    testing::internal::CaptureStderr();
    game.load_town_with(c.breaks);
    testing::internal::GetCapturedStderr();
    const auto& errors = town_load_errors();
    EXPECT_NE(std::find(errors.begin(), errors.end(), c.expected), errors.end())
        << c.expected << "\n first: " << (errors.empty() ? "none" : errors.front());
  }
}

TEST(TownResidents, TheOwnerWalksRoundTheWallsThroughTheFrontDoorway) {
  support::Game game;
  engine::Prefs::set_int("isloadGame", 1);
  game.load_town();
  ASSERT_TRUE(town_load_errors().empty()) << town_load_errors().front();
  game.app().step();
  Grany* g = first_in_scene<Grany>();
  ASSERT_NE(g, nullptr);
  // Sent out to the road in front of the house, she leaves by the doorway at x = 0.
  g->nav->warp({-8, 0, 34});
  ASSERT_TRUE(g->nav->set_destination({-8, 0, 27}));
  // The straight line from z = 34 to z = 27 is 7 long. By way of the doorway at (0, 30) it is
  // about 8.9 + 8.5 = 17.4, so a limit of 14 tells the two routes apart.
  EXPECT_GT(g->nav->remaining_distance(), 14.0f) << "not straight through the wall";
  bool through_doorway = false;
  float last_z = 34;
  // At most 720 frames, which is 12 s at 60 frames a second; arriving ends the loop early.
  for (int i = 0; i < 60 * 12 && !g->nav->arrived(); ++i) {
    // Her own behaviour runs in every step and may halt her, so the stop is lifted before each
    // step and the destination given again after it.
    g->nav->set_is_stopped(false);
    game.app().step();
    g->nav->set_destination({-8, 0, 27});  // keep her heading out whatever she would do
    Vec3 p = g->transform().position();
    // Looks only at the frame in which she passes z = 30 going out, and asks that she be within
    // 0.8 of the doorway's middle then. It assigns the result, so if she crossed more than once
    // the last crossing would decide.
    if (last_z > 30 && p.z <= 30) through_doorway = std::abs(p.x) < 0.8f;
    last_z = p.z;
  }
  EXPECT_TRUE(through_doorway);
  EXPECT_TRUE(g->nav->arrived()) << "she gets out to the road";
  EXPECT_LT((g->transform().position() - Vec3(-8, 0, 27)).magnitude(), 1.0f);
}

TEST(TownResidents, EveryBlowOnTheOwnerReplaysTheBlood) {
  support::Game game;
  engine::Prefs::set_int("isloadGame", 1);
  game.load_town();
  ASSERT_TRUE(town_load_errors().empty()) << town_load_errors().front();
  game.run_for(3);  // long past any short-lived effect's own count
  Grany* g = first_in_scene<Grany>();
  ASSERT_NE(g, nullptr);
  GameObject* blood = Singleton<ReferanceManager>::Instance()->Blood.get();
  for (int blow = 0; blow < 2; ++blow) {
    SCOPED_TRACE(blow);
    engine::WeaponHits::hit(*g->get_component<engine::CapsuleCollider>(), g->transform().position(), 4);
    // Without any parts the loop below would check nothing and still pass.
    ASSERT_GT(blood->transform().child_count(), 0u);
    // No frame runs between the blow and this check, so the hit itself must switch the parts on,
    // parents included.
    for (engine::Transform* part : blood->transform().children())
      EXPECT_TRUE(part->game_object().active_in_hierarchy()) << part->game_object().name() << " shows";
    // Leaves time between the blows, so that the second one is tested on an effect that has had 3
    // s to run.
    game.run_for(3);
  }
}

// Left alone, the owner walks from point to point round her house and rests at each,
// touching every one of her wander points in turn, and never rests for good at one
// spot.
TEST(TownResidents, TheOwnerWalksAllHerWanderPoints) {
  // Two seeds give two different runs of her random choices, so the result does not hang on one
  // lucky order.
  for (uint32_t seed : {1u, 7u}) {
    SCOPED_TRACE(seed);
    support::Game game(false, seed);
    engine::Prefs::set_int("isloadGame", 1);
    game.load_town();
    ASSERT_TRUE(town_load_errors().empty()) << town_load_errors().front();
    Grany* g = first_in_scene<Grany>();
    ASSERT_NE(g, nullptr);
    // The two radii added give the flat distance at which her capsule and a wander point's sphere
    // begin to touch.
    const float reach = g->wanderPoints[0]->get_component<engine::SphereCollider>()->radius +
                        g->get_component<engine::CapsuleCollider>()->radius;
    std::vector<bool> touched(g->wanderPoints.size(), false);
    Vec3 still_at = g->transform().position();
    double still_since = engine::game_time(), longest_still = 0;
    while (engine::game_time() < 600) {
      game.run_for(0.1);
      const Vec3 p = g->transform().position();
      for (size_t i = 0; i < touched.size(); ++i) {
        Vec3 d = g->wanderPoints[i]->transform().position() - p;
        // Once set, a flag stays set. Height is left out, so only the distance on the ground
        // counts.
        touched[i] = touched[i] || std::hypot(d.x, d.z) < reach;
      }
      // She counts as still until she is more than 0.3 from the spot where the count began.
      // Measuring from that spot and not from the last sample lets slow steps add up, so creeping
      // along is not taken for a rest.
      if ((p - still_at).magnitude() > 0.3f) {
        still_at = p;
        still_since = engine::game_time();
      }
      // Updated at every sample, so a rest that is still going on when the 600 s end is counted
      // too.
      longest_still = std::max(longest_still, engine::game_time() - still_since);
    }
    EXPECT_EQ(touched, std::vector<bool>(touched.size(), true));
    // The extra second covers the 0.1 s sampling and the time she needs to get 0.3 away.
    EXPECT_LT(longest_still, 61.0) << "one rest of 60 s at a time";
  }
}
