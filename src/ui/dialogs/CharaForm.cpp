// The character sheet and journal.
#include "ui/dialogs/CharaForm.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <string>

#include "content/Database.h"
#include "platform/QtText.h"
#include "ui/dialogs/CloseKeys.h"
#include "ui/game/MainWindow.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"

namespace {

// PeopleToWindow uses the TAgentStats value itself as the row number, so the titles must stay in
// the order of that enum.
constexpr const char* kStatRows[] = {"Strength", "Agility", "Perception", "Endurance", "Charisma"};
// Row r shows the skill whose TAgentSkills value is r. The length of this array also bounds the
// loop that reads the skills, so a title added here asks GetSkills for one more value.
constexpr const char* kSkillRows[] = {"Melee Combat", "Lockpick", "Stealth", "Medic",
                                      "Trading",      "Handgun",  "Shotgun", "Rifle"};
// Matched by position with the status array in PeopleToWindow; a title added, removed or moved
// here needs the same change there.
constexpr const char* kStatusRows[] = {"Score",          "Funds",          "Current Wanted Level",
                                       "Maximum Wanted Level", "Kills : Cops", "Kills : Civilians",
                                       "Kills : Gangs",  "Kills : Zombies", "Money Stolen"};

// Makes a read-only table of two columns and no rows. The parent owns it, and the caller adds it
// to a layout.
QTableWidget* Grid(QWidget* parent, const char* name, const char* title, const char* valueTitle) {
  auto* grid = new QTableWidget(0, 2, parent);
  grid->setObjectName(name);
  grid->setHorizontalHeaderLabels({title, valueTitle});
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return grid;
}

// The row count before the insert is the index of the new last row: with 3 rows present, the new
// one gets index 3. The table takes ownership of both items.
void AddRow(QTableWidget* grid, const QString& title, const QString& value) {
  const int row = grid->rowCount();
  grid->insertRow(row);
  grid->setItem(row, 0, new QTableWidgetItem(title));
  grid->setItem(row, 1, new QTableWidgetItem(value));
}

// Gives each title an empty value cell, so that SetValue later finds an item to write to.
void SetRows(QTableWidget* grid, const char* const* titles, int count) {
  grid->setRowCount(0);
  for (int r = 0; r < count; ++r) AddRow(grid, titles[r], QString());
}

// Works only on rows made by AddRow or SetRows: item() returns null for a cell that was never set
// or lies outside the table.
void SetValue(QTableWidget* grid, int row, const QString& value) { grid->item(row, 1)->setText(value); }

// An effect's display name; an ID the database does not know shows as it stands.
QString EffectName(const TDatabase* db, std::string_view id) {
  // Without a database the lookup is skipped and the ID itself is shown.
  const TItemEffect* effect = db ? FindEffect(*db, id) : nullptr;
  return ToQString(effect ? std::string_view(effect->Name) : id);
}

}  // namespace

// Builds the pages once. The grids for statistics, skills and achievements get their fixed rows
// here and later only new values, while those for effects and factions stay empty until a creature
// is shown. The main window is both parent and fDisplay, so it outlives this reference.
TCharaForm::TCharaForm(TDisplayForm& DisplayForm) : QWidget(&DisplayForm, Qt::Tool), fDisplay(DisplayForm) {
  setWindowTitle("Character");
  auto* layout = new QVBoxLayout(this);
  lbl_name = new QLabel(this);
  lbl_name->setObjectName("lbl_name");
  lbl_name->setAlignment(Qt::AlignCenter);
  QFont bold = lbl_name->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 4);
  lbl_name->setFont(bold);
  layout->addWidget(lbl_name);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setMaximumHeight(90);
  layout->addWidget(Memo1);

  Pages = new QTabWidget(this);
  Pages->setObjectName("Pages");
  layout->addWidget(Pages, 1);

  auto* stats = new QWidget(Pages);
  auto* statsLayout = new QVBoxLayout(stats);
  val_stats = Grid(stats, "val_stats", "Statistics", "Value");
  SetRows(val_stats, kStatRows, std::size(kStatRows));
  val_skill = Grid(stats, "val_skill", "Skill", "Value");
  SetRows(val_skill, kSkillRows, std::size(kSkillRows));
  val_effect = Grid(stats, "val_effect", "Special Effect", "Duration");
  statsLayout->addWidget(val_stats);
  statsLayout->addWidget(val_skill);
  statsLayout->addWidget(val_effect);
  Pages->addTab(stats, "Player Statistics");

  auto* reputation = new QWidget(Pages);
  auto* repLayout = new QVBoxLayout(reputation);
  auto* factLine = new QHBoxLayout;
  factLine->addWidget(new QLabel("Current Faction :", reputation));
  lbl_fact = new QLabel(reputation);
  lbl_fact->setObjectName("lbl_fact");
  factLine->addWidget(lbl_fact, 1);
  repLayout->addLayout(factLine);
  val_faction = Grid(reputation, "val_faction", "Faction", "Relation");
  repLayout->addWidget(val_faction);
  Pages->addTab(reputation, "Reputation");

  auto* achievements = new QWidget(Pages);
  auto* achLayout = new QVBoxLayout(achievements);
  val_status = Grid(achievements, "val_status", "Achievements", "Value");
  SetRows(val_status, kStatusRows, std::size(kStatusRows));
  achLayout->addWidget(val_status);
  Pages->addTab(achievements, "Achievements");

  resize(360, 560);
  // Comes last because CloseOnKeys watches only the controls that exist when it is called. Both j
  // and J close the window.
  CloseOnKeys(this, 'j');
}

// The values are read when the window is shown and do not follow the game while it stays open.
void TCharaForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  PeopleToWindow(fDisplay.Player);
}

// On an early return the window keeps what it showed before, since nothing is cleared until the
// creature has been found.
void TCharaForm::PeopleToWindow(const pCreature& Selected) {
  if (!fDisplay.GameActive) return;
  TCitizen* who = Deref(Selected);
  if (!who) return;
  // The world is taken from the creature and may be null. Then effects show their IDs and the
  // faction table stays empty.
  const TWorld* world = who->World;
  const TDatabase* db = world ? world->DB.get() : nullptr;

  lbl_name->setText(ToQString(who->Name));
  const TScore& score = who->Score;
  // One value for each title in kStatusRows, in the same order.
  const QString status[] = {QString::number(score.Score),
                            QString::number(who->Money) + " dollars",
                            QString::number(who->AlertLevel),
                            QString::number(score.MaxAlert),
                            QString::number(score.KillCops),
                            QString::number(score.KillCivi),
                            QString::number(score.KillGang),
                            QString::number(score.KillZomb),
                            QString::number(score.StolenFund)};
  for (int r = 0; r < static_cast<int>(std::size(status)); ++r) SetValue(val_status, r, status[r]);

  for (int s = stStrength; s <= stCharisma; ++s)
    SetValue(val_stats, s, QString::number(who->GetStats(static_cast<TAgentStats>(s))));
  for (int s = 0; s < static_cast<int>(std::size(kSkillRows)); ++s)
    SetValue(val_skill, s, QString::number(who->GetSkills(static_cast<TAgentSkills>(s))));

  Memo1->setPlainText(ToQString(who->DescriptionFull()));

  // The number of effects differs between creatures and over time, so the rows are rebuilt instead
  // of overwritten.
  val_effect->setRowCount(0);
  for (const TUnderEffect& entry : who->Modifiers.List) {
    const TItemEffect* effect = db ? FindEffect(*db, entry.EffectID) : nullptr;
    // A duration of -1 in the database marks an effect without end, whatever TimeLeft says. An
    // effect with duration 60 and 25 left shows 25, and one the database does not know also shows
    // its TimeLeft.
    const bool permanent = effect && effect->Duration == -1;
    AddRow(val_effect, EffectName(db, entry.EffectID),
           permanent ? QString("Permanent") : QString::number(entry.TimeLeft));
  }
  // Effects of the body come as bare IDs with no time left, so they are listed as permanent. An
  // effect present in both sources gets two rows.
  if (who->MyBody)
    for (const auto& id : who->MyBody->GetEffects()) AddRow(val_effect, EffectName(db, id), "Permanent");

  // Writing an empty text for a creature without a faction removes the name left by the previous
  // one.
  lbl_fact->setText(who->FactionPtr ? ToQString(who->FactionPtr->Name) : QString());

  val_faction->setRowCount(0);
  if (world && world->Factions) {
    const TFactionManager& factions = *world->Factions;
    for (const auto& faction : factions.FactionList) {
      // These three factions get no row. The others show their relation towards the creature's
      // faction, with the listed faction passed first.
      if (faction->ID == "zombie" || faction->ID == "civilian" || faction->ID == "player") continue;
      AddRow(val_faction, ToQString(faction->Name),
             QString::number(factions.GetRelation(faction.get(), who->FactionPtr)));
    }
  }
}
