// The weapon and armour information sheets, opened from the inventory and the shops.
#pragma once

#include <QWidget>
#include <string>

struct TArmor;
struct TWeapon;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;
class TDisplayForm;
class TImage32;

class TWeapInfoForm : public QWidget {
  Q_OBJECT
 public:
  explicit TWeapInfoForm(TDisplayForm& DisplayForm);

  TImage32* img_weap = nullptr;
  QLabel* lbl_name = nullptr;
  QLabel* lbl_typeammo = nullptr;
  QLabel* lbl_desc = nullptr;
  QLabel* lbl_material = nullptr;
  QLabel* lbl_damage = nullptr;
  QLabel* lbl_range = nullptr;
  QLabel* lbl_accuracy = nullptr;
  QLabel* lbl_stability = nullptr;
  QProgressBar* bar_damage = nullptr;
  QProgressBar* bar_range = nullptr;
  QProgressBar* bar_accuracy = nullptr;
  QProgressBar* bar_stability = nullptr;
  QLabel* lbl_single = nullptr;
  QLabel* lbl_burst = nullptr;
  QLabel* lbl_aimed = nullptr;
  QLabel* lbl_illegal = nullptr;
  QLabel* lbl_splash = nullptr;
  QLabel* lbl_bypass = nullptr;
  QListWidget* lb_effect = nullptr;
  QPushButton* bt_close = nullptr;

  void WeaponToDisplay(const TWeapon& Weapon);

 private:
  TDisplayForm& fDisplay;
};

class TArmorInfoForm : public QWidget {
  Q_OBJECT
 public:
  explicit TArmorInfoForm(TDisplayForm& DisplayForm);

  TImage32* img_armor = nullptr;
  QLabel* lbl_name = nullptr;
  QLabel* lbl_type = nullptr;
  QLabel* lbl_desc = nullptr;
  QLabel* lbl_durability = nullptr;
  QProgressBar* bar_durability = nullptr;
  QTableWidget* val_soak = nullptr;
  QListWidget* lb_effect = nullptr;
  QPushButton* bt_close = nullptr;

  void ArmorToDisplay(const TArmor& Armor);

 private:
  TDisplayForm& fDisplay;
};

// The kind line of a weapon: "Gun - 12 Rounds Magazine - Piercing Damage".
[[nodiscard]] std::string WeaponKindText(const TWeapon& Weapon);
// 100 less the accuracy lost over the range, counted to at most 10 tiles; may be negative.
[[nodiscard]] int WeaponReliability(const TWeapon& Weapon);
