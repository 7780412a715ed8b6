#pragma once
// The coin shop's store. There is no payment service on the game's platforms yet, so this is a
// simulated one: choosing a pack opens a confirmation overlay that names the pack and its price,
// and only a confirmed purchase delivers the pack's coins (to onPurchased). Cancelling, or
// choosing another pack first, delivers nothing.

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"

namespace lf {

class Text;

class CoinStore : public Component {
  public:
    struct Product {
        std::string name;
        int coins = 0;
        std::string price;  // as the store shows it, "$0.99"
    };

    std::vector<Product> products;
    Ref<GameObject> confirmation;  // the overlay, hidden until a pack is chosen
    Ref<Text> productName;
    Ref<Text> productOffer;  // "2500 COINS FOR $0.99"
    // Runs with the coins of each confirmed purchase.
    UiEvent<int> onPurchased;

    // Opens the confirmation for products[index]; an index that names no product does nothing.
    void RequestPurchase(int index);
    void ConfirmPurchase();
    void CancelPurchase();
    // The product awaiting confirmation, -1 when none.
    int pending() const { return pending_; }

  private:
    void Close();
    int pending_ = -1;
};

}  // namespace lf
