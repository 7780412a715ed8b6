#pragma once
// The links panel: rate this game, more games by its maker, the maker's pages, and free coins
// for a rewarded video. The addresses are settings with built-in defaults that a scene may
// replace; the app service opens only http and https addresses.

#include <string>
#include <string_view>

#include "platform/object.h"

namespace lf {

class OgPanel : public Component {
  public:
    Ref<GameObject> btnRate;
    std::string fbLink = "https://social.example.com/lanefire.games";
    std::string vkLink = "https://social.example.org/lanefire_games";
    std::string googleLink = "https://store.example.com/developer?id=Lanefire+Games";
    std::string amazonLink = "https://apps.example.org/search?q=Lanefire+Games";
    // The store's app-details address up to the package identifier.
    static constexpr std::string_view appLinkPrefix = "https://store.example.com/apps/details?id=";

    void Start() override;

    void OnBtnFb();
    void OnBtnVk();
    void OnBtnRate();
    void OnBtnMarket() {}
    void OnBtnMore();
    void OnBtnFreeCoins();
};

}  // namespace lf
