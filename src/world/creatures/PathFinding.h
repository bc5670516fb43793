// Path search machinery: the tile helpers the planners share, the search's open list and its tile marks.
#pragma once

#include <cstdint>
#include <vector>

#include "content/Types.h"
#include "world/Map.h"

class TActivator;

// The object standing on the tile; nil when there is none or it is gone.
TActivator* ObjectOn(const TNode& node);
// The terrain's weight, +2 with a timed effect; a tile without terrain weighs 0.
int16_t TileCost(const TNode& node);
// The tile's terrain is indoor; False without terrain.
bool IsIndoorTile(const TNode& node);

// A 16-bit path cost, saturated rather than wrapped so a heavy tile never turns cheap.
int16_t AddCost(int16_t base, int step);

// The search's open list with an index that finds its cheapest entry in logarithmic time. It keeps the exact
// list the search describes: entries are appended, the cheapest is the one of lowest cost and, among equal
// costs, lowest list index, and removing an entry moves the last one into its place.
class TOpenList {
 public:
  void Clear();
  bool Empty() const { return fEntries.empty(); }
  size_t Size() const { return fEntries.size(); }
  const TPos& At(size_t index) const { return fEntries[index]; }

  void Append(TPos entry);
  // The list index of the cheapest entry; the list must not be empty.
  size_t Cheapest() const { return static_cast<size_t>(fHeap.front() & kIndexMask); }
  // Removes the entry at the index; the last entry moves into its place.
  void RemoveAt(size_t index);

 private:
  // A heap key orders by cost, then by list index: the cost offset to unsigned in the high half.
  static constexpr uint64_t kIndexMask = 0xffffffffu;
  static uint64_t Key(int16_t cost, size_t index) {
    return (static_cast<uint64_t>(static_cast<int32_t>(cost) + 32768) << 32) | index;
  }
  void Place(size_t slot, uint64_t key);
  void SiftUp(size_t slot);
  void SiftDown(size_t slot);

  std::vector<TPos> fEntries;
  std::vector<uint64_t> fHeap;   // keys of the list's entries, a binary min-heap
  std::vector<uint32_t> fSlotOf;  // heap slot of each list index
};

// One mark per tile of a map, cleared in constant time by starting a new round.
class TTileMarks {
 public:
  // Sizes the grid to the map and forgets every mark.
  void Reset(int width, int height);
  bool Marked(int x, int y) const { return fStamp[Index(x, y)] == fRound; }
  void Mark(int x, int y) { fStamp[Index(x, y)] = fRound; }
  // A value kept with a mark; meaningful only while the tile is marked.
  int32_t Value(int x, int y) const { return fValue[Index(x, y)]; }
  void Mark(int x, int y, int32_t value) {
    Mark(x, y);
    fValue[Index(x, y)] = value;
  }
  bool Holds(int x, int y) const { return x >= 0 && y >= 0 && x < fWidth && y < fHeight; }

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(x) * static_cast<size_t>(fHeight) + y; }

  int fWidth = 0;
  int fHeight = 0;
  uint32_t fRound = 0;
  std::vector<uint32_t> fStamp;
  std::vector<int32_t> fValue;
};
