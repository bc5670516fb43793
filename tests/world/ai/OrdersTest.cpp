// The job queue: the current job, insertion and deletion, and the state of the whole list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/ai/Orders.h"

namespace {

// Checks the queue that holds an NPC's jobs. Jobs stay in the list after they end, and the current
// one is the first still in progress, so setting its result is what moves the queue on. AddJob and
// InsertJob start a job afresh, whatever result it carried.
TAIJob Job(TAIOrder order, int16_t duration = -1) {
  TAIJob job = TOrderManager::NewEmptyJob();
  job.Order = order;
  job.Duration = duration;
  return job;
}

std::vector<TAIOrder> OrdersOf(const TOrderManager& q) {
  std::vector<TAIOrder> orders;
  for (const TAIJob& job : q.Jobs) orders.push_back(job.Order);
  return orders;
}

TEST(OrderManagerTest, BlankJobAndEmptyQueue) {
  const TOrderManager q;
  EXPECT_EQ(q.MainGoal, asNone);
  // An empty queue reports success, and no list counts as a list that is done.
  EXPECT_EQ(q.AIResult, (TAIResult{aoIdling, reSuccess}));
  EXPECT_EQ(q.GetCurrentJobID(), -1);
  EXPECT_TRUE(q.AllJobsDone());
  const TAIJob blank = q.GetCurrentJob();
  EXPECT_EQ(blank.Order, aoNoOrder);
  EXPECT_EQ(blank.NeededObj, 255);
  EXPECT_EQ(blank.Duration, -1);
  EXPECT_EQ(blank.Result, (TAIResult{aoNoOrder, reInProgress}));
  EXPECT_FALSE(blank.AllowScan || blank.Deposit);
}

TEST(OrderManagerTest, CurrentJobIsTheFirstInProgress) {
  TOrderManager q;
  TAIJob done = Job(aoWalking);
  done.Result = TAIResult{aoUse, reFailure};  // AddJob restarts whatever result it is given
  q.AddJob(done);
  q.AddJob(Job(aoIdling, 15));
  EXPECT_EQ(q.Jobs[0].Result, (TAIResult{aoWalking, reInProgress}));
  EXPECT_EQ(q.GetCurrentJobID(), 0);

  // Ending job 0 makes job 1 current without removing anything.
  q.SetCurrentJobStatus(TAIResult{aoWalking, reSuccess});
  EXPECT_EQ(q.GetCurrentJobID(), 1);
  EXPECT_EQ(q.GetCurrentJob().Duration, 15);
  EXPECT_FALSE(q.AllJobsDone());

  // Pending lies between the two: not current, yet not finished.
  q.Jobs[1].Result.Result = rePending;
  EXPECT_EQ(q.GetCurrentJobID(), -1) << "a pending job is not in progress";
  EXPECT_FALSE(q.AllJobsDone()) << "but the list is not done";
  q.SetCurrentJobStatus(TAIResult{aoIdling, reAborted});
  EXPECT_EQ(q.Jobs[1].Result.Result, rePending) << "nothing is in progress to set";
}

// An index must name an existing job. Inserting at 3 into three jobs is refused, so adding at the
// end is left to AddJob.
TEST(OrderManagerTest, InsertAndDelete) {
  const struct {
    int id;
    bool inserted;
    std::vector<TAIOrder> after;
  } cases[] = {
      {1, true, {aoWalking, aoFight, aoUse, aoIdling}},
      {0, true, {aoFight, aoWalking, aoUse, aoIdling}},
      {2, true, {aoWalking, aoUse, aoFight, aoIdling}},
      {3, false, {aoWalking, aoUse, aoIdling}},
      {-1, false, {aoWalking, aoUse, aoIdling}},
  };
  for (const auto& c : cases) {
    TOrderManager q;
    for (TAIOrder order : {aoWalking, aoUse, aoIdling}) q.AddJob(Job(order));
    q.Jobs[0].Result.Result = reSuccess;
    TAIJob fight = Job(aoFight);
    // A failed result, to show that insertion resets it.
    fight.Result.Result = reFailure;
    EXPECT_EQ(q.InsertJob(fight, c.id), c.inserted) << "at " << c.id;
    EXPECT_EQ(OrdersOf(q), c.after) << "at " << c.id;
    // For the refused ids -1 and 3 the index below would be out of range.
    if (c.inserted) {
      EXPECT_EQ(q.Jobs[static_cast<size_t>(c.id)].Result, (TAIResult{aoFight, reInProgress})) << "at " << c.id;
    }
  }

  TOrderManager q;
  for (TAIOrder order : {aoWalking, aoUse, aoIdling}) q.AddJob(Job(order));
  EXPECT_FALSE(q.DeleteJob(3));
  EXPECT_FALSE(q.DeleteJob(-1));
  // Removing the middle job moves aoIdling down to index 1.
  EXPECT_TRUE(q.DeleteJob(1));
  EXPECT_EQ(OrdersOf(q), (std::vector<TAIOrder>{aoWalking, aoIdling}));
  EXPECT_TRUE(q.DeleteJob(0));
  EXPECT_EQ(OrdersOf(q), (std::vector<TAIOrder>{aoIdling}));

  // Set away from the defaults first, so that the checks below prove the reset.
  q.MainGoal = asHungry;
  q.AIResult = TAIResult{aoUse, reFailure};
  q.ClearJobList();
  EXPECT_EQ(q.MainGoal, asNone);
  EXPECT_TRUE(q.Jobs.empty());
  EXPECT_EQ(q.AIResult, (TAIResult{aoIdling, reSuccess}));
}

}  // namespace
