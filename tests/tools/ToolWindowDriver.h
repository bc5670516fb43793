// Reading the debug windows' controls in tests, and waiting for their timers.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <string>
#include <vector>

#include "platform/QtText.h"
#include "tools/editors/EditorControls.h"

using TRows = std::vector<std::vector<std::string>>;

inline std::string Text(const QLabel* label) { return FromQString(label->text()); }

// Every row of a report list, every column of each.
inline TRows Rows(const TReportList* list) {
  TRows rows;
  for (int row = 0; row < list->RowCount(); ++row) {
    rows.emplace_back();
    for (int column = 0; column < list->columnCount(); ++column) rows.back().push_back(list->Cell(row, column));
  }
  return rows;
}

// Runs the event loop until the condition holds; false after five seconds.
template <class F>
bool WaitFor(F condition) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > 5000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}
