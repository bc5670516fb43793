// The item editors: weapons, armour, misc items and item effects, each the frame with its own controls.
#pragma once

#include <QTabWidget>
#include <filesystem>

#include "content/Items.h"
#include "tools/editors/EditorFrame.h"
#include "tools/editors/FieldBinder.h"

// The weapon form turns a TWeapon into control values and back: RecordToEditor passes the record
// to WeaponToEditor, and EditorToRecord replaces it with what EditorToWeapon builds. The armour,
// misc item and effect forms below repeat this arrangement with their own record type. In each one
// the builder receives the record as stored, so it can read the old values while it makes the new
// one.
class TWeaponEditForm : public TRecordEditor<TWeapon> {
  Q_OBJECT
 public:
  explicit TWeaponEditForm(QWidget* parent = nullptr);

 protected:
  void BuildFolders() override;
  void FillLists() override;
  TWeapon NewRecord(const std::string& id) override;
  void RecordToEditor(const TWeapon& weapon) override { WeaponToEditor(weapon); }
  bool EditorToRecord(TWeapon& weapon, std::string&) override {
    weapon = EditorToWeapon(weapon);
    return true;
  }

 private:
  void WeaponToEditor(const TWeapon& weapon);
  TWeapon EditorToWeapon(const TWeapon& stored) const;
  void PreviewSprite();

  std::filesystem::path peff, pgfx;
  TFieldBinder<TWeapon> fFields;
  QComboBox *cb_sprite, *cb_damagetype, *cb_weapstrength, *cb_ammotype, *cb_effect;
  QLabel* image_view;
  TSlotList* list_effect;
  bool fShowing = false;
};

// Armour is shown through a list (lb_parts) and a value grid (val_soak) as well as the combos.
class TArmorEditForm : public TRecordEditor<TArmor> {
  Q_OBJECT
 public:
  explicit TArmorEditForm(QWidget* parent = nullptr);

 protected:
  void BuildFolders() override;
  void FillLists() override;
  TArmor NewRecord(const std::string& id) override;
  void RecordToEditor(const TArmor& armor) override { ArmorToEditor(armor); }
  // The builder returns a new record by value, so `armor` is overwritten only after it has been
  // read in full. The result is true in every case and the error text stays untouched.
  bool EditorToRecord(TArmor& armor, std::string&) override {
    armor = EditorToArmor(armor);
    return true;
  }

 private:
  void ArmorToEditor(const TArmor& armor);
  TArmor EditorToArmor(const TArmor& stored) const;
  void PreviewSprite();

  std::filesystem::path peff, pgfx;
  TFieldBinder<TArmor> fFields;
  // These pointers have no initial value, so the constructor has to set them before any other
  // method reads them.
  QComboBox *cb_sprite, *cb_cat, *cb_effect;
  QListWidget* lb_parts;
  TValueGrid* val_soak;
  QLabel* image_view;
  TSlotList* list_effect;
  bool fShowing = false;
};

// The sprite is picked from a list here, where the weapon and armour forms use a combo.
class TItemEditForm : public TRecordEditor<TMiscItemDef> {
  Q_OBJECT
 public:
  explicit TItemEditForm(QWidget* parent = nullptr);

 protected:
  void BuildFolders() override;
  void FillLists() override;
  TMiscItemDef NewRecord(const std::string& id) override;
  std::string ClashMessage(const std::string&) const override { return "This shortname is already in use."; }
  void RecordToEditor(const TMiscItemDef& item) override { ItemToEditor(item); }
  bool EditorToRecord(TMiscItemDef& item, std::string&) override {
    item = EditorToItem(item);
    return true;
  }

 private:
  void ItemToEditor(const TMiscItemDef& item);
  TMiscItemDef EditorToItem(const TMiscItemDef& stored) const;
  void PreviewSprite();

  std::filesystem::path peff, pgfx;
  TFieldBinder<TMiscItemDef> fFields;
  QComboBox *cb_category, *cb_effect;
  QListWidget *list_cat, *list_sprite;
  QLabel* image_view;
  TSlotList* list_effect;
};

class TEffectEditForm : public TRecordEditor<TItemEffect> {
  Q_OBJECT
 public:
  explicit TEffectEditForm(QWidget* parent = nullptr);

 protected:
  void BuildFolders() override;
  void FillLists() override;
  TItemEffect NewRecord(const std::string& id) override;
  std::string ClashMessage(const std::string&) const override { return "A file with that name already exists."; }
  // Names the record by the ID it carries after Apply, so an effect whose ID was edited is looked
  // up under the new one.
  std::optional<std::string> ReselectAfterApply(const TItemEffect& effect) const override { return effect.ID.str(); }
  void RecordToEditor(const TItemEffect& effect) override { EffectToEditor(effect); }
  bool EditorToRecord(TItemEffect& effect, std::string&) override {
    effect = EditorToEffect(effect);
    return true;
  }

 private:
  // Private here, yet a virtual call through the base class still reaches it.
  void DoReload() override;
  void EffectToEditor(const TItemEffect& effect);
  TItemEffect EditorToEffect(const TItemEffect& stored) const;

  std::filesystem::path pgfx;
  TFieldBinder<TItemEffect> fFields;
  QComboBox *cb_sprite, *cb_dtype, *cb_antieffect;
  QLabel* image_view;
  TSlotList* list_antieffect;
};
