// The content cross-reference check: records, templates, body, faction, grammar and skin files against each other.
#include "support/ContentCheck.h"

#include <array>
#include <charconv>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>

#include "base/Files.h"
#include "content/Database.h"
#include "content/DisplayTexts.h"
#include "world/creatures/BodyFiles.h"
#include "world/factions/Factions.h"

namespace fs = std::filesystem;

namespace {

// Compares a loaded database with itself and with the skin, body, faction and grammar files, and
// returns the mismatches as a list of texts. CheckContent makes one checker for one run. The
// checker first loads the sprite lists and factions, then each check reads that shared data and
// appends to a common problem list. Names are resolved through small lookup helpers, and a miss is
// reported together with the place that named it. A problem does not end the run, so one call
// shows as many as it can.
std::string Q(std::string_view id) { return "\"" + std::string(id) + "\""; }

// kNone marks a reference left unused. In several fixed-size tables it also ends the used part,
// which is why many loops below stop at it while others only skip it.
bool IsNone(std::string_view id) { return id == kNone; }

// The readers of body and faction files work on ProgramFolder(); the check points it at its folder for a while.
class TProgramFolderScope {
 public:
  // `previous` is filled before the body changes the global folder, so the destructor can put the
  // caller's folder back on every way out of the scope, an exception included.
  explicit TProgramFolderScope(const fs::path& folder) : previous(ProgramFolder()) { SetProgramFolder(folder); }
  ~TProgramFolderScope() { SetProgramFolder(previous); }
  // A copy would restore the folder a second time when it was destroyed, so copying is off.
  TProgramFolderScope(const TProgramFolderScope&) = delete;
  TProgramFolderScope& operator=(const TProgramFolderScope&) = delete;

 private:
  fs::path previous;
};

// The city sizes the new-game dialog offers, in sectors along each side.
constexpr int kSmallestCity = 5;
// Both ends are included: CheckWorkPlaces tries every width with every height from 5 to 20, which
// makes 16 x 16 = 256 cities.
constexpr int kLargestCity = 20;

// Faction IDs that never get a headquarters.
const std::set<std::string> kNoHeadquarters = {"civilian", "zombie", "player", "Military", "gang"};

// Holds the state of one run. The database is kept by reference and must outlive the checker,
// while the folder and skin name are its own copies. `problems` only grows, so a second Run would
// repeat the first one's entries.
class TChecker {
 public:
  TChecker(const TDatabase& database, fs::path folder, std::string_view skinName)
      : db(database), program(std::move(folder)), skin(skinName) {}

  // The two loads must stay in front: without them Sprite and Faction would report every name as
  // missing. The checks after them do not depend on each other, so their order only sets the order
  // of the report.
  std::vector<std::string> Run() {
    LoadSprites();
    LoadFactions();
    CheckWeapons();
    CheckArmors();
    CheckEffects();
    CheckMiscItems();
    CheckTiles();
    CheckFurnitures();
    CheckZones();
    CheckBuildings();
    CheckDungeons();
    CheckWorkPlaces();
    CheckNpcTemplates();
    CheckFactions();
    CheckBodies();
    CheckWordLists();
    CheckRoadPatterns();
    CheckMilitaryBases();
    return problems;
  }

 private:
  const TDatabase& db;
  fs::path program;
  std::string skin;
  std::vector<std::string> problems;
  std::map<std::string, std::set<std::string>> sprites;  // by skin folder
  TFactionManager manager{nullptr};
  // An alias bound while the list is still empty; it sees the factions once LoadFactions has
  // filled the manager. The manager must be declared before it.
  const std::vector<std::unique_ptr<TLocalFaction>>& factions = manager.FactionList;

  void Problem(const std::string& who, const std::string& what) { problems.push_back(who + ": " + what); }
  // Missing("weapon", "9mm", "character generation") gives: weapon "9mm" is missing (named by
  // character generation).
  void Missing(const std::string& kind, std::string_view id, const std::string& who) {
    problems.push_back(kind + " " + Q(id) + " is missing (named by " + who + ")");
  }

  // ---- Lookups

  const TLocalFaction* Faction(std::string_view id) const {
    // The lookups here scan in list order and return the first match, so of two entries with the
    // same ID the later one is not found through them.
    for (const auto& f : factions)
      if (f->ID == id) return f.get();
    return nullptr;
  }
  const TZoneDef* Zone(std::string_view id) const {
    for (const auto& z : db.ZoneTypes)
      if (z->ID == id) return z.get();
    return nullptr;
  }
  // Furniture is referred to by ShortName; the Name field plays no part. The result points into
  // the database's own vector and is good as long as that vector is unchanged.
  const TFurniture* Furniture(std::string_view id) const {
    for (const TFurniture& f : db.Furnitures)
      if (f.ShortName == id) return &f;
    return nullptr;
  }
  // The ID is tested first, so one that is unfit as a file name never becomes part of a path. Both
  // the .bod and the .inf file must exist. With the error_code argument, a folder that cannot be
  // read counts as a missing file instead of throwing.
  bool HasBodyFiles(std::string_view id) const {
    std::error_code ec;
    const fs::path base = program / kBodyFolder;
    return IsSafeFileID(id) && fs::is_regular_file(base / (std::string(id) + ".bod"), ec) &&
           fs::is_regular_file(base / (std::string(id) + ".inf"), ec);
  }
  // Templates a random pick could draw (DoNotUse ones never are).
  bool HasTemplate(std::optional<TJobType> job, std::optional<std::string_view> faction) const {
    // An absent job or faction matches anything. When both are given, one and the same template
    // must have both.
    for (const auto& d : db.NPCTypes) {
      if (d->DoNotUse) continue;
      if (job && d->Job != *job) continue;
      if (faction && d->FactionID != *faction) continue;
      return true;
    }
    return false;
  }
  // The ground template for level -1, else the template of floor `level`; nullptr when it is not there.
  const TZoneDef* LevelZone(const TBuildingDef& b, int level) const {
    // The index is not checked here, so callers must keep `level` below the size of Levels; they
    // do so by staying below LevelCount.
    if (level < 0) return Zone(b.GroundLvl);
    return Zone(b.Levels[static_cast<std::size_t>(level)]);
  }
  // Floors fill the table from index 0 and the first "none" ends them: a, b, none, d counts as 2
  // and d is ignored. The size test comes first, so a full table is not read past its end.
  static int LevelCount(const TBuildingDef& b) {
    int n = 0;
    while (n < static_cast<int>(b.Levels.size()) && !IsNone(b.Levels[static_cast<std::size_t>(n)])) ++n;
    return n;
  }
  // One ring with a positive density is enough. Kind ztDungeon is turned down whatever its
  // densities are.
  static bool IsPlaced(const TBuildingDef& b) {
    return b.Kind != ztDungeon && (b.Density0 > 0 || b.Density1 > 0 || b.Density2 > 0);
  }
  // A zone template can place at least one furniture that passes (an entry that can give one or more).
  bool ZoneHolds(const TZoneDef* zone, const std::function<bool(const TFurniture&)>& pass) const {
    // A null zone holds nothing, so callers can pass a failed lookup straight in.
    if (zone == nullptr) return false;
    for (const TFurnitureProb& p : zone->Furnitures) {
      const TFurniture* f = Furniture(p.ID);
      // The upper bound decides: an entry of 0 to 2 passes although a single draw may place none,
      // and one with MaxQuant 0 does not. An unknown furniture ID is passed over here, as
      // CheckZones reports it.
      if (f != nullptr && pass(*f) && p.MaxQuant > 0) return true;
    }
    return false;
  }
  bool ZoneHolds(const TZoneDef* zone, TActivatorType kind) const {
    return ZoneHolds(zone, [kind](const TFurniture& f) { return f.Category == kind; });
  }
  // Some level of the building (the ground or a floor) can place such a furniture.
  bool BuildingHolds(const TBuildingDef& b, const std::function<bool(const TFurniture&)>& pass) const {
    // Starting at -1 brings in the ground template: with two floors the levels tried are -1, 0 and
    // 1.
    for (int level = -1; level < LevelCount(b); ++level)
      if (ZoneHolds(LevelZone(b, level), pass)) return true;
    return false;
  }

  // ---- Sprites

  void LoadSprites() {
    for (std::string_view folder : {"tileset", "sprites", "activators", "items", "effect"}) {
      const fs::path list = program / "gfx" / skin / folder / "load.kep";
      const auto lines = ReadLines(list);
      // A missing list is reported and the loop goes on. The folder's set then stays empty, so
      // each sprite looked up in it later is reported as well.
      if (!lines) {
        Problem("skin " + Q(skin), "the sprite list " + list.string() + " is missing");
        continue;
      }
      sprites[std::string(folder)] = std::set<std::string>(lines->begin(), lines->end());
    }
  }
  // The operator[] creates an empty set for a folder that was not loaded, so the test answers
  // "missing" instead of failing. Unless `noneAllowed` is set, "none" is treated as an ordinary
  // sprite name and must be in the list.
  void Sprite(std::string_view folder, std::string_view name, const std::string& who, bool noneAllowed = false) {
    if (noneAllowed && IsNone(name)) return;
    if (!sprites[std::string(folder)].contains(std::string(name)))
      Missing("sprite", name, who + " (the " + std::string(folder) + " list of skin " + Q(skin) + ")");
  }

  // Only the entries before the first "none" are in use, so in a, none, b just a is looked up.
  void Effects(const TEffectIDList& list, const std::string& who) {
    for (std::size_t i = 0; i < list.size() && !IsNone(list[i]); ++i)
      if (!FindEffect(db, list[i])) Missing("effect", list[i].str(), who + " EffectList[" + std::to_string(i) + "]");
  }
  // Unknown effects are ignored here; Effects reports them where the weapon itself is checked.
  bool CarriesInfection(const TWeapon& w) const {
    for (std::size_t i = 0; i < w.EffectList.size() && !IsNone(w.EffectList[i]); ++i) {
      const PItemEffect e = FindEffect(db, w.EffectList[i]);
      if (e && e->Infection) return true;
    }
    return false;
  }

  // ---- Items

  void CheckWeapons() {
    // The emptiness test must come first, because the second test reads entry 0.
    if (db.Weapons.empty() || db.Weapons[0]->NameID != "default") {
      Missing("weapon", "default", "the bare-hands rule (entry 0 of the weapon list, default.kep)");
    } else {
      const TWeapon& w = *db.Weapons[0];
      // A price of -1 marks a weapon as not for sale, the same value that the test for sold
      // weapons below looks for.
      if (w.Range != 1 || w.UsesAmmo || !w.Innate || w.price != -1 || w.Damage <= 0 || w.Accuracy == 0)
        Problem("weapon \"default\"", "bare hands need Range 1, no ammunition, Innate, price -1, damage and accuracy");
    }
    if (const PWeapon w = FindWeapon(db, "9mm")) {
      if (w->AmmoType != amGun || !w->UsesAmmo || w->Range < 2 || w->Magazine == 0)
        Problem("weapon \"9mm\"",
                "character generation loads it with gun ammunition: amGun, range 2 or more, a magazine");
    } else {
      Missing("weapon", "9mm", "character generation");
    }
    // Each of these facts can come from a different weapon. The loop only notes them, so a lack is
    // reported once, after the whole list has been seen.
    bool legal = false, illegal = false, smoke = false, infecting = false;
    for (const auto& w : db.Weapons) {
      if (w->NameID.empty()) continue;  // the stand-in for a missing default.kep, reported above
      const std::string who = "weapon " + Q(w->NameID);
      Sprite("items", w->Sprite, who + " Sprite");
      Effects(w->EffectList, who);
      // Sold means priced and not innate. Such a weapon counts as either legal or illegal, while
      // an innate one with a price of 50 counts as neither.
      const bool sold = w->price != -1 && !w->Innate;
      legal = legal || (sold && w->Legal);
      illegal = illegal || (sold && !w->Legal);
      infecting = infecting || (w->Innate && CarriesInfection(*w));
      for (const auto& e : w->EffectList)
        if (e == "weap.smoke" && w->AmmoType == amThrow && w->UsesAmmo) smoke = true;
    }
    if (!legal) Problem("weapons", "no legal priced weapon for the gun shops");
    if (!illegal) Problem("weapons", "no illegal priced weapon for the headquarters counters");
    if (!infecting) Problem("weapons", "no innate weapon carries an Infection effect for the zombies");
    if (!smoke) Problem("weapons", "no thrown weapon (amThrow) carries " + Q("weap.smoke"));
  }

  void CheckArmors() {
    bool sold = false, police = false, combat = false;
    for (const auto& a : db.Armors) {
      const std::string who = "armour " + Q(a->NameID);
      Sprite("items", a->Sprite, who + " Sprite");
      Effects(a->EffectList, who);
      // Only the gun shops need legal, priced armour. The police and combat tests go by category
      // alone, so armour that is never sold can satisfy them.
      sold = sold || (a->Legal && a->price != -1 && !a->Innate);
      police = police || a->Category == acPolice;
      combat = combat || a->Category == acCombat;
    }
    if (!sold) Problem("armours", "no legal priced armour for the gun shops");
    if (!police) Problem("armours", "no police armour (acPolice)");
    if (!combat) Problem("armours", "no combat armour (acCombat)");
  }

  void CheckEffects() {
    for (std::string_view id : {"BodWndTorso", "BodCritTorso", "BodWndHead", "BodCritHead", "BodWndArm", "bodCritArm",
                                "BodWndLegs", "BodCritLegs"})
      if (!FindEffect(db, id)) Missing("effect", id, "the body rules (wound effects)");
    for (std::string_view id : {"smoke.20", "smoke.40", "smoke.60", "smoke.80", "smoke.100"})
      if (!FindEffect(db, id)) Missing("effect", id, "the smoke rules");
    // Tells an absent effect from one that exists but is not a TileEffect, because the two need
    // different repairs in the content.
    if (const PItemEffect e = FindEffect(db, "weap.smoke")) {
      if (!e->TileEffect) Problem("effect \"weap.smoke\"", "the smoke grenade's effect must be a TileEffect");
    } else {
      Missing("effect", "weap.smoke", "the combat rules (thrown smoke)");
    }
    bool infection = false;
    for (const auto& e : db.Effects) {
      const std::string who = "effect " + Q(e->ID);
      infection = infection || e->Infection;
      // Unlike the effect lists of items, this one may have gaps: "none" is skipped and does not
      // end the loop, so in none, x the x is still looked up.
      for (std::size_t i = 0; i < e->CancelEffects.size(); ++i)
        if (!IsNone(e->CancelEffects[i]) && !FindEffect(db, e->CancelEffects[i]))
          Missing("effect", e->CancelEffects[i].str(), who + " CancelEffects[" + std::to_string(i) + "]");
      // Only an effect shown on a tile must have a picture. Others may leave the sprite as "none",
      // but a sprite they do name must exist.
      Sprite("effect", e->Sprite, who + " Sprite", !e->TileEffect);
    }
    if (!infection) Problem("effects", "no effect has Infection");
  }

  // Besides the type, an item must be legal, not player-only, and priced at something other than
  // -1. For mtAll every type but food qualifies, so a database whose only sale item is food passes
  // for mtFood and fails for mtAll.
  bool HasSaleItem(TMiscItemType type) const {
    for (const auto& m : db.MiscItems)
      if ((type == mtAll || m->ItemType == type) && !(type == mtAll && m->ItemType == mtFood) && m->Legal &&
          !m->EffectTypes[iuPlayerOnly] && m->Cost != -1)
        return true;
    return false;
  }

  void CheckMiscItems() {
    for (const auto& m : db.MiscItems) {
      const std::string who = "misc item " + Q(m->ID);
      Sprite("items", m->Sprite, who + " Sprite");
      Effects(m->EffectList, who);
    }
    // Relies on the usages from iuReduceHunger to iuPlayerOnly being consecutive and on
    // EffectTypes being indexed by them. A usage added after iuPlayerOnly would not be tried here.
    for (int u = iuReduceHunger; u <= iuPlayerOnly; ++u) {
      bool found = false;
      for (const auto& m : db.MiscItems) found = found || m->EffectTypes[static_cast<std::size_t>(u)];
      if (!found) Problem("misc items", "none has the usage " + UsageToString(static_cast<TItemUsage>(u)));
    }
    bool medicine = false, food = false;
    for (const auto& m : db.MiscItems) {
      // Type and usage must meet in one item: a medicine that does not heal, next to a healing
      // item of another type, does not satisfy the rule.
      medicine = medicine || (m->ItemType == mtMedicine && m->EffectTypes[iuHealing]);
      food = food || (m->ItemType == mtFood && m->EffectTypes[iuReduceHunger]);
    }
    if (!medicine) Problem("misc items", "no healing medicine (mtMedicine with iuHealing) for the fights");
    if (!food) Problem("misc items", "no food that reduces hunger");
    // Walks the types as consecutive numbers too, so a new type placed outside mtFood to mtMisc
    // would go untested.
    for (int t = mtFood; t <= mtMisc; ++t)
      if (!HasSaleItem(static_cast<TMiscItemType>(t)))
        Problem("misc items", "no legal, priced item of type " + MiscItemTypeToString(static_cast<TMiscItemType>(t)) +
                                  " that a container could receive");
  }

  // ---- Tiles

  void CheckTiles() {
    struct TNeed {
      TNodeType terrain;
      std::string_view rule;
    };
    // The size is spelled out, so a further terrain also means raising the 12.
    const std::array<TNeed, 12> needs = {{{ntVoid, "upper floors"},
                                          {ntFloor, "building floors"},
                                          {ntWall, "building walls"},
                                          {ntPavement, "sector ground"},
                                          {ntRoad, "roads"},
                                          {ntRoadLineV, "roads"},
                                          {ntRoadLineH, "roads"},
                                          {ntRoadBlockN, "roads"},
                                          {ntRoadBlockE, "roads"},
                                          {ntRoadBlockS, "roads"},
                                          {ntRoadBlockW, "roads"},
                                          {ntGrass, "parks"}}};
    for (const TNeed& need : needs) {
      bool found = false;
      for (const auto& n : db.Nodes) found = found || n->Terrain == need.terrain;
      if (!found)
        Problem("tiles", "no tile of terrain " + NodeTypeToString(need.terrain) + " for " + std::string(need.rule));
    }
    // Stricter than the table above, where any tile of the terrain will do: here a floor must also
    // be indoor and walkable, a wall indoor, and pavement and grass outdoor.
    bool water = false, indoorFloor = false, indoorWall = false, outdoorPavement = false, outdoorGrass = false;
    for (const auto& n : db.Nodes) {
      const std::string who = "tile " + Q(n->ID);
      // All three sprites are required. "none" gets no special treatment here and would be looked
      // up like any other name.
      Sprite("tileset", n->Sprite, who + " Sprite");
      Sprite("tileset", n->SpriteDam, who + " SpriteDam");
      Sprite("tileset", n->SpriteDes, who + " SpriteDes");
      water = water || n->Terrain == ntWater;
      indoorFloor = indoorFloor || (n->Terrain == ntFloor && n->Indoor && !n->Block);
      indoorWall = indoorWall || (n->Terrain == ntWall && n->Indoor);
      outdoorPavement = outdoorPavement || (n->Terrain == ntPavement && !n->Indoor);
      outdoorGrass = outdoorGrass || (n->Terrain == ntGrass && !n->Indoor);
      // Terrain picks that ignore the indoor flag take any tile of the kind, so each must suit every use.
      if (n->Terrain == ntVoid && !n->Block) Problem(who, "a void tile must block");
      // Only indoor walls must block; an outdoor wall tile may let people through and still pass.
      if (n->Terrain == ntWall && n->Indoor && !n->Block) Problem(who, "an indoor wall must block");
      if (n->Terrain == ntPavement && (n->Indoor || n->Block)) Problem(who, "pavement must be outdoor and walkable");
      if (n->Terrain == ntGrass && (n->Indoor || n->Block)) Problem(who, "grass must be outdoor and walkable");
    }
    if (!water) Problem("tiles", "no tile of terrain " + NodeTypeToString(ntWater));
    if (!indoorFloor) Problem("tiles", "no walkable indoor floor for \"any\" floors");
    if (!indoorWall) Problem("tiles", "no indoor wall for \"any\" walls");
    if (!outdoorPavement) Problem("tiles", "no outdoor pavement");
    if (!outdoorGrass) Problem("tiles", "no outdoor grass");
    for (std::string_view id : {"FloorBarracks", "WallMetal1", "WallFence"})
      if (!FindNodeData(db, id)) Missing("tile", id, "the military base");
  }

  // ---- Furniture and zones

  void CheckIndex(std::string_view folder, const std::function<bool(std::string_view)>& loaded) {
    // Works in one direction: each line of the index must have a loaded template, but a template
    // the index does not list goes unreported. `loaded` is the caller's lookup, which lets
    // furniture and zones share this code.
    const fs::path index = program / folder / "load.kep";
    const auto names = ReadLines(index);
    if (!names) {
      Problem(index.string(), "the template index is missing");
      return;
    }
    for (const std::string& name : *names)
      if (!loaded(name)) Missing("template file", name, index.string());
  }

  void CheckFurnitures() {
    CheckIndex(kFurnitureFolder, [this](std::string_view id) { return Furniture(id) != nullptr; });
    for (const TFurniture& f : db.Furnitures) {
      const std::string who = "furniture " + Q(f.ShortName);
      for (std::size_t i = 0; i < f.Sprites.size(); ++i)
        Sprite("activators", f.Sprites[i], who + " sprite " + std::to_string(i + 1));
      Sprite("activators", f.DestSprite, who + " DestSprite", true);
      // A misc shop of mtAll is tested too; HasSaleItem then wants a sale item of any type but
      // food.
      if (f.Category == atShop && f.SubCatShop == shMisc && !HasSaleItem(f.subCatShop2))
        Problem(who, "a misc shop of " + MiscItemTypeToString(f.subCatShop2) + " finds nothing legal to stock");
      // A container of mtAll is left out of the test, unlike a misc shop of mtAll.
      if (f.Category == atContainer && f.subCatShop2 != mtAll && !HasSaleItem(f.subCatShop2))
        Problem(who, "a container of " + MiscItemTypeToString(f.subCatShop2) + " finds nothing to receive");
      if (f.Category == atWorkItem && f.SubCatWork == wiWorkBench) {
        bool product = false;
        // A product needs only the right type; price and legality do not matter, as they do in
        // HasSaleItem. With mtAll any item will do, so the test then fails only when there are no
        // items at all.
        for (const auto& m : db.MiscItems) product = product || f.subCatShop2 == mtAll || m->ItemType == f.subCatShop2;
        if (!product) Problem(who, "a work bench of " + MiscItemTypeToString(f.subCatShop2) + " has no product");
      }
    }
    struct TFixed {
      std::string_view id;
      TActivatorType kind;
      std::string_view rule;
    };
    for (const TFixed& fixed : {TFixed{"StairsUp", atStair, "the stairs of buildings"},
                                TFixed{"StairsDown", atStair, "the stairs of buildings"},
                                TFixed{"Loot", atContainer, "the loot a dead creature drops"}}) {
      const TFurniture* f = Furniture(fixed.id);
      if (f == nullptr) {
        Missing("furniture", fixed.id, std::string(fixed.rule));
      } else if (f->Category != fixed.kind || f->Sprites.empty()) {
        // Reached when the ID exists, so the message is about the entry's content: a wrong
        // category or an empty sprite list.
        Problem("furniture " + Q(fixed.id), "must be a " + ActivatorTypeToString(fixed.kind) + " with a sprite");
      }
    }
  }

  void CheckZones() {
    CheckIndex(kZoneFolder, [this](std::string_view id) { return Zone(id) != nullptr; });
    for (const auto& z : db.ZoneTypes) {
      const std::string who = "zone template " + Q(z->ID);
      // An empty sign and "none" both mean that the zone has no sign.
      if (!z->Sign.empty() && !IsNone(z->Sign) && !Furniture(z->Sign)) Missing("furniture", z->Sign, who + " Sign");
      for (const TFurnitureProb& p : z->Furnitures) {
        if (!Furniture(p.ID)) Missing("furniture", p.ID, who);
        // Equal bounds are a fixed count and pass; a minimum of 3 with a maximum of 2 is reported.
        if (p.MaxQuant < p.MinQuant) Problem(who, "furniture " + Q(p.ID) + " has MaxQuant below MinQuant");
      }
    }
  }

  // ---- Buildings and dungeons

  // What each kind of building must furnish for the rules that use it to find something there.
  struct TKindNeed {
    TZoneType kind;
    std::string_view what;
    std::function<bool(const TFurniture&)> pass;
    // True limits the need to buildings with a density. Headquarters and barracks set it to false,
    // because CheckBuildings demands zero densities of them and their needs would otherwise never
    // be tested.
    bool placedOnly = true;
  };
  // The table is built at the first call and shared afterwards. Its lambdas capture by value,
  // since they outlive the helper calls that made them and a captured reference would dangle. A
  // kind may have several rows, as ztHospital and ztFactory do, and each row must be met.
  static const std::vector<TKindNeed>& KindNeeds() {
    auto is = [](TActivatorType kind) { return [kind](const TFurniture& f) { return f.Category == kind; }; };
    // Without a type the goods do not matter; with one, category and goods must match on the same
    // piece of furniture.
    auto shop = [](TShopCategory cat, std::optional<TMiscItemType> type) {
      return [cat, type](const TFurniture& f) {
        return f.Category == atShop && f.SubCatShop == cat && (!type || f.subCatShop2 == *type);
      };
    };
    auto work = [](TWorkItemType type) {
      return [type](const TFurniture& f) { return f.Category == atWorkItem && f.SubCatWork == type; };
    };
    static const std::vector<TKindNeed> needs = {
        {ztHousing, "a bed for its residents", is(atSleep)},
        {ztWeaponShop, "a weapon shop counter", shop(shWeapon, std::nullopt)},
        {ztMiscShop, "a misc shop counter", shop(shMisc, std::nullopt)},
        {ztFoodShop, "a food counter (misc shop of food)", shop(shMisc, mtFood)},
        {ztHospital, "a pharmacy counter (misc shop of medicine)", shop(shMisc, mtMedicine)},
        {ztHospital, "a bed for its patients", is(atSleep)},
        {ztFactory, "a work bench", work(wiWorkBench)},
        {ztFactory, "a container for the products", is(atContainer)},
        {ztDepot, "a container for the goods", is(atContainer)},
        {ztRestaurant, "a food source", is(atFoodDistro)},
        {ztOffice, "a computer for the office workers", work(wiComputer)},
        {ztPawnShop, "a pawn counter", shop(shPawn, std::nullopt)},
        {ztBank, "a safe (container)", is(atContainer)},
        {ztFactionHQ, "a bed for its guards", is(atSleep), false},
        {ztBarracks, "a bed for its soldiers", is(atSleep), false},
    };
    return needs;
  }

  void CheckBuildings() {
    // Tries every pairing of ring and size, so a size that is only available in the centre is
    // still reported for the other rings. The loops rely on both enumerations being consecutive.
    for (int ring = crCenter; ring <= crOuter; ++ring)
      for (int size = bsSmall; size <= bsVeryLarge; ++size)
        if (GetWeightedBuildingDefs(db, static_cast<TBuildingSize>(size), static_cast<TCityRing>(ring)).empty())
          Problem("buildings", "no definition of size " + std::to_string(size) + " with a density in the ring " +
                                   CityRingToString(static_cast<TCityRing>(ring)));
    // Starts at bsMedium: a missing small park is not a problem here.
    for (int size = bsMedium; size <= bsVeryLarge; ++size) {
      bool park = false;
      for (const auto& b : db.Buildings) park = park || (b->Kind == ztPark && b->Size == size);
      if (!park) Problem("buildings", "no park (kind 2) of size " + std::to_string(size) + " for the park plots");
    }
    for (TZoneType kind : {ztHousing, ztWeaponShop, ztMiscShop, ztFoodShop, ztHospital, ztFactory, ztDepot,
                           ztRestaurant, ztOffice, ztPawnShop, ztBank}) {
      bool placed = false;
      // Kind and density must meet in one definition; an unplaced hospital does not count.
      for (const auto& b : db.Buildings) placed = placed || (b->Kind == kind && IsPlaced(*b));
      if (!placed) Problem("buildings", "no placed definition of kind " + ZoneTypeToString(kind));
    }
    bool military = false, barracks = false;
    for (const auto& b : db.Buildings) {
      const std::string who = "building " + Q(b->NameID);
      // An empty SignID passes like "none". Windows and doors have no such allowance for an empty
      // ID.
      if (!IsNone(b->SignID) && !b->SignID.empty() && !Furniture(b->SignID))
        Missing("furniture", b->SignID.str(), who + " SignID");
      if (!IsNone(b->WindowID) && !Furniture(b->WindowID)) Missing("furniture", b->WindowID.str(), who + " WindowID");
      if (!IsNone(b->DoorID) && !Furniture(b->DoorID)) Missing("furniture", b->DoorID.str(), who + " DoorID");
      // "any" names no tile but asks for some fitting one, so there is nothing to look up;
      // CheckTiles sees to it that an indoor wall and a walkable indoor floor exist.
      if (b->WallID != "any" && !FindNodeData(db, b->WallID)) Missing("tile", b->WallID.str(), who + " WallID");
      if (b->FloorID != "any" && !FindNodeData(db, b->FloorID)) Missing("tile", b->FloorID.str(), who + " FloorID");
      if (!Zone(b->GroundLvl)) Missing("zone template", b->GroundLvl.str(), who + " GroundLvl");
      const int levels = LevelCount(*b);
      for (int k = 0; k < levels; ++k)
        if (!LevelZone(*b, k))
          Missing("zone template", b->Levels[static_cast<std::size_t>(k)].str(),
                  who + " Levels[" + std::to_string(k) + "]");
      // These kinds must stay out of the weighted draw for ordinary plots, so a density in even
      // one ring is a problem.
      const bool fixedPlace = b->Kind == ztFactionHQ || b->Kind == ztBarracks || b->Kind == ztMilitaryBase;
      if (fixedPlace && (b->Density0 || b->Density1 || b->Density2))
        Problem(who, "a headquarters or military building must have every density 0");
      // One matching piece of furniture on any level is enough, the ground included.
      for (const TKindNeed& need : KindNeeds())
        if (need.kind == b->Kind && (IsPlaced(*b) || !need.placedOnly) && !BuildingHolds(*b, need.pass))
          Problem(who, "a " + ZoneTypeToString(b->Kind) + " building needs " + std::string(need.what));
      military = military || (b->Kind == ztMilitaryBase && levels > 0);
      barracks = barracks || b->Kind == ztBarracks;
    }
    const PBuildingDef gangHQ = FindBuildingDef(db, "GangHQ");
    if (!gangHQ)
      Missing("building", "GangHQ", "the random gangs' headquarters");
    else if (gangHQ->Kind != ztFactionHQ)
      Problem("building \"GangHQ\"", "must be of kind 13 (Faction HQ)");
    // A headquarters search draws from every building of its size, the base's too: keep the sizes apart.
    for (const auto& base : db.Buildings) {
      // Each clashing pair is reported on its own, so barracks that share a size with two
      // headquarters give two problems.
      if (base->Kind != ztMilitaryBase && base->Kind != ztBarracks) continue;
      for (const auto& hq : db.Buildings)
        if (hq->Kind == ztFactionHQ && hq->Size == base->Size)
          Problem("building " + Q(base->NameID),
                  "has the size of the headquarters " + Q(hq->NameID) + ", so a faction could take the military base");
    }
    if (!military) Problem("buildings", "no military base main building (kind 15 with a floor)");
    if (!barracks) Problem("buildings", "no barracks (kind 14)");
  }

  void CheckDungeons() {
    if (db.Dungeons.empty()) Problem("dungeons", "none is defined");
    for (const auto& d : db.Dungeons) {
      const std::string who = "dungeon " + Q(d->NameID);
      // May stay null. The row checks below test it before use, so the IDs in the tables are still
      // checked when the building is unknown.
      const PBuildingDef b = FindBuildingDef(db, d->BuildingID);
      if (!b) {
        Missing("building", d->BuildingID.str(), who + " BuildingID");
      } else if (!IsPlaced(*b)) {
        Problem(who, "its building " + Q(b->NameID) + " is never placed (no density)");
      }
      // Generic over the table type, so the loot and enemy tables can share it; `loot` chooses
      // between item and NPC lookups. The first "none" ends a table.
      auto rows = [&](const auto& table, std::string_view name, bool loot) {
        for (std::size_t i = 0; i < table.size() && !IsNone(table[i].ID); ++i) {
          const TDungeonEntry& e = table[i];
          const std::string row = who + " " + std::string(name) + "[" + std::to_string(i) + "]";
          if (e.Max < e.Min) Problem(row, "Max is below Min");
          // Levels in these tables start with 0 for the ground and go on with 1 for the first
          // floor, so a building with two floors allows 0, 1 and 2.
          if (b && (e.Level < 0 || e.Level > LevelCount(*b)))
            Problem(row, "level " + std::to_string(e.Level) + " is not a level of its building");
          if (!loot) {
            if (!FindNpcDef(db, e.ID)) Missing("NPC template", e.ID.str(), row);
            // Enemies have no item kind and need no container, so the rest of the loop applies to
            // loot alone.
            continue;
          }
          if (e.Kind == itWeapon && !FindWeapon(db, e.ID))
            Missing("weapon", e.ID.str(), row);
          else if (e.Kind == itArmor && !FindArmor(db, e.ID))
            Missing("armour", e.ID.str(), row);
          else if (e.Kind == itMiscItem && !FindMiscItem(db, e.ID))
            Missing("misc item", e.ID.str(), row);
          else if (e.Kind != itWeapon && e.Kind != itArmor && e.Kind != itMiscItem)
            Problem(row, "Kind must be 1, 2 or 5");
          // Subtracting one turns the table's level into LevelZone's count, where -1 is the
          // ground: 0 becomes -1 and 2 becomes 1. The range is tested again because the level
          // check above only reports, and a bad level must not index the floor table.
          if (b && e.Level >= 0 && e.Level <= LevelCount(*b) && !ZoneHolds(LevelZone(*b, e.Level - 1), atContainer))
            Problem(row, "its level has no container to hold the loot");
        }
      };
      rows(d->LootTable, "LootTable", true);
      rows(d->EnemyTable, "EnemyTable", false);
    }
  }

  // Every city size must be able to hold each job's work place and a dungeon. Definitions are drawn by the
  // ring a sector gets from the bands of width W div 6 and H div 6 (no minimum, so a city under 6 sectors
  // wide is all centre along that axis), weighted by the density of that ring.
  void CheckWorkPlaces() {
    struct TWorkPlace {
      TJobType job;
      TZoneType kind;
    };
    // jtCourier has two rows because couriers need both a factory and a depot; each row is tested
    // by itself, so either lack is reported.
    static const std::array<TWorkPlace, 8> places = {{{jtOfficeWorker, ztOffice},
                                                      {jtArmsDealer, ztWeaponShop},
                                                      {jtGrocer, ztFoodShop},
                                                      {jtDoctor, ztHospital},
                                                      {jtTrader, ztMiscShop},
                                                      {jtFactoryWorker, ztFactory},
                                                      {jtCourier, ztFactory},
                                                      {jtCourier, ztDepot}}};
    auto density = [](const TBuildingDef& b, TCityRing ring) {
      return ring == crCenter ? b.Density0 : ring == crMedium ? b.Density1 : b.Density2;
    };
    // True when the building has a density in at least one of the city's rings. A density in a
    // ring the city does not have is of no use to it.
    auto standsIn = [&](const TBuildingDef& b, const std::set<TCityRing>& rings) {
      if (b.Kind == ztDungeon) return false;
      for (TCityRing ring : rings)
        if (density(b, ring) > 0) return true;
      return false;
    };
    // Every size is tried because the set of rings depends on it: a 5 x 5 city is all centre,
    // while a 12 x 12 city has all three rings.
    for (int w = kSmallestCity; w <= kLargestCity; ++w) {
      for (int h = kSmallestCity; h <= kLargestCity; ++h) {
        const std::set<TCityRing> rings = DefinitionRings(w, h);
        std::string ringNames;
        for (TCityRing ring : rings) ringNames += (ringNames.empty() ? "" : ", ") + CityRingToString(ring);
        const std::string who = "city of " + std::to_string(w) + " x " + std::to_string(h) + " sectors";
        for (const TWorkPlace& place : places) {
          bool found = false;
          for (const auto& b : db.Buildings) found = found || (b->Kind == place.kind && standsIn(*b, rings));
          if (!found)
            Problem(who, JobTypeToString(place.job) + " has no work place: no " + ZoneTypeToString(place.kind) +
                             " building has a density in its rings (" + ringNames + ")");
        }
        bool dungeon = false;
        for (const auto& d : db.Dungeons) {
          const PBuildingDef b = FindBuildingDef(db, d->BuildingID);
          // One dungeon with a usable building is enough. An unknown building ID is passed over,
          // as CheckDungeons reports it.
          dungeon = dungeon || (b && standsIn(*b, rings));
        }
        if (!dungeon) Problem(who, "no dungeon's building has a density in its rings (" + ringNames + ")");
      }
    }
  }
  // The rings sectors of a w x h city count as when their buildings get definitions.
  static std::set<TCityRing> DefinitionRings(int w, int h) {
    // Integer division sets the band widths. For 12 x 12 both are 2: along an axis 4 to 7 is
    // centre, 2 to 3 and 8 to 9 medium, the rest outer. For a width of 5 the band is 0, so x
    // always counts as centre and the ring depends on y alone.
    const int w6 = w / 6, h6 = h / 6;
    std::set<TCityRing> rings;
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h; ++y) {
        // The centre lies inside the range of the medium ring, so the narrower test must come
        // first. A sector needs both axes in range: in a 12 x 12 city 5,0 is outer although its x
        // is central.
        if (2 * w6 <= x && x < w - 2 * w6 && 2 * h6 <= y && y < h - 2 * h6)
          rings.insert(crCenter);
        else if (w6 <= x && x < w - w6 && h6 <= y && y < h - h6)
          rings.insert(crMedium);
        else
          rings.insert(crOuter);
      }
    }
    return rings;
  }

  // ---- Templates and factions

  void CheckNpcTemplates() {
    // References are checked for every template, DoNotUse ones included; only HasTemplate, used
    // for the random picks below, leaves those out.
    for (const auto& d : db.NPCTypes) {
      const std::string who = "NPC template " + Q(d->ID);
      if (!HasBodyFiles(d->BodyType)) Missing("body", d->BodyType, who + " BodyType");
      if (!Faction(d->FactionID)) Missing("faction", d->FactionID, who + " FactionID");
      for (std::size_t i = 0; i < d->Sprites.size(); ++i)
        Sprite("sprites", d->Sprites[i], who + " sprite " + std::to_string(i + 1));
      for (std::size_t i = 0; i < d->Inventory.size(); ++i) {
        const TInventDefItem& item = d->Inventory[i];
        const std::string slot = who + " item " + std::to_string(i + 1);
        // Each of these tests applies to one item kind, so an entry of another kind passes without
        // a lookup.
        if (item.ItemKind == itWeapon && !FindWeapon(db, item.ShortCut)) Missing("weapon", item.ShortCut, slot);
        if (item.ItemKind == itArmor && !FindArmor(db, item.ShortCut)) Missing("armour", item.ShortCut, slot);
        if (item.ItemKind == itMiscItem && !FindMiscItem(db, item.ShortCut)) Missing("misc item", item.ShortCut, slot);
        if (item.ItemKind == itAmmo && item.AmmoType == amNone) Problem(slot, "ammunition without an ammunition type");
      }
    }
    struct TPick {
      std::optional<TJobType> job;
      std::optional<std::string_view> faction;
      std::string_view rule;
    };
    // Each row stands for a pick that must find at least one template. An unset job or faction
    // means that any will do.
    const std::vector<TPick> picks = {
        {jtCop, std::nullopt, "population (cops)"},
        {jtOfficeWorker, "civilian", "population (office workers)"},
        {std::nullopt, "gang", "population (gang members)"},
        {jtArmsDealer, "civilian", "the shopkeepers"},
        {jtTrader, "civilian", "the shopkeepers"},
        {jtGrocer, "civilian", "the shopkeepers"},
        {jtDoctor, "civilian", "the shopkeepers"},
        {jtCourier, "civilian", "the couriers"},
        {jtFactoryWorker, "civilian", "the factory workers"},
        {jtStreetSweeper, "civilian", "the street sweepers"},
        {jtZombie, std::nullopt, "the zombies"},
        {jtThug, "gang", "the thugs and headquarters guards"},
        {jtPickpocket, std::nullopt, "the debug command Pickpocket"},
        {jtThief, std::nullopt, "the thieves"},
        {jtPatrol, "Military", "the soldiers of the base"},
        {jtBoss, "Military", "the commander of the base"},
    };
    for (const TPick& pick : picks) {
      if (HasTemplate(pick.job, pick.faction)) continue;
      std::string what = "no usable NPC template";
      if (pick.job) what += " of job " + JobTypeToString(*pick.job);
      if (pick.faction) what += " of faction " + Q(*pick.faction);
      Problem(std::string(pick.rule), what);
    }
    const PNPCDef zombie = FindNpcDef(db, "Zombie");
    if (!zombie) {
      Missing("NPC template", "Zombie", "the zombie rising (Zombie.kep)");
    } else {
      if (zombie->FactionID != "zombie") Problem("NPC template \"Zombie\"", "must belong to the faction \"zombie\"");
      bool claws = false;
      // Follows three links, from inventory entry to weapon to effect. A weapon that cannot be
      // found counts as harmless here and is reported with its template above.
      for (const TInventDefItem& item : zombie->Inventory)
        if (item.ItemKind == itWeapon)
          if (const PWeapon w = FindWeapon(db, item.ShortCut)) claws = claws || CarriesInfection(*w);
      if (!claws) Problem("NPC template \"Zombie\"", "carries no weapon with an Infection effect");
    }
    bool playerClass = false;
    for (const auto& d : db.NPCTypes) playerClass = playerClass || d->PlayerClass;
    if (!playerClass) Problem("character generation", "no NPC template is a PlayerClass");
  }

  void LoadFactions() {
    TProgramFolderScope scope(program);
    std::string error;
    // An error is only noted; the later checks run on whatever the list holds by then.
    if (!manager.LoadAllFactions(error)) Problem("factions", error);
    for (const std::string& outdated : manager.Outdated) Problem("factions", outdated);
  }

  void CheckFactions() {
    for (std::string_view id : {"civilian", "police", "gang", "player", "Military", "zombie"})
      if (!Faction(id)) Missing("faction", id, "the built-in faction roles");
    // The flag is tested only when the faction was found; its absence has been reported just
    // above.
    if (const TLocalFaction* police = Faction("police"); police && !police->Police)
      Problem("faction \"police\"", "must have the Police flag");
    for (const auto& f : factions) {
      const std::string who = "faction " + Q(f->ID);
      Sprite("items", f->Sprite, who + " Sprite");
      if (!IsNone(f->EffectName) && !FindEffect(db, f->EffectName))
        Missing("effect", f->EffectName.str(), who + " EffectName");
      // This list may have gaps: "none" entries are skipped and do not end it.
      for (std::size_t i = 0; i < f->Relations.size(); ++i)
        if (!IsNone(f->Relations[i].ID) && !Faction(f->Relations[i].ID))
          Missing("faction", f->Relations[i].ID.str(), who + " Relations[" + std::to_string(i) + "]");
      // The police are not in the exempt set, so they must name a headquarters like any other
      // faction outside it.
      if (!kNoHeadquarters.contains(f->ID.str())) {
        const PBuildingDef hq = FindBuildingDef(db, f->ZoneID);
        if (!hq)
          Missing("building", f->ZoneID.str(), who + " ZoneID (its headquarters)");
        else if (hq->Kind != ztFactionHQ)
          Problem(who, "its headquarters " + Q(hq->NameID) + " must be of kind 13");
        // Guards: a template of the faction, else the fallbacks of the placement rules.
        if (!HasTemplate(jtGuard, f->ID.str()) &&
            !(f->Legal ? HasTemplate(std::nullopt, f->ID.str()) : HasTemplate(jtThug, "gang")))
          Problem(who, "no NPC template can guard its headquarters");
      }
    }
    // The police and every illegal faction are foes both ways.
    const TLocalFaction* police = Faction("police");
    for (const auto& f : factions) {
      if (police == nullptr || f->Legal || f->ID == "zombie") continue;
      // The bound itself is not enough: -25 fails and -26 passes. Both directions are read because
      // each faction keeps its own table, and one may hate without being hated.
      if (Relation(*police, *f) >= -25 || Relation(*f, *police) >= -25)
        Problem("factions " + Q("police") + " and " + Q(f->ID), "must be hostile (relations below -25) both ways");
    }
  }
  // Reads only the table of `from`. Without an entry the relation is 0, which the hostility test
  // above turns down, so hostility must be written out in the files.
  static int Relation(const TLocalFaction& from, const TLocalFaction& to) {
    for (const TFactionRelation& r : from.Relations)
      if (r.ID == to.ID) return r.Value;
    return 0;
  }

  // ---- Files beside the database

  void CheckBodies() {
    // Stays in force to the end of the method, since the body loaders called in the loop read from
    // the program folder as well.
    TProgramFolderScope scope(program);
    if (!HasBodyFiles("Human")) Missing("body", "Human", "the player's character");
    const fs::path folder = program / kBodyFolder;
    for (const std::string& name : ListFolder(folder, ".bod")) {
      // Removes the four characters of ".bod": Human.bod becomes Human.
      const std::string id = name.substr(0, name.size() - 4);
      const std::string who = "body " + Q(id);
      if (!LoadBodyInfoFile(id)) Missing("body file", id + ".inf", who);
      const auto parts = LoadBodyPartsFile(id);
      // A file that cannot be read and a file without parts are reported alike, and the remaining
      // tests, which need parts, are skipped for this body.
      if (!parts || parts->empty()) {
        Problem(who, "the .bod file holds no part");
        continue;
      }
      bool torso = false;
      for (std::size_t i = 0; i < parts->size(); ++i) {
        const TBodyPartInfo& p = (*parts)[i];
        torso = torso || p.Part == bpBody;
        if (!IsNone(p.WoundedFX) && !FindEffect(db, p.WoundedFX))
          Missing("effect", p.WoundedFX.str(), who + " part " + std::to_string(i) + " WoundedFX");
        if (!IsNone(p.CriticalFX) && !FindEffect(db, p.CriticalFX))
          Missing("effect", p.CriticalFX.str(), who + " part " + std::to_string(i) + " CriticalFX");
      }
      if (!torso) Problem(who, "has no bpBody part");
    }
  }

  void CheckWordLists() {
    // Pairs each list with a file name that serves only for the message; no file is opened here.
    // The lists are held by pointer so that they are not copied.
    const std::array<std::pair<std::string_view, const TWordList*>, 9> lists = {{
        {"locations.txt", &db.Locations},
        {"fname_m.txt", &db.fName_M},
        {"fname_f.txt", &db.fName_F},
        {"names.txt", &db.LastName},
        {"detected.txt", &db.dDetected},
        {"attacked_flee.txt", &db.dFlee},
        {"attacked_combat.txt", &db.dCombat},
        {"gang1.txt", &db.GangPrefix},
        {"gang2.txt", &db.GangName},
    }};
    for (const auto& [file, list] : lists)
      if (list->empty()) Problem("word list " + Q(file), "is empty");
    const fs::path gangSprites = program / "gfx" / skin / "items" / "gangID.kep";
    const auto lines = ReadLines(gangSprites);
    if (!lines) {
      Missing("gang sprite list", gangSprites.string(), "the random gangs");
      return;
    }
    // Fewer lines than gang names is a problem. More lines are accepted, yet the loop below still
    // checks the sprite on each of them.
    if (lines->size() < db.GangName.size())
      Problem(gangSprites.string(), "holds " + std::to_string(lines->size()) + " lines for " +
                                        std::to_string(db.GangName.size()) + " gang names");
    for (std::size_t i = 0; i < lines->size(); ++i)
      Sprite("items", (*lines)[i], gangSprites.string() + " line " + std::to_string(i + 1));
  }

  void CheckRoadPatterns() {
    struct TPattern {
      std::string_view folder;
      bool n, e, s, w;
    };
    // The folder decides which sides are open, in the order north, east, south, west: every file
    // in roadne must have roads leaving to the north and east and none to the south and west.
    for (const TPattern& p :
         {TPattern{"roadns", 1, 0, 1, 0}, TPattern{"roadew", 0, 1, 0, 1}, TPattern{"roadcross", 1, 1, 1, 1},
          TPattern{"roadne", 1, 1, 0, 0}, TPattern{"roadnw", 1, 0, 0, 1}, TPattern{"roadsw", 0, 0, 1, 1},
          TPattern{"roadse", 0, 1, 1, 0}}) {
      const fs::path folder = program / "data/grammar" / p.folder;
      const std::vector<std::string> files = ListFolder(folder, ".kep");
      if (files.empty()) Problem(folder.string(), "holds no road pattern");
      for (const std::string& name : files) {
        const std::string who = "road pattern " + (fs::path(p.folder) / name).string();
        const auto lines = ReadLines(folder / name).value_or(std::vector<std::string>());
        // Each line is a row, so y picks the line and x the character. Anything outside the text
        // reads as no road, so an empty or unreadable file shows up as open sides without a road.
        auto road = [&](int x, int y) {
          return static_cast<std::size_t>(y) < lines.size() &&
                 static_cast<std::size_t>(x) < lines[static_cast<std::size_t>(y)].size() &&
                 lines[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '1';
        };
        // An open side's road leaves at the middle plot of its edge; a closed side has no road on its edge.
        const std::array<std::pair<int, int>, 4> middle = {{{3, 0}, {6, 3}, {3, 6}, {0, 3}}};
        // `middle`, `open` and `sideName` share one index, 0 north, 1 east, 2 south, 3 west, and
        // must keep the same order. A pattern is 7 x 7 plots, so 3 is the middle of 0 to 6.
        const std::array<bool, 4> open = {p.n, p.e, p.s, p.w};
        const std::array<std::string_view, 4> sideName = {"north", "east", "south", "west"};
        for (int side = 0; side < 4; ++side) {
          const auto [mx, my] = middle[static_cast<std::size_t>(side)];
          if (open[static_cast<std::size_t>(side)] && !road(mx, my))
            Problem(who, "its open " + std::string(sideName[static_cast<std::size_t>(side)]) +
                             " side has no road at the middle");
          // The condition skips open sides altogether. On a closed side the edge is walked from
          // end to end and the first road ends the walk, giving one problem per side. Corners
          // belong to two edges: a road at 0,0 breaks both a closed north and a closed west side.
          for (int i = 0; i < 7 && !open[static_cast<std::size_t>(side)]; ++i) {
            const int x = side == 1 ? 6 : side == 3 ? 0 : i;
            const int y = side == 0 ? 0 : side == 2 ? 6 : i;
            if (road(x, y)) {
              Problem(who,
                      "a road reaches its closed " + std::string(sideName[static_cast<std::size_t>(side)]) + " side");
              break;
            }
          }
        }
        // Every open side's road joins the others.
        std::set<std::pair<int, int>> seen;
        std::vector<std::pair<int, int>> todo;
        // One starting point is enough, because everything joined to it gets visited. The first
        // open side with a road at its middle supplies it.
        for (int side = 0; side < 4 && todo.empty(); ++side)
          if (open[static_cast<std::size_t>(side)] &&
              road(middle[static_cast<std::size_t>(side)].first, middle[static_cast<std::size_t>(side)].second))
            todo.push_back(middle[static_cast<std::size_t>(side)]);
        while (!todo.empty()) {
          // A copy, not a reference: pop_back on the next line destroys the element.
          const auto [x, y] = todo.back();
          todo.pop_back();
          // Cells are tested when taken out, not when put in, so neighbours can be queued without
          // care. The insert fails for a cell already visited, which is what ends the walk.
          if (x < 0 || y < 0 || x > 6 || y > 6 || !road(x, y) || !seen.insert({x, y}).second) continue;
          todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
        }
        for (int side = 0; side < 4; ++side) {
          // An open side without a road at its middle was never visited either, so it is reported
          // here in addition to the problem above.
          if (open[static_cast<std::size_t>(side)] && !seen.contains(middle[static_cast<std::size_t>(side)])) {
            Problem(who, "the roads of its open sides do not meet");
            break;
          }
        }
      }
    }
  }

  // Arriving on a street map moves NPCs standing in other people's zones onto any outdoor tile of the 3 x 3
  // square round the zone's entrance, blocked or not: no outdoor tile there may block.
  void CheckEntranceSurroundings(const std::string& who, const std::vector<std::string>& lines,
                                 const std::vector<std::pair<int, int>>& entrances) {
    // Sets count a cell once even when it lies next to several entrances, and grouping by ID gives
    // one problem per tile kind instead of one per cell.
    std::map<std::string, std::set<std::pair<int, int>>> found;  // cells by tile ID
    for (const auto& [ex, ey] : entrances) {
      for (int x = ex - 1; x <= ex + 1; ++x) {
        for (int y = ey - 1; y <= ey + 1; ++y) {
          // Clips the square at the edges of the map: an entrance at 0,0 has four cells to look
          // at, not nine.
          if (x < 0 || y < 0 || static_cast<std::size_t>(y) >= lines.size() ||
              static_cast<std::size_t>(x) >= lines[static_cast<std::size_t>(y)].size())
            continue;
          const char c = lines[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
          // Where a character is filled by terrain, several tiles may come up; a single one that
          // blocks is enough to mark the cell.
          for (const TNodeData* tile : BaseTiles(c)) {
            if (!tile->Indoor && tile->Block) found[tile->ID.str()].insert({x, y});
          }
        }
      }
    }
    // Sets are ordered by x and then y, so the first cell is the leftmost. A group exists only
    // once a cell was put in it, so begin() can be read.
    for (const auto& [id, cells] : found)
      Problem(who, "the outdoor wall " + Q(id) + " lies next to an entrance at " + std::to_string(cells.size()) +
                       " cells, from (" + std::to_string(cells.begin()->first) + ", " +
                       std::to_string(cells.begin()->second) + "); a citizen may be moved onto it");
  }
  // The tiles a military base template character can put on its cell (none: the cell keeps what it had).
  std::vector<const TNodeData*> BaseTiles(char c) const {
    std::vector<const TNodeData*> tiles;
    // An unknown ID adds nothing; CheckTiles reports these fixed tiles by name.
    auto byId = [&](std::string_view id) {
      if (const PNodeData tile = FindNodeData(db, id)) tiles.push_back(tile);
    };
    // Collects every tile that fits, since any of them could be picked. An absent `indoor` accepts
    // both kinds.
    auto byKind = [&](TNodeType terrain, std::optional<bool> indoor) {
      for (const auto& n : db.Nodes)
        if (n->Terrain == terrain && (!indoor || n->Indoor == *indoor)) tiles.push_back(n.get());
    };
    switch (c) {
      case ' ': byId("FloorBarracks"); break;
      case 'B': byId("WallMetal1"); break;
      case 'X': byId("WallFence"); break;
      case '.': case '>': case 'D': case 'd': byKind(ntFloor, true); break;
      case 'W': byKind(ntWall, true); break;
      case '0': byKind(ntPavement, false); break;
      case 'G': byKind(ntGrass, std::nullopt); break;
      case 'r': byKind(ntRoadBlockN, std::nullopt); break;
      // Any other character gives an empty list, so CheckEntranceSurroundings finds nothing that
      // blocks there.
      default: break;
    }
    return tiles;
  }

  void CheckMilitaryBases() {
    constexpr int kSector = 63;  // the default sector size
    const fs::path folder = program / "data/grammar/mbase";
    const std::vector<std::string> files = ListFolder(folder, ".kep");
    if (files.empty()) Problem(folder.string(), "holds no military base template");
    for (const std::string& name : files) {
      const std::string who = "military base template " + name;
      const auto lines = ReadLines(folder / name).value_or(std::vector<std::string>());
      // By index, 0 to 62 are the map, 63 is the separator, 64 to 67 are the four positions, and
      // the building records start at 68. A file with fewer than 68 lines is skipped, because the
      // reads below would run past its end.
      if (lines.size() < kSector + 5) {
        Problem(who, "is shorter than its " + std::to_string(kSector) + " map lines, separator and four positions");
        continue;
      }
      for (int y = 0; y < kSector; ++y)
        if (lines[static_cast<std::size_t>(y)].size() < kSector)
          Problem(who, "map line " + std::to_string(y + 1) + " is shorter than " + std::to_string(kSector));
      // Reports a bad line itself and returns -1, so callers only need to test for a negative
      // number. The whole line must be one number from 0 to 62: "12a" fails because text is left
      // over, and 63 is out of range.
      auto coordinate = [&](std::size_t line) {
        const std::string& text = lines[line];
        int value = -1;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value >= kSector) {
          Problem(who, "line " + std::to_string(line + 1) + " is not a position 0 .. " + std::to_string(kSector - 1));
          return -1;
        }
        return value;
      };
      const int entranceX = coordinate(kSector + 1), entranceY = coordinate(kSector + 2);
      // Called only for the report; the values of these two lines are not used.
      coordinate(kSector + 3);
      coordinate(kSector + 4);
      // Entrances: the main one at P1, any other on the outline of its building's rectangle.
      std::vector<std::pair<int, int>> entrances;
      if (entranceX >= 0 && entranceY >= 0) entrances.emplace_back(entranceX, entranceY);
      const std::size_t first = kSector + 5;
      // A record is a building ID and four coordinates. With the first one at index 68, a file of
      // 78 lines holds two, 80 lines leave a remainder, and 68 lines hold none at all; the last
      // two are reported.
      if ((lines.size() - first) % 5 != 0 || lines.size() == first)
        Problem(who, "its building records are not whole 5-line records");
      // The bound leaves out a partial record at the end, which was reported above and could not
      // be read in full.
      for (std::size_t at = first; at + 5 <= lines.size(); at += 5) {
        const PBuildingDef b = FindBuildingDef(db, lines[at]);
        if (!b) {
          Missing("building", lines[at], who + " line " + std::to_string(at + 1));
          continue;
        }
        // The first record stands for the main building, so its kind is fixed, and a definition
        // without any floor is turned down.
        if (at == first && (b->Kind != ztMilitaryBase || LevelCount(*b) == 0))
          Problem(who, "its first building " + Q(b->NameID) + " must be a military base (kind 15) with a floor");
        const int x1 = coordinate(at + 1), y1 = coordinate(at + 2), x2 = coordinate(at + 3), y2 = coordinate(at + 4);
        if (x1 > x2 || y1 > y2) Problem(who, "building " + Q(b->NameID) + " has its corners the wrong way round");
        // The first building's entrance already came from the position lines. For the others, a
        // negative corner means a bad line that has been reported, and no outline can be drawn
        // from it.
        if (at == first || x1 < 0 || y1 < 0 || x2 < 0 || y2 < 0) continue;
        // The exact entrance is not known here, so each outline cell is taken as a possible one:
        // 2,2 to 4,4 gives the eight cells round 3,3. Reversed corners give none, as the loops do
        // not run.
        for (int x = x1; x <= x2; ++x)
          for (int y = y1; y <= y2; ++y)
            if (x == x1 || x == x2 || y == y1 || y == y2) entrances.emplace_back(x, y);
      }
      CheckEntranceSurroundings(who, lines, entrances);
    }
  }
};

}  // namespace

// The global program folder is switched to `programFolder` for parts of the run and then put back,
// so nothing else should read it at the same time from another thread.
std::vector<std::string> CheckContent(const TDatabase& db, const fs::path& programFolder, std::string_view skin) {
  return TChecker(db, programFolder, skin).Run();
}
