/*
 * Builds the numbered store keys: each helper passes its fixed prefix to NumberedKey, which
 * appends the number in decimal, so HealthUpgradeKey(2) gives "HealthUpgrade2" and CarKey(0) gives
 * "Car0".
 */
#include "game/core/saved_keys.h"

namespace lf {

std::string NumberedKey(std::string_view prefix, int n) {
    std::string key(prefix);
    key += std::to_string(n);
    return key;
}

std::string CarKey(int car) {
    return NumberedKey(SavedKeys::CarPrefix, car);
}
std::string HealthUpgradeKey(int car) {
    return NumberedKey(StaticParams::HealthUpgrade, car);
}
std::string DamageUpgradeKey(int car) {
    return NumberedKey(StaticParams::DamageUpgrade, car);
}
std::string BestRecordKey(int entry) {
    return NumberedKey(SavedKeys::BestRecordPrefix, entry);
}

}  // namespace lf
