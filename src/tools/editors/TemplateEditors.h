// The editors of the text templates: NPC templates, zone templates and furniture.
#pragma once

#include <filesystem>

#include "content/Templates.h"
#include "tools/editors/EditorFrame.h"
#include "tools/editors/KeptChoice.h"

// RecordToEditor and EditorToRecord only forward to NpcToEditor and EditorToNPC, so the NPC's own
// conversion code sits in those two. Unlike TFurnitureForm, turning the controls back into a
// record can fail here, with the reason passed out through error.
class TNpcEditForm : public TRecordEditor<TNPCDef> {
  Q_OBJECT
 public:
  explicit TNpcEditForm(QWidget* parent = nullptr);
  // Hands out a reference to the form's own ItemList, not a copy, so it is valid only while the
  // form lives and shows later changes to the list.
  const TInventDef& PickList() const { return ItemList; }

 protected:
  void BuildFolders() override;
  void FillLists() override;
  void DoReload() override;
  TNPCDef NewRecord(const std::string& id) override;
  void RecordToEditor(const TNPCDef& npc) override { NpcToEditor(npc); }
  bool EditorToRecord(TNPCDef& npc, std::string& error) override { return EditorToNPC(npc, error); }

 private:
  void NpcToEditor(const TNPCDef& npc);
  bool EditorToNPC(TNPCDef& npc, std::string& error) const;
  void AddInventoryRow();

  std::filesystem::path pgfx;
  TInventDef ItemList;
  QComboBox *cb_sex, *cb_body, *cb_job, *cb_faction, *cb_invitem;
  QCheckBox *ck_notingame, *ck_playable;
  QLineEdit* ed_name;
  TValueGrid *val_stats, *val_skill;
  QListWidget* list_sprite;
  QLabel* image_view;
  TReportList* lv_inventory;
  TSpinEdit* sp_invquant;
  // These go with the combos and the sprite list whose stored value may name an entry that is not
  // listed. They let such a value survive an edit instead of being replaced by whatever the
  // control happens to show.
  TKeptChoice fKeptFaction, fKeptBody;
  TKeptSelection fKeptSprites;
};

class TZoneEditForm : public TRecordEditor<TZoneDef> {
  Q_OBJECT
 public:
  explicit TZoneEditForm(QWidget* parent = nullptr);

 protected:
  // The override is empty because this form declares no folder path of its own, unlike the other
  // two forms here, which hold pgfx.
  void BuildFolders() override {}
  void FillLists() override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  TZoneDef NewRecord(const std::string& id) override;
  void RecordToEditor(const TZoneDef& zone) override { ZoneToEditor(zone); }
  bool EditorToRecord(TZoneDef& zone, std::string& error) override { return EditorToZone(zone, error); }

 private:
  void ZoneToEditor(const TZoneDef& zone);
  bool EditorToZone(TZoneDef& zone, std::string& error) const;

  QLineEdit* ed_name;
  QComboBox *cb_type, *cb_sign, *cb_furni;
  QCheckBox *ck_inside, *ck_private;
  TReportList* lv_furni;
  TSpinEdit *sp_min, *sp_max;
  TKeptChoice fKeptSign;
};

class TFurnitureForm : public TRecordEditor<TFurniture> {
  Q_OBJECT
 public:
  explicit TFurnitureForm(QWidget* parent = nullptr);

 protected:
  void BuildFolders() override {}
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  TFurniture NewRecord(const std::string& id) override;
  void RecordToEditor(const TFurniture& furniture) override { FurnitureToEditor(furniture); }
  // The incoming furniture is both the stored record and the result: EditorToFurniture reads it as
  // the base, and the returned value then overwrites it. This conversion cannot fail, so the error
  // text stays unnamed and the result is always true.
  bool EditorToRecord(TFurniture& furniture, std::string&) override {
    furniture = EditorToFurniture(furniture);
    return true;
  }

 private:
  void FurnitureToEditor(const TFurniture& furniture);
  // Takes the stored record so that values the controls cannot express can be carried over into
  // the result.
  TFurniture EditorToFurniture(const TFurniture& stored) const;
  void CategoryChanged();
  void SubCategoryChanged();
  void PreviewSprite();
  void PreviewDestroyed();
  // Whether the misc-item filter applies to the chosen category and sub-kind.
  bool FilterApplies() const;

  std::filesystem::path pgfx;
  QLineEdit* ed_name;
  QCheckBox *ck_block, *ck_blockview, *ck_destruct, *cb_visible;
  TSpinEdit *sp_health, *sp_cover;
  QComboBox *cb_category, *cb_subcat, *cb_genstore;
  QListWidget *list_sprite, *lst_dessprite;
  QLabel *image_view, *Img_dest;
  // One kept selection for each of the two sprite lists, the normal and the destroyed one, so that
  // they are tracked independently.
  TKeptSelection fKeptSprites, fKeptDestroyed;
};
