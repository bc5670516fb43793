// The one process-wide random generator: a 32-bit linear congruential state shared by every rule.
#pragma once

#include <cstdint>
#include <vector>

// The generator's state; seeding a game sets it, reading it resumes a sequence.
extern uint32_t RandSeed;

// Advances the state, then yields 0 .. n-1 (n taken as unsigned; Random(0) still advances and yields 0).
int32_t Random(int32_t n);

// One recorded draw: the bound asked for and the value returned.
struct TRandomDraw {
  int32_t n;
  int32_t result;
  bool operator==(const TRandomDraw&) const = default;
};

// Records every draw while alive, so tests can pin the exact draws a routine makes; traces alive at
// the same time each see every draw, whatever their nesting or order of destruction.
class TRandomTrace {
 public:
  TRandomTrace();
  ~TRandomTrace();
  TRandomTrace(const TRandomTrace&) = delete;
  TRandomTrace& operator=(const TRandomTrace&) = delete;

  const std::vector<TRandomDraw>& Draws() const { return draws; }
  std::vector<int32_t> Bounds() const;
  void Clear() { draws.clear(); }

 private:
  friend int32_t Random(int32_t n);
  std::vector<TRandomDraw> draws;
};
