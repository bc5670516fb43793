// A small hand-built town on one street map: walled rooms for a home, shops, a restaurant, a hospital, a
// factory, an office, a bank and a gang's headquarters, an open park, and people of every job, a bed each.
#pragma once

#include <string>

#include "support/WorldBuilder.h"

struct TTown {
  pMap street = nullptr;
  pZone home, park, bank, foodShop, miscShop, weaponShop, restaurant, hospital, factory, office, hq;
  TCreatureList people;
};

// Builds the town in the 40 x 40 tiles at the map's top-left corner with that many citizens (at most 125),
// whose jobs run from jtUnemployed to jtThief and round again; its rooms are walled, with doorways. The
// content (items, factions) is added to the world by the first call. Draws from the generator (shop stocks,
// lock strengths).
TTown BuildTown(TWorldBuilder& b, pMap street, int people = jtThief + 1);

// Positions, maps, states, needs, money and job queues of every person of the world, as text.
std::string PeopleDigest(const TWorld& world);
