// Death, loot and respawn: the dead NPC's turn.
#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <string>

#include "base/Random.h"
#include "content/Database.h"
#include "content/Templates.h"
#include "content/WorldRecords.h"
#include "world/Building.h"
#include "world/Map.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Activator.h"

namespace {

constexpr int16_t kNeverRevives = -2;
constexpr int16_t kNotProcessed = -1;
constexpr int kLootTurns = 300;
constexpr int kMoneySprite = 4;
constexpr int kLootFallbackSprite = 7;  // the dropped-items picture
constexpr int kMaxPile = 32767;         // a pile's quantity is 16 bits

bool HoldsObject(const TMap& map, TPos pos) {
  const TNode* node = map.NodeAt(pos.X, pos.Y);
  return node && ObjectOn(*node) != nullptr;
}

// The revived NPC stands on a random free outdoor tile of the map; False, leaving it where it lies, when
// the map has none to give.
bool MoveToRandomTile(TCitizen& c, pMap map) {
  if (!map) return false;
  const TPos pos = c.World->GetRandomPosRND(map);
  if (!map->OnMap(pos.X, pos.Y)) return false;
  static_cast<void>(c.ForcePosition(map, pos));
  return true;
}

// No definition (or no faction to belong to): the NPC stays dead for good.
void StayDead(TCitizen& c) {
  c.DebugMsg("No definition respawning NPC -> Killed");
  c.fAlive = false;
  c.RespawnDelay = kNeverRevives;
}

// The position search found no tile: dead again, to try the revival once more on the next turn.
void RetryNextTurn(TCitizen& c) {
  c.fAlive = false;
  c.RespawnDelay = 1;
}

PNPCDef FirstDefinition(const TDatabase& db, std::initializer_list<std::pair<TJobType, std::string_view>> tries) {
  for (const auto& [job, faction] : tries) {
    if (const PNPCDef def = GetRandomNpcDefOfJobAndFaction(db, job, faction)) return def;
  }
  return nullptr;
}

// Back to life by the first rule that applies; RespawnDelay is -1 afterwards unless the NPC stays dead.
void Revive(TCitizen& c) {
  const TDatabase& db = *c.World->DB;
  if (c.KillerJob == jtZombie) {
    const int32_t pick = Random(3);
    const PNPCDef def = pick == 1 ? GetRandomNpcDefOfJob(db, jtZombie) : FindNpcDef(db, "Zombie");
    if (!def) return StayDead(c);
    c.Equipped = -1;
    c.fAlive = true;
    c.fAttacker = {};
    c.ApplyDefinition(def);
    c.fHealth = static_cast<int16_t>(c.CalcMaxHealth());
    if (TBuildingAncestor* home = Deref(c.HomeBuilding)) home->PeopleUnclaim(c.MySelf);
    c.HomeBuilding = {};
    c.MyActivators.clear();
  } else if (c.World->Settings.GameMode == gmPolice) {
    const PNPCDef def = GetRandomNpcDefOfJob(db, jtCop);
    if (!def) return StayDead(c);
    c.fAlive = true;
    c.fAttacker = {};
    c.ApplyDefinition(def);
    c.fHealth = static_cast<int16_t>(c.CalcMaxHealth());
    const int32_t x = Random(c.World->Settings.CityWidth);
    const int32_t y = Random(c.World->Settings.CityHeight);
    if (!MoveToRandomTile(c, c.World->SectorMap(x, y))) return RetryNextTurn(c);
  } else {
    PNPCDef def = GetRandomNpcDefOfJob(db, c.Job);
    TLocalFaction* keep = c.FactionPtr;
    TLocalFaction* home = c.HomeMap ? c.HomeMap->FactionPtr : nullptr;
    // The rules read both faction records; an NPC without one has nothing to come back as.
    if (!keep || !home) return StayDead(c);
    bool switched = false;
    if (!home->Legal && !keep->Legal && home != keep) {
      // A gang member living in another gang's sector joins that gang.
      keep = home;
      def = FirstDefinition(db, {{c.Job, c.FactionID.str()}, {c.Job, "gang"}, {jtThug, "gang"}});
      switched = true;
    }
    if (!switched && c.FactionID == "civilian" && !home->IgnoreWarfare && !home->Legal) {
      const int32_t join = Random(3);
      if (join == 1) {
        // A civilian joins the gang holding its sector; its old job waits for a return to civilian life.
        const TJobType before = c.Job;
        keep = home;
        def = FirstDefinition(db, {{c.Job, home->ID.str()}, {jtThug, home->ID.str()}, {jtThug, "gang"}});
        c.fSavedJob = before;
        switched = true;
      }
    }
    if (!switched && !keep->IgnoreWarfare && home->ID == "civilian" && !keep->Legal) {
      const int32_t leave = Random(2);
      if (leave == 1) {
        if (c.fSavedJob == jtUnemployed) c.fSavedJob = jtOfficeWorker;
        def = GetRandomNpcDefOfJobAndFaction(db, c.fSavedJob, "civilian");
        keep = home;
      }
    }
    if (!def) return StayDead(c);
    c.fAlive = true;
    c.fAttacker = {};
    c.ApplyDefinition(def);
    c.FactionPtr = keep;
    c.FactionID = keep->ID.str();
    c.fHealth = static_cast<int16_t>(c.CalcMaxHealth());
    if (!MoveToRandomTile(c, c.HomeMap)) return RetryNextTurn(c);
  }
  c.RespawnDelay = kNotProcessed;
}

}  // namespace

pActivator TCitizen::DropLoot() {
  if (!Inventory || Inventory->IsEmpty() || !CurrentMap || !World) return {};
  TPos tile = Position;
  if (HoldsObject(*CurrentMap, tile)) {
    bool found = false;
    for (const TPos& next : AdjacentNodes(Position, CurrentMap)) {
      if (!HoldsObject(*CurrentMap, next)) {
        tile = next;
        found = true;
        break;
      }
    }
    if (!found) return {};
  }
  const pActivator cell = World->BuildActivator(atContainer, tile, CurrentMap);
  auto* loot = ObjectAs<TContainer>(Deref(cell));
  if (!loot) return {};
  loot->fBlock = false;
  loot->fBlockView = false;
  loot->fLocked = false;
  loot->LockStrength = 0;
  loot->Security = 0;
  loot->fDestructible = false;
  loot->fDestroyed = false;
  loot->SetTTL(kLootTurns);
  TFurniture furniture;
  if (World->DB && FindFurniture(*World->DB, "Loot", furniture)) {
    loot->Name = furniture.Name;
    loot->SpriteID = furniture.SpriteIDs.empty() ? kLootFallbackSprite : furniture.SpriteIDs.front();
  } else {
    // Content without the "Loot" template still gets a container the player can find.
    loot->Name = "Loot";
    loot->SpriteID = kLootFallbackSprite;
  }
  std::vector<TInventorySlot> copied;
  for (const TInventorySlot& slot : Inventory->List) {
    const TWeapon* weapon = slot.Weapon();
    if (weapon && weapon->Innate) continue;
    copied.push_back(slot);
  }
  auto stock = std::make_shared<TInventory>(World->DB.get(), static_cast<int>(copied.size()));
  stock->List = std::move(copied);
  loot->ItemList = std::move(stock);
  loot->Category = mtAll;
  loot->SetLoot(true);
  fLooted = true;
  return cell;
}

void TCitizen::DeadTurn() {
  if (!World) return;
  const bool infected = Modifiers.Total.Infection;
  if (RespawnDelay == kNotProcessed) {
    if (Money > 0) {
      pActivator pile;
      if (CurrentMap) {
        pile = World->BuildActivator(atItem, Position, CurrentMap);
        if (!Deref(pile)) {
          const TPath free = AdjacentNodes(Position, CurrentMap);
          if (!free.empty()) {
            const int32_t pick = Random(static_cast<int32_t>(free.size()));
            pile = World->BuildActivator(atItem, free[static_cast<size_t>(pick)], CurrentMap);
          }
        }
      } else {
        DebugMsg("Death - AdjacentNode Error");
      }
      if (auto* drop = ObjectAs<TItemDrop>(Deref(pile))) {
        const int amount = std::min(Money, kMaxPile);
        drop->ItemRef = TInventorySlot{};
        drop->ItemRef.Category = itMoney;
        drop->ItemRef.Quantity = static_cast<int16_t>(amount);
        drop->SpriteID = kMoneySprite;
        drop->Name = std::to_string(amount) + " dollars";
        drop->fDestructible = false;
        drop->fDestroyed = false;
      }
      Money = 0;
    }
    static_cast<void>(DropLoot());
    KillerJob = jtUnemployed;
    if (const TCitizen* killer = Deref(fAttacker); killer && IsCreatureAlive(fAttacker)) KillerJob = killer->Job;
    const TGameMode mode = World->Settings.GameMode;
    if (!World->Settings.AllowRespawn && mode == gmStandard) {
      RespawnDelay = kNeverRevives;
    } else if (mode == gmPolice) {
      RespawnDelay = 25;
    } else if (Job == jtZombie) {
      RespawnDelay = kNeverRevives;
    } else {
      RespawnDelay = 500;
    }
    if (KillerJob == jtZombie || infected) {
      RespawnDelay = 1;
      KillerJob = jtZombie;
    }
    SavedMapPath.clear();
    CurrentState = asNone;
    Modifiers.ClearAll();
    Orders.ClearJobList();
  }
  if (RespawnDelay > 0) {
    --RespawnDelay;
    if (RespawnDelay == 0) Revive(*this);
  }
}
