// Compile-time checks that the stored enumerations keep their one-byte size and ordinals.
#include "content/Types.h"

static_assert(sizeof(TJobType) == 1 && sizeof(TZoneType) == 1 && sizeof(TAIOrder) == 1);
static_assert(FromByte<TJobType>(255) == jtAny && FromByte<TAIState>(255) == asNone);
static_assert(FromByte<TMiscItemType>(255) == mtAll && ToByte(ztNone) == 255);
static_assert(ntSpecial == 13 && atSpawnPoint == 10 && skHeavy == 8 && bpBack == 14 && jtThief == 16);
