// The item editors and the frame they share, driven through their controls.
#include "tools/editors/ItemEditors.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <functional>
#include <memory>

#include "content/Database.h"
#include "content/RecordFiles.h"
#include "tools/EditorDriver.h"
#include "world/World.h"
#include "world/creatures/Body.h"

namespace fs = std::filesystem;

namespace {

using TWeaponEditorTest = TEditorTest;

// A failed load is only a non-fatal EXPECT that names the file, so the caller still gets a weapon
// back. The braces zero its fields first, so the checks that follow compare defined values and not
// leftovers.
TWeapon ReadWeapon(const fs::path& file) {
  TWeapon weapon{};
  EXPECT_TRUE(LoadWeaponFromFile(file, weapon, {})) << file;
  return weapon;
}

// The expected lists are read from the test's data folder at run time, so shipping another weapon
// or effect needs no change here. Only the nine ammo types are a fixed count. Opening the window
// selects no record, hence the index -1.
TEST_F(TWeaponEditorTest, ReloadListsTheShippedWeaponsAndEffects) {
  TWeaponEditForm window;
  Open(&window);
  EXPECT_EQ(Entries(&window, "list_weapon"), ListIDs(Data("weapon"), false));
  EXPECT_EQ(Entries(&window, "cb_effect"), ListIDs(Data("effects"), true));
  EXPECT_EQ(Entries(&window, "cb_sprite"), *ReadLines(folder.Path() / "gfx/Default/items/load.kep"));
  EXPECT_EQ(Entries(&window, "cb_ammotype").size(), 9u);
  EXPECT_EQ(Find<QComboBox>(&window, "list_weapon")->currentIndex(), -1);
  EXPECT_TRUE(messages.empty());
}

// Button1 adds a record in memory and selects it, and Button3 writes the selected record to its
// file. The test checks the folder between the two clicks, then reads the file back, so the
// defaults are proven to survive the trip through controls and writer.
TEST_F(TWeaponEditorTest, AddNewAppliesTheDefaultsAndRefusesAnExistingName) {
  TWeaponEditForm window;
  Open(&window);
  const std::size_t shipped = window.Records().size();
  Type(&window, "ed_shortname", "knife");  // a shipped file: nothing, and silently
  Click(&window, "Button1");
  EXPECT_EQ(window.Records().size(), shipped);
  EXPECT_TRUE(messages.empty());

  Type(&window, "ed_shortname", "flail");
  Click(&window, "Button1");
  // Fatal on purpose: the lines below read the selected record, which is the new one only if the
  // add took place.
  ASSERT_EQ(window.Records().size(), shipped + 1);
  EXPECT_EQ(window.RecordText(window.SelectedRecord()), "flail");
  EXPECT_FALSE(fs::exists(Data("weapon/flail.kep"))) << "Add New writes nothing";
  Click(&window, "Button3");
  const TWeapon flail = ReadWeapon(Data("weapon/flail.kep"));
  EXPECT_EQ(flail.Name, "flail");
  EXPECT_EQ(flail.Damage, 20);
  EXPECT_EQ(flail.DamageLoss, 5);
  EXPECT_EQ(flail.Range, 5);
  EXPECT_EQ(flail.Accuracy, 90);
  EXPECT_EQ(flail.AccuracyLoss, 5);
  EXPECT_EQ(flail.Magazine, 6);
  EXPECT_EQ(flail.AmmoType, amGun);
  EXPECT_EQ(flail.price, 999);
  EXPECT_EQ(flail.Weight, 10);
  EXPECT_EQ(flail.PiercingStrengh, msNormal);
  EXPECT_TRUE(flail.UsesAmmo && flail.SimpleShot && flail.Legal);
  EXPECT_EQ(flail.Sprite, "none") << "no entry of the sprite list: kept as the new record holds it";
  for (const auto& slot : flail.EffectList) EXPECT_EQ(slot, "none");
  EXPECT_EQ(flail.Sound, "none");
  EXPECT_EQ(flail.FX, "none");
}

TEST_F(TWeaponEditorTest, UnsafeShortNamesAreRefusedNamingTheRule) {
  struct TCase {
    std::string id;
    std::string rule;  // a word the message must hold
  };
  // The second id is one character over the limit of 124 that its message must name. Both slash
  // directions count as separators, whatever the platform.
  const TCase cases[] = {
      {"", "empty"},
      {std::string(125, 'a'), "124"},
      {"sub/gun", "separator"},
      {"back\\gun", "separator"},
      {"..gun", "\"..\""},
      {"gun\tx", "control"},
  };
  TWeaponEditForm window;
  Open(&window);
  const std::size_t shipped = window.Records().size();
  for (const TCase& c : cases) {
    // Messages pile up over the loop, so without this the check for exactly one message would fail
    // from the second case on.
    messages.clear();
    auto* edit = Find<QLineEdit>(&window, "ed_shortname");
    // A QLineEdit cuts typed text at its maximum length. Raising the limit lets all 125 characters
    // arrive, so the refusal has to come from the button's handler and not from the edit.
    edit->setMaxLength(1000);
    Type(&window, "ed_shortname", c.id);
    if (c.id.find('\t') != std::string::npos) edit->setText(ToQString(c.id));  // a tab does not type into an edit
    Click(&window, "Button1");
    EXPECT_EQ(window.Records().size(), shipped) << c.id;
    ASSERT_EQ(messages.size(), 1u) << c.id;
    EXPECT_NE(messages[0].find(c.rule), std::string::npos) << c.id << ": " << messages[0];
  }
}

// Whoever runs the tests may bypass folder permissions, so the write is made to fail by a folder standing
// where the file's name is.
TEST_F(TWeaponEditorTest, FailedWriteLeavesTheArrayAndSaysSo) {
  TWeaponEditForm window;
  Open(&window);
  Type(&window, "ed_shortname", "flail");
  Click(&window, "Button1");
  // A copy, not a reference: the record in the array is the very thing that must stay unchanged,
  // so it needs an independent value to be compared with. Add New appends, which makes back() the
  // new record.
  const TWeapon before = window.Records().back();
  // The inner folder keeps flail.kep from being empty, so it can be neither removed by a plain
  // delete nor replaced by renaming a file over it.
  fs::create_directories(Data("weapon/flail.kep/blocker"));
  TypeNumber(&window, "ed_damage", "77");
  Click(&window, "Button3");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("flail.kep"), std::string::npos) << messages[0];
  // The typed 77 must not have reached the array: the record still holds the damage of 20 it got
  // from Add New.
  ExpectSameFields(before, window.Records().back(), "the unwritten record");
}

// The weight is stored in tenths of a kilogram: 15 shows as 1.5 kg and 1000 as 100 kg, with no
// trailing ".0" on whole values.
TEST_F(TWeaponEditorTest, WeightLabelShowsKilograms) {
  const std::pair<const char*, const char*> cases[] = {{"10", "1 kg"}, {"15", "1.5 kg"}, {"5", "0.5 kg"},
                                                       {"0", "0 kg"}, {"1000", "100 kg"}};
  TWeaponEditForm window;
  Open(&window);
  auto* label = Find<QLabel>(&window, "lbl_weight");
  for (const auto& [typed, shown] : cases) {
    TypeNumber(&window, "sp_weight", "7");  // a change, so the label must follow each value
    TypeNumber(&window, "sp_weight", typed);
    EXPECT_EQ(label->text(), QString(shown)) << typed;
  }
}

// The label follows a shown record too, also when its weight equals the spin edit's value before.
TEST_F(TWeaponEditorTest, WeightLabelFollowsEveryShownRecord) {
  // Value-initialised records weigh 0. A Qt spin box emits its change signal only when the value
  // differs, so a label driven by that signal alone could miss a record whose weight is already in
  // the control.
  TWeapon weapon{};
  weapon.Name = "Feather";
  TArmor armor{};
  armor.Name = "Feather";
  TMiscItemDef item{};
  item.Name = "Feather";
  ASSERT_TRUE(SaveWeaponToFile(weapon, "feather") && SaveArmorToFile(armor, "feather") &&
              SaveMiscItemToFile(item, "feather"));
  // Set only after the feather files are written, so those keep weight 0 while the pebble files
  // get 15. The Name stays "Feather" in both, so the lists are told apart by file id.
  weapon.Weight = armor.Weight = item.Weight = 15;
  ASSERT_TRUE(SaveWeaponToFile(weapon, "pebble") && SaveArmorToFile(armor, "pebble") &&
              SaveMiscItemToFile(item, "pebble"));
  struct TCase {
    // A factory rather than a finished window: each editor is built inside the loop, after the
    // files exist, and destroyed before the next one opens.
    std::function<std::unique_ptr<QWidget>()> make;
    const char* list;
  };
  const TCase cases[] = {{[] { return std::make_unique<TWeaponEditForm>(); }, "list_weapon"},
                         {[] { return std::make_unique<TArmorEditForm>(); }, "list_armor"},
                         {[] { return std::make_unique<TItemEditForm>(); }, "list_items"}};
  for (const TCase& c : cases) {
    std::unique_ptr<QWidget> window = c.make();
    Open(window.get());
    auto* label = Find<QLabel>(window.get(), "lbl_weight");
    Choose(window.get(), c.list, "feather");
    EXPECT_EQ(label->text(), QString("0 kg")) << c.list;
    Choose(window.get(), c.list, "pebble");
    EXPECT_EQ(label->text(), QString("1.5 kg")) << c.list;
  }
}

// Values too large for a field wrap instead of being clamped or refused. For the 8-bit range 300 -
// 256 = 44, for the 16-bit damage 70000 - 65536 = 4464, and the price keeps its sign.
TEST_F(TWeaponEditorTest, NumbersKeepTheLowBitsOfTheirField) {
  TWeaponEditForm window;
  Open(&window);
  Choose(&window, "list_weapon", "knife");
  TypeNumber(&window, "ed_range", "300");    // 8-bit unsigned
  TypeNumber(&window, "ed_damage", "70000");  // 16-bit signed
  TypeNumber(&window, "ed_price", "-1");
  Click(&window, "Button3");
  const TWeapon knife = ReadWeapon(Data("weapon/knife.kep"));
  EXPECT_EQ(knife.Range, 44);
  EXPECT_EQ(knife.Damage, 4464);
  EXPECT_EQ(knife.price, -1);
}

TEST_F(TWeaponEditorTest, EffectListHoldsFiveSlots) {
  TWeaponEditForm window;
  Open(&window);
  Choose(&window, "list_weapon", "knife");
  auto* add = Find<QPushButton>(&window, "bt_addeffect");
  auto* list = Find<TSlotList>(&window, "list_effect");
  // The shipped knife may bring effects of its own, so the list is emptied to make the five clicks
  // below fill exactly five slots.
  list->ClearEntries();
  Choose(&window, "cb_effect", "infection");
  for (int i = 0; i < 5; ++i) Click(&window, "bt_addeffect");
  EXPECT_EQ(list->count(), 5);
  EXPECT_FALSE(add->isEnabled());
  // The button is disabled by now, so this click must change nothing.
  Click(&window, "bt_addeffect");
  EXPECT_EQ(list->count(), 5);
  // All five entries are equal, so the file shows only that the rest close up: four used slots in
  // front and "none" in the fifth, with no gap at the removed row.
  ClickRow(&window, "list_effect", 2);
  list->RemoveSelected();
  EXPECT_TRUE(add->isEnabled());
  Click(&window, "Button3");
  const TWeapon knife = ReadWeapon(Data("weapon/knife.kep"));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(knife.EffectList[i], "infection") << i;
  EXPECT_EQ(knife.EffectList[4], "none");

  // Shown again from a record with a "none" slot between used ones: the used ones, Add enabled.
  TWeapon gapped = knife;
  gapped.EffectList = {"infection", "none", "eat.meal", "none", "none"};
  ASSERT_TRUE(SaveWeaponToFile(gapped, "gapped"));
  // The gapped file was written behind the editor's back, so its list offers it only after this
  // reload.
  Click(&window, "Button4");
  Choose(&window, "list_weapon", "gapped");
  EXPECT_EQ(Entries(&window, "list_effect"), (std::vector<std::string>{"infection", "eat.meal"}));
  EXPECT_TRUE(add->isEnabled());

  // The Ammo Types tab's "Add" adds the effect combo's choice to the same five slots.
  Choose(&window, "cb_effect", "eat.snack");
  // Two slots are taken, so three clicks fill the list and the fourth must be ignored. This button
  // therefore has to keep the limit just as bt_addeffect does.
  for (int i = 0; i < 4; ++i) Click(&window, "Button2");
  EXPECT_EQ(Entries(&window, "list_effect"),
            (std::vector<std::string>{"infection", "eat.meal", "eat.snack", "eat.snack", "eat.snack"}));
  EXPECT_FALSE(add->isEnabled());
}

// The preview follows every entry of the sprite list, the first one included.
TEST_F(TWeaponEditorTest, PreviewShowsTheShownSprite) {
  TWeapon weapon = ReadWeapon(Data("weapon/knife.kep"));
  weapon.Sprite = ReadLines(folder.Path() / "gfx/Default/items/load.kep")->front();
  ASSERT_TRUE(SaveWeaponToFile(weapon, "0bare"));  // listed first: no other weapon is shown before it
  TWeaponEditForm window;
  Open(&window);
  auto* preview = Find<QLabel>(&window, "image_view");
  // Clearing first means that a picture found below was set by choosing the record and is not left
  // over from opening the window.
  preview->clear();
  Choose(&window, "list_weapon", "0bare");
  EXPECT_FALSE(preview->pixmap().isNull()) << weapon.Sprite.str();
}

TEST_F(TWeaponEditorTest, MissingSpriteListAndPictureAreNamedAndTheEditorGoesOn) {
  fs::remove(folder.Path() / "gfx/Default/items/knife.bmp");
  TWeaponEditForm window;
  Open(&window);
  Choose(&window, "list_weapon", "knife");
  // One message over opening and choosing together: the missing picture is reported when its
  // record is shown, and just once.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("knife.bmp"), std::string::npos) << messages[0];

  messages.clear();
  fs::remove(folder.Path() / "gfx/Default/items/load.kep");
  Click(&window, "Button4");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("load.kep"), std::string::npos) << messages[0];
  EXPECT_EQ(Entries(&window, "list_weapon"), ListIDs(Data("weapon"), false)) << "the rest of Reload still ran";
}

// The whole loop: a damage edited in the editor is the damage the next game's weapon deals.
TEST_F(TWeaponEditorTest, EditedDamageReachesTheNextGame) {
  {
    // The inner scope destroys the editor before the world is built, so the new damage can reach
    // the game only through the saved file.
    TWeaponEditForm window;
    Open(&window);
    Choose(&window, "list_weapon", "knife");
    TypeNumber(&window, "ed_damage", "37");
    Click(&window, "Button3");
  }
  TGameSetup setup;
  setup.Skin = "Default";
  TWorld world(setup, nullptr, nullptr);
  ASSERT_TRUE(world.DatabaseLoaded()) << world.LoadError();
  const TWeapon* knife = FindWeapon(*world.DB, "knife");
  ASSERT_TRUE(knife);
  EXPECT_EQ(knife->Damage, 37);
  // The set holds the single bit of bpBody, so the target has just the part that is hit. Damage
  // returns what was dealt, and all 37 points must come through.
  TBodyClass target(world.DB.get(), TBodySet{1u << bpBody}, 1000);
  EXPECT_EQ(target.Damage(bpBody, knife->DamageType, knife->Damage), 37);
}

}  // namespace
