#include "game/menus/coin_store.h"

namespace lf {

void CoinStore::RequestPurchase(int index) {
    if (index < 0 || index >= static_cast<int>(products.size())) return;
    pending_ = index;
    const Product& p = products[static_cast<std::size_t>(index)];
    // The pack's name is a phrase of the catalogue; its price is the store's, as it is.
    if (Text* t = productName.get()) t->SetPhrase(p.name);
    if (Text* t = productOffer.get())
        t->SetPlural("{0} COIN FOR {1}", "{0} COINS FOR {1}", p.coins, {p.price});
    if (GameObject* o = confirmation.get()) o->SetActive(true);
}

void CoinStore::ConfirmPurchase() {
    // Copied before Close resets pending_ to -1. A second confirm then finds -1 and delivers
    // nothing.
    const int index = pending_;
    Close();
    if (index < 0) return;
    onPurchased.Invoke(products[static_cast<std::size_t>(index)].coins);
}

void CoinStore::CancelPurchase() {
    Close();
}

void CoinStore::Close() {
    pending_ = -1;
    if (GameObject* o = confirmation.get()) o->SetActive(false);
}

}  // namespace lf
