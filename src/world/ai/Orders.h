// The job queue of a citizen: one record per concrete order with its target and outcome.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "content/Types.h"
#include "world/Cells.h"

// The outcome of a job or of a queue's turn.
struct TAIResult {
  TAIOrder Order = aoNoOrder;
  TAIResultType Result = reInProgress;
  bool operator==(const TAIResult&) const = default;
};

// One job, copied by value.
struct TAIJob {
  TAIOrder Order = aoNoOrder;
  pMap DestMap = nullptr;
  TPos DestPos;
  uint8_t NeededObj = 255;  // TItemUsage; 255 = none or any
  pCreature DestPeople;
  pActivator DestObject;
  pZone DestZone = nullptr;
  int16_t Duration = -1;  // -1 where the order does not count
  TAIResult Result;
  bool AllowScan = false;
  bool Deposit = false;
};

// A job list or a job turn that cannot go on: an empty neighbour list, a missing home or headquarters, a
// target of the wrong kind. The NPC turn's guard catches it, empties the queue and chooses afresh.
class TAIError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The current job is the first whose result is still in progress; the jobs before it have ended.
class TOrderManager {
 public:
  TOrderManager() { ClearJobList(); }

  TAIState MainGoal = asNone;
  std::vector<TAIJob> Jobs;
  TAIResult AIResult;

  void ClearJobList();
  // Order 255, no targets, Duration -1, result (255, in progress).
  static TAIJob NewEmptyJob();
  // A copy of the current job; the blank job when none is in progress, also for an empty queue.
  TAIJob GetCurrentJob() const;
  // -1 when no job is in progress.
  int GetCurrentJobID() const;
  // The current job's order without copying the job: aoNoOrder when none is in progress.
  TAIOrder GetCurrentOrder() const;
  // The queue is empty or no job is in progress or pending.
  [[nodiscard]] bool AllJobsDone() const;
  // Nothing when no job is in progress.
  void SetCurrentJobStatus(TAIResult res);
  // Appends a copy whose result is (its order, in progress).
  void AddJob(const TAIJob& job);
  // Puts such a copy at place id, the jobs from id on moving one place later; False, with nothing changed,
  // unless 0 <= id < the job count.
  [[nodiscard]] bool InsertJob(const TAIJob& job, int id);
  // False out of range.
  [[nodiscard]] bool DeleteJob(int id);
};
