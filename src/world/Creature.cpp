// Creatures and citizens: construction, zone queries, liveness and the citizen's debug line.
#include "world/Creature.h"

#include <algorithm>
#include <string>

#include "base/Log.h"
#include "content/DisplayTexts.h"
#include "world/Map.h"
#include "world/World.h"

TCreature::TCreature() {
  Name = "Random Creature";
  BodyParts.Include(bpBody);
  BodyParts.Include(bpHead);
  BodyParts.Include(bpArm);
  BodyParts.Include(bpLeg);
}

pZone TCreature::GetZoneAt(TPos pos) const {
  if (!CurrentMap) return nullptr;
  for (const pZone zone : CurrentMap->Zones)
    if (zone && zone->Holds(pos.X, pos.Y)) return zone;
  return nullptr;
}

// The statistics, skills, sex, needs and money draws, the derived health and stamina, and the faction
// record come with the citizen rules; this sets what the world relies on.
TCitizen::TCitizen(pWorld MyWorld) {
  Job = jtUnemployed;
  fAddict = false;
  FactionID = "civilian";
  World = MyWorld;
  TDatabase* db = MyWorld ? MyWorld->DB.get() : nullptr;
  Modifiers.DB = db;
  RespawnDelay = -1;
  AlertLevel = 0;
  TBodySet humanParts;
  humanParts.Include(bpBody);
  humanParts.Include(bpHead);
  humanParts.Include(bpArm);
  humanParts.Include(bpLeg);
  MyBody = std::make_unique<TBodyClass>(db, humanParts, 100);
  ArmorEquip.fill(-1);
  Inventory = std::make_shared<TInventory>(db, 50);
  Equipped = -1;
  fAlive = true;
  fLooted = false;
}

TCitizen::~TCitizen() = default;

void TCitizen::DebugMsg(std::string_view st) const {
  if (!World || !World->Settings.DebugOut) return;
  // A citizen without a map shows sector -1,-1 rather than reading through a nil map.
  const int mapX = CurrentMap ? CurrentMap->PosX : -1;
  const int mapY = CurrentMap ? CurrentMap->PosY : -1;
  const std::string line = std::to_string(World->Turn) + ": M[" + std::to_string(mapX) + "," +
                           std::to_string(mapY) + "]P[" + std::to_string(Position.X) + "," +
                           std::to_string(Position.Y) + "] " + JobTypeToString(Job) + " - " + Name + " : " +
                           std::string(st);
  World->DebugOut->StartColouredLine(line, clDebugGrey);
}

bool TCitizen::IsMine(pZone Zone) const {
  if (!Zone || !MySelf) return false;
  return std::find(Zone->Owners.begin(), Zone->Owners.end(), MySelf) != Zone->Owners.end();
}

void TCitizen::Live() {}

void TCitizen::DeadTurn() {}

void TCitizen::ApplyModifiers() {}

void TCitizen::UpdateNeeds() {}

bool IsCreatureAlive(const pCreature& creature) {
  const TCitizen* citizen = Deref(creature);
  if (!citizen) return false;
  return !(citizen->MyBody && citizen->MyBody->IsDead());
}
