// The weapon and armour information sheets.
#include "ui/dialogs/ItemInfoForms.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "content/Database.h"
#include "content/DisplayTexts.h"
#include "content/Items.h"
#include "platform/Image32.h"
#include "platform/QtText.h"
#include "ui/dialogs/CloseKeys.h"
#include "ui/game/DisplayEngine.h"
#include "ui/game/MainWindow.h"
#include "world/World.h"

namespace {

constexpr TColor kYesColour = 0x008000;
constexpr TColor kNoColour = 0x000080;

// The parent owns the label, and its text stays empty until one of the ToDisplay methods sets it.
QLabel* Label(QWidget* parent, const char* name, bool wrap = false) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setWordWrap(wrap);
  return label;
}

// The bar's own text is off because the number stands in the label that ShowValue fills together
// with the bar.
QProgressBar* Bar(QWidget* parent, const char* name, int maximum) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(name);
  bar->setRange(0, maximum);
  bar->setTextVisible(false);
  return bar;
}

// The bar ignores values outside its range, so they are held at its ends.
void ShowValue(QLabel* label, QProgressBar* bar, int value) {
  // The label keeps the true number while the bar stops at its end: a damage of 70 on the 0 to 50
  // bar reads "70" beside a full bar, and a reliability of -20 reads "-20" beside an empty one.
  label->setText(QString::number(value));
  bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
}

// The palette is copied, changed in its text role alone and set back, so the label keeps its other
// colours. Each call sets both word and colour, which lets one label switch between answers as the
// sheet is reused.
void YesNo(QLabel* label, bool yes) {
  label->setText(yes ? "Yes" : "No");
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, ToQColor(yes ? kYesColour : kNoColour));
  label->setPalette(palette);
}

// Null without a running game or a map. FillEffects accepts that null, and the pointer is only
// borrowed from the map, so it is fetched anew for each display and not kept.
const TDatabase* GameDatabase(const TDisplayForm& display) {
  return display.GameActive && display.WorldMap ? display.WorldMap->DB.get() : nullptr;
}

// The item sprite, or an empty picture while no sprites are loaded or the ID has none.
void ShowSprite(const TDisplayForm& display, TImage32* image, int spriteID) {
  // The order matters: zDisplay is tested before its list is read, and a negative ID is refused
  // before it could be cast to a huge index. With 40 sprites loaded, ID 39 is the last one
  // accepted and 40 gives the empty picture.
  const bool has = display.GameActive && display.zDisplay && spriteID >= 0 &&
                   spriteID < static_cast<int>(display.zDisplay->BitItemList.size());
  if (has)
    image->Bitmap = display.zDisplay->BitItemList[static_cast<std::size_t>(spriteID)];
  else
    image->Bitmap.SetSize(0, 0);
  // Needed after either branch, because the bitmap was altered directly and the control has to be
  // told.
  image->Changed();
}

// The names of the effect IDs that are set; an ID the database does not know shows as it stands.
void FillEffects(QListWidget* list, const TEffectIDList& ids, const TDatabase* db) {
  list->clear();
  for (const auto& id : ids) {
    // A "none" entry is skipped and does not end the list, so an effect that stands after a gap is
    // still shown.
    if (id == kNone) continue;
    const TItemEffect* effect = db ? FindEffect(*db, id) : nullptr;
    // Both branches are made string views to give the conditional one common type.
    list->addItem(ToQString(effect ? std::string_view(effect->Name) : std::string_view(id)));
  }
  // Counting the rows, not the IDs, makes a list holding nothing but "none" entries read the same
  // as an empty one.
  if (list->count() == 0) list->addItem("No Special Effect");
}

// The fixed size keeps the heading's layout steady when ShowSprite leaves the picture empty.
TImage32* Picture(QWidget* parent, const char* name) {
  auto* image = new TImage32(parent);
  image->setObjectName(name);
  image->ScaleMode = smOptimal;
  image->setFixedSize(64, 64);
  return image;
}

// Picture, bold name and kind line side by side, the description below.
void Heading(QWidget* sheet, QVBoxLayout* layout, const char* pictureName, TImage32*& picture, QLabel*& name,
             const char* kindName, QLabel*& kind, QLabel*& desc) {
  // The widgets are handed back through the reference parameters, which the constructors bind to
  // their own members. The name and description get the same object names on both sheets; those of
  // the picture and kind line come from the caller.
  auto* head = new QHBoxLayout;
  picture = Picture(sheet, pictureName);
  head->addWidget(picture);
  auto* titles = new QVBoxLayout;
  name = Label(sheet, "lbl_name");
  QFont bold = name->font();
  bold.setBold(true);
  name->setFont(bold);
  kind = Label(sheet, kindName);
  titles->addWidget(name);
  titles->addWidget(kind);
  head->addLayout(titles, 1);
  layout->addLayout(head);
  desc = Label(sheet, "lbl_desc", true);
  layout->addWidget(desc);
}

// The effect list and "Close [ESC]".
void Footing(QWidget* sheet, QVBoxLayout* layout, QListWidget*& effects, QPushButton*& close) {
  // Called last by both constructors, since it appends to the bottom of the layout. The height
  // limit makes a long effect list scroll instead of pushing the other fields away.
  effects = new QListWidget(sheet);
  effects->setObjectName("lb_effect");
  effects->setMaximumHeight(80);
  layout->addWidget(effects);
  close = new QPushButton("Close [ESC]", sheet);
  close->setObjectName("bt_close");
  QObject::connect(close, &QPushButton::clicked, sheet, &QWidget::close);
  layout->addWidget(close);
}

}  // namespace

// Joins kind, capacity and damage type with " - ". A fuel weapon with a Magazine of 50 starts
// "Fire Weapon - 50 Fuel Capacity - "; the units begin with their own space because the number is
// appended right before them.
std::string WeaponKindText(const TWeapon& Weapon) {
  const std::string magazine = std::to_string(Weapon.Magazine);
  auto rounds = [&magazine](const char* kind, const char* unit) {
    return std::string(kind).append(" - ").append(magazine).append(unit);
  };
  std::string kind;
  switch (Weapon.AmmoType) {
    // Without ammunition there is no capacity to show, and the range decides: exactly 1 is melee,
    // any other value special.
    case amNone: kind = Weapon.Range == 1 ? "Melee Weapon" : "Special Weapon"; break;
    case amGun: kind = rounds("Gun", " Rounds Magazine"); break;
    case amShotGun: kind = rounds("Shotgun", " Rounds Magazine"); break;
    case amSMG: kind = rounds("Sub Machine Gun", " Rounds Magazine"); break;
    case amRifle: kind = rounds("Rifle", " Rounds Magazine"); break;
    case amRocket: kind = rounds("Heavy Weapon", " Rounds Magazine"); break;
    case amFuel: kind = rounds("Fire Weapon", " Fuel Capacity"); break;
    case amBattery: kind = rounds("Charged Weapon", " Battery Charges"); break;
    case amThrow: kind = "Throw Weapon"; break;
  }
  return kind.append(" - ").append(DamageTypeToString(Weapon.DamageType)).append(" Damage");
}

// With a loss of 5 per tile, range 8 gives 100 - 40 = 60, and range 13 counts as 10 and gives 50.
// A loss of 15 at range 10 gives -50, which ShowValue prints as it is beside an empty bar.
int WeaponReliability(const TWeapon& Weapon) {
  return 100 - Weapon.AccuracyLoss * std::min<int>(Weapon.Range, 10);
}

// Builds the fields without values; WeaponToDisplay must run before the sheet has anything to
// show. The display form is the parent and is also kept by reference, so the sheet must not be
// used beyond its life.
TWeapInfoForm::TWeapInfoForm(TDisplayForm& DisplayForm) : QWidget(&DisplayForm, Qt::Tool), fDisplay(DisplayForm) {
  setWindowTitle("Weapon Information");
  auto* layout = new QVBoxLayout(this);
  Heading(this, layout, "img_weap", img_weap, lbl_name, "lbl_typeammo", lbl_typeammo, lbl_desc);
  lbl_material = Label(this, "lbl_material");
  layout->addWidget(lbl_material);

  auto* values = new QGridLayout;
  // The label and bar fields are references to the form's pointer members, so assigning through a
  // row in the loop below sets the member itself.
  struct TRow {
    const char* title;
    const char* hint;
    QLabel*& label;
    const char* labelName;
    QProgressBar*& bar;
    const char* barName;
    int maximum;
  };
  // The last number is the full length of the bar, not a limit on the weapon: a larger value still
  // shows in the label.
  const TRow rows[] = {
      {"Damage", "Approximate damage at close range", lbl_damage, "lbl_damage", bar_damage, "bar_damage", 50},
      {"Range", "Maximum range of the weapon", lbl_range, "lbl_range", bar_range, "bar_range", 13},
      {"Accuracy", "Accuracy at point blank", lbl_accuracy, "lbl_accuracy", bar_accuracy, "bar_accuracy", 100},
      {"Reliability", "Accuracy at maximum range", lbl_stability, "lbl_stability", bar_stability, "bar_stability",
       100},
  };
  int r = 0;
  for (const TRow& row : rows) {
    auto* title = new QLabel(row.title, this);
    row.label = Label(this, row.labelName);
    row.bar = Bar(this, row.barName, row.maximum);
    // The casts give the braced list a single element type; the three pointer types differ
    // otherwise. All three widgets of a row show the same hint.
    for (QWidget* w : {static_cast<QWidget*>(title), static_cast<QWidget*>(row.label), static_cast<QWidget*>(row.bar)})
      w->setToolTip(row.hint);
    values->addWidget(title, r, 0);
    values->addWidget(row.label, r, 1);
    values->addWidget(row.bar, r, 2);
    ++r;
  }
  values->setColumnStretch(2, 1);
  layout->addLayout(values);

  // Takes the addresses of the label members because the labels do not exist yet: each is created
  // here, as a child of its group box, and stored through its address.
  auto yesNoGroup = [this](const char* caption, std::initializer_list<std::pair<const char*, QLabel**>> entries) {
    auto* group = new QGroupBox(caption, this);
    auto* form = new QFormLayout(group);
    for (const auto& [text, label] : entries) {
      *label = Label(group, "");
      form->addRow(text, *label);
    }
    return group;
  };
  auto* groups = new QHBoxLayout;
  groups->addWidget(yesNoGroup("Fire Modes", {{"Single Fire", &lbl_single}, {"Burst Mode", &lbl_burst},
                                              {"Aimed Shot", &lbl_aimed}}));
  groups->addWidget(yesNoGroup("Miscellaneous", {{"Illegal Weapon", &lbl_illegal},
                                                 {"Does splash damage", &lbl_splash},
                                                 {"Bypass Armor", &lbl_bypass}}));
  // Has to follow both yesNoGroup calls, as the pointers are null until then. The first entry
  // spells out std::pair so that the element type can be deduced; the other braces follow it.
  for (auto [label, name] : {std::pair{lbl_single, "lbl_single"}, {lbl_burst, "lbl_burst"}, {lbl_aimed, "lbl_aimed"},
                             {lbl_illegal, "lbl_illegal"}, {lbl_splash, "lbl_splash"}, {lbl_bypass, "lbl_bypass"}})
    label->setObjectName(name);
  layout->addLayout(groups);

  Footing(this, layout, lb_effect, bt_close);
  resize(380, 460);
  CloseOnKeys(this);
}

// Overwrites every field, so one sheet can serve weapon after weapon. It does not open the window;
// that is left to the caller.
void TWeapInfoForm::WeaponToDisplay(const TWeapon& Weapon) {
  ShowSprite(fDisplay, img_weap, Weapon.SpriteID);
  lbl_name->setText(ToQString(Weapon.Name));
  lbl_desc->setText(ToQString(Weapon.Description));
  lbl_typeammo->setText(ToQString(WeaponKindText(Weapon)));
  ShowValue(lbl_damage, bar_damage, Weapon.Damage);
  ShowValue(lbl_range, bar_range, Weapon.Range);
  ShowValue(lbl_accuracy, bar_accuracy, Weapon.Accuracy);
  ShowValue(lbl_stability, bar_stability, WeaponReliability(Weapon));
  // The text names the strength one step below the weapon's own, so a weapon one step above
  // msWeakest breaks msWeakest structures. At msWeakest there is no lower step and the line is
  // hidden; show() brings it back for the next weapon that has one.
  if (Weapon.PiercingStrengh > msWeakest) {
    const auto below = static_cast<TMaterialStrength>(Weapon.PiercingStrengh - 1);
    lbl_material->setText(
        ToQString(std::string("Can break through ").append(MatStrengthToString(below)).append(" structures")));
    lbl_material->show();
  } else {
    lbl_material->hide();
  }
  YesNo(lbl_single, Weapon.SimpleShot);
  YesNo(lbl_burst, Weapon.BurstShot);
  YesNo(lbl_aimed, Weapon.AimShot);
  YesNo(lbl_splash, Weapon.SplashDamage);
  YesNo(lbl_bypass, Weapon.IgnoreArmor);
  // Negated because the caption asks whether the weapon is illegal. The colour follows the word,
  // not its meaning, so an illegal weapon gets the "Yes" colour.
  YesNo(lbl_illegal, !Weapon.Legal);
  FillEffects(lb_effect, Weapon.EffectList, GameDatabase(fDisplay));
}

TArmorInfoForm::TArmorInfoForm(TDisplayForm& DisplayForm) : QWidget(&DisplayForm, Qt::Tool), fDisplay(DisplayForm) {
  setWindowTitle("Armor Information");
  auto* layout = new QVBoxLayout(this);
  Heading(this, layout, "img_armor", img_armor, lbl_name, "lbl_type", lbl_type, lbl_desc);

  auto* durability = new QHBoxLayout;
  durability->addWidget(new QLabel("Durability", this));
  lbl_durability = Label(this, "lbl_durability");
  durability->addWidget(lbl_durability);
  bar_durability = Bar(this, "bar_durability", 50);
  durability->addWidget(bar_durability, 1);
  layout->addLayout(durability);

  // Starts without rows, as ArmorToDisplay adds one for each damage type that is soaked. The table
  // gets the layout's stretch and so takes the spare height.
  val_soak = new QTableWidget(0, 2, this);
  val_soak->setObjectName("val_soak");
  val_soak->setHorizontalHeaderLabels({"Damage Type", "Soak %"});
  val_soak->verticalHeader()->hide();
  val_soak->horizontalHeader()->setStretchLastSection(true);
  val_soak->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(val_soak, 1);
  Footing(this, layout, lb_effect, bt_close);
  resize(340, 420);
  CloseOnKeys(this);
}

void TArmorInfoForm::ArmorToDisplay(const TArmor& Armor) {
  ShowSprite(fDisplay, img_armor, Armor.SpriteID);
  lbl_name->setText(ToQString(Armor.Name));
  lbl_desc->setText(ToQString(Armor.Desc));
  lbl_type->setText(ToQString(ArmorCategoryToString(Armor.Category)));
  ShowValue(lbl_durability, bar_durability, Armor.Durability);
  // Removes the previous armour's rows, which would otherwise stay above the new ones.
  val_soak->setRowCount(0);
  // Relies on the damage types from dtPiercing to dtChemical being consecutive and on Soaks being
  // indexed by their values.
  for (int t = dtPiercing; t <= dtChemical; ++t) {
    const int soak = Armor.Soaks[static_cast<std::size_t>(t)];
    // Soaks of 20, 0 and 5 give two rows; the type with 0 is not listed.
    if (soak == 0) continue;
    // The count before the insertion is the index of the new last row.
    const int row = val_soak->rowCount();
    val_soak->insertRow(row);
    val_soak->setItem(row, 0, new QTableWidgetItem(ToQString(DamageTypeToString(static_cast<TDamageType>(t)))));
    val_soak->setItem(row, 1, new QTableWidgetItem(QString::number(soak)));
  }
  FillEffects(lb_effect, Armor.EffectList, GameDatabase(fDisplay));
}
