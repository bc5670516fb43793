// The citizen: its random creation, the NPC definitions, derived values, ownership queries, the wanted level.
#include <algorithm>
#include <cstdint>
#include <string>

#include "base/Rounding.h"
#include "base/Random.h"
#include "content/Database.h"
#include "content/DisplayTexts.h"
#include "content/Templates.h"
#include "content/WorldRecords.h"
#include "world/objects/Activator.h"
#include "world/Building.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"
#include "world/Map.h"
#include "world/World.h"

namespace {

// Creates citizens and answers questions about them. The constructor makes a random civilian;
// ApplyDefinition then overwrites most of that with an NPC definition, step by step, because later
// values read earlier ones: the faction effect feeds the statistics, these feed health, and the
// filled inventory feeds the equipment. Getters add the current modifiers to the stored values,
// and ownership is decided by the citizen's own cell, MySelf. Random draws stand in their own
// statements, which fixes their order.
constexpr int kInventorySlots = 50;
constexpr int kMaxAlertLevel = 5000;

// The first faction of the world with that ID; nil without a faction manager or a match.
TLocalFaction* FindFaction(const TWorld* world, std::string_view id) {
  return world && world->Factions ? world->Factions->GetFaction(id) : nullptr;
}

TBodySet HumanParts() {
  TBodySet parts;
  parts.Include(bpBody);
  parts.Include(bpHead);
  parts.Include(bpArm);
  parts.Include(bpLeg);
  return parts;
}

// An empty word list still makes its draw, so the sequence does not depend on the list, and gives no word.
std::string_view DrawWord(const std::vector<std::string>* words) {
  const int32_t count = words ? static_cast<int32_t>(words->size()) : 0;
  const int32_t pick = Random(count);
  // The view points into the database's own string, so it must be copied before that list changes;
  // DrawCitizenName does so at once.
  return count == 0 ? std::string_view() : std::string_view((*words)[static_cast<size_t>(pick)]);
}

}  // namespace

// The first name is drawn before the last name. The space is added regardless, so without a
// database the result is a single space, not an empty string.
std::string DrawCitizenName(const TDatabase* db, bool male) {
  const std::string_view first = DrawWord(db ? (male ? &db->fName_M : &db->fName_F) : nullptr);
  const std::string_view last = DrawWord(db ? &db->LastName : nullptr);
  std::string name;
  name.reserve(first.size() + 1 + last.size());
  name.append(first).append(" ").append(last);
  return name;
}

TCitizen::TCitizen(pWorld MyWorld) {
  Job = jtUnemployed;
  fAddict = false;
  FactionID = "civilian";
  FactionPtr = FindFaction(MyWorld, FactionID);
  World = MyWorld;
  TDatabase* db = MyWorld ? MyWorld->DB.get() : nullptr;

  // Cleared before health and stamina are worked out below, because both read statistics through
  // GetStats, which adds the modifier totals.
  Modifiers.DB = db;
  Modifiers.ClearAll();
  Orders.ClearJobList();
  RespawnDelay = -1;
  AlertLevel = 0;

  for (int16_t& stat : Statistics) {
    const int32_t drawn = Random(9);
    // Random(9) gives 0 to 8, so a statistic starts between 6 and 14. Skills start between 15 and
    // 74 in the same way.
    stat = static_cast<int16_t>(drawn + 6);
  }
  for (int16_t& skill : Skills) {
    const int32_t drawn = Random(60);
    skill = static_cast<int16_t>(drawn + 15);
  }

  MyBody = std::make_unique<TBodyClass>(db, HumanParts(), 100);
  // The body has to exist by now, as CalcMaxHealth also writes the maximum into it. With no
  // modifiers, endurance 6 gives 44 and endurance 14 gives 76.
  fHealth = SaturateCast<int16_t>(CalcMaxHealth());
  MyBody->ResetBody();
  fStamina = GetMaxStamina();

  const int32_t sex = Random(2);
  fSex = sex != 0;
  // Every need makes its draw, 0 to 699, including the three set to zero right after.
  for (int16_t& need : Needs) need = static_cast<int16_t>(Random(700));
  Needs[nkDrug] = 0;
  Needs[nkHealth] = 0;
  Needs[nkFun] = 0;

  ArmorEquip.fill(-1);
  const int32_t money = Random(550);
  // Starting money lies between 50 and 599.
  Money = money + 50;
  Inventory = std::make_shared<TInventory>(db, kInventorySlots);

  MyActivators.clear();
  Equipped = -1;
  fAlive = true;
  fAttacker.reset();
  fLooted = false;
  HomeMap = nullptr;
  HomeZone = nullptr;
  WorkZone = nullptr;
  HomeBuilding.reset();
}

// The members free the inventory, effects, queue, owned-object list and body; none of that can fail. The
// claim on the home building is given up by the building rules, which come with the city generator; until
// then the building keeps this cell among its owners, where it reads as gone.
TCitizen::~TCitizen() {
  // The home building keeps no claim for a resident that is gone.
  if (TBuildingAncestor* home = Deref(HomeBuilding)) home->PeopleUnclaim(MySelf);
}

// A null definition changes nothing. Otherwise job, faction, orders, modifiers, statistics and
// belongings are replaced, while home, work zone and owned objects stay.
void TCitizen::ApplyDefinition(const TNPCDef* Def) {
  if (!Def) return;
  TDatabase* db = World ? World->DB.get() : nullptr;

  Money = 0;
  Inventory.reset();

  Job = Def->Job;
  FactionID = Def->FactionID;
  FactionPtr = FindFaction(World, FactionID);

  CurrentState = asNone;
  Orders.ClearJobList();
  Orders.AIResult.Result = reAborted;
  Orders.Jobs.clear();
  Modifiers.ClearAll();
  // Added after ClearAll, which would wipe it, and before the health calculation, which has to
  // include it.
  if (FactionPtr && FactionPtr->EffectName != kNone) static_cast<void>(Modifiers.AddEffect(FactionPtr->EffectName));

  // 1 is male; 2 draws; any other value is female, for the name and everything after it alike.
  if (Def->sex == 2) {
    const int32_t sex = Random(2);
    fSex = sex != 0;
  } else {
    fSex = Def->sex == 1;
  }
  // Needs the sex settled above, as that selects the list of first names.
  Name = DrawCitizenName(db, fSex);

  for (size_t i = 0; i < Statistics.size(); ++i) {
    const int32_t drawn = Random(5);
    // The draw of 0 to 4 less 2 spreads the value by two either way: a defined 10 becomes 8 to 12.
    // The sum is made in 64 bits and then narrowed. Skills only go up, by 0 to 19.
    Statistics[i] = SaturateCast<int16_t>(int64_t{drawn} + Def->Statistics[i] - 2);
  }
  for (size_t i = 0; i < Skills.size(); ++i) {
    const int32_t drawn = Random(20);
    Skills[i] = SaturateCast<int16_t>(int64_t{drawn} + Def->Skills[i]);
  }

  // Uses the stored statistics without modifiers. Perception 10 gives 10 / 3 + 6 = 9, the division
  // dropping the remainder; strength and endurance of 10 give a carry limit of (10 + 15 + 10) * 10
  // = 350.
  fViewDistance = SaturateCast<uint8_t>(Statistics[stPerception] / 3 + 6);
  fMaxCarry = SaturateCast<uint16_t>((int64_t{Statistics[stStrength]} + 15 + Statistics[stEndurance]) * 10);

  fHealth = SaturateCast<int16_t>(CalcMaxHealth());
  if (MyBody) {
    std::string error;
    // A body that fails to load is only logged, and the definition carries on with the rest.
    if (!MyBody->LoadFromFile(Def->BodyType, &error)) DebugMsg(error);
    // Set once more after the load, so the maximum follows this citizen's endurance whatever the
    // load left there.
    MyBody->MaxHealth = CalcMaxHealth();
    MyBody->Refresh();
  }

  Inventory = std::make_shared<TInventory>(db, kInventorySlots);
  for (const TInventDefItem& entry : Def->Inventory) {
    TItemDef data;
    switch (entry.ItemKind) {
      case itWeapon:
        data = db ? FindWeapon(*db, entry.ShortCut) : nullptr;
        break;
      case itArmor:
        data = db ? FindArmor(*db, entry.ShortCut) : nullptr;
        break;
      case itMiscItem:
        data = db ? FindMiscItem(*db, entry.ShortCut) : nullptr;
        break;
      case itAmmo:
        // Ammunition and money have no item definition, so both skip the check below the switch.
        // Several money entries add up.
        static_cast<void>(Inventory->AddItem(entry.AmmoType, entry.Quantity));
        continue;
      case itMoney:
        Money = SaturateCast<int32_t>(int64_t{Money} + entry.Quantity);
        continue;
      default:
        continue;
    }
    // An unknown short cut, or a missing database, costs only this entry; the remaining ones are
    // still added.
    if (!data.Data()) {
      DebugMsg("no item \"" + entry.ShortCut + "\" for the NPC definition " + Def->ID);
      continue;
    }
    static_cast<void>(Inventory->AddItem(entry.ItemKind, data, entry.Quantity));
  }

  // A separate pass after filling, so that ammunition listed behind the weapon is already there
  // for the reload. Only the first weapon is tried, but every armour: with weapon, armour, weapon,
  // places 0 and 1 are equipped and the last weapon stays in the inventory.
  Equipped = -1;
  bool armed = false;
  for (size_t i = 0; i < Inventory->List.size(); ++i) {
    const TItemType kind = Inventory->List[i].Category;
    if (kind == itWeapon && !armed) {
      armed = true;
      static_cast<void>(EquipItem(static_cast<int>(i)));
      static_cast<void>(ReloadWeapon());
    } else if (kind == itArmor) {
      static_cast<void>(EquipItem(static_cast<int>(i)));
    }
  }

  // Other jobs keep the needs they had before the definition was applied.
  if (Job == jtZombie) {
    Needs[nkMoney] = 1000;
    Needs[nkHunger] = 0;
    Needs[nkFun] = 0;
    Needs[nkSleep] = 0;
  } else if (Job == jtCourier) {
    Needs[nkMoney] = 0;
    Needs[nkHunger] = 500;
    Needs[nkFun] = 0;
    Needs[nkSleep] = 900;
  }

  // -1 stands for no sprite; this path makes no draw.
  if (Def->SpriteIDs.empty()) {
    SpriteID = -1;
  } else {
    const int32_t pick = Random(static_cast<int32_t>(Def->SpriteIDs.size()));
    SpriteID = SaturateCast<int16_t>(Def->SpriteIDs[static_cast<size_t>(pick)]);
  }

  NpcID = Def->ID;
  fLooted = false;
}

// The stored value plus the modifier total, not clamped, so a strong penalty can make it negative.
// An index outside the table gives 0.
int TCitizen::GetStats(TAgentStats stat) const {
  if (static_cast<size_t>(stat) >= Statistics.size()) return 0;
  return Statistics[stat] + Modifiers.Total.StatsModifier[stat];
}

int TCitizen::GetSkills(TAgentSkills skill) const {
  if (static_cast<size_t>(skill) >= Skills.size()) return 0;
  return Skills[skill] + Modifiers.Total.SkillModifier[skill];
}

// More than a getter: it also updates the body's maximum. Call it again when endurance or its
// modifiers change. Endurance 10 gives 60.
int TCitizen::CalcMaxHealth() {
  const int result = 4 * GetStats(stEndurance) + 20;
  if (MyBody) MyBody->MaxHealth = result;
  return result;
}

// Strength 10 gives 40. A modified strength below -10 would make the sum negative, which the cast
// holds at 0.
uint16_t TCitizen::GetMaxStamina() const { return SaturateCast<uint16_t>(2 * int64_t{GetStats(stStrength)} + 20); }

// If the equipped place is out of range or holds no weapon, Equipped is reset to -1 and the
// database's first weapon stands in. Without a database or weapons the result is null, so callers
// must test it.
const TWeapon* TCitizen::GetWeapon() {
  if (Equipped >= 0 && Inventory && static_cast<size_t>(Equipped) < Inventory->List.size()) {
    if (const TWeapon* weapon = Inventory->List[static_cast<size_t>(Equipped)].Weapon()) return weapon;
  }
  Equipped = -1;
  const TDatabase* db = World ? World->DB.get() : nullptr;
  return db && !db->Weapons.empty() ? db->Weapons.front().get() : nullptr;
}

bool TCitizen::IsMine(const pActivator& Activator) const {
  const TActivator* object = Deref(Activator);
  return object && object->IsOwner(MySelf);
}

// Walks every sector of the city on each call and keeps no cache, so it is costly to repeat.
TZoneList TCitizen::GetMyZones() const {
  TZoneList zones;
  if (!World) return zones;
  for (int x = 0; x < World->Settings.CityWidth; ++x) {
    for (int y = 0; y < World->Settings.CityHeight; ++y) {
      const TMap* map = World->SectorMap(x, y);
      if (!map) continue;
      for (const pZone& zone : map->Zones)
        if (IsMine(zone)) zones.push_back(zone);
      // An upper floor holds exactly one zone.
      ForEachUpperFloor(*map, [&](const TMap& floor) {
        if (!floor.Zones.empty() && IsMine(floor.Zones.front())) zones.push_back(floor.Zones.front());
      });
    }
  }
  return zones;
}

// Hands out the member itself: changes by the caller alter this citizen's list, and the reference
// lasts only as long as the citizen.
TActivatorList& TCitizen::GetMyActivators() { return MyActivators; }

// The first match in list order. Cells whose object is gone are skipped, and null means no match.
pActivator TCitizen::GetMyActivator(TActivatorType kind) const {
  for (const pActivator& cell : MyActivators) {
    const TActivator* object = Deref(cell);
    if (object && object->kind() == kind) return cell;
  }
  return nullptr;
}

int TCitizen::ChangeAlertLevel(int dvalue) {
  if (FactionPtr && FactionPtr->Police) {
    AlertLevel = 0;
    return 0;
  }
  // Added in 64 bits so a large change cannot overflow, then held in range: 4900 + 300 gives 5000
  // and 100 - 300 gives 0. Police never get this far, as their level is set to 0 whatever the
  // change.
  AlertLevel = static_cast<int16_t>(std::clamp<int64_t>(int64_t{AlertLevel} + dvalue, 0, kMaxAlertLevel));
  return AlertLevel;
}

void TCitizen::DebugMsg(std::string_view st) const {
  // Leaves before the line is put together, so switched-off output costs only the caller's own
  // text.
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
  // Without the MySelf test a citizen that has no cell yet could match an empty entry among the
  // owners.
  if (!Zone || !MySelf) return false;
  return std::find(Zone->Owners.begin(), Zone->Owners.end(), MySelf) != Zone->Owners.end();
}
