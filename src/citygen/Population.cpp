// Population: one person per housing bed with a role by game mode, the shuffle, and the jobs recruited from
// the office workers.
#include <string>
#include <utility>

#include "base/Random.h"
#include "citygen/Buildings.h"
#include "citygen/Population.h"
#include "content/Database.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Activator.h"

namespace {

// Fills the city with people, then hands some of them special jobs. PopulateWorld counts the beds
// in housing buildings, creates one citizen per bed with a template for a randomly drawn role,
// shuffles People, and then turns office workers into shopkeepers, couriers, factory workers and
// street sweepers. In zombie mode it finally overwrites random people with zombie templates. The
// job steps search People for jtOfficeWorker, so they must follow the creation step, and each one
// works with whoever the step before it left over.
TJobType ShopkeeperJob(uint8_t category) {
  switch (category) {
    case ztWeaponShop: return jtArmsDealer;
    case ztMiscShop: return jtTrader;
    case ztFoodShop: return jtGrocer;
    case ztHospital: return jtDoctor;
    default: return jtAny;
  }
}

}  // namespace

// Both shares are upper bounds on the same draw, not separate percentages. Police mode with gangs
// gives copPct 25 and gangPct 37: r 0 to 24 is a cop, 25 to 36 a gang member, 37 and up an office
// worker. A bound of -1 switches its role off.
TRoleShares RoleShares(TGameMode mode, bool allowGangs) {
  TRoleShares shares;
  shares.copPct = mode == gmPolice ? 25 : mode == gmGangWar ? -1 : 12;
  shares.gangPct = allowGangs ? shares.copPct + 12 : -1;
  // Gang war ignores allowGangs: r 0 to 39 is a gang member, the rest are office workers, and
  // copPct -1 leaves no cops.
  if (mode == gmGangWar) shares.gangPct = 40;
  return shares;
}

TResidentRole RoleFor(int r, TRoleShares shares) {
  // The cop test must come first. With gangs off gangPct is -1, so the next test accepts any r and
  // would swallow the cops.
  if (r < shares.copPct) return rrCop;
  if (r >= shares.gangPct) return rrOfficeWorker;
  return rrGang;
}

void TWorld::ShufflePopulation(TCreatureList& mylist) {
  const int32_t n = static_cast<int32_t>(mylist.size());
  // One person has no second entry to swap with: the redraw of b would never end.
  if (n < 2) return;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t a = Random(n);
    int32_t b = Random(n);
    while (b == a) b = Random(n);
    std::swap(mylist[static_cast<size_t>(a)], mylist[static_cast<size_t>(b)]);
  }
}

void TWorld::PopulateWorld(pWorld World) {
  const int W = Settings.CityWidth;
  const int H = Settings.CityHeight;
  const TRoleShares shares = RoleShares(Settings.GameMode, Settings.AllowGangs);

  const auto forEachBuilding = [this, W, H](auto visit) {
    for (int x = 0; x < W; ++x) {
      for (int y = 0; y < H; ++y) {
        const pMap sector = SectorMap(x, y);
        if (!sector) continue;
        for (const PBuildingAncestor& cell : TBuildingList(sector->Buildings))
          if (auto* building = dynamic_cast<TBuilding*>(Deref(cell))) visit(sector, cell, *building);
      }
    }
  };

  // This pass uses the same housing filter as the creation pass below, so the gauge maximum equals
  // the number of AddPosition calls.
  int32_t beds = 0;
  forEachBuilding([&beds](pMap, const PBuildingAncestor&, TBuilding& building) {
    if (building.Category == ztHousing) beds += static_cast<int32_t>(building.GetActivatorList(atSleep).size());
  });
  DebugProg->SetMax(beds);
  DebugProg->SetPosition(0);

  int made = 0;
  forEachBuilding([&](pMap sector, const PBuildingAncestor& cell, TBuilding& building) {
    if (building.Category != ztHousing) return;
    for (const pActivator& bed : building.GetActivatorList(atSleep)) {
      const TPos pos = GetRandomPosRND(sector);
      const int32_t sprite = Random(12);
      const pCreature person = BuildNPC(World, sprite, pos, sector);
      building.PeopleClaim(person);
      TCitizen& c = *person->Get();
      c.HomeBuilding = cell;
      c.HomeMap = sector;
      c.HomeZone = bed->Get()->CurrentZone();
      DebugProg->AddPosition(1);
      const int32_t r = Random(101);
      const TNPCDef* def = nullptr;
      switch (RoleFor(r, shares)) {
        case rrCop: def = GetRandomNpcDefOfJob(*DB, jtCop); break;
        case rrOfficeWorker: def = GetRandomNpcDefOfJobAndFaction(*DB, jtOfficeWorker, "civilian"); break;
        default: def = GetRandomNpcDefOfFaction(*DB, "gang"); break;
      }
      c.ApplyDefinition(def);
      if (++made % 10 == 0) {
        DebugOut->ReplaceLastLine("- NPC Count : " + std::to_string(made));
        DebugProg->Repaint();
      }
    }
  });

  // The shop step takes the first suitable person in list order; unshuffled, that order would
  // follow the sectors and beds of the creation pass.
  ShufflePopulation(People);
  DebugOut->AddLine("- Applying Jobs");

  int shops = 0;
  int factories = 0;
  forEachBuilding([&](pMap sector, const PBuildingAncestor&, TBuilding& building) {
    if (building.Category == ztFactory) ++factories;
    const TJobType job = ShopkeeperJob(building.Category);
    if (job == jtAny) return;
    // Counted even when no office worker is found for the shop, since the courier quota depends on
    // shops, not on staffed shops.
    ++shops;
    for (const pCreature& person : People) {
      TCitizen* c = Deref(person);
      if (!c || c->Job != jtOfficeWorker || c->GetDistanceTo(sector) >= 2) continue;
      c->ApplyDefinition(GetRandomNpcDefOfJobAndFaction(*DB, job, "civilian"));
      building.PeopleClaim(person);
      c->WorkZone = building.BaseZone;
      break;
    }
  });

  // Counted after the shops took their staff. The number ends recruit's loop: a miss there only
  // draws again, so without it an empty pool would loop forever.
  int officeWorkers = 0;
  for (const pCreature& person : People)
    if (const TCitizen* c = Deref(person); c && c->Job == jtOfficeWorker) ++officeWorkers;
  // Each hit turns an office worker into the job; with none left, or no template to turn them, it stops.
  const auto recruit = [&](int wanted, TJobType job) {
    while (wanted >= 1 && officeWorkers > 0) {
      const int32_t i = Random(static_cast<int32_t>(People.size()));
      TCitizen* c = Deref(People[static_cast<size_t>(i)]);
      if (!c || c->Job != jtOfficeWorker) continue;
      c->ApplyDefinition(GetRandomNpcDefOfJobAndFaction(*DB, job, "civilian"));
      if (c->Job == jtOfficeWorker) {
        DebugMsg("- No template turns an office worker into job " + std::to_string(job));
        return;
      }
      --officeWorkers;
      --wanted;
    }
  };
  // Integer division rounds down: 3 shops ask for 4 couriers, 3 factories for 7 workers, a 10 by
  // 10 city for 66 sweepers. Earlier calls get first pick of the pool.
  recruit(shops * 3 / 2, jtCourier);
  recruit(factories * 5 / 2, jtFactoryWorker);
  recruit(W * H * 2 / 3, jtStreetSweeper);

  if (Settings.GameMode == gmZombie) {
    // A 10 by 10 city makes 7 attempts. The same person can be drawn twice, so fewer zombies may
    // result.
    const int times = (W + H) / 4 + 2;
    for (int k = 0; k < times; ++k) {
      const TNPCDef* zombie = GetRandomNpcDefOfJob(*DB, jtZombie);
      const int32_t i = Random(static_cast<int32_t>(People.size()));
      if (People.empty()) continue;
      if (TCitizen* c = Deref(People[static_cast<size_t>(i)])) c->ApplyDefinition(zombie);
    }
  }
}
