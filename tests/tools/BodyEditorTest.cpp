// The body editor: parts added, stored and deleted through the window, the files the game reads, and a
// living creature's body edited in place and let go.
#include "tools/editors/BodyEditor.h"

#include <gtest/gtest.h>

#include "support/WorldBuilder.h"
#include "tools/EditorDriver.h"
#include "world/creatures/BodyFiles.h"

namespace {

using TBodyEditorTest = TEditorTest;

TEST_F(TBodyEditorTest, AddedPartIsListedAfterTheOthersWithItsDefaults) {
  TBodyEditForm window;
  Open(&window);
  EXPECT_EQ(Find<QLineEdit>(&window, "ed_name")->text(), QString("Human body (ed_name)")) << "until a body is shown";
  Type(&window, "ed_shortname", "Lizard");
  Click(&window, "bt_addnew");
  EXPECT_EQ(Entries(&window, "lb_parts"), (std::vector<std::string>{"Body", "Head", "Arm", "Leg"}));
  // Records are counted in the body itself, so a part added there without being listed would show
  // up too.
  const std::size_t records = window.Body()->fInfoParts.size();
  Click(&window, "bt_addpart");  // no part chosen: nothing
  EXPECT_EQ(window.Body()->fInfoParts.size(), records);

  Choose(&window, "cb_partlist", "Tail");
  Click(&window, "bt_addpart");
  EXPECT_EQ(Entries(&window, "lb_parts"), (std::vector<std::string>{"Body", "Head", "Arm", "Leg", "Tail"}));
  EXPECT_EQ(window.Selected(), bpTail);
  // Read from the body rather than the controls, to prove the defaults reached the record.
  const TBodyPartInfo tail = window.Body()->fGetPartInfo(bpTail);
  EXPECT_EQ(tail.Part, bpTail);
  EXPECT_EQ(tail.Accuracy, 100);
  EXPECT_TRUE(tail.Vital);
  EXPECT_EQ(tail.WoundedFX, "none");
  EXPECT_EQ(tail.CriticalFX, "none");
  EXPECT_EQ(Find<QComboBox>(&window, "cb_effectw")->currentText(), QString("none"));

  Click(&window, "bt_delall");
  EXPECT_TRUE(Entries(&window, "lb_parts").empty());
  EXPECT_TRUE(window.Body()->fInfoParts.empty());
}

// The short name becomes the file name and ed_name the name stored inside; the test sets them
// apart to tell one from the other.
TEST_F(TBodyEditorTest, ApplyWritesTheBodyTheGameReads) {
  TBodyEditForm window;
  Open(&window);
  Type(&window, "ed_shortname", "Lizard");
  Click(&window, "bt_addnew");
  Type(&window, "ed_name", "Lizard body");
  ClickRow(&window, "lb_parts", "Head");
  TypeNumber(&window, "sp_hitchance", "35");
  Choose(&window, "cb_effectc", "infection");
  EditCell(&window, "val_soak", 1, "12");
  EditCell(&window, "val_soak", 2, "plenty");  // not a whole number: stored as 0
  ClickRow(&window, "lb_parts", "Leg");       // stores the head first
  Click(&window, "bt_apply");
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(window.RecordText(window.SelectedRecord()), "Lizard");

  // A separate body loaded from disk, so the checks below see what was written and not what the
  // window holds.
  TBodyClass read(nullptr, TBodySet{}, 100);
  ASSERT_TRUE(read.LoadFromFile("Lizard"));
  EXPECT_EQ(read.Name, "Lizard body");
  const auto parts = LoadBodyPartsFile("Lizard");
  // Asserted before indexing: the records follow the order of the list, Body, Head, Arm, Leg,
  // which makes index 1 the head.
  ASSERT_TRUE(parts && parts->size() == 4u);
  const TBodyPartInfo head = (*parts)[1];
  ASSERT_EQ(head.Part, bpHead);
  EXPECT_EQ(head.Accuracy, 35);
  EXPECT_EQ(head.CriticalFX, "infection");
  // The wounded effect was not touched, so it must equal that of a fresh body of the same set.
  EXPECT_EQ(head.WoundedFX, TBodyClass(nullptr, read.MySet, 100).fGetPartInfo(bpHead).WoundedFX)
      << "the effect the combo showed";
  EXPECT_EQ(head.InnateSoak[1], 12);
  EXPECT_EQ(head.InnateSoak[2], 0);
  EXPECT_EQ(head.Health, 100);
  EXPECT_EQ(head.MaxHealth, 100);
}

TEST_F(TBodyEditorTest, CreatureBodyIsEditedInPlaceAndLetGo) {
  TWorldBuilder builder;
  const pCreature creature = builder.PlaceCitizen(builder.Map(0, 0), TPos{2, 2});
  ASSERT_TRUE(Deref(creature)->MyBody);
  TBodyClass* body = Deref(creature)->MyBody.get();
  // The body part starts out hurt and armoured, so that the editor's store has something to reset.
  TBodyPartInfo hurt = body->fGetPartInfo(bpBody);
  hurt.Health = 1;
  TArmor worn{};
  hurt.ItemIndex = 2;
  hurt.ArmorPtr = &worn;
  body->fSetPartInfo(bpBody, hurt);

  TBodyEditForm window;
  Open(&window);
  window.EditCreatureBody(creature);
  // The same pointer, not an equal copy: edits go straight into the creature.
  EXPECT_EQ(window.Body(), body);
  ClickRow(&window, "lb_parts", "Head");  // stores the shown part: healed and bare, in the creature itself
  EXPECT_EQ(body->fGetPartInfo(bpBody).Health, 100);
  EXPECT_EQ(body->fGetPartInfo(bpBody).ItemIndex, -1);
  EXPECT_EQ(body->fGetPartInfo(bpBody).ArmorPtr, nullptr);

  window.ReleaseCreature();
  EXPECT_NE(window.Body(), body);
  EXPECT_EQ(Deref(creature)->MyBody.get(), body) << "the creature keeps its body";

  // A creature whose world is gone reads as gone: the editor carries on with a body of its own.
  window.EditCreatureBody(creature);
  // The world goes while the editor still has the creature, so the next click must not reach for
  // the freed body. The four parts counted below are those of the editor's own body.
  builder.DestroyWorld();
  ClickRow(&window, "lb_parts", "Head");
  ASSERT_TRUE(window.Body());
  EXPECT_EQ(window.Body()->fInfoParts.size(), 4u);
}

TEST_F(TBodyEditorTest, UnwritableBodyIsRefusedNamingTheFile) {
  TBodyEditForm window;
  Open(&window);
  Type(&window, "ed_shortname", "Blocked");
  Click(&window, "bt_addnew");
  // Makes Blocked.inf a folder, so opening it as a file for writing fails whatever rights the test
  // runs with.
  std::filesystem::create_directories(Data("bodies/Blocked.inf/x"));
  Click(&window, "bt_apply");
  // Asserted, because the next line reads the first message; one failed write must give exactly
  // one.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Blocked.inf"), std::string::npos) << messages[0];
}

}  // namespace
