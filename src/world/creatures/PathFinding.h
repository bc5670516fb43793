// Path search machinery: the tile helpers the planners share, the search's open list and its tile marks.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "content/Types.h"
#include "world/Map.h"

class TActivator;

// The terrain's weight, +2 with a timed effect; a tile without terrain weighs 0.
int16_t TileCost(const TNode& node);

// A 16-bit path cost, saturated rather than wrapped so a heavy tile never turns cheap.
int16_t AddCost(int16_t base, int step);

// The search's open list with an index that finds its cheapest entry in logarithmic time, whatever the costs. It keeps the exact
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

// The search's open list as buckets by cost, for searches whose costs never fall: each new entry costs at
// least the cheapest one and less than 64 more. It keeps the same list as TOpenList (appends, the last entry
// moving into a removed one's place) and the same pick, lowest cost and then lowest list index, through one
// bit per list index in each cost's bucket.
class TBucketOpenList {
 public:
  static constexpr int kSpan = 64;

  // Empties the list for up to `capacity` entries.
  void Clear(size_t capacity) {
    // Only the bits of entries still listed can be set.
    for (size_t i = 0; i < fCount; ++i) Reset(Bucket(fEntries[i].Cost), i);
    fCount = 0;
    const size_t words = (capacity + 63) / 64;
    if (words > fWords) {
      fWords = words;
      fSummaryWords = (words + 63) / 64;
      fBits.assign(kSpan * fWords, 0);
      fSummary.assign(kSpan * fSummaryWords, 0);
      fEntries.resize(fWords * 64);
    }
    fOccupied = 0;
    fLowest = 0;
  }
  bool Empty() const { return fCount == 0; }
  size_t Size() const { return fCount; }
  const TPos& At(size_t index) const { return fEntries[index]; }

  // False, with nothing changed, when the entry's cost lies outside the span above the cheapest cost or the
  // list is full; the search then runs on TOpenList instead.
  [[nodiscard]] bool Append(TPos entry) {
    if (fCount == 0) fLowest = entry.Cost;
    const int above = entry.Cost - fLowest;
    if (above < 0 || above >= kSpan || fCount == fEntries.size()) return false;
    Set(Bucket(entry.Cost), fCount);
    fEntries[fCount++] = entry;
    return true;
  }

  // The list index of the cheapest entry; the list must not be empty.
  size_t Cheapest() {
    const int shift = fLowest & (kSpan - 1);
    fLowest += std::countr_zero(std::rotr(fOccupied, shift));
    const size_t bucket = Bucket(static_cast<int16_t>(fLowest));
    const uint64_t* summary = &fSummary[bucket * fSummaryWords];
    size_t k = 0;
    while (summary[k] == 0) ++k;
    const size_t word = k * 64 + static_cast<size_t>(std::countr_zero(summary[k]));
    return word * 64 + static_cast<size_t>(std::countr_zero(fBits[bucket * fWords + word]));
  }

  // Removes the entry at the index; the last entry moves into its place.
  void RemoveAt(size_t index) {
    Reset(Bucket(fEntries[index].Cost), index);
    const size_t last = fCount - 1;
    if (index != last) {
      const size_t bucket = Bucket(fEntries[last].Cost);
      Reset(bucket, last);
      Set(bucket, index);
      fEntries[index] = fEntries[last];
    }
    --fCount;
  }

 private:
  static size_t Bucket(int16_t cost) { return static_cast<size_t>(static_cast<uint16_t>(cost)) & (kSpan - 1); }
  void Set(size_t bucket, size_t index) {
    const size_t word = index / 64;
    fBits[bucket * fWords + word] |= uint64_t{1} << (index % 64);
    fSummary[bucket * fSummaryWords + word / 64] |= uint64_t{1} << (word % 64);
    fOccupied |= uint64_t{1} << bucket;
  }
  void Reset(size_t bucket, size_t index) {
    const size_t word = index / 64;
    uint64_t& bits = fBits[bucket * fWords + word];
    bits &= ~(uint64_t{1} << (index % 64));
    if (bits != 0) return;
    uint64_t* summary = &fSummary[bucket * fSummaryWords];
    summary[word / 64] &= ~(uint64_t{1} << (word % 64));
    if (summary[0] != 0) return;
    for (size_t k = 1; k < fSummaryWords; ++k)
      if (summary[k] != 0) return;
    fOccupied &= ~(uint64_t{1} << bucket);
  }

  std::vector<TPos> fEntries;  // the list is its first fCount entries
  size_t fCount = 0;
  size_t fWords = 0;               // bit words per bucket
  size_t fSummaryWords = 0;        // words of a bucket's summary: one bit per non-empty bit word
  std::vector<uint64_t> fBits;     // kSpan x fWords
  std::vector<uint64_t> fSummary;  // kSpan x fSummaryWords
  uint64_t fOccupied = 0;          // one bit per non-empty bucket
  int fLowest = 0;                 // no entry costs less; the buckets cover fLowest .. fLowest + kSpan - 1
};

// One mark per tile of a map, cleared in constant time by starting a new round.
class TTileMarks {
 public:
  // Sizes the grid to the map and forgets every mark.
  void Reset(int width, int height);
  bool Marked(int x, int y) const { return fStamp[Index(x, y)] == fRound; }
  void Mark(int x, int y) { fStamp[Index(x, y)] = fRound; }
  bool Holds(int x, int y) const { return x >= 0 && y >= 0 && x < fWidth && y < fHeight; }

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(x) * static_cast<size_t>(fHeight) + y; }

  int fWidth = 0;
  int fHeight = 0;
  uint32_t fRound = 0;
  std::vector<uint32_t> fStamp;
};
