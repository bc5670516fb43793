// The debug teleport.
#include "tools/TeleportForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <limits>
#include <string>

#include "platform/Dialogs.h"
#include "ui/game/DisplayEngine.h"
#include "ui/game/MainWindow.h"
#include "world/Map.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"

namespace {

QSpinBox* SpinEdit(QWidget* parent, const char* name) {
  auto* edit = new QSpinBox(parent);
  edit->setObjectName(name);
  // A QSpinBox starts with the range 0 to 99 and clamps setValue to its range, so a position of
  // 120 would show as 99. With the full int range the limits are left to the checks in
  // Button1Click.
  edit->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  return edit;
}

std::string Pair(int a, int b) { return std::to_string(a).append(",").append(std::to_string(b)); }
std::string Size(int w, int h) { return std::to_string(w).append(" x ").append(std::to_string(h)); }

}  // namespace

TTeleportForm::TTeleportForm(TDisplayForm& DisplayForm) : QWidget(&DisplayForm, Qt::Tool), fDisplay(DisplayForm) {
  setWindowTitle("Instant Teleport");
  auto* layout = new QGridLayout(this);
  SpinEdit1 = SpinEdit(this, "SpinEdit1");
  SpinEdit2 = SpinEdit(this, "SpinEdit2");
  Button1 = new QPushButton("Go", this);
  Button1->setObjectName("Button1");
  sp_x = SpinEdit(this, "sp_x");
  sp_y = SpinEdit(this, "sp_y");
  layout->addWidget(SpinEdit1, 0, 0);
  layout->addWidget(SpinEdit2, 0, 1);
  layout->addWidget(Button1, 0, 2);
  layout->addWidget(new QLabel("Position", this), 1, 0, 1, 3);
  layout->addWidget(sp_x, 2, 0);
  layout->addWidget(sp_y, 2, 1);
  connect(Button1, &QPushButton::clicked, this, &TTeleportForm::Button1Click);
}

void TTeleportForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Centres the form over the game window: with the window's centre at (500, 400) and the form's
  // own centre at (100, 50), its corner goes to (400, 350).
  move(fDisplay.geometry().center() - rect().center());
  if (!fDisplay.GameActive) return;
  // Without a player the boxes keep the values they had.
  if (const TCitizen* player = Deref(fDisplay.Player)) {
    sp_x->setValue(player->Position.X);
    sp_y->setValue(player->Position.Y);
  }
}

void TTeleportForm::Button1Click() {
  if (!fDisplay.GameActive || !fDisplay.WorldMap) return;
  TCitizen* player = Deref(fDisplay.Player);
  if (!player) return;
  TWorld& world = *fDisplay.WorldMap;
  const int column = SpinEdit1->value(), row = SpinEdit2->value();
  const pMap map = world.SectorMap(column, row);
  if (!map) {
    // Sector and tile are both checked before the first write, so a refusal leaves player and
    // world as they were.
    ShowMessage(std::string("Sector ").append(Pair(column, row)).append(" lies outside the city of ")
                    .append(Size(world.Settings.CityWidth, world.Settings.CityHeight)).append(" sectors."));
    return;
  }
  const int x = sp_x->value(), y = sp_y->value();
  if (!map->OnMap(x, y)) {
    ShowMessage(std::string("Tile ").append(Pair(x, y)).append(" lies outside the sector map of ")
                    .append(Size(map->MaxX, map->MaxY)).append(" tiles."));
    return;
  }
  player->CurrentMap = map;
  // The third coordinate becomes 0, whatever it was before the jump.
  player->Position = TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0};
  // The world's current map has to follow the player's, and both are set before the view is
  // rebuilt, so that the rebuild doesn't run with the old sector still in place.
  world.CurrentMap = player->CurrentMap;
  if (fDisplay.zDisplay) fDisplay.zDisplay->BuildFullDisplay(true);
  fDisplay.RefreshUI();  // the HUD's map name and position
}
