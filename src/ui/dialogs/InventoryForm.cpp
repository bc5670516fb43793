/*
 * Shows what the player wears, wields and carries, and turns clicks and menu entries into actions
 * on the player. Refresh rebuilds the display from the player's inventory, and each list row keeps
 * the inventory slot it stands for, which the handlers read back to find the item. Handlers get
 * the player through PlayerInGame and do nothing when it returns null. Actions change the player
 * or issue an order through the game window, then call Refresh, since slots and worn items may
 * have changed.
 */
#include "ui/dialogs/InventoryForm.h"

#include <QCursor>
#include <QMouseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

#include "content/DisplayTexts.h"
#include "platform/Image32.h"
#include "platform/QtText.h"
#include "ui/dialogs/CloseKeys.h"
#include "ui/dialogs/ItemList.h"
#include "ui/game/DisplayEngine.h"
#include "ui/game/MainWindow.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"

namespace {

TImage32* Picture(QWidget* parent, const char* name) {
  auto* picture = new TImage32(parent);
  picture->setObjectName(name);
  picture->setFixedSize(kTileSize, kTileSize);
  picture->ScaleMode = smOptimal;
  picture->Background = 0x00000000;
  return picture;
}

// A misc item without a definition leaves the switch and gets the general name of its category, as
// do weapons and whatever else has no case here.
QString TypeText(const TInventorySlot& slot) {
  switch (slot.Category) {
    case itArmor:
      return "Armors";
    case itAmmo:
      return "Ammunitions";
    case itMiscItem:
      if (const TMiscItemDef* item = slot.Item()) return ToQString(MiscItemTypeToString(item->ItemType));
      break;
    default:
      break;
  }
  return ToQString(ItemTypeToString(slot.Category));
}

bool HasAnEffect(const TMiscItemDef& item) {
  // One entry other than kNone is enough, wherever it stands in the list. OpenItemMenu uses the
  // answer to decide whether an item can be used or put on the action bar.
  for (const auto& id : item.EffectList)
    if (id != kNone) return true;
  return false;
}

}  // namespace

// Builds the controls and menus only; the labels hold placeholder texts until showEvent calls
// Refresh.
TInventoryForm::TInventoryForm(TDisplayForm* form) : QWidget(form, Qt::Window), fForm(form) {
  setWindowTitle("Inventory");
  setMinimumSize(130, 300);
  resize(560, 420);
  setAutoFillBackground(true);
  QPalette cream = palette();
  cream.setColor(QPalette::Window, QColor(255, 251, 240));
  setPalette(cream);

  auto* left = new QWidget(this);
  auto* grid = new QGridLayout(left);
  struct TArmorPicture {
    TImage32** picture;
    const char* name;
    const char* caption;
  };
  // Holds the addresses of the member pointers, so the loop below can create each picture and
  // store it in its member. The object names matter too: RemoveClick matches them to body parts.
  const TArmorPicture armor[] = {{&im_head, "im_head", "Head "},
                                 {&im_arms, "im_arms", "Arms"},
                                 {&im_body, "im_body", "Body"},
                                 {&im_legs, "im_legs", "Legs"}};
  int row = 0;
  for (const TArmorPicture& a : armor) {
    grid->addWidget(new QLabel(a.caption, left), row, 0);
    *a.picture = Picture(left, a.name);
    (*a.picture)->setContextMenuPolicy(Qt::CustomContextMenu);
    // Copied into a local so the lambda keeps the picture's own pointer; the armor array is gone
    // once the constructor returns.
    TImage32* picture = *a.picture;
    connect(picture, &QWidget::customContextMenuRequested, this,
            [this, picture](const QPoint& pos) { ShowArmorMenu(picture, pos); });
    grid->addWidget(picture, row + 1, 0);
    // Caption and picture take a row each, so the four armor parts fill rows 0 to 7, the weapon
    // block rows 8 to 12, and the stretch goes to the empty row 13.
    row += 2;
  }
  grid->addWidget(new QLabel("Current Weapon", left), row++, 0);
  lbl_weapon = new QLabel("Bare Hands", left);
  lbl_weapon->setObjectName("lbl_weapon");
  grid->addWidget(lbl_weapon, row++, 0);
  im_current = Picture(left, "im_current");
  grid->addWidget(im_current, row++, 0);
  lbl_range = new QLabel("Melee", left);
  lbl_range->setObjectName("lbl_range");
  grid->addWidget(lbl_range, row++, 0);
  lbl_dt = new QLabel("Melee", left);
  lbl_dt->setObjectName("lbl_dt");
  grid->addWidget(lbl_dt, row++, 0);
  grid->setRowStretch(row, 1);
  // A right click on the weapon opens the game window's weapon menu, as on the HUD.
  for (QWidget* w : {static_cast<QWidget*>(lbl_weapon), static_cast<QWidget*>(im_current)}) w->installEventFilter(this);

  auto* right = new QWidget(this);
  auto* column = new QVBoxLayout(right);
  list_item = new TItemRows({"Item", "Quantity", "Weight", "Type"}, right);
  list_item->setObjectName("list_item");
  list_item->setContextMenuPolicy(Qt::CustomContextMenu);
  column->addWidget(list_item, 3);
  lb_prop = new QListWidget(right);
  lb_prop->setObjectName("lb_prop");
  column->addWidget(lb_prop, 1);
  Image321 = Picture(right, "Image321");
  column->addWidget(Image321, 0, Qt::AlignRight | Qt::AlignBottom);
  Image321->hide();

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(left);
  layout->addWidget(right, 1);

  connect(list_item, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* r) { RowClicked(r); });
  connect(list_item, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* r) { RowDoubleClicked(r); });
  connect(list_item, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { OpenItemMenu(list_item->viewport()->mapToGlobal(pos)); });

  pm_item = new QMenu(this);
  pm_item->setObjectName("pm_item");
  UseItem1 = pm_item->addAction("Use Item", this, &TInventoryForm::UseItemClick);
  Reload1 = pm_item->addAction("Reload", this, &TInventoryForm::ReloadClick);
  EquipItem1 = pm_item->addAction("Equip Item", this, &TInventoryForm::EquipItemClick);
  WeaponInfo1 = pm_item->addAction("Weapon Info", this, &TInventoryForm::WeaponInfoClick);
  pm_item->addSeparator();
  QMenu* bar = pm_item->addMenu("Copy to Action Bar");
  CopytoActionBar1 = bar->menuAction();
  // The captions count from 1 but the handler gets the index from 0: "Slot 1" calls
  // CopyToActionBarClick(0).
  for (int i = 0; i < 5; ++i)
    Slot[static_cast<size_t>(i)] =
        bar->addAction(QString("Slot %1").arg(i + 1), this, [this, i] { CopyToActionBarClick(i); });
  pm_item->addSeparator();
  DropItem1 = pm_item->addAction("Drop Item", this, &TInventoryForm::DropItemClick);

  pm_armor = new QMenu(this);
  pm_armor->setObjectName("pm_armor");
  Remove1 = pm_armor->addAction("Remove", this, &TInventoryForm::RemoveClick);
  CloseOnKeys(this, 'i');
}

// The common guard: a result that is not null means a running game, an existing WorldMap and a
// player with an inventory, so callers use those without testing again.
TCitizen* TInventoryForm::PlayerInGame() const {
  if (!fForm->GameActive || !fForm->WorldMap) return nullptr;
  TCitizen* player = Deref(fForm->Player);
  return player && player->Inventory ? player : nullptr;
}

bool TInventoryForm::eventFilter(QObject* watched, QEvent* event) {
  // The event type is tested before the cast, since only a mouse event may be read as QMouseEvent.
  // Returning true stops the click here; without a weapon menu the event goes on as usual.
  if ((watched == lbl_weapon || watched == im_current) && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && fForm->pop_weapons) {
    fForm->pop_weapons->popup(QCursor::pos());
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TInventoryForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Refresh();
}

// Safe to call at any time: with no player in game it returns before touching the list, so the
// last contents stay.
void TInventoryForm::Refresh() {
  TCitizen* player = PlayerInGame();
  if (!player) return;
  const TInventory& inv = *player->Inventory;
  list_item->clear();
  for (size_t i = 0; i < inv.List.size(); ++i) {
    const TInventorySlot& slot = inv.List[i];
    // Empty slots get no row, so row and slot numbers can differ: with slots 0 and 2 filled and 1
    // empty, the second row stands for slot 2. That is why the slot is stored with the row.
    if (slot.IsEmpty()) continue;
    list_item->AddRow({ToQString(SlotCaption(slot, false)), QString::number(slot.Quantity),
                       ToQString(WeightText(SlotWeight(slot))), TypeText(slot)},
                      static_cast<int>(i));
  }

  if (const TWeapon* weapon = player->GetWeapon()) {
    lbl_weapon->setText(ToQString(weapon->Name.str()));
    // A SpriteID of -1 means the weapon has no picture.
    if (weapon->SpriteID != -1) {
      ShowItemSprite(im_current, *fForm, weapon->SpriteID);
      // A range of 1 or less reads "Melee"; a range of 8 reads "Range 8".
      lbl_range->setText(weapon->Range > 1 ? QString("Range %1").arg(weapon->Range) : QString("Melee"));
    } else {
      im_current->hide();
    }
    lbl_dt->setText(ToQString(DamageTypeToString(weapon->DamageType)));
  }

  const std::pair<TImage32*, TBodyPart> parts[] = {{im_head, bpHead}, {im_arms, bpArm}, {im_body, bpBody}, {im_legs, bpLeg}};
  for (const auto& [picture, part] : parts) {
    picture->setToolTip("None");
    // A player without a body is shown as wearing nothing.
    const TArmor* armor = player->MyBody ? player->MyBody->GetArmor(part) : nullptr;
    if (armor) {
      ShowItemSprite(picture, *fForm, armor->SpriteID);
      picture->setToolTip(ToQString(armor->Name.str()));
    } else {
      picture->hide();
    }
  }

  // The carrying limit is kept in tenths of a kilogram, so a fMaxCarry of 450 is shown as 45 kg.
  list_item->headerItem()->setText(0, ToQString(std::string("Items [")
                                                    .append(WeightText(inv.GetRealWeight()))
                                                    .append("/")
                                                    .append(std::to_string(player->fMaxCarry / 10))
                                                    .append(" kg]")));
  list_item->FitColumns();
}

// The details and picture are cleared first, so a row whose slot is no longer valid leaves them
// empty instead of showing the item clicked before.
void TInventoryForm::RowClicked(QTreeWidgetItem* row) {
  lb_prop->clear();
  Image321->hide();
  TCitizen* player = PlayerInGame();
  const int slot = TItemRows::RowSlot(row);
  // The inventory can have become shorter since the rows were made, so the stored slot is checked
  // against the list as it is now.
  if (!player || slot < 0 || slot >= static_cast<int>(player->Inventory->List.size())) return;
  const TInventorySlot& item = player->Inventory->List[static_cast<size_t>(slot)];
  ShowLines(lb_prop, SlotDetailLines(item, fForm->WorldMap->DB.get()));
  if (item.Category == itWeapon || item.Category == itArmor || item.Category == itMiscItem)
    ShowItemSprite(Image321, *fForm, SlotSprite(item));
}

// Turns every entry on, then switches off what the category cannot do; the actions are reused
// between openings, so without that reset an entry disabled for armor would stay disabled for a
// weapon. "Drop Item" stays on for any valid slot.
void TInventoryForm::OpenItemMenu(const QPoint& globalPos) {
  TCitizen* player = PlayerInGame();
  const int slot = list_item->SelectedSlot();
  const std::array<QAction*, 6> entries{UseItem1, Reload1, EquipItem1, WeaponInfo1, CopytoActionBar1, DropItem1};
  if (!player || slot < 0 || slot >= static_cast<int>(player->Inventory->List.size())) {
    for (QAction* a : entries) a->setEnabled(false);
    WeaponInfo1->setText("No Detailed Info");
  } else {
    for (QAction* a : entries) a->setEnabled(true);
    const TInventorySlot& item = player->Inventory->List[static_cast<size_t>(slot)];
    switch (item.Category) {
      case itWeapon:
        UseItem1->setEnabled(false);
        CopytoActionBar1->setEnabled(false);
        WeaponInfo1->setText("Weapon Info");
        break;
      case itArmor:
        UseItem1->setEnabled(false);
        Reload1->setEnabled(false);
        CopytoActionBar1->setEnabled(false);
        WeaponInfo1->setText("Armor Info");
        break;
      case itAmmo:
      case itMiscItem: {
        const TMiscItemDef* misc = item.Item();
        // Decides both "Use Item" and "Copy to Action Bar"; an item without a definition gets
        // neither.
        const bool usable = misc && HasAnEffect(*misc);
        UseItem1->setEnabled(usable);
        CopytoActionBar1->setEnabled(usable);
        Reload1->setEnabled(false);
        EquipItem1->setEnabled(false);
        WeaponInfo1->setEnabled(false);
        WeaponInfo1->setText("No Detailed Info");
        break;
      }
      default:
        break;
    }
  }
  // popup returns at once, so the chosen entry's handler runs later and asks the list for the
  // selected slot again.
  pm_item->popup(globalPos);
}

// Using an item goes through the game window's order: action and slot have to be filled in before
// ExecuteOrders runs them. The list is rebuilt afterwards because the item may be used up.
void TInventoryForm::Use(int slot) {
  if (!PlayerInGame()) return;
  fForm->PlayerOrder.Action = paUseItem;
  fForm->PlayerOrder.Slot = slot;
  fForm->ExecuteOrders();
  Refresh();
  fForm->RefreshUI();
}

void TInventoryForm::Equip(int slot) {
  TCitizen* player = PlayerInGame();
  if (!player) return;
  static_cast<void>(player->EquipItem(slot));
  // A weapon without aimed shots sets the aim back to the body, so a target part chosen for the
  // previous weapon does not carry over.
  if (const TWeapon* weapon = player->GetWeapon(); weapon && !weapon->AimShot) fForm->AimAt = bpBody;
  fForm->RefreshUI();
  Refresh();
}

void TInventoryForm::UseItemClick() {
  if (const int slot = list_item->SelectedSlot(); slot >= 0) Use(slot);
}

// The reload is done on the player directly, then an idle order is executed. That order follows
// whatever ReloadWeapon returned.
void TInventoryForm::ReloadClick() {
  TCitizen* player = PlayerInGame();
  const int slot = list_item->SelectedSlot();
  if (!player || slot < 0) return;
  static_cast<void>(player->ReloadWeapon(slot));
  fForm->PlayerOrder.Action = paIdle;
  fForm->ExecuteOrders();
  fForm->RefreshUI();
  Refresh();
}

void TInventoryForm::EquipItemClick() {
  if (const int slot = list_item->SelectedSlot(); slot >= 0) Equip(slot);
}

void TInventoryForm::WeaponInfoClick() {
  TCitizen* player = PlayerInGame();
  const int slot = list_item->SelectedSlot();
  if (!player || slot < 0 || slot >= static_cast<int>(player->Inventory->List.size())) return;
  ShowItemSheet(*fForm, player->Inventory->List[static_cast<size_t>(slot)]);
}

// The shortcut stores the slot number, not the item itself. It is set even when no picture can be
// shown; the checks below only guard the button, the display engine and the sprite's index in
// BitItemList.
void TInventoryForm::CopyToActionBarClick(int index) {
  TCitizen* player = PlayerInGame();
  const int slot = list_item->SelectedSlot();
  if (!player || slot < 0 || slot >= static_cast<int>(player->Inventory->List.size())) return;
  fForm->UIShortcuts[static_cast<size_t>(index)] = slot;
  TImage32* button = fForm->ib_sc[static_cast<size_t>(index)];
  const int sprite = SlotSprite(player->Inventory->List[static_cast<size_t>(slot)]);
  const TDisplayEngine* engine = fForm->zDisplay.get();
  if (button && engine && sprite >= 0 && sprite < static_cast<int>(engine->BitItemList.size())) {
    button->Bitmap = engine->BitItemList[static_cast<size_t>(sprite)];
    button->Changed();
  }
}

void TInventoryForm::DropItemClick() {
  TCitizen* player = PlayerInGame();
  const int slot = list_item->SelectedSlot();
  if (!player || slot < 0) return;
  // Has to come before Delete, while the slot number still refers to the item being dropped.
  player->UnequipItem(slot);
  static_cast<void>(player->Inventory->Delete(slot));
  fForm->RefreshUI();
  Refresh();
}

void TInventoryForm::RowDoubleClicked(QTreeWidgetItem* row) {
  TCitizen* player = PlayerInGame();
  // The slot is taken from the row first: Use and Equip rebuild the list, which deletes the row,
  // so it must not be read after them.
  const int slot = TItemRows::RowSlot(row);
  if (!player || slot < 0 || slot >= static_cast<int>(player->Inventory->List.size())) return;
  switch (player->Inventory->List[static_cast<size_t>(slot)].Category) {
    case itWeapon:
    case itArmor:
      Equip(slot);
      break;
    case itMiscItem:
      Use(slot);
      break;
    // Ammunition and other categories do nothing on a double click.
    default:
      break;
  }
  fForm->RefreshUI();
}

void TInventoryForm::ShowArmorMenu(TImage32* picture, const QPoint& pos) {
  // Remembers which picture was clicked, since all four share one menu and RemoveClick is not told
  // where it was opened.
  WhoCalledMe = picture->objectName().toStdString();
  pm_armor->popup(picture->mapToGlobal(pos));
}

void TInventoryForm::RemoveClick() {
  TCitizen* player = PlayerInGame();
  if (!player) return;
  const std::pair<const char*, TBodyPart> names[] = {
      {"im_head", bpHead}, {"im_arms", bpArm}, {"im_body", bpBody}, {"im_legs", bpLeg}};
  for (const auto& [name, part] : names) {
    if (WhoCalledMe != name || !player->MyBody) continue;
    // The names differ, so at most one part matches and loses its armor; a part that is already
    // bare is left alone.
    if (const TArmor* armor = player->MyBody->GetArmor(part)) player->MyBody->RemoveArmor(armor);
  }
  Refresh();
}

