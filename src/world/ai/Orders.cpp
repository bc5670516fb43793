// The job queue's bookkeeping; the execution of the orders belongs to the citizen.
#include "world/ai/Orders.h"

#include <algorithm>

// Keeps a citizen's jobs in one vector and finds the current one by scanning for the first result
// in progress, so no index is stored that inserts or deletes could leave stale. Jobs enter already
// in progress and wait behind earlier ones. Once SetCurrentJobStatus gives job 0 an ended result,
// GetCurrentJobID returns 1.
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

TAIOrder TOrderManager::GetCurrentOrder() const {
  const int id = GetCurrentJobID();
  return id < 0 ? aoNoOrder : Jobs[static_cast<size_t>(id)].Order;
}

int TOrderManager::GetCurrentJobID() const {
  for (size_t i = 0; i < Jobs.size(); ++i)
    if (Jobs[i].Result.Result == reInProgress) return static_cast<int>(i);
  return -1;
}

bool TOrderManager::AllJobsDone() const {
  return std::none_of(Jobs.begin(), Jobs.end(), [](const TAIJob& job) {
    return job.Result.Result == reInProgress || job.Result.Result == rePending;
  });
}

void TOrderManager::SetCurrentJobStatus(TAIResult res) {
  const int id = GetCurrentJobID();
  if (id >= 0) Jobs[static_cast<size_t>(id)].Result = res;
}

void TOrderManager::AddJob(const TAIJob& job) {
  TAIJob copy = job;
  copy.Result = TAIResult{job.Order, reInProgress};
  Jobs.push_back(copy);
}

bool TOrderManager::InsertJob(const TAIJob& job, int id) {
  // An id equal to the size is refused, so an empty queue takes no insert. Inserting at the
  // current job's id makes the new job current and the old one resumes afterwards.
  if (id < 0 || static_cast<size_t>(id) >= Jobs.size()) return false;
  TAIJob copy = job;
  copy.Result = TAIResult{job.Order, reInProgress};
  Jobs.insert(Jobs.begin() + id, copy);
  return true;
}

bool TOrderManager::DeleteJob(int id) {
  if (id < 0 || static_cast<size_t>(id) >= Jobs.size()) return false;
  Jobs.erase(Jobs.begin() + id);
  return true;
}
