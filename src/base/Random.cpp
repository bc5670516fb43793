// The process-wide generator and its optional draw trace.
#include "base/Random.h"

#include <algorithm>

// Each draw overwrites this single state, so an added, removed or reordered draw changes the
// results that follow it.
uint32_t RandSeed = 0;

namespace {
std::vector<TRandomTrace*>& LiveTraces() {
  static std::vector<TRandomTrace*> traces;
  return traces;
}
}  // namespace

int32_t Random(int32_t n) {
  RandSeed = RandSeed * 134775813u + 1u;
  // Scales the state to the bound by keeping the high half of the product: state 0x80000000 with n
  // = 6 gives 0x300000000, so the result is 3.
  const uint64_t product = static_cast<uint64_t>(RandSeed) * static_cast<uint32_t>(n);
  const int32_t result = static_cast<int32_t>(static_cast<uint32_t>(product >> 32));
  for (TRandomTrace* trace : LiveTraces()) trace->draws.push_back({n, result});
  return result;
}

TRandomTrace::TRandomTrace() { LiveTraces().push_back(this); }

TRandomTrace::~TRandomTrace() {
  std::vector<TRandomTrace*>& traces = LiveTraces();
  traces.erase(std::find(traces.begin(), traces.end(), this));
}

std::vector<int32_t> TRandomTrace::Bounds() const {
  std::vector<int32_t> bounds;
  bounds.reserve(draws.size());
  for (const TRandomDraw& d : draws) bounds.push_back(d.n);
  return bounds;
}
