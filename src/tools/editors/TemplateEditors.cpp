// The NPC template, zone template and furniture editors.
#include "tools/editors/TemplateEditors.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include "content/DisplayTexts.h"
#include "content/RecordFiles.h"
#include "world/creatures/BodyFiles.h"
#include "world/factions/FactionFiles.h"

namespace fs = std::filesystem;

namespace {

// Fills the record kind that each constructor below hands to its base. The record type is named
// explicitly in the call, so the compiler rejects a loader or saver written for another record.
// SkipIndex is set for all three kinds.
template <typename R>
TRecordKind<R> TextKind(std::string_view folder, bool (*load)(const fs::path&, R&, std::string&),
                        bool (*save)(const R&, std::string_view)) {
  TRecordKind<R> kind;
  kind.Folder = folder;
  kind.SkipIndex = true;
  kind.Load = load;
  kind.Save = save;
  return kind;
}

// A label's position is the index of its number in Statistics: row 2, Perception, shows and writes
// Statistics[2]. Reordering the labels would rename stored numbers without moving them.
// WholeNumber's message uses the same labels.
const std::vector<std::string> kStatRows = {"Strength", "Agility", "Perception", "Endurance", "Charisma"};
const std::vector<std::string> kSkillRows = {"Melee Combat", "Lockpick", "Stealth", "Medic",        "Trading",
                                             "Handgun",      "Shotgun",  "Rifle",   "Heavy Weapons"};

// Selects exactly the list's entries that name one of `sprites`.
void SelectSprites(QListWidget* list, const std::vector<std::string>& sprites) {
  // setSelected only adds to a multiple selection, so the rows of the record shown before must be
  // cleared first. A sprite the list does not hold selects nothing, which is why the callers run
  // this inside TKeptSelection::Show and write the stored names back while the selection is
  // unchanged.
  list->clearSelection();
  for (int row = 0; row < list->count(); ++row)
    for (const std::string& sprite : sprites)
      if (FromQString(list->item(row)->text()) == sprite) list->item(row)->setSelected(true);
}

// The selected entries in list order, not in the order they were clicked.
std::vector<std::string> SelectedSprites(const QListWidget* list) {
  // Stored order and repeats are lost here: with rows a, b, c, a record holding c, a, c comes back
  // as a, c. Callers therefore ask Keeps() first and use this only once the selection has been
  // changed.
  std::vector<std::string> sprites;
  for (int row = 0; row < list->count(); ++row)
    if (list->item(row)->isSelected()) sprites.push_back(FromQString(list->item(row)->text()));
  return sprites;
}

// Where an inventory row keeps the short cut its template held.
constexpr int kStoredShortCut = Qt::UserRole;

// A grid cell that must hold a whole number; False with `error` naming the row when it does not.
bool WholeNumber(const TValueGrid* grid, int row, const std::string& rowName, int16_t& value, std::string& error) {
  // `value` is assigned only when the cell parses, so a failure leaves it as the caller had it.
  const std::optional<std::int64_t> number = grid->Number(row);
  if (!number) {
    error = rowName + " is not a whole number: \"" + FromQString(grid->Value(row)) + "\"; nothing was written.";
    return false;
  }
  value = static_cast<int16_t>(*number);
  return true;
}

}  // namespace

// ---------------------------------------------------------------- NPC templates

TNpcEditForm::TNpcEditForm(QWidget* parent)
    : TRecordEditor(TextKind<TNPCDef>(kNpcFolder, LoadNpcDefFromFile, SaveNpcDefToFile), "NPC Template Editor",
                    " NPC Templates", lsDropDown, "list_npc", "bt_reload", "Reload Data", "bt_addnew", parent) {
  auto* grid = new QGridLayout(fBody);
  auto* form = new QFormLayout;
  grid->addLayout(form, 0, 0);
  ed_name = NewEdit("ed_name", fBody);
  cb_sex = NewCombo("cb_sex", fBody);
  // The entry index is the stored number: choosing Male writes 1. The order of these texts is
  // therefore part of the file's meaning.
  FillCombo(cb_sex, {"Female", "Male", "Any"});
  cb_sex->setCurrentIndex(2);
  cb_body = NewCombo("cb_body", fBody);
  cb_job = NewCombo("cb_job", fBody);
  cb_faction = NewCombo("cb_faction", fBody);
  // Show searches the combo that Bind remembers, so binding must come before the first record is
  // shown.
  fKeptFaction.Bind(cb_faction);
  fKeptBody.Bind(cb_body);
  ck_notingame = NewCheck("ck_notingame", "Should not be used by the city generator", fBody);
  ck_playable = NewCheck("ck_playable", "Can be used as a playable class", fBody);
  val_stats = new TValueGrid("val_stats", "Statistics", "Value", fBody);
  val_stats->SetRows(kStatRows, "10");
  val_skill = new TValueGrid("val_skill", "Skill", "Value", fBody);
  val_skill->SetRows(kSkillRows, "0");
  list_sprite = NewList("list_sprite", true, fBody);
  fKeptSprites.Bind(list_sprite);
  image_view = NewSpriteImage("image_view", 48, fBody);
  lv_inventory = new TReportList("lv_inventory", {"Item", "Quantity", "AmmoType", "ItemKind"}, fBody);
  // The hidden columns carry the ammo type and item kind as numbers. EditorToNPC reads them back
  // by position, so rows must always be written as name, quantity, ammo type, kind.
  lv_inventory->setColumnHidden(2, true);
  lv_inventory->setColumnHidden(3, true);
  cb_invitem = NewCombo("cb_invitem", fBody);
  sp_invquant = new TSpinEdit("sp_invquant", 0, 10000, 0, fBody);
  auto* bt_addinv = NewButton("bt_addinv", "Add / Modify Inventory", fBody);
  auto* bt_invclear = NewButton("bt_invclear", "Clear Inventory", fBody);
  auto* bt_invdelete = NewButton("bt_invdelete", "Delete Selected", fBody);
  form->addRow("Description  :", ed_name);
  form->addRow("Sex :", cb_sex);
  form->addRow("Body Type:", cb_body);
  form->addRow("Job :", cb_job);
  form->addRow("Faction :", cb_faction);
  form->addRow(ck_notingame);
  form->addRow(ck_playable);
  form->addRow(val_stats);
  form->addRow(val_skill);
  auto* right = new QFormLayout;
  grid->addLayout(right, 0, 1);
  right->addRow("Sprite(s)", list_sprite);
  right->addRow("", image_view);
  right->addRow("Default Inventory", lv_inventory);
  right->addRow(cb_invitem);
  right->addRow("Quantity", sp_invquant);
  right->addRow(bt_addinv);
  right->addRow(bt_invclear);
  right->addRow(bt_invdelete);
  grid->addWidget(NewApplyButton("bt_apply", "Apply Changes", true), 1, 0, 1, 2);

  // itemClicked answers the mouse, not selections made in code, so NpcToEditor can select sprites
  // without changing the image.
  connect(list_sprite, &QListWidget::itemClicked, this, [this] {
    if (list_sprite->currentItem()) ShowSprite(image_view, pgfx, FromQString(list_sprite->currentItem()->text()));
  });
  // Clicking a row brings its item and its quantity (column 1) back into the input controls, ready
  // to be altered and written again with the Add / Modify button.
  connect(lv_inventory, &QTreeWidget::itemClicked, this,
          [this] { (void)lv_inventory->ShowSelected(cb_invitem, {{sp_invquant, 1}}); });
  connect(bt_addinv, &QPushButton::clicked, this, [this] { AddInventoryRow(); });
  connect(bt_invclear, &QPushButton::clicked, this, [this] { lv_inventory->ClearRows(); });
  connect(bt_invdelete, &QPushButton::clicked, this, [this] { lv_inventory->RemoveRow(lv_inventory->SelectedRow()); });
}

// Must run before FillLists, which reads pgfx to list the sprites. The job texts start at job 0,
// so a combo index and a TJobType value are the same number; NpcToEditor and EditorToNPC both rely
// on that.
void TNpcEditForm::BuildFolders() {
  pgfx = SpriteFolder("sprites");
  FillCombo(cb_job, EnumTexts<TJobType>(0, 16, JobTypeToString));
}

// Bodies and factions are offered by the IDs found in their folders. An NPC may name one that is
// not among them; fKeptBody and fKeptFaction then preserve the stored name.
void TNpcEditForm::FillLists() {
  FillCombo(cb_body, ListIDs(DataFolder(kBodyFolder), false, ".inf"), true);
  FillList(list_sprite, SpriteLines(pgfx));
  FillCombo(cb_faction, ListIDs(DataFolder(kFactionFolder), false), true);
}

// Rebuilds the inventory choices along with the records. ItemList and cb_invitem run in parallel,
// entry for entry, because AddInventoryRow uses the combo's index directly as an index into
// ItemList. Anything that sorts or filters one must do the same to the other.
void TNpcEditForm::DoReload() {
  TRecordEditor::DoReload();
  // Without this each reload would append a second copy of every item.
  ItemList.clear();
  // Money and ammo have no folder of their own in the list below, so they are entered by hand,
  // with their display text as short cut. The ammo loop counts from amGun through amBattery
  // inclusive and so needs the values in that range to be contiguous.
  ItemList.push_back({itMoney, amNone, "Money", 0});
  for (int ammo = amGun; ammo <= amBattery; ++ammo)
    ItemList.push_back({itAmmo, static_cast<TAmmoType>(ammo), AmmoTypeToString(static_cast<TAmmoType>(ammo)), 0});
  const std::pair<TItemType, std::string_view> folders[] = {
      {itWeapon, kWeaponFolder}, {itArmor, kArmorFolder}, {itMiscItem, kMiscItemFolder}};
  for (const auto& [kind, folder] : folders)
    for (const std::string& id : ListIDs(DataFolder(folder), true)) ItemList.push_back({kind, amNone, id, 0});
  std::vector<std::string> picks;
  for (const TInventDefItem& item : ItemList) picks.push_back(item.ShortCut);
  FillCombo(cb_invitem, picks);
}

// The starting statistics and skills equal the grid defaults set in the constructor, 10 and 0. If
// no body is called "Human" or no faction "civilian", the combos cannot select them, but the names
// are still written until another entry is chosen.
TNPCDef TNpcEditForm::NewRecord(const std::string& id) {
  TNPCDef npc;
  npc.Name = id;
  npc.ID = id;
  npc.Job = jtUnemployed;
  npc.sex = 0;
  npc.BodyType = "Human";
  npc.FactionID = "civilian";
  npc.Statistics.fill(10);
  npc.Skills.fill(0);
  return npc;
}

void TNpcEditForm::NpcToEditor(const TNPCDef& npc) {
  ed_name->setText(ToQString(npc.Name));
  // A job or sex outside the combo clears the selection, and EditorToNPC takes an index of -1 as
  // the sign to keep the stored value. For example, a sex of 7 with three entries gives -1, and 7
  // is written back.
  cb_job->setCurrentIndex(npc.Job >= 0 && npc.Job < cb_job->count() ? npc.Job : -1);
  cb_sex->setCurrentIndex(npc.sex < cb_sex->count() ? npc.sex : -1);
  ck_playable->setChecked(npc.PlayerClass);
  ck_notingame->setChecked(npc.DoNotUse);
  fKeptFaction.Show(npc.FactionID);
  fKeptBody.Show(npc.BodyType);
  for (int k = 0; k < 5; ++k) val_stats->SetValue(k, QString::number(npc.Statistics[static_cast<std::size_t>(k)]));
  for (int k = 0; k < 8; ++k) val_skill->SetValue(k, QString::number(npc.Skills[static_cast<std::size_t>(k)]));
  // Selecting rows in code raises the same signal as a click and marks the selection as changed.
  // Show clears that mark after the lambda has run, so loading a record does not count as an edit.
  fKeptSprites.Show([&] { SelectSprites(list_sprite, npc.Sprites); });
  lv_inventory->ClearRows();
  for (const TInventDefItem& item : npc.Inventory) {
    // Ammo and money rows are captioned with the same texts that DoReload puts in ItemList, so
    // AddInventoryRow, which looks a row up by that text, can match a row loaded from a file.
    const std::string caption =
        item.ItemKind == itAmmo ? AmmoTypeToString(item.AmmoType) : item.ItemKind == itMoney ? "Money" : item.ShortCut;
    const int row = lv_inventory->AddRow({caption, std::to_string(item.Quantity), std::to_string(item.AmmoType),
                                          std::to_string(item.ItemKind)});
    // The caption of an ammo or money row is its type's text; the short cut the file held is kept beside it.
    lv_inventory->topLevelItem(row)->setData(0, kStoredShortCut, ToQString(item.ShortCut));
  }
}

// Builds the record from the controls, falling back on the stored one where a control shows
// nothing. When it returns false, `npc` has already been reset and partly filled, so the caller
// must not save it.
bool TNpcEditForm::EditorToNPC(TNPCDef& npc, std::string& error) const {
  // The copy has to be taken before the reset on the next line, since `npc` is both the input and
  // the output.
  const TNPCDef stored = npc;
  npc = TNPCDef{};
  npc.Name = FromQString(ed_name->text());
  npc.ID = ShortName();
  // A job or sex that no entry shows (-1 for "Any", a value past the list) stays as it was.
  npc.sex = cb_sex->currentIndex() >= 0 ? static_cast<uint8_t>(cb_sex->currentIndex()) : stored.sex;
  npc.Job = cb_job->currentIndex() >= 0 ? static_cast<TJobType>(cb_job->currentIndex()) : stored.Job;
  npc.FactionID = fKeptFaction.Apply(stored.FactionID, FromQString(cb_faction->currentText()));
  npc.BodyType = fKeptBody.Apply(stored.BodyType, FromQString(cb_body->currentText()));
  npc.PlayerClass = ck_playable->isChecked();
  npc.DoNotUse = ck_notingame->isChecked();
  // The first cell that does not parse ends the conversion, so the error names one row at a time,
  // statistics before skills.
  for (int k = 0; k < 5; ++k)
    if (!WholeNumber(val_stats, k, kStatRows[static_cast<std::size_t>(k)], npc.Statistics[static_cast<std::size_t>(k)],
                     error))
      return false;
  for (int k = 0; k < 8; ++k)
    if (!WholeNumber(val_skill, k, kSkillRows[static_cast<std::size_t>(k)], npc.Skills[static_cast<std::size_t>(k)],
                     error))
      return false;
  npc.Sprites = fKeptSprites.Keeps() ? stored.Sprites : SelectedSprites(list_sprite);
  // Keeps SpriteIDs the same length as Sprites, with -1 in every place; no earlier ID is carried
  // over.
  npc.SpriteIDs.assign(npc.Sprites.size(), -1);
  for (int row = 0; row < lv_inventory->RowCount(); ++row) {
    TInventDefItem item;
    // Only rows loaded from a record carry this data. A row added with the button has none, so the
    // QVariant is invalid and the visible name in column 0 becomes the short cut. A loaded ammo
    // row whose file held an empty short cut keeps it empty instead of gaining its caption.
    const QVariant kept = lv_inventory->topLevelItem(row)->data(0, kStoredShortCut);
    item.ShortCut = kept.isValid() ? FromQString(kept.toString()) : lv_inventory->Cell(row, 0);
    item.Quantity = static_cast<int32_t>(lv_inventory->Number(row, 1));
    item.AmmoType = static_cast<TAmmoType>(lv_inventory->Number(row, 2));
    item.ItemKind = static_cast<TItemType>(lv_inventory->Number(row, 3));
    npc.Inventory.push_back(item);
  }
  return true;
}

// Writes the picked item and quantity into the row found under the item's short cut. With no pick,
// or an index past ItemList, nothing happens. The four cells follow the column order set in the
// constructor, hidden ones included, because EditorToNPC depends on it.
void TNpcEditForm::AddInventoryRow() {
  const int pick = cb_invitem->currentIndex();
  if (pick < 0 || pick >= static_cast<int>(ItemList.size())) return;
  const TInventDefItem& item = ItemList[static_cast<std::size_t>(pick)];
  lv_inventory->SetRow(lv_inventory->RowFor(item.ShortCut), {item.ShortCut, std::to_string(sp_invquant->Value()), std::to_string(item.AmmoType),
                             std::to_string(item.ItemKind)});
}

// ---------------------------------------------------------------- zone templates

TZoneEditForm::TZoneEditForm(QWidget* parent)
    : TRecordEditor(TextKind<TZoneDef>(kZoneFolder, LoadZoneDefFromFile, SaveZoneDefToFile), "Zone Editor",
                    " Zone List ", lsDropDown, "list_zone", "bt_reload", "Reload List", "bt_addnew", parent) {
  auto* form = new QFormLayout(fBody);
  ed_name = NewEdit("ed_name", fBody);
  cb_type = NewCombo("cb_type", fBody);
  ck_inside = NewCheck("ck_inside", "Indoor Location", fBody);
  ck_private = NewCheck("ck_private", "Private Location", fBody);
  cb_sign = NewCombo("cb_sign", fBody);
  // Lets EditorToZone tell a sign the author picked from a stored one that the combo could not
  // show.
  fKeptSign.Bind(cb_sign);
  cb_sign->setToolTip("activator used as an external distinctive sign to identify the building from outside");
  lv_furni = new TReportList("lv_furni", {"Name", "Min Count", "Max Count"}, fBody);
  cb_furni = NewCombo("cb_furni", fBody);
  sp_min = new TSpinEdit("sp_min", 0, 50, 0, fBody);
  sp_max = new TSpinEdit("sp_max", 0, 50, 0, fBody);
  auto* bt_addfurni = NewButton("bt_addfurni", "Add / Modify Furniture", fBody);
  form->addRow("Name : ", ed_name);
  form->addRow("Type :", cb_type);
  form->addRow(ck_inside);
  form->addRow(ck_private);
  form->addRow("Sign :", cb_sign);
  form->addRow("Furnitures", lv_furni);
  form->addRow(cb_furni);
  form->addRow(sp_min, sp_max);
  form->addRow(bt_addfurni);
  form->addRow(NewApplyButton("bt_apply", "Apply Changes", false));

  lv_furni->AddMenuAction("Delete Selected", false, [this] { lv_furni->RemoveRow(lv_furni->SelectedRow()); });
  connect(lv_furni, &QTreeWidget::itemClicked, this,
          [this] { (void)lv_furni->ShowSelected(cb_furni, {{sp_min, 1}, {sp_max, 2}}); });
  // Rows are looked up by furniture ID, so the ID in column 0 acts as the key. The two counts are
  // taken as entered; no check compares the minimum with the maximum.
  connect(bt_addfurni, &QPushButton::clicked, this, [this] {
    if (cb_furni->currentIndex() < 0) return;
    const std::string id = SelectedText(cb_furni);
    lv_furni->SetRow(lv_furni->RowFor(id), {id, std::to_string(sp_min->Value()), std::to_string(sp_max->Value())});
  });
}

// The texts start at kind 0, so the combo index is the zone kind itself, as ZoneToEditor and
// EditorToZone assume.
void TZoneEditForm::FillLists() { FillCombo(cb_type, EnumTexts<TZoneType>(0, 18, ZoneTypeToString)); }

// The furniture names come from the index file in the furniture folder and are read again each
// time the form is shown, so entries added to that index meanwhile appear here.
void TZoneEditForm::showEvent(QShowEvent* event) {
  TRecordEditor::showEvent(event);
  // Spontaneous events come from the window system, for example when a minimised window is
  // restored. Refilling the combos then would disturb a zone that is being edited.
  if (event->spontaneous()) return;
  const fs::path index = DataFolder(kFurnitureFolder) / "load.kep";
  const std::optional<std::vector<std::string>> lines = ReadLines(index);
  // On a failed read the combos keep the entries they had; the author is told and can go on
  // editing the rest.
  if (!lines) {
    Message("Cannot read the furniture index " + index.string());
    return;
  }
  const std::vector<std::string>& furniture = *lines;
  std::vector<std::string> signs = furniture;
  // "(none)" takes index 0 and shifts each furniture up by one. EditorToZone therefore treats only
  // an index of 1 or more as a real sign.
  signs.insert(signs.begin(), "(none)");
  FillCombo(cb_sign, signs);
  FillCombo(cb_furni, furniture);
}

void TZoneEditForm::hideEvent(QHideEvent* event) {
  TRecordEditor::hideEvent(event);
  // The index is written when the form itself is closed or hidden, not when the window system
  // merely minimises it.
  if (!event->spontaneous()) WriteIndex();
}

// A new zone begins as indoor housing; its furniture list stays empty until rows are added.
TZoneDef TZoneEditForm::NewRecord(const std::string& id) {
  TZoneDef zone;
  zone.Name = "New Zone";
  zone.ID = id;
  zone.Indoor = true;
  zone.Kind = ztHousing;
  return zone;
}

void TZoneEditForm::ZoneToEditor(const TZoneDef& zone) {
  ed_name->setText(ToQString(zone.Name));
  ck_inside->setChecked(zone.Indoor);
  // A kind past the list clears the selection, and EditorToZone then writes the stored kind.
  cb_type->setCurrentIndex(zone.Kind < cb_type->count() ? zone.Kind : -1);
  ck_private->setChecked(zone.IsPrivate);
  lv_furni->ClearRows();
  for (const TFurnitureProb& entry : zone.Furnitures)
    lv_furni->AddRow({entry.ID, std::to_string(entry.MinQuant), std::to_string(entry.MaxQuant)});
  // "(none)" is selected first because Show moves the combo only when it finds the stored sign.
  // Otherwise the sign of the zone shown before would stay visible. An empty sign matches no entry
  // either, so it is displayed as "(none)" and still written back as empty.
  cb_sign->setCurrentIndex(FindText(cb_sign, "(none)"));
  fKeptSign.Show(zone.Sign);
  // Clears the input row so that a furniture and counts left from the previous zone are not added
  // to this one by accident.
  cb_furni->setCurrentIndex(-1);
  sp_min->SetValue(0);
  sp_max->SetValue(0);
}

bool TZoneEditForm::EditorToZone(TZoneDef& zone, std::string&) const {
  // Taken before the reset below, because the kind and the sign may have to be restored from it.
  const TZoneDef stored = zone;
  zone = TZoneDef{};
  zone.Name = FromQString(ed_name->text());
  zone.ID = ShortName();
  zone.Indoor = ck_inside->isChecked();
  // No kind selected: -1 (none) or a kind past the list, kept as it was.
  zone.Kind = cb_type->currentIndex() < 0 ? stored.Kind : static_cast<TZoneType>(cb_type->currentIndex());
  zone.IsPrivate = ck_private->isChecked();
  // The grid is the only source for the furniture list: a row deleted there is gone from the
  // record, and the order of the rows becomes the order in the file.
  for (int row = 0; row < lv_furni->RowCount(); ++row)
    zone.Furnitures.push_back({lv_furni->Cell(row, 0), static_cast<uint16_t>(lv_furni->Number(row, 1)),
                               static_cast<uint16_t>(lv_furni->Number(row, 2))});
  // A sign no entry names ("none", a furniture since removed) stays until the author chooses one.
  zone.Sign = fKeptSign.Apply(stored.Sign, cb_sign->currentIndex() >= 1 ? SelectedText(cb_sign) : std::string());
  return true;
}

// ---------------------------------------------------------------- furniture

namespace {

// Category combo index and object kind, both ways.
constexpr TActivatorType kCategoryKinds[] = {atContainer, atClutter, atShop, atWorkItem, atSleep, atFoodDistro, atStair};
// Positions in kCategoryKinds, and equally in the texts of cb_category. Inserting a category means
// changing the table, the texts, these constants and the loop bound in CategoryIndex together.
constexpr int kShopIndex = 2;
constexpr int kWorkIndex = 3;
constexpr int kStairIndex = 6;

// Gives -1 for a kind the table lacks, such as atDummy; callers must test for it before using the
// result as an index.
int CategoryIndex(TActivatorType kind) {
  for (int i = 0; i < 7; ++i)
    if (kCategoryKinds[i] == kind) return i;
  return -1;
}

}  // namespace

TFurnitureForm::TFurnitureForm(QWidget* parent)
    : TRecordEditor(TextKind<TFurniture>(kFurnitureFolder, LoadFurnitureFromFile, SaveFurnitureToFile),
                    "Furniture Editor", " Furniture List ", lsDropDown, "list_furniture", "bt_reload", "Reload List",
                    "bt_addnew", parent) {
  auto* form = new QFormLayout(fBody);
  ed_name = NewEdit("ed_name", fBody);
  ck_block = NewCheck("ck_block", "Block Movement", fBody);
  ck_blockview = NewCheck("ck_blockview", "Block View", fBody);
  ck_destruct = NewCheck("ck_destruct", "Destructible", fBody);
  cb_visible = NewCheck("cb_visible", "Always Visible", fBody);
  sp_health = new TSpinEdit("sp_health", 0, 0, 0, fBody);
  sp_cover = new TSpinEdit("sp_cover", 0, 0, 0, fBody);
  cb_category = NewCombo("cb_category", fBody);
  // The order must match kCategoryKinds, which translates the index: "Furnitures" is entry 1 and
  // stands for atClutter.
  FillCombo(cb_category, {"Container", "Furnitures", "Shop", "Work Item", "Bed", "Food Distribution", "Stairs"});
  cb_category->setCurrentIndex(0);
  cb_subcat = NewCombo("cb_subcat", fBody);
  cb_subcat->setEnabled(false);
  cb_genstore = NewCombo("cb_genstore", fBody);
  FillCombo(cb_genstore, {"All", "Food", "Medicine", "Drugs", "Tech", "Luxury", "Others"});
  cb_genstore->setCurrentIndex(0);
  cb_genstore->setEnabled(false);
  list_sprite = NewList("list_sprite", true, fBody);
  image_view = NewSpriteImage("image_view", 48, fBody);
  fKeptSprites.Bind(list_sprite);
  lst_dessprite = NewList("lst_dessprite", false, fBody);
  fKeptDestroyed.Bind(lst_dessprite);
  Img_dest = NewSpriteImage("Img_dest", 48, fBody);
  form->addRow("Name : ", ed_name);
  form->addRow(ck_block);
  form->addRow(ck_blockview);
  form->addRow(ck_destruct);
  form->addRow(cb_visible);
  form->addRow("Health", sp_health);
  form->addRow("Cover %", sp_cover);
  form->addRow("Category :", cb_category);
  form->addRow("Subtype :", cb_subcat);
  form->addRow("Subtype2 :", cb_genstore);
  form->addRow("Sprite(s)", list_sprite);
  form->addRow("", image_view);
  form->addRow("Sprite when destroyed ", lst_dessprite);
  form->addRow("", Img_dest);
  form->addRow(NewApplyButton("bt_apply", "Apply Changes", false));

  // currentIndexChanged also fires for changes made in code, whereas `activated` below fires only
  // for the user's choice. FurnitureToEditor therefore has to call SubCategoryChanged itself after
  // setting the sub-category.
  connect(cb_category, &QComboBox::currentIndexChanged, this, [this] { CategoryChanged(); });
  connect(cb_subcat, &QComboBox::activated, this, [this] { SubCategoryChanged(); });
  connect(list_sprite, &QListWidget::itemClicked, this, [this] { PreviewSprite(); });
  connect(lst_dessprite, &QListWidget::itemClicked, this, [this] { PreviewDestroyed(); });
}

// Sets pgfx before anything is previewed and offers the same sprites in both lists. Events from
// the window system are passed over, since a refill would drop the selections being edited.
void TFurnitureForm::showEvent(QShowEvent* event) {
  TRecordEditor::showEvent(event);
  if (event->spontaneous()) return;
  pgfx = SpriteFolder("activators");
  const std::vector<std::string> sprites = SpriteLines(pgfx);
  FillList(list_sprite, sprites);
  FillList(lst_dessprite, sprites);
}

void TFurnitureForm::hideEvent(QHideEvent* event) {
  TRecordEditor::hideEvent(event);
  if (!event->spontaneous()) WriteIndex();
}

// Rebuilds the two dependent combos for the chosen category. Both are first emptied or unselected
// and disabled, so each branch only has to enable what it uses. Containers use the filter alone,
// while shops, work items and stairs use the sub-category.
void TFurnitureForm::CategoryChanged() {
  cb_subcat->clear();
  cb_subcat->setEnabled(false);
  cb_genstore->setEnabled(false);
  cb_genstore->setCurrentIndex(-1);
  const int category = cb_category->currentIndex();
  if (category == 0) {
    cb_genstore->setEnabled(true);
    cb_genstore->setCurrentIndex(0);
  } else if (category == kShopIndex) {
    FillCombo(cb_subcat, {"None (don't use)", "Weapon Store", "Misc Store", "Pawn Shop"});
    cb_subcat->setEnabled(true);
  } else if (category == kWorkIndex) {
    FillCombo(cb_subcat, {"Computer", "Laboratory", "Work Bench"});
    cb_subcat->setEnabled(true);
  } else if (category == kStairIndex) {
    FillCombo(cb_subcat, {"Go Up", "Go Down"});
    cb_subcat->setEnabled(true);
  } else {
    // The remaining categories get a single placeholder, left disabled, so that the combo does not
    // look broken or empty.
    FillCombo(cb_subcat, {"N/A"});
  }
  SelectFirst(cb_subcat);
}

// Entry 2 is "Pawn Shop" for a shop and "Work Bench" for a work item, the two sub-categories that
// take a filter. Stairs have only entries 0 and 1, so they never enable it.
void TFurnitureForm::SubCategoryChanged() {
  const bool filter = cb_subcat->currentIndex() == 2;
  cb_genstore->setEnabled(filter);
  cb_genstore->setCurrentIndex(filter ? 0 : -1);
}

// States when the filter combo has a meaning, by the same rule that CategoryChanged and
// SubCategoryChanged use to enable it. Change the three together, or EditorToFurniture will ignore
// a filter the author could set.
bool TFurnitureForm::FilterApplies() const {
  const int category = cb_category->currentIndex();
  const int sub = cb_subcat->currentIndex();
  return category == 0 || ((category == kShopIndex || category == kWorkIndex) && sub == 2);
}

TFurniture TFurnitureForm::NewRecord(const std::string&) {
  TFurniture furniture;
  furniture.Name = "New Furniture";
  furniture.MaxHealth = 100;
  return furniture;
}

// The order matters: the category decides which sub-categories exist, and the sub-category decides
// whether the filter is used. Each must be set before the next, because changing one resets those
// after it.
void TFurnitureForm::FurnitureToEditor(const TFurniture& furniture) {
  ed_name->setText(ToQString(furniture.Name));
  ck_block->setChecked(furniture.Block);
  ck_blockview->setChecked(furniture.BlockView);
  ck_destruct->setChecked(furniture.Destructible);
  sp_health->SetValue(furniture.MaxHealth);
  sp_cover->SetValue(furniture.Cover);
  SetShortName(furniture.ShortName);
  cb_visible->setChecked(furniture.AlwaysVis);
  if (const int category = CategoryIndex(furniture.Category); category >= 0) cb_category->setCurrentIndex(category);
  // Called directly because setCurrentIndex raises no signal when the index stays the same. Going
  // from one shop to another would otherwise leave the previous shop's choices in place.
  CategoryChanged();
  // "All" occupies entry 0, so the entries sit one above the stored number: a stored 0 selects
  // entry 1, "Food", and EditorToFurniture subtracts the 1 again.
  const int genstore = static_cast<int>(furniture.subCatShop2) + 1;
  if (furniture.Category == atShop || furniture.Category == atWorkItem) {
    const int sub = furniture.Category == atShop ? static_cast<int>(furniture.SubCatShop)
                                                 : static_cast<int>(furniture.SubCatWork);
    cb_subcat->setCurrentIndex(sub < cb_subcat->count() ? sub : -1);
    // This resets the filter to "All" or to nothing, so the stored filter can be selected only
    // afterwards.
    SubCategoryChanged();
    if (sub == 2) cb_genstore->setCurrentIndex(genstore >= 0 && genstore < cb_genstore->count() ? genstore : -1);
  } else if (furniture.Category == atStair) {
    cb_subcat->setCurrentIndex(furniture.SubCatStair < cb_subcat->count() ? furniture.SubCatStair : -1);
  } else if (furniture.Category == atContainer) {
    cb_genstore->setCurrentIndex(genstore >= 0 && genstore < cb_genstore->count() ? genstore : -1);
  } else {
    SelectFirst(cb_subcat);
  }
  fKeptSprites.Show([&] { SelectSprites(list_sprite, furniture.Sprites); });
  // Wrapped in Show so that selecting the stored sprite is not taken for an edit. A name missing
  // from the list selects nothing new, and EditorToFurniture still writes it back unless the
  // author picks another.
  fKeptDestroyed.Show([&] {
    if (furniture.DestSprite == kNone) {
      lst_dessprite->clearSelection();
    } else if (const int found = FindText(lst_dessprite, furniture.DestSprite); found >= 0) {
      lst_dessprite->setCurrentRow(found);
    }
  });
  // Selecting rows in code raises no itemClicked, so both previews are requested here.
  PreviewDestroyed();
  PreviewSprite();
}

// Starts from a fresh record and takes from `stored` only what the controls cannot show. What
// counts as not shown depends on whether category and sub-category are still the stored ones.
TFurniture TFurnitureForm::EditorToFurniture(const TFurniture& stored) const {
  TFurniture furniture;
  furniture.Name = FromQString(ed_name->text());
  furniture.Block = ck_block->isChecked();
  furniture.BlockView = ck_blockview->isChecked();
  furniture.Destructible = ck_destruct->isChecked();
  furniture.MaxHealth = static_cast<uint16_t>(sp_health->Value());
  furniture.Cover = static_cast<uint8_t>(sp_cover->Value());
  furniture.AlwaysVis = cb_visible->isChecked();
  const int category = cb_category->currentIndex();
  furniture.Category = category >= 0 ? kCategoryKinds[category] : atDummy;
  const int sub = cb_subcat->currentIndex();
  // One combo serves both fields, so both receive its index; Category tells which of them applies.
  // With nothing selected, -1 becomes 255 in the byte.
  furniture.SubCatWork = static_cast<TWorkItemType>(static_cast<uint8_t>(sub));
  furniture.SubCatShop = static_cast<TShopCategory>(static_cast<uint8_t>(sub));
  // While the kind and sub-kind are the stored ones, what their controls do not show stays as stored (a
  // stair direction of 255, a computer's filter); a changed kind writes them as unused.
  const int storedSub = stored.Category == atShop       ? static_cast<int>(stored.SubCatShop)
                        : stored.Category == atWorkItem ? static_cast<int>(stored.SubCatWork)
                                                        : sub;
  // For kinds other than shop and work item, storedSub is `sub` itself, so only the category is
  // compared. A stored computer (work item, 0) left alone gives true; changing it to "Laboratory"
  // (1) gives false.
  const bool asStored = furniture.Category == stored.Category && sub == storedSub;
  // A stored direction of 255 has no entry, so the combo is at -1, and the cast to a byte yields
  // 255 again.
  furniture.SubCatStair = category == kStairIndex ? static_cast<TStairType>(static_cast<uint8_t>(sub))
                          : asStored              ? stored.SubCatStair
                                                  : static_cast<TStairType>(0);
  // A filter no entry shows (past "Others") leaves the combo unselected and stays as stored.
  const bool filterShown = FilterApplies() && cb_genstore->currentIndex() >= 0;
  // Three outcomes: a pawn shop with "Food" selected writes 1 - 1 = 0; an unchanged computer keeps
  // its stored filter; a container turned into a bed gets mtAll.
  furniture.subCatShop2 = filterShown ? static_cast<TMiscItemType>(cb_genstore->currentIndex() - 1)
                          : asStored  ? stored.subCatShop2
                                      : mtAll;
  furniture.Sprites = fKeptSprites.Keeps() ? stored.Sprites : SelectedSprites(list_sprite);
  // One -1 for each sprite, so that the two vectors stay equal in length.
  furniture.SpriteIDs.assign(furniture.Sprites.size(), -1);
  // An empty name is a new template's, which has no destroyed sprite yet.
  furniture.DestSprite = fKeptDestroyed.Keeps() && !stored.DestSprite.empty() ? stored.DestSprite
                         : SelectedRow(lst_dessprite) >= 0           ? SelectedText(lst_dessprite)
                                                                     : std::string(kNone);
  furniture.DestSpriteID = -1;
  return furniture;
}

void TFurnitureForm::PreviewSprite() {
  if (list_sprite->currentItem()) ShowSprite(image_view, pgfx, FromQString(list_sprite->currentItem()->text()));
}

// With no sprite selected the image is left as it was.
void TFurnitureForm::PreviewDestroyed() {
  if (SelectedRow(lst_dessprite) >= 0) ShowSprite(Img_dest, pgfx, SelectedText(lst_dessprite));
}
