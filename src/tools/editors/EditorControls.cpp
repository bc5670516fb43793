// The shared editor controls.
#include "tools/editors/EditorControls.h"

#include <QAction>
#include <QHeaderView>
#include <QTreeWidgetItem>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <climits>

#include "base/Files.h"
#include "base/Text.h"
#include "platform/QtText.h"

// Implements the spin edits, grids and lists that editors are built from, plus free functions that
// create, fill, search and read Qt controls. A spin edit switches between two ranges as values are
// shown, and reads its number from the typed text. The slot list and the report list each build
// their context menu when it is requested and run the entry picked from it. Row lookups answer -1
// when there is nothing, and SelectedText turns that into an empty string.
TSpinEdit::TSpinEdit(const QString& objectName, int minimum, int maximum, int value, QWidget* parent)
    : QSpinBox(parent) {
  setObjectName(objectName);
  if (minimum == 0 && maximum == 0) {
    minimum = INT_MIN;
    maximum = INT_MAX;
  } else {
    fFloor = minimum;
  }
  fDesignMin = fFieldMin = minimum;
  fDesignMax = fFieldMax = maximum;
  setRange(minimum, maximum);
  setValue(value);
}

void TSpinEdit::SetFieldRange(int minimum, int maximum) {
  fFieldMin = minimum < fDesignMin ? minimum : fDesignMin;
  fFieldMax = maximum > fDesignMax ? maximum : fDesignMax;
}

int TSpinEdit::Value() const {
  bool ok = false;
  // Reads the typed text instead of QSpinBox's own value. Empty text, or a number too big for an
  // int, fails to convert and gives fFloor.
  const int number = cleanText().trimmed().toInt(&ok);
  if (!ok) return fFloor;
  return number < minimum() ? minimum() : number > maximum() ? maximum() : number;
}

void TSpinEdit::SetValue(std::int64_t value) {
  // The range is set first because setValue clamps to the one in force. With design 0..100 and
  // field 0..255, 200 widens the range and is shown as 200; a following 50 narrows it, which makes
  // Qt pull 200 down to 100, and then 50 is set.
  if (value >= fDesignMin && value <= fDesignMax)
    setRange(fDesignMin, fDesignMax);
  else
    setRange(fFieldMin, fFieldMax);
  // Clamped in 64 bits before the cast, so 5000000000 in an unbounded edit becomes INT_MAX instead
  // of wrapping.
  const int shown = value < minimum() ? minimum() : value > maximum() ? maximum() : static_cast<int>(value);
  // QSpinBox stays silent when its value does not change, so the signal is emitted by hand for
  // listeners such as the weight label.
  if (shown == this->value())
    emit valueChanged(shown);
  else
    setValue(shown);
}

TValueGrid::TValueGrid(const QString& objectName, const QString& keyTitle, const QString& valueTitle, QWidget* parent)
    : QTableWidget(0, 2, parent) {
  setObjectName(objectName);
  setHorizontalHeaderLabels({keyTitle, valueTitle});
  verticalHeader()->hide();
  horizontalHeader()->setStretchLastSection(true);
}

void TValueGrid::SetRows(const std::vector<std::string>& keys, const QString& value) {
  setRowCount(0);
  setRowCount(static_cast<int>(keys.size()));
  for (int row = 0; row < rowCount(); ++row) {
    auto* key = new QTableWidgetItem(ToQString(keys[static_cast<std::size_t>(row)]));
    // Without the editable and selectable flags the keys stay fixed, while the value cells keep
    // Qt's editable default.
    key->setFlags(Qt::ItemIsEnabled);
    setItem(row, 0, key);
    setItem(row, 1, new QTableWidgetItem(value));
  }
}

QString TValueGrid::Value(int row) const {
  const QTableWidgetItem* cell = item(row, 1);
  return cell ? cell->text() : QString();
}

// Rows come from SetRows, which gives every row its value cell.
void TValueGrid::SetValue(int row, const QString& value) {
  if (QTableWidgetItem* cell = item(row, 1)) cell->setText(value);
}

std::optional<std::int64_t> TValueGrid::Number(int row) const {
  bool ok = false;
  // A missing row arrives as empty text and fails like any other non-number: " 42 " gives 42,
  // "4.5" gives nothing.
  const qlonglong number = Value(row).trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return number;
}

TSlotList::TSlotList(const QString& objectName, int slotCount, QComboBox* source, QPushButton* add, QWidget* parent)
    : QListWidget(parent), fSlots(slotCount), fSource(source), fAdd(add) {
  setObjectName(objectName);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(fAdd, &QPushButton::clicked, this, [this] { AddFromSource(); });
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    QAction* remove = menu.addAction(fRemoveCaption);
    remove->setEnabled(SelectedRow(this) >= 0);
    menu.addSeparator();
    QAction* clearAll = menu.addAction(fClearCaption);
    // exec waits until the menu closes and returns null when it is dismissed, so then neither
    // branch runs.
    QAction* chosen = menu.exec(viewport()->mapToGlobal(at));
    if (chosen == remove) RemoveSelected();
    if (chosen == clearAll) ClearEntries();
  });
  Refresh();
}

void TSlotList::AddFromSource() {
  if (count() >= fSlots || (fNeedsChoice && fSource->currentIndex() < 0)) return;
  addItem(fSource->currentText());
  Refresh();
}

// Skipped slots leave no gap: A, kNone, B shows two rows, and with three slots Add stays enabled.
// A list longer than fSlots is not cut; Add is just disabled.
void TSlotList::ShowSlots(const std::vector<std::string>& slotTexts) {
  clear();
  for (const std::string& slot : slotTexts)
    if (slot != kNone) addItem(ToQString(slot));
  Refresh();
}

std::vector<std::string> TSlotList::Entries() const {
  std::vector<std::string> entries;
  for (int row = 0; row < count(); ++row) entries.push_back(FromQString(item(row)->text()));
  return entries;
}

void TSlotList::ClearEntries() {
  clear();
  Refresh();
}

void TSlotList::RemoveSelected() {
  const int row = SelectedRow(this);
  // takeItem hands ownership to the caller, so the item must be deleted here.
  if (row >= 0) delete takeItem(row);
  Refresh();
}

// Has to follow each change in the number of entries, or Add keeps a stale state.
void TSlotList::Refresh() { fAdd->setEnabled(count() < fSlots); }

// Red lands in the lowest byte and alpha is dropped: red 255, green 128, blue 0 gives $000080FF.
std::uint32_t FromQColor(const QColor& colour) {
  return static_cast<std::uint32_t>(colour.red()) | static_cast<std::uint32_t>(colour.green()) << 8 |
         static_cast<std::uint32_t>(colour.blue()) << 16;
}

QString WeightText(int tenths) {
  // Uses the system's decimal separator and the shortest form: 15 gives 1.5 or 1,5, and 20 gives
  // 2.
  return QLocale::system().toString(tenths / 10.0, 'g', QLocale::FloatingPointShortest) + " kg";
}

QLabel* NewWeightLabel(TSpinEdit* weight, QWidget* parent) {
  auto* label = new QLabel("0.0 kg", parent);
  label->setObjectName("lbl_weight");
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  // With the label as context object, Qt drops the connection when the label is destroyed, so the
  // captured pointer is not used after that.
  QObject::connect(weight, &QSpinBox::valueChanged, label, [label](int value) { label->setText(WeightText(value)); });
  return label;
}

void FillCombo(QComboBox* combo, const std::vector<std::string>& texts, bool selectFirst) {
  combo->clear();
  for (const std::string& text : texts) combo->addItem(ToQString(text));
  // Qt selects the first entry added to an empty combo, so the selection is cleared after filling.
  combo->setCurrentIndex(-1);
  if (selectFirst) SelectFirst(combo);
}

void SelectFirst(QComboBox* combo) { combo->setCurrentIndex(combo->count() > 0 ? 0 : -1); }

void FillList(QListWidget* list, const std::vector<std::string>& texts) {
  list->clear();
  for (const std::string& text : texts) list->addItem(ToQString(text));
}

int FindText(const QComboBox* combo, const std::string& text) {
  const QString wanted = ToQString(text);
  for (int i = 0; i < combo->count(); ++i)
    if (combo->itemText(i) == wanted) return i;
  return -1;
}

int FindText(const QListWidget* list, const std::string& text) {
  const QString wanted = ToQString(text);
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == wanted) return i;
  return -1;
}

std::string SelectedText(const QComboBox* combo) {
  return combo->currentIndex() < 0 ? std::string() : FromQString(combo->currentText());
}

// Asks for the selection, not the current row, since a Qt list can have a current row that is not
// selected.
int SelectedRow(const QListWidget* list) {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  return selected.isEmpty() ? -1 : list->row(selected.front());
}

std::string SelectedText(const QListWidget* list) {
  const int row = SelectedRow(list);
  return row < 0 ? std::string() : FromQString(list->item(row)->text());
}

std::vector<std::string> ListIDs(const std::filesystem::path& folder, bool skipIndex, std::string_view extension) {
  std::vector<std::string> ids;
  for (const std::string& name : ListFolder(folder, extension)) {
    if (skipIndex && name == "load.kep") continue;
    // Cuts four characters whatever the extension: "sword.kep" gives "sword". The size test keeps
    // the unsigned length from wrapping on shorter names, which give an empty ID.
    ids.push_back(name.substr(0, name.size() >= 4 ? name.size() - 4 : 0));
  }
  return ids;
}

QComboBox* NewCombo(const QString& objectName, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(objectName);
  return combo;
}

QCheckBox* NewCheck(const QString& objectName, const QString& caption, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(objectName);
  return box;
}

QLineEdit* NewEdit(const QString& objectName, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(objectName);
  return edit;
}

QPushButton* NewButton(const QString& objectName, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(objectName);
  return button;
}

QListWidget* NewList(const QString& objectName, bool multiple, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(objectName);
  list->setSelectionMode(multiple ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
  return list;
}

TReportList::TReportList(const QString& objectName, const QStringList& columns, QWidget* parent)
    : QTreeWidget(parent) {
  setObjectName(objectName);
  setColumnCount(static_cast<int>(columns.size()));
  setHeaderLabels(columns);
  setRootIsDecorated(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  header()->setSectionsClickable(false);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    // Holds copies of the callables, so a running action may change fMenu without destroying
    // itself.
    std::vector<std::pair<QAction*, std::function<void()>>> actions;
    for (const TMenuEntry& entry : fMenu) {
      if (entry.caption.isEmpty()) {
        menu.addSeparator();
        continue;
      }
      QAction* action = menu.addAction(entry.caption);
      action->setEnabled(!entry.needsRow || SelectedRow() >= 0);
      actions.emplace_back(action, entry.action);
    }
    QAction* chosen = menu.exec(viewport()->mapToGlobal(at));
    for (const auto& [action, run] : actions)
      if (action == chosen) run();
  });
}

std::string TReportList::Cell(int row, int column) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item ? FromQString(item->text(column)) : std::string();
}

std::int64_t TReportList::Number(int row, int column) const { return std::atoll(Cell(row, column).c_str()); }

// Columns beyond the given cells keep their text, and a row that does not exist is ignored.
void TReportList::SetRow(int row, const std::vector<std::string>& cells) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (!item) return;
  for (std::size_t column = 0; column < cells.size(); ++column)
    item->setText(static_cast<int>(column), ToQString(cells[column]));
}

int TReportList::AddRow(const std::vector<std::string>& cells) {
  addTopLevelItem(new QTreeWidgetItem(this));
  SetRow(RowCount() - 1, cells);
  return RowCount() - 1;
}

int TReportList::RowFor(const std::string& caption) {
  const int row = FindCaption(caption);
  return row >= 0 ? row : AddRow({caption});
}

bool TReportList::ShowSelected(QComboBox* combo, std::initializer_list<std::pair<TSpinEdit*, int>> spins) const {
  const int row = SelectedRow();
  // Both lookups finish before any control is touched, which is what leaves everything unchanged
  // on a False result.
  const int found = row < 0 ? -1 : FindText(combo, Cell(row, 0));
  if (found < 0) return false;
  combo->setCurrentIndex(found);
  for (const auto& [spin, column] : spins) spin->SetValue(Number(row, column));
  return true;
}

int TReportList::FindCaption(const std::string& caption) const {
  for (int row = 0; row < RowCount(); ++row)
    if (Cell(row, 0) == caption) return row;
  return -1;
}

int TReportList::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.front());
}

void TReportList::RemoveRow(int row) {
  // The taken item no longer belongs to the tree, so it is deleted here; an index out of range
  // does nothing.
  if (row >= 0 && row < RowCount()) delete takeTopLevelItem(row);
}

void TReportList::AddMenuAction(const QString& caption, bool needsRow, std::function<void()> action) {
  fMenu.push_back({caption, needsRow, std::move(action)});
}
