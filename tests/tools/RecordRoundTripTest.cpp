// Every editor of a raw record kind: a record on disk, chosen and applied through the window unchanged, reads
// back through the game's reader field for field, except the fields the editor's rules rewrite; and every
// shipped record, applied unchanged, is written back byte for byte.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "content/DisplayTexts.h"
#include "content/RecordFiles.h"
#include "tools/EditorDriver.h"
#include "tools/editors/BodyEditor.h"
#include "tools/editors/ItemEditors.h"
#include "tools/editors/TemplateEditors.h"
#include "tools/editors/WorldEditors.h"
#include "world/factions/FactionFiles.h"
#include "world/factions/Factions.h"

namespace fs = std::filesystem;

namespace {

using TRoundTripTest = TEditorTest;

// One editor's case: the sample sets every field a control carries to a value other than its default.
struct TCase {
  // Labels a failure twice: as the trace around the run and as the context handed to
  // ExpectSameFields.
  std::string kind;
  // Hides the record and window types of a case, so that cases over different records fit in one
  // array.
  std::function<void(TRoundTripTest&)> run;
};

template <typename R>
using TSave = std::function<bool(const R&)>;
template <typename R>
using TLoad = std::function<bool(const fs::path&, R&)>;

// Deduces R from the loader's own signature and drops its third parameter by passing a
// default-constructed callback, so a failed load shows up through the returned bool.
template <typename R>
TLoad<R> Reader(bool (*load)(const fs::path&, R&, const TMessageCallback&)) {
  return [load](const fs::path& path, R& record) { return load(path, record, {}); };
}
// Fixes the file name at "sample", the stem of the sample.kep that Case reads back; change one and
// the other must follow.
template <typename R>
TSave<R> Writer(bool (*save)(const R&, std::string_view)) {
  return [save](const R& record) { return save(record, "sample"); };
}

// `entry` is the record list's text for the sample.
template <typename R, typename W>
TCase Case(std::string kind, const char* listName, const char* applyName, R sample, std::function<void(R&)> applied,
           TSave<R> save, TLoad<R> load, std::string_view folder, std::string entry = "sample") {
  // Captures by copy because the closure runs long after Case has returned. The two control names
  // and the folder are copied as pointer and view, so they must refer to text that lives as long
  // as the program, such as literals.
  return {kind, [=](TRoundTripTest& test) {
            // The record must be on disk before the window is built and opened, or there is no
            // entry to choose. A failed ASSERT leaves this closure, not the test, so the kinds
            // after it still run.
            ASSERT_TRUE(save(sample));
            W window;
            TEditorTest::Open(&window);
            TEditorTest::Choose(&window, listName, entry);
            TEditorTest::Click(&window, applyName);
            R read{};
            ASSERT_TRUE(load(ProgramFolder() / folder / "sample.kep", read));
            // Starts from the sample and lets `applied` change the fields that do not come back as
            // saved. An empty `applied` therefore demands that the whole record survive.
            R expected = sample;
            applied(expected);
            ExpectSameFields(expected, read, kind);
            // The streamed part is evaluated when the check fails, which means there is a message,
            // so front() is not called on an empty list.
            EXPECT_TRUE(test.messages.empty()) << test.messages.front();
          }};
}

TWeapon SampleWeapon() {
  TWeapon w{};
  w.Name = "Sample gun";
  // Differs from the file's stem on purpose: after reading back, the weapon case expects "sample"
  // here, which shows that this text does not reach the game's record.
  w.NameID = "stored-id";
  w.Description = "A gun for the test";
  w.Damage = 321;
  w.DamageLoss = 7;
  w.Range = 12;
  w.Accuracy = 80;
  w.AccuracyLoss = 3;
  w.SplashDamage = true;
  w.SplashDist = 2;
  w.SplashRatio = 50;
  w.IgnoreArmor = true;
  w.Unique = true;
  w.UsesAmmo = true;
  w.Magazine = 30;
  w.TwoHanded = true;
  w.AmmoType = amRifle;
  w.BurstShot = true;
  w.AimShot = true;
  w.SimpleShot = false;
  w.price = 1234;
  w.Sprite = "shotgun";
  w.SpriteID = 5;
  w.Sound = "bang";
  w.SoundID = 3;
  w.FX = "flash";
  w.FXID = 4;
  // A slot without an effect holds the word "none", not an empty string; the same convention fills
  // the unused slots of the other samples.
  w.EffectList = {"infection", "eat.meal", "none", "none", "none"};
  w.Innate = true;
  w.Legal = false;
  w.DamageType = dtFire;
  w.Weight = 25;
  w.PiercingStrengh = msSolid;
  return w;
}

TArmor SampleArmor() {
  TArmor a{};
  a.Name = "Sample vest";
  a.NameID = "sample";  // shown in the short-name field and written back from it
  a.Desc = "Worn in the test";
  a.Category = acPolice;
  a.Durability = 77;
  a.Parts.Include(bpHead);
  a.Parts.Include(bpLeg);
  a.price = 55;
  a.Sprite = "pistol";
  a.SpriteID = 9;
  a.Innate = true;
  a.Legal = false;
  // One value for each of eight entries, all different, so two swapped cells would show; the -2
  // also checks that a sign survives.
  a.Soaks = {1, -2, 3, 4, 50, 6, 70, 8};
  // Disagrees with the first entry of EffectList on purpose. The armour case rewrites nothing, so
  // applying without touching the list has to keep this older text.
  a.Effects = "older";
  a.EffectList = {"armor.heavy", "none", "none", "none", "none"};
  a.Weight = 250;
  return a;
}

TMiscItemDef SampleItem() {
  TMiscItemDef i{};
  i.Name = "Sample pill";
  i.ID = "sample";
  i.Description = "Taken in the test";
  i.ItemType = mtTech;
  i.EffectTypes = {false, true, false, true, false, false, false, false, true};
  // Has to survive while the effect list is untouched. Once an effect is added, the field takes
  // the list's first entry, as the misc item block of EveryControlCarriesItsField expects.
  i.Effects = "older";
  i.EffectList = {"drug.rush", "eat.snack", "none", "none", "none"};
  i.Durability = 42;
  i.Legal = false;
  i.Cost = 500;
  i.UseOnSelf = false;
  i.UseOnTarget = true;
  i.Sprite = "shotgun";
  i.SpriteID = 3;
  i.Weight = 7;
  return i;
}

TItemEffect SampleEffect() {
  TItemEffect e{};
  e.Name = "Sample effect";
  e.ID = "sample";
  e.AlterSkills = true;
  e.SkillModifier = {1, 2, 3, 4, 5, 6, 7, -8};
  e.AlterStats = true;
  e.StatsModifier = {-1, 2, -3, 4, -5};
  e.AlterNeeds = true;
  e.NeedsModifier = {10, -20, 30, -40, 50, -60};
  e.Addictive = true;
  e.AddictStrength = 40;
  e.TileEffect = true;
  e.Infection = true;
  e.AlertModifier = -500;
  e.FatigueModifier = 150;
  e.Duration = 12;
  e.Probability = 75;
  // Fills all slots before two are set below; in the other order the loop would wipe them. Without
  // it the free slots would be empty strings instead of "none".
  for (auto& slot : e.CancelEffects) slot = "none";
  e.CancelEffects[0] = "infection";
  // The effect cancels itself: this is its own ID, so a reference to the record being edited has
  // to come back like any other.
  e.CancelEffects[1] = "sample";
  e.Sprite = "blood1";
  e.SpriteID = 2;
  e.AccuracyChange = -20;
  e.ViewModifier = 3;
  e.Damage = 250;
  e.DamageType = dtChemical;
  return e;
}

TNodeData SampleNode() {
  TNodeData n{};
  n.Name = "Sample tile";
  n.ID = "sample";
  n.Block = true;
  n.BlockView = true;
  n.Indoor = true;
  n.CanBurn = true;
  n.Health = 150;
  n.Destroyable = true;
  n.Weight = 7;
  n.Sound = 30;
  n.Terrain = ntGrass;
  n.Sprite = "floor";
  n.SpriteID = 4;
  n.SpriteDam = "wall";
  n.SpriteDamID = 5;
  n.SpriteDes = "void";
  n.SpriteDesID = 6;
  n.Strength = msSolid;
  return n;
}

TBuildingDef SampleBuilding() {
  TBuildingDef b{};
  b.Name = "Sample block";
  b.NameID = "sample";
  b.Desc = "Built in the test";
  b.Kind = ztFoodShop;
  b.Size = bsLarge;
  b.Density0 = 3;
  b.Density1 = 4;
  b.Density2 = 5;
  b.GoodValue = 5000;
  b.SecDoors = 120;
  b.SecCont = 80;
  b.SignID = "Barrel";
  b.WallID = "Grass";
  b.FloorID = "FloorWood";
  b.WindowID = "BarredWindow";
  // Does not come back: the building case expects "none" after Apply, whatever name was stored.
  b.DoorID = "somedoor";
  b.Outside = true;
  b.GroundLvl = "Bank";
  for (auto& level : b.Levels) level = "none";
  b.Levels[0] = "Apartment";
  b.Levels[1] = "Bar";
  // Repeats the first level, so a list that merged duplicates or lost its order would fail the
  // comparison.
  b.Levels[2] = "Apartment";
  return b;
}

TDungeonDef SampleDungeon() {
  TDungeonDef d{};
  d.NameID = "sample";
  d.Name = "Sample lair";
  d.Description = "Dug in the test";
  d.Sprite = "lair";
  d.SpriteID = 8;
  d.BuildingID = "Bank";
  d.LockLevel = 4;
  for (auto& slot : d.LootTable) slot.ID = "none";
  for (auto& slot : d.EnemyTable) slot.ID = "none";
  d.LootTable[0] = {itWeapon, "knife", 1, 3, 0};
  d.LootTable[1] = {itMiscItem, "apple", 2, 9, 1};
  d.EnemyTable[0] = {itNone, "Bruiser", 3, 5, 1};
  // Carries a kind so that its loss can be seen: the dungeon case expects itNone here after Apply.
  // The slot above already has itNone and comes back unchanged.
  d.EnemyTable[1] = {itArmor, "Clerk", 1, 1, 0};
  d.LevelCount = 3;
  d.GenericLoot = true;
  return d;
}

TLocalFaction SampleFaction() {
  // Begins with the manager's blank faction instead of a zeroed struct, so fields not set below
  // keep the values that function gives them.
  TLocalFaction f = TFactionManager::NewBlankFaction();
  // The faction list shows this name, not the ID, so the case passes "Sample Faction" as the entry
  // to choose; the two texts must stay equal.
  f.Name = "Sample Faction";
  // SaveFactionFile is given no file name, yet the case reads sample.kep, so the ID has to match
  // that stem.
  f.ID = "sample";
  f.Color = 0x00123456;
  f.Sprite = "knife";
  f.SpriteID = 12;
  f.Legal = false;
  f.Police = true;
  f.ThugPercent = 40;
  f.Kamikazes = 70;
  f.Aggression = 60;
  f.PowerRating = 30;
  f.Funds = 250000;
  f.EffectName = "infection";
  f.EffectID = 7;
  f.ZoneID = "Bank";
  // One negative and one positive relation, so that both the sign and the slot order are checked.
  f.Relations[0] = {"gang", -80};
  f.Relations[1] = {"police", 45};
  f.Jobs[jtCop] = true;
  f.Jobs[jtThief] = true;
  f.AttackJob = jtCop;
  f.IgnoreWarfare = true;
  return f;
}

// Building this table creates closures and sample records but no windows. A Qt widget needs a
// running application, which does not exist yet during static initialisation, so each window is
// made inside its run.
const TCase kCases[] = {
    Case<TWeapon, TWeaponEditForm>(
        "weapon", "list_weapon", "Button3", SampleWeapon(),
        [](TWeapon& w) { w.NameID = "sample"; },  // the reader's, from the file name; the file keeps its own
        Writer<TWeapon>(SaveWeaponToFile), Reader(LoadWeaponFromFile), kWeaponFolder),
    Case<TArmor, TArmorEditForm>(
        "armour", "list_armor", "bt_apply", SampleArmor(),
        [](TArmor&) {},
        Writer<TArmor>(SaveArmorToFile), Reader(LoadArmorFromFile), kArmorFolder),
    Case<TMiscItemDef, TItemEditForm>(
        "misc item", "list_items", "bt_apply", SampleItem(),
        [](TMiscItemDef&) {},
        Writer<TMiscItemDef>(SaveMiscItemToFile), Reader(LoadMiscItemFromFile), kMiscItemFolder),
    Case<TItemEffect, TEffectEditForm>(
        "effect", "list_effect", "bt_apply", SampleEffect(), [](TItemEffect&) {},
        Writer<TItemEffect>(SaveEffectToFile), Reader(LoadEffectFromFile), kEffectFolder),
    Case<TNodeData, TTerrainEditForm>(
        "terrain", "list_tiles", "Button1", SampleNode(),
        [](TNodeData&) {},
        Writer<TNodeData>(SaveNodeToFile), Reader(LoadNodeFromFile), kNodeFolder),
    Case<TBuildingDef, TBuildingEditForm>(
        "building", "list_building", "bt_apply", SampleBuilding(), [](TBuildingDef& b) { b.DoorID = "none"; },
        Writer<TBuildingDef>(SaveBuildingDefToFile), Reader(LoadBuildingDefFromFile), kBuildingDefFolder),
    Case<TDungeonDef, TDungeonEditForm>(
        "dungeon", "cb_dungeonlist", "Button2", SampleDungeon(),
        [](TDungeonDef& d) { d.EnemyTable[1].Kind = itNone; },  // an enemy slot keeps no kind
        Writer<TDungeonDef>(SaveDungeonDefToFile), Reader(LoadDungeonDefFromFile), kDungeonDefFolder),
    Case<TLocalFaction, TFactionEditorForm>(
        "faction", "cb_factionlist", "Button1", SampleFaction(),
        [](TLocalFaction&) {},
        [](const TLocalFaction& f) { return SaveFactionFile(f); },
        [](const fs::path& path, TLocalFaction& f) {
          // Adapts a loader that returns a pointer to the bool-and-reference form Case expects. On
          // failure `f` is left as it was, the error text is dropped, and the caller's ASSERT
          // reports the false.
          std::string error;
          std::unique_ptr<TLocalFaction> read = LoadFactionFile(path, error);
          if (read) f = *read;
          return read != nullptr;
        },
        kFactionFolder, "Sample Faction"),
};

// All kinds share one fixture and one data folder. A kind that fails an ASSERT ends its own run,
// and the loop moves on to the next.
TEST_F(TRoundTripTest, EveryEditorWritesBackWhatItShowed) {
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.kind);
    // The message list belongs to the shared fixture; without clearing it, one kind's message
    // would also fail the kinds after it.
    messages.clear();
    c.run(*this);
  }
}

// One editor kind over the shipped set: its window, the control its records are chosen in, its Apply button,
// and the folders below data/ whose files it reads and writes.
struct TShippedKind {
  std::string kind;
  // Makes a fresh window on each call and returns it as the common base, through which the test
  // asks for the record count, the texts and the selection.
  std::function<std::unique_ptr<TEditorFrame>()> make;
  // The object name of either a drop-down or a plain list; ChooseEntry finds out which by looking
  // for a combo box first.
  const char* list;
  const char* apply;
  // Must name the folders the editor writes to, because a change elsewhere is not looked at.
  std::vector<std::string> folders;
};

// W must derive from TEditorFrame, since the new window is converted to a pointer to that base.
template <typename W>
std::function<std::unique_ptr<TEditorFrame>()> Window() {
  return [] { return std::make_unique<W>(); };
}

// Covers four kinds that have no row in kCases: body, NPC template, zone and furniture. A new
// editor needs its row here to have its shipped files checked.
const TShippedKind kShipped[] = {
    {"weapon", Window<TWeaponEditForm>(), "list_weapon", "Button3", {"weapon"}},
    {"armour", Window<TArmorEditForm>(), "list_armor", "bt_apply", {"armor"}},
    {"misc item", Window<TItemEditForm>(), "list_items", "bt_apply", {"items"}},
    {"effect", Window<TEffectEditForm>(), "list_effect", "bt_apply", {"effects"}},
    {"terrain", Window<TTerrainEditForm>(), "list_tiles", "Button1", {"tileset"}},
    {"body", Window<TBodyEditForm>(), "list_body", "bt_apply", {"bodies"}},
    {"NPC template", Window<TNpcEditForm>(), "list_npc", "bt_apply", {"npc"}},
    {"zone", Window<TZoneEditForm>(), "list_zone", "bt_apply", {"zones"}},
    {"furniture", Window<TFurnitureForm>(), "list_furniture", "bt_apply", {"furnitures"}},
    {"building", Window<TBuildingEditForm>(), "list_building", "bt_apply", {"buildings"}},
    {"dungeon", Window<TDungeonEditForm>(), "cb_dungeonlist", "Button2", {"dungeons"}},
    {"faction", Window<TFactionEditorForm>(), "cb_factionlist", "Button1", {"factions"}},
};

using TFiles = std::map<std::string, std::string>;  // path below data/ to its bytes

// Takes a snapshot of the files directly inside each folder, without going into subfolders. The
// folder is part of the key, so equal file names in two folders stay apart. A file that cannot be
// read is entered as empty.
TFiles FilesOf(const fs::path& data, const std::vector<std::string>& folders) {
  TFiles files;
  for (const std::string& folder : folders)
    for (const fs::directory_entry& entry : fs::directory_iterator(data / folder))
      if (entry.is_regular_file())
        files[folder + "/" + entry.path().filename().string()] = ReadFileBytes(entry.path()).value_or("");
  return files;
}

// Where two images first differ: the byte, and the field of a record file or the line of a text file.
std::string FirstDifference(const std::string& file, const std::string& shipped, const std::string& written) {
  // Ends at the first unequal byte or at the end of the shorter image. For "abc" against "abcd" it
  // stops at 3, the length of the shipped one, and the sizes in the text then explain the
  // difference.
  std::size_t at = 0;
  while (at < shipped.size() && at < written.size() && shipped[at] == written[at]) ++at;
  std::string where = "byte " + std::to_string(at) + ", sizes " + std::to_string(shipped.size()) + " and " +
                      std::to_string(written.size());
  // Stays false for a folder without a layout below, such as zones or factions; the file is then
  // taken as text and the place is given as a line number, 1 plus the newlines before it.
  bool raw = false;
  // Names the field whose half-open range holds the byte: a field at offset 8 with size 4 covers
  // bytes 8 to 11. The slash added to the folder keeps one name from matching a longer one that
  // begins with it.
  const auto field = [&](std::string_view folder, const auto& layout) {
    if (!file.starts_with(std::string(folder) + "/")) return;
    // Set even if the byte lies in no field, as with padding or a difference in length, so that a
    // binary file is not given a line number.
    raw = true;
    for (const auto& f : layout.Fields())
      if (at >= f.Offset && at < f.Offset + f.Size) where += ", field " + std::string(f.Name);
  };
  field("weapon", LayoutOf<TWeapon>());
  field("armor", LayoutOf<TArmor>());
  field("items", LayoutOf<TMiscItemDef>());
  field("effects", LayoutOf<TItemEffect>());
  field("tileset", LayoutOf<TNodeData>());
  field("buildings", LayoutOf<TBuildingDef>());
  field("dungeons", LayoutOf<TDungeonDef>());
  if (!raw)
    where += ", line " +
             std::to_string(1 + std::count(shipped.begin(), shipped.begin() + static_cast<long>(at), '\n'));
  return where;
}

// Every file as shipped, else a failure naming what changed; the shipped bytes are put back, so each record
// is judged alone.
void ExpectShipped(const fs::path& data, const TFiles& shipped, const std::vector<std::string>& folders,
                   const std::string& context) {
  // Read once, before anything is put back, so the repairs below do not alter what is being
  // compared.
  const TFiles now = FilesOf(data, folders);
  for (const auto& [file, bytes] : now) {
    const auto was = shipped.find(file);
    if (was == shipped.end()) {
      ADD_FAILURE() << context << " wrote a new file " << file;
      // Removed so that the next record is not blamed for the same file.
      fs::remove(data / file);
    } else if (bytes != was->second) {
      ADD_FAILURE() << context << " changed " << file << " at " << FirstDifference(file, was->second, bytes);
      // If the shipped bytes cannot be restored, the checks on later records would mean nothing
      // for this file; the ASSERT leaves this function, though the caller carries on.
      ASSERT_TRUE(ReplaceFile(data / file, was->second));
    }
  }
  // The loop above walks the files that exist now, so a deleted one can be found only from the
  // shipped side.
  for (const auto& [file, bytes] : shipped)
    if (!now.contains(file)) ADD_FAILURE() << context << " removed " << file;
}

// Chooses entry `index` as a user does: the arrow keys in a drop-down list, a click in a plain one.
void ChooseEntry(QWidget* window, const char* list, int index) {
  // `index` must lie within the list: the loops below end when the current index reaches it, and a
  // key pressed at either end of the list moves nothing.
  if (auto* combo = window->findChild<QComboBox*>(list)) {
    combo->setFocus();
    // With nothing chosen the index is -1; one Down brings it onto an entry. To reach 3 from 1
    // then takes two more Downs, passing through and selecting 2 on the way.
    if (combo->currentIndex() < 0) QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > index) QTest::keyClick(combo, Qt::Key_Up);
    while (combo->currentIndex() < index) QTest::keyClick(combo, Qt::Key_Down);
  } else {
    TEditorTest::ClickRow(window, list, index);
  }
}

TEST_F(TRoundTripTest, EveryShippedRecordAppliedUnchangedIsWrittenByteForByte) {
  const fs::path data = folder.Path() / "data";
  for (const TShippedKind& k : kShipped) {
    SCOPED_TRACE(k.kind);
    // Taken before the window exists, so a write made while building or opening it is caught too.
    const TFiles shipped = FilesOf(data, k.folders);
    {
      // The inner block destroys the window before the last check, which therefore sees anything
      // written on closing.
      std::unique_ptr<TEditorFrame> window = k.make();
      Open(window.get());
      // Without this, an editor that found no records would pass by doing nothing.
      ASSERT_GT(window->RecordCount(), 0);
      for (int i = 0; i < window->RecordCount(); ++i) {
        // The text is fetched before Apply, so failures name the entry as it stood when chosen,
        // even if applying refreshes the list.
        const std::string entry = window->RecordText(i);
        messages.clear();
        ChooseEntry(window.get(), k.list, i);
        // Stops the whole test: with another record selected, Apply would write that one and the
        // failures would name the wrong entry.
        ASSERT_EQ(window->SelectedRecord(), i) << entry;
        Click(window.get(), k.apply);
        EXPECT_TRUE(messages.empty()) << entry << ": " << messages.front();
        ExpectShipped(data, shipped, k.folders, k.kind + " " + entry);
      }
    }
    // Checked against the same snapshot: the loop has put changed files back, so a difference here
    // comes from after the last record's check.
    ExpectShipped(data, shipped, k.folders, k.kind + " window closed");
  }
}

// One change made through a control: typed into an edit or spin edit, chosen in a combo or list, a check box
// toggled ("toggle"), a grid cell ("val_soak:3") typed, or a button clicked ("click").
struct TControlEdit {
  // The widget's object name, with an optional colon and cell index for a grid.
  std::string control;
  // "toggle" and "click" are commands unless the control names a cell, so these two words cannot
  // be typed into a plain edit this way.
  std::string value;
};

// Brings the page of a tab control that holds the widget to the front.
void Reveal(QWidget* widget) {
  // A hidden page's widgets cannot be clicked. QTabWidget keeps its pages in an inner stack, so a
  // page's grandparent is the tab control, hence the double parent step. The walk goes on to the
  // top, so nested tab controls are all switched.
  for (QWidget* w = widget; w && w->parentWidget(); w = w->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()); tabs && tabs->indexOf(w) >= 0)
      tabs->setCurrentWidget(w);
}

void MakeEdit(QWidget* window, const TControlEdit& edit) {
  // "val_soak:3" gives the name "val_soak" and cell 3; without a colon the position is npos and
  // substr returns the whole text.
  const std::size_t colon = edit.control.find(':');
  const std::string name = edit.control.substr(0, colon);
  QWidget* widget = window->findChild<QWidget*>(ToQString(name));
  // Leaves MakeEdit alone; the caller goes on with the remaining edits, and the final field
  // comparison fails as well.
  ASSERT_TRUE(widget) << name;
  Reveal(widget);
  // The cell test comes first because a cell's value is plain text. A toggle is clicked 4 pixels
  // from the left edge, on the box itself, because a click beyond a check box's label does not
  // count. Whatever is neither a spin box nor a line edit is treated as a list or combo.
  if (colon != std::string::npos)
    TEditorTest::EditCell(window, name.c_str(), std::stoi(edit.control.substr(colon + 1)), edit.value);
  else if (edit.value == "toggle")
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
  else if (edit.value == "click")
    TEditorTest::Click(window, name.c_str());
  else if (qobject_cast<QSpinBox*>(widget))
    TEditorTest::TypeNumber(window, name.c_str(), edit.value);
  else if (qobject_cast<QLineEdit*>(widget))
    TEditorTest::Type(window, name.c_str(), edit.value);
  else
    TEditorTest::Choose(window, name.c_str(), edit.value);
}

// The record as its file stores it, the ID field included.
template <typename R>
R Stored(const fs::path& file) {
  // Decodes the bytes directly instead of using the game's reader, which for a weapon puts the
  // file name in place of the stored ID. If the file is missing or does not decode, the failure is
  // recorded and the record is still returned.
  R record{};
  const std::optional<std::string> bytes = ReadFileBytes(file);
  EXPECT_TRUE(bytes && DecodeRecord(*bytes, record)) << file;
  return record;
}

// Every control carries its field both ways: edited, it is written into its field and no other; the record
// shown again from the file, applied again, writes the same file.
template <typename R, typename W>
void ExpectControlsCarryTheirFields(TEditorTest& test, const char* list, const char* apply, const std::string& entry,
                                    std::string_view folder, const std::vector<TControlEdit>& edits,
                                    const std::function<void(R&)>& edited) {
  // `entry` serves both as the text in the window's list and as the file's stem, so this works for
  // records where the two are equal.
  const fs::path file = ProgramFolder() / folder / (entry + ".kep");
  // Read before anything is applied, because `edited` describes changes relative to the shipped
  // record, such as a flag turned over.
  R expected = Stored<R>(file);
  edited(expected);
  W window;
  TEditorTest::Open(&window);
  TEditorTest::Choose(&window, list, entry);
  // The order of the edits matters: an effect has to be chosen in its combo before the button that
  // adds it is clicked.
  for (const TControlEdit& edit : edits) {
    SCOPED_TRACE(edit.control);
    MakeEdit(&window, edit);
  }
  TEditorTest::Click(&window, apply);
  ExpectSameFields(expected, Stored<R>(file), entry + " edited");
  // The file after the first Apply is the reference for the second one.
  const std::optional<std::string> written = ReadFileBytes(file);

  // Reloading drops what the controls still hold, so the second Apply depends on the file being
  // shown correctly. The reload button has one of two names, depending on the window. The cast
  // gives a type independent of W, so findChild with its template argument parses without the
  // template keyword.
  TEditorTest::Click(&window, static_cast<QWidget&>(window).findChild<QPushButton*>("Button4") ? "Button4" : "bt_reload");
  TEditorTest::Choose(&window, list, entry);
  TEditorTest::Click(&window, apply);
  EXPECT_EQ(ReadFileBytes(file), written) << entry << " shown again and applied";
  EXPECT_TRUE(test.messages.empty()) << test.messages.front();
}

// In each block the edit list and the lambda describe the same changes, so a control added to one
// needs its field in the other. Fields missing from the lambda must keep their shipped values. The
// braces end each trace before the next kind starts.
TEST_F(TRoundTripTest, EveryControlCarriesItsField) {
  {
    SCOPED_TRACE("weapon");
    ExpectControlsCarryTheirFields<TWeapon, TWeaponEditForm>(
        *this, "list_weapon", "Button3", "magnum", kWeaponFolder,
        {{"ed_name", "Edited"}, {"ed_desc", "Changed"}, {"ed_price", "77"}, {"cb_sprite", "knife"},
         {"sp_weight", "33"}, {"ck_twohand", "toggle"}, {"ck_legal", "toggle"}, {"ck_innate", "toggle"},
         {"ed_damage", "41"}, {"cb_damagetype", DamageTypeToString(dtFire)},
         {"cb_weapstrength", MatStrengthToString(msReinforced)}, {"ed_range", "9"}, {"ed_damloss", "4"},
         {"ed_accuracy", "51"}, {"ed_accloss", "6"}, {"ck_nosoak", "toggle"}, {"ck_splash", "toggle"},
         {"ed_splashdist", "3"}, {"ed_splashratio", "21"}, {"ck_standard", "toggle"}, {"ck_burst", "toggle"},
         {"ck_aimed", "toggle"}, {"ck_ammo", "toggle"}, {"ed_magsize", "13"},
         {"cb_ammotype", AmmoTypeToString(amRifle)}, {"cb_effect", "infection"}, {"bt_addeffect", "click"}},
        [](TWeapon& w) {
          w.Name = "Edited";
          w.Description = "Changed";
          w.price = 77;
          // The sprite's name changes while SpriteID is left out, so the stored number has to stay
          // as it was.
          w.Sprite = "knife";
          w.Weight = 33;
          // Flags are turned over instead of set, so the expectation holds whatever the shipped
          // record contains, and each toggle is a real change.
          w.TwoHanded = !w.TwoHanded;
          w.Legal = !w.Legal;
          w.Innate = !w.Innate;
          w.Damage = 41;
          w.DamageType = dtFire;
          w.PiercingStrengh = msReinforced;
          w.Range = 9;
          w.DamageLoss = 4;
          w.Accuracy = 51;
          w.AccuracyLoss = 6;
          w.IgnoreArmor = !w.IgnoreArmor;
          w.SplashDamage = !w.SplashDamage;
          w.SplashDist = 3;
          w.SplashRatio = 21;
          w.SimpleShot = !w.SimpleShot;
          w.BurstShot = !w.BurstShot;
          w.AimShot = !w.AimShot;
          w.UsesAmmo = !w.UsesAmmo;
          w.Magazine = 13;
          w.AmmoType = amRifle;
          // One added effect lands in the first slot and the rest stay "none", which relies on the
          // shipped magnum having no effects.
          w.EffectList = {"infection", "none", "none", "none", "none"};
        });
  }
  {
    SCOPED_TRACE("armour");
    ExpectControlsCarryTheirFields<TArmor, TArmorEditForm>(
        *this, "list_armor", "bt_apply", "policearmor", kArmorFolder,
        {{"ed_name", "Edited"}, {"ed_desc", "Changed"}, {"cb_cat", ArmorCategoryToString(acCombat)},
         {"sp_durability", "61"}, {"ed_price", "88"}, {"cb_sprite", "knife"}, {"cb_innate", "toggle"},
         {"ck_legal", "toggle"}, {"lb_parts", BodyPartToString(bpHead)}, {"lb_parts", BodyPartToString(bpArm)},
         {"val_soak:0", "7"}, {"val_soak:6", "9"}, {"cb_effect", "armor.heavy"}, {"bt_addeffect", "click"},
         {"sp_weight", "44"}},
        [](TArmor& a) {
          a.Name = "Edited";
          a.Desc = "Changed";
          a.Category = acCombat;
          a.Durability = 61;
          a.price = 88;
          a.Sprite = "knife";
          a.Innate = !a.Innate;
          a.Legal = !a.Legal;
          a.Parts.Include(bpHead);
          // A click on a part in lb_parts turns it over: the head was not covered and is added,
          // the arm was and is removed. The mask clears that one bit; the cast brings the inverted
          // unsigned value back to the set's own width.
          a.Parts.bits &= static_cast<decltype(a.Parts.bits)>(~(1u << bpArm));
          a.Soaks[0] = 7;
          a.Soaks[6] = 9;
          a.EffectList = {"armor.heavy", "none", "none", "none", "none"};
          a.Weight = 44;
        });
  }
  {
    SCOPED_TRACE("misc item");
    ExpectControlsCarryTheirFields<TMiscItemDef, TItemEditForm>(
        *this, "list_items", "bt_apply", "medkit", kMiscItemFolder,
        {{"ed_name", "Edited"}, {"ed_desc", "Changed"}, {"cb_category", "Tech"},
         {"list_cat", UsageToString(iuPlayerOnly)}, {"list_cat", UsageToString(iuHealing)}, {"sp_dura", "17"},
         {"sp_cost", "990"}, {"ck_legal", "toggle"}, {"ck_useself", "toggle"}, {"ck_usetg", "toggle"},
         {"list_sprite", "knife"}, {"cb_effect", "eat.meal"}, {"bt_addeffect", "click"}, {"sp_weight", "5"}},
        [](TMiscItemDef& i) {
          i.Name = "Edited";
          i.Description = "Changed";
          i.ItemType = mtTech;
          // The two clicks in list_cat work in opposite directions: this usage was off in the
          // shipped medkit and goes on, while healing was on and goes off.
          i.EffectTypes[iuPlayerOnly] = true;
          i.EffectTypes[iuHealing] = false;
          i.Durability = 17;
          i.Cost = 990;
          i.Legal = !i.Legal;
          i.UseOnSelf = !i.UseOnSelf;
          i.UseOnTarget = !i.UseOnTarget;
          i.Sprite = "knife";
          // The medkit already has its own effect in the first slot, so the added one goes into
          // the second instead of replacing it.
          i.EffectList = {"heal.medkit", "eat.meal", "none", "none", "none"};
          i.Effects = "heal.medkit";  // the list changed: its first entry
          i.Weight = 5;
        });
  }
  {
    SCOPED_TRACE("effect");
    ExpectControlsCarryTheirFields<TItemEffect, TEffectEditForm>(
        *this, "list_effect", "bt_apply", "combat.stim", kEffectFolder,
        {{"ed_name", "Edited"}, {"sp_damage", "12"}, {"cb_dtype", DamageTypeToString(dtChemical)},
         {"ck_addict", "toggle"}, {"sp_addict", "30"}, {"sp_commrange", "-40"}, {"sp_fatigue", "25"},
         {"sp_viewdist", "-3"}, {"sp_accuracy", "-7"}, {"ck_comm", "toggle"}, {"ck_commfact", "toggle"},
         {"sp_dura", "22"}, {"sp_prob", "64"}, {"cb_sprite", "blood1"}, {"ck_stat", "toggle"},
         {"val_stats:0", "-2"}, {"val_stats:4", "5"}, {"ck_skills", "toggle"}, {"val_skill:0", "3"},
         {"val_skill:7", "-4"}, {"ck_need", "toggle"}, {"val_needs:0", "8"}, {"val_needs:5", "-9"},
         {"cb_antieffect", "infection"}, {"bt_addanti", "click"}},
        [](TItemEffect& e) {
          e.Name = "Edited";
          e.Damage = 12;
          e.DamageType = dtChemical;
          e.Addictive = !e.Addictive;
          e.AddictStrength = 30;
          // Typed into sp_commrange, whose name does not match the field; the -40 shows where the
          // number ends up.
          e.AlertModifier = -40;
          e.FatigueModifier = 25;
          e.ViewModifier = -3;
          e.AccuracyChange = -7;
          e.TileEffect = !e.TileEffect;
          e.Infection = !e.Infection;
          e.Duration = 22;
          e.Probability = 64;
          e.Sprite = "blood1";
          e.AlterStats = !e.AlterStats;
          // The grids are edited at their first and last cells, here 0 and 4 of five, so an index
          // shifted by one would show up at either end.
          e.StatsModifier[0] = -2;
          e.StatsModifier[4] = 5;
          e.AlterSkills = !e.AlterSkills;
          e.SkillModifier[0] = 3;
          e.SkillModifier[7] = -4;
          e.AlterNeeds = !e.AlterNeeds;
          e.NeedsModifier[0] = 8;
          e.NeedsModifier[5] = -9;
          // The chosen effect takes the first slot; the others must keep what the file had.
          e.CancelEffects[0] = "infection";
        });
  }
  {
    SCOPED_TRACE("terrain");
    ExpectControlsCarryTheirFields<TNodeData, TTerrainEditForm>(
        *this, "list_tiles", "Button1", "WallBrick", kNodeFolder,
        {{"ed_name", "Edited"}, {"cb_type", NodeTypeToString(ntGrass)}, {"ck_block", "toggle"},
         {"ck_blockview", "toggle"}, {"ck_indoor", "toggle"}, {"ck_burn", "toggle"}, {"ck_dest", "toggle"},
         {"sp_movcost", "4"}, {"sp_soundlevel", "6"}, {"sp_hp", "150"},
         {"cb_strength", MatStrengthToString(msWeak)}, {"cb_sprite", "floor"}, {"cb_damaged", "road"},
         {"cb_destroyed", "pavement"}},
        [](TNodeData& n) {
          n.Name = "Edited";
          n.Terrain = ntGrass;
          n.Block = !n.Block;
          n.BlockView = !n.BlockView;
          n.Indoor = !n.Indoor;
          n.CanBurn = !n.CanBurn;
          n.Destroyable = !n.Destroyable;
          // The value typed into sp_movcost: for terrain, this field is what that control edits.
          n.Weight = 4;
          n.Sound = 6;
          n.Health = 150;
          n.Strength = msWeak;
          // Three combos feed three sprite fields, each with a different name, so crossed wiring
          // would be seen. The matching ID numbers are not edited and must not move.
          n.Sprite = "floor";
          n.SpriteDam = "road";
          n.SpriteDes = "pavement";
        });
  }
}

}  // namespace
