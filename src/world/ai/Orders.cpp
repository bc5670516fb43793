// The job queue's bookkeeping; the execution of the orders belongs to the citizen.
#include "world/ai/Orders.h"

void TOrderManager::ClearJobList() {
  MainGoal = asNone;
  Jobs.clear();
  AIResult = TAIResult{aoIdling, reSuccess};
}

TAIJob TOrderManager::NewEmptyJob() { return TAIJob{}; }

TAIJob TOrderManager::GetCurrentJob() const {
  const int id = GetCurrentJobID();
  return id < 0 ? NewEmptyJob() : Jobs[static_cast<size_t>(id)];
}

int TOrderManager::GetCurrentJobID() const {
  for (size_t i = 0; i < Jobs.size(); ++i)
    if (Jobs[i].Result.Result == reInProgress) return static_cast<int>(i);
  return -1;
}

void TOrderManager::AddJob(const TAIJob& job) {
  TAIJob copy = job;
  copy.Result = TAIResult{job.Order, reInProgress};
  Jobs.push_back(copy);
}
