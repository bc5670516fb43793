// Byte layouts of the world content records.
#include "content/WorldRecords.h"

// Maps the members of each world record to a byte offset, a byte width and a name within an image
// of fixed size, so the stored form follows these tables and not the compiler's own struct layout.
// Each LayoutOf builds its table as a local static on the first call and returns a reference to
// that one object, which callers share. A TShortString of N characters takes N + 1 bytes, and
// integers wider than a byte start at a multiple of their width, which explains the gaps between
// some fields.
template <>
const TRecordLayout<TNodeData>& LayoutOf<TNodeData>() {
  using R = TNodeData;
  // Byte 265 is a gap because the two-byte Weight needs an even offset. In the same way SpriteDam
  // ends at 533 but its four-byte ID starts at 536, and three unused bytes after Strength fill the
  // record to 680.
  static const TRecordLayout<R> layout("TNodeData", kNodeDataRecordSize, {
      LayoutField<&R::Name>(0, 129, "Name"),
      LayoutField<&R::ID>(129, 129, "ID"),
      LayoutField<&R::Block>(258, 1, "Block"),
      LayoutField<&R::BlockView>(259, 1, "BlockView"),
      LayoutField<&R::Indoor>(260, 1, "Indoor"),
      LayoutField<&R::CanBurn>(261, 1, "CanBurn"),
      LayoutField<&R::Health>(262, 2, "Health"),
      LayoutField<&R::Destroyable>(264, 1, "Destroyable"),
      LayoutField<&R::Weight>(266, 2, "Weight"),
      LayoutField<&R::Sound>(268, 2, "Sound"),
      LayoutField<&R::Terrain>(270, 1, "Terrain"),
      LayoutField<&R::Sprite>(271, 129, "Sprite"),
      LayoutField<&R::SpriteID>(400, 4, "SpriteID"),
      LayoutField<&R::SpriteDam>(404, 129, "SpriteDam"),
      LayoutField<&R::SpriteDamID>(536, 4, "SpriteDamID"),
      LayoutField<&R::SpriteDes>(540, 129, "SpriteDes"),
      LayoutField<&R::SpriteDesID>(672, 4, "SpriteDesID"),
      LayoutField<&R::Strength>(676, 1, "Strength"),
  });
  return layout;
}

template <>
const TRecordLayout<TBuildingDef>& LayoutOf<TBuildingDef>() {
  using R = TBuildingDef;
  // The ten level names take 10 * 129 = 1290 bytes and end at 2721; one spare byte brings the
  // record to an even 2722. A change of kBuildingLevelSlots has to change that width and the
  // record size with it.
  static const TRecordLayout<R> layout("TBuildingDef", kBuildingDefRecordSize, {
      LayoutField<&R::Name>(0, 256, "Name"),
      LayoutField<&R::NameID>(256, 129, "NameID"),
      LayoutField<&R::Desc>(385, 256, "Desc"),
      LayoutField<&R::Kind>(641, 1, "Kind"),
      LayoutField<&R::Size>(642, 1, "Size"),
      LayoutField<&R::Density0>(644, 2, "Density0"),
      LayoutField<&R::Density1>(646, 2, "Density1"),
      LayoutField<&R::Density2>(648, 2, "Density2"),
      LayoutField<&R::GoodValue>(650, 2, "GoodValue"),
      LayoutField<&R::SecDoors>(652, 2, "SecDoors"),
      LayoutField<&R::SecCont>(654, 2, "SecCont"),
      LayoutField<&R::SignID>(656, 129, "SignID"),
      LayoutField<&R::WallID>(785, 129, "WallID"),
      LayoutField<&R::FloorID>(914, 129, "FloorID"),
      LayoutField<&R::WindowID>(1043, 129, "WindowID"),
      LayoutField<&R::DoorID>(1172, 129, "DoorID"),
      LayoutField<&R::Outside>(1301, 1, "Outside"),
      LayoutField<&R::GroundLvl>(1302, 129, "GroundLvl"),
      LayoutField<&R::Levels>(1431, 1290, "Levels"),
  });
  return layout;
}

template <>
const TRecordLayout<TDungeonEntry>& LayoutOf<TDungeonEntry>() {
  using R = TDungeonEntry;
  // Bytes 130 and 131 stay unused so that Min falls on a multiple of four. The 144 bytes of this
  // record are also the row step inside both dungeon tables.
  static const TRecordLayout<R> layout("TDungeonEntry", kDungeonEntryRecordSize, {
      LayoutField<&R::Kind>(0, 1, "Kind"),
      LayoutField<&R::ID>(1, 129, "ID"),
      LayoutField<&R::Min>(132, 4, "Min"),
      LayoutField<&R::Max>(136, 4, "Max"),
      LayoutField<&R::Level>(140, 4, "Level"),
  });
  return layout;
}

// Each table holds 101 rows of 144 bytes, 14544 in all: LootTable runs from 844 to 15388 and
// EnemyTable from there to 29932. A wider TDungeonEntry or another row count therefore moves every
// offset from EnemyTable on.
template <>
const TRecordLayout<TDungeonDef>& LayoutOf<TDungeonDef>() {
  using R = TDungeonDef;
  // BuildingID takes 130 bytes in the image: its 129 and one gap byte.
  static const TRecordLayout<R> layout("TDungeonDef", kDungeonDefRecordSize, {
      LayoutField<&R::NameID>(0, 129, "NameID"),
      LayoutField<&R::Name>(129, 256, "Name"),
      LayoutField<&R::Description>(385, 256, "Description"),
      LayoutField<&R::Sprite>(641, 67, "Sprite"),
      LayoutField<&R::SpriteID>(708, 4, "SpriteID"),
      LayoutField<&R::BuildingID>(712, 129, "BuildingID"),
      LayoutField<&R::LockLevel>(842, 2, "LockLevel"),
      LayoutField<&R::LootTable>(844, 14544, "LootTable"),
      LayoutField<&R::EnemyTable>(15388, 14544, "EnemyTable"),
      LayoutField<&R::LevelCount>(29932, 2, "LevelCount"),
      LayoutField<&R::GenericLoot>(29934, 1, "GenericLoot"),
  });
  return layout;
}

template <>
const TRecordLayout<TFactionRelation>& LayoutOf<TFactionRelation>() {
  using R = TFactionRelation;
  // Value starts three bytes past the end of ID, which gives the 136-byte step that Relations in
  // TLocalFaction counts on.
  static const TRecordLayout<R> layout("TFactionRelation", kFactionRelationRecordSize, {
      LayoutField<&R::ID>(0, 129, "ID"),
      LayoutField<&R::Value>(132, 4, "Value"),
  });
  return layout;
}

template <>
const TRecordLayout<TLocalFaction>& LayoutOf<TLocalFaction>() {
  using R = TLocalFaction;
  // Relations is ten slots of 136 bytes, and Jobs is one byte for each job ordinal from 0 to 16,
  // ending at 2185. One more job would push AttackJob and IgnoreWarfare along and use up the last
  // spare byte of the 2188.
  static const TRecordLayout<R> layout("TLocalFaction", kLocalFactionRecordSize, {
      LayoutField<&R::Name>(0, 256, "Name"),
      LayoutField<&R::ID>(256, 129, "ID"),
      LayoutField<&R::Color>(388, 4, "Color"),
      LayoutField<&R::Sprite>(392, 129, "Sprite"),
      LayoutField<&R::SpriteID>(524, 4, "SpriteID"),
      LayoutField<&R::Legal>(528, 1, "Legal"),
      LayoutField<&R::Police>(529, 1, "Police"),
      LayoutField<&R::ThugPercent>(530, 1, "ThugPercent"),
      LayoutField<&R::Kamikazes>(531, 1, "Kamikazes"),
      LayoutField<&R::Aggression>(532, 1, "Aggression"),
      LayoutField<&R::PowerRating>(533, 1, "PowerRating"),
      LayoutField<&R::Funds>(536, 4, "Funds"),
      LayoutField<&R::EffectName>(540, 129, "EffectName"),
      LayoutField<&R::EffectID>(672, 4, "EffectID"),
      LayoutField<&R::ZoneID>(676, 129, "ZoneID"),
      LayoutField<&R::Relations>(808, 1360, "Relations"),
      LayoutField<&R::Jobs>(2168, 17, "Jobs"),
      LayoutField<&R::AttackJob>(2185, 1, "AttackJob"),
      LayoutField<&R::IgnoreWarfare>(2186, 1, "IgnoreWarfare"),
  });
  return layout;
}

template <>
const TRecordLayout<TBodyPartInfo>& LayoutOf<TBodyPartInfo>() {
  using R = TBodyPartInfo;
  // ArmorPtr has a four-byte place whatever the pointer size of the running program, so the fields
  // behind it keep their offsets. InnateSoak is eight two-byte values and ends at 294, two bytes
  // short of the record's end.
  static const TRecordLayout<R> layout("TBodyPartInfo", kBodyPartInfoRecordSize, {
      LayoutField<&R::Part>(0, 1, "Part"),
      LayoutField<&R::ItemIndex>(4, 4, "ItemIndex"),
      LayoutField<&R::ArmorPtr>(8, 4, "ArmorPtr"),
      LayoutField<&R::Health>(12, 2, "Health"),
      LayoutField<&R::MaxHealth>(14, 2, "MaxHealth"),
      LayoutField<&R::Accuracy>(16, 2, "Accuracy"),
      LayoutField<&R::WoundedFX>(18, 129, "WoundedFX"),
      LayoutField<&R::CriticalFX>(147, 129, "CriticalFX"),
      LayoutField<&R::Vital>(276, 1, "Vital"),
      LayoutField<&R::InnateSoak>(278, 16, "InnateSoak"),
  });
  return layout;
}
