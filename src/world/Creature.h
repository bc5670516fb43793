// Creatures: the part of a person that stands on the map, and the citizen that every person of the game is.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Text.h"
#include "content/Types.h"
#include "world/Body.h"
#include "world/Cells.h"
#include "world/Inventory.h"
#include "world/Modifiers.h"
#include "world/ObjectClass.h"
#include "world/Orders.h"

struct TLocalFaction;

class TCreature : public TzObjectClass {
 public:
  // "Random Creature" at (0, 0) with no map: 2 action points, 20 stamina, view distance 10, not alive.
  TCreature();

  uint8_t fViewDistance = 10;
  pWorld World = nullptr;
  int16_t SpriteID = 0;
  TBodySet BodyParts;
  int32_t fStamina = 20;
  uint16_t fMaxCarry = 0;
  bool IsRunning = false;
  int32_t ActionPoints = 2;
  bool fAlive = false;
  TPos Destination;
  pCreature DestPeople;
  TPos LastPosition;
  pMap LastMap = nullptr;
  TPos SubDest;
  pMap SubMapDest = nullptr;
  TPath CalculatedPath;  // destination first; the last element is the next step
  TMapPath SavedMapPath;  // destination first; the last element is the next map
  TModifiers Modifiers;
  bool IsPlayer = false;
  int32_t Money = 0;
  TJobType Job = jtUnemployed;
  pCreature MySelf;
  TPos fDest;

  // The first zone of the creature's map whose rectangle holds the position (edges included), or nil.
  [[nodiscard]] pZone GetZoneAt(TPos pos) const;

 protected:
  ~TCreature() = default;
};

struct TScore {
  uint32_t Score = 0;
  uint16_t KillCops = 0;
  uint16_t KillCivi = 0;
  uint16_t MaxAlert = 0;
  uint16_t KillZomb = 0;
  uint16_t KillGang = 0;
  uint32_t StolenFund = 0;
};

class TCitizen : public TCreature {
 public:
  explicit TCitizen(pWorld MyWorld);
  ~TCitizen();

  int16_t fHealth = 0;
  bool fSex = false;  // True = male
  bool fAddict = false;
  bool fLooted = false;
  TJobType fSavedJob = jtUnemployed;
  std::string NpcID;
  int16_t RespawnDelay = -1;  // -1 alive; -2 never revives
  TJobType KillerJob = jtUnemployed;
  TScore Score;
  PInventory Inventory;
  TStats Statistics{};
  TSkills Skills{};
  TNeeds Needs{};
  pCreature fAttacker;
  int16_t AlertLevel = 0;
  TAIState CurrentState = asIdling;
  TAIState SavedState = asIdling;
  TAIState LastState = asIdling;
  TOrderManager Orders;
  PBodyClass MyBody;
  pMap HomeMap = nullptr;
  pZone HomeZone = nullptr;
  PBuildingAncestor HomeBuilding;
  pZone WorkZone = nullptr;
  int16_t Equipped = -1;  // inventory slot in hand; -1 bare hands
  std::array<int16_t, 15> ArmorEquip{};  // by TBodyPart
  std::array<int16_t, 15> BodyHealth{};  // by TBodyPart
  TShortString<255> FactionID = "civilian";
  TLocalFaction* FactionPtr = nullptr;
  TActivatorList MyActivators;

  // Debug line "turn: M[x,y]P[x,y] job - name : st", only while debug output is on.
  void DebugMsg(std::string_view st) const;

  // The zone's owners hold this citizen's cell.
  [[nodiscard]] bool IsMine(pZone Zone) const;

  // The whole turn of a living NPC comes with the needs and state rules; it does nothing until then.
  void Live();
  // The turn of a dead NPC (drops, respawn countdown, revival) comes with the death rules; nothing yet.
  void DeadTurn();
  // Applying the effects' total and restoring the action points comes with the item use rules; nothing yet.
  void ApplyModifiers();
  // The per-turn needs come with the needs rules; nothing yet.
  void UpdateNeeds();
};
