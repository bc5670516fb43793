// The job queue of a citizen: one record per concrete order with its target and outcome.
#pragma once

#include <cstdint>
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
  // Appends a copy whose result is (its order, in progress).
  void AddJob(const TAIJob& job);
};
