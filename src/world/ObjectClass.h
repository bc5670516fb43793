// The common root of everything that stands on a map: creatures and world objects.
#pragma once

#include <cstdint>
#include <string>

#include "content/Types.h"

class TzObjectClass {
 public:
  std::string Name;
  uint16_t UniqueID = 0;  // from the world's CurrentUID
  pMap CurrentMap = nullptr;
  TPos Position;          // Cost has no meaning here

 protected:
  TzObjectClass() = default;
  ~TzObjectClass() = default;
  TzObjectClass(const TzObjectClass&) = delete;
  TzObjectClass& operator=(const TzObjectClass&) = delete;
};
