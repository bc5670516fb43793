// The graphical shop driven with clicks: the strip and its arrows, prices by charisma, buying one unit, five
// misc items and ammunition packs, the weight and money tests and the stock that runs down.
#include "ui/dialogs/UberShopForm.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWheelEvent>

#include "TradeGame.h"
#include "base/Files.h"
#include "platform/Bitmap32.h"
#include "platform/Image32.h"
#include "ui/dialogs/ItemList.h"
#include "world/citizens/Citizen.h"

namespace {

// Fixture for a weapon shop at (6, 5) with two arms dealers as owners who start without money, so
// whatever they hold after a purchase came from the shop. Each test fills the stock itself, then
// calls Open, because the strip is built from the stock as the form is shown.
class UberShopFormTest : public ::testing::Test, public TTradeGame {
 protected:
  UberShopFormTest() {
    SetProgramFolder(VANTREL_PROGRAM_DIR);  // the arrows of the Default skin
    shopCell = builder.PlaceObject(map, {6, 5, 0}, std::make_unique<TShop>(&DB(), shWeapon));
    for (int i = 0; i < 2; ++i) {
      owners.push_back(builder.PlaceCitizen(map, {static_cast<int16_t>(i), 0, 0}, jtArmsDealer));
      Deref(owners.back())->Money = 0;
      TheShop().AddOwner(owners.back());
    }
    // The picture index and the weight are set after the definitions exist. The weight of 4 drives
    // the carrying arithmetic in the test of misc items.
    pistol.SpriteID = 3;
    gum.Weight = 4;
  }

  // The program folder outlives the fixture, so it is put back for whatever test runs next.
  ~UberShopFormTest() override { SetProgramFolder(previousFolder); }

  TShop& TheShop() { return *dynamic_cast<TShop*>(Deref(shopCell)); }
  TInventory& Stock() { return *TheShop().ItemList; }
  // Puts a container beside the shop and lets both refer to one inventory, so a purchase and the
  // container see the same slots. The misc item test counts its stock down in this state; the
  // weapon test shows that a weapon stays at quantity 1 even so.
  void LinkContainer() {
    const pActivator box = builder.PlaceContainer(map, {7, 5, 0});
    dynamic_cast<TContainer*>(Deref(box))->ItemList = TheShop().ItemList;
    TheShop().Container = box;
  }
  // Shop and inventory must be set before show, which makes the form read them. A failed ASSERT
  // here leaves Open alone, not the test that called it.
  void Open() {
    form.Shop = shopCell;
    form.Inventory = Player().Inventory;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
  // Quantity of the first filled slot that holds this definition, or 0 if there is none. Several
  // stacks of one item are not added up.
  int Carrying(const void* data) {
    for (const TInventorySlot& s : Carried().List)
      if (!s.IsEmpty() && s.Data == data) return s.Quantity;
    return 0;
  }

  TWeapon& pistol = AddWeapon(DB(), "Pistol", 750, amGun);
  TWeapon& taser = AddWeapon(DB(), "Taser", 300, amBattery);
  TWeapon& knife = AddWeapon(DB(), "Knife", 50, amThrow);
  TArmor& vest = AddArmor(DB(), "Vest", 200, {bpBody});
  TMiscItemDef& gum = AddMiscItem(DB(), "Gum", mtMisc, {}, 10);
  // Member initialisers run before the constructor body, so this keeps the folder that was set
  // before the body replaces it.
  const std::filesystem::path previousFolder = ProgramFolder();
  pActivator shopCell;
  std::vector<pCreature> owners;
  // Declared last and so destroyed first: the form takes itself off its parent window before that
  // window goes, and Qt does not delete it a second time.
  TUberShopForm form{&window};
};

namespace {

// Whether an arrow shows the named picture of the shop's skin folder.
bool Shows(const TUberShopForm& form, const TImage32* arrow, const char* file) {
  QImage picture;
  std::string error;
  // A picture that can't be read counts as not shown, so a missing skin file fails the test
  // instead of passing unnoticed.
  if (!ReadBmpFile(form.pgfx / file, picture, error)) return false;
  TBitmap32 expected;
  // The file's picture goes through a TBitmap32 too, so both sides of the comparison come out of
  // Image(). QImage compares contents, not addresses.
  expected.Assign(picture);
  return arrow->Bitmap.Image() == expected.Image();
}

}  // namespace

TEST_F(UberShopFormTest, StripOfTenScrollsByArrowsAndWheel) {
  // Five single pistols, four single vests and one stack of five gums give ten entries: a stack is
  // one entry whatever its quantity. With eight pictures in the strip, CurPos can run from 0 to 2.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Stock().AddItem(itWeapon, &pistol, 1));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(Stock().AddItem(itArmor, &vest, 1));
  ASSERT_TRUE(Stock().AddItem(itMiscItem, &gum, 5));
  Open();
  ASSERT_EQ(form.lst.size(), 10u);
  EXPECT_FALSE(form.im_up->isEnabled());
  EXPECT_TRUE(form.im_down->isEnabled());
  EXPECT_FALSE(form.im_up->Bitmap.Empty()) << "the arrow pictures come from the Default skin";
  EXPECT_TRUE(Shows(form, form.im_up, "scrollupD.bmp")) << "at the top the up arrow looks disabled";
  EXPECT_TRUE(Shows(form, form.im_down, "scrolldn.bmp"));
  EXPECT_EQ(form.im[0]->Background, 0xFFFF0000u) << "the selection";
  EXPECT_EQ(form.im[1]->Background, 0xFF000000u);
  EXPECT_EQ(form.im[0]->toolTip(), "Pistol");
  Click(form.im_down);
  // A positive delta of 120 moves the strip onward here: the click on the arrow takes CurPos from
  // 0 to 1, the wheel from 1 to 2.
  QWheelEvent wheel(QPointF(5, 5), form.im[3]->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(form.im[3], &wheel);
  EXPECT_EQ(form.CurPos, 2);
  EXPECT_FALSE(form.im_down->isEnabled()) << "10 entries are no more than 2 + 8";
  EXPECT_TRUE(form.im_up->isEnabled());
  EXPECT_TRUE(Shows(form, form.im_up, "scrollup.bmp"));
  EXPECT_TRUE(Shows(form, form.im_down, "scrolldnD.bmp")) << "at the bottom the down arrow looks disabled";
  EXPECT_EQ(form.im[7]->toolTip(), "Gum");
  Click(form.im_down);
  EXPECT_EQ(form.CurPos, 2) << "a disabled arrow does nothing";
  // The picture's index is added to the scroll position: 2 + 7 selects entry 9, the gum, and the
  // button captions change to those for misc items.
  Click(form.im[7]);
  EXPECT_EQ(form.CurSel, 9);
  EXPECT_EQ(form.bt_buy->text(), "Buy Item");
  EXPECT_EQ(form.bt_ammo->text(), "Buy 5 Items");
  // With CurPos 1 the strip covers entries 1 to 8, so the selected entry 9 is now out of sight and
  // must still stay selected.
  Click(form.im_up);
  EXPECT_EQ(form.CurPos, 1);
  EXPECT_TRUE(Shows(form, form.im_up, "scrollup.bmp")) << "one row below the top";
  EXPECT_EQ(form.CurSel, 9) << "the selection stays";
}

TEST_F(UberShopFormTest, BuyWeaponAndPackByCharisma) {
  ASSERT_TRUE(Stock().AddItem(itWeapon, &pistol, 1));
  LinkContainer();  // a weapon shop never runs out all the same
  struct TCase {
    int charisma;
    int32_t price, pack;
  };
  // Each point of charisma away from 10 changes the price by one percent. 750 gives 787.5 at
  // charisma 5 and 712.5 at 15; the expected 788 and 712 are both halves rounded to the even
  // number. The pack of 100 becomes 105 and 95.
  for (const TCase& k : {TCase{5, 788, 105}, TCase{15, 712, 95}, TCase{10, 750, 100}}) {
    SCOPED_TRACE("charisma " + std::to_string(k.charisma));
    Player().Statistics[stCharisma] = static_cast<int16_t>(k.charisma);
    Player().Money = 2000;
    Carried().ClearAllSlots();
    ASSERT_TRUE(Carried().AddItem(amGun, 30));
    ASSERT_TRUE(Carried().AddItem(itMoney, nullptr, 1));  // keeps the next stack apart
    // Written straight into the slot to get a second stack of gun ammunition. The label must then
    // say 30, not 42.
    Carried().List[2] = {itAmmo, nullptr, amGun, 12, 0, 0, true};
    // The loop reuses the same owners, so their share from the round before is cleared.
    for (const pCreature& o : owners) Deref(o)->Money = 0;
    Open();
    ASSERT_NE(form.lbl_price, nullptr);
    EXPECT_EQ(form.lbl_price->text(), QString("%1 $").arg(k.price));
    EXPECT_EQ(form.bt_buy->text(), "Buy Weapon");
    EXPECT_EQ(form.bt_ammo->text(), "Buy 6 Ammo");
    EXPECT_EQ(form.lbl_ammocnt->text(), QString("Cost: %1$ | Inventory: 30").arg(k.pack)) << "the first stack only";
    Click(form.bt_buy);
    EXPECT_EQ(Player().Money, 2000 - k.price);
    EXPECT_EQ(Carrying(&pistol), 1);
    EXPECT_EQ(Stock().List[0].Quantity, 1);
    // Each owner gets a tenth in whole numbers: 78 from 788, 71 from 712 and 75 from 750.
    for (const pCreature& o : owners) EXPECT_EQ(Deref(o)->Money, k.price / 10);
    EXPECT_EQ(LastLog(), "- Item Bought: Pistol");
    EXPECT_EQ(form.lbl_money->text(), QString("%1 $").arg(2000 - k.price));
    EXPECT_TRUE(form.lbl_money->isVisible());
    ExpectNothingOverlaps(form);
    // "Your Account : " and the amount are drawn where the player sees them: light on the dark window.
    for (QLabel* label : {form.findChild<QLabel*>("lbl_account"), form.lbl_money}) {
      ASSERT_NE(label, nullptr);
      const QImage drawn = form.grab(label->geometry()).toImage();
      // Counts the bright pixels of the label as rendered inside the form. Dark text on the dark
      // window would leave the count near zero although text() is right.
      int light = 0;
      for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) light += qGray(drawn.pixel(x, y)) > 160;
      EXPECT_GT(light, 10) << label->text().toStdString();
    }
    EXPECT_EQ(window.lbl_money->text(), QString("Money: %1$").arg(2000 - k.price)) << "the HUD follows at once";

    Click(form.bt_ammo);
    EXPECT_EQ(Player().Money, 2000 - k.price - k.pack);
    // The six rounds join the stack in slot 0, 30 + 6, and not the one in slot 2.
    EXPECT_EQ(Carried().List[0].Quantity, 36);
    EXPECT_EQ(LastLog(), "- Item Bought: 6 x Gun Ammo");
    for (const pCreature& o : owners) EXPECT_EQ(Deref(o)->Money, k.price / 10) << "packs pay no share";
    EXPECT_EQ(Stock().GetUsedSlotCount(), 1) << "packs are not stock";
    // Showing a window that is already visible does nothing, so it is closed for the next Open to
    // load the new charisma and money.
    form.close();
  }
}

TEST_F(UberShopFormTest, PackKindsAndThrownWeapons) {
  ASSERT_TRUE(Stock().AddItem(itWeapon, &taser, 1));
  ASSERT_TRUE(Stock().AddItem(itWeapon, &knife, 1));
  // The knives take slot 0, which is why the batteries bought below are looked for in slot 1.
  ASSERT_TRUE(Carried().AddItem(itWeapon, &knife, 3));
  Open();
  EXPECT_EQ(form.bt_ammo->text(), "Buy 10 Ammo");
  EXPECT_EQ(form.lbl_ammocnt->text(), "Cost: 100$ | Inventory: 0") << "batteries cost 100 here";
  Click(form.bt_ammo);
  EXPECT_EQ(Carried().List[1].Ammo, amBattery);
  EXPECT_EQ(Carried().List[1].Quantity, 10);
  EXPECT_TRUE(Carried().List[1].Owned);
  Click(form.im[1]);
  // A thrown weapon is its own ammunition: there is no pack to buy, and the label counts the
  // knives carried without naming a cost.
  EXPECT_FALSE(form.bt_ammo->isEnabled());
  EXPECT_EQ(form.lbl_ammocnt->text(), "Inventory: 3");
  static_cast<void>(Carried().Delete(0));
  // The slot was emptied behind the form's back, so the entry is clicked again to have the label
  // worked out anew.
  Click(form.im[1]);
  EXPECT_EQ(form.lbl_ammocnt->text(), "Inventory: None");
}

TEST_F(UberShopFormTest, PackOfEachAmmunitionKind) {
  struct TCase {
    TAmmoType kind;
    const char* button;
    int32_t cost;
  };
  const TCase cases[] = {{amGun, "Buy 6 Ammo", 100},     {amShotGun, "Buy 5 Ammo", 200}, {amSMG, "Buy 25 Ammo", 200},
                         {amRifle, "Buy 30 Ammo", 300},  {amRocket, "Buy 1 Ammo", 1000}, {amFuel, "Buy 10 Ammo", 250},
                         {amBattery, "Buy 10 Ammo", 100}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.button);
    // Leaves the new weapon as the sole entry, which the form selects on opening, so each round
    // reads the pack of its own kind.
    Stock().ClearAllSlots();
    ASSERT_TRUE(Stock().AddItem(itWeapon, &AddWeapon(DB(), "gun" + std::to_string(k.kind), 100, k.kind), 1));
    Open();
    EXPECT_EQ(form.bt_ammo->text(), k.button);
    EXPECT_EQ(form.lbl_ammocnt->text(), QString("Cost: %1$ | Inventory: 0").arg(k.cost));
    form.close();
  }
}

TEST_F(UberShopFormTest, ItemFrameListsEffectsWithTheirTurns) {
  TheShop().Category = shMisc;
  // The effect is in entry 1 rather than 0, and the list must still have exactly one line: unused
  // entries add none. The line shows the effect's Name, not the key it is found by.
  gum.EffectList[1] = "sweet";
  AddEffect(DB(), "sweet", 3).Name = "Sweet";
  TMiscItemDef& coin = AddMiscItem(DB(), "Coin", mtLuxury, {});
  TMiscItemDef& pill = AddMiscItem(DB(), "Pill", mtMedicine, {iuHealing});
  pill.UseOnSelf = true;
  ASSERT_TRUE(Stock().AddItem(itMiscItem, &gum, 1));
  ASSERT_TRUE(Stock().AddItem(itMiscItem, &coin, 1));
  ASSERT_TRUE(Stock().AddItem(itMiscItem, &pill, 1));
  Open();
  const std::pair<int, const char*> cases[] = {{0, "Sweet [3 turns]"}, {1, "Can be sold for profit"}, {2, "No Special Effect"}};
  for (const auto& [k, line] : cases) {
    Click(form.im[static_cast<size_t>(k)]);
    // The list is looked up again after every click, so the test doesn't depend on the frame
    // surviving a change of selection.
    auto* effects = form.frame->findChild<QListWidget*>("lb_effect");
    ASSERT_NE(effects, nullptr);
    ASSERT_EQ(effects->count(), 1) << line;
    EXPECT_EQ(effects->item(0)->text(), line);
  }
}

TEST_F(UberShopFormTest, MiscItemsByFiveWeightAndTheStockThatRunsDown) {
  TheShop().Category = shMisc;
  LinkContainer();
  ASSERT_TRUE(Stock().AddItem(itMiscItem, &gum, 8));
  Player().fMaxCarry = 15;  // free 15 tenths; a gum weighs 4
  Open();
  EXPECT_EQ(form.lbl_price->text(), "10 $");
  // Five gums weigh 20 against 15 free, so the whole purchase is refused, although three of them,
  // weighing 12, would fit. Nothing leaves the stock.
  Click(form.bt_ammo);
  EXPECT_EQ(messages, std::vector<std::string>{"This item is too heavy for you!"});
  EXPECT_EQ(Stock().List[0].Quantity, 8);
  Click(form.bt_buy);
  EXPECT_EQ(Carrying(&gum), 1);
  EXPECT_EQ(Stock().List[0].Quantity, 7);

  Player().fMaxCarry = 1000;
  Click(form.bt_ammo);
  EXPECT_EQ(Carrying(&gum), 6);
  EXPECT_EQ(Stock().List[0].Quantity, 2);
  EXPECT_EQ(LastLog(), "- Item Bought: 5x Gum");
  Click(form.bt_ammo);
  EXPECT_EQ(Carrying(&gum), 8) << "five of two left are two";
  EXPECT_EQ(LastLog(), "- Item Bought: 2x Gum");
  EXPECT_TRUE(Stock().List[0].IsEmpty());
  messages.clear();
  // The emptied slot is still the selected entry, so the click reaches the purchase and is
  // answered with the sold-out message.
  Click(form.bt_buy);
  EXPECT_EQ(messages, std::vector<std::string>{kSoldOut});
  // 1 + 5 + 2 gums were paid for; the refused purchases cost nothing.
  EXPECT_EQ(Player().Money, 1000 - 10 * 8);

  Player().Money = 9;
  // Restocked so that the lack of money, 9 against a price of 10, decides and not the empty slot.
  ASSERT_TRUE(Stock().AddItem(itMiscItem, &gum, 8));
  messages.clear();
  Click(form.bt_buy);
  EXPECT_EQ(messages, std::vector<std::string>{"You do not have enough money!"});
}

TEST_F(UberShopFormTest, ShopWithoutEntriesShowsNoSelection) {
  // Loose ammunition is stock but gets no entry in the strip, so the shop looks empty.
  ASSERT_TRUE(Stock().AddItem(amGun, 100));
  Open();
  EXPECT_TRUE(form.lst.empty());
  EXPECT_EQ(form.frame, nullptr);
  EXPECT_FALSE(form.bt_buy->isEnabled());
  EXPECT_FALSE(form.bt_ammo->isEnabled());
  for (TImage32* picture : form.im) EXPECT_FALSE(picture->isVisibleTo(&form));
  Click(form.bt_exit);
  EXPECT_FALSE(form.isVisible());

  // The borderless window follows a drag of its banner.
  Open();
  const QPoint from = form.pos();
  QTest::mousePress(form.Image3211, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseMove(form.Image3211, QPoint(30, 25));
  QTest::mouseRelease(form.Image3211, Qt::LeftButton, {}, QPoint(30, 25));
  // A move after the release must not shift the window further. The offset stays at (30, 25) -
  // (10, 10) = (20, 15).
  QTest::mouseMove(form.Image3211, QPoint(50, 50));
  EXPECT_EQ(form.pos() - from, QPoint(20, 15));
  form.close();

  ASSERT_TRUE(Stock().AddItem(itArmor, &vest, 1));
  // The vest would make one entry, so an empty strip can come from the inactive game alone.
  window.GameActive = false;
  Open();
  EXPECT_TRUE(form.lst.empty()) << "no game, no strip";
}

}  // namespace
