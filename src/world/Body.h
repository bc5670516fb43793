// A citizen's body: its parts with their health, soak, armour and wound effects.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Text.h"
#include "content/Types.h"
#include "content/WorldRecords.h"

struct TDatabase;

class TBodyClass {
 public:
  // MySet, DB and MaxHealth, then ResetBody.
  TBodyClass(TDatabase* MyDB, TBodySet BodySet, int16_t Max);

  TDatabase* DB = nullptr;
  std::vector<TBodyPartInfo> fInfoParts;
  TShortString<128> Name;
  TShortString<255> Description;
  TShortString<128> NameID;
  TShortString<128> Sprite;
  int32_t SpriteID = 0;
  TBodySet MySet;
  int32_t MaxHealth = 0;

  // Rebuilding the part list from MySet comes with the body rules; until then a new body has no parts.
  void ResetBody();
  // Some vital part has health 0 or below; False for a body without parts.
  [[nodiscard]] bool IsDead() const;
};

// The citizen's cell holding its body.
using PBodyClass = std::unique_ptr<TBodyClass>;
