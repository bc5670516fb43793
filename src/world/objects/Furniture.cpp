// Work items, beds and food sources: their construction and the rules of working, sleeping and eating.
#include "base/Rounding.h"
#include "base/Random.h"
#include "content/Database.h"
#include "world/objects/Activator.h"
#include "world/citizens/Citizen.h"
#include "world/Map.h"

namespace {

// Five uses make one product: 20, 40, 60, 80, 100.
constexpr int kBenchStep = 20;
constexpr int kBenchDone = 100;

bool InHospital(const TActivator& object) {
  return object.CurrentZone() && object.CurrentZone()->ZoneType == ztHospital;
}

// The citizen owns the object or the zone it stands in.
bool OwnsObjectOrZone(const TActivator& object, const pCreature& creature, const TCitizen& c) {
  // The zone is tested for null first, as the object may have none.
  return object.IsOwner(creature) || (object.CurrentZone() && c.IsMine(object.CurrentZone()));
}

}  // namespace

// A new work item is a computer; SetSubType() has to make it a bench before a factory worker can
// use it.
TWorkItem::TWorkItem(TDatabase* MyDB) {
  db = MyDB;
  SetKind(atWorkItem);
  fClass = kClass;
  fSubType = wiComputer;
  product = mtMisc;
  fBlock = true;
  fBlockView = true;
  fDestructible = false;
  progress = 0;
}

void TWorkItem::SetSubType(TWorkItemType value) {
  if (fSubType == value) return;
  fSubType = value;
  Relist();
}

bool TWorkItem::Use(const pCreature& creature) {
  TCitizen* c = Deref(creature);
  if (!c) return false;
  switch (fSubType) {
    case wiComputer: {
      if (c->Job != jtOfficeWorker) return false;
      // Pays 0 to 4, so a use can succeed without earning anything; the bench below pays 1 to 3.
      const int32_t pay = Random(5);
      AddSaturated(c->Money, pay);
      return true;
    }
    case wiWorkBench: {
      if (c->Job != jtFactoryWorker) return false;
      const int32_t pay = Random(3);
      AddSaturated(c->Money, int64_t{1} + pay);
      // Eight bits wide: a bench that never produces wraps past 255.
      progress = static_cast<uint8_t>(progress + kBenchStep);
      auto* container = ObjectAs<TContainer>(Deref(Container));
      // Without a linked container the counter is not reset and goes on climbing with each use.
      if (progress >= kBenchDone && container) {
        // Reset before the item is chosen, so the progress is spent even when no item is found.
        progress = 0;
        const TMiscItemDef* made = db ? GetRandomMiscItem(*db, product) : nullptr;
        if (made) {
          // A full container loses the product.
          if (container->ItemList) static_cast<void>(container->ItemList->AddItem(itMiscItem, made, 1));
          // Locked again after a product is made, also when it did not fit.
          container->fLocked = true;
        }
      }
      return true;
    }
    default:
      return false;
  }
}

TBed::TBed() {
  SetKind(atSleep);
  fClass = kClass;
  fBlock = false;
  fBlockView = false;
  fDestructible = false;
  FreeAccess = false;
}

bool TBed::Use(const pCreature& creature) {
  TCitizen* c = Deref(creature);
  if (!c || !c->MyBody) return false;
  const bool hospital = InHospital(*this);
  int fee = 2;
  // The first match decides: an owner sleeps free even in a hospital, a player who owns neither
  // pays 4 there but nothing elsewhere, and other citizens pay 2 outside a hospital.
  if (OwnsObjectOrZone(*this, creature, *c))
    fee = 0;
  else if (hospital)
    fee = 4;
  else if (c->IsPlayer)
    fee = 0;

  TBodyClass& body = *c->MyBody;
  if (hospital) {
    // The health need admits a patient, not the sleep need: 3 is enough, even for someone fully
    // rested.
    if (c->Needs[nkHealth] < 3 || c->Money < fee) return false;
    // No floor: a patient's sleep need may go below 0.
    c->Needs[nkSleep] = static_cast<int16_t>(c->Needs[nkSleep] - 5);
    c->Money -= fee;
    if (!body.IsHealthy()) {
      body.Heal(bpHead, 1);
      body.Heal(bpBody, 3);
      body.Heal(bpArm, 2);
      body.Heal(bpLeg, 2);
    }
  } else {
    // A sleep need of at least 5 is required, so the subtraction below ends at 0 or above.
    if (c->Needs[nkSleep] < 5 || c->Money < fee) return false;
    c->Needs[nkSleep] = static_cast<int16_t>(c->Needs[nkSleep] - 5);
    c->Money -= fee;
    if (!body.IsHealthy()) {
      // An injured sleeper has one chance in two of healing each part by 1; a healthy one makes no
      // draw.
      const int32_t heals = Random(2);
      if (heals == 1)
        for (TBodyPart part : {bpHead, bpBody, bpArm, bpLeg}) body.Heal(part, 1);
    }
  }
  // fHealth follows the worst body part, so it is refreshed after the healing on either path.
  c->fHealth = body.GetLowestHealth();
  return true;
}

TFoodDistro::TFoodDistro() {
  SetKind(atFoodDistro);
  fClass = kClass;
  fBlock = true;
  fBlockView = false;
  fDestructible = false;
  FreeAccess = false;
}

bool TFoodDistro::Use(const pCreature& creature) {
  TCitizen* c = Deref(creature);
  if (!c || c->Needs[nkHunger] == 0) return false;
  // Owners pay too, at half the price.
  const int fee = OwnsObjectOrZone(*this, creature, *c) ? 2 : 4;
  // A meal takes off 20 and stops at 0: 50 becomes 30, 15 becomes 0.
  c->Needs[nkHunger] = static_cast<int16_t>(c->Needs[nkHunger] < 20 ? 0 : c->Needs[nkHunger] - 20);
  // Eaten all the same when the citizen cannot pay.
  if (c->Money >= fee) c->Money -= fee;
  return true;
}
