// A running game on a hand-built world for the trade windows' tests: the game window holds the world, a
// display engine with flat-coloured sprites and the player; items are added to the world's database.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Image32.h"
#include "platform/RichLog.h"
#include "support/ItemRecords.h"
#include "support/QtTestApp.h"
#include "support/WorldBuilder.h"
#include "ui/game/DisplayEngine.h"
#include "ui/game/MainWindow.h"

// The colour of item sprite `id` in the test skin.
inline TColor32 ItemColour(int id) { return 0xFF000000u | 0x00AA0000u | static_cast<uint32_t>(id); }

class TTradeGame {
 public:
  TTradeGame() {
    TDisplayForm& w = window;
    w.WorldMap.reset(&builder.World());
    w.zDisplay = std::make_unique<TDisplayEngine>(w.out_game, w.output);
    auto fill = [](TBitmapList& list, uint32_t code, int count) {
      for (int id = 0; id < count; ++id) {
        TBitmap32 sprite(kTileSize, kTileSize);
        sprite.Clear(code == 0 ? ItemColour(id) : (0xFF000000u | code << 16 | static_cast<uint32_t>(id)));
        list.push_back(std::move(sprite));
      }
    };
    fill(w.zDisplay->BitItemList, 0, 16);
    fill(w.zDisplay->BitTileList, 1, 8);
    fill(w.zDisplay->BitObjectList, 2, 8);
    fill(w.zDisplay->BitNPCList, 3, 8);
    fill(w.zDisplay->BitEffectList, 4, 8);
    fill(w.zDisplay->BitUIList, 5, 8);
    fill(w.zDisplay->BitSmokeList, 6, 8);
    map = builder.Map(0, 0);
    builder.View(map);
    w.Player = builder.PlaceCitizen(map, {5, 5, 0}, jtUnemployed, "Player");
    TCitizen& p = Player();
    p.IsPlayer = true;
    p.fAlive = true;
    p.SpriteID = 0;
    p.FactionID = "player";
    p.Statistics.fill(10);
    p.fMaxCarry = 200;
    p.ActionPoints = 20;
    p.Money = 1000;
    w.zDisplay->GameEngine = &builder.World();
    w.zDisplay->Player = w.Player;
    w.zDisplay->HideMyCursor = true;
    w.zDisplay->EvaluateRegions();
    w.GameActive = true;
    w.EngineEnabled = true;
    previousHook = SetMessageHook([this](const std::string& text) { messages.push_back(text); });
  }
  ~TTradeGame() {
    SetMessageHook(previousHook);
    window.GameActive = false;
    window.Player.reset();
    window.zDisplay.reset();
    static_cast<void>(window.WorldMap.release());  // the builder frees it
  }

  TCitizen& Player() { return *Deref(window.Player); }
  TInventory& Carried() { return *Player().Inventory; }
  TDatabase& DB() { return *builder.World().DB; }
  std::vector<std::string> Log() const { return window.rich_log->Lines(); }
  std::string LastLog() const {
    const auto lines = Log();
    return lines.empty() ? std::string() : lines.back();
  }

  TTestAppFirst appFirst;
  TWorldBuilder builder{TestSetup(1, 1, 12, 12)};
  TDisplayForm window;
  pMap map = nullptr;
  std::vector<std::string> messages;
  TMessageHook previousHook;
};

// Clicks the row of a report list that shows the slot; fails the test when none does.
template <class TList>
QTreeWidgetItem* ClickRow(TList* list, int slot, bool twice = false) {
  QTreeWidgetItem* row = list->RowOfSlot(slot);
  EXPECT_NE(row, nullptr) << "no row for slot " << slot;
  if (!row) return nullptr;
  const QPoint at = list->visualItemRect(row).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  // The second press of a double click arrives as the double-click event, then the release.
  if (twice) {
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
  }
  return row;
}

// A right click on the list's viewport: the context menu event a mouse gives.
inline void RightClick(QWidget* target, QPoint at) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
  QApplication::sendEvent(target, &event);
}

// No two shown controls of the window lie over each other, and each lies inside its parent: a control left
// out of its layout, or put in another's cell, shows up here. The insides of Qt's own compound controls
// (lists, spin boxes, drop-down lists) are theirs.
inline void ExpectNothingOverlaps(const QWidget& window) {
  std::vector<const QWidget*> parents = {&window};
  for (const QWidget* w : window.findChildren<QWidget*>()) parents.push_back(w);
  for (const QWidget* parent : parents) {
    if (!parent->isVisible() || qobject_cast<const QAbstractScrollArea*>(parent) ||
        qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent))
      continue;
    std::vector<const QWidget*> shown;
    for (const QWidget* child : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (child->isVisible() && !child->isWindow()) shown.push_back(child);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_TRUE(parent->rect().contains(shown[i]->geometry()))
          << shown[i]->objectName().toStdString() << " outside " << parent->objectName().toStdString();
      for (std::size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
            << shown[i]->objectName().toStdString() << " over " << shown[j]->objectName().toStdString() << " in "
            << parent->objectName().toStdString();
    }
  }
}

// Clicks an entry of a shown menu.
inline void ClickMenu(QMenu* menu, QAction* entry) {
  ASSERT_TRUE(menu->isVisible()) << "menu not open";
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
}
