// The shared editor frame.
#include "tools/editors/EditorFrame.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/Bitmap32.h"
#include "platform/Dialogs.h"
#include "world/GameSetup.h"

namespace fs = std::filesystem;

// Provides the window behaviour common to the editors: the record list, its buttons, sprite
// previews and the first load. User actions end in the virtual Do... handlers, which a derived
// editor supplies. The list is either a combo or a plain list, and the record methods hide which
// one exists. Changes made by code set fSelecting around them, so the selection signals do not
// call DoSelect halfway through an update. Showing the window builds the folders and then reloads
// the records.
std::string UnsafeFileIDReason(std::string_view id) {
  // IsSafeFileID alone decides; the tests below only choose the wording, and the last text is
  // given when none of them matches.
  if (IsSafeFileID(id)) return {};
  if (id.empty()) return "The short name is empty: a file needs a name.";
  if (id.size() > 124) return "The short name is longer than 124 characters.";
  for (char c : id)
    if (c == '/' || c == '\\') return "The short name holds a path separator (/ or \\).";
  if (id.find("..") != std::string_view::npos) return "The short name holds \"..\".";
  return "The short name holds a control character.";
}

bool LoadSpritePicture(const fs::path& file, QImage& picture, std::string& error) {
  return ReadBmpFile(file, picture, error);
}

void TEditorFrame::Message(const std::string& text) { ShowMessage(text); }

TEditorFrame::TEditorFrame(const QString& caption, const QString& listCaption, TListStyle style,
                           const QString& listName, const QString& reloadName, const QString& reloadCaption,
                           const QString& addNewName, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(listCaption, this);
  auto* top = new QGridLayout(group);
  // Exactly one of the two list pointers is set here; the other stays null, and later methods test
  // fListCombo to tell the styles apart.
  if (style == lsDropDown) {
    fListCombo = new QComboBox(group);
    fListCombo->setObjectName(listName);
    top->addWidget(fListCombo, 0, 0);
    connect(fListCombo, &QComboBox::currentIndexChanged, this, [this] {
      if (!fSelecting) DoSelect();
    });
  } else {
    fListPlain = new QListWidget(group);
    fListPlain->setObjectName(listName);
    top->addWidget(fListPlain, 0, 0, 3, 1);
    // Select follows every change of the selected row, by mouse or keys, so Apply always writes the record
    // the controls show; a click on the row already selected shows it again.
    connect(fListPlain, &QListWidget::itemSelectionChanged, this, [this] {
      if (!fSelecting) DoSelect();
    });
    connect(fListPlain, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
      // With row 2 selected, a click on row 5 has already run DoSelect through the selection
      // change, and 5 differs from the remembered 2, so it does not run twice. A second click on
      // row 5 finds 5 remembered and shows the record again.
      if (!fSelecting && fListPlain->row(item) == fRowBeforePress && SelectedRow(fListPlain) == fRowBeforePress)
        DoSelect();
    });
    // Mouse presses go to the viewport of a Qt item view, not to the list widget itself, so the
    // filter sits there.
    fListPlain->viewport()->installEventFilter(this);
  }
  fReload = new QPushButton(reloadCaption, group);
  fReload->setObjectName(reloadName);
  top->addWidget(fReload, 0, 1);
  fShortName = new QLineEdit("filename", group);
  fShortName->setObjectName("ed_shortname");
  top->addWidget(fShortName, 1, 0);
  fAddNew = new QPushButton("Add New", group);
  fAddNew->setObjectName(addNewName);
  top->addWidget(fAddNew, 1, 1);
  layout->addWidget(group);
  fBody = new QWidget(this);
  layout->addWidget(fBody, 1);
  // The handlers are virtual, so they are called from clicks and not from this constructor, where
  // the derived editor does not exist yet.
  connect(fReload, &QPushButton::clicked, this, [this] { DoReload(); });
  connect(fAddNew, &QPushButton::clicked, this, [this] { DoAddNew(); });
}

bool TEditorFrame::eventFilter(QObject* watched, QEvent* event) {
  // A filter sees the press before the list handles it, so the selection read here is still the
  // old one.
  if (fListPlain && watched == fListPlain->viewport() && event->type() == QEvent::MouseButtonPress)
    fRowBeforePress = SelectedRow(fListPlain);
  return QDialog::eventFilter(watched, event);
}

QPushButton* TEditorFrame::NewApplyButton(const QString& objectName, const QString& caption, bool bold) {
  auto* button = new QPushButton(caption, fBody);
  button->setObjectName(objectName);
  if (bold) {
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
  }
  connect(button, &QPushButton::clicked, this, [this] { DoApply(); });
  return button;
}

int TEditorFrame::RecordCount() const { return fListCombo ? fListCombo->count() : fListPlain->count(); }

std::string TEditorFrame::RecordText(int index) const {
  // The index must name an existing entry: the plain list's item is used without a null test.
  return FromQString(fListCombo ? fListCombo->itemText(index) : fListPlain->item(index)->text());
}

int TEditorFrame::SelectedRecord() const {
  return fListCombo ? fListCombo->currentIndex() : SelectedRow(fListPlain);
}

// The controls are not refreshed, so a caller that wants the record shown must do that itself, as
// DoAddNew and DoApply do.
void TEditorFrame::SelectRecord(int index) {
  fSelecting = true;
  if (fListCombo)
    fListCombo->setCurrentIndex(index);
  else
    fListPlain->setCurrentRow(index);
  fSelecting = false;
}

void TEditorFrame::AddRecordEntry(const std::string& text) {
  fSelecting = true;
  if (fListCombo) {
    fListCombo->addItem(ToQString(text));
    // A combo selects the first entry it receives; resetting to -1 leaves nothing selected after a
    // Reload, and DoAddNew selects its new entry afterwards.
    fListCombo->setCurrentIndex(-1);
  } else {
    fListPlain->addItem(ToQString(text));
  }
  fSelecting = false;
}

void TEditorFrame::ClearRecordEntries() {
  // DoReload has already emptied the record array at this point, so a select handler must not run
  // while the entries go.
  fSelecting = true;
  if (fListCombo)
    fListCombo->clear();
  else
    fListPlain->clear();
  fSelecting = false;
}

fs::path TEditorFrame::DataFolder(std::string_view relative) { return ProgramFolder() / relative; }

fs::path TEditorFrame::SpriteFolder(std::string_view kind) {
  return ProgramFolder() / "gfx" / CurrentSkin / kind;
}

std::vector<std::string> TEditorFrame::SpriteLines(const fs::path& folder, bool* complete) {
  const fs::path index = folder / "load.kep";
  std::optional<std::vector<std::string>> lines = ReadLines(index);
  // Lets the caller tell an empty sprite list from one that could not be read, as both return no
  // lines.
  if (complete) *complete = lines.has_value();
  if (!lines) {
    Message("Cannot read the sprite list " + index.string());
    return {};
  }
  return *lines;
}

void TEditorFrame::ShowSprite(QLabel* image, const fs::path& folder, const std::string& name) {
  QImage picture;
  std::string error;
  // On failure the label keeps the picture it had.
  if (!LoadSpritePicture(folder / (name + ".bmp"), picture, error)) {
    Message(error);
    return;
  }
  // Stretches to the label's current size, which NewSpriteImage fixes in advance; the fast mode
  // does no smoothing.
  image->setPixmap(QPixmap::fromImage(picture.scaled(image->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

void TEditorFrame::ShowSelectedSprite(QLabel* image, const fs::path& folder, const QComboBox* combo) {
  if (combo->currentIndex() >= 0) ShowSprite(image, folder, SelectedText(combo));
}

QLabel* TEditorFrame::NewSpriteImage(const QString& objectName, int size, QWidget* parent) {
  auto* image = new QLabel(parent);
  image->setObjectName(objectName);
  image->setFixedSize(size, size);
  image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return image;
}

void TEditorFrame::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, such as restoring a minimized window;
  // reloading then would discard edits not yet applied.
  if (event->spontaneous()) return;
  BuildFolders();
  DoReload();
}
