// The process-wide generator and its optional draw trace.
#include "base/Random.h"

uint32_t RandSeed = 0;

namespace {
TRandomTrace* activeTrace = nullptr;
}

int32_t Random(int32_t n) {
  RandSeed = RandSeed * 134775813u + 1u;
  const uint64_t product = static_cast<uint64_t>(RandSeed) * static_cast<uint32_t>(n);
  const int32_t result = static_cast<int32_t>(static_cast<uint32_t>(product >> 32));
  if (activeTrace) activeTrace->draws.push_back({n, result});
  return result;
}

TRandomTrace::TRandomTrace() : outer(activeTrace) { activeTrace = this; }

TRandomTrace::~TRandomTrace() { activeTrace = outer; }

std::vector<int32_t> TRandomTrace::Bounds() const {
  std::vector<int32_t> bounds;
  bounds.reserve(draws.size());
  for (const TRandomDraw& d : draws) bounds.push_back(d.n);
  return bounds;
}
