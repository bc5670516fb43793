// Every editor of a raw record kind: a record on disk, chosen and applied through the window unchanged, reads
// back through the game's reader field for field, except the fields the editor's rules rewrite.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "content/RecordFiles.h"
#include "tools/EditorDriver.h"
#include "tools/editors/ItemEditors.h"

namespace fs = std::filesystem;

namespace {

using TRoundTripTest = TEditorTest;

// One editor's case: the sample sets every field a control carries to a value other than its default.
struct TCase {
  std::string kind;
  std::function<void(TRoundTripTest&)> run;
};

template <typename R, typename W>
TCase Case(std::string kind, const char* listName, const char* applyName, R sample, std::function<void(R&)> applied,
           bool (*save)(const R&, std::string_view), bool (*load)(const fs::path&, R&, const TMessageCallback&),
           std::string_view folder) {
  return {kind, [=](TRoundTripTest& test) {
            ASSERT_TRUE(save(sample, "sample"));
            W window;
            TEditorTest::Open(&window);
            TEditorTest::Choose(&window, listName, "sample");
            TEditorTest::Click(&window, applyName);
            R read{};
            ASSERT_TRUE(load(ProgramFolder() / folder / "sample.kep", read, {}));
            R expected = sample;
            applied(expected);
            ExpectSameFields(expected, read, kind);
            EXPECT_TRUE(test.messages.empty()) << test.messages.front();
          }};
}

TWeapon SampleWeapon() {
  TWeapon w{};
  w.Name = "Sample gun";
  w.NameID = "stored-id";
  w.Description = "A gun for the test";
  w.Damage = 321;
  w.DamageLoss = 7;
  w.Range = 12;
  w.Accuracy = 80;
  w.AccuracyLoss = 3;
  w.SplashDamage = true;
  w.SplashDist = 2;
  w.SplashRatio = 50;
  w.IgnoreArmor = true;
  w.Unique = true;
  w.UsesAmmo = true;
  w.Magazine = 30;
  w.TwoHanded = true;
  w.AmmoType = amRifle;
  w.BurstShot = true;
  w.AimShot = true;
  w.SimpleShot = false;
  w.price = 1234;
  w.Sprite = "shotgun";
  w.SpriteID = 5;
  w.Sound = "bang";
  w.SoundID = 3;
  w.FX = "flash";
  w.FXID = 4;
  w.EffectList = {"infection", "eat.meal", "none", "none", "none"};
  w.Innate = true;
  w.Legal = false;
  w.DamageType = dtFire;
  w.Weight = 25;
  w.PiercingStrengh = msSolid;
  return w;
}

const TCase kCases[] = {
    Case<TWeapon, TWeaponEditForm>(
        "weapon", "list_weapon", "Button3", SampleWeapon(),
        [](TWeapon& w) {
          w.NameID = "sample";  // from the file name
          w.Unique = false;
          w.SpriteID = 0;
          w.Sound = "none";
          w.SoundID = 0;
          w.FX = "none";
          w.FXID = 0;
        },
        SaveWeaponToFile, LoadWeaponFromFile, kWeaponFolder),
};

TEST_F(TRoundTripTest, EveryEditorWritesBackWhatItShowed) {
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.kind);
    messages.clear();
    c.run(*this);
  }
}

}  // namespace
