// A small hand-built town for whole-turn tests and benchmarks.
#include "support/Town.h"

#include <memory>
#include <string>

#include "content/Templates.h"
#include "support/ItemRecords.h"
#include "world/factions/Factions.h"

namespace {

// Narrows the coordinates to the 16 bits TPos holds and puts the position on level 0.
TPos At(int x, int y) { return TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0}; }

// Each node keeps its own copy of the hit points and blocking flags, so swapping Data alone would
// leave a new wall open to walk and see through. The node is used unchecked: x and y must lie on
// the map.
void SetTile(TWorldBuilder& b, pMap map, int x, int y, char terrain) {
  TNode* node = map->NodeAt(x, y);
  node->Data = b.Tile(terrain);
  node->HP = node->Data->Health;
  node->BlockVision = node->Data->BlockView;
  node->BlockPath = node->Data->Block;
}

// An indoor zone, its floor painted indoor, with walls round it that leave a two-tile doorway in the middle
// of each side; parks stay outdoors and open.
pZone Room(TWorldBuilder& b, pMap map, TPos a, TPos z, TZoneType kind) {
  if (kind != ztPark) {
    // Integer halves: the home from (1, 1) to (18, 10) gives midX 9 and midY 5, so its doorways
    // are x 9 and 10 in the top and bottom walls and y 5 and 6 in the side walls.
    const int midX = (a.X + z.X) / 2;
    const int midY = (a.Y + z.Y) / 2;
    for (int y = a.Y; y <= z.Y; ++y) {
      for (int x = a.X; x <= z.X; ++x) {
        const bool border = x == a.X || x == z.X || y == a.Y || y == z.Y;
        // True along the whole middle columns and rows, but it matters only on the border, where
        // it turns wall into floor.
        const bool gap = (x == midX || x == midX + 1) || (y == midY || y == midY + 1);
        SetTile(b, map, x, y, border && !gap ? '#' : ',');
      }
    }
  }
  // The zone takes the same corners as the walls, so the border tiles belong to it too.
  return b.AddZone(map, a, z, kind);
}

// Returns a faction already registered under the ID unchanged; the two flags count only when it is
// created.
TLocalFaction* Faction(TWorld& world, const std::string& id, bool police, bool legal) {
  if (TLocalFaction* existing = world.Factions->GetFaction(id)) return existing;
  auto faction = std::make_unique<TLocalFaction>(TFactionManager::NewBlankFaction());
  faction->ID = id;
  faction->Name = id;
  faction->Police = police;
  faction->Legal = legal;
  faction->AttackJob = jtThug;
  static_cast<void>(world.Factions->AddFaction(std::move(faction)));
  // The local pointer is empty after the move, so the faction is looked up again.
  return world.Factions->GetFaction(id);
}

// Skips empty entries and gives nullptr for an unknown ID, which BuildTown reads as "content not
// added yet".
const TMiscItemDef* Item(TDatabase& db, const std::string& id) {
  for (const auto& item : db.MiscItems)
    if (item && item->ID == id) return item.get();
  return nullptr;
}

pActivator Shop(TWorldBuilder& b, pMap map, TPos pos, TShopCategory cat, TMiscItemType sub, pZone zone) {
  auto shop = std::make_unique<TShop>(b.World().DB.get(), cat);
  shop->SubCat = sub;
  // Taken before ownership moves into the world; the move passes on the pointer, not the object,
  // so the reference stays good.
  TShop& s = *shop;
  const pActivator cell = b.PlaceObject(map, pos, std::move(shop), zone);
  // Stocked last, once the category is set and PlaceObject has given the shop its map and zone.
  s.AddItems();
  return cell;
}

// PlaceContainer makes a TContainer, so the cast holds. The lock is cleared so that the goods are
// open to everyone.
pActivator Container(TWorldBuilder& b, pMap map, TPos pos, pZone zone, TMiscItemType category) {
  const pActivator cell = b.PlaceContainer(map, pos, zone);
  auto& container = dynamic_cast<TContainer&>(*Deref(cell));
  container.Category = category;
  container.fLocked = false;
  return cell;
}

pActivator WorkItem(TWorldBuilder& b, pMap map, TPos pos, pZone zone, TWorkItemType type) {
  auto item = std::make_unique<TWorkItem>(b.World().DB.get());
  item->SetSubType(type);
  item->product = mtFood;
  item->fBlock = true;
  return b.PlaceObject(map, pos, std::move(item), zone);
}

// The strings must match the faction IDs BuildTown registers, since each citizen's FactionPtr is
// looked up by them. A job not listed counts as civilian.
TShortString<255> FactionOf(TJobType job) {
  switch (job) {
    case jtCop:
      return "police";
    case jtThug:
    case jtPickpocket:
    case jtGuard:
    case jtPatrol:
    case jtBoss:
      return "gang";
    default:
      return "civilian";
  }
}

}  // namespace

TTown BuildTown(TWorldBuilder& b, pMap street, int people) {
  TWorld& world = b.World();
  TDatabase& db = *world.DB;
  // Bread marks the whole content set: on a second call for the same world this block is skipped,
  // so the knife and the other items are not added twice.
  if (!Item(db, "bread")) {
    // Fists that land a blow now and then, so fights come to an end.
    db.Weapons.front()->Accuracy = 70;
    db.Weapons.front()->Damage = 4;
    TWeapon& knife = AddWeapon(db, "knife", 20, amNone);
    knife.Accuracy = 60;
    knife.Damage = 5;
    AddMiscItem(db, "bread", mtFood, {iuReduceHunger}, 5);
    AddMiscItem(db, "bandage", mtMedicine, {iuHealing}, 20);
  }
  // Factions must exist before the rooms, because the headquarters and the park point at the gang.
  if (!world.Factions) world.Factions = std::make_unique<TFactionManager>(&world);
  Faction(world, "civilian", false, true);
  Faction(world, "police", true, true);
  TLocalFaction* gang = Faction(world, "gang", false, false);

  TTown town;
  town.street = street;
  town.home = Room(b, street, At(1, 1), At(18, 10), ztHousing);
  town.park = Room(b, street, At(21, 1), At(38, 10), ztPark);
  town.foodShop = Room(b, street, At(1, 13), At(8, 20), ztFoodShop);
  town.miscShop = Room(b, street, At(10, 13), At(17, 20), ztMiscShop);
  town.weaponShop = Room(b, street, At(19, 13), At(26, 20), ztWeaponShop);
  town.restaurant = Room(b, street, At(28, 13), At(38, 20), ztRestaurant);
  town.hospital = Room(b, street, At(1, 23), At(12, 30), ztHospital);
  town.factory = Room(b, street, At(14, 23), At(25, 30), ztFactory);
  town.office = Room(b, street, At(27, 23), At(38, 30), ztOffice);
  town.bank = Room(b, street, At(1, 33), At(12, 38), ztBank);
  town.hq = Room(b, street, At(14, 33), At(25, 38), ztFactionHQ);
  town.hq->FactionID = gang->ID.str();
  town.hq->FactionPtr = gang;

  Shop(b, street, At(4, 16), shMisc, mtFood, town.foodShop);
  Container(b, street, At(2, 14), town.foodShop, mtFood);
  Shop(b, street, At(13, 16), shMisc, mtMedicine, town.miscShop);
  Container(b, street, At(11, 14), town.miscShop, mtAll);
  Shop(b, street, At(22, 16), shWeapon, mtMisc, town.weaponShop);
  b.PlaceObject(street, At(31, 16), std::make_unique<TFoodDistro>(), town.restaurant);
  for (int x = 3; x <= 6; ++x) b.PlaceObject(street, At(x, 25), std::make_unique<TBed>(), town.hospital);
  const pActivator goods = Container(b, street, At(15, 29), town.factory, mtFood);
  static_cast<void>(dynamic_cast<TContainer&>(*Deref(goods)).ItemList->AddItem(itMiscItem, Item(db, "bread"), 40));
  // Benches met nearest-last crowd into the first of a worker's five slots: enough of them fill all five.
  for (int y : {24, 26}) {
    for (int x : {15, 17, 19, 21, 23}) {
      const pActivator bench = WorkItem(b, street, At(x, y), town.factory, wiWorkBench);
      // All ten benches share the one container of bread.
      dynamic_cast<TWorkItem&>(*Deref(bench)).Container = goods;
    }
  }
  for (int x : {29, 32, 35}) WorkItem(b, street, At(x, 25), town.office, wiComputer);
  // These tiles lie in the open: the rooms in those rows end at x = 25.
  for (TPos dirty : {At(30, 35), At(31, 36), At(33, 34)}) street->NodeAt(dirty.X, dirty.Y)->Effect = 1;

  // The gang's headquarters: a building whose ground zone is the HQ room, and the gang's patrol zones.
  const PBuildingAncestor hqBuilding = b.AddBuilding(street, 0, 1, 1);
  // Replaces the unlisted ground zone AddBuilding made with the room that the street's Zones
  // already lists.
  Deref(hqBuilding)->BaseZone = town.hq;
  // The park is the gang's turf too: its boss patrols there and takes on whoever is not a friend.
  static TZoneDef privateRoom;
  // Static, because the zones keep a bare pointer to it that must stay good after this function
  // returns.
  privateRoom.IsPrivate = true;
  town.hq->DataPtr = &privateRoom;
  town.park->DataPtr = &privateRoom;
  town.park->FactionID = gang->ID.str();
  town.park->FactionPtr = gang;
  TLocalData* gangData = world.Factions->GetData("gang");
  gangData->LocationHQ = hqBuilding;
  gangData->Zones.push_back(town.hq);
  gangData->Zones.push_back(town.park);

  const pActivator fridge = b.PlaceObject(street, At(17, 9), std::make_unique<TFoodDistro>(), town.home);
  const pActivator pantry = Container(b, street, At(16, 9), town.home, mtFood);
  for (int bed = 0; bed < people; ++bed) {
    // Jobs go round in enum order, so jtThief + 1 people cover each job once.
    const int job = bed % (jtThief + 1);
    // Even numbers stand in row 11, odd ones in row 21. Bed 1 gives x = 1 + 5 = 6, bed 8 gives 1 +
    // 40 % 38 = 3. Bed 38 comes back to (1, 11), the tile of bed 0; PlaceCitizen only records
    // positions, so sharing one is allowed.
    const TPos pos = At(1 + (bed * 5) % 38, bed % 2 == 0 ? 11 : 21);  // in the streets between the rooms
    const pCreature cell = b.PlaceCitizen(street, pos, static_cast<TJobType>(job), "NPC " + std::to_string(bed));
    TCitizen& c = *Deref(cell);
    // Overrides the "civilian" that PlaceCitizen sets, and must come before the lookup on the next
    // line.
    c.FactionID = FactionOf(c.Job);
    c.FactionPtr = world.Factions->GetFaction(c.FactionID);
    c.HomeMap = street;
    c.HomeZone = c.Job == jtBoss ? town.park : town.home;
    c.HomeZone->Owners.push_back(cell);
    c.Money = c.Job == jtUnemployed ? 5000 : 600;
    // Everyone carries a knife, so whoever is attacked fights back and the attacker has a fight on its hands.
    static_cast<void>(c.Inventory->AddItem(itWeapon, FindWeapon(db, "knife"), 1));
    c.Equipped = 0;
    // Only these four jobs are tied to a workplace here; the others keep the WorkZone they were
    // created with.
    switch (c.Job) {
      case jtDoctor:
        c.WorkZone = town.hospital;
        break;
      case jtGrocer:
        c.WorkZone = town.foodShop;
        break;
      case jtTrader:
        c.WorkZone = town.miscShop;
        break;
      case jtArmsDealer:
        c.WorkZone = town.weaponShop;
        break;
      default:
        break;
    }
    // Sixteen beds to a row, x 2 to 17, from y = 2 down. Bed 124, the last of 125 people, lands on
    // (14, 9); bed 126 would land on the pantry at (16, 9).
    const TPos bedAt = At(2 + bed % 16, 2 + (bed / 16) % 8);
    const pActivator own = b.PlaceObject(street, bedAt, std::make_unique<TBed>(), town.home);
    Deref(own)->AddOwner(cell);
    Deref(fridge)->AddOwner(cell);
    Deref(pantry)->AddOwner(cell);
    town.people.push_back(cell);
  }
  return town;
}

// Numbers end in a comma and people in a semicolon, in the order of People, so two worlds compare
// equal only if their people are also listed alike. A freed person leaves "gone;" and so keeps a
// place in the text.
std::string PeopleDigest(const TWorld& world) {
  std::string out;
  const auto add = [&out](long long v) {
    out += std::to_string(v);
    out += ',';
  };
  for (const pCreature& cell : world.People) {
    const TCitizen* c = Deref(cell);
    if (!c) {
      out += "gone;";
      continue;
    }
    add(c->Position.X);
    add(c->Position.Y);
    add(c->CurrentMap ? c->CurrentMap->PosX : -1);
    add(c->CurrentMap ? c->CurrentMap->PosY : -1);
    // A building's floors carry the PosX and PosY of their sector, so this flag is what tells
    // indoors upstairs from the street.
    add(c->CurrentMap && c->CurrentMap->BuildingOwner ? 1 : 0);
    add(c->CurrentState);
    for (int16_t need : c->Needs) add(need);
    add(c->Money);
    add(c->fAlive ? 1 : 0);
    for (const TAIJob& job : c->Orders.Jobs) {
      add(job.Order);
      add(job.DestPos.X);
      add(job.DestPos.Y);
      add(job.Duration);
      add(job.Result.Result);
    }
    out += ';';
  }
  return out;
}
