// The mission steps and the event hub: a steal step and its job item, the move step,
// its target point and the police countdown, the sale goals.
#include "missions/missions_fixture.h"

#include "missions/GuideBehaviours.h"

namespace missiontest {
namespace {

class Steps : public MissionScene {
 protected:
  JobMonoBase* Steal(int id, bool police = false) {
    JobMonoBase* job = Job(1, StealJobType::Steal, 1);
    job->JobItemID = id;
    job->isPolice = police;
    return job;
  }
  JobMonoBase* Move(PoliceEventType type = PoliceEventType::None) {
    JobMonoBase* job = Job(1, StealJobType::Move, 2);
    job->m_PoliceEventType = type;
    job->targetPostion = Vec3(0, 0, 30);
    return job;
  }
  JobMonoBase* Sale(int content = 3) { return Job(1, StealJobType::Sale, content); }

  // A walker that enters the target point: a solid collider tagged as given.
  GameObject* Walker(const std::string& tag, bool trigger = false) {
    GameObject* g = GameObject::create("Walker");
    g->set_tag(tag);
    auto* body = g->add_component<engine::SphereCollider>();
    body->radius = 0.5f;
    body->is_trigger = trigger;
    return g;
  }
  bool StealStepWaits() const { return director->currentBehaviour && director->currentBehaviour->m_LevelID == 1 &&
                                       director->currentBehaviour->currentJob->eventType == StealJobType::Steal; }
};

TEST_F(Steps, StealShowsTheNamedJobItemAndEndsOnTheUpdateAfterTheTake) {
  JobMonoBase* job = Steal(3);
  Sale();
  Start();
  EXPECT_EQ(job->JobItemID, 2);
  EXPECT_FALSE(items[0]->game_object().active_self());
  EXPECT_TRUE(items[2]->game_object().active_self());
  EXPECT_EQ(hub->_CurrentJobItem.get(), items[2]);
  EXPECT_EQ(display->_TargetPos, items[2]->transform().position());
  EXPECT_TRUE(Shown(display->_TargetIcon));
  EXPECT_TRUE(Shown(display->_DistanceText));
  EXPECT_EQ(JobTitle(), "job 1.1");

  items[2]->OnCollectItem();
  EXPECT_EQ(JobTitle(), "job 1.1");  // not inside the pick-up
  Frames(1);
  EXPECT_EQ(JobTitle(), "job 1.3");
  EXPECT_FALSE(Shown(display->_TargetIcon));
  EXPECT_EQ(PlayerEventManager::stealEvent().subscriber_count(), 0u);
  // A second take of the same item does nothing.
  items[2]->OnCollectItem();
  Frames(1);
  EXPECT_EQ(JobTitle(), "job 1.3");
}

// 0 or less names nothing to steal; past the end of the job items names nothing either.
class NoJobItem : public Steps, public ::testing::WithParamInterface<int> {};

TEST_P(NoJobItem, TheStealStepWaitsWithoutShowingAnything) {
  Steal(GetParam());
  Sale();
  Start();
  Frames(2);
  EXPECT_FALSE(Shown(display->_JobDesriptionPanel));
  EXPECT_FALSE(Shown(display->_TargetIcon));
  EXPECT_TRUE(StealStepWaits());
  for (JobItem* item : items) EXPECT_FALSE(item->game_object().active_self());
}

INSTANTIATE_TEST_SUITE_P(Ids, NoJobItem, ::testing::Values(0, -2, 4, 9));

TEST_F(Steps, JobItemRunsItsCollectActionOnceAndTheLatestOnly) {
  int first = 0, second = 0;
  items[0]->ItemAddEvent([&] { ++first; });
  items[0]->ItemAddEvent([&] { ++second; });
  items[0]->OnCollectItem();
  items[0]->OnCollectItem();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(items[0]->call("OnCollectItem"));  // the pick-up reaches it by name
}

TEST_F(Steps, JobItemLookupFindsItemsByIdAndKeepsTheFirstOfTwins) {
  auto* lookup = GameObject::create("Lookup")->add_component<JobItemManager>();
  auto* twin = GameObject::create("Twin")->add_component<JobItem>();
  twin->Id = 101;
  lookup->jobItemList = {items[2], twin, items[1], items[0]};
  EXPECT_EQ(JobItemManager::Instance(), lookup);
  EXPECT_EQ(lookup->GetItemBuyID(100), items[0]);
  EXPECT_EQ(lookup->GetItemBuyID(102), items[2]);
  EXPECT_EQ(lookup->GetItemBuyID(7), nullptr);
  EXPECT_EQ(lookup->JobItemsDic.size(), 3u);
  EXPECT_EQ(lookup->jobItemList.front().get(), items[0]);  // sorted in place by id
  EXPECT_EQ(lookup->GetItemBuyID(101)->Id, 101);
}

// A level's final steal job brought through the queue: the panel waits for Next while
// the finished step stays current; its exit is not repeated frame after frame.
TEST_F(Steps, AFinalStealJobExitsOnceWhileTheSuccessPanelWaits) {
  JobMonoBase* first = Sale(1);
  first->IsQuestItem = true;
  first->SaleItemID = 100;
  Steal(2)->isFinallyJob = true;
  Sale(3);
  Start();
  hub->OnSaleItem(100);
  items[1]->OnCollectItem();
  Frames(5);
  EXPECT_TRUE(Shown(display->_SuccessPanel));
  EXPECT_EQ(display->NextButton->on_click.listener_count(), 1);
  EXPECT_EQ(engine::Prefs::get_int("Task1"), 1);
  EXPECT_TRUE(StealStepWaits());
  display->NextButton->click();
  EXPECT_EQ(JobTitle(), "job 1.3");
}

TEST_F(Steps, TheHubHidesEveryJobItemAndTheTargetPointOnItsFirstFrame) {
  Frames(1);
  for (JobItem* item : items) EXPECT_FALSE(item->game_object().active_self());
  EXPECT_FALSE(point->game_object().active_self());
}

// The move step: the target point shown at the job's place, the marker 1 unit above,
// and the exit on the first solid collider tagged "Player" that enters.
TEST_F(Steps, TargetPointCountsOnlyASolidColliderTaggedPlayer) {
  struct Case {
    const char* what;
    std::string tag;
    bool trigger;
    bool arrives;
  } cases[] = {
      {"a trigger tagged Player", "Player", true, false},
      {"a solid one tagged otherwise", "Usable", false, false},
      {"a solid one tagged Player", "Player", false, true},
  };
  Move();
  Sale();
  Start();
  EXPECT_TRUE(point->game_object().active_self());
  EXPECT_EQ(point->transform().position(), Vec3(0, 0, 30));
  EXPECT_EQ(display->_TargetPos, Vec3(0, 1, 30));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* walker = Walker(c.tag, c.trigger);
    walker->transform().set_position(Vec3(0, 0, 30));
    Frames(2);
    EXPECT_EQ(JobTitle(), c.arrives ? "job 1.3" : "job 1.2");
    engine::destroy(walker);
    Frames(1);
  }
  EXPECT_FALSE(point->game_object().active_self());
  EXPECT_FALSE(hub->isArriveTarget);
}

class PoliceSteps : public Steps {
 protected:
  // A police steal job, then `between` sale jobs, then a move job of `type`.
  void Queue(int between, PoliceEventType type) {
    Steal(1, true);
    for (int i = 0; i < between; ++i) {
      JobMonoBase* s = Sale(10 + i);
      s->IsQuestItem = true;
      s->SaleItemID = 100;
    }
    Move(type);
    Sale(3);
    Start();
    items[0]->OnCollectItem();
    Frames(1);
    for (int i = 0; i < between; ++i) hub->OnSaleItem(100);
  }
  void Arrive() {
    Walker("Player")->transform().set_position(Vec3(0, 0, 30));
    Frames(2);
  }
};

TEST_F(PoliceSteps, CountdownRunsOnTheMoveStepAndEndsWithReachingThePoint) {
  Queue(1, PoliceEventType::CountDonw);
  EXPECT_TRUE(hub->isCallPolice);
  EXPECT_TRUE(hub->isStartCountDown);
  EXPECT_TRUE(Shown(display->_CountDownTimeText));
  Frames(60);
  EXPECT_EQ(display->_CountDownTimeText->text(), "59");
  Arrive();
  EXPECT_EQ(JobTitle(), "job 1.3");
  EXPECT_FALSE(hub->isCallPolice);
  EXPECT_FALSE(hub->isStartCountDown);
  EXPECT_FALSE(Shown(display->_CountDownTimeText));
  EXPECT_EQ(display->_MaxTime, 60.0f);
  EXPECT_EQ(game_overs, 0);
}

TEST_F(PoliceSteps, ARunOutCountdownEndsTheGameOnceAndTheStepStillWaitsForThePoint) {
  Queue(0, PoliceEventType::CountDonw);
  game.run_for(59.9);
  EXPECT_EQ(game_overs, 0);
  game.run_for(0.2);
  EXPECT_EQ(game_overs, 1);
  EXPECT_FALSE(hub->isStartCountDown);
  EXPECT_FALSE(hub->isCallPolice);
  EXPECT_FALSE(Shown(display->_CountDownTimeText));
  EXPECT_FALSE(Shown(display->_JobDesriptionPanel));  // the game over hid the texts
  game.run_for(5);
  EXPECT_EQ(game_overs, 1);
  Arrive();
  EXPECT_EQ(display->_JobTitleText->text(), "job 1.3");
}

TEST_F(PoliceSteps, AMoveJobWithoutCountdownClearsTheFlagWhenItEnds) {
  Queue(0, PoliceEventType::None);
  EXPECT_TRUE(hub->isCallPolice);
  EXPECT_FALSE(hub->isStartCountDown);
  EXPECT_FALSE(Shown(display->_CountDownTimeText));
  Arrive();
  EXPECT_FALSE(hub->isCallPolice);
}

TEST_F(Steps, CountdownReads59AfterAFrameOf002AndEndsOnlyBelowZero) {
  Frames(1);
  game.app().time().set_fixed_frame(0.02);
  Frames(1);
  EXPECT_FALSE(display->CountDownTime());
  EXPECT_EQ(display->_CountDownTimeText->text(), "59");

  display->_MaxTime = 0.02f;
  Frames(1);
  EXPECT_FALSE(display->CountDownTime());
  EXPECT_EQ(display->_MaxTime, 0.0f);
  EXPECT_EQ(display->_CountDownTimeText->text(), "0");
  EXPECT_EQ(game_overs, 0);
  Frames(1);
  EXPECT_TRUE(display->CountDownTime());
  EXPECT_EQ(game_overs, 1);
  EXPECT_EQ(display->_CountDownTimeText->text(), "0");
  display->ResetCountDown();
  EXPECT_EQ(display->_MaxTime, 60.0f);
}

// --- sale goals ---------------------------------------------------------------------

class SaleSteps : public Steps {
 protected:
  JobMonoBase* Goal(int content, int item, int money, bool final = false) {
    JobMonoBase* job = Sale(content);
    job->IsQuestItem = item >= 0;
    job->SaleItemID = item;
    job->isEnoughMoney = money > 0;
    job->m_EnoughMoneyNum = money;
    job->isFinallyJob = final;
    return job;
  }
  void Sell(int id, int price) {
    level->totalMoney += price;
    hub->OnSaleItem(id);
  }
};

TEST_F(SaleSteps, TheItemGoalIgnoresOtherItemsAndTheMoneyGoalCountsAnySale) {
  Goal(1, 101, 0);
  Goal(2, -1, 1000);
  Goal(3, -1, 0);
  Start();
  Sell(100, 50);
  Sell(-1, 50);
  EXPECT_EQ(JobTitle(), "job 1.1");
  Sell(101, 50);
  EXPECT_EQ(JobTitle(), "job 1.2");
  EXPECT_FALSE(hub->isSaleQwestItem);
  level->totalMoney = 900;
  Sell(-1, 200);  // 900 to 1100: the goal of 1000 is met in this sale
  EXPECT_EQ(JobTitle(), "job 1.3");
  EXPECT_FALSE(hub->isSaleEnoughtMoney);
  EXPECT_EQ(hub->saleMoneyNum, 0);
}

TEST_F(SaleSteps, BothGoalsEndTheStepOnce) {
  Goal(1, 101, 100);
  Goal(2, -1, 0);
  Goal(3, -1, 0);
  Start();
  Sell(101, 500);
  EXPECT_EQ(JobTitle(), "job 1.2");
}

TEST_F(SaleSteps, ANextSaleStepWhoseMoneyIsMetEndsInTheSameSaleUnlessAPanelWaits) {
  Goal(1, 101, 0);
  Goal(2, -1, 200);
  Goal(3, -1, 300, true);
  Goal(4, -1, 50);
  Goal(5, -1, 0);
  Start();
  Sell(101, 500);  // the item goal, then the money goal of the step it brings
  EXPECT_EQ(JobTitle(), "job 1.3");
  Sell(-1, 0);  // 500 meets 300: a final job, so the panel holds the next one back
  EXPECT_TRUE(Shown(display->_SuccessPanel));
  EXPECT_EQ(PlayerEventManager::saleEvent().subscriber_count(), 0u);
  display->NextButton->click();
  EXPECT_EQ(JobTitle(), "job 1.4");
  Sell(-1, 0);
  EXPECT_EQ(JobTitle(), "job 1.5");
}

TEST_F(SaleSteps, ASaleWithNobodyWaitingDoesNothing) {
  Frames(1);
  hub->isSaleEnoughtMoney = true;
  int raised = 0;
  hub->OnSaleItem(5);
  PlayerEventManager::saleEvent().add(engine::Delegate<void()>(&raised, [&] { ++raised; }));
  hub->OnSaleItem(5);  // a money goal of 0 is met by any sale
  EXPECT_EQ(raised, 1);
  PlayerEventManager::saleEvent().clear();
}

}  // namespace
}  // namespace missiontest
