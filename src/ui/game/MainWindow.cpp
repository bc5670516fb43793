// The game window: construction, layout, the image buttons' looks and the message log's lines.
#include "ui/game/MainWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "base/Files.h"
#include "base/Random.h"
#include "base/Text.h"
#include "content/Database.h"
#include "content/Items.h"
#include "platform/Dialogs.h"
#include "platform/Image32.h"
#include "platform/RichLog.h"
#include "platform/Timers.h"
#include "ui/dialogs/GameSetupForm.h"
#include "ui/dialogs/InitForm.h"
#include "ui/dialogs/PlayerGenForm.h"
#include "ui/game/DisplayEngine.h"
#include "ui/game/HudPictures.h"
#include "ui/game/WindowPlacement.h"
#include "world/Map.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"
#include "world/objects/Activator.h"

TDisplayForm::TDisplayForm(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle("Vantrel");
  setMinimumSize(640, 570);
  resize(988, 680);
  setStyleSheet("QMainWindow { background: white; }");
  CurrentSkin = "Default";
  BuildLayout();
  BuildMenus();
  // The loading window opens centred on this window at every show, the program's other windows at their
  // first show unless they have a place of their own.
  new TWindowPlacer(
      this,
      [this](const QWidget* w) {
        // The pointers are compared at each call through this, because InitForm and the other
        // dialogs are set only after the constructor has run.
        if (w == InitForm || w == GameSetupForm || w == PlayerGenForm) return true;
        const auto& all = Windows.All();
        return std::any_of(all.begin(), all.end(), [w](const auto& entry) { return entry.second.get() == w; });
      },
      [this](const QWidget* w) { return w == InitForm; });
}

TDisplayForm::~TDisplayForm() {
  // Must come before DropGame, which would otherwise point the world's output at a loading window
  // that no longer exists.
  InitForm = nullptr;  // may be gone already; the world's last lines go to the message log
  DropGame();
}

void TDisplayForm::BuildLayout() {
  auto* PanDisplay = new QSplitter(Qt::Vertical, this);
  PanDisplay->setObjectName("PanDisplay");
  PanDisplay->setHandleWidth(8);
  PanDisplay->setStyleSheet("QSplitter::handle { background: #FFFBF0; }");
  setCentralWidget(PanDisplay);

  out_game = new TImage32(PanDisplay);
  out_game->setObjectName("out_game");
  out_game->ScaleMode = smOptimal;
  out_game->setCursor(Qt::CrossCursor);
  out_game->setFocusPolicy(Qt::StrongFocus);
  // The view passes Qt keys on as virtual key codes, the codes HandleKeyBoardInput works with.
  connect(out_game, &TImage32::KeyDown, this, [this](int key, Qt::KeyboardModifiers shift) {
    HandleKeyBoardInput(VirtualKey(key, shift));
  });
  connect(out_game, &TImage32::MouseDown, this, &TDisplayForm::out_gameMouseDown);

  auto* PanBottom = new QWidget(PanDisplay);
  PanBottom->setObjectName("PanBottom");
  PanBottom->setMinimumHeight(50);
  PanBottom->setStyleSheet("background: #FFFBF0;");
  auto* bottom = new QVBoxLayout(PanBottom);
  bottom->setContentsMargins(0, 0, 0, 0);
  rich_log = new TRichLog(PanBottom);
  rich_log->setObjectName("rich_log");
  QFont logFont("Tahoma");
  logFont.setPixelSize(9);
  logFont.setBold(true);
  rich_log->setFont(logFont);
  bottom->addWidget(rich_log);
  // The order of these two calls fixes the indexes in the splitter: the view is 0, the log panel
  // 1. The stretch factor and the sizes below rely on it.
  PanDisplay->addWidget(out_game);
  PanDisplay->addWidget(PanBottom);
  PanDisplay->setStretchFactor(0, 1);
  // The view gets 680 - 63 - 8 = 609 pixels, which with the log's 63 and the handle's 8 fills the
  // window's initial height of 680. Only the view has a stretch factor, so extra height goes to
  // it.
  PanDisplay->setSizes({680 - 63 - 8, 63});

  lbl_loc2 = new QLabel(out_game);
  lbl_loc2->setObjectName("lbl_loc2");
  lbl_loc2->setStyleSheet("color: white;");
  lbl_loc2->move(48, 4);
  // The labels are children of the view, not of a layout. Their positions are therefore pixels
  // within the view, and each must be sized to its text by adjustSize.
  auto label = [this](const char* name, const char* text, int x, int y) {
    auto* l = new QLabel(text, out_game);
    l->setObjectName(name);
    l->setStyleSheet("color: white;");
    l->move(x, y);
    l->adjustSize();
    return l;
  };
  lbl_health = label("lbl_health", "-", 100, 8);
  lbl_stamina = label("lbl_stamina", "-", 100, 91);
  lbl_weapon = label("lbl_weapon", "Current weapon here ", 51, 130);
  lbl_aim = label("lbl_aim", "Click to attack target, right click the icon to change weapon. ", 51, 149);
  lbl_ammo = label("lbl_ammo", "Reload button and ammo count", 51, 168);
  lbl_ammo->hide();
  lbl_stance = label("lbl_stance", "Player Stance (walking / running)", 51, 206);
  lbl_ap = label("lbl_ap", "Action Points Left", 51, 225);
  lbl_money = label("lbl_money", "Inventory Screen", 51, 452);
  lbl_loc1 = label("lbl_loc1", "Map", 51, 490);
  lbl_loc2->move(51, 509);
  lbl_legal = label("lbl_legal", "Click to view journal and character sheet.", 51, 528);
  lbl_score = label("lbl_score", "Player Score", 51, 547);
  // Beside the effect icons, its right edge a little left of their second column.
  lbl_effectinfo = label("lbl_effectinfo", "", 912 - 6 - 202, 169);
  lbl_effectinfo->setStyleSheet("color: red; font-weight: bold;");
  // The label starts at 912 - 6 - 202 = 704 and, being 202 wide, ends at 906, six pixels short of
  // the icon column at 912. Changing the width means changing the start as well.
  lbl_effectinfo->setFixedSize(202, 82);
  lbl_effectinfo->setAlignment(Qt::AlignRight | Qt::AlignTop);
  lbl_effectinfo->setWordWrap(true);
  lbl_effectinfo->hide();
  for (int k = 0; k < 10; ++k) {
    auto* icon = new TImage32(out_game);
    icon->setObjectName(QString("img_eff%1").arg(k));
    // Icons 0 to 4 fill the column at x 950 and 5 to 9 the one at 912, each from the top down.
    // Icon 7 has 7 % 5 = 2, so it sits at x 912, y 169 + 76 = 245.
    icon->setGeometry(k < 5 ? 950 : 912, 169 + 38 * (k % 5), 32, 32);
    icon->hide();
    // The mouse events of the icons reach this window's eventFilter.
    icon->installEventFilter(this);
    img_eff[static_cast<std::size_t>(k)] = icon;
  }

  PanLeft = new TImage32(out_game);
  PanLeft->setObjectName("PanLeft");
  PanLeft->setGeometry(0, 122, 41, 442);
  PanLeft->Bitmap = ButtonColumnPicture(41, 442, 11);
  auto button = [this](const char* name, int row) {
    auto* b = new TImage32(PanLeft);
    b->setObjectName(name);
    // Rows are 36 pixels apart and the buttons 32 high, which leaves a gap of 4. Row 10, the last,
    // starts at 4 + 360 = 364.
    b->setGeometry(4, 4 + row * 36, 32, 32);
    return b;
  };
  ib_attack = button("ib_attack", 0);
  ib_reload = button("ib_reload", 1);
  ib_runtoggle = button("ib_runtoggle", 2);
  static const char* const kShortcutNames[5] = {"ib_sc1", "ib_sc2", "ib_sc3", "ib_sc4", "ib_sc5"};
  // The shortcut buttons take rows 3 to 7, between the run button in row 2 and the inventory
  // button in row 8.
  for (int i = 0; i < 5; ++i) ib_sc[static_cast<std::size_t>(i)] = button(kShortcutNames[i], 3 + i);
  ib_inventory = button("ib_inventory", 8);
  ib_map = button("ib_map", 9);
  ib_chara = button("ib_chara", 10);
  // The buttons without a picture of the skin's interface list show the window's own.
  const std::pair<TImage32*, THudPicture> pictures[] = {{ib_attack, THudPicture::Attack},
                                                        {ib_reload, THudPicture::Reload},
                                                        {ib_inventory, THudPicture::Inventory},
                                                        {ib_map, THudPicture::Map},
                                                        {ib_chara, THudPicture::Character}};
  // The run button and the shortcut buttons are not in this list; EnableGameButtons gives them
  // their sprites when a game starts.
  for (const auto& [b, picture] : pictures) b->Bitmap = HudPicture(picture);
  // A button looks disabled but still takes its presses, so a click on it never reaches the map below; its
  // handler runs only for a left click while it is active.
  auto onClick = [this](TImage32* b, std::function<void()> handler) {
    // The button and the handler are captured by value, because the connection outlives this
    // function and its locals.
    connect(b, &TImage32::MouseDown, this, [b, handler](Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
      if (button == Qt::LeftButton && ButtonIsActive(b)) handler();
    });
  };
  onClick(ib_reload, [this] { Reload1Click(); });
  for (int i = 0; i < 5; ++i) onClick(ib_sc[static_cast<std::size_t>(i)], [this, i] { ib_scClick(i); });
  onClick(ib_runtoggle, [this] { ib_runtoggleClick(); });
  // The window buttons do what their keys do.
  for (const auto& [b, key] : {std::pair{ib_inventory, 'I'}, std::pair{ib_map, 'M'}, std::pair{ib_chara, 'J'}}) {
    // The init capture copies the key, since C++ before C++20 does not let a lambda capture a
    // structured binding by name.
    onClick(b, [this, key = key] {
      if (GameActive) WindowKey(key);
    });
  }

  // A child of the view created after the labels and the button column, so it is stacked above
  // them where they overlap.
  output = new TImage32(out_game);
  output->setObjectName("output");
  output->ScaleMode = smStretch;
  output->resize(141, 120);
  BuildHud();
}

// The tooltip doubles as the enabled state that ButtonIsActive reads. A button without a hint gets
// its object name, because an empty tooltip would leave it looking enabled while its clicks are
// ignored.
void TDisplayForm::ButtonEnable(TImage32* bt) {
  const QString hint = bt->property("hint").toString();
  bt->setToolTip(hint.isEmpty() ? bt->objectName() : hint);
  bt->setCursor(Qt::PointingHandCursor);
  bt->Bitmap.DrawMode = dmOpaque;
  bt->Bitmap.MasterAlpha = 255;
  bt->Changed();
}

void TDisplayForm::ButtonDisable(TImage32* bt) {
  // Clearing the tooltip is what stops the clicks; the blend at alpha 100 of 255 only makes the
  // picture look faded.
  bt->setToolTip(QString());
  bt->unsetCursor();
  bt->Bitmap.DrawMode = dmBlend;
  bt->Bitmap.MasterAlpha = 100;
  bt->Changed();
}

// Any code that sets or clears a button's tooltip therefore also switches its clicks on or off.
bool TDisplayForm::ButtonIsActive(const TImage32* bt) { return !bt->toolTip().isEmpty(); }

void TDisplayForm::SystemLine(std::string_view text) {
  rich_log->StartStyledLine("SYSTEM:", clSystem, {true, true});
  rich_log->AppendStyled(text, clSystem, {true, false});
  // Painted at once, as starting or closing a game goes straight on with long work after this
  // line.
  rich_log->Repaint();
}

void TDisplayForm::LogLine(std::string_view text, TColor colour) { rich_log->StartColouredLine(text, colour); }

// Null between games and during a start until GameActive is set, so callers must check the result.
// Code that runs earlier in a start uses Deref(Player) directly.
TCitizen* TDisplayForm::PlayerCitizen() const { return GameActive ? Deref(Player) : nullptr; }
