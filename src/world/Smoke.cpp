// Smoke spreading.
#include "world/Smoke.h"

#include "world/Map.h"

TSmokeHandler::TSmokeHandler(pMap map) : fMapPtr(map) {
  if (map != nullptr) SmokeArray.assign(map->MaxX, std::vector<int16_t>(map->MaxY, 0));
}

void TSmokeHandler::CalculateSmoke() {}
