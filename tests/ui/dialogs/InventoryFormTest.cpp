// The inventory window driven with clicks and keys: rows and detail lines, the menu by item kind, equip,
// use, reload, drop, armour removal and the action bar.
#include "ui/dialogs/InventoryForm.h"

#include <QLabel>
#include <QHeaderView>
#include <QListWidget>

#include "TradeGame.h"
#include "ui/dialogs/ItemInfoForms.h"
#include "ui/dialogs/ItemList.h"
#include "world/citizens/Citizen.h"

namespace {

// Collects the text of the rows from top to bottom, so a comparison covers order, wording and
// count at once. An empty widget gives an empty list.
QStringList Texts(const QListWidget* list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

// Reads the four columns of a row: name with its load or wear, quantity, weight of the whole
// stack, and kind.
QStringList RowTexts(const QTreeWidgetItem* row) {
  QStringList texts;
  for (int c = 0; c < 4; ++c) texts << row->text(c);
  return texts;
}

// Fixture with a small item database and an inventory window over it. The references below are
// filled from DB(), which the base class provides, so they are ready before the constructor body
// sets the numbers the tests expect. The form is therefore built before those numbers exist; it is
// Show() or Refresh() that brings them on screen. Weights are in tenths of a kilogram: 12 is shown
// as "1.2".
class InventoryFormTest : public ::testing::Test, public TTradeGame {
 protected:
  InventoryFormTest() {
    pistol.Damage = 20;
    pistol.DamageLoss = 5;
    pistol.Accuracy = 70;
    pistol.AccuracyLoss = 8;
    pistol.Range = 6;
    pistol.Weight = 12;
    pistol.SpriteID = 3;
    pistol.DamageType = dtPiercing;
    grenade.Weight = 5;
    vest.Durability = 40;
    vest.Weight = 55;
    vest.SpriteID = 4;
    suit.SpriteID = 5;
    medkit.Durability = 5;
    medkit.Weight = 4;
    medkit.SpriteID = 6;
    // Index 2 is left alone, so the list has a gap before index 3. The detail lines end at that
    // gap, which is why a medkit shows two effects and not three. "hidden" also gets no effect
    // record below.
    medkit.EffectList[0] = "heal";
    medkit.EffectList[1] = "calm";
    medkit.EffectList[3] = "hidden";  // after a "none": not listed
    AddEffect(DB(), "heal", 1).Name = "Healing";
    AddEffect(DB(), "calm", 1).Name = "Calm";
  }

  // Shows the form and waits until the window system has exposed it, because the simulated clicks
  // need a laid-out window. A failed ASSERT here leaves this helper but not the calling test.
  void Show() {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  // Carries a slot and returns where it landed.
  int Carry(TInventorySlot slot) {
    // Works for items without a definition, such as ammunition and money, and for slots whose
    // fields are set by hand. The result is the highest used index, so it names the new slot as
    // long as the slots are filled in order; with nothing carried it is -1.
    EXPECT_TRUE(Carried().AddItem(slot));
    int last = -1;
    // The list may hold empty slots, so its size says nothing about where the item went.
    for (size_t i = 0; i < Carried().List.size(); ++i)
      if (!Carried().List[i].IsEmpty()) last = static_cast<int>(i);
    return last;
  }
  // Adds an item that has a definition and looks its slot up by that definition. Ammunition and
  // money carry a null Data and go through Carry() instead.
  int CarryDef(TItemType kind, TItemDef def, int quantity = 1) {
    EXPECT_TRUE(Carried().AddItem(kind, def, quantity));
    return Carried().GetSlot(kind, def.Data());
  }
  // Selects the row first and then right-clicks a fixed point of the list. The menu follows the
  // selection and not the row under the mouse: the same point gives "Weapon Info" or "Armor Info"
  // depending on the slot chosen before. A negative slot clears the selection.
  void OpenMenuOn(int slot) {
    if (slot >= 0) {
      ClickRow(form.list_item, slot);
    } else {
      form.list_item->clearSelection();
    }
    RightClick(form.list_item->viewport(), QPoint(5, 5));
    ASSERT_TRUE(form.pm_item->isVisible());
  }
  // Clicks an entry of the item menu, which has to be open already, so OpenMenuOn() comes first.
  void Choose(QAction* entry) { ClickMenu(form.pm_item, entry); }

  // The last argument is the magazine size: a reload of the empty pistol takes 12 rounds.
  TWeapon& pistol = AddWeapon(DB(), "Pistol", 750, amGun, 12);
  TWeapon& grenade = AddWeapon(DB(), "Grenade", 30, amThrow);
  TArmor& vest = AddArmor(DB(), "Vest", 200, {bpBody});
  // Covers two body parts with one item, so equipping or removing it must change both together.
  TArmor& suit = AddArmor(DB(), "Suit", 300, {bpBody, bpLeg});
  TMiscItemDef& medkit = AddMiscItem(DB(), "Medkit", mtMedicine, {iuHealing});
  TMiscItemDef& rock = AddMiscItem(DB(), "Rock", mtMisc, {});
  // Declared last, so it is destroyed first, while the window it was given still exists in the
  // base class.
  TInventoryForm form{&window};
};

TEST(ItemTexts, WeightsHaveTwoSignificantDigits) {
  // The input is tenths, the text is kilograms rounded to two digits with halves going up: 105 is
  // 10.5 and becomes "11.0", 1250 is 125 and becomes "1.3E2". The exponent form starts where the
  // rounded value reaches 100, so 994 (99.4) is still "99.0" while 995 (99.5) is already "1E2".
  const std::pair<int, const char*> cases[] = {{0, "0.0"},     {5, "0.5"},      {99, "9.9"},     {100, "10.0"},
                                               {105, "11.0"},  {123, "12.0"},   {994, "99.0"},   {995, "1E2"},
                                               {1000, "1E2"},  {1234, "1.2E2"}, {1250, "1.3E2"}, {15000, "1.5E3"},
                                               {-12, "-1.2"}};
  for (const auto& [tenths, text] : cases) EXPECT_EQ(WeightText(tenths), text) << tenths << " tenths";
}

TEST_F(InventoryFormTest, EmptyInventoryShowsNoRowsAndTheCapacity) {
  Show();
  EXPECT_EQ(form.list_item->topLevelItemCount(), 0);
  EXPECT_EQ(form.list_item->headerItem()->text(0), "Items [0.0/20 kg]");
}

TEST_F(InventoryFormTest, TheHeaderAndEveryItemNameShowWhole) {
  // The carrying limit and the long name are set before the window is shown, so the columns have
  // to be sized for them from the start.
  Player().fMaxCarry = 3700;
  medkit.Name = "Medkit of the emergency services";
  ASSERT_TRUE(Carried().AddItem(itMiscItem, &medkit, 3));
  ASSERT_TRUE(Carried().AddItem(itWeapon, &pistol, 1));
  ASSERT_TRUE(Carried().AddItem(amGun, 120));
  Show();
  form.resize(form.minimumWidth(), form.height());  // as narrow as it goes
  // Lets the pending resize and layout events run; otherwise the widths read below could be those
  // from before the resize.
  QCoreApplication::processEvents();
  const QTreeWidget& list = *form.list_item;
  // A text of 100 pixels needs a column of at least 106. The font is a parameter because the
  // header may use another one than the rows.
  auto fits = [&list](const QString& text, int column, const QFont& font) {
    return QFontMetrics(font).horizontalAdvance(text) + 6 <= list.columnWidth(column);  // the cell's margins
  };
  const QString header = list.headerItem()->text(0);
  EXPECT_TRUE(header.startsWith("Items [")) << header.toStdString();
  EXPECT_TRUE(fits(header, 0, list.header()->font())) << header.toStdString() << " in " << list.columnWidth(0);
  for (int r = 0; r < list.topLevelItemCount(); ++r)
    for (int c = 0; c < 4; ++c) {
      const QString text = list.topLevelItem(r)->text(c);
      EXPECT_TRUE(fits(text, c, list.font())) << text.toStdString() << " in column " << c;
    }
  // Both rectangles are mapped to the form's coordinates, since the two widgets need not share a
  // parent. QRect::right() is the last pixel inside the rectangle, so a strict "less than" means
  // that no pixel column is shared.
  const QRect weapon(form.im_current->mapTo(&form, QPoint()), form.im_current->size());
  const QRect items(form.list_item->mapTo(&form, QPoint()), form.list_item->size());
  EXPECT_LT(weapon.right(), items.left()) << "the weapon panel beside the list, not over it";
}

TEST_F(InventoryFormTest, RowsAndDetailLinesByKind) {
  // Built by hand because CarryDef() has no way to set the rounds already in the magazine; the 6
  // appears in the row as "Pistol (6)".
  TInventorySlot loaded;
  loaded.Category = itWeapon;
  loaded.Data = &pistol;
  loaded.Quantity = 1;
  loaded.Magazine = 6;
  const int sPistol = Carry(loaded);
  const int sGrenade = CarryDef(itWeapon, &grenade, 3);
  const int sVest = CarryDef(itArmor, &vest);
  const int sAmmo = Carry({itAmmo, nullptr, amGun, 30, 0, 0, true});
  const int sMedkit = CarryDef(itMiscItem, &medkit, 2);
  // Wears the carried medkit and leaves its definition at 5, which gives the "(3/5)" in its row.
  Carried().List[static_cast<size_t>(sMedkit)].Durability = 3;
  const int sRock = CarryDef(itMiscItem, &rock, 1);
  const int sMoney = Carry({itMoney, nullptr, amNone, 40, 0, 0, true});
  Show();

  struct TRow {
    int slot;
    QStringList texts;
    QStringList details;
    int sprite;  // -1: no picture
  };
  // The weight column is that of the stack: three grenades of 5 tenths give "1.5", two medkits of
  // 4 tenths give "0.8". The grenade and the rock keep sprite 0, which counts as a picture;
  // ammunition and money have none. Kinds without details must leave the detail list empty, even
  // right after a row that filled it.
  const TRow rows[] = {
      {sPistol,
       {"Pistol (6)", "1", "1.2", "Weapon"},
       {"Damage: 20 (-5% per square)", "Accuracy: 70 (-8% per square)", "Maximum Range: 6"},
       3},
      {sGrenade, {"Grenade", "3", "1.5", "Weapon"}, {"Damage: 0 (-0% per square)", "Accuracy: 0 (-0% per square)", "Maximum Range: 10"}, 0},
      {sVest, {"Vest", "1", "5.5", "Armors"}, {"Durability: 40"}, 4},
      {sAmmo, {"Gun Ammo", "30", "0.0", "Ammunitions"}, {}, -1},
      {sMedkit, {"Medkit (3/5)", "2", "0.8", "Medicine"}, {"- Healing", "- Calm"}, 6},
      {sRock, {"Rock", "1", "0.0", "Misc"}, {}, 0},
      {sMoney, {"Unknown", "40", "0.0", "Money"}, {}, -1},
  };
  // Checked before the loop, so a missing or extra row stops the test here.
  ASSERT_EQ(form.list_item->topLevelItemCount(), static_cast<int>(std::size(rows)));
  for (const TRow& r : rows) {
    SCOPED_TRACE("slot " + std::to_string(r.slot));
    // The click selects the row, and the selection fills the detail lines and the picture that are
    // checked next.
    QTreeWidgetItem* row = ClickRow(form.list_item, r.slot);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(RowTexts(row), r.texts);
    EXPECT_EQ(Texts(form.lb_prop), r.details);
    // isVisibleTo() tells whether the picture itself is hidden, whatever the state of the windows
    // around it.
    EXPECT_EQ(form.Image321->isVisibleTo(&form), r.sprite >= 0);
    if (r.sprite >= 0) {
      EXPECT_EQ(form.Image321->Bitmap.Pixel(1, 1), ItemColour(r.sprite));
    }
  }
  // 12 + 15 + 55 + 8 tenths.
  EXPECT_EQ(form.list_item->headerItem()->text(0), "Items [9.0/20 kg]");
}

TEST_F(InventoryFormTest, MenuEntriesFollowTheItemKind) {
  const int sPistol = CarryDef(itWeapon, &pistol);
  const int sVest = CarryDef(itArmor, &vest);
  const int sAmmo = Carry({itAmmo, nullptr, amGun, 30, 0, 0, true});
  const int sMedkit = CarryDef(itMiscItem, &medkit);
  const int sRock = CarryDef(itMiscItem, &rock);
  Show();
  struct TCase {
    // The case without a selection stands right after the pistol, so there is a selection to clear
    // and enabled entries that must be switched off again.
    int slot;  // -1: no row selected
    // Use, Reload, Equip, info entry, Copy to Action Bar, Drop
    std::array<bool, 6> enabled;
    const char* info;
  };
  // Use and Copy to Action Bar go together and need an item with a use: the medkit heals, the rock
  // has no use. The info entry is enabled for weapons and armour, and its text changes with the
  // kind. Drop is open to whatever is selected.
  const TCase cases[] = {
      {sPistol, {false, true, true, true, false, true}, "Weapon Info"},
      {-1, {false, false, false, false, false, false}, "No Detailed Info"},
      {sVest, {false, false, true, true, false, true}, "Armor Info"},
      {sAmmo, {false, false, false, false, false, true}, "No Detailed Info"},
      {sMedkit, {true, false, false, false, true, true}, "No Detailed Info"},
      {sRock, {false, false, false, false, false, true}, "No Detailed Info"},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE("slot " + std::to_string(k.slot));
    OpenMenuOn(k.slot);
    const std::array<QAction*, 6> entries{form.UseItem1,  form.Reload1,          form.EquipItem1,
                                          form.WeaponInfo1, form.CopytoActionBar1, form.DropItem1};
    for (size_t i = 0; i < entries.size(); ++i)
      EXPECT_EQ(entries[i]->isEnabled(), k.enabled[i]) << entries[i]->text().toStdString();
    EXPECT_EQ(form.WeaponInfo1->text(), k.info);
    // An open popup menu takes the mouse input, so it is closed before the next row is clicked.
    form.pm_item->close();
  }
}

TEST_F(InventoryFormTest, EquipByDoubleClickAndRemoveArmourFromBothParts) {
  const int sPistol = CarryDef(itWeapon, &pistol);
  const int sSuit = CarryDef(itArmor, &suit);
  // A weapon without aimed shots together with an aim at the head: equipping has to bring the aim
  // back to the body, which is checked further down.
  pistol.AimShot = false;
  window.AimAt = bpHead;
  // The first weapon of the database stands in for an empty hand. Its sprite is taken away before
  // the window is shown, so the first display must already hide the picture.
  DB().Weapons.front()->SpriteID = -1;  // bare hands without a picture
  Show();
  EXPECT_EQ(form.lbl_weapon->text(), "Bare Hands");
  EXPECT_FALSE(form.im_current->isVisibleTo(&form));
  // The last argument makes it a double click. Equipped then holds the inventory slot, not the
  // weapon definition.
  ClickRow(form.list_item, sPistol, true);
  EXPECT_EQ(Player().Equipped, sPistol);
  EXPECT_EQ(form.lbl_weapon->text(), "Pistol");
  EXPECT_EQ(form.lbl_range->text(), "Range 6");
  for (const auto& [range, text] : {std::pair{1, "Melee"}, std::pair{2, "Range 2"}}) {
    pistol.Range = range;
    // The definition is changed behind the window's back, so the label keeps its old text until
    // Refresh() reads the weapon again.
    form.Refresh();
    EXPECT_EQ(form.lbl_range->text(), text) << "a reach of one tile is melee";
  }
  pistol.Range = 6;
  EXPECT_EQ(form.lbl_dt->text(), "Piercing");
  EXPECT_EQ(form.im_current->Bitmap.Pixel(1, 1), ItemColour(3));
  EXPECT_EQ(window.AimAt, bpBody) << "a weapon without aimed shots aims at the body";

  // One double click puts the same definition on body and legs. The head stays bare, so its
  // picture is hidden and its tooltip reads "None".
  ClickRow(form.list_item, sSuit, true);
  EXPECT_EQ(Player().MyBody->GetArmor(bpBody), &suit);
  EXPECT_EQ(Player().MyBody->GetArmor(bpLeg), &suit);
  EXPECT_TRUE(form.im_body->isVisibleTo(&form));
  EXPECT_TRUE(form.im_legs->isVisibleTo(&form));
  EXPECT_FALSE(form.im_head->isVisibleTo(&form));
  EXPECT_EQ(form.im_legs->toolTip(), "Suit");
  EXPECT_EQ(form.im_head->toolTip(), "None");

  // The three body pictures share one menu. WhoCalledMe keeps the name of the picture that was
  // right-clicked, which tells Remove1 the body part. Removing the suit from the legs must free
  // the body as well.
  RightClick(form.im_legs, QPoint(3, 3));
  ClickMenu(form.pm_armor, form.Remove1);
  EXPECT_EQ(form.WhoCalledMe, "im_legs");
  EXPECT_EQ(Player().MyBody->GetArmor(bpBody), nullptr);
  EXPECT_EQ(Player().MyBody->GetArmor(bpLeg), nullptr);
  EXPECT_FALSE(form.im_body->isVisibleTo(&form));
  EXPECT_EQ(Carried().List[static_cast<size_t>(sSuit)].Armor(), &suit) << "it stays in the inventory";
}

TEST_F(InventoryFormTest, UseFromTheMenuAndByDoubleClick) {
  const int sMedkit = CarryDef(itMiscItem, &medkit, 2);  // one use per unit: durability left 5
  // With one use left, the next use finishes the unit: the quantity goes from 2 to 1 and the
  // durability starts again at the definition's 5, hence "Medkit (5/5)".
  Carried().List[static_cast<size_t>(sMedkit)].Durability = 1;
  const int sRock = CarryDef(itMiscItem, &rock, 2);
  rock.Durability = 1;
  Show();
  // Taken after the setup and before the first use. Each use costs 2 points, so the test ends at
  // points - 4.
  const int points = Player().ActionPoints;
  OpenMenuOn(sMedkit);
  Choose(form.UseItem1);
  EXPECT_EQ(Carried().List[static_cast<size_t>(sMedkit)].Quantity, 1);
  EXPECT_EQ(Player().ActionPoints, points - 2);
  EXPECT_EQ(LastLog(), "You used your Medkit");
  // The row is looked up again by its slot and not kept from before the use, because a refresh may
  // rebuild the rows.
  EXPECT_EQ(RowTexts(form.list_item->RowOfSlot(sMedkit))[0], "Medkit (5/5)") << "the window is refreshed";

  // No effect: the menu refuses, a double click still uses it.
  ClickRow(form.list_item, sRock, true);
  EXPECT_EQ(Carried().List[static_cast<size_t>(sRock)].Quantity, 1);
  EXPECT_EQ(LastLog(), "You used your Rock");
  EXPECT_EQ(Player().ActionPoints, points - 4);
}

// The magazine starts empty and takes 12 of the 30 rounds, leaving 18 in the ammunition slot, for
// 2 action points.
TEST_F(InventoryFormTest, ReloadSpendsTheActionOfAReload) {
  const int sPistol = CarryDef(itWeapon, &pistol);
  const int sAmmo = Carry({itAmmo, nullptr, amGun, 30, 0, 0, true});
  Show();
  const int points = Player().ActionPoints;
  OpenMenuOn(sPistol);
  Choose(form.Reload1);
  EXPECT_EQ(Carried().List[static_cast<size_t>(sPistol)].Magazine, 12);
  EXPECT_EQ(Carried().List[static_cast<size_t>(sAmmo)].Quantity, 18);
  EXPECT_EQ(Player().ActionPoints, points - 2);
  EXPECT_EQ(RowTexts(form.list_item->RowOfSlot(sPistol))[0], "Pistol (12)");
}

TEST_F(InventoryFormTest, DropDestroysAndUnequips) {
  const int sPistol = CarryDef(itWeapon, &pistol);
  const int sVest = CarryDef(itArmor, &vest);
  // Equipped through the citizen and not the window, so the window has to read the state when it
  // is shown.
  ASSERT_TRUE(Player().EquipItem(sPistol));
  ASSERT_TRUE(Player().EquipItem(sVest));
  Show();
  EXPECT_EQ(form.lbl_weapon->text(), "Pistol");
  // Both slot numbers are taken before the first drop, so the test relies on the vest keeping its
  // index when the pistol's slot is emptied.
  for (int slot : {sPistol, sVest}) {
    OpenMenuOn(slot);
    Choose(form.DropItem1);
  }
  // -1 means that no slot is equipped, and the label falls back to "Bare Hands".
  EXPECT_EQ(Player().Equipped, -1);
  EXPECT_EQ(Player().MyBody->GetArmor(bpBody), nullptr);
  EXPECT_EQ(Carried().GetUsedSlotCount(), 0);
  EXPECT_EQ(form.list_item->topLevelItemCount(), 0);
  EXPECT_EQ(form.lbl_weapon->text(), "Bare Hands");
  EXPECT_EQ(map->Activators.size(), 0u) << "nothing is put on the floor";
}

TEST_F(InventoryFormTest, CopyToActionBarSetsTheShortcutAndItsPicture) {
  const int sMedkit = CarryDef(itMiscItem, &medkit);
  Show();
  OpenMenuOn(sMedkit);
  // The sub-menu has to be open before one of its entries can be clicked. Making its entry active
  // and pressing the right arrow opens it without hovering and waiting.
  form.pm_item->setActiveAction(form.CopytoActionBar1);
  QTest::keyClick(form.pm_item, Qt::Key_Right);  // opens the sub-menu
  QMenu* bar = form.CopytoActionBar1->menu();
  ClickMenu(bar, form.Slot[2]);
  // The shortcut stores the inventory slot. The same index 2 links the menu entry, the shortcut
  // and the button, whose picture is the medkit's sprite 6.
  EXPECT_EQ(window.UIShortcuts[2], sMedkit);
  EXPECT_EQ(window.ib_sc[2]->Bitmap.Pixel(1, 1), ItemColour(6));
}

TEST_F(InventoryFormTest, InfoEntryOpensTheSheetOfTheKindFilled) {
  // Both sheets are registered under their names before the entry is chosen. The window list owns
  // them from here on, so the test fetches plain pointers back by name.
  window.Windows.Add("WeapInfoForm", std::make_unique<TWeapInfoForm>(window));
  window.Windows.Add("ArmorInfoForm", std::make_unique<TArmorInfoForm>(window));
  const int sPistol = CarryDef(itWeapon, &pistol);
  const int sVest = CarryDef(itArmor, &vest);
  Show();
  OpenMenuOn(sPistol);
  Choose(form.WeaponInfo1);
  auto* weaponSheet = window.Windows.Get<TWeapInfoForm>("WeapInfoForm");
  EXPECT_TRUE(weaponSheet->isVisible());
  EXPECT_EQ(weaponSheet->lbl_name->text(), "Pistol");
  OpenMenuOn(sVest);
  // The same menu entry as for the pistol; the kind of the selected item decides which sheet opens
  // and is filled.
  Choose(form.WeaponInfo1);
  auto* armorSheet = window.Windows.Get<TArmorInfoForm>("ArmorInfoForm");
  EXPECT_TRUE(armorSheet->isVisible());
  EXPECT_EQ(armorSheet->lbl_name->text(), "Vest");
}

TEST_F(InventoryFormTest, RightClickOnTheWeaponOpensTheGameWindowsWeaponMenu) {
  Show();
  // The casts give the braced list a single element type. A press without a release is enough to
  // open the menu, and it is closed again before the second widget is tried.
  for (QWidget* w : {static_cast<QWidget*>(form.lbl_weapon), static_cast<QWidget*>(form.im_current)}) {
    QTest::mousePress(w, Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_TRUE(window.pop_weapons->isVisible()) << w->objectName().toStdString();
    window.pop_weapons->close();
  }
}

TEST_F(InventoryFormTest, EscapeAndIClose) {
  for (Qt::Key key : {Qt::Key_Escape, Qt::Key_I}) {
    // Closing hides the form but does not destroy it, so the same object is shown again for the
    // second key.
    Show();
    QTest::keyClick(&form, key);
    EXPECT_FALSE(form.isVisible()) << key;
  }
}

TEST_F(InventoryFormTest, NoGameShowsNothing) {
  // An item is carried on purpose: the empty list below must come from the inactive game and not
  // from an empty inventory.
  ASSERT_TRUE(Carried().AddItem(itMiscItem, &medkit, 1));
  window.GameActive = false;
  Show();
  EXPECT_EQ(form.list_item->topLevelItemCount(), 0);
}

}  // namespace
