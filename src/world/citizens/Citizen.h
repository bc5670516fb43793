// The citizen that every person of the game is: statistics, skills, needs, belongings, body and job queue.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Text.h"
#include "content/Types.h"
#include "world/Cells.h"
#include "world/ai/Orders.h"
#include "world/citizens/Inventory.h"
#include "world/creatures/Body.h"
#include "world/creatures/Creature.h"
#include "world/creatures/Modifiers.h"

struct TLocalFaction;
struct TNPCDef;
struct TWeapon;

// saves/player.sav under the program folder.
std::filesystem::path PlayerSaveFile();

// A first name from the male or female list, a blank, and a last name: one Random(count) per list, made
// also for an empty list (or no database), which then gives an empty word.
[[nodiscard]] std::string DrawCitizenName(const TDatabase* db, bool male);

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
  // A random unemployed civilian: draws its statistics, skills, sex, needs and money, in that order, and gets
  // the default four-part body and an empty inventory of 50 slots.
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
  TInternedString<255> FactionID = "civilian";
  TLocalFaction* FactionPtr = nullptr;
  TActivatorList MyActivators;

  // Debug line "turn: M[x,y]P[x,y] job - name : st", only while debug output is on.
  void DebugMsg(std::string_view st) const;

  // The zone's owners hold this citizen's cell.
  [[nodiscard]] bool IsMine(pZone Zone) const;

  // --- The citizen (Citizen.cpp).

  // Turns the citizen into an NPC of the definition's type: money, inventory, job, faction, effects, sex,
  // name, statistics, skills, body, equipment, the job's starting needs and the sprite; nothing for nil.
  void ApplyDefinition(const TNPCDef* Def);
  // Base value plus the active effects' modifier; 0 for a value without a slot.
  [[nodiscard]] int GetStats(TAgentStats stat) const;
  [[nodiscard]] int GetSkills(TAgentSkills skill) const;
  // 4 x endurance (with effects) + 20; also becomes the body's MaxHealth.
  int CalcMaxHealth();
  // 2 x strength (with effects) + 20, never below 0.
  [[nodiscard]] uint16_t GetMaxStamina() const;
  // The weapon of the Equipped slot; otherwise Equipped becomes -1 and the database's first weapon (bare
  // hands) is given, nil only for a database without weapons.
  const TWeapon* GetWeapon();
  // The object lists this citizen's cell among its owners; False for nil or an object gone.
  [[nodiscard]] bool IsMine(const pActivator& Activator) const;
  // Every zone this citizen owns: sector by sector (x outer, y inner), each sector's zones, then its
  // buildings' upper floors.
  [[nodiscard]] TZoneList GetMyZones() const;
  // The owned-object list itself, not a copy.
  [[nodiscard]] TActivatorList& GetMyActivators();
  // The first owned object of that kind, or nil.
  [[nodiscard]] pActivator GetMyActivator(TActivatorType kind) const;
  // Adds to the wanted level, kept within 0 .. 5000; a police member's is always 0. The new level.
  int ChangeAlertLevel(int dvalue);

  // --- Item use (ItemUse.cpp). A slot index outside the inventory is refused.

  // By the slot's category: a weapon goes in hand, armour on the body (True); misc items, money and alloys
  // do nothing (True); an empty slot and ammunition are refused.
  [[nodiscard]] bool EquipItem(int slot);
  // Takes the item of the slot out of use before it leaves the inventory: the weapon in hand leaves the hand,
  // an armour every part wearing it. Nothing for other kinds or a slot outside the inventory.
  void UnequipItem(int slot);
  // Fills the magazine of the weapon in slot id: the player's character from its ammunition stacks (True when
  // it carries any of the kind), anyone else from nothing (False). False for a slot without a reloadable
  // ranged weapon.
  [[nodiscard]] bool ReloadWeapon(int id);
  // The equipped weapon; False with none equipped.
  [[nodiscard]] bool ReloadWeapon();
  // A carried misc item has the usage.
  [[nodiscard]] bool HasItem(TItemUsage usage) const;
  // The first owned container outside shops and hospitals holding a misc item with the usage, or nil.
  [[nodiscard]] pActivator CheckContainers(TItemUsage usage) const;
  // Uses a random carried misc item with the usage (one draw when there is one), then recomputes the
  // effects' total either way. False when none is carried.
  [[nodiscard]] bool UseItem(TItemUsage usage);
  // Uses up wear of the misc item in slot id, applies its one-turn effects and activates its lasting ones;
  // True for any misc item slot, whatever took hold.
  [[nodiscard]] bool UseItem(int id);

  // One turn of the effects' total: needs, healing, damage, death, stamina, running, wanted level, then 2
  // action points again; a boss's needs are pinned and an NPC's money is capped at 10000.
  void ApplyModifiers();

  // --- Combat (world/citizens/Combat.cpp).

  // Same faction; else zombies side with zombies; else never the current attacker; else a relation of 26 or
  // more. False for a creature gone.
  [[nodiscard]] bool IsFriend(const pCreature& target) const;
  // Exactly one zombie of the two; else the current attacker or a relation below -25. False for a creature
  // gone.
  [[nodiscard]] bool IsFoe(const pCreature& target) const;
  // Harming this citizen is a crime: never a zombie; True without a faction; else the faction's Legal flag.
  [[nodiscard]] bool IsLegit() const;
  // Health share of endurance plus the weapon's stats and Round(Damage x Accuracy / 100).
  [[nodiscard]] int GetCombatStrength();
  // Percent chance to hit the creature at that part with the weapon in hand; 0 when it is unseen or out of
  // range. May be negative.
  [[nodiscard]] int GetHitChance(const pCreature& target, bool burst, TBodyPart part);
  // Percent chance to hit the tile; -1 when it is unseen or out of range.
  [[nodiscard]] int GetHitChanceLoc(TPos tgpos, bool burst);
  // One attack (three shots for a burst) on a creature: the damage dealt before armour, 0 out of range, -1
  // when the target is gone or unseen or the magazine is empty.
  int Attack(const pCreature& target, bool Burst, TBodyPart location);
  // The player's attack on a tile: every creature and destructible thing in the blast; always -1.
  int AttackLoc(TPos tgloc, bool Burst, TBodyPart location);
  // The victim's side of a hit: witnesses take up the fight, relations, wanted level, kill score. True when
  // somebody took up the fight.
  bool OnHit(const pCreature& shooter);
  // The weapon's lasting effects and blood on a victim of an area attack; always True.
  bool OnWeaponHit(const TWeapon* weapon);

  // --- Crime, alarms and calls for help (world/citizens/Crime.cpp).

  // A pickpocket's attempt on a living creature next to it on its map; True when an attempt was made.
  bool Interact(const pCreature& target);
  // A door's or container's alarm set off by this citizen: the police for a lawful owner faction, else
  // that faction's fighters (an ownerless object becomes "civilian"). Always True.
  bool OnTriggerAlarm(const pActivator& ref);

  // --- Needs and state choice (world/ai/Needs.cpp).

  // The whole turn of a living NPC: body and effects upkeep, needs, state, job list, one job turn,
  // starvation. A failure of its guard conditions empties the queue and resets the state.
  void Live();
  // The per-turn needs and limits; the player's turn runs only this and the effects.
  void UpdateNeeds();
  // Fight or flee when attacked; else the state of the most pressing need, or idling with the job's chances
  // of going to work.
  [[nodiscard]] TAIState ChooseState();
  // Appends `Name said "line"` plus the suffix in the success colour, the line drawn from the list; the
  // draw is made even for an empty list, which says nothing.
  void SayToPlayer(const std::vector<std::string>& lines, std::string_view suffix);

  // --- Job execution (world/ai/Jobs.cpp).

  // One turn of the current job, then the look-out for enemies: the job's order and the first result of
  // the queue that is not a success; (255, failure) with no job in progress.
  TAIResult DoJob();
  // One turn of the current fight job: reward, range, healing, reload, approach, attack.
  void DoFight();

  // --- Order building and work orders (world/ai/OrderBuilding.cpp, world/ai/WorkOrders.cpp).

  // Empties the queue and builds the job list of CurrentState; False when the state has none.
  [[nodiscard]] bool BuildOrders();
  // Park, home, shopping, storing goods, buying food for home, or a stroll; always True.
  bool BuildOrdersIdle();
  // Carried food, home stock, a food shop, a restaurant, or a food source; False without any.
  [[nodiscard]] bool BuildOrdersHungry();
  // A carried healing item, home stock, a medicine shop, or a hospital bed; False without any.
  [[nodiscard]] bool BuildOrdersWounded();
  // The working list of the job; False for a job without work or without a place to do it.
  [[nodiscard]] bool BuildOrdersWork(TJobType job);

  // --- Target finders (world/ai/Finders.cpp). Own means listed among the owners.

  // The nearest object of the kind on the current map, the first found among equals; nil when none.
  [[nodiscard]] pActivator GetNearestActivator(TActivatorType kind, bool ownOnly) const;
  [[nodiscard]] pActivator GetNearestWorkItem(TWorkItemType type, bool ownOnly) const;
  // The nearest zone of the kind on the current map, whoever owns it.
  [[nodiscard]] pZone GetNearestZone(TZoneType kind) const;
  // A random zone of the kind on the current map (one draw when there is one).
  [[nodiscard]] pZone GetRandomZone(TZoneType kind) const;
  // The nearest on the current map, else a random one on the nearest sector ring that has any, up to 4
  // rings.
  [[nodiscard]] pActivator FindActivator(TActivatorType kind, bool ownOnly) const;
  [[nodiscard]] pActivator FindWorkItem(TWorkItemType type, bool ownOnly) const;
  // As FindActivator over range - 1 rings (range 0: the city's larger side); the current map's nearest is
  // taken whoever owns it.
  [[nodiscard]] pZone FindZone(TZoneType kind, bool ownOnly, int range) const;
  // Sometimes an own shop, else a cached shop within two sectors; restricted sectors only for the police.
  [[nodiscard]] pActivator FindShop(TMiscItemType subCat) const;
  // Sometimes an own hospital bed, else a cached one within five sectors.
  [[nodiscard]] pActivator FindHospitalBed() const;
  // One of the nearest benches by slot, nil when the drawn slot stays empty.
  [[nodiscard]] pActivator FindFactoryBench(int slots) const;
  // One of the ten nearest cached containers of the category (mtAll: any).
  [[nodiscard]] pActivator FindFactoryContainer(TMiscItemType category) const;
  [[nodiscard]] pActivator FindShopContainer(TMiscItemType category) const;
  // A random free tile with a ground effect within the radius on the current map, else (-1, -1).
  void FindDirtyNode(TPos centre, int unused, TPos& result, int radius) const;
  // A doctor's patient or a pickpocket's victim on the current map; nil for other jobs or none.
  [[nodiscard]] pCreature FindTalkTarget() const;
  // The living people in sight that are foes, wanted by the police or trespassing.
  void ScanForEnemies(TCreatureList& list) const;

  // --- Death, loot and respawn (world/citizens/Death.cpp).

  // One turn of a dead NPC: on the first, the money pile, the loot, the respawn delay by game mode and the
  // cleared mind; then the countdown, and at 0 the revival (as a zombie, as a cop in the police state, or
  // as a new NPC of its job at home, maybe changing between civilians and the sector's gang).
  void DeadTurn();
  // A loot container on the NPC's tile (or the first free neighbour) stocked with a copy of its slots but
  // innate weapons; nil for an empty inventory or no free tile.
  pActivator DropLoot();

  // --- The saved character (world/citizens/SavedCharacter.cpp).

  // Writes the character's lines (statistics, skills, needs, score, state, inventory, position, money, job,
  // body health, worn armour) through a temporary file and a rename. False, with `error` set, when a text
  // holds a line break (it would shift every later line) or the file could not be written.
  [[nodiscard]] bool SaveToFile(const std::filesystem::path& filename, std::string* error = nullptr) const;
  // The lines SaveToFile writes to `filename`: the 405 of the character, then the links (the seed and city
  // size of its world, the ID of each slot's definition). Nothing, with `error` set, for a text holding a
  // line break.
  [[nodiscard]] std::optional<std::vector<std::string>> SaveLines(const std::filesystem::path& filename,
                                                                  std::string* error = nullptr) const;
  // Reads a character written by SaveToFile onto this citizen (which needs a world, its 50 slots and a body).
  // False when the file is missing, or, with `error` naming the file and line, when a line does not convert,
  // the file ends early or a value cannot apply (a definition index or map outside the loaded world, a
  // character saved in another city, a slot whose index now names another record); the citizen is then
  // left as it was. A file without the links loads by its indexes.
  [[nodiscard]] bool LoadFromFile(const std::filesystem::path& filename, std::string* error = nullptr);

  // --- Examine texts (world/citizens/Examine.cpp).

  // "He" or "She".
  [[nodiscard]] std::string SexToString() const;
  // "His " or "Her ".
  [[nodiscard]] std::string SexToString2() const;
  // The examine text: build and looks, sex and job, the job in progress, what is in hand and worn, the body.
  [[nodiscard]] std::string DescriptionFull();
  // The short line shown while cycling through targets; the player's character describes its health.
  [[nodiscard]] std::string Description();
  // The body state sentence written after a hit.
  [[nodiscard]] std::string DescShort() const;
};
