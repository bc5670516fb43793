// The template records held in line-oriented text files (NPC, zone, furniture) and their readers and writers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/Types.h"

inline constexpr std::string_view kNpcDefHeader = "[KEP-NpcDef]";
inline constexpr std::string_view kZoneDefHeader = "[KEP-Zones]";
inline constexpr std::string_view kFurnitureHeader = "[KEP-Activators]";

// Folders below the program folder.
inline constexpr std::string_view kNpcFolder = "data/npc/";
inline constexpr std::string_view kZoneFolder = "data/zones/";
inline constexpr std::string_view kFurnitureFolder = "data/furnitures/";

// One starting item of an NPC template.
struct TInventDefItem {
  TItemType ItemKind = itNone;
  TAmmoType AmmoType = amNone;
  std::string ShortCut;  // ID of the weapon, armour or misc item
  int32_t Quantity = 0;
};
using TInventDef = std::vector<TInventDefItem>;

struct TNPCDef {
  std::string Name;
  std::string ID;  // the file name less ".kep"
  TJobType Job = jtUnemployed;
  uint8_t sex = 0;  // 0 or 1 fixed; 2 drawn when the template is applied
  std::string BodyType;
  std::string FactionID;
  TStats Statistics{};
  TSkills Skills{};
  TInventDef Inventory;
  bool PlayerClass = false;
  bool DoNotUse = false;  // random template picks skip it
  std::vector<std::string> Sprites;
  std::vector<int32_t> SpriteIDs;  // one per sprite name, -1 until linked
};
using PNPCDef = TNPCDef*;

struct TFurnitureProb {
  std::string ID;  // a furniture ShortName
  uint16_t MinQuant = 0;
  uint16_t MaxQuant = 0;
};

struct TZoneDef {
  std::string Name;
  std::string ID;
  bool Indoor = false;
  TZoneType Kind = ztDefault;  // ztNone is stored as -1
  std::string Sign;            // furniture ID of the outside sign; "none" for no sign
  std::vector<TFurnitureProb> Furnitures;
  bool IsPrivate = false;
};
using pZoneDef = TZoneDef*;

struct TFurniture {
  std::string Name;
  std::string ShortName;  // the ID, from the file name
  TActivatorType Category = atDummy;
  TShopCategory SubCatShop = shNone;
  TMiscItemType subCatShop2 = mtFood;  // -1 (mtAll): every misc type
  TWorkItemType SubCatWork = wiComputer;
  TStairType SubCatStair = stGoUp;  // 255 when not set
  bool Block = false;
  bool BlockView = false;
  bool Destructible = false;
  bool AlwaysVis = false;
  uint16_t MaxHealth = 0;
  uint8_t Cover = 0;
  std::vector<std::string> Sprites;
  std::vector<int32_t> SpriteIDs;  // -1 until linked
  std::string DestSprite;
  int32_t DestSpriteID = 0;  // -1 until linked
};

// Readers: `Name` becomes "File Not Found" and the lists are emptied first; the other fields keep what the
// record held. True when the whole template was read; false for a missing file or a line that does not
// convert, with `error` naming the file and the line.
[[nodiscard]] bool LoadNpcDefFromFile(const std::filesystem::path& path, TNPCDef& def, std::string& error);
[[nodiscard]] bool LoadZoneDefFromFile(const std::filesystem::path& path, TZoneDef& def, std::string& error);
[[nodiscard]] bool LoadFurnitureFromFile(const std::filesystem::path& path, TFurniture& def, std::string& error);

// Writers: replace the program folder's file `id` + ".kep" of the kind. False for an ID that cannot name a
// file safely, a text holding a line break, or a failed write.
[[nodiscard]] bool SaveNpcDefToFile(const TNPCDef& def, std::string_view id);
[[nodiscard]] bool SaveZoneDefToFile(const TZoneDef& def, std::string_view id);
[[nodiscard]] bool SaveFurnitureToFile(const TFurniture& def, std::string_view id);
