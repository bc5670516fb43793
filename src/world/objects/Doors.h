// Doors: the lockable objects creatures open, close and pick on their way.
#pragma once

#include "world/objects/Activator.h"

class TDoor : public TLockable {
 public:
  static constexpr TObjectClass kClass = TObjectClass::Door;

  // The lockable's two draws, then its own lock strength and a one-in-four chance of a security level.
  // Starts closed and unlocked.
  explicit TDoor(TDatabase* mydb);

  // From the door's tile or a neighbour on its map: an open door closes; a closed one opens, once unlocked by
  // right (owner, the zone's faction or owners, a cop) or by picking. False when out of reach or still locked.
  bool Use(const pCreature& Creature) override;

  bool Indoor = false;  // between rooms of a building rather than an entrance
};

// The object as a door: its kind says door and it is one, so a template's kind never makes a crate a door
// nor leaves a door without its rule. Walkability, path finding and movement all ask this one question.
[[nodiscard]] TDoor* AsDoor(TActivator* object);
[[nodiscard]] const TDoor* AsDoor(const TActivator* object);
