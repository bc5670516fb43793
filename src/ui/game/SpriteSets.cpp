// Sprite sets: loading a skin's seven folders and writing the sprite IDs into the content records by name.
#include <string_view>

#include "base/Files.h"
#include "content/Database.h"
#include "content/Items.h"
#include "content/Templates.h"
#include "content/WorldRecords.h"
#include "ui/game/DisplayEngine.h"
#include "world/GameSetup.h"
#include "world/World.h"
#include "world/factions/Factions.h"

namespace fs = std::filesystem;

namespace {

// Which files a listed sprite needs and where its alpha comes from.
enum TMaskRule {
  mrNone,          // the picture as it is, opaque
  mrOwnMask,       // picture and its own mask must both exist
  mrMaskOrFolder,  // the picture must exist; its mask, else the folder's "alpha.bmp"
};

void LoadPicture(TBitmap32& bitmap, const fs::path& file) {
  std::string error;
  if (!bitmap.LoadFromFile(file, error)) throw TGraphicsError(error);
}

// Every link whose name is exactly the record's writes its ID, so the last of a repeated name wins.
template <class Write>
void MatchLinks(const TDatabaseLinkList& links, std::string_view name, Write write) {
  for (const TDatabaseLink& link : links)
    if (link.Name == name) write(link.ID);
}

// The same for a list of names with one ID slot each.
void MatchEach(const TDatabaseLinkList& links, const std::vector<std::string>& names, std::vector<int32_t>& ids) {
  if (ids.size() < names.size()) ids.resize(names.size(), -1);
  for (std::size_t i = 0; i < names.size(); ++i) MatchLinks(links, names[i], [&](int32_t id) { ids[i] = id; });
}

// Item-like records: the ID is reset, then matched.
template <class List>
void LinkSprites(List& records, const TDatabaseLinkList& links) {
  for (auto& record : records) {
    record->SpriteID = 0;
    MatchLinks(links, record->Sprite, [&](int32_t id) { record->SpriteID = id; });
  }
}

}  // namespace

void TDisplayEngine::LoadMaskedBitmap(TBitmap32& bitmap, const fs::path& colorFile, const fs::path& maskFile) const {
  const fs::path mask = fs::exists(maskFile) ? maskFile : maskFile.parent_path() / "alpha.bmp";
  // The mask wanted is the one missing, whatever the folder's fallback is.
  if (!fs::exists(mask)) throw TGraphicsError(maskFile.string() + " and " + mask.string() + " are missing");
  LoadPicture(bitmap, colorFile);
  TBitmap32 alpha;
  LoadPicture(alpha, mask);
  bitmap.SetSize(alpha.Width(), alpha.Height());
  bitmap.ApplyGreyMask(alpha);
}

bool TDisplayEngine::LoadFolder(const fs::path& folder, TBitmapList& sprites, TDatabaseLinkList* links) {
  const std::string kind = folder.filename().string();
  const TMaskRule rule = kind == "tileset"                     ? mrNone
                         : kind == "items" || kind == "effect" ? mrMaskOrFolder
                                                               : mrOwnMask;
  if (links) links->clear();
  const fs::path listFile = folder / "load.kep";
  const std::optional<std::vector<std::string>> names = ReadLines(listFile);
  if (!names) throw TGraphicsError(listFile.string() + ": cannot be read");
  bool complete = true;
  int32_t counter = 0;
  for (const std::string& name : *names) {
    const fs::path picture = folder / (name + ".bmp");
    const fs::path mask = folder / (name + "a.bmp");
    // A name builds file names: one that could leave the folder ("../") names no sprite.
    const bool present =
        IsSafeFileID(name) && fs::exists(picture) && (rule != mrOwnMask || fs::exists(mask));
    if (!present) {
      complete = false;
      continue;
    }
    TBitmap32 sprite;
    if (rule == mrNone)
      LoadPicture(sprite, picture);
    else
      LoadMaskedBitmap(sprite, picture, mask);
    sprite.SetSize(kTileSize, kTileSize);
    sprites.push_back(std::move(sprite));
    if (links) links->push_back({counter, name});
    ++counter;
  }
  return complete;
}

bool TDisplayEngine::LoadGraphics() {
  const fs::path skin = ProgramFolder() / "gfx" / CurrentSkin;
  bool complete = LoadFolder(skin / "tileset", BitTileList, &TileLinks);
  complete = LoadFolder(skin / "sprites", BitNPCList, &NpcLinks) && complete;
  complete = LoadFolder(skin / "activators", BitObjectList, &ObjectLinks) && complete;
  complete = LoadFolder(skin / "items", BitItemList, &ItemLinks) && complete;
  complete = LoadFolder(skin / "effect", BitEffectList, &EffectLinks) && complete;

  // Five densities share one picture, each with its own mask; they keep the picture's size.
  const fs::path smoke = skin / "smoke";
  const fs::path picture = smoke / "smoke.bmp";
  const char* const masks[] = {"smokea.bmp", "smokeb.bmp", "smokec.bmp", "smoked.bmp", "smokee.bmp"};
  for (int i = 0; i < 5; ++i) {
    if (i == 0 && !fs::exists(picture)) continue;
    TBitmap32 sprite;
    LoadMaskedBitmap(sprite, picture, smoke / masks[i]);
    BitSmokeList.push_back(std::move(sprite));
  }
  SmokeLinks = {{0, "smoke100"}, {1, "smoke80"}, {2, "smoke60"}, {3, "smoke40"}, {4, "smoke20"}};

  complete = LoadFolder(skin / "ui", BitUIList, nullptr) && complete;
  return complete;
}

void TDisplayEngine::LinkDatabase(pWorld world) {
  GameEngine = world;
  TDatabase& db = *world->DB;
  for (TFurniture& furniture : db.Furnitures) MatchEach(ObjectLinks, furniture.Sprites, furniture.SpriteIDs);
  for (TFurniture& furniture : db.Furnitures)
    MatchLinks(ObjectLinks, furniture.DestSprite, [&](int32_t id) { furniture.DestSpriteID = id; });
  for (auto& npc : db.NPCTypes) MatchEach(NpcLinks, npc->Sprites, npc->SpriteIDs);
  LinkSprites(db.MiscItems, ItemLinks);
  LinkSprites(db.Weapons, ItemLinks);
  LinkSprites(db.Armors, ItemLinks);
  for (auto& tile : db.Nodes) {
    tile->SpriteID = 0;
    for (const TDatabaseLink& link : TileLinks) {
      if (tile->Sprite == link.Name) tile->SpriteID = link.ID;
      if (tile->SpriteDam == link.Name) tile->SpriteDamID = link.ID;
      if (tile->SpriteDes == link.Name) tile->SpriteDesID = link.ID;
    }
  }
  LinkSprites(db.Effects, EffectLinks);
}

void TDisplayEngine::FinalizeLinks(pWorld world) {
  if (!world->Factions) return;
  LinkSprites(world->Factions->FactionList, ItemLinks);
}
