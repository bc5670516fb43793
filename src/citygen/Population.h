// Population: the role a resident gets by game mode.
#pragma once

#include "content/Types.h"

// Residents drawing r (0..100) below copPct are cops; from gangPct on office workers; between, gang members.
struct TRoleShares {
  int copPct = 12;
  int gangPct = 24;
};

enum TResidentRole : uint8_t { rrCop, rrGang, rrOfficeWorker };

[[nodiscard]] TRoleShares RoleShares(TGameMode mode, bool allowGangs);
[[nodiscard]] TResidentRole RoleFor(int r, TRoleShares shares);
