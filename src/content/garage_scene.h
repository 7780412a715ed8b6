#pragma once
// The garage scene "Garage": the cars of the level scene's car list on a lit turntable, the
// browsing arrows, the lock with the price and the buy button for a car not owned, the health
// and damage steps with their prices for an owned one, the balance and the level, the play
// button, and its windows: coin shop with its purchase confirmation, the offer shown when the
// balance is too low, settings, loading and, with --dev, the developer panel.

#include <string_view>

namespace lf {
class Engine;
}

namespace lf::content {

struct ContentOptions;

// The strip along the bottom of the garage, under the play button, that holds the link buttons
// (rate, more games, the maker's pages, free coins).
inline constexpr std::string_view kGarageLinksArea = "Links";

void BuildGarageScene(Engine& engine, const ContentOptions& options);

}  // namespace lf::content
