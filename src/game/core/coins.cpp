/*
 * Keeps the coin balance in the saved preferences and books each movement in the run's stats under
 * a key chosen by source or use. Earning and spending both read the balance, write the new one and
 * then record the amount moved, so balance and figures stay in step.
 */
#include "game/core/coins.h"

#include <limits>
#include <string_view>

#include "game/core/saved_keys.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/stats.h"

namespace lf {

namespace {

std::string_view EarnedKey(CoinSource source) {
    switch (source) {
        case CoinSource::Start:
            return "earned.start";
        case CoinSource::Play:
            return "earned.play";
        case CoinSource::Rewarded:
            return "earned.rewarded";
        case CoinSource::Shop:
            return "earned.shop";
        case CoinSource::Developer:
            return "earned.developer";
    }
    // Reached for a value outside the enumerators; it is booked as play.
    return "earned.play";
}

std::string_view SpentKey(CoinUse use) {
    return use == CoinUse::Cars ? "spent.cars" : "spent.upgrades";
}

}  // namespace

int Balance(Engine& engine) {
    return engine.prefs().GetInt(StaticParams::TotalCoins, 0);
}

int EarnCoins(Engine& engine, int amount, CoinSource source) {
    if (amount <= 0) return 0;
    const int before = Balance(engine);
    // Summed in 64 bits, as an int could overflow before the comparison. A balance of 2147483600
    // plus 100 stops at 2147483647, and 47 is booked and returned.
    const long long sum = static_cast<long long>(before) + amount;
    const int after = sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                            : static_cast<int>(sum);
    engine.prefs().SetInt(StaticParams::TotalCoins, after);
    const int added = after > before ? after - before : 0;
    engine.stats().Add(EarnedKey(source), added);
    return added;
}

bool SpendCoins(Engine& engine, int price, CoinUse use) {
    const int balance = Balance(engine);
    // A negative price would raise the balance, so it is refused too.
    if (price < 0 || balance < price) return false;
    engine.prefs().SetInt(StaticParams::TotalCoins, balance - price);
    engine.stats().Add(SpentKey(use), price);
    return true;
}

void PrepareCoinFigures(Stats& stats) {
    for (CoinSource s : {CoinSource::Start, CoinSource::Play, CoinSource::Rewarded,
                         CoinSource::Shop, CoinSource::Developer})
        stats.Add(EarnedKey(s), 0);
    stats.Add(SpentKey(CoinUse::Cars), 0);
    stats.Add(SpentKey(CoinUse::Upgrades), 0);
}

}  // namespace lf
