// What the AI tests share: factions, plain objects, log searches and fixed draws.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "support/WorldBuilder.h"
#include "world/factions/Factions.h"

inline TPos P(int x, int y) { return TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0}; }

// A faction of the world, with its runtime record.
inline TLocalFaction* AddFaction(TWorld& world, const std::string& id, bool police = false, bool legal = true) {
  if (!world.Factions) world.Factions = std::make_unique<TFactionManager>(&world);
  auto faction = std::make_unique<TLocalFaction>(TFactionManager::NewBlankFaction());
  faction->ID = id;
  faction->Police = police;
  faction->Legal = legal;
  if (!world.Factions->AddFaction(std::move(faction))) return world.Factions->GetFaction(id);
  return world.Factions->GetFaction(id);
}

inline void Join(TCitizen& c, TLocalFaction* faction) {
  c.FactionID = faction->ID.str();
  c.FactionPtr = faction;
}

// An object that refuses every use; blocking when asked.
class TPlainThing : public TActivator {
 public:
  explicit TPlainThing(TActivatorType k = atClutter, bool block = false) {
    SetKind(k);
    fBlock = block;
  }
  bool Use(const pCreature&) override { return false; }
};

// An object that accepts every use and counts them.
class TUsableThing : public TActivator {
 public:
  explicit TUsableThing(TActivatorType k, bool block = false) {
    SetKind(k);
    fBlock = block;
  }
  bool Use(const pCreature&) override {
    ++uses;
    return true;
  }
  int uses = 0;
};

inline bool LogHas(const TWorldBuilder& b, const std::string& text) {
  const auto lines = b.Log.Texts();
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// The part's health as a share of a maximum of 100.
inline void SetPercent(TCitizen& c, TBodyPart part, int percent) {
  TBodyPartInfo info = c.MyBody->fGetPartInfo(part);
  info.MaxHealth = 100;
  info.Health = static_cast<int16_t>(percent);
  c.MyBody->fSetPartInfo(part, info);
}

inline TAIJob JobOf(TAIOrder order, int16_t duration = -1) {
  TAIJob job = TOrderManager::NewEmptyJob();
  job.Order = order;
  job.Duration = duration;
  return job;
}
