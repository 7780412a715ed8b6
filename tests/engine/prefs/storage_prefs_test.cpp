#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/prefs/storage_prefs.h"
#include "engine/services/log.h"
#include "memory_storage.h"

namespace lf {
namespace {

using testing_prefs::MemoryStorage;
using testing_prefs::StorageItems;

// Holds what must outlive a store: each test may load several stores in turn over the same items
// and log.
class StoragePrefsTest : public ::testing::Test {
  protected:
    // A page load: a fresh store over what the storage holds now.
    std::unique_ptr<StoragePrefs> Load() {
        return std::make_unique<StoragePrefs>(std::make_unique<MemoryStorage>(state_), log_);
    }
    // Shared with the MemoryStorage of every load, so a test sees writes here at once and can
    // switch on `full` or `unreadable` under a live store.
    StorageItems state_;
    // Collects lines from every load in a test, so a count covers all the stores made so far.
    MemoryLog log_;
};

TEST_F(StoragePrefsTest, EverySetIsReadBackByTheNextLoad) {
    // The explicit length keeps all four bytes; built from the literal alone, the string would end
    // at the NUL after "a".
    const std::string binary("a\0b\xff", 4);
    {
        auto prefs = Load();
        EXPECT_FALSE(prefs->inMemory());
        prefs->SetInt("TotalCoins", std::numeric_limits<std::int32_t>::min());
        prefs->SetFloat("zero", -0.0f);
        prefs->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        prefs->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        prefs->SetString("name", "Ünïcødé 🚗");
        prefs->SetString("binary", binary);
        prefs->SetString("", "empty key");
        prefs->SetInt("gone", 1);
        prefs->DeleteKey("gone");
    }
    auto prefs = Load();
    EXPECT_EQ(prefs->GetInt("TotalCoins"), std::numeric_limits<std::int32_t>::min());
    // Compared by bits because -0.0f == 0.0f, so a plain comparison would miss a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(prefs->GetFloat("zero", 1)), 0x80000000u);
    EXPECT_EQ(prefs->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(std::isnan(prefs->GetFloat("nan")));
    EXPECT_EQ(prefs->GetString("name"), "Ünïcødé 🚗");
    EXPECT_EQ(prefs->GetString("binary"), binary);
    EXPECT_EQ(prefs->GetString(""), "empty key");
    EXPECT_FALSE(prefs->HasKey("gone"));
    EXPECT_EQ(prefs->GetInt("name", 5), 5);  // a string read as an int is absent
    EXPECT_TRUE(log_.lines().empty());
}

// What the browser keeps is part of the saved game: later builds must read it.
TEST_F(StoragePrefsTest, ItemsHoldOneTypedValueEach) {
    auto prefs = Load();
    prefs->SetInt("CurrentLevel", -42);
    prefs->SetFloat("MusicVolume", 1.0f);
    prefs->SetString("car", "Sedan");
    prefs->SetString("raw", std::string("\xc0\x80", 2));  // an overlong NUL is not text
    // Floats are kept as the hex of their bits, so 1.0f is 3f800000. The format marker has '#'
    // where keys have '/', so a key called "format" cannot collide with it.
    const std::map<std::string, std::string> expected = {{"lanefire#format", "1"},
                                                         {"lanefire/CurrentLevel", "i:-42"},
                                                         {"lanefire/MusicVolume", "f:3f800000"},
                                                         {"lanefire/car", "s:Sedan"},
                                                         {"lanefire/raw", "x:c080"}};
    EXPECT_EQ(state_.items, expected);

    // Clears the values but keeps the format marker.
    prefs->DeleteAll();
    EXPECT_EQ(state_.items, (std::map<std::string, std::string>{{"lanefire#format", "1"}}));
}

TEST_F(StoragePrefsTest, ItemsThatDoNotDecodeAreDroppedAndTheRestKept) {
    // One broken form each: 99999999999 overflows 32 bits, a float needs exactly eight hex digits
    // (seven and nine both fail), hex bytes come in pairs, and q is no known type. The warning
    // expected below counts these 14 entries, so adding one means changing that number.
    const char* bad[] = {"",      "i",    "i:",        "i:12x",      "i:99999999999",
                         "i: 1",  "f:",   "f:3f80000", "f:zzzzzzzz", "f:3f8000001",
                         "x:abc", "x:zz", "q:1",       "1"};
    int n = 0;
    for (const char* text : bad) state_.items["lanefire/bad" + std::to_string(n++)] = text;
    state_.items["lanefire/good"] = "i:7";
    state_.items["other-game/x"] = "junk";  // another page's item on the same origin
    auto prefs = Load();
    EXPECT_EQ(prefs->GetInt("good"), 7);
    for (int i = 0; i < n; ++i) {
        EXPECT_FALSE(prefs->HasKey("bad" + std::to_string(i))) << bad[i];
        // A dropped item is erased from storage too, not just hidden from the getters.
        EXPECT_EQ(state_.items.count("lanefire/bad" + std::to_string(i)), 0u) << bad[i];
    }
    EXPECT_EQ(state_.items.at("other-game/x"), "junk");
    EXPECT_TRUE(log_.Contains("dropped 14 stored value(s)", LogLevel::Warning));
    EXPECT_FALSE(prefs->inMemory());
}

TEST_F(StoragePrefsTest, AnUnreadableStorageStartsFreshInMemory) {
    state_.items["lanefire/TotalCoins"] = "i:500";
    state_.unreadable = true;
    auto prefs = Load();
    EXPECT_TRUE(prefs->inMemory());
    EXPECT_FALSE(prefs->HasKey("TotalCoins"));
    prefs->SetInt("TotalCoins", 3);
    EXPECT_EQ(prefs->GetInt("TotalCoins"), 3);
    // Even a full clear stays in memory here, as the stored 500 checked next shows.
    prefs->DeleteAll();
    EXPECT_EQ(state_.items.at("lanefire/TotalCoins"), "i:500");  // nothing overwritten
    EXPECT_EQ(log_.Count("cannot be read", LogLevel::Warning), 1);
}

TEST_F(StoragePrefsTest, AnUnknownFormatIsLeftUntouched) {
    state_.items["lanefire#format"] = "2";
    state_.items["lanefire/TotalCoins"] = "i:500";
    auto prefs = Load();
    EXPECT_TRUE(prefs->inMemory());
    EXPECT_FALSE(prefs->HasKey("TotalCoins"));
    prefs->SetInt("TotalCoins", 3);
    EXPECT_EQ(state_.items.at("lanefire/TotalCoins"), "i:500");
    EXPECT_TRUE(log_.Contains("format \"2\"", LogLevel::Warning));
}

TEST_F(StoragePrefsTest, RefusedWritesLastTheRunAndAreReportedOnce) {
    auto prefs = Load();
    prefs->SetInt("kept", 1);
    state_.full = true;
    prefs->SetInt("TotalCoins", 10);
    prefs->SetInt("TotalCoins", 20);
    prefs->SetString("name", "x");
    EXPECT_EQ(prefs->GetInt("TotalCoins"), 20);
    // Three writes were refused, yet one warning covers them.
    EXPECT_EQ(log_.Count("refused a write", LogLevel::Warning), 1);
    state_.full = false;
    auto next = Load();
    EXPECT_EQ(next->GetInt("kept"), 1);
    EXPECT_FALSE(next->HasKey("TotalCoins"));
}

// A second tab of the page: it shows the stored game, writes nothing (not even the removal of
// an item it cannot read) and tells the player it plays without saving; so does a tab whose
// storage cannot be used at all.
TEST_F(StoragePrefsTest, AReadOnlyTabShowsTheStoredGameAndWritesNothing) {
    state_.items["lanefire#format"] = "1";
    state_.items["lanefire/TotalCoins"] = "i:500";
    state_.items["lanefire/bad"] = "q:1";
    // A copy taken before loading, since state_ itself is what the store could change.
    const StorageItems before = state_;
    auto prefs = std::make_unique<StoragePrefs>(std::make_unique<MemoryStorage>(state_), log_,
                                                "lanefire/", StoragePrefs::Access::ReadOnly);
    EXPECT_EQ(prefs->GetInt("TotalCoins"), 500);
    prefs->SetInt("TotalCoins", 900);
    prefs->DeleteAll();
    // Must come before the writable Load() below, which would itself remove the undecodable item.
    EXPECT_EQ(state_.items, before.items);
    // Taking the notice clears it, so the player is told once.
    EXPECT_EQ(prefs->TakeNotice(), PrefsNotice::NotSaved);
    EXPECT_EQ(prefs->TakeNotice(), PrefsNotice::None);
    EXPECT_EQ(Load()->TakeNotice(), PrefsNotice::None);
    state_.unreadable = true;
    EXPECT_EQ(Load()->TakeNotice(), PrefsNotice::NotSaved);
}

}  // namespace
}  // namespace lf
