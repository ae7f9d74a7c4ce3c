// The mission director: the queue in hierarchy order, the walk over completed levels,
// moving on, the level keys, the success panel and the job text table.
#include "missions/missions_fixture.h"

#include "missions/GuideBehaviours.h"

namespace missiontest {
namespace {

using engine::Prefs;

class Director : public MissionScene {
 protected:
  // A sale job that a sale of `id` completes.
  JobMonoBase* SaleJob(int level_index, int content, int id, bool final = false) {
    JobMonoBase* job = Job(level_index, StealJobType::Sale, content);
    job->IsQuestItem = true;
    job->SaleItemID = id;
    job->isFinallyJob = final;
    return job;
  }
  void Sell(int id) { hub->OnSaleItem(id); }
};

TEST_F(Director, QueueTakesActiveJobsAnObjectBeforeItsChildren) {
  JobMonoBase* root_job = quests->add_component<JobMonoBase>();
  JobMonoBase* a = Job(1, StealJobType::Sale, 1);
  JobMonoBase* a_child = Job(1, StealJobType::Sale, 2, &a->game_object());
  JobMonoBase* b = Job(1, StealJobType::Sale, 3);
  JobMonoBase* off = Job(1, StealJobType::Sale, 4);
  off->game_object().set_active(false);
  JobMonoBase* odd = Job(1, static_cast<StealJobType>(7), 5);
  Frames(1);

  std::vector<JobMonoBase*> found;
  for (auto& h : director->jobMonoBaseArray) found.push_back(h.get());
  EXPECT_EQ(found, (std::vector<JobMonoBase*>{root_job, a, a_child, b, odd}));
  // The job of an unknown kind makes no step.
  ASSERT_EQ(director->behavioursQuene.size(), 4u);
  EXPECT_EQ(director->behavioursQuene.back()->currentJob.get(), b);
}

TEST_F(Director, StartSkipsTheStepsOfCompletedLevelsOnly) {
  Prefs::set_int("Task1", 1);
  Prefs::set_int("Task2", 0);
  SaleJob(1, 1, 100);
  SaleJob(1, 2, 101, true);
  JobMonoBase* second = SaleJob(2, 1, 102);
  SaleJob(2, 2, 103, true);
  Start();

  ASSERT_NE(director->currentBehaviour, nullptr);
  EXPECT_EQ(director->currentBehaviour->currentJob.get(), second);
  EXPECT_EQ(director->behavioursQuene.size(), 2u);
  EXPECT_EQ(JobTitle(), "job 2.1");
  EXPECT_EQ(director->m_Character.get(), player);

  // Entered by the start, its completion moves on at once: no success panel.
  Sell(102);
  EXPECT_EQ(JobTitle(), "job 2.2");
  EXPECT_FALSE(Shown(display->_SuccessPanel));
}

TEST_F(Director, EveryLevelCompletedEntersNothing) {
  Prefs::set_int("Task1", 1);
  SaleJob(1, 1, 100);
  Job(1, StealJobType::Steal, 2)->JobItemID = 1;
  Start();
  EXPECT_EQ(director->currentBehaviour, nullptr);
  EXPECT_TRUE(director->behavioursQuene.empty());
  EXPECT_FALSE(Shown(display->_JobDesriptionPanel));
  EXPECT_FALSE(Shown(display->_TargetIcon));
  EXPECT_FALSE(Shown(display->_SuccessPanel));
  EXPECT_FALSE(items[0]->game_object().active_self());
}

TEST_F(Director, StartBeforeTheFirstFrameFindsAnEmptyQueue) {
  SaleJob(1, 1, 100);
  director->StartQwest(player);
  EXPECT_EQ(director->currentBehaviour, nullptr);
  Frames(1);
  EXPECT_EQ(director->behavioursQuene.size(), 1u);
}

TEST_F(Director, FinalJobWritesItsLevelAndTheFirstEnteredNeverBringsThePanel) {
  SaleJob(1, 1, 100, true);
  SaleJob(2, 1, 101, true);
  SaleJob(3, 1, 102);
  Start();

  Sell(100);  // the start's step: final, but straight on
  EXPECT_EQ(Prefs::get_int("Task1"), 1);
  EXPECT_FALSE(Shown(display->_SuccessPanel));
  EXPECT_EQ(JobTitle(), "job 2.1");

  Sell(101);  // final, entered through the queue: the panel waits for Next
  EXPECT_EQ(Prefs::get_int("Task2"), 1);
  EXPECT_TRUE(Shown(display->_SuccessPanel));
  EXPECT_EQ(engine::time_scale(), 0.0f);
  EXPECT_EQ(director->currentBehaviour->currentJob->LevelIndex, 2);
  Frames(3);
  EXPECT_EQ(director->currentBehaviour->currentJob->LevelIndex, 2);

  EXPECT_TRUE(display->NextButton->click());
  EXPECT_EQ(engine::time_scale(), 1.0f);
  EXPECT_FALSE(Shown(display->_SuccessPanel));
  EXPECT_EQ(JobTitle(), "job 3.1");
  EXPECT_EQ(display->NextButton->on_click.listener_count(), 0);
  // A second press finds nothing to start.
  display->NextButton->click();
  EXPECT_EQ(director->currentBehaviour->currentJob->LevelIndex, 3);

  Sell(102);
  EXPECT_EQ(Prefs::get_int("Task3"), 0);
  EXPECT_EQ(director->currentBehaviour, nullptr);
  EXPECT_TRUE(director->behavioursQuene.empty());
}

TEST_F(Director, HidingTheTextsHidesTheSuccessPanelButTimeWaitsForNext) {
  SaleJob(1, 1, 100);
  SaleJob(1, 2, 101, true);
  SaleJob(2, 1, 102);
  Start();
  Sell(100);
  Sell(101);
  ASSERT_TRUE(Shown(display->_SuccessPanel));
  display->HideHintText();
  EXPECT_FALSE(Shown(display->_SuccessPanel));
  Frames(2);
  EXPECT_EQ(engine::time_scale(), 0.0f);
  EXPECT_EQ(director->currentBehaviour->currentJob->LevelContentID, 2);
}

// Every job's exit writes its level's key: a completed level whose steps run again
// after an unfinished level's drops back to 0 at its first job, and its last job writes
// 1 again.
TEST_F(Director, AJobThatIsNotItsLevelsLastPutsACompletedLevelBackTo0) {
  Prefs::set_int("Task1", 1);
  SaleJob(2, 1, 100);
  SaleJob(1, 1, 101);
  SaleJob(1, 2, 102, true);
  Start();
  Sell(100);
  EXPECT_EQ(Prefs::get_int("Task2"), 0);
  EXPECT_EQ(JobTitle(), "job 1.1");
  Sell(101);
  EXPECT_EQ(Prefs::get_int("Task1"), 0);
  EXPECT_EQ(JobTitle(), "job 1.2");
  Sell(102);
  EXPECT_EQ(Prefs::get_int("Task1"), 1);
}

TEST_F(Director, JobTextsKeepTheFirstOfTwinEntriesAndAMissingOneIsEmpty) {
  texts->StealContentList = {{1, 1, "first"}, {1, 1, "second"}, {1, 2, "other"}, {2, 1, "level two"}};
  JobMonoBase* job = Job(1, StealJobType::Sale, 1);
  EXPECT_EQ(director->GetJobContent(job), "first");
  job->LevelContentID = 2;
  EXPECT_EQ(director->GetJobContent(job), "other");
  job->LevelIndex = 2;
  job->LevelContentID = 1;
  EXPECT_EQ(director->GetJobContent(job), "level two");
  job->LevelContentID = 9;
  EXPECT_EQ(director->GetJobContent(job), "");
  director->jobContentData.reset();
  director->QuestContentArray.clear();
  EXPECT_EQ(director->GetJobContent(job), "");
}

// The mission events outlive the scene; a step still waiting when the director goes
// must not be reached by a later take or sale.
TEST_F(Director, AWaitingStealStepLetsGoWhenTheDirectorGoes) {
  Job(1, StealJobType::Steal, 1)->JobItemID = 1;
  Start();
  ASSERT_EQ(PlayerEventManager::stealEvent().subscriber_count(), 1u);
  engine::destroy(&director->game_object());
  Frames(1);
  EXPECT_EQ(PlayerEventManager::stealEvent().subscriber_count(), 0u);
  items[0]->OnCollectItem();
  Frames(1);
}

TEST_F(Director, AWaitingSaleStepLetsGoWhenTheDirectorGoes) {
  SaleJob(1, 1, 100);
  Start();
  ASSERT_EQ(PlayerEventManager::saleEvent().subscriber_count(), 1u);
  engine::destroy(&director->game_object());
  Frames(1);
  EXPECT_EQ(PlayerEventManager::saleEvent().subscriber_count(), 0u);
  hub->OnSaleItem(100);
}

}  // namespace
}  // namespace missiontest
