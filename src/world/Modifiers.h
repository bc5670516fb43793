// A creature's active effects and the sum of everything that acts on it this turn.
#pragma once

#include <vector>

#include "content/Items.h"
#include "content/Types.h"
#include "world/Cells.h"

struct TDatabase;

class TModifiers {
 public:
  explicit TModifiers(TDatabase* data = nullptr) : DB(data) {}

  TDatabase* DB = nullptr;
  TItemEffect Total{};
  pCreature MySelf;  // the owner's cell; not owned
  std::vector<TUnderEffect> List;

  // One turn of the active list, then the recomputation of Total; both come with the effect rules.
  void DoTurn();
};
