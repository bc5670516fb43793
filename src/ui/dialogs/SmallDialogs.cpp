// The sleep duration prompt, the creature pop-up, the about box and the key reference.
#include "ui/dialogs/SmallDialogs.h"

#include <QCursor>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "base/Files.h"
#include "base/Rounding.h"
#include "content/DisplayTexts.h"
#include "content/WorldRecords.h"
#include "platform/Image32.h"
#include "platform/QtText.h"
#include "platform/RichLog.h"
#include "ui/game/DisplayEngine.h"
#include "ui/game/MainWindow.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"

namespace {

// Shows sprite `id` of a list; a picture the list does not hold leaves the previous one.
void ShowSprite(TImage32* image, const TBitmapList& list, int id) {
  // The cast to `int` lets a negative id be rejected before it is turned into an index; cast
  // straight to `size_t`, -1 would become a huge number.
  if (id < 0 || id >= static_cast<int>(list.size())) return;
  image->Bitmap = list[static_cast<std::size_t>(id)];
  // `Bitmap` is assigned directly as a field, so the widget is told separately that its picture is
  // a new one.
  image->Changed();
}

// The path is built from the program's own folder, so the link works whatever the current
// directory is. `fromLocalFile` makes a file URL of it, which the desktop opens with its program
// for that type.
void OpenReadme() {
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString((ProgramFolder() / "README.md").string())));
}

}  // namespace

// The default button lets Enter in the spin box apply the value. Esc or the window's close button
// leaves `Ok` false. The value 100 is set here and not on showing, so a reused dialog comes up
// with the number last entered.
TDurationForm::TDurationForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Duration");
  auto* layout = new QHBoxLayout(this);
  SpinEdit1 = new QSpinBox(this);
  SpinEdit1->setObjectName("SpinEdit1");
  SpinEdit1->setRange(1, 1000);
  SpinEdit1->setValue(100);
  Button1 = new QPushButton("Apply", this);
  Button1->setObjectName("Button1");
  Button1->setDefault(true);
  layout->addWidget(SpinEdit1);
  layout->addWidget(Button1);
  connect(Button1, &QPushButton::clicked, this, [this] {
    Ok = true;
    accept();
  });
}

// The same dialog object can be shown again after an earlier "Apply". Without this reset,
// cancelling the second time would still read as `Ok` from the first.
void TDurationForm::showEvent(QShowEvent* event) {
  Ok = false;
  QDialog::showEvent(event);
}

// The two axes are decided separately, with a 25 pixel margin. For a 263 x 313 window on a 1024 x
// 768 screen, a mouse at (500, 300) gives 788 <= 1024 and 638 <= 768, so the corner is (480, 280).
// At (900, 600) the sums are 1188 and 938, so the window flips to (657, 307), with its buttons at
// the bottom. Either way it overlaps the cursor by 20 pixels, because leaveEvent closes a pop-up
// whose frame does not hold the cursor.
TPopUpPlace PlacePopUp(QPoint mouse, QSize screen, QSize size) {
  TPopUpPlace place;
  place.Left = mouse.x() + size.width() + 25 <= screen.width() ? mouse.x() - 20 : mouse.x() - size.width() + 20;
  if (mouse.y() + size.height() + 25 <= screen.height()) {
    place.Top = mouse.y() - 20;
  } else {
    place.Top = mouse.y() - size.height() + 20;
    place.ButtonsAtBottom = true;
  }
  return place;
}

TActionPopUpForm::TActionPopUpForm(TDisplayForm& display)
    : QDialog(&display, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog), fDisplay(display) {
  setWindowTitle("ActionPopUpForm");
  // The fixed size is known before the window is first shown, which DisplayNPC relies on when it
  // passes `size()` to PlacePopUp.
  setFixedSize(263, 313);
  fLayout = new QVBoxLayout(this);
  fLayout->setContentsMargins(2, 2, 2, 2);
  pan_menu = new QWidget(this);
  pan_menu->setObjectName("pan_menu");
  auto* buttons = new QHBoxLayout(pan_menu);
  buttons->setContentsMargins(0, 0, 0, 0);
  bt_attack = new QToolButton(pan_menu);
  bt_attack->setObjectName("bt_attack");
  bt_attack->setText("Attack");
  // In this mode a click on the button itself emits `clicked` and attacks, while the arrow beside
  // it opens the menu.
  bt_attack->setPopupMode(QToolButton::MenuButtonPopup);
  // The menu belongs to the game window and is shared with it: a tool button does not take
  // ownership of its menu. It has to exist before this pop-up is built.
  bt_attack->setMenu(display.PopupMenu1);
  bt_steal = new QPushButton("Steal", pan_menu);
  bt_steal->setObjectName("bt_steal");
  bt_use = new QPushButton("Talk To", pan_menu);
  bt_use->setObjectName("bt_use");
  bt_use->setEnabled(false);
  bt_use->hide();
  buttons->addWidget(bt_attack);
  buttons->addWidget(bt_steal);
  buttons->addWidget(bt_use);
  // An attack may kill the creature or change what the player sees, so the pop-up is brought up to
  // date afterwards, which closes it when the creature is dead or out of sight.
  connect(bt_attack, &QToolButton::clicked, this, [this] {
    fDisplay.Attack1Click();
    RefreshNPC();
  });
  connect(bt_steal, &QPushButton::clicked, this, [this] {
    fDisplay.UseFurniture1Click();
    RefreshNPC();
  });

  pan_info = new QWidget(this);
  pan_info->setObjectName("pan_info");
  auto* info = new QVBoxLayout(pan_info);
  info->setContentsMargins(0, 0, 0, 0);
  // Both helpers parent their widgets to `pan_info`, so they can be called only after that panel
  // has been created.
  auto label = [this](const char* name) {
    auto* l = new QLabel(pan_info);
    l->setObjectName(name);
    return l;
  };
  auto picture = [this](const char* name) {
    auto* p = new TImage32(pan_info);
    p->setObjectName(name);
    p->setFixedSize(32, 32);
    return p;
  };
  auto* head = new QHBoxLayout;
  img_npc = picture("img_npc");
  auto* names = new QVBoxLayout;
  lbl_name = label("lbl_name");
  lbl_faction = label("lbl_faction");
  lbl_hostile = label("lbl_hostile");
  names->addWidget(lbl_name);
  names->addWidget(lbl_faction);
  names->addWidget(lbl_hostile);
  img_faction = picture("img_faction");
  head->addWidget(img_npc);
  head->addLayout(names, 1);
  head->addWidget(img_faction);
  info->addLayout(head);
  lbl_hitchance = label("lbl_hitchance");
  lbl_health = label("lbl_health");
  gTargetHealth = new TGaugeBar(pan_info);
  gTargetHealth->setObjectName("gTargetHealth");
  gTargetHealth->BarColour = 0x0000FF;
  gTargetHealth->BackColour = 0x000000;
  gTargetHealth->ShowText = false;
  // The gauge runs from 0 to 100 because Fill hands it a percentage, not raw health points.
  gTargetHealth->SetMin(0);
  gTargetHealth->SetMax(100);
  gTargetHealth->setFixedHeight(12);
  memo_desc = new QPlainTextEdit(pan_info);
  memo_desc->setObjectName("memo_desc");
  memo_desc->setReadOnly(true);
  info->addWidget(lbl_hitchance);
  info->addWidget(lbl_health);
  info->addWidget(gTargetHealth);
  info->addWidget(memo_desc, 1);
  // SetButtonsAtBottom counts on these two panels being the whole content of `fLayout`; a third
  // widget here would shift the positions it inserts at.
  fLayout->addWidget(pan_menu);
  fLayout->addWidget(pan_info, 1);
}

// Taking `pan_menu` out leaves `pan_info` alone at index 0, so inserting at 1 puts the buttons
// below it and at 0 above it. removeWidget does not delete or reparent the panel, and repeating a
// call with the same value changes nothing.
void TActionPopUpForm::SetButtonsAtBottom(bool bottom) {
  fLayout->removeWidget(pan_menu);
  fLayout->insertWidget(bottom ? 1 : 0, pan_menu);
}

// `SelectedNPC` has to be set before this call. The window is moved and filled here but not shown;
// that is left to the caller.
void TActionPopUpForm::DisplayNPC() {
  const QPoint mouse = QCursor::pos();
  const QScreen* screen = QGuiApplication::screenAt(mouse);
  // screenAt gives null when the point lies on no screen. Should there be no primary screen
  // either, a 1024 x 768 size keeps the placement computable.
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QSize screenSize = screen != nullptr ? screen->geometry().size() : QSize(1024, 768);
  const TPopUpPlace place = PlacePopUp(mouse, screenSize, size());
  move(place.Left, place.Top);
  SetButtonsAtBottom(place.ButtonsAtBottom);
  Fill();
}

// Closing goes through reject(), which also ends a modal exec(). A hidden pop-up returns at once,
// so a refresh cannot close or fill one that is not on screen.
void TActionPopUpForm::RefreshNPC() {
  if (!isVisible()) return;
  TCitizen* player = fDisplay.GameActive ? Deref(fDisplay.Player) : nullptr;
  // The player is tested first because the visibility test is called on it; without a running game
  // it is null and the pop-up closes.
  if (player == nullptr || !IsCreatureAlive(SelectedNPC) || !player->IsVisible(SelectedNPC)) {
    reject();
    return;
  }
  Fill();
}

// Both handles are resolved anew on every fill, since the creature or the player may be gone since
// the last one. In that case the widgets are left untouched.
void TActionPopUpForm::Fill() {
  TCitizen* player = fDisplay.GameActive ? Deref(fDisplay.Player) : nullptr;
  TCitizen* npc = Deref(SelectedNPC);
  if (player == nullptr || npc == nullptr) return;
  const TDisplayEngine* engine = fDisplay.EngineEnabled ? fDisplay.zDisplay.get() : nullptr;
  lbl_name->setText(ToQString(npc->Name));
  lbl_faction->setText(npc->FactionPtr != nullptr ? ToQString(npc->FactionPtr->Name.str()) : QString());
  // Recomputed on every fill, so a step taken while the pop-up is open can switch stealing on or
  // off.
  bt_steal->setEnabled(player->GetDistanceTo(SelectedNPC) < 2);

  const TAIJob job = npc->Orders.GetCurrentJob();
  // Fleeing counts like fighting, but in both cases just when the job is aimed at the player: a
  // creature fighting somebody else is not hostile for that reason.
  const bool chasing = (job.Order == aoFight || job.Order == aoFlee) && job.DestPeople == fDisplay.Player;
  // Hostility is tested before friendship, so a friend that is currently fighting the player reads
  // "Hostile". Neutral is what remains when neither test holds.
  if (player->IsFoe(SelectedNPC) || npc->fAttacker == fDisplay.Player || chasing) {
    lbl_hostile->setText("Hostile");
    lbl_hostile->setStyleSheet(LabelColour(0x0000FF));
  } else if (player->IsFriend(SelectedNPC)) {
    lbl_hostile->setText("Friendly");
    lbl_hostile->setStyleSheet(LabelColour(0x008000));
  } else {
    lbl_hostile->setText("Neutral");
    lbl_hostile->setStyleSheet(LabelColour(0x000000));
  }
  // With the display engine switched off there are no sprite lists to draw from; the texts below
  // are filled all the same.
  if (engine != nullptr) {
    if (npc->FactionPtr != nullptr && npc->FactionPtr->SpriteID != -1) {
      ShowSprite(img_faction, engine->BitItemList, npc->FactionPtr->SpriteID);
    }
    ShowSprite(img_npc, engine->BitNPCList, npc->SpriteID);
  }

  const TBodyPart aim = fDisplay.AimAt;
  // A burst is calculated against the body whatever part is aimed at, so its label names no part.
  if (fDisplay.BurstShot) {
    const int chance = player->GetHitChance(SelectedNPC, true, bpBody);
    lbl_hitchance->setText(QString("Hit Chance: %1%").arg(chance));
  } else {
    const int chance = player->GetHitChance(SelectedNPC, false, aim);
    lbl_hitchance->setText(
        QString("Hit Chance: %1% (%2)").arg(chance).arg(ToQString(BodyPartToString(aim))));
  }
  // Health is shown for the part the hit chance was calculated for, which under burst fire is the
  // body.
  const TBodyPart shown = fDisplay.BurstShot || aim == bpBody ? bpBody : aim;
  if (npc->MyBody) {
    const TBodyPartInfo part = npc->MyBody->fGetPartInfo(shown);
    lbl_health->setText(QString("%1 (%2/%3)")
                            .arg(ToQString(BodyPartToString(shown)))
                            .arg(part.Health)
                            .arg(part.MaxHealth));
    // The factor 100.0 makes the division a floating-point one: 30 of 40 gives 75, where integer
    // division would lose the fraction. A part with a maximum of 0 shows an empty bar instead of
    // dividing by zero.
    gTargetHealth->SetPosition(part.MaxHealth > 0 ? static_cast<int32_t>(Round(part.Health * 100.0 / part.MaxHealth)) : 0);
  }
  memo_desc->setPlainText(ToQString(npc->DescriptionFull()));
  raise();
}

// The game gets the key first, so it can be played with the pop-up open, and that includes Esc.
// Any other key may have moved the player or changed the creature, hence the refresh. QDialog's
// own key handling is not called, so Enter does not press a button here.
void TActionPopUpForm::keyPressEvent(QKeyEvent* event) {
  fDisplay.HandleKeyBoardInput(VirtualKey(event->key(), event->modifiers()));
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  RefreshNPC();
}

void TActionPopUpForm::leaveEvent(QEvent* event) {
  QDialog::leaveEvent(event);
  // A leave event can also arrive while the cursor is still over the window, for instance when the
  // attack menu opens on top of it. Comparing global positions keeps the pop-up open then.
  if (!frameGeometry().contains(QCursor::pos())) reject();
}

// The window has no frame and so no close button of its own; a press on the banner, the disclaimer
// or the background closes it.
TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
  setWindowTitle("About ...");
  setFixedSize(447, 307);
  setStyleSheet("TAboutForm { background: black; }");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(1, 1, 1, 1);
  auto* panel = new QWidget(this);
  panel->setObjectName("Shape1");
  panel->setStyleSheet("#Shape1 { background: #F0FBFF; border: 2px solid #800000; } QLabel { color: black; }");
  outer->addWidget(panel);
  auto* layout = new QVBoxLayout(panel);

  QPixmap banner(420, 60);
  banner.fill(QColor(0x80, 0, 0));
  {
    // The inner block ends the painter before the pixmap is handed to the label; a pixmap should
    // not be copied while a painter is still active on it.
    QPainter painter(&banner);
    painter.setPen(QColor(0xF0, 0xFB, 0xFF));
    QFont font = painter.font();
    font.setPixelSize(36);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(banner.rect(), Qt::AlignCenter, "VANTREL");
  }
  Banner = new QLabel(panel);
  Banner->setObjectName("Banner");
  Banner->setPixmap(banner);
  Banner->setAlignment(Qt::AlignCenter);
  Banner->installEventFilter(this);
  layout->addWidget(Banner);

  // The address travels in the link's `href` and comes back as `target`. The word "readme" is a
  // marker for the local file, the rest are opened as web addresses.
  auto link = [panel, layout](const char* name, const QString& text, const QString& url) {
    auto* l = new QLabel(QString("<a href=\"%1\">%2</a>").arg(url, text), panel);
    l->setObjectName(name);
    // Links can be followed by mouse or keyboard. The label is not told to open external links
    // itself, so `linkActivated` is emitted and the handler below decides.
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(l, &QLabel::linkActivated, l, [](const QString& target) {
      if (target == "readme") {
        OpenReadme();
      } else {
        QDesktopServices::openUrl(QUrl(target));
      }
    });
    layout->addWidget(l);
    return l;
  };
  auto text = [panel, layout](const QString& line) {
    auto* l = new QLabel(line, panel);
    layout->addWidget(l);
    return l;
  };
  text("Written by");
  link("lbl_author", "the Vantrel developers", "readme");
  text("This game uses the following libraries :");
  link("lbl_graphics", "Qt 6", "https://www.qt.io/");
  text("Sound: none");
  text("<b>Acknowledgements</b>");
  link("lbl_credit1", "GoogleTest", "https://github.com/google/googletest");
  text("  kept every rule of the game pinned by a test");
  link("lbl_credit2", "CMake", "https://cmake.org/");
  text("  builds the program and lays out its content");
  link("lbl_credit3", "Debian", "https://www.debian.org/");
  text("  the desktop it is made for");
  Disclaimer = text("This game is provided as it is, without warranty of any kind.");
  Disclaimer->setObjectName("Disclaimer");
  Disclaimer->setAlignment(Qt::AlignCenter);
  Disclaimer->setWordWrap(true);
  Disclaimer->installEventFilter(this);
}

// The filter sees the press before the label does, and returning true stops it there. Link labels
// carry no filter, so clicking one does not close the box from here.
bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == Banner || watched == Disclaimer) && event->type() == QEvent::MouseButtonPress) {
    close();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// A click on the frame closes the box too.
void TAboutForm::mousePressEvent(QMouseEvent*) { close(); }

const std::vector<std::string>& ControlsText() {
  // The list is built on the first call and lives until the program ends, so the returned
  // reference stays valid. It is display text and binds no keys: a key changed elsewhere has to be
  // changed here too.
  static const std::vector<std::string> lines = {
      "================",
      "KEYBOARD",
      "================",
      "- NumKeys (1..9) ....... Moving around",
      "- NumKey 5 ............. Wait a turn or exit Examine/Fire mode.",
      "- Space ................ Cycle through all targets (ordered by distance)",
      "- E or NumPad [/]....... Cycle through enemy targets",
      "- F or NumPad [0] ...... Fire at the current target, aim at nearest if none selected",
      "- B or NumPad [delete] . Toggle burst shot on/off",
      "- V or NumPad [+] ...... Cycle between body parts (weapons with \"aim shot\")",
      "- R or NumPad [-] ...... Reload current weapon",
      "- U .................... \"Use/interact\" key",
      "- X .................... Toggle \"Examine Mode\"",
      "- W .................... Toggle Walk / Run ",
      "- I .................... Inventory Screen ",
      "- J .................... Character Sheet",
      "- M .................... City Map",
      "- F1-F5 ................ Shortcuts to the quick access bar",
      "",
      "================",
      "MOUSE",
      "================",
      "- Left Click ........... You will path to the destination automatically",
      "- [Shift]+Left Click ... You will move one step toward the location",
      "- Left Click ........... If over a NPC, it will select this NPC",
      "- Right Click .......... Context Menu / most used commands",
      "- Middle Click ......... Attack a specific location / NPC",
      "",
      "Bumping into things is context sensitive:",
      "- Into door ............ It will open the door (crazy, I know)",
      "- Into objects ......... You'll try to use the object",
      "",
      "================",
      "QUICK ACCESS BAR",
      "================",
      "",
      "The five buttons of the toolbar on the left can each be given an",
      "item, for quick access. Open the inventory screen (I), right click",
      "the item you want and choose \"copy to action bar\", then the slot",
      "to put it in. A click on that button, or the key F1 to F5 of its",
      "slot, then uses the item without opening the inventory. A slot",
      "empties itself when the last item of its stack has been used.",
  };
  return lines;
}

// `Qt::Window` makes this a separate window even with a parent, which still owns and deletes it.
TCtrlInfoForm::TCtrlInfoForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setWindowTitle("Game Controls");
  resize(615, 482);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  // The dots line up the descriptions in columns, which works only in a fixed-width font.
  Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  QString text;
  for (const std::string& line : ControlsText()) text += ToQString(line) + "\n";
  // Every line was added with a newline; dropping the last one spares the memo an empty line at
  // its end.
  text.chop(1);
  Memo1->setPlainText(text);
  layout->addWidget(Memo1);
}
