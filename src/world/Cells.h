// One-reference cells through which creatures, world objects and buildings are held, and the world's lists.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "content/Types.h"

// A cell owns its object until the world removes the object; then the cell is cleared but lives on while
// anyone still holds it, so a stale reference reads as gone instead of reaching freed memory. The cell is
// the object's identity: two references denote the same object exactly when they are the same cell.
template <class T>
class TCell {
 public:
  TCell() = default;
  explicit TCell(std::unique_ptr<T> object) : fObject(std::move(object)) {}
  TCell(const TCell&) = delete;
  TCell& operator=(const TCell&) = delete;

  T* Get() const noexcept { return fObject.get(); }
  bool Empty() const noexcept { return fObject == nullptr; }

  // Frees any previous object.
  void Set(std::unique_ptr<T> object) {
    std::unique_ptr<T> old = std::move(fObject);
    fObject = std::move(object);
  }

  // Frees the object; every holder then reads the cell as empty. The cell reads empty already while the
  // object's destructor runs, and that destructor may drop the last reference to the cell itself.
  void Free() noexcept {
    std::unique_ptr<T> old = std::move(fObject);
  }

 private:
  std::unique_ptr<T> fObject;
};

template <class T>
using TCellRef = std::shared_ptr<TCell<T>>;

// A new cell holding the object.
template <class T, class U>
TCellRef<T> NewCell(std::unique_ptr<U> object) {
  return std::make_shared<TCell<T>>(std::unique_ptr<T>(std::move(object)));
}

// The object behind a reference, or nil for a nil or cleared cell.
template <class T>
T* Deref(const TCellRef<T>& cell) noexcept {
  return cell ? cell->Get() : nullptr;
}

// A reference through a cell that reads as nil once the record behind it is freed, used like a plain pointer:
// for records such as zones whose fields the rules read everywhere. Two references are equal when they
// share the cell; any reference to a freed record equals nil.
template <class T>
class TCellPtr {
 public:
  TCellPtr() = default;
  TCellPtr(std::nullptr_t) noexcept {}
  explicit TCellPtr(TCellRef<T> cell) noexcept : fCell(std::move(cell)) {}

  T* get() const noexcept { return Deref(fCell); }
  T* operator->() const noexcept { return get(); }
  T& operator*() const noexcept { return *get(); }
  explicit operator bool() const noexcept { return get() != nullptr; }
  const TCellRef<T>& Cell() const noexcept { return fCell; }

  friend bool operator==(const TCellPtr& a, const TCellPtr& b) noexcept {
    return a.fCell == b.fCell || (!a && !b);
  }
  friend bool operator==(const TCellPtr& a, std::nullptr_t) noexcept { return !a; }

 private:
  TCellRef<T> fCell;
};

class TCitizen;
class TActivator;
class TBuildingAncestor;
class TWorld;
struct TZone;

// Every creature of the game is a citizen.
using pCreature = TCellRef<TCitizen>;
using pActivator = TCellRef<TActivator>;
using PBuildingAncestor = TCellRef<TBuildingAncestor>;

// A zone record belongs to its map, which frees it on release or with the map; holders then read nil.
using pZone = TCellPtr<TZone>;
// Maps are referred to by address: every map lives as long as the world.
using pWorld = TWorld*;

// None of these lists owns what it lists.
using TCreatureList = std::vector<pCreature>;
using TActivatorList = std::vector<pActivator>;
using TZoneList = std::vector<pZone>;
using TBuildingList = std::vector<PBuildingAncestor>;

// False for a nil cell, a cleared cell and a creature whose body is dead.
[[nodiscard]] bool IsCreatureAlive(const pCreature& creature);
