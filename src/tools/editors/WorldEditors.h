// The editors of the world's raw records: terrain tiles, building templates, dungeons and factions.
#pragma once

#include <QFrame>
#include <QPlainTextEdit>
#include <filesystem>
#include <memory>

#include "content/WorldRecords.h"
#include "tools/editors/EditorFrame.h"
#include "tools/editors/FieldBinder.h"
#include "tools/editors/KeptChoice.h"

class TFactionManager;

// Edits TNodeData records. Both directions run through fFields: Show fills the controls from a
// record, and Apply builds a record from the stored one and the controls.
class TTerrainEditForm : public TRecordEditor<TNodeData> {
  Q_OBJECT
 public:
  explicit TTerrainEditForm(QWidget* parent = nullptr);

 protected:
  void BuildFolders() override { pgfx = SpriteFolder("tileset"); }
  void FillLists() override;
  TNodeData NewRecord(const std::string& id) override;
  std::string ClashMessage(const std::string& id) const override {
    return "A terrain named " + id + " already exists!";
  }
  void RecordToEditor(const TNodeData& node) override { NodeToEditor(node); }
  // The record comes in with its stored values, serves as the base for Apply and is then
  // overwritten with the result. Nothing here refuses an edit, so the error text stays untouched
  // and the answer is true.
  bool EditorToRecord(TNodeData& node, std::string&) override {
    node = EditorToNode(node);
    return true;
  }
  void AfterSelect() override { PreviewSprite(); }

 private:
  void NodeToEditor(const TNodeData& node) { fFields.Show(node); }
  TNodeData EditorToNode(const TNodeData& stored) const { return fFields.Apply(stored); }
  void PreviewSprite();

  std::filesystem::path pgfx;
  TFieldBinder<TNodeData> fFields;
  // None of these pointers has an initial value; the constructor must set them before an override
  // uses one.
  QComboBox *cb_type, *cb_strength, *cb_sprite, *cb_damaged, *cb_destroyed;
  QLabel* image_view;
};

// Besides the bound fields it holds a floor list and five kept choices, so loading and storing go
// through BuildingToEditor and EditorToBuilding. The two must stay mirror images: a control filled
// by one and ignored by the other would lose the user's change.
class TBuildingEditForm : public TRecordEditor<TBuildingDef> {
  Q_OBJECT
 public:
  explicit TBuildingEditForm(QWidget* parent = nullptr);

 protected:
  void BuildFolders() override {}
  void FillLists() override;
  TBuildingDef NewRecord(const std::string& id) override;
  // Hands back the current ShortName whatever the record holds, which is why the argument has no
  // name.
  std::optional<std::string> ReselectAfterApply(const TBuildingDef&) const override { return ShortName(); }
  void RecordToEditor(const TBuildingDef& building) override { BuildingToEditor(building); }
  bool EditorToRecord(TBuildingDef& building, std::string&) override {
    building = EditorToBuilding(building);
    return true;
  }

 private:
  void BuildingToEditor(const TBuildingDef& building);
  TBuildingDef EditorToBuilding(const TBuildingDef& stored) const;

  TFieldBinder<TBuildingDef> fFields;
  QComboBox *cb_type, *cb_size, *cb_sign, *cb_twalls, *cb_tfloor, *cb_window, *cb_groundzone, *cb_addfloor;
  TSlotList* lv_floors;
  TKeptChoice fKeptSign, fKeptWall, fKeptFloor, fKeptWindow, fKeptGround;
};

class TDungeonEditForm : public TRecordEditor<TDungeonDef> {
  Q_OBJECT
 public:
  explicit TDungeonEditForm(QWidget* parent = nullptr);

 protected:
  void BuildFolders() override {}
  void FillLists() override;
  void DoReload() override;
  TDungeonDef NewRecord(const std::string& id) override;
  void RecordToEditor(const TDungeonDef& dungeon) override { DungeonToEditor(dungeon); }
  // EditorToDungeon reads the old record by const reference and returns a new one, so the
  // assignment happens only after the whole record has been built.
  bool EditorToRecord(TDungeonDef& dungeon, std::string&) override {
    dungeon = EditorToDungeon(dungeon);
    return true;
  }

 private:
  void DungeonToEditor(const TDungeonDef& dungeon);
  TDungeonDef EditorToDungeon(const TDungeonDef& stored) const;
  void FillItems();
  // Appends a table row unless the table already fills every slot of the record.
  bool RoomFor(const TReportList* table, const char* what);

  TFieldBinder<TDungeonDef> fFields;
  QLineEdit *ed_name, *ed_desc;
  QComboBox *cb_buildingtype, *cb_lock, *cb_npcname, *cb_itemcat, *cb_loot;
  TSpinEdit *sp_npcmin, *sp_npcmax, *sp_npclevel, *sp_lootmin, *sp_lootmax, *sp_lootlevel;
  TReportList *lv_enemy, *lv_loot;
  TKeptChoice fKeptBuilding;
};

// Holds no record array: a faction manager of its own, made when the window is shown and freed when it closes.
class TFactionEditorForm : public TEditorFrame {
  Q_OBJECT
 public:
  explicit TFactionEditorForm(QWidget* parent = nullptr);
  // Defined outside the header because TFactionManager is only declared here, and unique_ptr needs
  // the full type to delete it.
  ~TFactionEditorForm() override;
  // Lends the manager without giving up ownership. It is null while the window holds none, and the
  // pointer dies with the manager when the window closes, so callers must not keep it.
  const TFactionManager* Manager() const { return FactionManager.get(); }

 protected:
  void BuildFolders() override;
  void DoReload() override;
  void DoSelect() override;
  void DoAddNew() override;
  void DoApply() override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FactionToEditor(const TLocalFaction* faction);
  void EditorToFaction(TLocalFaction* faction) const;
  void AddRelation();
  void PreviewLogo();
  void SetColor(uint32_t color);

  std::unique_ptr<TFactionManager> FactionManager;
  TLocalFaction* newfaction = nullptr;
  std::filesystem::path pgfx;
  TFieldBinder<TLocalFaction> fFields;
  QComboBox *cb_factionrel, *cb_jbinvade, *cb_logo, *cb_effect, *cb_buildingtype;
  QListWidget* lb_jobs;
  TSpinEdit* sp_rel;
  TReportList* lv_relation;
  QFrame* Panel1;
  QLabel* img_logo;
  QPlainTextEdit* Memo1;
  TKeptChoice fKeptZone, fKeptEffect, fKeptLogo;
  // The low byte is red: 0x000000FF is pure red here, while Qt's QRgb order would read it as blue.
  // Silver has three equal colour bytes and looks the same either way.
  uint32_t fColor = 0x00C0C0C0;  // silver, as $00BBGGRR
};
