// The game window's side of the preferences: the new-game dialog's controls and three windows' placements.
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

#include "platform/QtText.h"
#include "ui/GameSetupForm.h"
#include "ui/MainWindow.h"

namespace {

// The instance names of the windows whose placement the preferences keep, besides the game window.
struct TPlacedWindow {
  const char* Name;
  // A pointer to member lets one table serve both placing and reading back.
  TWindowPlacement TPreferences::*Placement;
};
constexpr TPlacedWindow kPlacedWindows[] = {{"InventoryForm", &TPreferences::Inventory},
                                            {"MapForm", &TPreferences::Map},
                                            {"CharaForm", &TPreferences::Journal}};

}  // namespace

// A size of 0 is the default of a first start, when no placement was saved, so the window keeps
// the place it has. A window that is not found is skipped.
void TDisplayForm::PlaceWindowsFromPrefs() {
  for (const TPlacedWindow& w : kPlacedWindows) {
    QWidget* window = Windows.Find(w.Name);
    const TWindowPlacement& at = Prefs.*w.Placement;
    if (window != nullptr && at.Width > 0 && at.Height > 0) window->setGeometry(at.posX, at.posY, at.Width, at.Height);
  }
}

// A window or dialog that does not exist leaves its preferences as they were.
void TDisplayForm::ReadControlsIntoPrefs() {
  for (const TPlacedWindow& w : kPlacedWindows) {
    if (const QWidget* window = Windows.Find(w.Name)) {
      // geometry() leaves out the frame, as setGeometry() does, so saving and placing again does
      // not shift the window.
      const QRect g = window->geometry();
      Prefs.*w.Placement = {g.x(), g.y(), g.width(), g.height()};
    }
  }
  if (const TGameSetupForm* f = GameSetupForm) {
    Prefs.Skin = FromQString(f->cb_skin->currentText());
    Prefs.CityX = f->ed_wx->value();
    Prefs.CityY = f->ed_wy->value();
    Prefs.SectX = f->ed_bx->value();
    Prefs.SectY = f->ed_by->value();
    Prefs.Seed = f->ed_seed->value();
    Prefs.Mode = f->ComboBox1->currentIndex();
    Prefs.Factions = f->sp_factioncount->value();
    Prefs.Gangs = f->ck_gangs->isChecked();
    Prefs.Respawn = f->ck_respawn->isChecked();
  }
}
