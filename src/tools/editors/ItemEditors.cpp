// The weapon, armour, misc item and effect editors.
#include "tools/editors/ItemEditors.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "content/DisplayTexts.h"
#include "content/RecordFiles.h"

namespace fs = std::filesystem;

namespace {

// The form argument is an output: it is pointed at the layout of the page just made. The
// constructors pass the same variable for one tab after another, so an addRow lands on the page of
// the latest call, and rows must be added before the next call. The returned page serves as parent
// for the controls placed on it.
QWidget* Page(QTabWidget* tabs, const QString& caption, QFormLayout*& form) {
  auto* page = new QWidget(tabs);
  form = new QFormLayout(page);
  tabs->addTab(page, caption);
  return page;
}

// The weight spin edit with its "/ 10 Kg =" label, as one form row.
QWidget* WeightRow(TSpinEdit* weight, QWidget* parent) {
  // The callers create the weight spin edit without a parent. Here it becomes a child of the row,
  // so Qt deletes it together with the row, and the row itself belongs to the parent passed in.
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  weight->setParent(row);
  layout->addWidget(weight);
  layout->addWidget(new QLabel("/ 10 Kg =", row));
  layout->addWidget(NewWeightLabel(weight, row));
  return row;
}

// The effect combo, its "Add" button and the slot list, as one block.
QWidget* SlotBlock(QComboBox*& combo, TSlotList*& list, const QString& comboName, const QString& addName,
                   const QString& listName, int slotCount, QWidget* parent) {
  // The combo and list arguments are outputs, which the callers store in members so that the lists
  // can be refilled later. The slot list is built last because its constructor takes the combo it
  // adds from and the button that triggers the adding. The count passed on is the number of slots
  // it is given to work with.
  auto* block = new QWidget(parent);
  auto* layout = new QVBoxLayout(block);
  layout->setContentsMargins(0, 0, 0, 0);
  combo = NewCombo(comboName, block);
  auto* add = NewButton(addName, "Add", block);
  QFont bold = add->font();
  bold.setBold(true);
  add->setFont(bold);
  list = new TSlotList(listName, slotCount, combo, add, block);
  layout->addWidget(combo);
  layout->addWidget(add);
  layout->addWidget(list);
  return block;
}

// The item's effect slots emptied and the effect IDs offered, the first chosen.
void RefillEffects(TSlotList* list, QComboBox* combo, const fs::path& folder) {
  // The chosen slots are emptied along with the combo, so nothing picked for an earlier record
  // stays in the list. The slots of a record come back with the next Show, which hands them to the
  // list again.
  list->ClearEntries();
  FillCombo(combo, ListIDs(folder, true), true);
}

// The range starts at 0 because the combos filled from these texts are bound with Index, which
// stores the position of the selected entry as the field's value. An entry put in front or left
// out would shift the meaning of the ones after it.
std::vector<std::string> DamageTypeTexts() { return EnumTexts<TDamageType>(0, 6, DamageTypeToString); }
std::vector<std::string> StrengthTexts() { return EnumTexts<TMaterialStrength>(0, 4, MatStrengthToString); }

}  // namespace

// ---------------------------------------------------------------- weapons

TWeaponEditForm::TWeaponEditForm(QWidget* parent)
    : TRecordEditor(RawRecordKind<TWeapon>(kWeaponFolder, false, LoadWeaponFromFile,
                                     static_cast<bool (*)(const TWeapon&, std::string_view)>(SaveWeaponToFile)),
                    "Weapon Editor", "Weapon List", lsDropDown, "list_weapon", "Button4", "Reload List", "Button1",
                    parent) {
  // Controls that are used solely through their bindings stay local variables: their Qt parents
  // own them, and the bindings hold the pointers. The combos, lists and image that FillLists or
  // the preview needs again are members.
  auto* layout = new QVBoxLayout(fBody);
  auto* nameRow = new QFormLayout;
  auto* ed_name = NewEdit("ed_name", fBody);
  nameRow->addRow("Weapon Name :", ed_name);
  layout->addLayout(nameRow);
  layout->addWidget(NewApplyButton("Button3", "Apply Changes", true));
  auto* tabs = new QTabWidget(fBody);
  layout->addWidget(tabs);

  QFormLayout* form = nullptr;
  QWidget* page = Page(tabs, "General Info", form);
  auto* ed_desc = NewEdit("ed_desc", page);
  // The limits given here are followed by those of the record field: binding with Number calls
  // SetFieldRange with the range the field's type can hold. A one-byte unsigned field gives 0 to
  // 255, a two-byte signed one -32768 to 32767, and a four-byte unsigned one 0 to INT_MAX, since
  // the spin edit works with int.
  auto* ed_price = new TSpinEdit("ed_price", 0, 0, 0, page);
  cb_sprite = NewCombo("cb_sprite", page);
  image_view = NewSpriteImage("image_view", 32, page);
  auto* sp_weight = new TSpinEdit("sp_weight", 0, 1000, 0);
  auto* ck_twohand = NewCheck("ck_twohand", "Two Handed Weapon", page);
  auto* ck_legal = NewCheck("ck_legal", "Legal (can find in normal shops)", page);
  auto* ck_innate = NewCheck("ck_innate", "Innate Weapon (don't drop)", page);
  form->addRow("Description :", ed_desc);
  form->addRow("Price:", ed_price);
  form->addRow("Sprite :", cb_sprite);
  form->addRow("", image_view);
  form->addRow("Weight : ", WeightRow(sp_weight, page));
  form->addRow(ck_twohand);
  form->addRow(ck_legal);
  form->addRow(ck_innate);

  page = Page(tabs, "Statistics", form);
  auto* ed_damage = new TSpinEdit("ed_damage", 0, 0, 0, page);
  cb_damagetype = NewCombo("cb_damagetype", page);
  cb_weapstrength = NewCombo("cb_weapstrength", page);
  auto* ed_range = new TSpinEdit("ed_range", 0, 0, 0, page);
  auto* ed_damloss = new TSpinEdit("ed_damloss", 0, 0, 0, page);
  auto* ed_accuracy = new TSpinEdit("ed_accuracy", 0, 0, 0, page);
  auto* ed_accloss = new TSpinEdit("ed_accloss", 0, 0, 0, page);
  auto* ck_nosoak = NewCheck("ck_nosoak", "Bypass Armor Reduction", page);
  auto* ck_splash = NewCheck("ck_splash", "Does Splash Damage", page);
  QFont bold = ck_splash->font();
  bold.setBold(true);
  ck_splash->setFont(bold);
  auto* ed_splashdist = new TSpinEdit("ed_splashdist", 0, 0, 0, page);
  auto* ed_splashratio = new TSpinEdit("ed_splashratio", 0, 0, 0, page);
  auto* ck_standard = NewCheck("ck_standard", "Normal Shot", page);
  auto* ck_burst = NewCheck("ck_burst", "Burst Shot", page);
  auto* ck_aimed = NewCheck("ck_aimed", "Aimed Shot", page);
  form->addRow("Damage :", ed_damage);
  form->addRow("", cb_damagetype);
  form->addRow("Piercing Strength :", cb_weapstrength);
  form->addRow("Maximum Range :", ed_range);
  form->addRow("Damage Loss :", ed_damloss);
  form->addRow("Base Accuracy :", ed_accuracy);
  form->addRow("Accuracy Loss : ", ed_accloss);
  form->addRow(ck_nosoak);
  form->addRow(ck_splash);
  form->addRow("Splash Distance", ed_splashdist);
  form->addRow("Damage Ratio", ed_splashratio);
  auto* modes = new QLabel("Fire Modes", page);
  modes->setFont(bold);
  form->addRow(modes);
  form->addRow(ck_standard);
  form->addRow(ck_burst);
  form->addRow(ck_aimed);

  page = Page(tabs, "Ammunitions", form);
  auto* ck_ammo = NewCheck("ck_ammo", "Uses Ammunitions / Throw Weapon", page);
  ck_ammo->setFont(bold);
  auto* ed_magsize = new TSpinEdit("ed_magsize", 0, 0, 0, page);
  cb_ammotype = NewCombo("cb_ammotype", page);
  form->addRow(ck_ammo);
  form->addRow("Magazine Size", ed_magsize);
  form->addRow("", cb_ammotype);
  // The ammo type combo and list are neither filled nor read; their button adds an effect.
  auto* ammoTypes = new QLabel("Ammo Types", page);
  ammoTypes->setFont(bold);
  auto* Button2 = NewButton("Button2", "Add", page);
  form->addRow(ammoTypes);
  form->addRow(NewCombo("ComboBox2", page));
  form->addRow(Button2);
  form->addRow(NewList("ListBox1", false, page));

  page = Page(tabs, "Special Effects", form);
  // This call creates list_effect, so it has to come before the Button2 connection and the
  // EffectList binding below, which both take the pointer as it is at that moment.
  form->addRow("Effects :", SlotBlock(cb_effect, list_effect, "cb_effect", "bt_addeffect", "list_effect", 5, page));

  // Selecting a sprite while a record is being shown also emits this signal. The fShowing test
  // skips the preview then, and WeaponToEditor draws it once when all fields are in place.
  connect(cb_sprite, &QComboBox::currentIndexChanged, this, [this] {
    if (!fShowing) PreviewSprite();
  });
  connect(Button2, &QPushButton::clicked, list_effect, &TSlotList::AddFromSource);

  // Bindings keep the field name as a string_view and the control as a plain pointer. String
  // literals are therefore needed here, or text that lives as long as the form, and a control must
  // exist before it is bound and must not be replaced afterwards. The names have to match the
  // layout table, where they are looked up at once, not at the first Show.
  fFields.Text("Name", ed_name);
  fFields.Text("Description", ed_desc);
  fFields.Number("Damage", ed_damage);
  fFields.Number("DamageLoss", ed_damloss);
  fFields.Number("Range", ed_range);
  fFields.Number("Accuracy", ed_accuracy);
  fFields.Number("AccuracyLoss", ed_accloss);
  fFields.Flag("SplashDamage", ck_splash);
  fFields.Number("SplashDist", ed_splashdist);
  fFields.Number("SplashRatio", ed_splashratio);
  fFields.Flag("IgnoreArmor", ck_nosoak);
  fFields.Flag("UsesAmmo", ck_ammo);
  fFields.Number("Magazine", ed_magsize);
  fFields.Flag("TwoHanded", ck_twohand);
  // Index stores the combo position: value 3 selects entry 3. A value past the end selects nothing
  // and is written back unchanged as long as nothing is picked. A stored -1, or 255 in a one-byte
  // field, also selects nothing, but counts as "no selection" and is written as -1.
  fFields.Index("AmmoType", cb_ammotype);
  fFields.Flag("BurstShot", ck_burst);
  fFields.Flag("AimShot", ck_aimed);
  fFields.Flag("SimpleShot", ck_standard);
  fFields.Number("price", ed_price);
  // With srKeep a sprite that is not in the combo leaves the previous selection standing. If entry
  // 2 was selected before, it stays selected, and Apply keeps the stored name while the combo is
  // still at 2. Moving to another entry replaces the name with that entry's text.
  fFields.Choice("Sprite", cb_sprite, srKeep);
  // Suppose the stored slots are A, none, B. The list shows A and B, and applying it untouched
  // leaves the gap in place. Once C is added, the slots are written as A, B, C and the remaining
  // ones become none.
  fFields.Slots("EffectList", list_effect);
  fFields.Flag("Innate", ck_innate);
  fFields.Flag("Legal", ck_legal);
  fFields.Index("DamageType", cb_damagetype);
  fFields.Number("Weight", sp_weight);
  // The field name is spelled as the record member is; correcting the spelling here alone would
  // make the lookup in the layout table miss.
  fFields.Index("PiercingStrengh", cb_weapstrength);
}

// FillLists reads both folders, so this has to run before it, and again whenever the data or
// sprite location changes.
void TWeaponEditForm::BuildFolders() {
  peff = DataFolder(kEffectFolder);
  pgfx = SpriteFolder("items");
}

// After the lists are refilled a record should be shown again before it is applied. The bindings
// remember the combo position from the last Show and compare it with the current one to decide
// whether an unlisted value is kept, and that position belongs to the old entries.
void TWeaponEditForm::FillLists() {
  FillCombo(cb_ammotype, EnumTexts<TAmmoType>(0, 8, AmmoTypeToString));
  FillCombo(cb_sprite, SpriteLines(pgfx));
  FillCombo(cb_damagetype, DamageTypeTexts());
  // An entry is selected explicitly because an empty selection would be stored as -1 by the Index
  // binding.
  cb_damagetype->setCurrentIndex(0);
  FillCombo(cb_weapstrength, StrengthTexts());
  cb_weapstrength->setCurrentIndex(0);
  RefillEffects(list_effect, cb_effect, peff);
}

// Starting from TWeapon{} gives the fields that are not assigned below their default values
// instead of leftovers in memory. Fields without a control matter most here, because applying the
// editor later carries them over as they are.
TWeapon TWeaponEditForm::NewRecord(const std::string& id) {
  TWeapon weapon{};
  weapon.Name = id;
  weapon.Damage = 20;
  weapon.DamageLoss = 5;
  weapon.Range = 5;
  weapon.Accuracy = 90;
  weapon.AccuracyLoss = 5;
  weapon.UsesAmmo = true;
  weapon.Magazine = 6;
  weapon.AmmoType = amGun;
  weapon.price = 999;
  weapon.Sprite = kNone;
  weapon.Sound = kNone;  // no control carries these two; a new weapon names no sound and no FX
  weapon.FX = kNone;
  weapon.SimpleShot = true;
  weapon.Legal = true;
  weapon.DamageType = dtPiercing;
  weapon.Weight = 10;
  weapon.PiercingStrengh = msNormal;
  // Slots writes kNone into the slots it leaves unused, so a new weapon starts with its effect
  // slots in the same form as one whose effects have all been removed.
  for (auto& slot : weapon.EffectList) slot = kNone;
  return weapon;
}

// The flag must be raised before Show and lowered after it, or the preview would run in the middle
// of showing. The explicit call at the end is needed even without the flag: when two weapons share
// a sprite the combo position does not change, and Qt emits no signal.
void TWeaponEditForm::WeaponToEditor(const TWeapon& weapon) {
  fShowing = true;
  fFields.Show(weapon);
  fShowing = false;
  PreviewSprite();
}

// The stored weapon is the base, so fields without a binding, such as Sound and FX, pass through
// unchanged. The Apply overload without a record would start from zero bytes and lose them.
TWeapon TWeaponEditForm::EditorToWeapon(const TWeapon& stored) const { return fFields.Apply(stored); }

void TWeaponEditForm::PreviewSprite() {
  ShowSelectedSprite(image_view, pgfx, cb_sprite);
}

// ---------------------------------------------------------------- armour

TArmorEditForm::TArmorEditForm(QWidget* parent)
    : TRecordEditor(RawRecordKind<TArmor>(kArmorFolder, false, LoadArmorFromFile,
                                    static_cast<bool (*)(const TArmor&, std::string_view)>(SaveArmorToFile)),
                    "Armor Editor", "Armor List", lsDropDown, "list_armor", "bt_reload", "Reload List", "bt_addnew",
                    parent) {
  auto* group = new QGroupBox(" Statistics ", fBody);
  (new QVBoxLayout(fBody))->addWidget(group);
  auto* form = new QFormLayout(group);
  auto* ed_name = NewEdit("ed_name", group);
  auto* ed_desc = NewEdit("ed_desc", group);
  cb_cat = NewCombo("cb_cat", group);
  auto* sp_durability = new TSpinEdit("sp_durability", 0, 0, 0, group);
  auto* ed_price = new TSpinEdit("ed_price", 0, 0, 0, group);
  cb_sprite = NewCombo("cb_sprite", group);
  image_view = NewSpriteImage("image_view", 32, group);
  // Despite its prefix this is a check box, not a combo, and it is bound with Flag below.
  auto* cb_innate = NewCheck("cb_innate", "Innate Armor", group);
  auto* ck_legal = NewCheck("ck_legal", "Is the Armor Legal", group);
  // Flags reads the selection of the entries one by one, so this list has to allow several
  // selected at once, unlike the single choice of a sprite list.
  lb_parts = NewList("lb_parts", true, group);
  val_soak = new TValueGrid("val_soak", "Damage Type", "Soak (%)", group);
  auto* sp_weight = new TSpinEdit("sp_weight", 0, 1000, 0);
  form->addRow("Armor Name :", ed_name);
  form->addRow(NewApplyButton("bt_apply", "Apply Changes", false));
  form->addRow("Description :", ed_desc);
  form->addRow("Category :", cb_cat);
  form->addRow("Durability :", sp_durability);
  form->addRow("Price:", ed_price);
  form->addRow("Sprite", cb_sprite);
  form->addRow("", image_view);
  form->addRow(cb_innate);
  form->addRow(ck_legal);
  form->addRow("Body Parts Covered by the Armor:", lb_parts);
  form->addRow("Soak :", val_soak);
  form->addRow("Effects :", SlotBlock(cb_effect, list_effect, "cb_effect", "bt_addeffect", "list_effect", 5, group));
  form->addRow("Weight :", WeightRow(sp_weight, group));

  // As in the weapon editor, the preview waits while a record is being shown; ArmorToEditor makes
  // the one call that counts.
  connect(cb_sprite, &QComboBox::currentIndexChanged, this, [this] {
    if (!fShowing) PreviewSprite();
  });

  fFields.Text("Name", ed_name);
  // The short name control comes from the base class, whose constructor has finished before this
  // body runs. The binding copies the pointer, so it could not be bound any earlier.
  fFields.Text("NameID", fShortName);
  fFields.Text("Desc", ed_desc);
  fFields.Index("Category", cb_cat);
  fFields.Number("Durability", sp_durability);
  // Entry k stands for flag k. If the field is a body set, selecting entries 0 and 3 gives 1 + 8 =
  // 9, combined with the stored bits beyond the list's length. The length is read at each Show and
  // Apply, so FillLists may fill the list after this binding is made, but it must not offer more
  // entries than the field has flags.
  fFields.Flags("Parts", lb_parts);
  fFields.Number("price", ed_price);
  fFields.Choice("Sprite", cb_sprite, srKeep);
  fFields.Flag("Innate", cb_innate);
  fFields.Flag("Legal", ck_legal);
  // One binding is made per soak value, with the grid row equal to the element index. The rows
  // must therefore follow the damage type order and be in place before a record is shown;
  // FillLists sets them from the same texts the damage type combos use.
  for (int type = 0; type < 7; ++type) fFields.Cell("Soaks", val_soak, type, static_cast<std::size_t>(type));
  fFields.Slots("EffectList", list_effect);
  fFields.Number("Weight", sp_weight);
}

void TArmorEditForm::BuildFolders() {
  peff = DataFolder(kEffectFolder);
  pgfx = SpriteFolder("items");
}

// The part list, the category combo and the soak grid are all read by position, so their texts
// must stay in the order of the enum values. The sprite is matched by text, and its order is free.
void TArmorEditForm::FillLists() {
  FillCombo(cb_sprite, SpriteLines(pgfx));
  val_soak->SetRows(DamageTypeTexts(), "0");
  FillList(lb_parts, EnumTexts<TBodyPart>(0, 14, BodyPartToString));
  FillCombo(cb_cat, EnumTexts<TArmorCategory>(0, 3, ArmorCategoryToString));
  // The enum value can serve directly as a combo position because the category texts start at 0.
  // It is also the category that NewRecord gives a new armour.
  cb_cat->setCurrentIndex(acCombat);
  RefillEffects(list_effect, cb_effect, peff);
}

// The ID goes into both the visible name and NameID. The author can edit the two separately
// afterwards, as they are bound to different controls.
TArmor TArmorEditForm::NewRecord(const std::string& id) {
  TArmor armor{};
  armor.Name = id;
  armor.NameID = id;
  armor.Category = acCombat;
  armor.Durability = 100;
  armor.Legal = true;
  armor.Weight = 10;
  for (auto& slot : armor.EffectList) slot = kNone;
  return armor;
}

void TArmorEditForm::ArmorToEditor(const TArmor& armor) {
  fShowing = true;
  fFields.Show(armor);
  fShowing = false;
  PreviewSprite();
}

// What no control shows is taken from the stored armour, so the caller has to pass the record that
// was last shown; with another one, unlisted values would be kept from the wrong record.
TArmor TArmorEditForm::EditorToArmor(const TArmor& stored) const { return fFields.Apply(stored); }

void TArmorEditForm::PreviewSprite() {
  ShowSelectedSprite(image_view, pgfx, cb_sprite);
}

// ---------------------------------------------------------------- misc items

TItemEditForm::TItemEditForm(QWidget* parent)
    : TRecordEditor(
          RawRecordKind<TMiscItemDef>(kMiscItemFolder, true, LoadMiscItemFromFile,
                                static_cast<bool (*)(const TMiscItemDef&, std::string_view)>(SaveMiscItemToFile)),
          "Item Editor", " Item List ", lsDropDown, "list_items", "bt_reload", "Reload Data", "bt_addnew", parent) {
  auto* group = new QGroupBox(" Properties ", fBody);
  (new QVBoxLayout(fBody))->addWidget(group);
  auto* form = new QFormLayout(group);
  auto* ed_name = NewEdit("ed_name", group);
  auto* ed_desc = NewEdit("ed_desc", group);
  cb_category = NewCombo("cb_category", group);
  // These texts are fixed, so they are filled once here and FillLists leaves them alone. ItemType
  // is stored as the position in this list: choosing "Drugs" stores 2. Reordering the texts would
  // change what existing items mean.
  FillCombo(cb_category, {"Food", "Medicine", "Drugs", "Tech", "Luxury", "Other"});
  list_cat = NewList("list_cat", true, group);
  auto* sp_dura = new TSpinEdit("sp_dura", -1, 1000, 1, group);
  sp_dura->setToolTip("-1 = infinite durability");
  auto* sp_cost = new TSpinEdit("sp_cost", 0, 1000000, 0, group);
  auto* ck_legal = NewCheck("ck_legal", "Is Legal to buy / carry", group);
  auto* ck_useself = NewCheck("ck_useself", "Useable on self", group);
  auto* ck_usetg = NewCheck("ck_usetg", "Useable on target", group);
  list_sprite = NewList("list_sprite", false, group);
  image_view = NewSpriteImage("image_view", 32, group);
  auto* sp_weight = new TSpinEdit("sp_weight", 0, 1000, 0);
  form->addRow("Item Name :", ed_name);
  form->addRow(NewApplyButton("bt_apply", "Apply Changes", false));
  form->addRow("Description :", ed_desc);
  form->addRow("Main Type :", cb_category);
  form->addRow("Sub Types :", list_cat);
  form->addRow("Durability :", sp_dura);
  form->addRow("Cost :", sp_cost);
  form->addRow(ck_legal);
  form->addRow(ck_useself);
  form->addRow(ck_usetg);
  form->addRow("Sprite:", list_sprite);
  form->addRow("", image_view);
  form->addRow("Effects :", SlotBlock(cb_effect, list_effect, "cb_effect", "bt_addeffect", "list_effect", 5, group));
  form->addRow("Weight : ", WeightRow(sp_weight, group));

  // Qt emits itemClicked for mouse clicks, not for selections made by code, so showing a record
  // does not reach this handler and no fShowing test is needed. The cast gives the three pointers
  // one type, without which the braced list could not be deduced, as list_effect is a TSlotList.
  for (QListWidget* list : {list_sprite, list_cat, static_cast<QListWidget*>(list_effect)})
    connect(list, &QListWidget::itemClicked, this, [this] { PreviewSprite(); });

  fFields.Text("Name", ed_name);
  fFields.Text("ID", fShortName);
  fFields.Text("Description", ed_desc);
  fFields.Index("ItemType", cb_category);
  fFields.Flags("EffectTypes", list_cat);
  fFields.Slots("EffectList", list_effect);
  fFields.Number("Durability", sp_dura);
  fFields.Flag("Legal", ck_legal);
  fFields.Number("Cost", sp_cost);
  fFields.Flag("UseOnSelf", ck_useself);
  fFields.Flag("UseOnTarget", ck_usetg);
  // The selection is cleared first, so a sprite that is not in the list shows as nothing selected
  // rather than as the sprite of the previous item. Its stored name is kept until the author
  // selects an entry.
  fFields.Choice("Sprite", list_sprite, srClear);
  fFields.Number("Weight", sp_weight);
}

void TItemEditForm::BuildFolders() {
  peff = DataFolder(kEffectFolder);
  pgfx = SpriteFolder("items");
}

// The main type combo is absent here because its texts do not depend on any folder. The sub types
// are stored by position, so they must stay in the order of the enum values.
void TItemEditForm::FillLists() {
  FillList(list_sprite, SpriteLines(pgfx));
  FillList(list_cat, EnumTexts<TItemUsage>(0, 8, UsageToString));
  RefillEffects(list_effect, cb_effect, peff);
}

TMiscItemDef TItemEditForm::NewRecord(const std::string& id) {
  TMiscItemDef item{};
  item.Name = id;
  item.ID = id;
  item.Description = id;
  item.ItemType = mtFood;
  // -1 means infinite durability, as the tooltip of the spin edit says, so a new item does not
  // wear out unless the author sets a limit.
  item.Durability = -1;
  item.Legal = true;
  item.Cost = 100;
  item.UseOnSelf = true;
  item.Weight = 1;
  for (auto& slot : item.EffectList) slot = kNone;
  return item;
}

void TItemEditForm::ItemToEditor(const TMiscItemDef& item) { fFields.Show(item); }

// The single effect slot follows the first listed effect once the author changes the list; until then it
// keeps what the file holds.
TMiscItemDef TItemEditForm::EditorToItem(const TMiscItemDef& stored) const {
  // Comparing the records rather than the list entries is what detects a change: Slots leaves an
  // untouched list exactly as stored, gaps included, so the arrays are then equal and Effects
  // stays. If A, B is reduced to B, Effects becomes B; if the list is emptied, Effects becomes an
  // empty text, not kNone.
  TMiscItemDef item = fFields.Apply(stored);
  if (item.EffectList != stored.EffectList) {
    const std::vector<std::string> effects = list_effect->Entries();
    item.Effects = effects.empty() ? std::string() : effects.front();
  }
  return item;
}

void TItemEditForm::PreviewSprite() {
  // Clicks in the sub type and effect lists also arrive here, possibly with no sprite selected. In
  // that case the image stays as it was.
  if (SelectedRow(list_sprite) >= 0) ShowSprite(image_view, pgfx, SelectedText(list_sprite));
}

// ---------------------------------------------------------------- effects

TEffectEditForm::TEffectEditForm(QWidget* parent)
    : TRecordEditor(
          RawRecordKind<TItemEffect>(kEffectFolder, true, LoadEffectFromFile,
                               static_cast<bool (*)(const TItemEffect&, std::string_view)>(SaveEffectToFile)),
          "Effect Editor", " Effect List ", lsDropDown, "list_effect", "bt_reload", "Reload Data", "bt_addnew",
          parent) {
  auto* group = new QGroupBox(" Properties ", fBody);
  (new QVBoxLayout(fBody))->addWidget(group);
  auto* layout = new QVBoxLayout(group);
  auto* nameRow = new QFormLayout;
  auto* ed_name = NewEdit("ed_name", group);
  nameRow->addRow("Effect Name :", ed_name);
  layout->addLayout(nameRow);
  layout->addWidget(NewApplyButton("bt_apply", "Apply Changes", false));
  auto* tabs = new QTabWidget(group);
  layout->addWidget(tabs);

  QFormLayout* form = nullptr;
  QWidget* page = Page(tabs, "Properties", form);
  auto* sp_damage = new TSpinEdit("sp_damage", 0, 500, 0, page);
  cb_dtype = NewCombo("cb_dtype", page);
  auto* ck_addict = NewCheck("ck_addict", "Is Addictive", page);
  auto* sp_addict = new TSpinEdit("sp_addict", 0, 100, 0, page);
  auto* sp_commrange = new TSpinEdit("sp_commrange", -10000, 10000, 0, page);
  auto* sp_fatigue = new TSpinEdit("sp_fatigue", -200, 200, 0, page);
  auto* sp_viewdist = new TSpinEdit("sp_viewdist", -10, 10, 0, page);
  auto* sp_accuracy = new TSpinEdit("sp_accuracy", -100, 100, 0, page);
  // The names of this check box and the next do not tell which fields they set: ck_comm is bound
  // to TileEffect and ck_commfact to Infection.
  auto* ck_comm = NewCheck(
      "ck_comm", "Effect applied to the terrain instead of the target (relevant to weapon effects only)", page);
  auto* ck_commfact =
      NewCheck("ck_commfact", "If a character dies with this effect on him, he will turn into a zombie", page);
  auto* sp_dura = new TSpinEdit("sp_dura", -1, 1000, 1, page);
  sp_dura->setToolTip("-1 is permanent, 0 immediate, 1 after the turn, and more is a duration");
  auto* sp_prob = new TSpinEdit("sp_prob", 0, 100, 100, page);
  sp_prob->setSuffix("");
  sp_prob->setToolTip("This probability will be checked every turn of the total duration");
  cb_sprite = NewCombo("cb_sprite", page);
  image_view = NewSpriteImage("image_view", 32, page);
  form->addRow("Damage :", sp_damage);
  form->addRow("Type :", cb_dtype);
  form->addRow(ck_addict);
  form->addRow("Strength :", sp_addict);
  form->addRow("Alert Level Modifier :", sp_commrange);
  form->addRow("Fatigue Modifier :", sp_fatigue);
  form->addRow("View Distance Modifier :", sp_viewdist);
  form->addRow("Accuracy Modifier :", sp_accuracy);
  form->addRow(ck_comm);
  form->addRow(ck_commfact);
  form->addRow("Duration :", sp_dura);
  form->addRow("Effectiveness : (%)", sp_prob);
  form->addRow("Sprite:", cb_sprite);
  form->addRow("", image_view);

  page = Page(tabs, "Stats and Skills Modifier", form);
  auto* ck_stat = NewCheck("ck_stat", "Alter Statistics", page);
  auto* val_stats = new TValueGrid("val_stats", "Statistics", "Value", page);
  // The row order is the element order of StatsModifier, since row k is bound to element k below.
  // The rows are fixed and set once, so FillLists does not touch this grid.
  val_stats->SetRows({"Strength", "Agility", "Perception", "Endurance", "Charisma"}, "0");
  auto* ck_skills = NewCheck("ck_skills", "Alter Skills", page);
  auto* val_skill = new TValueGrid("val_skill", "Skill", "Value", page);
  val_skill->SetRows(
      {"Melee Combat", "Lockpick", "Stealth", "Medic", "Trading", "Handgun", "Shotgun", "Rifle", "Heavy Weapons"}, "0");
  form->addRow(ck_stat);
  form->addRow(val_stats);
  form->addRow(ck_skills);
  form->addRow(val_skill);

  page = Page(tabs, "Need Modifiers", form);
  auto* ck_need = NewCheck("ck_need", "Alter Needs", page);
  auto* val_needs = new TValueGrid("val_needs", "Needs", "Value", page);
  val_needs->SetRows({"Sleep", "Eat", "Work", "Heal", "Drug", "Fun"}, "0");
  form->addRow(ck_need);
  form->addRow(val_needs);
  // The hints follow the order of the rows above: the first is about Sleep, the third, "No
  // effect", about Work. A need that is added or moved should have its line moved with it.
  for (const char* line :
       {"A negative sleep value will reduce sleepness", "Positive value increase hunger, a negative will decrease it",
        "No effect", "A positive value will heal the NPC by: value/10 % ",
        "Reduces/Increase drug dependency (unused yet)",
        "A negative value will reduce the need to buy \"fun\" objects (luxury)"})
    form->addRow(new QLabel(line, page));

  page = Page(tabs, "Remove Effects", form);
  form->addRow(new QLabel("You can allow this effect to cancel  one or several others. It can be used for an "
                          "anti-venom or for ",
                          page));
  form->addRow(new QLabel("bandages that would stop bleeding. You can cancel up to 10 effects.", page));
  // The slot count agrees with the limit of 10 named in the text above the list; the two should
  // change together.
  form->addRow("Cancel Effect :", SlotBlock(cb_antieffect, list_antieffect, "cb_antieffect", "bt_addanti",
                                            "list_antieffect", 10, page));

  // There is no fShowing test here, so showing a record draws the preview through this signal. It
  // works for two effects with the same sprite as well, because srClear drops the combo to -1
  // before the sprite is selected again. The handler therefore also runs with nothing selected.
  connect(cb_sprite, &QComboBox::currentIndexChanged, this, [this] {
    ShowSelectedSprite(image_view, pgfx, cb_sprite);
  });

  fFields.Text("Name", ed_name);
  fFields.Text("ID", fShortName);
  fFields.Flag("AlterSkills", ck_skills);
  for (int k = 0; k < 8; ++k) fFields.Cell("SkillModifier", val_skill, k, static_cast<std::size_t>(k));
  fFields.Flag("AlterStats", ck_stat);
  for (int k = 0; k < 5; ++k) fFields.Cell("StatsModifier", val_stats, k, static_cast<std::size_t>(k));
  fFields.Flag("AlterNeeds", ck_need);
  // Row k holds element k of NeedsModifier, so the six rows set above must keep the order of that
  // array.
  for (int k = 0; k < 6; ++k) fFields.Cell("NeedsModifier", val_needs, k, static_cast<std::size_t>(k));
  fFields.Flag("Addictive", ck_addict);
  fFields.Number("AddictStrength", sp_addict);
  fFields.Flag("TileEffect", ck_comm);
  fFields.Flag("Infection", ck_commfact);
  fFields.Number("AlertModifier", sp_commrange);
  fFields.Number("FatigueModifier", sp_fatigue);
  fFields.Number("Duration", sp_dura);
  fFields.Number("Probability", sp_prob);
  fFields.Slots("CancelEffects", list_antieffect);
  fFields.Choice("Sprite", cb_sprite, srClear);
  fFields.Number("AccuracyChange", sp_accuracy);
  fFields.Number("ViewModifier", sp_viewdist);
  fFields.Number("Damage", sp_damage);
  fFields.Index("DamageType", cb_dtype);
}

// No effect folder is needed here: the combo of effects to cancel is filled from the editor's own
// record list.
void TEffectEditForm::BuildFolders() { pgfx = SpriteFolder("effect"); }

void TEffectEditForm::FillLists() {
  FillCombo(cb_dtype, DamageTypeTexts());
  cb_dtype->setCurrentIndex(0);
  FillCombo(cb_sprite, SpriteLines(pgfx));
  // DoReload only appends to this combo, so entries of an earlier load have to be dropped here to
  // keep them from being listed twice.
  cb_antieffect->clear();
  list_antieffect->ClearEntries();
}

// The record list and the cancel combo name the same effects.
void TEffectEditForm::DoReload() {
  // The base class goes first because the loop below reads the record list that it reloads. Run
  // the other way round, the combo would offer the effects of the previous load.
  TRecordEditor::DoReload();
  for (int i = 0; i < RecordCount(); ++i) cb_antieffect->addItem(ToQString(RecordText(i)));
  // Qt selects the first item added to an empty combo by itself. This undoes it, so no effect to
  // cancel is preselected.
  cb_antieffect->setCurrentIndex(-1);
}

// By the tooltips, a duration of 1 ends after the turn and a probability of 100 applies it on each
// check. SpriteID has no control, so the -1 set here remains in the record when the editor is
// applied.
TItemEffect TEffectEditForm::NewRecord(const std::string& id) {
  TItemEffect effect{};
  effect.Name = id;
  effect.ID = id;
  effect.Duration = 1;
  effect.Probability = 100;
  effect.Sprite = kNone;
  effect.SpriteID = -1;
  effect.DamageType = dtPiercing;
  for (auto& slot : effect.CancelEffects) slot = kNone;
  return effect;
}

// Neither the flag nor a separate preview call is needed, since the sprite combo's signal draws
// the image while the fields are being shown.
void TEffectEditForm::EffectToEditor(const TItemEffect& effect) { fFields.Show(effect); }

TItemEffect TEffectEditForm::EditorToEffect(const TItemEffect& stored) const { return fFields.Apply(stored); }
