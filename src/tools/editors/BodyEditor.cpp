// The body editor.
#include "tools/editors/BodyEditor.h"

#include <QFormLayout>
#include <QHideEvent>
#include <QVBoxLayout>

#include "content/DisplayTexts.h"
#include "content/RecordFiles.h"
#include "ui/game/MainWindow.h"
#include "world/citizens/Citizen.h"
#include "world/creatures/BodyFiles.h"

namespace fs = std::filesystem;

namespace {

// The parts a fresh body starts with. bpBody is among them, which DoAddNew counts on when it
// selects that part.
TBodySet StandardParts() {
  TBodySet parts;
  for (TBodyPart part : {bpBody, bpHead, bpArm, bpLeg}) parts.Include(part);
  return parts;
}

}  // namespace

TBodyEditForm::TBodyEditForm(TDisplayForm* display, QWidget* parent)
    : TEditorFrame("Body Editor", " Body List ", lsDropDown, "list_body", "bt_reload", "Reload List", "bt_addnew",
                   parent) {
  auto* group = new QGroupBox(" Statistics ", fBody);
  (new QVBoxLayout(fBody))->addWidget(group);
  auto* form = new QFormLayout(group);
  ed_name = NewEdit("ed_name", group);
  ed_name->setText("Human body (ed_name)");
  ed_desc = NewEdit("ed_desc", group);
  cb_sprite = NewCombo("cb_sprite", group);
  lb_parts = NewList("lb_parts", false, group);
  cb_partlist = NewCombo("cb_partlist", group);
  auto* bt_addpart = NewButton("bt_addpart", "Add", group);
  auto* sp_hitchance = new TSpinEdit("sp_hitchance", 0, 100, 100, group);
  auto* ck_vital = NewCheck("ck_vital", "Destroying this body part kills the creature", group);
  cb_effectw = NewCombo("cb_effectw", group);
  cb_effectc = NewCombo("cb_effectc", group);
  val_soak = new TValueGrid("val_soak", "Damage Type", "Soak %", group);
  auto* bt_delall = NewButton("bt_delall", "Delete All", group);
  form->addRow("Body Name :", ed_name);
  form->addRow("Description :", ed_desc);
  form->addRow("Sprite : ", cb_sprite);
  form->addRow(lb_parts);
  form->addRow(bt_delall);
  form->addRow("Add a New Part :", cb_partlist);
  form->addRow("", bt_addpart);
  form->addRow("Base Hit Chance : (%)", sp_hitchance);
  form->addRow(ck_vital);
  form->addRow("Effect when wounded :", cb_effectw);
  form->addRow("Effect when critical : ", cb_effectc);
  form->addRow("Innate Armor :", val_soak);
  form->addRow(NewApplyButton("bt_apply", "Apply Changes", false));

  connect(lb_parts, &QListWidget::itemClicked, this, [this] { SelectPart(); });
  connect(bt_addpart, &QPushButton::clicked, this, [this] { AddPart(); });
  connect(bt_delall, &QPushButton::clicked, this, [this] { DeleteAll(); });
  // The window is optional, so the signal is connected only when there is one. Passing this as the
  // context ends the connection with the editor.
  if (display) connect(display, &TDisplayForm::GameClosing, this, [this] { ReleaseCreature(); });

  // Ties the controls to fields of the part record: BodyToForm fills them through Show, and
  // FormToPart reads them back through Apply.
  fPart.Number("Accuracy", sp_hitchance);
  fPart.Flag("Vital", ck_vital);
  fPart.Choice("WoundedFX", cb_effectw, srFirst);
  fPart.Choice("CriticalFX", cb_effectc, srFirst);
  // Types 0 to 6 take one row each, in the order in which DoReload names the rows of val_soak.
  for (int type = 0; type < 7; ++type) fPart.Cell("InnateSoak", val_soak, type, static_cast<std::size_t>(type));
}

TBodyEditForm::~TBodyEditForm() = default;

// A creature's body goes before the editor's own. The caller gets a borrowed pointer that
// NewOwnBody, EditCreatureBody or hideEvent can invalidate.
TBodyClass* TBodyEditForm::Body() const {
  if (const TCitizen* creature = Deref(fCreature); creature && creature->MyBody) return creature->MyBody.get();
  return fOwnBody.get();
}

// A creature that has gone with its world reads as gone: the editor goes on with a fresh body of its own.
TBodyClass* TBodyEditForm::Current() {
  // A set fCreature with no body behind it means the creature is gone. The visibility test keeps a
  // hidden editor, whose bodies hideEvent has released, from making a new one.
  if (fCreature && !Body() && isVisible()) NewOwnBody();
  return Body();
}

void TBodyEditForm::NewOwnBody() {
  // The creature is dropped first, since Body() would otherwise go on preferring it to the new
  // body.
  fCreature.reset();
  fOwnBody = std::make_unique<TBodyClass>(nullptr, StandardParts(), 100);
}

void TBodyEditForm::EditCreatureBody(const pCreature& creature) {
  const TCitizen* citizen = Deref(creature);
  // A creature that is gone or has no body is ignored, and the body being edited stays.
  if (!citizen || !citizen->MyBody) return;
  fCreature = creature;
  fOwnBody.reset();
  BodyToForm();
}

void TBodyEditForm::ReleaseCreature() {
  if (!fCreature) return;
  NewOwnBody();
  if (isVisible()) BodyToForm();
}

void TBodyEditForm::BuildFolders() {
  peff = DataFolder(kEffectFolder);
  pgfx = SpriteFolder("items");
  NewOwnBody();
}

void TBodyEditForm::hideEvent(QHideEvent* event) {
  TEditorFrame::hideEvent(event);
  // A spontaneous hide comes from the window system, for example on minimising, and must not lose
  // the edited body. Only a hide made by the program goes on to release it.
  if (event->spontaneous()) return;
  fCreature.reset();
  fOwnBody.reset();
}

void TBodyEditForm::DoReload() {
  ClearRecordEntries();
  for (const std::string& name : ListIDs(DataFolder(kBodyFolder), false, ".inf")) AddRecordEntry(name);
  // The entries run in enum order from 0, because AddPart casts the chosen index straight to
  // TBodyPart.
  FillCombo(cb_partlist, EnumTexts<TBodyPart>(0, 14, BodyPartToString));
  lb_parts->clear();
  val_soak->SetRows(EnumTexts<TDamageType>(0, 6, DamageTypeToString), "0");
  std::vector<std::string> effects = ListIDs(peff, false);
  // kNone is put in front so that a part without an effect has an entry to match; AddPart gives
  // new parts this same text.
  effects.insert(effects.begin(), std::string(kNone));
  FillCombo(cb_effectw, effects);
  FillCombo(cb_effectc, effects);
  FillCombo(cb_sprite, SpriteLines(pgfx));
}

void TBodyEditForm::BodyToForm() {
  TBodyClass* body = Current();
  if (!body) return;
  lb_parts->clear();
  ed_name->setText(ToQString(body->Name));
  ed_desc->setText(ToQString(body->Description));
  SetShortName(body->NameID);
  if (const int found = FindText(cb_sprite, body->Sprite); found >= 0) cb_sprite->setCurrentIndex(found);
  for (int p = bpBody; p <= bpBack; ++p)
    if (body->MySet.Has(static_cast<TBodyPart>(p))) lb_parts->addItem(ToQString(BodyPartToString(static_cast<TBodyPart>(p))));
  // If the body lacks the selected part, no row is chosen and the part controls keep their last
  // contents.
  if (body->MySet.Has(selected)) {
    lb_parts->setCurrentRow(FindText(lb_parts, BodyPartToString(selected)));
    fPart.Show(body->fGetPartInfo(selected));
  }
}

void TBodyEditForm::FormToPart() {
  TBodyClass* body = Current();
  if (!body) return;
  body->Name = FromQString(ed_name->text());
  body->Description = FromQString(ed_desc->text());
  body->NameID = ShortName();
  if (!body->MySet.Has(selected)) return;
  // The stored record is passed in rather than a blank one, since the controls cover only some of
  // its fields.
  TBodyPartInfo info = fPart.Apply(body->fGetPartInfo(selected));
  // A stored part is whole again and wears no armour.
  info.ItemIndex = -1;
  info.ArmorPtr = nullptr;
  info.Health = 100;
  info.MaxHealth = 100;
  body->fSetPartInfo(selected, info);
}

void TBodyEditForm::DoSelect() {
  TBodyClass* body = Current();
  if (!body) return;
  const int index = SelectedRecord();
  // With no record selected nothing is loaded and the form just shows the current body again. A
  // failed load is reported, and the form is still refreshed.
  if (index >= 0) {
    std::string error;
    if (!body->LoadFromFile(RecordText(index), &error)) Message(error);
  }
  BodyToForm();
}

void TBodyEditForm::SelectPart() {
  // Must run while selected still names the old part. With the head selected and the arm clicked,
  // the controls still hold the head's values, which would otherwise be written to the arm.
  FormToPart();
  const std::string clicked = SelectedText(lb_parts);
  // The part is found by its text because the list holds only parts the body has, so a row number
  // is not an enum value. An empty text leaves the selection alone.
  for (int p = bpBody; p <= bpBack; ++p)
    if (!clicked.empty() && BodyPartToString(static_cast<TBodyPart>(p)) == clicked) selected = static_cast<TBodyPart>(p);
  BodyToForm();
}

void TBodyEditForm::AddPart() {
  TBodyClass* body = Current();
  const int chosen = cb_partlist->currentIndex();
  if (!body || chosen < 0) return;
  const auto part = static_cast<TBodyPart>(chosen);
  // A part the body already has is only selected, which keeps its values and avoids a second
  // record for it.
  if (!body->MySet.Has(part)) {
    TBodyPartInfo info{};
    info.Part = part;
    info.Accuracy = 100;
    info.Vital = true;
    info.WoundedFX = kNone;
    info.CriticalFX = kNone;
    body->fInfoParts.push_back(info);
    // The record and the set change together: the set decides which parts are listed and editable,
    // the record holds their values. DeleteAll empties both for the same reason.
    body->MySet.Include(part);
  }
  selected = part;
  BodyToForm();
}

void TBodyEditForm::DeleteAll() {
  TBodyClass* body = Current();
  if (!body) return;
  body->fInfoParts.clear();
  body->MySet = TBodySet{};
  BodyToForm();
}

void TBodyEditForm::DoAddNew() {
  const std::string id = ShortName();
  // The name is checked before it becomes part of a file path.
  if (const std::string reason = UnsafeFileIDReason(id); !reason.empty()) {
    Message(reason);
    return;
  }
  std::error_code ec;
  // If a body of that name is already on file, nothing happens and the current body stays. The
  // error_code overload reports a failed lookup as false instead of throwing.
  if (fs::exists(DataFolder(kBodyFolder) / (id + ".inf"), ec)) return;
  NewOwnBody();
  fOwnBody->Name = id;
  fOwnBody->Description = id;
  fOwnBody->NameID = id;
  selected = bpBody;
  BodyToForm();
}

void TBodyEditForm::DoApply() {
  TBodyClass* body = Current();
  if (!body) return;
  // Stores the pending edits of the selected part before saving. The sprite is taken here because
  // FormToPart doesn't copy it. These changes stay in the body even if the name is refused or the
  // save fails.
  FormToPart();
  body->Sprite = FromQString(cb_sprite->currentText());
  body->SpriteID = -1;
  const std::string id = ShortName();
  if (const std::string reason = UnsafeFileIDReason(id); !reason.empty()) {
    Message(reason);
    return;
  }
  std::string error;
  if (!body->SaveToFile(id, &error)) {
    Message(error);
    return;
  }
  // The reload empties the record list and the part list, so the saved record is looked up again
  // by name and the form is filled anew from the body.
  DoReload();
  for (int i = 0; i < RecordCount(); ++i)
    if (RecordText(i) == id) {
      SelectRecord(i);
      break;
    }
  BodyToForm();
}
