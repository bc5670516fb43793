// The body's state queries; damage, healing and the body files come with the body rules.
#include "world/Body.h"

#include <algorithm>

TBodyClass::TBodyClass(TDatabase* MyDB, TBodySet BodySet, int16_t Max) : DB(MyDB), MySet(BodySet), MaxHealth(Max) {
  ResetBody();
}

void TBodyClass::ResetBody() {}

bool TBodyClass::IsDead() const {
  return std::any_of(fInfoParts.begin(), fInfoParts.end(),
                     [](const TBodyPartInfo& part) { return part.Vital && part.Health <= 0; });
}
