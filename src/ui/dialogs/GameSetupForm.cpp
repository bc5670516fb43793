// The new-game dialog.
#include "ui/dialogs/GameSetupForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Random.h"
#include "platform/QtText.h"

namespace {

// One entry of the mode list: the combo box shows the name, and ModeChanged writes both texts into
// Memo1.
struct TModeText {
  const char* name;
  const char* description;
};

// The order matters: Start casts the combo box index straight to TGameMode, so entry 0 has to
// describe the mode with value 0, entry 1 the mode with value 1, and so on. Moving an entry
// changes which mode starts under its name.
constexpr TModeText kModes[] = {
    {"Standard", "This is the normal game. It's advised to keep gangs and criminals enabled."},
    {"Police State",
     "There is more cops than usual and NPC killed by the player will respawn as cops. Life as a criminal will "
     "be though."},
    {"Zombie Mode",
     "Zombies are unleashed! NPC killed by zombies will respawn as new zombies. Zombies regenerate health "
     "quickly, can infect people and are expert at hand to hand combat. Good luck surviving more than a few "
     "hundred turns!"},
    {"Gang War", "There is no police in this mode and there's a lot of criminals. Faction warfare is more intense."},
};

// ShowHelp picks one of these texts by control. The two city size boxes share the first, and the
// check box, count and label for gangs share the second.
constexpr const char* kHelpCity =
    "Defines the size of the city. The bigger the city, the more CPU and RAM intensive will be the game";
constexpr const char* kHelpGangs =
    "Allow to spawn a configurable amount of gangs that will fight for the control of the city.";
constexpr const char* kHelpCriminals = "Using this setting will spawn criminals who aren't affiliated with a specific gang.";
constexpr const char* kHelpRespawn =
    "Allow NPC to slowly respawn, it's advised to keep this setting enabled. It has no effect in Zombie and Police "
    "State modes as both settings need respawning NPC.";
constexpr const char* kHelpSeed = "A different number = a different city";
constexpr const char* kHelpSkin = "If you have installed a custom skin pack, you can select it here";

// The range has to be set before the value: a new QSpinBox runs from 0 to 99 and clamps what it is
// given, so in the other order the starting seed 800422 would end up as 99.
QSpinBox* SpinBox(QWidget* parent, const char* name, int low, int high, int value) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(name);
  box->setRange(low, high);
  box->setValue(value);
  return box;
}

}  // namespace

// The signals are connected last, so filling the mode list here does not call ModeChanged, which
// writes to Memo1 before that control exists. The first mode text and the real skin list come from
// showEvent.
TGameSetupForm::TGameSetupForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("New Game");
  auto* group = new QGroupBox(" Game Settings ", this);
  auto* grid = new QGridLayout(group);

  ed_wx = SpinBox(group, "ed_wx", kMinCitySectors, kMaxCitySectors, 12);
  ed_wy = SpinBox(group, "ed_wy", kMinCitySectors, kMaxCitySectors, 12);
  // Low, high and value are the same, so the block size is fixed. The boxes are still the source
  // Start reads RegionWidth and RegionHeight from.
  ed_bx = SpinBox(group, "ed_bx", kSectorTiles, kSectorTiles, kSectorTiles);
  ed_by = SpinBox(group, "ed_by", kSectorTiles, kSectorTiles, kSectorTiles);
  ed_bx->setEnabled(false);
  ed_by->setEnabled(false);
  grid->addWidget(new QLabel("City Size", group), 0, 0);
  grid->addWidget(ed_wx, 0, 1);
  grid->addWidget(new QLabel("x", group), 0, 2);
  grid->addWidget(ed_wy, 0, 3);
  grid->addWidget(new QLabel("Block Size", group), 1, 0);
  grid->addWidget(ed_bx, 1, 1);
  grid->addWidget(new QLabel("x", group), 1, 2);
  grid->addWidget(ed_by, 1, 3);

  ck_factions = new QCheckBox("Spawn", group);
  ck_factions->setObjectName("ck_factions");
  ck_factions->setChecked(true);
  sp_factioncount = SpinBox(group, "sp_factioncount", 0, kMaxGangCount, 5);
  lbl_gangs = new QLabel("different gangs", group);
  lbl_gangs->setObjectName("lbl_gangs");
  grid->addWidget(ck_factions, 2, 0);
  grid->addWidget(sp_factioncount, 2, 1);
  grid->addWidget(lbl_gangs, 2, 2, 1, 2);

  ck_gangs = new QCheckBox("Allow generic criminals ", group);
  ck_gangs->setObjectName("ck_gangs");
  ck_gangs->setChecked(true);
  ck_respawn = new QCheckBox("Allow people to slowly respawn", group);
  ck_respawn->setObjectName("ck_respawn");
  ck_respawn->setChecked(true);
  grid->addWidget(ck_gangs, 3, 0, 1, 4);
  grid->addWidget(ck_respawn, 4, 0, 1, 4);

  // The whole int range is allowed, negative numbers included; Start stores the same 32 bits
  // unsigned.
  ed_seed = SpinBox(group, "ed_seed", INT_MIN, INT_MAX, 800422);
  Button3 = new QPushButton("RND", group);
  Button3->setObjectName("Button3");
  grid->addWidget(new QLabel("Game Seed", group), 5, 0);
  grid->addWidget(ed_seed, 5, 1, 1, 2);
  grid->addWidget(Button3, 5, 3);

  cb_skin = new QComboBox(group);
  cb_skin->setObjectName("cb_skin");
  cb_skin->addItem("Default");  // the design value, until the list is filled on show
  grid->addWidget(new QLabel("Skin Pack", group), 6, 0);
  grid->addWidget(cb_skin, 6, 1, 1, 3);

  ComboBox1 = new QComboBox(group);
  ComboBox1->setObjectName("ComboBox1");
  for (const TModeText& mode : kModes) ComboBox1->addItem(mode.name);
  ComboBox1->setCurrentIndex(0);
  grid->addWidget(new QLabel("Mode", group), 7, 0);
  grid->addWidget(ComboBox1, 7, 1, 1, 3);
  Memo1 = new QPlainTextEdit(group);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  grid->addWidget(Memo1, 8, 0, 1, 4);

  Button1 = new QPushButton("Start", this);
  Button1->setObjectName("Button1");
  Button1->setDefault(true);
  Button2 = new QPushButton("Cancel", this);
  Button2->setObjectName("Button2");
  memo_help = new QPlainTextEdit(this);
  memo_help->setObjectName("memo_help");
  memo_help->setReadOnly(true);
  memo_help->setMaximumHeight(60);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);
  layout->addWidget(memo_help);

  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ModeChanged(); });
  // QCheckBox emits clicked for the user's clicks but not for setChecked, so code that changes
  // this box has to call SpawnClicked itself to bring the gang controls in line.
  connect(ck_factions, &QCheckBox::clicked, this, [this] { SpawnClicked(); });
  connect(Button3, &QPushButton::clicked, this, [this] { RandomSeed(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Start(); });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  // Help on hover for the check boxes, the gang label and the skin list; on focus for the spin edits.
  for (QWidget* w : std::initializer_list<QWidget*>{ck_factions, lbl_gangs, ck_gangs, ck_respawn, cb_skin}) {
    w->setAttribute(Qt::WA_Hover);
    w->installEventFilter(this);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{ed_wx, ed_wy, sp_factioncount, ed_seed}) w->installEventFilter(this);
}

void TGameSetupForm::ModeChanged() {
  Memo1->clear();
  const int index = ComboBox1->currentIndex();
  // A combo box with nothing selected reports -1; the memo, already cleared, then stays empty.
  if (index < 0 || index >= static_cast<int>(std::size(kModes))) return;
  Memo1->appendPlainText(kModes[index].name);
  Memo1->appendPlainText("");
  Memo1->appendPlainText(kModes[index].description);
}

// The old count is not remembered: with 8 gangs set, unchecking writes 0, and checking again finds
// that 0 and gives 5, not 8.
void TGameSetupForm::SpawnClicked() {
  const bool spawn = ck_factions->isChecked();
  sp_factioncount->setEnabled(spawn);
  if (!spawn) {
    // Disabling the box would not be enough, since Start reads its value either way; the 0 is what
    // gives a game without gangs.
    sp_factioncount->setValue(0);
    ck_gangs->setEnabled(true);
    return;
  }
  if (sp_factioncount->value() == 0) sp_factioncount->setValue(5);
  ck_gangs->setChecked(true);
  // A disabled check box keeps its mark, so Start still reads AllowGangs as true while the user
  // cannot change it.
  ck_gangs->setEnabled(false);
}

void TGameSetupForm::RandomSeed() {
  // The cast keeps the low 32 bits of the clock count. RandSeed lives outside this dialog, so the
  // state it held before the click is lost.
  RandSeed = static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
  const int32_t seed = Random(999999);
  ed_seed->setValue(seed);
}

void TGameSetupForm::Start() {
  // Negative seeds wrap instead of failing: -1 in the box becomes 4294967295.
  GameSetup.InitSeed = static_cast<uint32_t>(ed_seed->value());
  GameSetup.CityWidth = static_cast<uint16_t>(ed_wx->value());
  GameSetup.CityHeight = static_cast<uint16_t>(ed_wy->value());
  GameSetup.RegionWidth = static_cast<uint16_t>(ed_bx->value());
  GameSetup.RegionHeight = static_cast<uint16_t>(ed_by->value());
  GameSetup.AllowRespawn = ck_respawn->isChecked();
  GameSetup.GangCount = static_cast<uint16_t>(sp_factioncount->value());
  // An index of -1, nothing selected, becomes 0 and so the first mode.
  GameSetup.GameMode = static_cast<TGameMode>(std::max(0, ComboBox1->currentIndex()));
  // The first test keeps an unset function from being called, which would throw
  // std::bad_function_call.
  GameSetup.DebugOut = DebugMessagesChecked && DebugMessagesChecked();
  GameSetup.AllowGangs = ck_gangs->isChecked();
  GameSetup.Skin = FromQString(cb_skin->currentText());
  // Comes last, so a caller that sees the dialog accepted finds GameSetup complete.
  accept();
}

// Runs at each showing, so entries added to gfx since the last one are listed, and a skin picked
// earlier gives way to CurrentSkin. The other controls keep what the user left in them.
void TGameSetupForm::showEvent(QShowEvent* event) {
  ModeChanged();
  FillSkins();
  QDialog::showEvent(event);
}

void TGameSetupForm::FillSkins() {
  cb_skin->clear();
  cb_skin->addItem("Default");
  cb_skin->setCurrentIndex(0);
  // Folders and files alike, sorted so the list never depends on the file system's order.
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code passed in, a missing or unreadable folder does not throw: the loop ends,
  // and the list holds "Default" plus whatever was read before the error.
  for (std::filesystem::directory_iterator it(ProgramFolder() / "gfx", ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  // Compares bytes, so capitals come before small letters: "Neon" is listed ahead of "dark".
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    // "Default" is already the first entry, so a folder of that name must not add a second one.
    if (name != "Default" && name != "." && name != "..") cb_skin->addItem(ToQString(name));
  }
  // Gives -1 when CurrentSkin is not listed, which leaves "Default" selected. Case counts: "neon"
  // does not select "Neon".
  const int current = cb_skin->findText(ToQString(CurrentSkin), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (current >= 0) cb_skin->setCurrentIndex(current);
}

// A control without a text leaves the help box empty, because the old text is cleared before the
// lookup.
void TGameSetupForm::ShowHelp(QObject* control) {
  memo_help->clear();
  const char* text = nullptr;
  if (control == ed_wx || control == ed_wy) text = kHelpCity;
  if (control == ck_factions || control == sp_factioncount || control == lbl_gangs) text = kHelpGangs;
  if (control == ck_gangs) text = kHelpCriminals;
  if (control == ck_respawn) text = kHelpRespawn;
  if (control == ed_seed) text = kHelpSeed;
  if (control == cb_skin) text = kHelpSkin;
  if (text) memo_help->appendPlainText(text);
}

// Only watches: the base class result is returned, so the controls still receive their own hover
// and focus events. Both pairs of events are handled alike for every watched control, so a check
// box reached with the Tab key shows its help too.
bool TGameSetupForm::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Enter:
    case QEvent::FocusIn:
      ShowHelp(watched);
      break;
    case QEvent::Leave:
    case QEvent::FocusOut:
      memo_help->clear();
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}
