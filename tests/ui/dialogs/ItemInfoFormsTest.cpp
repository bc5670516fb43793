// The weapon and armour sheets: the kind line and reliability by weapon, the shown values, bars, yes/no
// colours, material and effect lines, the soak grid and durability, and closing.
#include "ui/dialogs/ItemInfoForms.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <string>
#include <vector>

#include "content/Items.h"
#include "platform/Image32.h"
#include "support/QtTestApp.h"
#include "support/WorldBuilder.h"
#include "ui/game/DisplayEngine.h"
#include "ui/game/MainWindow.h"

namespace {

// Returns the rows as standard strings in display order, so one comparison covers content, order
// and count, and a failure prints readable text.
std::vector<std::string> Items(const QListWidget* list) {
  std::vector<std::string> items;
  for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
  return items;
}

// QLabel draws its text in the palette's WindowText role, so this is the colour the user sees as
// long as it is set through the palette.
QColor TextColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

const QColor kGreen(0, 128, 0);
const QColor kMaroon(128, 0, 0);

// Fixture with both sheets over one window. The member order matters: the application object must
// exist before a widget is made, and the window before the sheets that take it. Destruction runs
// the other way round.
class ItemInfoFormsTest : public ::testing::Test {
 protected:
  ItemInfoFormsTest() {
    // The effects are entered before Release() hands the world to the window. The sheets turn an
    // effect's ID into the name given here, so "shock" is shown as "Electric Shock".
    for (auto [id, name] : {std::pair{"bleeding", "Bleeding"}, {"shock", "Electric Shock"}}) {
      auto effect = std::make_unique<TItemEffect>();
      effect->ID = id;
      effect->Name = name;
      b.World().DB->Effects.push_back(std::move(effect));
    }
    window.WorldMap = b.Release();
    window.GameActive = true;
  }

  // Five slots, all set to "none", the state in which a sheet must say "No Special Effect".
  static TEffectIDList NoEffects() { return {"none", "none", "none", "none", "none"}; }

  TTestAppFirst app;
  TWorldBuilder b;
  TDisplayForm window;
  TWeapInfoForm weapons{window};
  TArmorInfoForm armors{window};
};

// Reliability is 100 minus the accuracy loss per square times the range, with the range counted up
// to 10 squares. The gun gives 100 - 6 * 8 = 52. Both rifles give 100 - 10 * 3 = 70 although one
// reaches 20 squares, and the rocket gives 100 - 10 * 2 = 80 at range 12. The label is not cut off
// at zero: the shotgun shows 100 - 4 * 30 = -20.
TEST_F(ItemInfoFormsTest, KindLineAndReliabilityByWeapon) {
  struct TCase {
    TAmmoType ammo;
    uint16_t magazine;
    uint8_t range, accuracyLoss;
    TDamageType damage;
    const char* kind;
    const char* reliability;
  } cases[] = {
      {amGun, 12, 6, 8, dtPiercing, "Gun - 12 Rounds Magazine - Piercing Damage", "52"},
      {amRifle, 5, 20, 3, dtPiercing, "Rifle - 5 Rounds Magazine - Piercing Damage", "70"},
      {amRifle, 5, 10, 3, dtPiercing, "Rifle - 5 Rounds Magazine - Piercing Damage", "70"},
      {amNone, 0, 1, 0, dtSlashing, "Melee Weapon - Slashing Damage", "100"},
      {amNone, 0, 3, 5, dtImpact, "Special Weapon - Impact Damage", "85"},
      {amShotGun, 2, 4, 30, dtPiercing, "Shotgun - 2 Rounds Magazine - Piercing Damage", "-20"},
      {amSMG, 30, 8, 5, dtPiercing, "Sub Machine Gun - 30 Rounds Magazine - Piercing Damage", "60"},
      {amRocket, 1, 12, 2, dtExplosive, "Heavy Weapon - 1 Rounds Magazine - Explosive Damage", "80"},
      {amFuel, 50, 4, 10, dtFire, "Fire Weapon - 50 Fuel Capacity - Fire Damage", "60"},
      {amBattery, 5, 2, 10, dtElectrical, "Charged Weapon - 5 Battery Charges - Electrical Damage", "80"},
      {amThrow, 1, 5, 4, dtChemical, "Throw Weapon - Chemical Damage", "80"},
  };
  for (const TCase& c : cases) {
    // The magazine part of the line depends on the ammunition: rounds, fuel capacity or battery
    // charges, and nothing for thrown weapons even with a magazine of 1. Without ammunition the
    // range decides: 1 is a melee weapon, 3 a special one.
    SCOPED_TRACE(c.kind);
    // A new weapon for each case, so no field carries over; the sheet itself is reused.
    TWeapon weapon;
    weapon.AmmoType = c.ammo;
    weapon.Magazine = c.magazine;
    weapon.Range = c.range;
    weapon.AccuracyLoss = c.accuracyLoss;
    weapon.DamageType = c.damage;
    weapons.WeaponToDisplay(weapon);
    EXPECT_EQ(weapons.lbl_typeammo->text().toStdString(), c.kind);
    EXPECT_EQ(weapons.lbl_stability->text().toStdString(), c.reliability);
  }
  // The bar still holds the last case, the thrown weapon: 100 - 5 * 4 = 80.
  EXPECT_EQ(weapons.bar_stability->value(), 80);
}

TEST_F(ItemInfoFormsTest, WeaponSheetShowsTheWeapon) {
  TWeapon weapon;
  weapon.Name = "Stinger";
  weapon.Description = "A compact pistol.";
  weapon.AmmoType = amGun;
  weapon.Magazine = 8;
  // Beyond the bar's end at 50. QProgressBar ignores a value outside its range, so the sheet has
  // to limit the number itself, or the bar would keep its old position.
  weapon.Damage = 70;
  weapon.Range = 6;
  // This does not enter the reliability: the bar below still expects 100 - 6 * 8 = 52.
  weapon.Accuracy = 65;
  weapon.AccuracyLoss = 8;
  weapon.SimpleShot = true;
  weapon.AimShot = true;
  weapon.IgnoreArmor = true;
  // The sheet shows the opposite, "illegal", so false must read "Yes". The colour follows the word
  // and not its meaning, hence green.
  weapon.Legal = false;
  weapon.PiercingStrengh = msSolid;
  // Gaps between the effects are skipped here, so both are listed, unlike in the inventory's
  // detail lines, which end at the first gap.
  weapon.EffectList = {"none", "bleeding", "none", "shock", "none"};
  // Shown before the checks because isVisible() is false for every child of a hidden window.
  weapons.show();
  weapons.WeaponToDisplay(weapon);

  EXPECT_EQ(weapons.lbl_name->text(), "Stinger");
  EXPECT_EQ(weapons.lbl_desc->text(), "A compact pistol.");
  EXPECT_EQ(weapons.lbl_damage->text(), "70");
  EXPECT_EQ(weapons.bar_damage->value(), 50) << "a damage past the bar's end fills it";
  EXPECT_EQ(weapons.lbl_range->text(), "6");
  EXPECT_EQ(weapons.bar_range->value(), 6);
  EXPECT_EQ(weapons.lbl_accuracy->text(), "65");
  EXPECT_EQ(weapons.bar_accuracy->value(), 65);
  EXPECT_EQ(weapons.bar_stability->value(), 52);
  EXPECT_EQ(weapons.lbl_damage->toolTip(), "Approximate damage at close range");
  EXPECT_EQ(weapons.lbl_stability->toolTip(), "Accuracy at maximum range");
  EXPECT_TRUE(weapons.lbl_material->isVisible());
  EXPECT_EQ(weapons.lbl_material->text(), "Can break through Normal structures");

  struct TYesNo {
    const QLabel* label;
    const char* text;
    QColor colour;
  } flags[] = {{weapons.lbl_single, "Yes", kGreen}, {weapons.lbl_burst, "No", kMaroon},
               {weapons.lbl_aimed, "Yes", kGreen},  {weapons.lbl_splash, "No", kMaroon},
               {weapons.lbl_bypass, "Yes", kGreen}, {weapons.lbl_illegal, "Yes", kGreen}};
  // The burst and splash flags are not set above, so they also check what a default weapon shows.
  for (const TYesNo& f : flags) {
    SCOPED_TRACE(f.label->objectName().toStdString());
    EXPECT_EQ(f.label->text(), f.text);
    EXPECT_EQ(TextColour(f.label), f.colour);
  }
  EXPECT_EQ(Items(weapons.lb_effect), (std::vector<std::string>{"Bleeding", "Electric Shock"}));

  // The same sheet is filled a second time with opposite values, so whatever the first display
  // left behind would show up.
  weapon.Legal = true;
  weapon.PiercingStrengh = msWeakest;
  weapon.EffectList = NoEffects();
  // Below the bar's start. The bar must go from 50 to 0, which again needs the limit, as
  // QProgressBar would ignore -5.
  weapon.Damage = -5;
  weapons.WeaponToDisplay(weapon);
  EXPECT_EQ(weapons.lbl_illegal->text(), "No");
  EXPECT_EQ(TextColour(weapons.lbl_illegal), kMaroon);
  EXPECT_FALSE(weapons.lbl_material->isVisible());
  EXPECT_EQ(Items(weapons.lb_effect), (std::vector<std::string>{"No Special Effect"})) << "the list is emptied first";
  EXPECT_EQ(weapons.bar_damage->value(), 0);

  // msWeakest hid the material line; this value has to bring it back with a new text.
  weapon.PiercingStrengh = msWeak;
  weapons.WeaponToDisplay(weapon);
  EXPECT_TRUE(weapons.lbl_material->isVisible());
  EXPECT_EQ(weapons.lbl_material->text(), "Can break through Fragile structures");
}

TEST_F(ItemInfoFormsTest, ArmorSheetShowsSoaksDurabilityAndEffects) {
  TArmor armor;
  armor.Name = "Kevlar Vest";
  armor.Desc = "Stops most bullets.";
  armor.Category = acCombat;
  armor.Durability = 30;
  // The position is the damage type. Entries of zero get no row, so 20 at index 1 (Slashing) and
  // 35 at index 4 (Fire) make two rows, and the 9 at index 7 must not make a third.
  armor.Soaks = {0, 20, 0, 0, 35, 0, 0, 9};  // the eighth slot is no damage type
  armor.EffectList = {"shock", "none", "none", "none", "none"};
  armors.show();
  armors.ArmorToDisplay(armor);

  EXPECT_EQ(armors.lbl_name->text(), "Kevlar Vest");
  EXPECT_EQ(armors.lbl_desc->text(), "Stops most bullets.");
  EXPECT_EQ(armors.lbl_type->text(), "Combat Armor");
  EXPECT_EQ(armors.lbl_durability->text(), "30");
  EXPECT_EQ(armors.bar_durability->value(), 30);
  // An ASSERT, because horizontalHeaderItem() returns null for a missing column and the next lines
  // use the pointer. The row count is guarded in the same way before item() is called.
  ASSERT_EQ(armors.val_soak->columnCount(), 2) << "a damage type and its soak, no empty third column";
  EXPECT_EQ(armors.val_soak->horizontalHeaderItem(0)->text(), "Damage Type");
  EXPECT_EQ(armors.val_soak->horizontalHeaderItem(1)->text(), "Soak %");
  ASSERT_EQ(armors.val_soak->rowCount(), 2);
  EXPECT_EQ(armors.val_soak->item(0, 0)->text(), "Slashing");
  EXPECT_EQ(armors.val_soak->item(0, 1)->text(), "20");
  EXPECT_EQ(armors.val_soak->item(1, 0)->text(), "Fire");
  EXPECT_EQ(armors.val_soak->item(1, 1)->text(), "35");
  EXPECT_EQ(Items(armors.lb_effect), (std::vector<std::string>{"Electric Shock"}));

  // With no soak left, the rows of the first display must disappear.
  armor.Soaks = {};
  armor.EffectList = NoEffects();
  armors.ArmorToDisplay(armor);
  EXPECT_EQ(armors.val_soak->rowCount(), 0);
  EXPECT_EQ(Items(armors.lb_effect), (std::vector<std::string>{"No Special Effect"}));
}

TEST_F(ItemInfoFormsTest, PicturesComeFromTheItemSprites) {
  window.zDisplay = std::make_unique<TDisplayEngine>(window.out_game, window.output);
  // The place in this list is the sprite number: the first colour is sprite 0, the second sprite
  // 1. The weapon takes 1 and the armour 0, so mixing up the two would fail.
  for (TColor32 colour : {0xFF0000FFu, 0xFF00FF00u}) {
    TBitmap32 sprite(kTileSize, kTileSize);
    sprite.Clear(colour);
    window.zDisplay->BitItemList.push_back(std::move(sprite));
  }
  TWeapon weapon;
  TArmor armor;
  weapon.SpriteID = 1;
  armor.SpriteID = 0;
  weapons.WeaponToDisplay(weapon);
  armors.ArmorToDisplay(armor);
  EXPECT_EQ(weapons.img_weap->Bitmap.Pixel(5, 5), 0xFF00FF00u);
  EXPECT_EQ(armors.img_armor->Bitmap.Pixel(5, 5), 0xFF0000FFu);
  // The list has two entries, so 2 is the first number outside it. The sheet must also clear the
  // picture it has shown before.
  weapon.SpriteID = 2;  // past the list
  weapons.WeaponToDisplay(weapon);
  EXPECT_TRUE(weapons.img_weap->Bitmap.Empty());
}

TEST_F(ItemInfoFormsTest, CloseButtonAndEscCloseBothSheets) {
  for (QWidget* sheet : {static_cast<QWidget*>(&weapons), static_cast<QWidget*>(&armors)}) {
    SCOPED_TRACE(sheet->windowTitle().toStdString());
    // The button is found by object name, so one loop serves two classes; the null check comes
    // before its first use.
    auto* button = sheet->findChild<QPushButton*>("bt_close");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Close [ESC]");
    sheet->show();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
    sheet->show();
    // The key goes to the list inside the sheet, not to the sheet itself, so Esc has to work while
    // a child has the focus.
    QTest::keyClick(sheet->findChild<QListWidget*>("lb_effect"), Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
  }
}

}  // namespace
