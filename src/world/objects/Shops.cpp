// Shops: creation draws, restocking, prices, and the two ways NPCs buy (by usage and the shopping trip).
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "base/Random.h"
#include "base/Rounding.h"
#include "content/Database.h"
#include "world/objects/Activator.h"
#include "world/citizens/Citizen.h"

namespace {

// The attempt limits count draws, not items stocked. They end the restocking loops when too few
// definitions qualify to fill the shop.
constexpr int kWeaponAttempts = 100;
constexpr int kArmorAttempts = 10;
constexpr int kMiscAttempts = 100;
constexpr int kStockedMiscUnits = 35;
constexpr int kStockedCartridges = 1000;
constexpr int kBoughtCartridges = 250;
constexpr int32_t kMaxOwnerShare = 800;
constexpr int32_t kMaxPlayerShare = 1000;

bool Tried(const std::vector<int32_t>& tried, int32_t index) {
  return std::find(tried.begin(), tried.end(), index) != tried.end();
}

// The linked container, when the cell still holds one with an inventory.
const TContainer* LinkedContainer(const pActivator& cell) {
  const auto* container = ObjectAs<TContainer>(Deref(cell));
  return container && container->ItemList ? container : nullptr;
}

// One stock slot a buyer may be sold: its place in the stock and what it holds.
struct TCandidate {
  // An index into the list returned by Stock(), valid as long as that list is not changed between
  // the scan and the sale.
  int slot;
  TItemType category;
  TItemDef data;
};

}  // namespace

TShop::TShop(TDatabase* mydb, TShopCategory cat) {
  Category = cat;
  SubCat = mtMisc;
  DB = mydb;
  PawnMode = false;
  // The seed is drawn before the cash, and that order is part of the random sequence. Cash comes
  // out between 2000 and 7500 in steps of 500.
  Seed = Random(64000);
  const int32_t cashSteps = Random(12);
  Cash = 2000 + 500 * cashSteps;
  fBlock = true;
  fBlockView = false;
  fDestructible = false;
  SetKind(atShop);
  fClass = kClass;
  AllowLegal = true;
  AllowIllegal = false;
  ItemWanted = -1;
  ItemList = std::make_shared<TInventory>(mydb, 10);
}

int32_t TShop::PriceFor(int32_t base, int charisma) {
  // Each point of charisma above 10 takes 1% off and each point below adds 1%: a base of 200 costs
  // 190 at charisma 15 and 210 at charisma 5. The product is formed in 64 bits because a large
  // base would overflow 32.
  const int64_t price = int64_t{base} - RoundFraction((int64_t{charisma} - 10) * base, 100);
  // However charming the buyer, a purchase never pays it.
  return static_cast<int32_t>(std::clamp<int64_t>(price, 0, INT32_MAX));
}

int32_t TShop::PawnPriceFor(int32_t base, int charisma) {
  // Here charisma works in the seller's favour, on top of half the base: 200 at charisma 15 gives
  // 10 + 100 = 110.
  const int64_t price = RoundFraction((int64_t{charisma} - 10) * base, 100) + base / 2;
  return static_cast<int32_t>(std::clamp<int64_t>(price, INT32_MIN, INT32_MAX));
}

bool TShop::StockRunsDown() const { return Category != shWeapon && LinkedContainer(Container) != nullptr; }

// Checks everything before changing anything: a refusal leaves money, stock and owners untouched.
// A negative stockSlot means the goods come from no stock slot, so nothing is checked against or
// taken from ItemList.
TShop::TSale TShop::SellToPlayer(TCitizen& buyer, const TInventorySlot& goods, int stockSlot, int32_t cost) {
  if (goods.IsEmpty()) return TSale::SoldOut;
  TInventorySlot* stock = nullptr;
  if (stockSlot >= 0) {
    if (!ItemList || static_cast<size_t>(stockSlot) >= ItemList->List.size()) return TSale::SoldOut;
    stock = &ItemList->List[static_cast<size_t>(stockSlot)];
    // The slot may have come to hold something else since the goods were picked, so a mismatch
    // counts as sold out. Quantity is not compared.
    if (stock->Category != goods.Category || stock->Data != goods.Data || stock->Ammo != goods.Ammo)
      return TSale::SoldOut;
  }
  if (cost > buyer.Money) return TSale::TooExpensive;
  // Adding the goods is the last step that can fail, so it comes before the payment.
  if (!buyer.Inventory || !buyer.Inventory->AddItem(goods)) return TSale::InventoryFull;
  buyer.Money = static_cast<int32_t>(std::max<int64_t>(int64_t{buyer.Money} - cost, 0));
  // Goods without a stock slot end here, and the owners get no share of them.
  if (!stock) return TSale::Sold;
  if (StockRunsDown()) {
    stock->Quantity = SaturateCast<int16_t>(int64_t{stock->Quantity} - goods.Quantity);
    if (stock->Quantity < 1) static_cast<void>(ItemList->Delete(stockSlot));
  }
  // A tenth of the cost, at most 1000: 2500 gives 250, and from 10000 upwards it stays at 1000.
  // Each owner receives the full share; it is not divided among them.
  const int32_t share = static_cast<int32_t>(std::min<int64_t>(int64_t{cost} * 10 / 100, kMaxPlayerShare));
  for (const pCreature& owner : Owner)
    if (TCitizen* o = Deref(owner)) AddSaturated(o->Money, share);
  return TSale::Sold;
}

// The linked container takes precedence over the shop's own list. Buy() and Use() choose their
// slots from this list, and Sell() relies on the same choice when it takes a unit away. The
// pointer is borrowed; the container or shop keeps ownership.
TInventory* TShop::Stock() const {
  if (const TContainer* container = LinkedContainer(Container)) return container->ItemList.get();
  return ItemList.get();
}

void TShop::AddItems() {
  if (!ItemList) return;
  TInventory& stock = *ItemList;
  // Cleared before the database test, so a shop without a database ends up empty, as does one
  // whose category is neither shWeapon nor shMisc.
  stock.ClearAllSlots();
  if (!DB) return;

  // An empty definition list still draws (from 0) at every attempt and adds nothing.
  if (Category == shWeapon) {
    const int32_t weapons = static_cast<int32_t>(DB->Weapons.size());
    std::vector<int32_t> tried;
    int added = 0;
    // Weapons stop at half of Count, which leaves room for cartridges and armour. With a Count of
    // 10 that is five weapons; the cartridges added with them are not counted.
    for (int attempt = 0; attempt < kWeaponAttempts && added < stock.Count / 2; ++attempt) {
      const int32_t r = Random(weapons);
      if (r < 0 || r >= weapons) continue;
      const TWeapon* weapon = DB->Weapons[static_cast<size_t>(r)].get();
      if (!weapon || weapon->price == -1 || weapon->Innate || (!weapon->Legal && !AllowIllegal) || Tried(tried, r))
        continue;
      // Cartridges follow only a weapon that was really added. Thrown weapons get none.
      if (stock.AddItem(itWeapon, weapon, 1)) {
        ++added;
        if (weapon->UsesAmmo && weapon->AmmoType != amThrow)
          static_cast<void>(stock.AddItem(weapon->AmmoType, kStockedCartridges));
      }
      // Recorded even when the add failed, so no definition is offered to the stock twice.
      // Definitions rejected by the filter are not recorded, but each still uses up an attempt.
      tried.push_back(r);
    }

    const int32_t armors = static_cast<int32_t>(DB->Armors.size());
    // The indices now refer to Armors, so those left from the weapons would wrongly exclude pieces
    // of armour.
    tried.clear();
    for (int attempt = 0; attempt < kArmorAttempts && stock.HasFreeSlot(); ++attempt) {
      const int32_t r = Random(armors);
      if (r < 0 || r >= armors) continue;
      const TArmor* armor = DB->Armors[static_cast<size_t>(r)].get();
      if (!armor || armor->price == -1 || armor->Innate || (!armor->Legal && !AllowIllegal) || Tried(tried, r))
        continue;
      static_cast<void>(stock.AddItem(itArmor, armor, 1));
      tried.push_back(r);
    }
  } else if (Category == shMisc) {
    const int32_t items = static_cast<int32_t>(DB->MiscItems.size());
    std::vector<int32_t> tried;
    int added = 0;
    for (int attempt = 0; attempt < kMiscAttempts && added < stock.Count; ++attempt) {
      const int32_t r = Random(items);
      if (r < 0 || r >= items) continue;
      const TMiscItemDef* item = DB->MiscItems[static_cast<size_t>(r)].get();
      // Legal and illegal goods each need their own permission, and a SubCat of mtAll accepts
      // every item type.
      if (!item || (item->Legal && !AllowLegal) || (!item->Legal && !AllowIllegal) ||
          (SubCat != mtAll && item->ItemType != SubCat) || Tried(tried, r))
        continue;
      if (stock.AddItem(itMiscItem, item, kStockedMiscUnits)) ++added;
      tried.push_back(r);
    }
  }
}

// Expects the goods to be in the buyer's inventory already and stockSlot to be a valid index into
// Stock(); neither is checked here. The base is the price before charisma.
void TShop::Sell(TCitizen& buyer, int stockSlot, int32_t base) {
  // A shop without a container never runs out.
  if (const TContainer* container = LinkedContainer(Container)) {
    TInventory& stock = *container->ItemList;
    TInventorySlot& sold = stock.List[static_cast<size_t>(stockSlot)];
    --sold.Quantity;
    if (sold.Quantity <= 0) static_cast<void>(stock.Delete(stockSlot));
  }
  const int32_t price = PriceFor(base, buyer.GetStats(stCharisma));
  // Buyers are screened against the base, but poor charisma raises the price: with 100 in hand, a
  // base of 100 at charisma 5 costs 105, and the floor leaves 0 instead of a debt.
  buyer.Money = static_cast<int32_t>(std::max<int64_t>(int64_t{buyer.Money} - price, 0));
  // The share comes from the price after charisma, up to 800, and goes to each owner in full: a
  // price of 190 gives 19.
  const int32_t share = std::min(price / 10, kMaxOwnerShare);
  for (const pCreature& owner : Owner)
    if (TCitizen* o = Deref(owner)) AddSaturated(o->Money, share);
}

bool TShop::Buy(const pCreature& creature, TItemUsage usage) {
  TCitizen* c = Deref(creature);
  TInventory* stock = Stock();
  if (!c || !c->Inventory || !stock) return false;

  std::vector<int> candidates;
  for (size_t i = 0; i < stock->List.size(); ++i) {
    const TMiscItemDef* item = stock->List[i].Item();
    // A negative cost marks an item that is not for sale.
    if (item && item->Cost >= 0 && item->Cost <= c->Money && HasUsage(*item, usage))
      candidates.push_back(static_cast<int>(i));
  }
  if (candidates.empty()) return false;
  // Drawn only when something qualifies, so a visit without a match uses no random number.
  const int32_t pick = Random(static_cast<int32_t>(candidates.size()));
  const int slot = candidates[static_cast<size_t>(pick)];
  const TMiscItemDef* item = stock->List[static_cast<size_t>(slot)].Item();
  // A full inventory ends the purchase before Sell() touches stock or money.
  if (!c->Inventory->AddItem(itMiscItem, item, 1)) return false;
  Sell(*c, slot, item->Cost);
  return true;
}

bool TShop::Use(const pCreature& creature) {
  TCitizen* c = Deref(creature);
  if (!c || !c->Inventory) return false;

  // One flag per usage, with iuPlayerOnly as the last valid index. That flag is never set here,
  // and items carrying the effect are skipped below.
  std::array<bool, iuPlayerOnly + 1> wanted{};
  switch (c->Job) {
    case jtCop:
    case jtThug:
    case jtGuard:
    case jtPickpocket:
    case jtArmsDealer:
      // This flag also admits weapons further down, so citizens with other jobs buy none.
      wanted[iuCombatBoost] = true;
      wanted[iuHealing] = true;
      break;
    default:
      break;
  }
  if (c->Job == jtThug || c->Job == jtPickpocket) {
    wanted[iuDrugs] = true;
    wanted[iuCombatBoost] = true;
  } else if (c->Job == jtDoctor) {
    wanted[iuHealing] = true;
  }
  bool pressing = false;
  const auto need = [&](TNeedKind kind, int above, TItemUsage usage) {
    // The limit itself is not enough: at 250 a need is still ignored, at 251 it counts.
    if (c->Needs[kind] <= above) return false;
    wanted[usage] = true;
    pressing = true;
    return true;
  };
  need(nkSleep, 250, iuStayAwake);
  need(nkHunger, 250, iuReduceHunger);
  need(nkHealth, 250, iuHealing);
  // Reset whether or not anything is bought.
  if (need(nkFun, 250, iuHaveFun)) c->Needs[nkFun] = 0;
  need(nkDrug, 500, iuDrugs);
  // With no pressing need the citizen shops for all five everyday usages. Otherwise just the
  // pressing ones count, along with those the job added above.
  if (!pressing)
    for (TItemUsage usage : {iuReduceHunger, iuStayAwake, iuHealing, iuDrugs, iuHaveFun}) wanted[usage] = true;

  TInventory* stock = Stock();
  if (!stock) return false;
  std::vector<TCandidate> candidates;
  for (size_t i = 0; i < stock->List.size(); ++i) {
    const TInventorySlot& slot = stock->List[i];
    if (const TWeapon* weapon = slot.Weapon()) {
      // A negative price marks a weapon that is not for sale.
      if (!wanted[iuCombatBoost] || weapon->price < 0 || weapon->price > c->Money) continue;
      if (c->Equipped != -1) {
        const TWeapon* inHand = c->GetWeapon();
        // An armed citizen considers only a weapon that costs more than the one in hand; equal
        // price is not enough.
        if (inHand && inHand->price >= weapon->price) continue;
      }
      candidates.push_back({static_cast<int>(i), itWeapon, weapon});
    } else if (const TMiscItemDef* item = slot.Item()) {
      if (item->EffectTypes[iuPlayerOnly] || item->Cost < 0 || item->Cost > c->Money) continue;
      bool useful = false;
      // One wanted usage among the item's effects is enough.
      for (size_t u = 0; u < wanted.size(); ++u) useful = useful || (wanted[u] && item->EffectTypes[u]);
      if (useful) candidates.push_back({static_cast<int>(i), itMiscItem, item});
    }
  }
  if (candidates.empty()) return false;
  const int32_t pick = Random(static_cast<int32_t>(candidates.size()));
  const TCandidate bought = candidates[static_cast<size_t>(pick)];
  // The new item goes in while the old weapon is still carried, so a failed add leaves the buyer
  // armed as before.
  if (!c->Inventory->AddItem(bought.category, bought.data, 1)) return false;

  int32_t base = 0;
  if (bought.category == itWeapon) {
    const auto* weapon = static_cast<const TWeapon*>(bought.data.Data());
    base = weapon->price;
    // The old weapon is gone.
    if (c->Equipped != -1) static_cast<void>(c->Inventory->Delete(c->Equipped));
    // Looked up after the old weapon is deleted, so the index fits the inventory as it now stands.
    c->Equipped = static_cast<int16_t>(c->Inventory->GetSlot(itWeapon, weapon));
    if (weapon->UsesAmmo && weapon->AmmoType != amThrow)
      static_cast<void>(c->Inventory->AddItem(weapon->AmmoType, kBoughtCartridges));
    // Comes after the cartridges are added, so that they are there to load. They cost nothing
    // extra: base is the weapon's price alone.
    static_cast<void>(c->ReloadWeapon());
    c->DebugMsg(std::string("bought ") + weapon->Name);
  } else {
    base = static_cast<const TMiscItemDef*>(bought.data.Data())->Cost;
  }
  // Nothing above has changed the stock since the scan, so bought.slot still points at the chosen
  // goods.
  Sell(*c, bought.slot, base);
  return true;
}
