// Sprite sets: loading skins (the shipped one and small hand-made ones) and linking sprite names to records.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "base/Files.h"
#include "support/BmpWriter.h"
#include "support/QtTestApp.h"
#include "support/TempFolder.h"
#include "support/WorldBuilder.h"
#include "ui/game/DisplayEngine.h"
#include "world/factions/Factions.h"

namespace fs = std::filesystem;

namespace {

// A 32 x 32 picture of one colour, and its grey mask.
const std::string kRed = bmp::Uniform24(32, 32, 0xFF0000);
// A mask's brightness becomes the alpha of the picture: red under white reads as 0xFFFF0000, and
// under the 0x80 grey as 0x80FF0000.
const std::string kWhiteMask = bmp::Uniform24(32, 32, 0xFFFFFF);
const std::string kGreyMask = bmp::Uniform24(32, 32, 0x808080);

// Sets the program folder to a temporary one and the skin to "Test" for one test; restores both after.
class SkinTest : public ::testing::Test {
 public:
  // The initialisers copy the two global settings before the body changes them. The skin name set
  // here must match the gfx/Test folder that the helpers below write to.
  SkinTest() : oldFolder(ProgramFolder()), oldSkin(CurrentSkin) {
    SetProgramFolder(temp.Path());
    CurrentSkin = "Test";
    // A complete, empty skin: every list file and the smoke picture with its five masks.
    for (const char* folder : {"tileset", "sprites", "activators", "items", "effect", "ui"}) List(folder, {});
    File("smoke/smoke.bmp", kRed);
    for (const char* mask : {"a", "b", "c", "d", "e"}) File(std::string("smoke/smoke") + mask + ".bmp", kWhiteMask);
  }
  ~SkinTest() override {
    SetProgramFolder(oldFolder);
    CurrentSkin = oldSkin;
  }

  void File(const std::string& relative, const std::string& bytes) { temp.Write("gfx/Test/" + relative, bytes); }
  void Remove(const std::string& relative) { fs::remove(temp.Path() / "gfx/Test" / relative); }
  // Replaces the folder's whole list, one name per CRLF line. No names gives an empty list file,
  // which loads as no sprites; a missing list file stops the load instead.
  void List(const std::string& folder, const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += n + "\r\n";
    File(folder + "/load.kep", text);
  }
  std::string SkinPath(const std::string& relative) const { return (temp.Path() / "gfx/Test" / relative).string(); }

  // Besides collecting the names it checks that each ID equals its position, so every comparison
  // made through it also proves that IDs run from 0 without gaps.
  static std::vector<std::string> LinkNames(const TDatabaseLinkList& links) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < links.size(); ++i) {
      EXPECT_EQ(links[i].ID, static_cast<int32_t>(i)) << links[i].Name;
      names.push_back(links[i].Name);
    }
    return names;
  }

  // Declared first, so it is constructed before the other members and destroyed after them.
  TTestAppFirst app;
  TTempFolder temp;
  fs::path oldFolder;
  std::string oldSkin;
  // Each engine gets pointers to these two images. As fixture members they outlive the engines,
  // which are locals of the tests.
  TImage32 view, minimap;
};

}  // namespace

// A listed name without a picture (wall) or without a mask (nomask) is left out, and the load goes
// on but returns false. door is third in the list yet gets ID 1, because IDs count the sprites
// kept and not the lines read.
TEST_F(SkinTest, SkippedSpritesGiveTheirIDsToTheNextAndFailTheLoad) {
  List("tileset", {"grass", "wall", "door"});
  File("tileset/grass.bmp", kRed);
  File("tileset/door.bmp", kRed);
  List("sprites", {"cop", "nomask", "thug"});
  for (const char* n : {"cop", "nomask", "thug"}) File(std::string("sprites/") + n + ".bmp", kRed);
  File("sprites/copa.bmp", kWhiteMask);
  File("sprites/thuga.bmp", kWhiteMask);
  TDisplayEngine engine(&view, &minimap);
  EXPECT_FALSE(engine.LoadGraphics());
  EXPECT_EQ(LinkNames(engine.TileLinks), (std::vector<std::string>{"grass", "door"}));
  // Pictures and links must grow together, since a link's ID is the index into the picture list.
  EXPECT_EQ(engine.BitTileList.size(), 2u);
  EXPECT_EQ(LinkNames(engine.NpcLinks), (std::vector<std::string>{"cop", "thug"}));
  EXPECT_EQ(engine.BitNPCList.size(), 2u);
}

// A sprite first looks for its own mask, the name plus "a". Items and effects without one use the
// folder's alpha.bmp; an interface sprite without one is skipped.
TEST_F(SkinTest, MasksBecomeAlphaWithTheFolderMaskForItemsAndEffects) {
  List("items", {"own", "shared"});
  File("items/own.bmp", kRed);
  File("items/owna.bmp", kWhiteMask);
  File("items/shared.bmp", kRed);
  File("items/alpha.bmp", kGreyMask);
  List("effect", {"fire"});
  File("effect/fire.bmp", kRed);
  File("effect/alpha.bmp", kGreyMask);
  List("activators", {"crate", "big"});
  File("activators/crate.bmp", kRed);
  File("activators/cratea.bmp", kGreyMask);
  File("activators/big.bmp", bmp::Uniform24(64, 64, 0xFF0000));  // another size: comes out empty
  File("activators/biga.bmp", bmp::Uniform24(64, 64, 0xFFFFFF));
  List("ui", {"select", "fog"});
  File("ui/select.bmp", kRed);
  File("ui/selecta.bmp", kWhiteMask);
  File("ui/fog.bmp", kRed);  // no mask of its own, and the interface folder has no fallback
  TDisplayEngine engine(&view, &minimap);
  EXPECT_FALSE(engine.LoadGraphics());
  ASSERT_EQ(engine.BitItemList.size(), 2u);
  EXPECT_EQ(engine.BitItemList[0].Pixel(5, 5), 0xFFFF0000u);
  EXPECT_EQ(engine.BitItemList[1].Pixel(5, 5), 0x80FF0000u) << "alpha from the folder's alpha.bmp";
  ASSERT_EQ(engine.BitEffectList.size(), 1u);
  EXPECT_EQ(engine.BitEffectList[0].Pixel(5, 5), 0x80FF0000u);
  ASSERT_EQ(engine.BitObjectList.size(), 2u);
  // The last pixel of the 32 x 32 picture shows that the mask was applied up to the far corner.
  EXPECT_EQ(engine.BitObjectList[0].Pixel(31, 31), 0x80FF0000u);
  // The picture of the wrong size still takes up an entry, so it does not shift the IDs of sprites
  // listed after it, unlike a skipped one.
  EXPECT_EQ(engine.BitObjectList[1].Width(), 32);
  EXPECT_EQ(engine.BitObjectList[1].Pixel(5, 5), 0u) << "a 64 x 64 picture gives an empty sprite";
  EXPECT_EQ(engine.BitUIList.size(), 1u);
  // Smoke has no list file: one picture combined with five masks gives five sprites under fixed
  // names.
  ASSERT_EQ(engine.BitSmokeList.size(), 5u);
  EXPECT_EQ(LinkNames(engine.SmokeLinks),
            (std::vector<std::string>{"smoke100", "smoke80", "smoke60", "smoke40", "smoke20"}));
}

// These faults throw TGraphicsError, where a listed sprite without its picture would only be
// skipped. The message must hold the full path of the file at fault.
TEST_F(SkinTest, MissingOrUnreadableFilesStopTheLoadNamingTheFile) {
  const struct {
    const char* what;
    // The cases call the fixture's helpers through a SkinTest reference, while TEST_F bodies
    // belong to a class derived from it. C++ allows that only because the helpers are public.
    std::function<void(SkinTest&)> spoil;
    const char* file;
  } cases[] = {
      {"missing list", [](SkinTest& t) { t.Remove("effect/load.kep"); }, "effect/load.kep"},
      {"unreadable picture",
       [](SkinTest& t) {
         t.List("tileset", {"wall"});
         // The first 100 bytes leave a file that exists but lacks most of its 3072 bytes of
         // pixels. Removing it instead would test the skipping of a sprite, not the error.
         t.File("tileset/wall.bmp", kRed.substr(0, 100));
       },
       "tileset/wall.bmp"},
      {"unreadable mask",
       [](SkinTest& t) {
         t.List("sprites", {"cop"});
         t.File("sprites/cop.bmp", kRed);
         t.File("sprites/copa.bmp", "not a picture");
       },
       "sprites/copa.bmp"},
      {"missing folder mask",
       [](SkinTest& t) {
         // gun has neither guna.bmp nor a folder alpha.bmp. The fallback is the last resort for
         // items, so its absence is an error, and the error names alpha.bmp.
         t.List("items", {"gun"});
         t.File("items/gun.bmp", kRed);
       },
       "items/alpha.bmp"},
      {"missing smoke picture", [](SkinTest& t) { t.Remove("smoke/smoke.bmp"); }, "smoke/smoke.bmp"},
      // Named as itself, not as the folder mask it would fall back to.
      {"missing smoke mask", [](SkinTest& t) { t.Remove("smoke/smokec.bmp"); }, "smoke/smokec.bmp"},
  };
  for (const auto& c : cases) {
    SkinTest& self = *this;
    c.spoil(self);
    // A new engine for each case, so that nothing loaded before an earlier error carries over.
    TDisplayEngine engine(&view, &minimap);
    try {
      (void)engine.LoadGraphics();
      // Reached only if nothing was thrown. It records the failure without leaving the loop, so
      // the skin is still mended and the later cases run.
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const TGraphicsError& error) {
      EXPECT_NE(std::string(error.what()).find(SkinPath(c.file)), std::string::npos) << c.what << ": " << error.what();
    }
    // Mend the skin for the next case.
    for (const char* folder : {"tileset", "sprites", "items", "effect"}) List(folder, {});
    // Emptied lists no longer name the spoiled pictures, so those files can stay on disk. The
    // smoke files are loaded without a list and have to be written again.
    File("smoke/smoke.bmp", kRed);
    File("smoke/smokec.bmp", kWhiteMask);
  }
}

// A listed name builds file names; one that would read outside its folder names no sprite.
TEST_F(SkinTest, NamesThatWouldLeaveTheFolderAreSkipped) {
  // From tileset or sprites, "../outside" leads to exactly these files. Both exist and are
  // readable, so only the check of the name can keep the sprite out.
  File("outside.bmp", kRed);
  File("outsidea.bmp", kWhiteMask);
  List("tileset", {"../outside", "grass"});
  File("tileset/grass.bmp", kRed);
  List("sprites", {"../outside"});
  TDisplayEngine engine(&view, &minimap);
  EXPECT_FALSE(engine.LoadGraphics());
  EXPECT_EQ(LinkNames(engine.TileLinks), (std::vector<std::string>{"grass"}));
  EXPECT_TRUE(engine.NpcLinks.empty());
}

// The order of calls matters: LoadGraphics builds the name lists, and only then can LinkDatabase
// turn the sprite names in the records into IDs. The records start with IDs that no list here
// reaches, such as 77 or 30, or with -1, so a value that was kept can be told from one that was
// written.
TEST_F(SkinTest, LinksWriteTheLastMatchingIDAndResetOnlyWhatTheyShould) {
  // IDs by position: grass 0, wall 1, grass again 2, rubble 3.
  List("tileset", {"grass", "wall", "grass", "rubble"});
  for (const char* n : {"grass", "wall", "rubble"}) File(std::string("tileset/") + n + ".bmp", kRed);
  // bench is 0, Bench 1 and wreck 2; the pair differs only in case, to show that matching is
  // exact.
  List("activators", {"bench", "Bench", "wreck"});
  for (const char* n : {"bench", "Bench", "wreck"}) {
    File(std::string("activators/") + n + ".bmp", kRed);
    File(std::string("activators/") + n + "a.bmp", kWhiteMask);
  }
  List("sprites", {"cop", "thug"});
  for (const char* n : {"cop", "thug"}) {
    File(std::string("sprites/") + n + ".bmp", kRed);
    File(std::string("sprites/") + n + "a.bmp", kWhiteMask);
  }
  // pistol is 0, vest 1, bread 2 and gangflag 3. Weapons, armour, other items and faction logos
  // all look up their names in this one list.
  List("items", {"pistol", "vest", "bread", "gangflag"});
  File("items/alpha.bmp", kWhiteMask);
  for (const char* n : {"pistol", "vest", "bread", "gangflag"}) File(std::string("items/") + n + ".bmp", kRed);
  List("effect", {"spark", "burn"});
  File("effect/spark.bmp", kRed);
  File("effect/burn.bmp", kRed);
  File("effect/alpha.bmp", kWhiteMask);

  TWorldBuilder builder;
  TWorld& world = builder.World();
  TDatabase& db = *world.DB;
  // Adds a tile definition and returns a plain pointer to it. The database owns the object through
  // a unique_ptr, so the pointer stays valid when Nodes grows.
  auto tile = [&](const char* sprite, const char* damaged, const char* destroyed) {
    auto t = std::make_unique<TNodeData>();
    t->Sprite = sprite;
    t->SpriteID = 77;
    t->SpriteDam = damaged;
    t->SpriteDamID = 55;
    t->SpriteDes = destroyed;
    t->SpriteDesID = 66;
    db.Nodes.push_back(std::move(t));
    return db.Nodes.back().get();
  };
  const TNodeData* grass = tile("grass", "rubble", "nothing");
  const TNodeData* unknown = tile("Grass", "wall", "grass");
  TFurniture bench;
  bench.Sprites = {"Bench", "bench", "none"};
  bench.SpriteIDs = {-1, -1, 9};
  bench.DestSprite = "missing";
  bench.DestSpriteID = 4;
  db.Furnitures.push_back(bench);
  TFurniture wreck;
  // SpriteIDs is left empty here, so linking has to make room for both names before it writes; the
  // slot of the unlisted name then reads -1.
  wreck.Sprites = {"wreck", "unlisted"};
  wreck.DestSprite = "wreck";
  db.Furnitures.push_back(wreck);
  auto npc = std::make_unique<TNPCDef>();
  npc->Sprites = {"thug", "cop", "ghost"};
  npc->SpriteIDs = {-1, -1, -1};
  db.NPCTypes.push_back(std::move(npc));
  db.Weapons.front()->Sprite = "bread";
  auto armor = std::make_unique<TArmor>();
  armor->Sprite = "vest";
  armor->SpriteID = 12;
  db.Armors.push_back(std::move(armor));
  auto misc = std::make_unique<TMiscItemDef>();
  misc->Sprite = "cake";  // listed nowhere: reset to 0
  misc->SpriteID = 12;
  db.MiscItems.push_back(std::move(misc));
  auto effect = std::make_unique<TItemEffect>();
  effect->Sprite = "burn";
  db.Effects.push_back(std::move(effect));
  world.Factions = std::make_unique<TFactionManager>(&world);
  // wreck is a listed activator but not an item, so finding it would mean that logos search the
  // wrong list.
  for (const char* logo : {"gangflag", "wreck"}) {
    auto faction = std::make_unique<TLocalFaction>();
    faction->Sprite = logo;
    faction->SpriteID = 30;
    world.Factions->FactionList.push_back(std::move(faction));
  }

  TDisplayEngine engine(&view, &minimap);
  ASSERT_TRUE(engine.LoadGraphics());
  EXPECT_EQ(engine.BitTileList.size(), 4u) << "a name listed twice loads twice";
  engine.LinkDatabase(&world);
  engine.FinalizeLinks(&world);

  EXPECT_EQ(engine.GameEngine, &world);
  // The name matches at 0 and again at 2, and the later match overwrites the earlier one.
  EXPECT_EQ(grass->SpriteID, 2) << "the later of two equal names";
  EXPECT_EQ(grass->SpriteDamID, 3);
  EXPECT_EQ(grass->SpriteDesID, 66) << "no match keeps the stored damaged and destroyed IDs";
  // The stored 77 is replaced by 0, which is also the ID of the first tile, so an unknown name
  // cannot be told from that tile by its ID.
  EXPECT_EQ(unknown->SpriteID, 0) << "names differing in case do not match; the ID is reset";
  EXPECT_EQ(unknown->SpriteDamID, 1);
  EXPECT_EQ(unknown->SpriteDesID, 2);
  // Bench finds 1, bench finds 0, and none, which is not listed, keeps its 9: furniture IDs are
  // not reset, unlike a tile's main ID.
  EXPECT_EQ(db.Furnitures[0].SpriteIDs, (std::vector<int32_t>{1, 0, 9}));
  EXPECT_EQ(db.Furnitures[0].DestSpriteID, 4);
  EXPECT_EQ(db.Furnitures[1].SpriteIDs, (std::vector<int32_t>{2, -1})) << "an ID slot for every name";
  EXPECT_EQ(db.Furnitures[1].DestSpriteID, 2);
  EXPECT_EQ(db.NPCTypes[0]->SpriteIDs, (std::vector<int32_t>{1, 0, -1}));
  EXPECT_EQ(db.Weapons[0]->SpriteID, 2);
  EXPECT_EQ(db.Armors[0]->SpriteID, 1);
  // Weapons, armour, effects and creatures above show matches; here the 12 stored before is
  // cleared because cake matches nothing.
  EXPECT_EQ(db.MiscItems[0]->SpriteID, 0);
  EXPECT_EQ(db.Effects[0]->SpriteID, 1);
  EXPECT_EQ(world.Factions->FactionList[0]->SpriteID, 3);
  EXPECT_EQ(world.Factions->FactionList[1]->SpriteID, 0) << "logos come from the items folder only";
}

// Checks the real skin against its own list files. Equal sizes mean that no sprite was skipped, so
// the line number in load.kep, counted from 0, is the sprite's ID.
TEST(ShippedSkin, EveryListedSpriteLoadsWithItsIDInListOrder) {
  TestApp();
  const fs::path oldFolder = ProgramFolder();
  SetProgramFolder(VANTREL_PROGRAM_DIR);
  CurrentSkin = "Default";
  TImage32 view, minimap;
  TDisplayEngine engine(&view, &minimap);
  EXPECT_TRUE(engine.LoadGraphics());
  const fs::path skin = fs::path(VANTREL_PROGRAM_DIR) / "gfx" / "Default";
  // Pairs each folder's pictures with its links. The interface has no link list to compare, hence
  // the null, which the loop tests for.
  const std::map<std::string, std::pair<const TBitmapList*, const TDatabaseLinkList*>> folders = {
      {"tileset", {&engine.BitTileList, &engine.TileLinks}},  {"sprites", {&engine.BitNPCList, &engine.NpcLinks}},
      {"activators", {&engine.BitObjectList, &engine.ObjectLinks}}, {"items", {&engine.BitItemList, &engine.ItemLinks}},
      {"effect", {&engine.BitEffectList, &engine.EffectLinks}},      {"ui", {&engine.BitUIList, nullptr}},
  };
  for (const auto& [folder, lists] : folders) {
    const auto names = ReadLines(skin / folder / "load.kep");
    ASSERT_TRUE(names) << folder;
    EXPECT_EQ(lists.first->size(), names->size()) << folder;
    if (lists.second) {
      // Stops the test on a mismatch, since the loop below indexes the links by the number of
      // names.
      ASSERT_EQ(lists.second->size(), names->size()) << folder;
      for (std::size_t i = 0; i < names->size(); ++i) EXPECT_EQ((*lists.second)[i].Name, (*names)[i]) << folder;
    }
    for (const TBitmap32& sprite : *lists.first) EXPECT_EQ(sprite.Width(), 32) << folder;
  }
  EXPECT_EQ(engine.BitSmokeList.size(), 5u);
  EXPECT_GE(engine.BitUIList.size(), 6u) << "the fixed interface IDs 0 to 5";
  // The constant is an index, so the list must be longer than it: an ID of n needs at least n + 1
  // sprites.
  EXPECT_GT(engine.BitNPCList.size(), static_cast<std::size_t>(kNpcGhost)) << "the ghost";
  EXPECT_GT(engine.BitObjectList.size(), static_cast<std::size_t>(kObjectDroppedItems)) << "dropped items";
  SetProgramFolder(oldFolder);
}
