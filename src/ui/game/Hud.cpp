// The game window's HUD: body, stamina, needs and timing gauges, the weapon picture, the legal status, the
// shortcut hints, the effect icons' hints and the mouse over the view.
#include "ui/game/MainWindow.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

#include "content/Database.h"
#include "content/DisplayTexts.h"
#include "content/Items.h"
#include "platform/Dialogs.h"
#include "platform/Image32.h"
#include "platform/RichLog.h"
#include "platform/Timers.h"
#include "ui/dialogs/CharaForm.h"
#include "ui/dialogs/InventoryForm.h"
#include "ui/game/DisplayEngine.h"
#include "ui/game/HudLabels.h"
#include "ui/game/WindowPlacement.h"
#include "world/Map.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Activator.h"

namespace {

// Keeps the controls anchored to the view's bottom-right corner in place and shows the hints of the
// shortcut buttons. It keeps its own copies of the watched controls: the window may be half destroyed when
// the last events reach it.
class THudEvents : public QObject {
 public:
  // The form becomes the filter's QObject parent, which deletes it with the form. out_game and the
  // five shortcut buttons must exist by now, since their pointers are copied here once.
  explicit THudEvents(TDisplayForm* form) : QObject(form), fForm(form), fView(form->out_game), fShortcuts(form->ib_sc) {}

 protected:
  // Returns true for one case, the ToolTip event of a shortcut button, and lets the rest through,
  // so the view still handles its own resize and the buttons still see the mouse enter.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == fView && event->type() == QEvent::Resize) fForm->PlaceHud();
    for (std::size_t i = 0; i < fShortcuts.size(); ++i) {
      if (watched != fShortcuts[i]) continue;
      if (event->type() == QEvent::Enter) fForm->ib_scMouseEnter(static_cast<int>(i));
      // Swallowing the event keeps Qt from opening the widget's own tooltip over the balloon that
      // ib_scMouseEnter shows.
      if (event->type() == QEvent::ToolTip) return true;  // the item's balloon is the button's hint
    }
    return false;
  }

 private:
  TDisplayForm* fForm;
  QObject* fView;
  std::array<TImage32*, 5> fShortcuts;
};

// The item definition's name and description of an inventory slot; false for an empty slot.
bool ItemTexts(const TInventorySlot& slot, QString& name, QString& description) {
  // The three accessors are tried in turn, and the first one that returns a definition fills both
  // texts. For an empty slot name and description stay untouched, so callers must test the result
  // before using them.
  if (const TWeapon* w = slot.Weapon()) {
    name = QString::fromStdString(w->Name.str());
    description = QString::fromStdString(w->Description.str());
  } else if (const TArmor* a = slot.Armor()) {
    name = QString::fromStdString(a->Name.str());
    description = QString::fromStdString(a->Desc.str());
  } else if (const TMiscItemDef* m = slot.Item()) {
    name = QString::fromStdString(m->Name.str());
    description = QString::fromStdString(m->Description.str());
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Half the stealth skill is taken off the alert level before the level is graded. With an alert of
// 300, a skill of 120 gives 300 - 60 = 240 and "Scum", while a skill of 40 gives 300 - 20 = 280
// and "Criminal".
TLegalStatus LegalStatus(int alertLevel, int stealthSkill) {
  // TColor keeps red in the lowest byte, so 0x0000FF is red and not blue.
  constexpr TColor clLime = 0x00FF00, clSilver = 0xC0C0C0, clRed = 0x0000FF;
  const int h = stealthSkill / 2;
  // Zero must be tested first: h is at least 0 for a skill of 0 or more, so the next line would
  // otherwise call a citizen without any alert "Low Profile".
  if (alertLevel == 0) return {"Law Abiding Citizen", clLime};
  if (h >= alertLevel) return {"Low Profile", clSilver};
  if (alertLevel - h < 250) return {"Scum", clRed};
  if (alertLevel - h < 500) return {"Criminal", clRed};
  return {"Most Wanted", clRed};
}

// Builds the HUD's controls in code and wires their events. The buttons, out_game, output,
// lbl_health and lbl_stamina are used here without being created, so they must exist before the
// call. The order inside matters too: gauges come before the labels laid over them, and the loop
// over the view's children comes after the last control.
void TDisplayForm::BuildHud() {
  QFont font("Tahoma");
  font.setPixelSize(11);
  setFont(font);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // rect() supplies the window's size; its centre is moved to the middle of the primary screen's
    // available area, and OntoAScreen has the last word on the final corner.
    QRect centred = rect();
    centred.moveCenter(screen->availableGeometry().center());
    move(OntoAScreen(centred, ScreenAreas()).topLeft());
  }
  auto label = [](QWidget* parent, const char* name, const char* text, int x, int y) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setStyleSheet(TextColour(0xFFFFFF));
    l->move(x, y);
    l->adjustSize();
    return l;
  };
  auto gauge = [](QWidget* parent, const char* name, TColor bar, QRect at) {
    auto* g = new TGaugeBar(parent);
    g->setObjectName(name);
    g->BarColour = bar;
    g->BackColour = 0x000000;
    // The gauge draws no number of its own because separate labels are laid over it.
    g->ShowText = false;
    g->setGeometry(at);
    return g;
  };
  auto picture = [](QWidget* parent, const char* name, QRect at) {
    auto* p = new TImage32(parent);
    p->setObjectName(name);
    p->setGeometry(at);
    p->setFocusPolicy(Qt::NoFocus);
    return p;
  };
  // A value label right-aligned on its gauge.
  auto valueOn = [](QLabel* l, const TGaugeBar* g) {
    // setParent() hides a widget, hence the show() at the end. The label must share the gauge's
    // parent, because the geometry below is copied in that parent's coordinates.
    l->setParent(g->parentWidget());
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Two pixels less than the gauge's width keep the right-aligned text off the bar's end.
    l->setGeometry(g->x(), g->y(), g->width() - 2, g->height());
    l->raise();
    l->show();
  };

  Image322 = picture(out_game, "Image322", {3, 3, 137, 113});
  Image322->Background = 0xFF202020;
  struct TPart {
    // A reference to the form's own pointer, so that the loop below stores the new gauge in gHead,
    // gBody, gArms or gLegs and not in a copy.
    TGaugeBar*& Gauge;
    const char* GaugeName;
    const char* Title;
    const char* TitleName;
    int Y;
  };
  const TPart parts[] = {{gHead, "gHead", "Head", "Label1", 8},
                         {gBody, "gBody", "Body", "Label4", 28},
                         {gArms, "gArms", "Arms", "Label12", 48},
                         {gLegs, "gLegs", "Legs", "Label14", 68}};
  for (const TPart& p : parts) {
    p.Gauge = gauge(Image322, p.GaugeName, 0x00A000, {6, p.Y, 125, 15});
    label(Image322, p.TitleName, p.Title, 9, p.Y)->raise();
  }
  // The position 0, 0 is a placeholder; valueOn gives these labels the geometry of their gauges a
  // few lines down.
  lbl_bodyhp = label(Image322, "lbl_bodyhp", "-", 0, 0);
  lbl_armshp = label(Image322, "lbl_armshp", "-", 0, 0);
  lbl_legshp = label(Image322, "lbl_legshp", "-", 0, 0);
  valueOn(lbl_health, gHead);
  valueOn(lbl_bodyhp, gBody);
  valueOn(lbl_armshp, gArms);
  valueOn(lbl_legshp, gLegs);
  gFatigue = gauge(Image322, "gFatigue", 0x000080, {6, 91, 125, 15});
  label(Image322, "Label2", "Stamina", 9, 91)->raise();
  valueOn(lbl_stamina, gFatigue);

  lbl_dt = label(out_game, "lbl_dt", "Damage type", 51, 187);
  lbl_ai = label(out_game, "lbl_ai", "AI", 0, 0);
  lbl_gfx = label(out_game, "lbl_gfx", "GFX", 0, 0);
  for (QLabel* l : {lbl_ai, lbl_gfx}) {
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A fixed width, unlike the other labels: RefreshNeedsAndTimes changes the text without
    // adjusting the size, so the right edge that PlaceHud sets stays put while the number grows or
    // shrinks.
    l->resize(90, 16);
  }

  const std::pair<TImage32*, const char*> hints[] = {{ib_reload, "Reload"},      {ib_runtoggle, "Walk / Run"},
                                                     {ib_inventory, "Inventory"}, {ib_map, "City Map"},
                                                     {ib_chara, "Character"}};
  // The hint is held as a dynamic property, apart from the tooltip. RefreshUI does the same for
  // ib_attack and copies its hint to the tooltip while that button is active.
  for (const auto& [button, hint] : hints) button->setProperty("hint", hint);
  // The weapon picture is a child of the attack button and lies over it. It stays hidden until
  // RefreshWeaponPicture finds a sprite for the weapon.
  img_weap = picture(ib_attack, "img_weap", {0, 0, 32, 32});
  img_weap->Background = clTransparent32;
  img_weap->hide();

  Image323 = picture(out_game, "Image323", {0, 0, 151, 130});
  Image323->Background = 0xFF404040;
  // The log control moves into its panel; the change of parent hides it, so it has to be shown
  // again.
  output->setParent(Image323);
  output->setGeometry(5, 5, 141, 120);
  output->show();
  Image324 = picture(out_game, "Image324", {0, 0, 66, 94});
  Image324->Background = 0xFF202020;
  // The panel is 66 pixels wide: its two titles shrink until they fit beside its margins.
  for (QLabel* title : {label(Image324, "Label5", "Hunger", 4, 4), label(Image324, "Label6", "Sleepiness", 4, 48)}) {
    QFont small = title->font();
    // QFontInfo gives the pixel size really in use, even for a font that was asked for in points.
    // The limit is 66 - 8 = 58 pixels of text, and the loop gives up at size 8 even if the title
    // is still wider.
    for (int size = QFontInfo(small).pixelSize(); size > 8 && QFontMetrics(small).horizontalAdvance(title->text()) > 66 - 8;) {
      small.setPixelSize(--size);
    }
    title->setFont(small);
    title->adjustSize();
  }
  gFood = gauge(Image324, "gFood", 0x0080C0, {4, 22, 58, 14});
  gSleep = gauge(Image324, "gSleep", 0xC08040, {4, 66, 58, 14});
  for (TGaugeBar* g : {gFood, gSleep}) {
    // The scale of both needs is fixed here once: RefreshNeedsAndTimes later sets the position
    // alone, so the needs are read against 1000. Both gauges start full.
    g->SetMax(1000);
    g->SetPosition(1000);
  }

  // In the design width of 988 the panel starts at x = 823, which leaves the 5 pixel right margin
  // that PlaceHud keeps for other widths.
  pan_target = picture(out_game, "pan_target", {988 - 160 - 5, 5, 160, 160});
  pan_target->Background = 0xFF202020;
  label(pan_target, "Label11", "\u25A0 Target \u25A0", 50, 4);
  lbl_select = label(pan_target, "lbl_select", "None", 6, 22);
  gTargetHealth = gauge(pan_target, "gTargetHealth", 0x0000C0, {6, 40, 148, 12});
  lbl_tfaction = label(pan_target, "lbl_tfaction", "", 6, 58);
  lbl_trelation = label(pan_target, "lbl_trelation", "", 6, 76);
  lbl_tweapon = label(pan_target, "lbl_tweapon", "", 6, 94);
  lbl_hitchance = label(pan_target, "lbl_hitchance", "", 6, 112);
  panel_fcolor = new QWidget(pan_target);
  panel_fcolor->setObjectName("panel_fcolor");
  panel_fcolor->setGeometry(120, 56, 34, 34);
  // The picture is 32 pixels wide inside a 34 pixel panel, so one pixel of panel_fcolor shows
  // around it as a coloured frame.
  img_faction = picture(panel_fcolor, "img_faction", {1, 1, 32, 32});
  pan_target->hide();

  auto* events = new THudEvents(this);
  out_game->installEventFilter(events);
  for (TImage32* b : ib_sc) b->installEventFilter(events);
  connect(out_game, &TImage32::MouseMove, this, &TDisplayForm::out_gameMouseMove);
  connect(rich_log, &TRichLog::Clicked, this, &TDisplayForm::rich_logClick);
  // Every control on the view keeps its mouse presses to itself: a click on the HUD is never a click on the
  // map. No picture takes the focus, and a key that reaches one is a key of the game.
  for (QWidget* control : out_game->findChildren<QWidget*>()) {
    control->setAttribute(Qt::WA_NoMousePropagation);
    if (auto* picture = qobject_cast<TImage32*>(control)) {
      picture->setFocusPolicy(Qt::NoFocus);
      connect(picture, &TImage32::KeyDown, this, [this](int key, Qt::KeyboardModifiers shift) {
        HandleKeyBoardInput(VirtualKey(key, shift));
      });
    }
  }
  // The right-anchored controls still stand at provisional places; this puts them right without
  // waiting for the first resize event.
  PlaceHud();
}

// Called at the end of BuildHud and on each resize of the view. Positions are computed from the
// current size and not from the previous place, so repeated calls do not drift.
void TDisplayForm::PlaceHud() {
  const int w = out_game->width();
  const int h = out_game->height();
  // Right edges and tops at their design distances from the view's bottom-right corner (view 988 by 609).
  lbl_ai->move(w - 9 - lbl_ai->width(), h - 174);
  lbl_gfx->move(w - 17 - lbl_gfx->width(), h - 155);
  // In a view of 988 by 609 this panel lands at x = 988 - 151 - 4 = 833 and y = 609 - 130 - 4 =
  // 475.
  Image323->move(w - Image323->width() - 4, h - Image323->height() - 4);
  // Placed from the x of Image323, so that panel has to be moved first. In the design view this
  // gives 833 - 66 - 4 = 763.
  Image324->move(Image323->x() - Image324->width() - 4, h - Image324->height() - 4);
  if (pan_target->isVisible()) pan_target->move(w - pan_target->width() - 5, pan_target->y());
}

// Changes a button's picture while keeping its active or faint look. Without a display, or with a
// sprite number outside the list, the button keeps the picture it has.
void TDisplayForm::ShowUiSprite(TImage32* button, int sprite) {
  if (!zDisplay) return;
  const TBitmap32* picture = SpriteAt(zDisplay->BitUIList, sprite);
  if (picture == nullptr) return;
  // Asked before the bitmap is replaced, because the draw mode and alpha set below must follow the
  // button's state and not what the sprite brings along.
  const bool active = ButtonIsActive(button);
  button->Bitmap = *picture;
  button->Bitmap.DrawMode = active ? dmOpaque : dmBlend;
  button->Bitmap.MasterAlpha = active ? 255 : 100;
  button->Changed();
}

void TDisplayForm::RefreshBodyPanel(TCitizen& player) {
  struct TRow {
    TBodyPart Part;
    QLabel* Label;
    TGaugeBar* Gauge;
  };
  // lbl_health belongs to the head's row; it is not a total for the whole body.
  const TRow rows[] = {{bpHead, lbl_health, gHead}, {bpBody, lbl_bodyhp, gBody},
                       {bpArm, lbl_armshp, gArms},  {bpLeg, lbl_legshp, gLegs}};
  for (const TRow& r : rows) {
    // A citizen without a body gets a default TBodyPartInfo, so the rows are rewritten and do not
    // go on showing earlier numbers.
    const TBodyPartInfo info = player.MyBody ? player.MyBody->fGetPartInfo(r.Part) : TBodyPartInfo{};
    r.Label->setText(QString("%1/%2").arg(info.Health).arg(info.MaxHealth));
    r.Gauge->SetMax(info.MaxHealth);
    r.Gauge->SetPosition(info.Health);
  }
}

// A sprite ID of -1 means a weapon without a picture and hides the control. Another ID outside the
// list leaves the control as it is, and is logged when debug messages are switched on. zDisplay
// must exist.
void TDisplayForm::RefreshWeaponPicture(const TWeapon& weapon) {
  if (weapon.SpriteID == -1) {
    img_weap->hide();
  } else if (const TBitmap32* sprite = SpriteAt(zDisplay->BitItemList, weapon.SpriteID)) {
    ShowPicture(img_weap, sprite);
    img_weap->show();
  } else if (ShowDebugMessages1->isChecked()) {
    LogLine("System: Weapon Sprite Error", clSpriteError);
  }
  SetLabel(lbl_dt, QString::fromStdString(DamageTypeToString(weapon.DamageType)));
}

void TDisplayForm::RefreshNeedsAndTimes(const TCitizen& player) {
  gFatigue->SetMax(player.GetMaxStamina());
  gFatigue->SetPosition(player.fStamina);
  lbl_ai->setText(QString("AI: %1ms").arg(WorldMap->TimeCount));
  lbl_gfx->setText(QString("GFX: %1ms").arg(zDisplay->GameTimer));
  gFood->SetPosition(player.Needs[nkHunger]);
  gSleep->SetPosition(player.Needs[nkSleep]);
}

// A form that was not created or is hidden is skipped, so RefreshUI costs nothing extra for closed
// windows.
void TDisplayForm::RefreshPlayerWindows() {
  if (auto* chara = Windows.Get<TCharaForm>("CharaForm"); chara != nullptr && chara->isVisible()) {
    chara->PeopleToWindow(Player);
  }
  if (auto* inventory = Windows.Get<TInventoryForm>("InventoryForm"); inventory != nullptr && inventory->isVisible()) {
    inventory->Refresh();
  }
}

// Brings the HUD in line with the player, and changes game state on the way: it can heal an
// invincible player, stop a run, drop burst fire and carry out the player's death. The order of
// the steps matters, as later ones rely on values set by earlier ones. Without a player it does
// nothing.
void TDisplayForm::RefreshUI() {
  TCitizen* player = PlayerCitizen();
  if (player == nullptr) return;
  // Done before any label is written, so the gauges show the healed values and the score reads 0
  // as long as the option is on.
  if (Invincible1->isChecked()) {
    HealGod(*player);
    player->Score.Score = 0;
  }
  auto setText = [](QLabel* l, const QString& text) {
    l->setText(text);
    l->adjustSize();
  };
  setText(lbl_stance, player->IsRunning ? "Running" : "Walking");
  setText(lbl_ap, QString("AP: %1").arg(player->ActionPoints));
  setText(lbl_money, QString("Money: %1$").arg(player->Money));
  const TMap* map = WorldMap->CurrentMap;
  setText(lbl_loc1, QString::fromStdString(map->Name));
  setText(lbl_loc2, QString("[%1,%2] - [%3,%4]")
                        .arg(map->PosX)
                        .arg(map->PosY)
                        .arg(player->Position.X)
                        .arg(player->Position.Y));
  setText(lbl_score, QString("Score: %1").arg(player->Score.Score));
  // Indexed by AimAt. Numbers 4 to 6 have no text and leave the label as it was; 7, for example,
  // gives "Target Torso".
  static const char* const kAimTexts[10] = {"Single Shot",  "Target Head", "Target Arms",    "Target Legs",
                                           nullptr,        nullptr,       nullptr,          "Target Torso",
                                           "Target Stomack", "Target Heart"};
  if (AimAt < 10 && kAimTexts[AimAt] != nullptr) setText(lbl_aim, kAimTexts[AimAt]);
  RefreshBodyPanel(*player);
  // Right-aligned on its gauge, clear of the word "Stamina": the text changes, the label's place does not.
  lbl_stamina->setText(QString("%1/%2").arg(player->fStamina).arg(player->GetMaxStamina()));
  if (player->fStamina < 1) {
    // The message and the change of action points depend on an actual run, so an exhausted walker
    // does not get a new log line at each refresh.
    if (player->IsRunning) {
      LogLine("You stop running to catch your breath.", clFailure);
      player->ActionPoints = 2;
    }
    player->IsRunning = false;
    ShowUiSprite(ib_runtoggle, kUiWalk);
  }
  RefreshNeedsAndTimes(*player);
  RefreshTargetPanel(*player);
  if (const TWeapon* weapon = player->GetWeapon()) {
    RefreshWeaponPicture(*weapon);
    // Burst fire is dropped before the name is composed, otherwise a weapon that cannot fire
    // bursts would still carry the "[B]" mark.
    if (!weapon->BurstShot) {
      BurstShot = false;
      MenuItem6->setChecked(false);
    }
    QString text = QString::fromStdString(weapon->Name.str());
    if (BurstShot) text += " [B]";
    setText(lbl_weapon, text);
    // Equipped is an index into the inventory and is checked against the list before use. The
    // first number comes from that slot and the second from the weapon's definition, for example
    // 7/30. Thrown weapons show no count.
    if (weapon->UsesAmmo && weapon->AmmoType != amThrow && player->Equipped >= 0 &&
        player->Equipped < static_cast<int>(player->Inventory->List.size())) {
      setText(lbl_ammo, QString("Ammo: %1/%2")
                            .arg(player->Inventory->List[static_cast<std::size_t>(player->Equipped)].Magazine)
                            .arg(weapon->Magazine));
      lbl_ammo->show();
    } else {
      lbl_ammo->hide();
    }
  }
  const TLegalStatus legal = LegalStatus(player->AlertLevel, player->GetSkills(skStealth));
  setText(lbl_legal, legal.Text);
  lbl_legal->setStyleSheet(LabelColour(legal.Colour));
  RefreshPlayerWindows();
  for (int i = 0; i < 5; ++i) {
    const int32_t slot = UIShortcuts[static_cast<std::size_t>(i)];
    const auto& list = player->Inventory->List;
    TImage32* b = ib_sc[static_cast<std::size_t>(i)];
    // A shortcut holds a slot number, which may lie past the end of a list that has become
    // shorter. Such a shortcut is disabled, as is one whose slot holds something other than a misc
    // item.
    if (slot >= 0 && slot < static_cast<int32_t>(list.size()) &&
        list[static_cast<std::size_t>(slot)].Category == itMiscItem) {
      ButtonEnable(b);
    } else {
      ButtonDisable(b);
    }
  }
  // Decided before the tooltip is set further down, which is done for an active attack button
  // alone.
  if (IsCreatureAlive(zDisplay->Selected)) {
    ButtonEnable(ib_attack);
  } else {
    ButtonDisable(ib_attack);
  }
  // The Dead flag lets this run once per death. It is set before the message is shown, so a
  // refresh that happens while the message is open does not start the sequence again.
  if (!player->fAlive && !Dead) {
    TimerDebug->SetEnabled(false);
    player->SpriteID = kNpcGhost;
    Dead = true;
    ShowMessage("Total Score: " + std::to_string(player->Score.Score) +
                "\n\r\n\rYou have been killed.\n\rYou can still continue to move around as a ghost to observe "
                "the other people.");
    LogLine("You are dead !", clFailure);
  }
  ib_attack->setProperty("hint", BurstShot ? "Burst Shot" : "Single Shot");
  if (ButtonIsActive(ib_attack)) ib_attack->setToolTip(ib_attack->property("hint").toString());
  // Overrides the aim text written earlier in this method, so it has to come after it.
  if (BurstShot) setText(lbl_aim, "Burst Shot");
  MenuItem6->setChecked(BurstShot);
  for (TImage32* icon : img_eff) icon->hide();
  const TQuickStringList effects = player->Modifiers.GetAllFX();
  // Effect k belongs to icon k: an effect that is skipped leaves its place empty, and effects from
  // the sixth on get no icon. The icons were hidden just before, so ended effects disappear.
  for (std::size_t k = 0; k < effects.size() && k < 5; ++k) {
    const PItemEffect effect = FindEffect(*WorldMap->DB, effects[k].str());
    if (effect == nullptr) continue;  // an ID without a definition shows no icon
    TImage32* icon = img_eff[k];
    if (effect->SpriteID >= 0 && effect->SpriteID < static_cast<int>(zDisplay->BitEffectList.size())) {
      icon->Bitmap = zDisplay->BitEffectList[static_cast<std::size_t>(effect->SpriteID)];
      icon->Changed();
    }
    icon->setToolTip(QString::fromStdString(effect->Name.str()));
    icon->show();
  }
  rich_log->Repaint();
  // The focus goes back to the view after a refresh, so the next key is again a key of the game.
  out_game->setFocus();
  output->Repaint();
}

// Shows an effect's name while the mouse is over its icon, taken from the tooltip that RefreshUI
// stored there. The event is not consumed; the base class still gets it.
bool TDisplayForm::eventFilter(QObject* watched, QEvent* event) {
  for (TImage32* icon : img_eff) {
    if (watched != icon) continue;
    if (event->type() == QEvent::Enter && icon->isVisible()) {
      lbl_effectinfo->setText(icon->toolTip());
      lbl_effectinfo->show();
    } else if (event->type() == QEvent::Leave) {
      lbl_effectinfo->hide();
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TDisplayForm::out_gameMouseMove(Qt::KeyboardModifiers, int x, int y) {
  out_game->setFocus();
  const TCitizen* player = PlayerCitizen();
  if (player == nullptr || !EngineEnabled) return;
  const TPos tile = MouseToPos({x, y});
  // Stored before the comparison below. The redraw and the target lookup run when the tile
  // changes, not for each pixel the mouse travels.
  zDisplay->CursorPos = tile;
  if (tile.X == lastpos.X && tile.Y == lastpos.Y) return;
  lastpos = tile;
  QToolTip::hideText();
  zDisplay->RefreshGUIOnly();
  const TMap* map = player->CurrentMap;
  // MouseToPos can return a tile beyond the map's edge, where there is no target to look up.
  if (tile.X >= 0 && tile.X < map->MaxX && tile.Y >= 0 && tile.Y < map->MaxY) {
    RefreshTargetInfo(GetTargetAtPost(tile));
  }
}

// index is the button's place in ib_sc, 0 to 4, as passed by THudEvents. An empty shortcut, a slot
// outside the inventory or a slot without an item shows no balloon.
void TDisplayForm::ib_scMouseEnter(int index) {
  const TCitizen* player = PlayerCitizen();
  if (player == nullptr) return;
  const int32_t slot = UIShortcuts[static_cast<std::size_t>(index)];
  const auto& list = player->Inventory->List;
  if (slot < 0 || slot >= static_cast<int32_t>(list.size())) return;
  QString name, description;
  if (!ItemTexts(list[static_cast<std::size_t>(slot)], name, description)) return;
  TImage32* button = ib_sc[static_cast<std::size_t>(index)];
  // The texts are escaped because the balloon is rich text. Passing both to one arg() call
  // replaces the two markers in a single pass, so a "%2" inside a name is not taken for a marker.
  const QString text = QString("<b>%1</b><br>%2").arg(name.toHtmlEscaped(), description.toHtmlEscaped());
  // The button is the timer's context object, so the call is dropped if the button is destroyed
  // within the 50 milliseconds. The mouse may also have left by then, hence the second check.
  QTimer::singleShot(50, button, [button, text] {
    if (button->underMouse()) QToolTip::showText(QCursor::pos() + QPoint(30, 20), text, button, {}, 4000);
  });
}

// A click on the log would otherwise leave the keyboard focus away from the view.
void TDisplayForm::rich_logClick() { out_game->setFocus(); }
