// Drives editor windows through their real controls with key and mouse events, on a copy of the shipped
// program folder, recording the messages they show.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Files.h"
#include "content/RecordLayout.h"
#include "platform/QtText.h"
#include "platform/Dialogs.h"
#include "support/QtTestApp.h"
#include "support/TempFolder.h"
#include "tools/editors/EditorControls.h"
#include "tools/editors/EditorFrame.h"

// Each test works on its own copy of the program folder the build laid out.
class TEditorTest : public testing::Test {
 public:
  // Gives each test a throwaway copy of the data and gfx folders, and helpers that find a control
  // by its object name and send it a user's events. SetUp starts the application, points the
  // program at the copy and collects messages in a list; TearDown puts the earlier message hook
  // back. Call Open before the helpers that type, since they work through the keyboard focus.
  // ExpectSameFields stands apart and compares two records by their encoded bytes.
  void SetUp() override {
    TestApp();
    const std::filesystem::path shipped = VANTREL_PROGRAM_DIR;
    for (const char* part : {"data", "gfx"})
      std::filesystem::copy(shipped / part, folder.Path() / part, std::filesystem::copy_options::recursive);
    SetProgramFolder(folder.Path());
    previousHook = SetMessageHook([this](const std::string& text) { messages.push_back(text); });
  }
  // The hook captures this fixture, so it has to go before the fixture does.
  void TearDown() override { SetMessageHook(previousHook); }

  std::filesystem::path Data(const std::string& relative) const { return folder.Path() / "data" / relative; }

  // Searches the whole tree below the window. A control of another type counts as missing; the
  // failure recorded is not fatal, so callers must check for null.
  template <typename W>
  static W* Find(QWidget* window, const char* name) {
    W* child = window->findChild<W*>(name);
    if (!child) ADD_FAILURE() << "no control " << name;
    return child;
  }

  // ASSERT leaves this helper alone: the test is marked as failed but goes on with its next line.
  static void Click(QWidget* window, const char* name) {
    auto* button = Find<QPushButton>(window, name);
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
  }

  // Replaces an edit's text by typing.
  static void Type(QWidget* window, const char* name, const std::string& text) {
    auto* edit = Find<QLineEdit>(window, name);
    ASSERT_TRUE(edit);
    edit->setFocus();
    // Selecting all and deleting first makes the new text replace the old; an empty text just
    // clears the edit.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, ToQString(text));
  }

  static void TypeNumber(QWidget* window, const char* name, const std::string& text) {
    // The common base class lets this serve both whole-number and decimal spin boxes.
    auto* spin = Find<QAbstractSpinBox>(window, name);
    ASSERT_TRUE(spin);
    spin->setFocus();
    spin->selectAll();
    QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, ToQString(text));
  }

  // Chooses a combo entry with the arrow keys, as a user without a mouse would; a list entry by a click.
  static void Choose(QWidget* window, const char* name, const std::string& text) {
    // Uses findChild directly, because a missing combo is no failure here: the name may belong to
    // a list.
    if (!window->findChild<QComboBox*>(name)) return ClickRow(window, name, text);
    auto* combo = Find<QComboBox>(window, name);
    ASSERT_TRUE(combo);
    const int wanted = FindText(combo, text);
    ASSERT_GE(wanted, 0) << name << " offers no " << text;
    combo->setFocus();
    // With nothing chosen the index is -1, and one Down gives an entry to count from. After that a
    // press moves one entry, so going from 0 to 3 takes three, and the window sees the entries
    // passed on the way as choices too.
    if (combo->currentIndex() < 0) QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > wanted) QTest::keyClick(combo, Qt::Key_Up);
    while (combo->currentIndex() < wanted) QTest::keyClick(combo, Qt::Key_Down);
  }

  // Scrolls first, because the click needs the row's rectangle to be inside the visible part. The
  // rectangle is in viewport coordinates, so the click goes to the viewport and not to the list.
  // The row must not be negative.
  static void ClickRow(QWidget* window, const char* name, int row) {
    auto* list = Find<QListWidget>(window, name);
    ASSERT_TRUE(list);
    ASSERT_LT(row, list->count()) << name;
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  }

  static void ClickRow(QWidget* window, const char* name, const std::string& text) {
    auto* list = Find<QListWidget>(window, name);
    ASSERT_TRUE(list);
    const int row = FindText(list, text);
    ASSERT_GE(row, 0) << name << " lists no " << text;
    ClickRow(window, name, row);
  }

  static void ClickReportRow(QWidget* window, const char* name, int row) {
    auto* list = Find<QTreeWidget>(window, name);
    ASSERT_TRUE(list);
    // Gives null for a row out of range, so no separate count check is needed.
    QTreeWidgetItem* item = list->topLevelItem(row);
    ASSERT_TRUE(item) << name << " has no row " << row;
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
  }

  // Types into the value cell of a grid row and confirms with Return.
  static void EditCell(QWidget* window, const char* name, int row, const std::string& text) {
    auto* grid = Find<QTableWidget>(window, name);
    ASSERT_TRUE(grid);
    grid->setFocus();
    // Column 1 holds the values.
    grid->setCurrentCell(row, 1);
    QTest::keyClick(grid, Qt::Key_F2);
    // F2 opens an editor that takes the focus. If none opened, the focus is still on the grid, or
    // nowhere, and the next check stops the helper before it types into the wrong widget.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != grid) << "no cell editor opened in " << name;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, ToQString(text));
    // Return commits the text; until then it is just in the cell editor.
    QTest::keyClick(editor, Qt::Key_Return);
  }

  // Reads a combo or a list. With neither, Find records a failure, so a wrong name cannot pass as
  // an empty list.
  static std::vector<std::string> Entries(QWidget* window, const char* name) {
    std::vector<std::string> entries;
    if (auto* combo = window->findChild<QComboBox*>(name)) {
      for (int i = 0; i < combo->count(); ++i) entries.push_back(FromQString(combo->itemText(i)));
    } else if (auto* list = Find<QListWidget>(window, name)) {
      for (int i = 0; i < list->count(); ++i) entries.push_back(FromQString(list->item(i)->text()));
    }
    return entries;
  }

  // Shows the window, which reloads, and waits until it can take keys.
  static void Open(QWidget* window) {
    window->show();
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
  }

  TTempFolder folder;
  std::vector<std::string> messages;
  TMessageHook previousHook;
};

// Names every field of the layout whose bytes differ.
template <typename R>
void ExpectSameFields(const R& expected, const R& actual, const std::string& context) {
  // Comparing encoded bytes needs no equality operator on the record. The loop goes on after a
  // difference, so one run names all differing fields; bytes that belong to no field are not
  // compared.
  const std::string a = EncodeRecord(expected);
  const std::string b = EncodeRecord(actual);
  for (const TLayoutField<R>& field : LayoutOf<R>().Fields())
    EXPECT_TRUE(a.compare(field.Offset, field.Size, b, field.Offset, field.Size) == 0)
        << context << ": field " << field.Name << " differs";
}
