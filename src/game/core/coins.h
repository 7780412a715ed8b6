#pragma once
// The coin balance ("TotalCoins") and where its coins come from and go. Every credit and every
// purchase goes through here, so the run's figures say how much play paid against videos and
// the shop ("earned.play", "earned.rewarded", ...) and what the coins bought ("spent.cars",
// "spent.upgrades"). The balance stops at the int's top instead of wrapping round, and a
// figure counts what the balance really moved.

namespace lf {

class Engine;
class Stats;

// Where credited coins come from.
enum class CoinSource {
    Start,      // the first-run amount
    Play,       // coins picked up and bosses beaten in a run
    Rewarded,   // rewarded videos: the free coins and a doubled run
    Shop,       // the coin shop's packs
    Developer,  // the developer panel
};

// What coins are spent on.
enum class CoinUse { Cars, Upgrades };

int Balance(Engine& engine);
// Adds amount (0 or more) to the balance; returns what it added.
int EarnCoins(Engine& engine, int amount, CoinSource source);
// Takes price from the balance when it covers it (a balance equal to the price is enough);
// false, and nothing taken, when it does not.
bool SpendCoins(Engine& engine, int price, CoinUse use);

// Makes every figure at 0, so that the first coin of a run makes no new key in play.
void PrepareCoinFigures(Stats& stats);

}  // namespace lf
