// Examine texts: what a person looks like, is doing, carries and how its body is.
#include <string>

#include "base/Rounding.h"
#include "base/Text.h"
#include "content/Database.h"
#include "content/DisplayTexts.h"
#include "content/Items.h"
#include "world/Map.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Activator.h"

namespace {

std::string Lower(std::string_view text) { return AsciiLower(text); }

// " strong and good looking", " weak", "" ...: the build and the looks, each only when notable.
std::string BuildAndLooks(const TCitizen& c) {
  const int strength = c.GetStats(stStrength);
  const int charisma = c.GetStats(stCharisma);
  const std::string build = strength >= 15 ? " strong" : strength <= 7 ? " weak" : "";
  const std::string looks = charisma >= 13 ? " good looking" : charisma <= 7 ? " repulsive" : "";
  if (!build.empty() && !looks.empty()) return build + " and" + looks;
  return build.empty() ? looks : build;
}

std::string SexWord(const TCitizen& c) { return c.fSex ? " male" : " female"; }

// The name of the citizen's NPC definition; empty when the content has none by that ID.
std::string DefinitionName(const TCitizen& c) {
  if (!c.World || !c.World->DB) return {};
  const PNPCDef def = FindNpcDef(*c.World->DB, c.NpcID);
  return def ? def->Name : std::string();
}

// What the object of a use order is: the work item's type, else the object's kind.
std::string ObjectText(const pActivator& object) {
  const TActivator* target = Deref(object);
  if (!target) return {};
  if (const auto* work = ObjectAs<TWorkItem>(target)) return WorkItemTypeToString(work->SubType());
  return ActivatorTypeToString(target->kind());
}

// Who the job's target creature is, for the texts that name it.
std::string TargetName(const TAIJob& job) {
  const TCitizen* target = Deref(job.DestPeople);
  return target ? target->Name.str() : std::string();
}

// The piece after "P is <order>" for the job in progress. `full` selects the examine text's forms.
std::string JobTarget(const TAIJob& job, bool full) {
  switch (job.Order) {
    case aoMoveTo:
      return job.DestZone ? std::string(" ").append(Lower(ZoneTypeToString(job.DestZone->ZoneType))).append(". ")
                          : std::string(". ");
    case aoUse:
      return "a(n) " + Lower(ObjectText(job.DestObject)) + ". ";
    case aoTalkTo:
    case aoFight:
    case aoFlee: {
      if (!full && job.Order == aoFlee) return ". ";
      // The full text names only a living target, the short one any target still there; without one
      // nothing follows the order.
      const bool named = full ? IsCreatureAlive(job.DestPeople) : Deref(job.DestPeople) != nullptr;
      if (!named) return "";
      const TCitizen* target = Deref(job.DestPeople);
      if (job.Order == aoFight && target->IsPlayer) return "You. ";
      return (job.Order == aoFlee ? " from " : "") + TargetName(job) + ". ";
    }
    default:
      return ". ";
  }
}

std::string JobPiece(const TCitizen& c, bool full) {
  if (!c.fAlive || c.Orders.GetCurrentJobID() < 0) return {};
  const TAIJob job = c.Orders.GetCurrentJob();
  return c.SexToString().append(" is ").append(AIOrderToString(job.Order)).append(JobTarget(job, full));
}

// "His head exploded.", "Her arm was cut off.": the part that killed, or `died` for any other part.
std::string DeathByLimb(const TCitizen& c, std::string_view end, const std::string& died) {
  const TBodyPart limb = c.MyBody->GetDeadLimb();
  if (limb == bpHead) return c.SexToString2() + Lower(BodyPartToString(limb) + " exploded." + std::string(end));
  if (limb == bpArm || limb == bpLeg) {
    return c.SexToString2() + Lower(BodyPartToString(limb) + " was cut off." + std::string(end));
  }
  return died;
}

}  // namespace

std::string TCitizen::SexToString() const { return fSex ? "He" : "She"; }

std::string TCitizen::SexToString2() const { return fSex ? "His " : "Her "; }

std::string TCitizen::DescriptionFull() {
  std::string text = Name + " is a" + BuildAndLooks(*this);
  if (Job == jtUnemployed) {
    text.append(" ").append(Lower(JobTypeToString(Job))).append(SexWord(*this)).append(". ");
  } else {
    text += SexWord(*this) + " " + Lower(DefinitionName(*this)) + ". ";
  }
  text += JobPiece(*this, true);
  if (Equipped != -1) {
    const TWeapon* weapon = GetWeapon();
    text += SexToString() + " is wearing a(n) " + Lower(weapon ? weapon->Name.str() : std::string());
  }
  if (MyBody) {
    for (TBodyPart part : {bpHead, bpBody}) {
      if (const TArmor* armor = MyBody->fGetPartInfo(part).ArmorPtr) text += ", a " + Lower(armor->Name.str());
    }
  }
  text += " and ";
  if (!MyBody || MyBody->IsDead()) {
    text += Lower(SexToString()) + " is dead.";
  } else if (MyBody->IsHealthy()) {
    text += Lower(SexToString()) + " is in perfect shape.";
  } else {
    text += Lower(SexToString2() + MyBody->ConvertToString());
  }
  return text;
}

std::string TCitizen::Description() {
  if (IsPlayer) {
    std::string text = "You ! You are ";
    if (!fAlive) return text + "Dead !";
    const int max = CalcMaxHealth();
    if (fHealth == max) return text + "is perfect shape.";
    // A maximum of 0 or less would divide by zero: it counts as 1.
    const int64_t percent = Round(static_cast<double>(fHealth) / (max > 0 ? max : 1) * 100.0);
    if (percent >= 85) return text + "are healthy. ";
    if (percent >= 55) return text + "are wounded. ";
    if (percent >= 35) return text + "are heavily wounded. ";
    if (percent >= 0) return text + "are looking pale. ";
    return text;
  }
  std::string text = std::string("a").append(BuildAndLooks(*this)).append(SexWord(*this)).append(" ");
  text.append(Lower(DefinitionName(*this))).append(". ");
  text += JobPiece(*this, false);
  if (!MyBody) return text;
  if (fAlive) {
    if (MyBody->IsHealthy()) return text + SexToString() + " looks in perfect shape. ";
    if (MyBody->IsDead()) return text + SexToString() + " is dead. ";
    return text + SexToString2() + MyBody->ConvertToString() + ". ";
  }
  return text + DeathByLimb(*this, "", SexToString() + " died. ");
}

std::string TCitizen::DescShort() const {
  if (IsPlayer) {
    if (!fAlive) return "You died!";
    if (!MyBody || MyBody->IsHealthy()) return "You are in perfect shape. ";
    return "Your " + MyBody->ConvertToString();
  }
  if (!MyBody) return SexToString() + " died. ";
  if (MyBody->IsDead()) return DeathByLimb(*this, " ", SexToString() + " died. ");
  if (MyBody->IsHealthy()) return SexToString() + " looks in perfect shape. ";
  return SexToString2() + MyBody->ConvertToString();
}
