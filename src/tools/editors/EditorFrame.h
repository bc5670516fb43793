// The frame every content editor window shares: the record list with Reload, the short-name field with
// Add New, Apply Changes, folders, sprite lists and previews, and messages; TRecordEditor adds the record
// array of one kind kept parallel to the list.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Files.h"
#include "content/RecordLayout.h"
#include "platform/QtText.h"
#include "tools/editors/EditorControls.h"

// Why an ID cannot name a file in its folder; empty when it can.
std::string UnsafeFileIDReason(std::string_view id);

// A sprite's picture for a preview; False with `error` naming the file when it cannot be read.
[[nodiscard]] bool LoadSpritePicture(const std::filesystem::path& file, QImage& picture, std::string& error);

class TEditorFrame : public QDialog {
  Q_OBJECT
 public:
  // A notice in a message box (Windows-1252 text).
  static void Message(const std::string& text);

  // The record list as a drop-down list, or as a plain list selected by a click.
  enum TListStyle { lsDropDown, lsPlain };

  int RecordCount() const;
  std::string RecordText(int index) const;
  int SelectedRecord() const;
  void SelectRecord(int index);  // selects without running the select handler

  // Reload as if its button were clicked.
  void Reload() { DoReload(); }

 protected:
  TEditorFrame(const QString& caption, const QString& listCaption, TListStyle style, const QString& listName,
               const QString& reloadName, const QString& reloadCaption, const QString& addNewName, QWidget* parent);

  virtual void BuildFolders() = 0;
  virtual void DoReload() = 0;
  virtual void DoSelect() = 0;
  virtual void DoAddNew() = 0;
  virtual void DoApply() = 0;

  // The apply button, placed where the editor wants it; clicking runs DoApply.
  QPushButton* NewApplyButton(const QString& objectName, const QString& caption, bool bold);

  void AddRecordEntry(const std::string& text);
  void ClearRecordEntries();

  // Program folder + relative folder; the skin's folder of a sprite kind.
  static std::filesystem::path DataFolder(std::string_view relative);
  static std::filesystem::path SpriteFolder(std::string_view kind);
  // The lines of the folder's "load.kep"; a message naming the file and no lines when it cannot be read.
  static std::vector<std::string> SpriteLines(const std::filesystem::path& folder, bool* complete = nullptr);
  // Loads folder + name + ".bmp" into the image; a message naming the file when that fails.
  static void ShowSprite(QLabel* image, const std::filesystem::path& folder, const std::string& name);
  // The preview of the combo's selected sprite; nothing when none is selected.
  static void ShowSelectedSprite(QLabel* image, const std::filesystem::path& folder, const QComboBox* combo);
  static QLabel* NewSpriteImage(const QString& objectName, int size, QWidget* parent);

  std::string ShortName() const { return FromQString(fShortName->text()); }
  void SetShortName(const std::string& text) { fShortName->setText(ToQString(text)); }

  void showEvent(QShowEvent* event) override;

  QWidget* fBody = nullptr;  // the editor's own controls go here
  QLineEdit* fShortName = nullptr;
  QPushButton* fReload = nullptr;
  QPushButton* fAddNew = nullptr;
  QComboBox* fListCombo = nullptr;  // one of the two, by style
  QListWidget* fListPlain = nullptr;
  bool fSelecting = false;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int fRowBeforePress = -1;  // the plain list's selected row when a mouse button went down on it
};

// How one record kind lives on disk.
template <typename R>
struct TRecordKind {
  std::string_view Folder;  // below the program folder
  bool SkipIndex = false;   // "load.kep" is no record of the folder
  std::function<bool(const std::filesystem::path&, R&, std::string& message)> Load;
  std::function<bool(const R&, std::string_view id)> Save;
  // The record exactly as the file stores it, before the reader sets what it derives (the ID from the file
  // name, and the like); absent where the reader's record is already that. False when the file holds none.
  std::function<bool(const std::filesystem::path&, R&)> ReadStored;
};

// A raw record kind: its reader's "File Outdated: " notice becomes the message a Reload shows.
template <typename R>
TRecordKind<R> RawRecordKind(std::string_view folder, bool skipIndex,
                             bool (*load)(const std::filesystem::path&, R&, const std::function<void(std::string_view)>&),
                             bool (*save)(const R&, std::string_view)) {
  TRecordKind<R> kind;
  kind.Folder = folder;
  kind.SkipIndex = skipIndex;
  kind.Load = [load](const std::filesystem::path& path, R& record, std::string& message) {
    return load(path, record, [&message](std::string_view text) { message = std::string(text); });
  };
  kind.Save = save;
  kind.ReadStored = [](const std::filesystem::path& path, R& record) {
    const std::optional<std::string> bytes = ReadFileBytes(path);
    return bytes && DecodeRecord(*bytes, record);
  };
  return kind;
}

// An editor of one record kind: its record array, entry i naming element i of the list at all times.
template <typename R>
class TRecordEditor : public TEditorFrame {
 public:
  const std::vector<R>& Records() const { return fRecords; }

 protected:
  TRecordEditor(TRecordKind<R> kind, const QString& caption, const QString& listCaption, TListStyle style,
                const QString& listName, const QString& reloadName, const QString& reloadCaption,
                const QString& addNewName, QWidget* parent)
      : TEditorFrame(caption, listCaption, style, listName, reloadName, reloadCaption, addNewName, parent),
        fKind(std::move(kind)) {}

  // The editor's own lists and combos, refilled by Reload before the records.
  virtual void FillLists() {}
  // A new record named `id`, with the editor's defaults.
  virtual R NewRecord(const std::string& id) = 0;
  virtual void RecordToEditor(const R& record) = 0;
  // `record` comes in as stored (the file's record, or the new one) and goes out with every field a control
  // carries taken from its control; a field no control carries keeps what it held. False, with `error`
  // naming the field, when a control holds a value that does not convert.
  virtual bool EditorToRecord(R& record, std::string& error) = 0;
  // The message for an Add New whose file exists; empty for none.
  virtual std::string ClashMessage(const std::string&) const { return {}; }
  // After an applied record, the list entry to select again after a Reload; nothing when no Reload follows.
  virtual std::optional<std::string> ReselectAfterApply(const R&) const { return std::nullopt; }
  // Runs at the end of Select, whether or not an entry was shown.
  virtual void AfterSelect() {}

  std::filesystem::path RecordFolder() const { return DataFolder(fKind.Folder); }

  void DoReload() override {
    FillLists();
    fRecords.clear();
    fStored.clear();
    ClearRecordEntries();
    bool complete = true;
    for (const std::string& name : ListFolder(RecordFolder(), ".kep")) {
      if (fKind.SkipIndex && name == "load.kep") continue;
      const std::string id = name.substr(0, name.size() - 4);
      R record{};
      std::string message;
      if (!fKind.Load(RecordFolder() / name, record, message)) {
        complete = false;
        if (!message.empty()) Message(message);
      }
      R stored = record;
      if (fKind.ReadStored && !fKind.ReadStored(RecordFolder() / name, stored)) stored = record;
      fRecords.push_back(std::move(record));
      fStored.push_back(std::move(stored));
      AddRecordEntry(id);
    }
    fReloaded = complete;
  }

  void DoSelect() override {
    const int index = SelectedRecord();
    if (index >= 0) RecordToEditor(fRecords[static_cast<std::size_t>(index)]);
    AfterSelect();
  }

  void DoAddNew() override {
    const std::string id = ShortName();
    if (const std::string reason = UnsafeFileIDReason(id); !reason.empty()) {
      Message(reason);
      return;
    }
    std::error_code ec;
    if (std::filesystem::exists(RecordFolder() / (id + ".kep"), ec)) {
      if (const std::string message = ClashMessage(id); !message.empty()) Message(message);
      return;
    }
    fRecords.push_back(NewRecord(id));
    fStored.push_back(fRecords.back());
    AddRecordEntry(id);
    SelectRecord(RecordCount() - 1);
    RecordToEditor(fRecords.back());
    AfterSelect();
  }

  void DoApply() override {
    const int index = SelectedRecord();
    if (index < 0) return;
    R record = fStored[static_cast<std::size_t>(index)];
    std::string error;
    if (!EditorToRecord(record, error)) {
      Message(error);
      return;
    }
    const std::string id = RecordText(index);
    if (const std::string reason = UnsafeFileIDReason(id); !reason.empty()) {
      Message(reason);
      return;
    }
    // The array keeps the old record unless the file really holds the new one.
    if (!fKind.Save(record, id)) {
      Message("Could not write " + (RecordFolder() / (id + ".kep")).string() + "; nothing was changed.");
      return;
    }
    fRecords[static_cast<std::size_t>(index)] = record;
    fStored[static_cast<std::size_t>(index)] = record;
    if (const std::optional<std::string> again = ReselectAfterApply(record)) {
      DoReload();
      for (int i = 0; i < RecordCount(); ++i)
        if (RecordText(i) == *again) {
          SelectRecord(i);
          DoSelect();
          break;
        }
    }
  }

  // Replaces the folder's "load.kep" with the listed names whose files exist, each once, in list order;
  // only after a Reload that read every file, so a partial list never hides templates from the game.
  void WriteIndex() {
    if (!fReloaded) return;
    std::vector<std::string> names;
    for (int i = 0; i < RecordCount(); ++i) {
      const std::string name = RecordText(i);
      std::error_code ec;
      if (name == "load" || !IsSafeFileID(name) || !std::filesystem::is_regular_file(RecordFolder() / (name + ".kep"), ec))
        continue;
      bool seen = false;
      for (const std::string& listed : names) seen = seen || listed == name;
      if (!seen) names.push_back(name);
    }
    if (!ReplaceFileLines(RecordFolder() / "load.kep", names))
      Message("Could not write " + (RecordFolder() / "load.kep").string());
  }

  TRecordKind<R> fKind;
  std::vector<R> fRecords;
  std::vector<R> fStored;  // parallel to fRecords: what Apply starts from
  bool fReloaded = false;
};
