// Small stand-ins for fields repeated by the million: a pointer held as its number in a process-wide table.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

// A pointer in four bytes: its number in a process-wide table of the pointers of that type ever held (few,
// for content records). Reads, converts and compares as the pointer it was given; nil is number 0. Like the
// simulation, single-threaded.
template <typename T>
class TCompactPtr {
 public:
  TCompactPtr() = default;
  TCompactPtr(T* pointer) : fNumber(NumberOf(pointer)) {}
  TCompactPtr& operator=(T* pointer) {
    fNumber = NumberOf(pointer);
    return *this;
  }

  T* get() const { return Table()[fNumber]; }
  operator T*() const { return get(); }
  T* operator->() const { return get(); }

 private:
  static uint32_t NumberOf(T* pointer) {
    if (!pointer) return 0;
    // Records are mostly set a run at a time (the tiles of a map, the slots of a stock).
    static T* lastPointer = nullptr;
    static uint32_t lastNumber = 0;
    if (pointer == lastPointer) return lastNumber;
    static auto* numbers = new std::map<T*, uint32_t>;
    const auto [found, added] = numbers->try_emplace(pointer, static_cast<uint32_t>(Table().size()));
    if (added) Table().push_back(pointer);
    lastPointer = pointer;
    lastNumber = found->second;
    return lastNumber;
  }
  // Never destroyed: records freed at program exit still read it.
  static std::vector<T*>& Table() {
    static auto* table = new std::vector<T*>(1, nullptr);
    return *table;
  }
  uint32_t fNumber = 0;
};
