// World objects: their construction, and their removal from the world.
#include "world/Activator.h"

#include <algorithm>

#include "base/Random.h"
#include "world/Map.h"

TActivator::TActivator() { Name = "dummy"; }

TActivator::~TActivator() = default;

TLockable::TLockable(TDatabase* mydb) : DB(mydb) {
  LockStrength = static_cast<uint8_t>(15 + Random(86));
  Security = static_cast<uint8_t>(25 + Random(76));
}

TContainer::TContainer(TDatabase* mydb) : TLockable(mydb) {
  kind = atContainer;
  DB = mydb;
  ItemList = std::make_shared<TInventory>(mydb, 20);
  Category = mtAll;
  fLocked = true;
  LockStrength = static_cast<uint8_t>(15 + Random(86));
  Security = static_cast<uint8_t>(25 + Random(76));
  IsLoot = false;
}

bool TContainer::Use(const pCreature&) { return false; }

TShop::TShop(TDatabase* mydb, TShopCategory cat) {
  Category = cat;
  SubCat = mtMisc;
  DB = mydb;
  PawnMode = false;
  Seed = Random(64000);
  const int32_t cashSteps = Random(12);
  Cash = 2000 + 500 * cashSteps;
  fBlock = true;
  fBlockView = false;
  fDestructible = false;
  kind = atShop;
  AllowLegal = true;
  AllowIllegal = false;
  ItemWanted = -1;
  ItemList = std::make_shared<TInventory>(mydb, 10);
}

bool TShop::Use(const pCreature&) { return false; }

TWorkItem::TWorkItem(TDatabase* MyDB) {
  db = MyDB;
  kind = atWorkItem;
  SubType = wiComputer;
  product = mtMisc;
  fBlock = true;
  fBlockView = true;
  fDestructible = false;
  progress = 0;
}

bool TWorkItem::Use(const pCreature&) { return false; }

TBed::TBed() {
  kind = atSleep;
  fBlock = false;
  fBlockView = false;
  fDestructible = false;
  FreeAccess = false;
}

bool TBed::Use(const pCreature&) { return false; }

namespace {

// Takes the cell out of a list, keeping the order of the others.
bool Unlist(TActivatorList& list, const pActivator& cell) {
  const auto found = std::find(list.begin(), list.end(), cell);
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

}  // namespace

bool RemoveActivator(const pActivator& Activator) {
  // Holds the cell while it leaves the lists: the argument may be one of their entries.
  const pActivator cell = Activator;
  TActivator* object = Deref(cell);
  if (!object) return false;
  bool found = false;
  if (TMap* map = object->CurrentMap) {
    // A tile that links another object keeps that link.
    if (TNode* tile = map->NodeAt(object->Position.X, object->Position.Y); tile && tile->Activator == cell)
      tile->Activator.reset();
    found = Unlist(map->Activators, cell);
  }
  if (object->CurrentZone) found = Unlist(object->CurrentZone->Activators, cell) || found;
  cell->Free();
  return found;
}
