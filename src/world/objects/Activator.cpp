// World objects: their construction, the common operations, the simple kinds, and their removal from the world.
#include "world/objects/Activator.h"

#include <algorithm>

#include "base/Rounding.h"
#include "base/Random.h"
#include "content/Templates.h"
#include "world/citizens/Citizen.h"
#include "world/Map.h"

TActivator::TActivator() { Name = "dummy"; }

// An object freed while its map still lists it was freed behind the registry's back: the map notes it so
// the world turn can refuse the list.
TActivator::~TActivator() {
  if (fListedOn) fListedOn->NoteLost();
}

void TActivator::Relist() {
  if (fListedOn) fListedOn->Relist(*this);
}

void TActivator::SetKind(TActivatorType value) {
  if (fKind == value) return;
  fKind = value;
  Relist();
}

void TActivator::SetTTL(int32_t value) {
  const bool wasTimed = fTTL >= 0;
  fTTL = value;
  if (wasTimed != (value >= 0)) Relist();
}

void TActivator::SetCurrentZone(pZone zone) {
  fCurrentZone = std::move(zone);
  Relist();
}

bool TActivator::MoveTo(TPos newpos) {
  TMap* map = CurrentMap;
  if (!map || !MySelf) return false;
  TNode* target = map->NodeAt(newpos.X, newpos.Y);
  if (!target) return false;
  // A tile that links another object keeps that link.
  if (TNode* old = map->NodeAt(Position.X, Position.Y); old && old->Activator == MySelf) old->Activator.reset();
  target->Activator = MySelf;
  Position = newpos;
  return true;
}

void TActivator::LoadData(const TFurniture& furdata) {
  Name = furdata.Name;
  NameID = furdata.ShortName;
  fBlock = furdata.Block;
  fBlockView = furdata.BlockView;
  fDestructible = furdata.Destructible;
  fDestroyed = false;
  fVisible = furdata.AlwaysVis;
  Cover = furdata.Cover;
  SetKind(furdata.Category);
  MaxHealth = static_cast<int16_t>(furdata.MaxHealth);
  Health = static_cast<int16_t>(furdata.MaxHealth);
  DestID = furdata.DestSpriteID;
  // The draw is made even without sprites, so the sequence does not depend on the template's content.
  const int32_t pick = Random(static_cast<int32_t>(furdata.SpriteIDs.size()));
  SpriteID = furdata.SpriteIDs.empty() ? 0 : furdata.SpriteIDs[static_cast<size_t>(pick)];
}

bool TActivator::IsOwner(const pCreature& citizen) const {
  return citizen && std::find(Owner.begin(), Owner.end(), citizen) != Owner.end();
}

void TActivator::AddOwner(const pCreature& citizen) {
  TCitizen* c = Deref(citizen);
  if (!c || IsOwner(citizen)) return;
  Owner.push_back(citizen);
  FreeAccess = false;
  if (MySelf) c->MyActivators.push_back(MySelf);
}

bool TActivator::RemoveOwner(const pCreature& citizen) {
  const auto found = citizen ? std::find(Owner.begin(), Owner.end(), citizen) : Owner.end();
  const bool was = found != Owner.end();
  if (was) Owner.erase(found);
  if (Owner.empty()) FreeAccess = true;
  return was;
}

TLockable::TLockable(TDatabase* mydb) : DB(mydb) {
  LockStrength = static_cast<uint8_t>(15 + Random(86));
  Security = static_cast<uint8_t>(25 + Random(76));
}

TClutter::TClutter(const std::string& NewName, int32_t SID) {
  Name = NewName;
  SetKind(atClutter);
  fClass = kClass;
  SpriteID = SID;
}

bool TClutter::Use(const pCreature&) { return false; }

TStair::TStair(pMap mDest, TPos pDest) : fMapDest(mDest), fPosDest(pDest) {
  SetKind(atStair);
  fClass = kClass;
  SpriteID = 2;
}

bool TStair::Use(const pCreature& creature) {
  TCitizen* c = Deref(creature);
  if (!c) return false;
  c->Position = fPosDest;
  c->CurrentMap = fMapDest;
  return true;
}

TItemDrop::TItemDrop(const TInventorySlot& itemtype) : ItemRef(itemtype) {
  SetKind(atItem);
  fClass = kClass;
  SpriteID = 7;
  destroyme = false;
  SetTTL(300);
}

bool TItemDrop::Use(const pCreature& creature) {
  TCitizen* c = Deref(creature);
  if (!c || destroyme) return false;
  bool success = false;
  if (ItemRef.Category == itMoney) {
    AddSaturated(c->Money, ItemRef.Quantity);
    success = true;
  } else {
    ItemRef.Owned = true;
    success = c->Inventory && c->Inventory->AddItem(ItemRef);
  }
  if (success) destroyme = true;
  return success;
}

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
    found = map->Activators.Remove(cell);
  }
  if (object->CurrentZone()) found = Unlist(object->CurrentZone()->Activators, cell) || found;
  cell->Free();
  return found;
}
