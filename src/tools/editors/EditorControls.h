// The controls every content editor shares: spin edits with the number rules, value grids, slot lists of IDs,
// the weight label, and the small routines that fill and search lists and combos.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <functional>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A spin edit; a range of 0..0 accepts any integer. A text that is not a number reads as the minimum
// (0 for an unbounded one). A shown value outside the design range widens the range to the field's, so a
// stored value is shown and kept as it is; the next value inside it narrows the range again.
class TSpinEdit : public QSpinBox {
  Q_OBJECT
 public:
  TSpinEdit(const QString& objectName, int minimum = 0, int maximum = 0, int value = 0, QWidget* parent = nullptr);
  [[nodiscard]] int Value() const;
  // Shows the value; the change signal follows even when the value shown was the same.
  void SetValue(std::int64_t value);
  // The values the record's field can hold.
  void SetFieldRange(int minimum, int maximum);

 private:
  int fFloor = 0;
  int fDesignMin, fDesignMax;
  int fFieldMin, fFieldMax;
};

// A two-column grid of keys and values below a title row.
class TValueGrid : public QTableWidget {
  Q_OBJECT
 public:
  TValueGrid(const QString& objectName, const QString& keyTitle, const QString& valueTitle, QWidget* parent = nullptr);
  void SetRows(const std::vector<std::string>& keys, const QString& value);
  [[nodiscard]] QString Value(int row) const;
  void SetValue(int row, const QString& value);
  // The cell as a whole number; nothing for text that is not one (or a row that does not exist).
  [[nodiscard]] std::optional<std::int64_t> Number(int row) const;
};

// A list of IDs that fills a fixed number of record slots: a combo to pick from, "Add", and a context menu
// with "Remove Selected" and "Clear the List". "Add" is enabled exactly while the list has a free slot.
class TSlotList : public QListWidget {
  Q_OBJECT
 public:
  TSlotList(const QString& objectName, int slotCount, QComboBox* source, QPushButton* add, QWidget* parent = nullptr);
  int Slots() const { return fSlots; }
  // "Add" takes only an entry chosen in the combo (else any text, an empty one included).
  void SetNeedsChoice(bool needsChoice) { fNeedsChoice = needsChoice; }
  void SetMenuCaptions(const QString& remove, const QString& clearAll) {
    fRemoveCaption = remove;
    fClearCaption = clearAll;
  }
  // The entries, shown from slots: every slot that is not "none", in slot order.
  void ShowSlots(const std::vector<std::string>& slotTexts);
  [[nodiscard]] std::vector<std::string> Entries() const;
  void ClearEntries();
  void RemoveSelected();
  // Appends the combo's text while a slot is free (what "Add" does).
  void AddFromSource();

 private:
  void Refresh();
  int fSlots;
  bool fNeedsChoice = false;
  QString fRemoveCaption = "Remove Selected";
  QString fClearCaption = "Clear the List";
  QComboBox* fSource;
  QPushButton* fAdd;
};

// A colour chosen in Qt as the engine's $00BBGGRR value.
std::uint32_t FromQColor(const QColor& colour);

// The tenths of a kilogram as "1.5 kg".
QString WeightText(int tenths);

// A label that shows the spin edit's value as a weight, following every change.
QLabel* NewWeightLabel(TSpinEdit* weight, QWidget* parent);

// Combos and lists: fill, find the first entry with a text, and read the selected entry.
// The combo holds the texts, with no entry selected or, with `selectFirst`, the first one.
void FillCombo(QComboBox* combo, const std::vector<std::string>& texts, bool selectFirst = false);
void SelectFirst(QComboBox* combo);
void FillList(QListWidget* list, const std::vector<std::string>& texts);
[[nodiscard]] int FindText(const QComboBox* combo, const std::string& text);
[[nodiscard]] int FindText(const QListWidget* list, const std::string& text);
[[nodiscard]] std::string SelectedText(const QComboBox* combo);
[[nodiscard]] int SelectedRow(const QListWidget* list);
[[nodiscard]] std::string SelectedText(const QListWidget* list);

// The display texts of values first .. last of an enumeration.
template <typename E, typename F>
std::vector<std::string> EnumTexts(int first, int last, F toString) {
  std::vector<std::string> texts;
  for (int value = first; value <= last; ++value) texts.push_back(toString(static_cast<E>(value)));
  return texts;
}

// Names of the folder's "*.kep" files less their last four characters, in listing order; "load.kep" is
// left out when `skipIndex`.
std::vector<std::string> ListIDs(const std::filesystem::path& folder, bool skipIndex,
                                 std::string_view extension = ".kep");

// Named controls, as the editors and their tests find them.
QComboBox* NewCombo(const QString& objectName, QWidget* parent);
QCheckBox* NewCheck(const QString& objectName, const QString& caption, QWidget* parent);
QLineEdit* NewEdit(const QString& objectName, QWidget* parent);
QPushButton* NewButton(const QString& objectName, const QString& caption, QWidget* parent);
QListWidget* NewList(const QString& objectName, bool multiple, QWidget* parent);

// A read-only report list with whole-row selection: a caption and sub-items per row, and a context menu of
// named actions.
class TReportList : public QTreeWidget {
  Q_OBJECT
 public:
  TReportList(const QString& objectName, const QStringList& columns, QWidget* parent = nullptr);
  int RowCount() const { return topLevelItemCount(); }
  std::string Cell(int row, int column) const;
  // The cell's leading number; 0 when it holds none.
  std::int64_t Number(int row, int column) const;
  void SetRow(int row, const std::vector<std::string>& cells);
  // Appends a row and returns its index.
  int AddRow(const std::vector<std::string>& cells);
  // The row to add or modify: the first with that caption, else a new empty one.
  int RowFor(const std::string& caption);
  // The selected row shown in controls: the combo's first entry equal to its caption, and each spin edit
  // the number of its column. False, with nothing changed, when no row is selected or no entry matches.
  bool ShowSelected(QComboBox* combo, std::initializer_list<std::pair<TSpinEdit*, int>> spins) const;
  // The first row whose caption is `caption`, or -1.
  [[nodiscard]] int FindCaption(const std::string& caption) const;
  [[nodiscard]] int SelectedRow() const;
  void RemoveRow(int row);
  void ClearRows() { clear(); }
  // A context menu entry; `needsRow` entries are enabled only while a row is selected.
  void AddMenuAction(const QString& caption, bool needsRow, std::function<void()> action);
  void AddMenuSeparator() { fMenu.push_back({QString(), false, {}}); }

 private:
  struct TMenuEntry {
    QString caption;
    bool needsRow;
    std::function<void()> action;
  };
  std::vector<TMenuEntry> fMenu;
};
