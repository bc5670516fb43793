// The city map of a hand-built city: sector fills, outlines, headquarters and streets drawn by the timer and
// kept across repaints, the sector information under the mouse, and the timer's life.
#include "ui/dialogs/MapForm.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <cstdio>
#include <string>

#include "citygen/Buildings.h"
#include "citygen/RoadNet.h"
#include "platform/Image32.h"
#include "platform/Timers.h"
#include "support/QtTestApp.h"
#include "support/WorldBuilder.h"
#include "ui/game/MainWindow.h"
#include "world/factions/Factions.h"

namespace {

// Eight hexadecimal digits with leading zeros, so a failed comparison prints a readable colour.
// With the closing zero it needs 9 of the 16 characters.
std::string Hex(QRgb c) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", c);
  return text;
}

// A 3 x 2 city: rings, a civilian sector, a gang sector with its headquarters where the player stands, an
// unowned headquarters, a police sector without one, and streets (0,0)-(1,0)-(1,1).
class MapFormTest : public ::testing::Test {
 protected:
  MapFormTest() : b(TestSetup(3, 2, 10, 10)) {
    TWorld& world = b.World();
    // The factions come first, because the sectors and headquarters below look theirs up by ID.
    world.Factions = std::make_unique<TFactionManager>(&world);
    for (auto [id, name, colour, sprite] :
         {std::tuple{"civilian", "Civilians", 0x112233u, 0}, {"dragons", "Red Dragons", 0x0000AAu, 0},
          {"police", "Police Department", 0xAA0000u, -1}}) {
      auto faction = std::make_unique<TLocalFaction>();
      faction->ID = id;
      faction->Name = name;
      faction->Color = colour;
      faction->SpriteID = sprite;
      world.Factions->FactionList.push_back(std::move(faction));
      // One data record is added for each faction, so both lists keep the same length and order.
      world.Factions->FactionData.push_back(std::make_unique<TLocalData>());
    }
    const struct {
      int x, y;
      TCityRing ring;
      const char* name;
      const char* faction;
    } sectors[] = {{0, 0, crCenter, "Downtown", "civilian"}, {1, 0, crMedium, "Dragon Town", "dragons"},
                   {2, 0, crOuter, "Green Hills", ""},       {0, 1, crSpecial, "Old Docks", "civilian"},
                   {1, 1, crOuter, "Meadows", ""},           {2, 1, crMedium, "Harbour", "police"}};
    for (const auto& s : sectors) {
      TMap& map = *b.Map(s.x, s.y);
      map.Ring = s.ring;
      map.Name = s.name;
      map.FactionID = s.faction;
      map.FactionPtr = world.Factions->GetFaction(s.faction);
    }
    AddHQ(b.Map(1, 0), "dragons");
    AddHQ(b.Map(0, 1), "");
    // Each street is entered from both ends: the east exit of (0,0) meets the west exit of (1,0),
    // and the south exit of (1,0) the north exit of (1,1). Each sector draws its own half.
    auto net = std::make_unique<TzRoadClass>(3, 2);
    net->Grid[0][0].exits[exEast] = true;
    net->Grid[1][0].exits[exWest] = true;
    net->Grid[1][0].exits[exSouth] = true;
    net->Grid[1][1].exits[exNorth] = true;
    world.net = std::move(net);

    // The player is placed while the builder still has the world; Release() then hands it to the
    // window.
    window.Player = b.PlaceCitizen(b.Map(1, 0), {4, 4}, jtUnemployed, "Player");
    window.WorldMap = b.Release();
    window.GameActive = true;
    form.out_map->setFixedSize(92, 63);  // cells of 30 x 31; two columns and one row of pixels left over
  }

  // Puts a headquarters into a sector through the builder's world, so it has to run before
  // Release(). An empty ID makes a headquarters without an owner.
  void AddHQ(pMap map, const char* faction) {
    auto hq = std::make_unique<TBuilding>(&b.World());
    hq->Category = ztFactionHQ;
    hq->MapPtr = map;
    hq->FactionID = faction;
    hq->FactionPtr = b.World().Factions->GetFaction(faction);
    const PBuildingAncestor cell = NewCell<TBuildingAncestor>(std::move(hq));
    // The building keeps a handle to its own cell, which can be set only once the cell exists.
    cell->Get()->MySelf = cell;
    map->Buildings.push_back(cell);
  }

  // Wraps the timer's handler in one that also counts, then shows the form and waits until the
  // real timer has fired. After this the map has been drawn at least once.
  void ShowAndWaitForTick() {
    int ticks = 0;
    const std::function<void()> tick = form.Timer1->OnTimer;
    form.Timer1->OnTimer = [&ticks, tick] {
      tick();
      ++ticks;
    };
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(form.Timer1->Enabled());
    // The timer runs every 500 ms, so 5 seconds leave room on a slow machine. EXPECT and not
    // ASSERT, so that a timeout still reaches the next line.
    EXPECT_TRUE(QTest::qWaitFor([&ticks] { return ticks > 0; }, 5000));
    // The counting handler refers to the local variable ticks, so the old handler must be back
    // before this function returns.
    form.Timer1->OnTimer = tick;
  }

  TTestAppFirst app;
  TWorldBuilder b;
  TDisplayForm window;
  TMapForm form{window};
};

TEST_F(MapFormTest, TimerDrawsTheCityAndRepaintsKeepIt) {
  ShowAndWaitForTick();
  // With the timer off, the repaints below can show the map only from the picture kept since the
  // last tick.
  form.Timer1->SetEnabled(false);
  for (int i = 0; i < 3; ++i) form.out_map->repaint();
  const QImage shown = form.out_map->grab().toImage();
  ASSERT_EQ(shown.width(), 92);
  // Cells are 30 by 31 pixels, so sector (1,0) covers x from 30 to 59 and its middle is x = 30 +
  // 15 = 45. Streets run from the middle to the edge on the two pixels just before it and on it:
  // 44 and 45 there, and 14 and 15 in sector (0,0), where 16 is fill again. The disc keeps 3
  // pixels of margin, so its last column is 59 - 3 = 56.
  const struct {
    int x, y;
    TColor colour;
    const char* what;
  } pixels[] = {
      {5, 5, 0xB9966E, "centre ring fill"},
      {0, 20, 0x112233, "outline of a sector with a faction record: its colour, civilians too"},
      {29, 20, 0x112233, "right edge of the outline"},
      {32, 2, 0x787878, "inner ring fill, outside the headquarters disc"},
      {30, 20, 0x0000FF, "the player's sector is outlined in red although a gang owns it"},
      {38, 8, 0x0000AA, "headquarters disc in the gang's colour"},
      {56, 15, 0xFFFFFF, "the disc's white outline on its last column"},
      {57, 15, 0x787878, "the disc stays 3 pixels inside the sector"},
      {65, 5, 0x00A000, "outer ring fill"},
      {60, 20, 0xFF00FF, "outline of a sector without a faction"},
      {2, 33, 0x00008C, "special ring fill"},
      {8, 39, 0x000000, "an unowned headquarters disc: no faction colour"},
      {75, 40, 0x787878, "inner ring fill"},
      {60, 40, 0xAA0000, "police outline"},
      {25, 14, 0xFFFFFF, "east street of (0,0)"},
      {25, 16, 0xB9966E, "the street is two pixels wide"},
      {15, 5, 0xB9966E, "no north street at (0,0)"},
      {30, 14, 0xFFFFFF, "west street of (1,0) across its outline"},
      {45, 29, 0xFFFFFF, "south street of (1,0)"},
      {44, 33, 0xFFFFFF, "north street of (1,1)"},
      {45, 50, 0x00A000, "no south street at (1,1)"},
  };
  for (const auto& p : pixels)
    EXPECT_EQ(Hex(shown.pixel(p.x, p.y)), Hex(Color32(p.colour))) << p.what << " at (" << p.x << ", " << p.y << ")";
  // Three columns of 30 end at x = 89 and two rows of 31 at y = 61. These points are read from the
  // bitmap and not from the grabbed image, in which transparency would no longer be visible.
  for (QPoint leftover : {QPoint(90, 10), QPoint(91, 60), QPoint(10, 62)})
    EXPECT_EQ(Hex(form.out_map->Bitmap.Pixel(leftover.x(), leftover.y())), Hex(clTransparent32))
        << "unpainted at (" << leftover.x() << ", " << leftover.y() << ")";
}

// Counts the paint events a widget receives.
struct TPaintCounter : QObject {
  int paints = 0;
  // Returning false passes the event on, so the widget still paints while it is being counted.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST_F(MapFormTest, EachTickRepaintsTheSurface) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.Timer1->SetEnabled(false);
  QCoreApplication::processEvents();  // the paints of the show go first
  TPaintCounter counter;
  form.out_map->installEventFilter(&counter);
  // Called by hand with the timer off, so the paint can be put down to this call. The wait lets
  // the event loop deliver a repaint that was merely scheduled.
  form.Timer1Timer();
  EXPECT_TRUE(QTest::qWaitFor([&counter] { return counter.paints > 0; }, 2000));
}

TEST_F(MapFormTest, MouseShowsTheSectorUnderIt) {
  ShowAndWaitForTick();
  const QString dragons = "Dragon Town [1,0] - Current Location\nOwner: Red Dragons [HQ]";
  // The steps build on each other and must stay in this order. A point is divided by the cell
  // size: (70, 40) gives 70 / 30 = 2 and 40 / 31 = 1. A logo that stays or goes depends on the
  // step before, and the click on the dragons near the end sets the text that the two points
  // outside the city must leave unchanged.
  const struct {
    bool click;
    QPoint at;
    QString info;
    bool logo;
  } steps[] = {
      {false, {40, 10}, dragons, true},
      {false, {70, 40}, "Harbour [2,1]\nOwner: Police Department", true},  // an owner without a logo: stays
      {true, {70, 40}, "Harbour [2,1]\nOwner: Police Department", false},  // a click: hidden without HQ
      {false, {70, 40}, "Harbour [2,1]\nOwner: Police Department", false},
      {true, {40, 10}, dragons, true},
      {false, {10, 10}, "Downtown [0,0]", false},  // civilians are nobody's owner
      {false, {10, 40}, "Old Docks [0,1]\n [HQ]", false},
      {true, {40, 10}, dragons, true},
      {false, {91, 10}, dragons, true},  // past the last column: nothing happens
      {false, {10, 62}, dragons, true},  // below the last row
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.info.toStdString() + (s.click ? " (click)" : " (move)"));
    if (s.click)
      QTest::mouseClick(form.out_map, Qt::LeftButton, Qt::NoModifier, s.at);
    else
      QTest::mouseMove(form.out_map, s.at);
    EXPECT_EQ(form.Memo1->toPlainText().toStdString(), s.info.toStdString());
    EXPECT_EQ(form.img_logo->isVisible(), s.logo);
  }
}

TEST_F(MapFormTest, TimerRunsWhileShownAndStopsWithTheGame) {
  EXPECT_EQ(form.Memo1->toPlainText(), "Information regarding selected district");
  EXPECT_EQ(form.Timer1->Interval(), 500);
  EXPECT_FALSE(form.Timer1->Enabled());
  form.show();
  EXPECT_TRUE(form.Timer1->Enabled());
  form.hide();
  EXPECT_FALSE(form.Timer1->Enabled());

  form.show();
  window.GameActive = false;  // the game closed
  // The world is gone while the timer still runs, so the handler has to notice this before it
  // touches a sector.
  window.WorldMap.reset();
  form.Timer1Timer();
  EXPECT_FALSE(form.Timer1->Enabled()) << "the redraw without a game switches the timer off";
  form.hide();
  form.show();
  EXPECT_FALSE(form.Timer1->Enabled()) << "no world, no timer";
}

TEST_F(MapFormTest, EscAndTheLetterMCloseIt) {
  for (auto [key, modifiers] : {std::pair{Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_M, Qt::NoModifier},
                                {Qt::Key_M, Qt::ShiftModifier}}) {
    SCOPED_TRACE(key);
    form.show();
    // Sent to the text box, which would normally receive the keys itself; the form has to react
    // all the same, with or without Shift for the letter.
    QTest::keyClick(form.Memo1, key, modifiers);
    EXPECT_FALSE(form.isVisible());
  }
}

}  // namespace
