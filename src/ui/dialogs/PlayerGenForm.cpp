// Character generation.
#include "ui/dialogs/PlayerGenForm.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <chrono>

#include "base/Random.h"
#include "content/Database.h"
#include "platform/QtText.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"

namespace {

// Used twice: as the tooltip of both combo boxes, and in memo_info while the pointer is over one
// of them.
constexpr const char* kClassHint =
    "Custom allows you to choose your stats. Other classes come with special objects or skills";
// The order is a contract: row r of the grid is entry r of kStatInfo, kStartStats and the
// creature's Statistics. The skill tables follow the same rule with Skills.
constexpr const char* kStatNames[] = {"Strength", "Agility", "Perception", "Endurance", "Charisma"};
constexpr const char* kStatInfo[] = {
    "Strength is a damage modifier in melee combat", "Agility influences your hit/dodge ratio in melee combat",
    "Perception has a large influence on your chance to hit with ranged weapons",
    "Endurance influences your hit points", "Charisma has an influence on prices when buying and selling items"};
constexpr const char* kSkillNames[] = {"Melee Combat", "Lockpick", "Stealth", "Medic",
                                       "Trading",      "Handgun",  "Shotgun", "Rifle"};
// The starting values spend both budgets exactly, 5 x 11 = 55 and 50 + 150 + 50 + 200 + 50 = 500,
// so an untouched form can create a character. Changing a value or a budget alone breaks that.
constexpr int kStartStats[] = {11, 11, 11, 11, 11};
constexpr int kStartSkills[] = {50, 150, 50, 0, 0, 200, 0, 50};

// Grid cells take the digits 0 to 9 and Backspace only.
class TDigitsDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* editor = new QLineEdit(parent);
    // The pattern also accepts an empty text, so a cell can be cleared while typing; Validate then
    // puts a number back. A minus sign cannot be typed.
    editor->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), editor));
    return editor;
  }
};

// Builds a table of names and values; both arrays must hold at least count entries.
QTableWidget* Grid(QWidget* parent, const char* name, const char* title, const char* const* rows, const int* values,
                   int count) {
  auto* grid = new QTableWidget(count, 2, parent);
  grid->setObjectName(name);
  grid->setHorizontalHeaderLabels({title, "Value"});
  grid->verticalHeader()->hide();
  // The view does not take ownership of a delegate, so the grid is made its parent to have it
  // deleted along.
  grid->setItemDelegateForColumn(1, new TDigitsDelegate(grid));
  for (int r = 0; r < count; ++r) {
    auto* label = new QTableWidgetItem(rows[r]);
    // Leaving out the editable flag makes the name read-only, while the value item keeps the
    // default flags and can be edited.
    label->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grid->setItem(r, 0, label);
    grid->setItem(r, 1, new QTableWidgetItem(QString::number(values[r])));
  }
  // Every row in sight at once, without scroll bars: the names take the room the values leave.
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  // The fixed height below is computed from this row height, so both must use the same number. A
  // font 14 pixels high gives rows of 20, and eight skills take 160 pixels plus the header and the
  // frame.
  const int row = grid->fontMetrics().height() + 6;
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setDefaultSectionSize(row);
  grid->setFixedHeight(grid->horizontalHeader()->sizeHint().height() + count * row + 2 * grid->frameWidth());
  return grid;
}

// The cell's text as a number, or nothing.
std::optional<int> CellNumber(const QTableWidget* grid, int row) {
  bool ok = false;
  // Conversion fails on an empty text and also on digits too large for an int, such as
  // 99999999999; both count as no number.
  const int value = grid->item(row, 1)->text().toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

QPixmap BannerPicture() {
  QPixmap picture(385, 59);
  picture.fill(QColor(40, 0, 0));
  QPainter painter(&picture);
  painter.setPen(QColor(220, 200, 200));
  QFont font = painter.font();
  font.setPointSize(16);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(picture.rect(), Qt::AlignCenter, "Character Generation");
  return picture;
}

}  // namespace

// The window has no frame, so the banner stands in for the title bar: its mouse events go through
// eventFilter to fDrag.
TPlayerGenForm::TPlayerGenForm(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
  setWindowTitle("Character Generation");
  setFixedSize(385, 500);
  setStyleSheet("TPlayerGenForm { background: black; } QLabel { color: white; }");

  Banner = new QLabel(this);
  Banner->setPixmap(BannerPicture());
  Banner->setFixedHeight(59);
  Banner->installEventFilter(this);

  ed_name = new QLineEdit("John Doe", this);
  ed_name->setObjectName("ed_name");
  bt_rndname = new QPushButton("Randomize", this);
  bt_rndname->setObjectName("bt_rndname");
  cb_gender = new QComboBox(this);
  cb_gender->setObjectName("cb_gender");
  cb_gender->addItems({"Female", "Male"});
  // Set before the signals are connected, so choosing the default does not run ClassChanged.
  cb_gender->setCurrentIndex(1);
  cb_class = new QComboBox(this);
  cb_class->setObjectName("cb_class");
  // Row 0 is the custom character throughout the form; the playable classes follow once Validate
  // has a database to read.
  cb_class->addItem("Custom ...");
  for (QComboBox* box : {cb_gender, cb_class}) {
    box->setToolTip(kClassHint);
    box->setAttribute(Qt::WA_Hover);
    box->installEventFilter(this);
  }
  lbl_stat = new QLabel(this);
  lbl_stat->setObjectName("lbl_stat");
  lbl_skills = new QLabel(this);
  lbl_skills->setObjectName("lbl_skills");
  lbl_skills->setAlignment(Qt::AlignRight);
  val_stats = Grid(this, "val_stats", "Statistics", kStatNames, kStartStats, 5);
  val_skills = Grid(this, "val_skills", "Skills", kSkillNames, kStartSkills, 8);
  memo_info = new QPlainTextEdit(this);
  memo_info->setObjectName("memo_info");
  memo_info->setReadOnly(true);
  bt_create = new QPushButton("Create Character", this);
  bt_create->setObjectName("bt_create");

  auto* form = new QGridLayout;
  form->addWidget(new QLabel("Your Name :", this), 0, 0);
  form->addWidget(ed_name, 0, 1);
  form->addWidget(bt_rndname, 0, 2);
  form->addWidget(new QLabel("Gender :", this), 1, 0);
  form->addWidget(cb_gender, 1, 1, 1, 2);
  form->addWidget(new QLabel("Select a Class :", this), 2, 0);
  form->addWidget(cb_class, 2, 1, 1, 2);
  auto* grids = new QGridLayout;
  grids->addWidget(lbl_stat, 0, 0);
  grids->addWidget(lbl_skills, 0, 1);
  grids->addWidget(val_stats, 1, 0, Qt::AlignTop);
  grids->addWidget(val_skills, 1, 1, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 4);
  layout->addWidget(Banner);
  layout->addLayout(form);
  layout->addLayout(grids, 1);
  layout->addWidget(memo_info);
  layout->addWidget(bt_create);

  connect(bt_rndname, &QPushButton::clicked, this, [this] { RandomName(); });
  connect(cb_class, &QComboBox::currentIndexChanged, this, [this] { ClassChanged(); });
  connect(cb_gender, &QComboBox::currentIndexChanged, this, [this] { ClassChanged(); });
  for (QTableWidget* grid : {val_stats, val_skills}) {
    // Edits are checked for a custom character only. While a class is selected the grids show its
    // definition, which need not fit the budgets.
    connect(grid, &QTableWidget::itemChanged, this, [this] {
      if (cb_class->currentIndex() == 0) Validate();
    });
  }
  connect(val_stats, &QTableWidget::currentCellChanged, this, [this](int row) {
    memo_info->clear();
    // The row is -1 when the grid has no current cell.
    if (row >= 0 && row < 5) memo_info->appendPlainText(kStatInfo[row]);
  });
  connect(bt_create, &QPushButton::clicked, this, [this] { CreateCharacter(); });
}

// World has to be set by now, because the name and the class list are drawn from its database. The
// seed comes first so that the names differ from one showing to the next; the cast keeps the low
// 32 bits of the clock.
void TPlayerGenForm::showEvent(QShowEvent* event) {
  RandSeed = static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
  RandomName();
  Validate();
  QDialog::showEvent(event);
}

void TPlayerGenForm::RandomName() {
  // Without a database the name stays as it is.
  if (!World || !World->DB) return;
  const TDatabase& db = *World->DB;
  const TWordList& first = cb_gender->currentText() != "Male" ? db.fName_F : db.fName_M;
  // Both draws happen before the lists are checked for being empty, so a call always draws twice.
  const int32_t f = Random(static_cast<int32_t>(first.size()));
  const int32_t l = Random(static_cast<int32_t>(db.LastName.size()));
  // An empty list draws and gives an empty name part.
  const std::string firstName = first.empty() ? std::string() : first[static_cast<size_t>(f)];
  const std::string lastName = db.LastName.empty() ? std::string() : db.LastName[static_cast<size_t>(l)];
  // The space is added even when one part is empty.
  ed_name->setText(ToQString(firstName + " " + lastName));
}

void TPlayerGenForm::SetGridsEnabled(bool enabled) {
  val_stats->setEnabled(enabled);
  val_skills->setEnabled(enabled);
}

// Runs for a change of class or of gender. The custom row opens the grids with the numbers they
// hold, so values from a class viewed before become the starting point and are clamped by
// Validate. A class row shows its definition in locked grids.
void TPlayerGenForm::ClassChanged() {
  const int k = cb_class->currentIndex();
  // Validate clears and refills cb_class, which sends this signal again; without the flag the two
  // would call each other. The index is -1 while the box is empty.
  if (k < 0 || fValidating) return;
  if (k == 0) {
    SetGridsEnabled(true);
    lbl_stat->show();
    lbl_skills->show();
    Validate();
    return;
  }
  if (!World || !World->DB || static_cast<size_t>(k - 1) >= PlClassList.size()) return;
  // Row k of the box is entry k - 1 of PlClassList, which holds the position in NPCTypes. If types
  // 2 and 5 are playable, row 2 reads entry 1 and so type 5.
  const TNPCDef& def = *World->DB->NPCTypes[static_cast<size_t>(PlClassList[static_cast<size_t>(k - 1)])];
  SetGridsEnabled(false);
  // Keeps the grids from reporting each cell as an edit while the class values are written.
  const QSignalBlocker blockStats(val_stats);
  const QSignalBlocker blockSkills(val_skills);
  for (int r = 0; r < 5; ++r) val_stats->item(r, 1)->setText(QString::number(def.Statistics[static_cast<size_t>(r)]));
  for (int r = 0; r < 8; ++r) val_skills->item(r, 1)->setText(QString::number(def.Skills[static_cast<size_t>(r)]));
  // A class is not bought from the budgets, so the button is enabled whatever the values add up
  // to, and the points labels are hidden.
  bt_create->setEnabled(true);
  lbl_stat->hide();
  lbl_skills->hide();
}

void TPlayerGenForm::Validate() {
  if (fValidating) return;
  // Stays set until the class list is rebuilt, which makes ClassChanged ignore the signals sent on
  // the way.
  fValidating = true;
  {
    // The corrections below would otherwise raise itemChanged; the blockers end with this block.
    const QSignalBlocker blockStats(val_stats);
    const QSignalBlocker blockSkills(val_skills);
    int stats = 0;
    for (int r = 0; r < 5; ++r) {
      // Statistics are held between 1 and 20: an empty cell or 0 becomes 1, and 35 becomes 20.
      int value = CellNumber(val_stats, r).value_or(0);
      if (value == 0) value = 1;
      if (value > 20) value = 20;
      // Compares texts, not numbers, so "007" is also rewritten, as "7".
      if (val_stats->item(r, 1)->text() != QString::number(value)) val_stats->item(r, 1)->setText(QString::number(value));
      stats += value;
    }
    // The rest goes negative when too much is spent: five cells at 20 show -45.
    lbl_stat->setText("You have " + QString::number(kStatBudget - stats) + " points left");
    lbl_stat->show();
    int skills = 0;
    for (int r = 0; r < 8; ++r) {
      const auto value = CellNumber(val_skills, r);
      // Skills have no limit of their own beyond the budget; a text that is no number becomes 0.
      if (!value) val_skills->item(r, 1)->setText("0");
      skills += value.value_or(0);
    }
    lbl_skills->setText("You have " + QString::number(kSkillBudget - skills) + " points left");
    lbl_skills->show();
    // Both sums must match exactly, so unspent points block creation just as overspending does.
    bt_create->setEnabled(stats == kStatBudget && skills == kSkillBudget);
  }
  // PlClassList and the box are rebuilt together and in the same order; the lookup by k - 1
  // depends on it.
  PlClassList.clear();
  cb_class->clear();
  cb_class->addItem("Custom ...");
  if (World && World->DB) {
    const PNpcDefList& types = World->DB->NPCTypes;
    for (size_t i = 0; i < types.size(); ++i) {
      if (!types[i]->PlayerClass) continue;
      PlClassList.push_back(static_cast<int32_t>(i));
      cb_class->addItem(ToQString(types[i]->Name));
    }
  }
  cb_class->setCurrentIndex(0);
  // The selection above reaches ClassChanged while fValidating is set and is ignored there, so the
  // grids are opened here.
  SetGridsEnabled(true);
  fValidating = false;
}

void TPlayerGenForm::CreateCharacter() {
  TCitizen* player = Deref(Player);
  // With no player or database there is nothing to write, and the dialog just closes.
  if (!player || !World || !World->DB) {
    accept();
    return;
  }
  const int k = cb_class->currentIndex();
  const bool male = cb_gender->currentText() == "Male";
  if (k > 0 && static_cast<size_t>(k - 1) < PlClassList.size()) {
    // The definition goes in first, so the typed name and the chosen gender stand whatever it
    // sets.
    player->ApplyDefinition(World->DB->NPCTypes[static_cast<size_t>(PlClassList[static_cast<size_t>(k - 1)])].get());
    player->Name = FromQString(ed_name->text());
    player->fSex = male;
  } else {
    player->Name = FromQString(ed_name->text());
    // A cell that holds no number counts as 10 here.
    for (int r = 0; r < 5; ++r) player->Statistics[static_cast<size_t>(r)] = static_cast<int16_t>(CellNumber(val_stats, r).value_or(10));
    for (int r = 0; r < 8; ++r) player->Skills[static_cast<size_t>(r)] = static_cast<int16_t>(CellNumber(val_skills, r).value_or(10));
    player->fSex = male;
    if (const TWeapon* pistol = FindWeapon(*World->DB, "9mm")) {
      static_cast<void>(player->Inventory->AddItem(itWeapon, pistol, 1));
    }
    // The pistol and the cartridges are added before slot 0 is equipped and the reload is asked
    // for; the reverse order would find neither in the inventory.
    static_cast<void>(player->Inventory->AddItem(amGun, 120));
    static_cast<void>(player->EquipItem(0));
    static_cast<void>(player->ReloadWeapon());
    // Starting statistics give (11 + 15 + 11) * 10 = 370. The lower bound of 0 keeps a negative
    // sum from wrapping to a large value in the unsigned field.
    player->fMaxCarry = static_cast<uint16_t>(
        std::max(0, (player->Statistics[stStrength] + 15 + player->Statistics[stEndurance]) * 10));
  }
  // A faction the player already has is kept. Otherwise the name and the pointer are set together,
  // with a null pointer when the world has no factions.
  if (!player->FactionPtr) {
    player->FactionID = "civilian";
    player->FactionPtr = World->Factions ? World->Factions->GetFaction("civilian") : nullptr;
  }
  accept();
}

bool TPlayerGenForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Banner) {
    fDrag.Handle(this, event);
  } else if (watched == cb_class || watched == cb_gender) {
    if (event->type() == QEvent::Enter) {
      memo_info->clear();
      memo_info->appendPlainText(kClassHint);
    } else if (event->type() == QEvent::Leave) {
      memo_info->clear();
    }
  }
  // The filter handles the events on the side and still passes them on, so the combo boxes and the
  // banner keep their normal behaviour.
  return QDialog::eventFilter(watched, event);
}
