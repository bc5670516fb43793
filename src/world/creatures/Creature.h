// Creatures: the part of a person that stands on the map: zones, distances, path finding, sight and movement.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Text.h"
#include "content/Types.h"
#include "world/Cells.h"
#include "world/creatures/Modifiers.h"
#include "world/ObjectClass.h"

class TCitizen;

// The first object of the map's list standing at the position, or nil (also for a nil map).
[[nodiscard]] pActivator FindActivatorAt(TPos pos, pMap map);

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

  // --- Zones, tiles and distances. Positions compare by X and Y; their Cost is ignored.

  // The creature stands in the zone, on the zone's map; False for nil.
  [[nodiscard]] bool IsInZone(pZone zone) const;
  // The position lies in the zone's rectangle, edges included; the map is not compared. False for nil.
  [[nodiscard]] bool IsPosInZone(pZone zone, TPos pos) const;
  // The first zone of the creature's map whose rectangle holds the position (edges included), or nil.
  [[nodiscard]] pZone GetZoneAt(TPos pos) const;
  [[nodiscard]] bool PathContains(const TPath& path, TPos pos) const;
  // The creature may step onto the tile of its own map. Doors never stop it, closed or not: stepping into a
  // closed door opens it.
  [[nodiscard]] bool IsWalkable(TPos pos) const;
  // The neighbours of a tile on the given map that hold no blocking object (a closed door blocks), scanned
  // x outer, y inner; cost: the terrain's weight, +2 with a timed effect.
  [[nodiscard]] TPath AdjacentNodes(TPos pos, pMap map) const;
  // Base view distance plus the effects' view modifier, kept within 0 .. 255.
  [[nodiscard]] uint8_t GetViewDistance() const;

  // Chebyshev distances. To a tile: on the creature's map, maps not compared.
  [[nodiscard]] int GetDistanceTo(TPos pos) const;
  // On another map the sector distance counts in tiles of the creature's own map; 100 for a creature gone.
  [[nodiscard]] int GetDistanceTo(const pCreature& target) const;
  // To the zone's centre, its map not compared; 100 for nil.
  [[nodiscard]] int GetDistanceTo(pZone Zone) const;
  // In sectors, plus 1 for an upper floor of a building; 100 for nil.
  [[nodiscard]] int GetDistanceTo(pMap Map) const;
  // As for a creature; 100 for nil or an object gone.
  [[nodiscard]] int GetDistanceTo(const pActivator& target) const;

  // --- Path finding (PathFinding.cpp). Map is always the creature's own map; it gives the cost limit's size.

  // Uniform-cost search from the creature to Dest with a cost limit; on success CalculatedPath holds the path
  // (empty when Dest is the creature's own tile). Counts in the world's AStarCount.
  [[nodiscard]] bool SearchPath(pMap Map, TPos Dest);
  // Greedy walk back from Dest trying five candidates a step; CalculatedPath holds it, or is emptied.
  [[nodiscard]] bool SimplePath(pMap Map, TPos Dest);
  // The chain of maps to Dest into SavedMapPath, destination first; left empty when none is found.
  [[nodiscard]] bool MapPath(pMap Dest);
  // The search's neighbours: through doors only from indoor terrain, through indoor doors, and through the
  // entrance of the start or destination zone.
  [[nodiscard]] TPath AdjacentNodesSearch(TPos pos, const pActivator& startEntrance,
                                          const pActivator& destEntrance) const;
  // The three idle generators never offer the map's last column or row.
  // Any tile not blocking the path, objects unlooked at; cost: the weight only.
  [[nodiscard]] TPath AdjacentNodesFast(TPos pos) const;
  // No blocking terrain and no blocking object.
  [[nodiscard]] TPath AdjacentNodesFree(TPos pos) const;
  // Light terrain (weight below 10) free of blocking objects and doors; else AdjacentNodesFree.
  [[nodiscard]] TPath AdjacentNodesIdle(TPos pos) const;
  // The first entry at pos with the lowest cost, or pos itself when the list has none there.
  [[nodiscard]] TPos FindCheapestAt(TPos pos, const TPath& list) const;
  // The entries whose cost does not exceed the limit, in list order.
  [[nodiscard]] TPath FilterByCost(int limit, const TPath& list) const;
  // The back-walk's next tile: among the list's entries next to step, the cheapest below step's cost,
  // preferring an orthogonal one; step itself when there is none.
  [[nodiscard]] TPos GetBestStep(TPos step, const TPath& list) const;

  // --- Sight (Sight.cpp).

  // The line towards pos cut to maxLen entries and before the first tile that stops sight (a wall, smoke
  // above 120, a view-blocking object, or a tile off the map); own tile first.
  [[nodiscard]] TPath GetSightLine(TPos pos, int maxLen) const;
  // Same map, within the view square, at most V entries on the line, nothing blocking before its last.
  [[nodiscard]] bool IsVisible(const pCreature& tg) const;
  // The same for a tile of the creature's own map; a tile off the map is never seen.
  [[nodiscard]] bool IsVisible(TPos pos) const;
  // The sight lines to every tile of the view square's border, concatenated.
  [[nodiscard]] TPath GetFoV() const;

  // --- Movement (Movement.cpp). Each call makes at most one move (two when running).

  // One step along CalculatedPath, or the opening of a closed door on it.
  [[nodiscard]] bool StepPath();
  // Up to two steps; the second costs 5 stamina.
  [[nodiscard]] bool RunPath();
  // Places the creature, remembering where it was; always True.
  [[nodiscard]] bool ForcePosition(pMap map, TPos pos);
  // The player's step onto a neighbouring tile of the current map: opens doors, picks up items.
  [[nodiscard]] bool MoveManual(TPos Dest);
  // One straight step towards a tile, through anything (off the viewed map).
  [[nodiscard]] bool MoveToOOS(TPos Dest);
  // One move towards a tile of the current map, planning when needed.
  [[nodiscard]] bool MoveTo(TPos Dest);
  // One move towards a tile of any map, across sector edges and stairs.
  [[nodiscard]] bool MoveToComplete(TPos Dest, pMap DestMap);
  // One move towards a walkable tile of the zone (drawn once when Destination lies outside it).
  [[nodiscard]] bool MoveToComplete(pZone Dest);
  // One step away from a threat.
  [[nodiscard]] bool MoveFlee(const pCreature& creature);
  // One move after another creature, idling once within maxdist of it.
  [[nodiscard]] bool MoveFollow(const pCreature& creature, int maxdist);
  // One random step with a chance of 60 in 101.
  void MoveIdle();
  // One random step inside the zone with a chance of 60 in 101.
  void MoveIdle(pZone Zone);

 protected:
  ~TCreature() = default;

 private:
  // The citizen this creature is, through its own cell; nil when MySelf does not hold it.
  TCitizen* Self() const;
  // The creature's map is the world's viewed map.
  bool OnViewedMap() const;
  // The search proper; SearchPath counts and sets up around it.
  bool RunSearch(const TMap& map, TPos Dest, int limit, const pActivator& startEntrance,
                 const pActivator& destEntrance);
  // The citizen's debug line, or the world's for a creature without its cell.
  void DebugLine(const std::string& st) const;
};
