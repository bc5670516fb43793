// The city map.
#include "ui/dialogs/MapForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>

#include "citygen/RoadNet.h"
#include "platform/Image32.h"
#include "platform/QtText.h"
#include "platform/Timers.h"
#include "ui/dialogs/CloseKeys.h"
#include "ui/game/DisplayEngine.h"
#include "ui/game/MainWindow.h"
#include "world/Building.h"
#include "world/Map.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"

namespace {

constexpr TColor kRingFill[] = {0xB9966E, 0x787878, 0x00A000, 0x00008C};  // by TCityRing
constexpr TColor kCurrentOutline = 0x0000FF;
constexpr TColor kPlainOutline = 0xFF00FF;
constexpr TColor kWhite = 0xFFFFFF;
constexpr const char* kInitialInfo = "Information regarding selected district";

// The window system's rectangle: filled over [x1, x2) x [y1, y2), outlined on its outermost pixels.
void Rectangle(QImage& image, int x1, int y1, int x2, int y2, TColor fill, TColor outline) {
  // A cell can shrink to zero pixels in a small window; an empty or reversed rectangle draws
  // nothing.
  if (x2 <= x1 || y2 <= y1) return;
  QPainter painter(&image);
  painter.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), QColor::fromRgba(Color32(fill)));
  painter.setPen(QPen(QColor::fromRgba(Color32(outline)), 1));
  painter.setBrush(Qt::NoBrush);
  // With a pen one pixel wide, drawRect covers one pixel more than the size it is given, hence the
  // - 1. For x1 = 0 and x2 = 10 the fill covers columns 0 to 9 and the outline lies on columns 0
  // and 9, inside the same cell.
  painter.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void Bar(QImage& image, int x1, int y1, int x2, int y2) {
  // The same half-open ranges as Rectangle, without an outline, so two bars that share an edge do
  // not overlap.
  if (x2 <= x1 || y2 <= y1) return;
  QPainter painter(&image);
  painter.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), QColor::fromRgba(Color32(kWhite)));
}

void Ellipse(QImage& image, int x1, int y1, int x2, int y2, TColor fill) {
  // DrawMap insets the disc by 3 pixels on each side, so a cell 6 pixels wide or less gives an
  // empty range and shows no disc.
  if (x2 <= x1 || y2 <= y1) return;
  QPainter painter(&image);
  painter.setPen(QPen(QColor::fromRgba(Color32(kWhite)), 1));
  painter.setBrush(QColor::fromRgba(Color32(fill)));
  painter.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

// The faction that owns the sector for the information line: not the civilians, and with a record.
const TLocalFaction* SectorOwner(const TMap& map) {
  // The name is tested first, so a civilian sector has no owner here even when its FactionPtr is
  // set. Any other sector can still give null when no record is attached.
  return map.FactionID == "civilian" ? nullptr : map.FactionPtr;
}

QLabel* LegendLine(QWidget* parent, const char* text, TColor colour) {
  auto* label = new QLabel(text, parent);
  label->setStyleSheet(QString("color: %1").arg(ToQColor(colour).name()));
  return label;
}

// Draws the legend's sample on black: a white-rimmed disc like the one Ellipse puts on the map, or
// a two-pixel bar like a road.
QLabel* LegendIcon(QWidget* parent, bool disc) {
  QPixmap icon(16, 16);
  icon.fill(Qt::black);
  QPainter painter(&icon);
  if (disc) {
    painter.setPen(Qt::white);
    painter.setBrush(QColor(0, 160, 0));
    painter.drawEllipse(2, 2, 11, 11);
  } else {
    painter.fillRect(0, 7, 16, 2, Qt::white);
  }
  auto* label = new QLabel(parent);
  label->setPixmap(icon);
  return label;
}

}  // namespace

TMapForm::TMapForm(TDisplayForm& DisplayForm) : QWidget(&DisplayForm, Qt::Tool), fDisplay(DisplayForm) {
  setWindowTitle("World Map");
  setMinimumSize(300, 250);
  auto* layout = new QGridLayout(this);
  out_map = new TImage32(this);
  out_map->setObjectName("out_map");
  out_map->ScaleMode = smStretch;
  layout->addWidget(out_map, 0, 0);

  Legends = new QGroupBox(" Legends ", this);
  Legends->setObjectName("Legends");
  Legends->setStyleSheet("QGroupBox { background: black; color: white; }");
  auto* legend = new QGridLayout(Legends);
  // The ring lines span both columns because they have no icon; the rows below put an icon in
  // column 0 and its text in column 1.
  legend->addWidget(LegendLine(Legends, "Outer City", 0x00F000), 0, 0, 1, 2);
  legend->addWidget(LegendLine(Legends, "Inner City", 0xC0C0C0), 1, 0, 1, 2);
  legend->addWidget(LegendLine(Legends, "City Center", 0xBEA064), 2, 0, 1, 2);
  legend->addWidget(LegendIcon(Legends, true), 3, 0);
  legend->addWidget(LegendLine(Legends, "Faction HQ", kWhite), 3, 1);
  legend->addWidget(LegendIcon(Legends, false), 4, 0);
  legend->addWidget(LegendLine(Legends, "Roads", kWhite), 4, 1);
  // The empty row 5 takes the spare height, which keeps the lines together at the top.
  legend->setRowStretch(5, 1);
  layout->addWidget(Legends, 0, 1);

  Memo1 = new QPlainTextEdit(kInitialInfo, this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setFixedHeight(48);
  layout->addWidget(Memo1, 1, 0);
  img_logo = new TImage32(this);
  img_logo->setObjectName("img_logo");
  img_logo->ScaleMode = smOptimal;
  img_logo->setFixedSize(48, 48);
  img_logo->hide();
  layout->addWidget(img_logo, 1, 1, Qt::AlignRight);
  // Column 0 and row 0 hold the map, so all extra window space goes to it while the legend and the
  // text keep their size.
  layout->setColumnStretch(0, 1);
  layout->setRowStretch(0, 1);

  Timer1 = new TTimer(this);
  Timer1->SetInterval(500);
  // Each tick redraws the map; showEvent starts the timer, and hideEvent or a failed draw stops
  // it.
  Timer1->OnTimer = [this] { Timer1Timer(); };
  connect(out_map, &TImage32::MouseDown, this, &TMapForm::out_mapMouseDown);
  connect(out_map, &TImage32::MouseMove, this, &TMapForm::out_mapMouseMove);
  resize(520, 380);
  CloseOnKeys(this, 'm');
}

// Gives the pixel size of one sector, or False without a running game or with an empty grid. The
// division drops the remainder: 100 pixels over 30 sectors make cells of 3 and leave 10 pixels
// blank at the edge. A surface narrower than the grid gives 0 with True, so callers that divide by
// the size must test it first.
bool TMapForm::CellSize(int& cellW, int& cellH) const {
  if (!fDisplay.GameActive || !fDisplay.WorldMap) return false;
  const TGameSetup& setup = fDisplay.WorldMap->Settings;
  if (setup.CityWidth == 0 || setup.CityHeight == 0) return false;
  cellW = out_map->width() / setup.CityWidth;
  cellH = out_map->height() / setup.CityHeight;
  return true;
}

bool TMapForm::DrawMap() {
  int cellW = 0, cellH = 0;
  if (!CellSize(cellW, cellH)) return false;
  const TWorld& world = *fDisplay.WorldMap;
  const TCitizen* player = Deref(fDisplay.Player);
  const pMap current = player ? player->CurrentMap : nullptr;
  // Null when there is no net or it is of another type; the sectors are then drawn without
  // streets.
  const auto* net = dynamic_cast<const TzRoadClass*>(world.net.get());

  out_map->Bitmap.SetSize(out_map->width(), out_map->height());
  QImage image = out_map->Bitmap.Image();
  for (int x = 0; x < world.Settings.CityWidth; ++x) {
    for (int y = 0; y < world.Settings.CityHeight; ++y) {
      const pMap map = world.SectorMap(x, y);
      if (!map) continue;
      // The right edge of one cell is the left edge of the next. With cellW = 20, column 2 runs
      // from 40 to 60 and fills pixels 40 to 59.
      const int left = x * cellW, top = y * cellH, right = (x + 1) * cellW, bottom = (y + 1) * cellH;
      // The player's sector wins over the faction colour. Unlike SectorOwner, this takes the
      // colour of any attached faction, civilians included.
      const TColor outline = map == current      ? kCurrentOutline
                             : map->FactionPtr ? map->FactionPtr->Color
                                               : kPlainOutline;
      // The mask keeps the index inside the four fills: a ring of 5 would take entry 1.
      Rectangle(image, left, top, right, bottom, kRingFill[map->Ring & 3], outline);
      if (const TBuildingAncestor* hq = Deref(world.GetFactionHQ(map)))
        Ellipse(image, left + 3, top + 3, right - 3, bottom - 3, hq->FactionPtr ? hq->FactionPtr->Color : 0);
      // The grid may be missing or smaller than the city, so both indices are checked before it is
      // read. The test stands after the disc so that a headquarters shows even where no street
      // data exists.
      if (!net || x >= static_cast<int>(net->Grid.size()) || y >= static_cast<int>(net->Grid[x].size())) continue;
      const TExitList& exits = net->Grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].exits;
      const int cx = left + cellW / 2, cy = top + cellH / 2;
      // Each exit draws a bar two pixels wide from the cell's edge to its centre, so matching
      // exits of neighbouring cells join into one line. In a cell from 40 to 60 the centre is 50
      // and a north bar covers columns 49 and 50.
      if (exits[exNorth]) Bar(image, cx - 1, top, cx + 1, cy);
      if (exits[exSouth]) Bar(image, cx - 1, cy, cx + 1, bottom);
      if (exits[exWest]) Bar(image, left, cy - 1, cx, cy + 1);
      if (exits[exEast]) Bar(image, cx, cy - 1, right, cy + 1);
    }
  }
  // The painting went into the local image; the surface shows it after this assignment and the
  // change notice.
  out_map->Bitmap.Assign(image);
  out_map->Changed();
  return true;
}

void TMapForm::Timer1Timer() {
  // Without a game there is nothing to draw, so the timer stops itself until the window is shown
  // again.
  if (!DrawMap()) Timer1->SetEnabled(false);
}

bool TMapForm::ShowSectorInfo(int x, int y, bool& hasOwner, bool& hasHQ) {
  int cellW = 0, cellH = 0;
  // Negative pixels must be refused before the division, which rounds toward zero: -5 / 20 is 0
  // and would name column 0.
  if (!CellSize(cellW, cellH) || cellW == 0 || cellH == 0 || x < 0 || y < 0) return false;
  const int column = x / cellW, row = y / cellH;
  const TWorld& world = *fDisplay.WorldMap;
  const pMap map = world.SectorMap(column, row);
  if (!map) return false;
  const TCitizen* player = Deref(fDisplay.Player);

  // Builds a line such as "Docks [3,4] - Current Location", with column and row counted from 0.
  std::string line = std::string(map->Name).append(" [").append(std::to_string(column)).append(",");
  line.append(std::to_string(row)).append("]");
  if (player && player->CurrentMap == map) line.append(" - Current Location");
  Memo1->clear();
  Memo1->appendPlainText(ToQString(line));

  const TLocalFaction* owner = SectorOwner(*map);
  // Both flags are set only on the way to returning True; the callers start them as False.
  hasOwner = owner != nullptr;
  hasHQ = Deref(world.GetFactionHQ(map)) != nullptr;
  if (hasOwner || hasHQ) {
    std::string second = hasOwner ? std::string("Owner: ").append(owner->Name) : std::string();
    if (hasHQ) second.append(" [HQ]");
    Memo1->appendPlainText(ToQString(second));
  }
  if (hasOwner && owner->SpriteID != -1) {
    const TDisplayEngine* engine = fDisplay.zDisplay.get();
    // A number outside the loaded sprites empties the picture instead of reading past the list.
    if (engine && owner->SpriteID >= 0 && owner->SpriteID < static_cast<int>(engine->BitItemList.size()))
      img_logo->Bitmap = engine->BitItemList[static_cast<std::size_t>(owner->SpriteID)];
    else
      img_logo->Bitmap.SetSize(0, 0);
    img_logo->Changed();
    img_logo->show();
  }
  return true;
}

// A click redraws first and does nothing more without a game. It keeps the logo for sectors with a
// headquarters only, whereas moving the mouse keeps it for any owned sector.
void TMapForm::out_mapMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
  if (!DrawMap()) return;
  bool hasOwner = false, hasHQ = false;
  if (ShowSectorInfo(x, y, hasOwner, hasHQ) && !hasHQ) img_logo->hide();
}

void TMapForm::out_mapMouseMove(Qt::KeyboardModifiers, int x, int y) {
  bool hasOwner = false, hasHQ = false;
  if (ShowSectorInfo(x, y, hasOwner, hasHQ) && !hasOwner) img_logo->hide();
}

void TMapForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Starts the redraws without drawing at once; the picture comes with a tick or a click.
  if (fDisplay.GameActive && fDisplay.WorldMap) Timer1->SetEnabled(true);
}

void TMapForm::hideEvent(QHideEvent* event) {
  Timer1->SetEnabled(false);
  QWidget::hideEvent(event);
}
