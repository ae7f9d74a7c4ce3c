// The three kinds of mission step: steal a job item, move to a target point (perhaps
// against the police countdown), sell a job item or reach a money goal.
#pragma once

#include <functional>

#include "missions/BaseGuideBehaviour.h"

class GuideBehaviourSteal : public BaseGuideBehaviour {
 public:
  GuideBehaviourSteal(GuideManager* guideManager, JobMonoBase* job, Action updateUI, Action groupInit = {},
                      Action groupEnd = {});

  bool isStealOver = false;
  Action m_UpdateUIEvent;

  void EnterLogic() override;
  void ExitLogic() override;
  void UpdateBehaviour() override;
  void Unsubscribe() override;
  void OnStealItem();
};

class GuideBehaviourMove : public BaseGuideBehaviour {
 public:
  using Check = std::function<bool(JobMonoBase*)>;
  GuideBehaviourMove(GuideManager* guideManager, JobMonoBase* job, Check checkArrive, Check checkPoliceOver,
                     Action updateUI, Action groupInit = {}, Action groupEnd = {});

  bool isStartArrive = false;
  Check m_CheckPlayerArrive;
  Check m_CheckPoliceOverEvent;
  Action m_UpdateUIEvent;

  void EnterLogic() override;
  void ExitLogic() override;
  void UpdateBehaviour() override;
};

class GuideBehaviourSale : public BaseGuideBehaviour {
 public:
  using BaseGuideBehaviour::BaseGuideBehaviour;

  void EnterLogic() override;
  void ExitLogic() override;
  void UpdateBehaviour() override {}
  void Unsubscribe() override;
  void SaleJobOver();
};
