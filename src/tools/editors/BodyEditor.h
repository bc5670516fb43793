// The body editor: one body at a time, its own or a living creature's held through the creature's cell.
#pragma once

#include <filesystem>
#include <memory>

#include "tools/editors/EditorFrame.h"
#include "tools/editors/FieldBinder.h"
#include "world/Cells.h"
#include "world/creatures/Body.h"

class TDisplayForm;

class TBodyEditForm : public TEditorFrame {
  Q_OBJECT
 public:
  // With the game window, a creature's body is let go when its game closes.
  explicit TBodyEditForm(TDisplayForm* display = nullptr, QWidget* parent = nullptr);
  ~TBodyEditForm() override;

  // Edits the creature's body in place (after the window is shown); the editor's own body is freed.
  void EditCreatureBody(const pCreature& creature);
  // Lets a creature's body go (the game closes); the editor goes on with a fresh body of its own.
  void ReleaseCreature();
  // The body shown: the creature's while it lives on, else the editor's own; nil only while hidden.
  TBodyClass* Body() const;
  TBodyPart Selected() const { return selected; }

 protected:
  void BuildFolders() override;
  void DoReload() override;
  void DoSelect() override;
  void DoAddNew() override;
  void DoApply() override;
  void hideEvent(QHideEvent* event) override;

 private:
  TBodyClass* Current();
  void BodyToForm();
  void FormToPart();
  void NewOwnBody();
  void SelectPart();
  void AddPart();
  void DeleteAll();

  std::filesystem::path peff, pgfx;
  std::unique_ptr<TBodyClass> fOwnBody;
  pCreature fCreature;
  TBodyPart selected = bpBody;
  TFieldBinder<TBodyPartInfo> fPart;
  QLineEdit *ed_name, *ed_desc;
  QComboBox *cb_sprite, *cb_partlist, *cb_effectw, *cb_effectc;
  QListWidget* lb_parts;
  TValueGrid* val_soak;
};
