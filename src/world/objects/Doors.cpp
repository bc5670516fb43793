// Locks and doors: lock difficulty, picking with its training, alarm and witness, and the door rule.
#include "base/Rounding.h"
#include "world/objects/Doors.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/Log.h"
#include "base/Random.h"
#include "content/Database.h"
#include "content/DisplayTexts.h"
#include "world/citizens/Citizen.h"
#include "world/Map.h"
#include "world/World.h"

namespace {

int PickingSkill(const TCitizen& c) {
  return c.GetSkills(skLockPick) / 10 + (c.GetStats(stAgility) - 10) * 5 + (c.GetStats(stPerception) - 10) * 5;
}

// A roll of half + 0 .. half - 1. A negative half draws with bound 0: the draw keeps the sequence, and an
// unskilled roll stays below every lock instead of taking an arbitrary value.
int HalfRoll(int value) {
  const int half = value / 2;
  const int drawn = Random(std::max(half, 0));
  return drawn + half;
}

}  // namespace

std::string TLockable::GetRelativeDifficulty(const pCreature& creature) const {
  if (!fLocked) return "Unlocked";
  const TCitizen* c = Deref(creature);
  if (!c) return "Impossible";
  // Compared as exact fractions of the lock strength.
  const int64_t s = PickingSkill(*c);
  const int64_t l = LockStrength;
  if (2 * s < l) return "Impossible";
  if (3 * s < 2 * l) return "Very Hard";
  if (4 * s < 3 * l) return "Hard";
  if (3 * s <= 4 * l) return "Medium";
  if (2 * s <= 3 * l) return "Easy";
  if (s <= 2 * l) return "Very Easy";
  return "Trivial";
}

bool TLockable::Unlock(const pCreature& Creature) {
  const pCreature picker = Creature;
  TCitizen* p = Deref(picker);
  if (!p) return false;
  TDatabase* const db = DB;  // the alarm may remove this object: nothing of it is read after the alarm
  const bool wasLocked = fLocked;
  bool result = false;

  pCreature witness;
  int alarmBonus = 0;
  if (!IsOwner(picker)) {
    for (const pCreature& owner : Owner) {
      const TCitizen* o = Deref(owner);
      if (o && o->fAlive && o->IsVisible(picker)) witness = owner;
    }
    if (witness) alarmBonus = 10;
  }

  if (fLocked) {
    const int a = HalfRoll(PickingSkill(*p));
    const int b = HalfRoll(LockStrength);
    if (b <= a) {
      fLocked = false;
      result = true;
      AddSaturated(p->Skills[skLockPick], 5);
    }
  } else {
    result = true;
  }

  if (wasLocked) {
    p->DebugMsg(std::string("[").append(JobTypeToString(p->Job)).append("] is trying to picklock something"));
    const int c = HalfRoll(p->GetSkills(skStealth) / 10);
    const int d = HalfRoll(Security) + alarmBonus;
    AddSaturated(p->Skills[skLockPick], 1);
    if (d > c) {
      const int k = Random(2) + 1;
      AddSaturated(p->AlertLevel, k * Security);
      // The alarm's rules may remove this object or the picker: neither is read through old addresses after.
      const pActivator self = MySelf;
      p->OnTriggerAlarm(self);
      p = Deref(picker);
      if (!p) return result;
    }
  }

  if (TCitizen* w = Deref(witness)) {
    w->fAttacker = picker;
    if (p->IsPlayer) {
      const int32_t count = db ? static_cast<int32_t>(db->dDetected.size()) : 0;
      const int32_t pick = Random(count);
      const std::string said = count > 0 ? db->dDetected[static_cast<size_t>(pick)] : std::string();
      if (p->World && p->World->DebugOut)
        p->World->DebugOut->StartColouredLine(w->Name + " said \"" + said + "\"", clSuccess);
    }
    AddSaturated(p->AlertLevel, 50);
  }
  return result;
}

TDoor* AsDoor(TActivator* object) {
  return object && object->kind() == atDoor ? ObjectAs<TDoor>(object) : nullptr;
}

const TDoor* AsDoor(const TActivator* object) { return AsDoor(const_cast<TActivator*>(object)); }

TDoor::TDoor(TDatabase* mydb) : TLockable(mydb) {
  fBlockView = true;
  fDestructible = true;
  SetKind(atDoor);
  fClass = kClass;
  Indoor = false;
  DB = mydb;
  MaxHealth = 100;
  LockStrength = static_cast<uint8_t>(10 + Random(60));
  const int32_t secured = Random(4);
  if (secured == 1) {
    Security = static_cast<uint8_t>(10 + Random(60));
  } else {
    Security = 0;
  }
  Health = MaxHealth;
  SpriteID = 0;
  Name = "Door";
}

bool TDoor::Use(const pCreature& Creature) {
  const TCitizen* c = Deref(Creature);
  if (!c || c->CurrentMap != CurrentMap) return false;
  if (std::abs(c->Position.X - Position.X) >= 2 || std::abs(c->Position.Y - Position.Y) >= 2) return false;

  if (!fOpen && fLocked) {
    bool mayOpen = IsOwner(Creature);
    if (!mayOpen && CurrentZone()) {
      mayOpen = (CurrentZone()->FactionID == c->FactionID.str() && !c->IsPlayer) || c->IsMine(CurrentZone());
    }
    if (mayOpen || c->Job == jtCop) {
      fLocked = false;
    } else {
      const pActivator self = MySelf;  // the lock's alarm may remove the door
      static_cast<void>(Unlock(Creature));
      if (self && self->Empty()) return false;
    }
  }

  bool result = false;
  if (fOpen) {
    fOpen = false;
    SpriteID = 0;
    result = true;
  } else if (!fLocked) {
    fOpen = true;
    SpriteID = 1;
    result = true;
  }
  fBlock = fLocked;
  fBlockView = !fOpen;
  return result;
}
