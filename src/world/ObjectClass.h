// The common root of everything that stands on a map: creatures and world objects.
#pragma once

#include <cstdint>
#include <string>

#include "base/Text.h"
#include "content/Types.h"

class TzObjectClass {
 public:
  // Interned: objects repeat the few names of their templates, citizens the pairs of the name lists.
  TInternedString<std::string::npos> Name;
  uint16_t UniqueID = 0;  // from the world's CurrentUID
  pMap CurrentMap = nullptr;
  TPos Position;          // Cost has no meaning here

 protected:
  TzObjectClass() = default;
  ~TzObjectClass() = default;
  TzObjectClass(const TzObjectClass&) = delete;
  TzObjectClass& operator=(const TzObjectClass&) = delete;
};
