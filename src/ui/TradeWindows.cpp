// The game window opens the trade windows: the container window on a container it opened, the shop window
// of a shop's kind.
#include "ui/ContainerForm.h"
#include "ui/MainWindow.h"
#include "ui/ShopForm.h"
#include "ui/UberShopForm.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Activator.h"

void TDisplayForm::OpenContainerWindow(const pActivator& box) {
  auto* form = Windows.Get<TContainerForm>("ContainerForm");
  if (!form) return;
  // A window still open on another container lets that one go first.
  if (form->isVisible()) form->close();
  auto* container = dynamic_cast<TContainer*>(Deref(box));
  TCitizen* player = Deref(Player);
  if (!GameActive || !container || !container->ItemList || !player) return;
  form->cInv = container->ItemList;
  form->cNpc.reset();
  form->pInv = player->Inventory;
  form->pNpc = Player;
  form->CheckPlayerWeight = true;
  form->Container = box;
  static_cast<void>(Windows.Show("ContainerForm"));
}

void TDisplayForm::OpenShopWindow(const pActivator& shopCell) {
  auto* shop = dynamic_cast<TShop*>(Deref(shopCell));
  TCitizen* player = Deref(Player);
  if (!GameActive || !shop || !player) return;
  if (shop->Category == shWeapon || shop->Category == shMisc) {
    auto* form = Windows.Get<TUberShopForm>("UberShopForm");
    if (!form) return;
    // Shown again, it builds its strip for this shop.
    form->hide();
    form->Shop = shopCell;
    form->Inventory = player->Inventory;
    static_cast<void>(Windows.Show("UberShopForm"));
    return;
  }
  auto* form = Windows.Get<TShopForm>("ShopForm");
  if (!form) return;
  form->hide();
  form->Shop = shopCell;
  form->Inventory = player->Inventory;
  form->PawnMode = shop->PawnMode;
  static_cast<void>(Windows.Show("ShopForm"));
}
