// The city digest: a stable text of everything generation decides, for determinism tests and tools.
#include "support/CityDigest.h"

#include <map>
#include <sstream>

#include "base/Random.h"
#include "citygen/Buildings.h"
#include "citygen/RoadNet.h"
#include "content/WorldRecords.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Activator.h"

namespace {

// Walks a whole world and turns it into text, which the functions below it hash or compare line by
// line. Run first names the maps and buildings by their place in the city grid, then writes the
// generator state, the roads, the sectors with their buildings and floors, and last the people.
// Writers such as Map and Object append to one shared stream and look links up in the name tables.
// Links are written as names, unique IDs or positions and not as addresses, so two worlds in
// different memory can give equal text. The stream is not cleared, so one writer serves one Run.
class TDigestWriter {
 public:
  explicit TDigestWriter(const TWorld& world) : w(world) {}

  std::string Run() {
    // RandSeed is the generator's global state, so a run that ended on a different seed differs
    // here even if the city came out alike. Take the digest before anything else draws.
    out << "seed " << RandSeed << " military " << w.MilitaryPos.X << "," << w.MilitaryPos.Y << " buildings "
        << w.BCount << " verylarge " << w.VeryLargeBuildingCount << " error " << w.Error << " uid " << w.CurrentUID
        << " furni " << w.FurniCount << " initialized " << w.Initialized << "\n";
    // Only a TzRoadClass net has a grid to write; with another kind of net, or none, the road
    // lines are left out.
    if (const auto* roads = dynamic_cast<const TzRoadClass*>(w.net.get())) {
      for (const auto& column : roads->Grid) {
        out << "roads";
        for (const TRoadCell& cell : column)
          out << " " << cell.exits[0] << cell.exits[1] << cell.exits[2] << cell.exits[3];
        out << "\n";
      }
    }
    // Name every map first, so links to maps read the same in both cities.
    for (int x = 0; x < w.Settings.CityWidth; ++x)
      for (int y = 0; y < w.Settings.CityHeight; ++y) NameMaps(x, y);
    out << "current " << MapName(w.CurrentMap) << "\n";
    for (int x = 0; x < w.Settings.CityWidth; ++x)
      for (int y = 0; y < w.Settings.CityHeight; ++y)
        if (const TMap* sector = w.SectorMap(x, y)) Sector(*sector);
    for (const pCreature& cell : w.People) Person(cell);
    return out.str();
  }

 private:
  // Fills both name tables for one sector: building 2 of sector 1,0 becomes "1,0/b2" and its level
  // 1 "1,0/b2/f1". This has to be done for the whole city before the first MapName call, because
  // an exit or stair may lead to a map that is written later.
  void NameMaps(int x, int y) {
    const TMap* sector = w.SectorMap(x, y);
    if (!sector) return;
    const std::string base = std::to_string(x) + "," + std::to_string(y);
    names[sector] = base;
    // The index also counts slots that hold no building, so a gap does not rename the buildings
    // after it.
    for (size_t b = 0; b < sector->Buildings.size(); ++b) {
      const TBuildingAncestor* building = Deref(sector->Buildings[b]);
      if (!building) continue;
      buildingNames[building] = base + "/b" + std::to_string(b);
      for (int k = 0; k < building->Levels; ++k)
        if (const TMap* floor = building->LevelMap(k))
          names[floor] = base + "/b" + std::to_string(b) + "/f" + std::to_string(k);
    }
  }

  // "nil" is a link that is not set; "?" is a link to a map that NameMaps did not reach. Using
  // find keeps a lookup from adding an entry.
  std::string MapName(const TMap* map) const {
    if (!map) return "nil";
    const auto found = names.find(map);
    return found == names.end() ? "?" : found->second;
  }

  static std::string Pos(TPos p) { return std::to_string(p.X) + "," + std::to_string(p.Y); }

  std::string ObjectName(const pActivator& cell) const {
    const TActivator* a = Deref(cell);
    return a ? std::string("#").append(std::to_string(a->UniqueID)) : "nil";
  }

  // Objects appear by number only; their full lines come from Map, which goes through the map's
  // own object list.
  std::string ZoneText(const TZone& z) const {
    std::ostringstream s;
    s << "zone " << Pos(z.Pos1) << "-" << Pos(z.Pos2) << " kind " << int{z.ZoneType} << " tmpl "
      << (z.DataPtr ? z.DataPtr->ID : "nil") << " faction " << z.FactionID.str() << " map " << MapName(z.CurrentMap)
      << " ownercnt " << z.OwnerCnt << " owners " << z.Owners.size() << " entrance " << ObjectName(z.Entrance)
      << " objects";
    for (const pActivator& a : z.Activators) s << " " << ObjectName(a);
    return s.str();
  }

  // A missing list gives "inv nil" and a list without filled slots a bare "inv", so the two stay
  // apart in a comparison.
  void Inventory(const TInventory* inv) {
    if (!inv) {
      out << " inv nil";
      return;
    }
    out << " inv" << (inv->Shared ? "(shared)" : "");
    for (const TInventorySlot& slot : inv->List) {
      if (slot.IsEmpty()) continue;
      // The int braces make the stream print a number even where the field is a narrow type it
      // would write as a character.
      out << " " << int{slot.Category} << ":" << slot.Quantity << ":" << slot.Durability << ":" << int{slot.Ammo};
      if (const TMiscItemDef* item = slot.Item()) out << ":" << item->ID.str();
      if (const TWeapon* weapon = slot.Weapon()) out << ":" << weapon->NameID.str();
      if (const TArmor* armor = slot.Armor()) out << ":" << armor->NameID.str();
    }
  }

  void Object(const TActivator& a) {
    out << "  object #" << a.UniqueID << " kind " << int{a.kind()} << " " << a.NameID.str() << " '" << a.Name.str() << "' at "
        << Pos(a.Position) << " sprite " << a.SpriteID << " block " << a.fBlock << a.fBlockView << " owners "
        << a.Owner.size() << " free " << a.FreeAccess << " faction " << a.FactionID.str() << " zone "
        << (a.CurrentZone() ? Pos(a.CurrentZone()->Pos1) : "nil");
    // The casts are separate tests and not an else chain, so an object that is several of these
    // kinds adds the part of each.
    if (const auto* lock = dynamic_cast<const TLockable*>(&a))
      out << " lock " << int{lock->LockStrength} << "/" << int{lock->Security} << " locked " << lock->fLocked;
    if (const auto* c = dynamic_cast<const TContainer*>(&a)) {
      out << " cat " << int{c->Category};
      Inventory(c->ItemList.get());
    }
    if (const auto* shop = dynamic_cast<const TShop*>(&a)) {
      out << " shop " << int{shop->Category} << "/" << int{shop->SubCat} << " seed " << shop->Seed << " cash "
          << shop->Cash << " pawn " << shop->PawnMode << " illegal " << shop->AllowIllegal << " stock "
          << ObjectName(shop->Container);
      Inventory(shop->ItemList.get());
    }
    if (const auto* work = dynamic_cast<const TWorkItem*>(&a))
      out << " work " << int{work->SubType()} << "/" << int{work->product} << " bin " << ObjectName(work->Container);
    if (const auto* stair = dynamic_cast<const TStair*>(&a))
      out << " to " << MapName(stair->fMapDest) << " " << Pos(stair->fPosDest);
    out << "\n";
  }

  // Used for sectors and building floors alike. The order is fixed: header, plots, tile columns,
  // zones, then objects.
  void Map(const TMap& m) {
    out << "map " << MapName(&m) << " '" << m.Name << "' " << m.MaxX << "x" << m.MaxY << " seed " << m.Seed
        << " ring " << int{m.Ring} << " faction " << m.FactionID.str() << " exits " << MapName(m.ExitNorth) << " "
        << MapName(m.ExitSouth) << " " << MapName(m.ExitWest) << " " << MapName(m.ExitEast) << " "
        << MapName(m.ExitUp) << " " << MapName(m.ExitDown) << " stairs " << ObjectName(m.ExitUpStair) << " "
        << ObjectName(m.exitDownStair) << "\n";
    out << " plots";
    for (const auto& column : m.AbsMap)
      for (const TAbstractBlock& p : column)
        out << " " << int{p.Kind} << "/" << int{p.Look} << "/" << p.Linked << "/" << int{p.LinkTo} << "/" << p.Done;
    out << "\n";
    // One line holds one x with its tiles in y order, so a differing line points to a single
    // column of the map.
    for (size_t x = 0; x < m.Nodes.size(); ++x) {
      out << " col " << x;
      for (const TNode& n : m.Nodes[x]) {
        out << " " << (n.Data ? n.Data->ID.str() : "nil") << ":" << n.HP << ":" << n.BlockVision << n.BlockPath;
        if (Deref(n.Activator)) out << ":" << ObjectName(n.Activator);
        // A tile at rest (effect -1, no smoke, no heat) adds nothing here, which keeps the
        // ordinary tiles short.
        if (n.Effect != -1 || n.SmokeLevel != 0 || n.Heat != 0) out << ":" << n.Effect << "/" << n.SmokeLevel;
      }
      out << "\n";
    }
    // An empty zone slot still writes a line, while an object slot that does not resolve is passed
    // over below.
    for (const pZone& z : m.Zones) out << " " << (z ? ZoneText(*z) : "zone nil") << "\n";
    for (const pActivator& cell : m.Activators)
      if (const TActivator* a = Deref(cell)) Object(*a);
  }

  void Sector(const TMap& sector) {
    Map(sector);
    for (const PBuildingAncestor& cell : sector.Buildings) {
      const TBuildingAncestor* ancestor = Deref(cell);
      if (!ancestor) continue;
      out << "building " << buildingNames[ancestor] << " def " << (ancestor->Data ? ancestor->Data->NameID.str() : "nil")
          << " faction " << ancestor->FactionID.str() << " levels " << ancestor->Levels << " owners "
          << ancestor->Owners.size() << " dungeon " << ancestor->IsDungeon;
      // An ancestor that is not a TBuilding has none of these fields, so its line ends after the
      // dungeon flag.
      if (const auto* b = dynamic_cast<const TBuilding*>(ancestor)) {
        out << " at " << b->Location.Left << "," << b->Location.Top << "-" << b->Location.Right << ","
            << b->Location.Bottom << " shape " << int{b->Shape} << " size " << int{b->Size} << " cat "
            << int{b->Category} << " entrance " << ObjectName(b->Entrance) << " walls "
            << (b->Walls ? b->Walls->ID.str() : "nil") << " ground " << (b->Ground ? b->Ground->ID.str() : "nil");
      }
      out << "\n";
      if (ancestor->BaseZone) out << " base " << ZoneText(*ancestor->BaseZone) << "\n";
      for (int k = 0; k < ancestor->Levels; ++k)
        if (const TMap* floor = ancestor->LevelMap(k)) Map(*floor);
    }
  }

  // People are written in list order, so the same citizens in another order give another text. A
  // slot that does not resolve keeps its line, and those after it stay on their own line numbers.
  void Person(const pCreature& cell) {
    const TCitizen* c = Deref(cell);
    if (!c) {
      out << "person gone\n";
      return;
    }
    out << "person #" << c->UniqueID << " '" << c->Name.str() << "' " << c->NpcID << " job " << int{c->Job} << " faction "
        << c->FactionID.str() << " on " << MapName(c->CurrentMap) << " " << Pos(c->Position) << " sprite "
        << c->SpriteID << " sex " << c->fSex << " money " << c->Money << " home "
        << (Deref(c->HomeBuilding) ? buildingNames[Deref(c->HomeBuilding)] : "nil") << " homezone "
        << (c->HomeZone ? Pos(c->HomeZone->Pos1) : "nil") << " work " << (c->WorkZone ? Pos(c->WorkZone->Pos1) : "nil")
        << " state " << int{c->CurrentState} << " stats";
    for (int16_t v : c->Statistics) out << " " << v;
    out << " skills";
    for (int16_t v : c->Skills) out << " " << v;
    out << " needs";
    for (int16_t v : c->Needs) out << " " << v;
    out << " owns";
    for (const pActivator& a : c->MyActivators) out << " " << ObjectName(a);
    Inventory(c->Inventory.get());
    out << "\n";
  }

  const TWorld& w;
  std::ostringstream out;
  // Keyed by address but only looked up, never walked, so the order of addresses cannot reach the
  // text.
  std::map<const TMap*, std::string> names;
  std::map<const TBuildingAncestor*, std::string> buildingNames;
};

}  // namespace

std::string CityDigestText(const TWorld& world) { return TDigestWriter(world).Run(); }

// The unsigned char matters: byte 0xE9 enters as 233, where a signed char would spread its sign
// over the upper bits. The product wraps modulo 2^64. Empty text returns the hash unchanged, and
// hashing "a" and then "b" from that result equals hashing "ab".
uint64_t Fnv1a(std::string_view text, uint64_t hash) {
  for (const unsigned char ch : text) {
    hash ^= ch;
    hash *= 1099511628211ull;
  }
  return hash;
}

uint64_t CityDigest(const TWorld& world) { return Fnv1a(CityDigestText(world)); }

std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream sa(a);
  std::istringstream sb(b);
  std::string la;
  std::string lb;
  for (int line = 1;; ++line) {
    const bool ha = static_cast<bool>(std::getline(sa, la));
    const bool hb = static_cast<bool>(std::getline(sb, lb));
    if (!ha && !hb) return "";
    // Each side is cut to 300 characters, since a tile column can be very long; two lines that
    // first differ beyond that look alike in the report.
    if (!ha || !hb || la != lb)
      return "line " + std::to_string(line) + ":\n  " + (ha ? la.substr(0, 300) : "<end>") + "\n  " +
             (hb ? lb.substr(0, 300) : "<end>");
  }
}
