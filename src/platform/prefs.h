#pragma once
// The persistent key-value preference store. Every Set is committed at once; the game never
// flushes. Values are typed: a key holds one int, float or string.

#include <cstdint>
#include <string>
#include <string_view>

namespace lf {

// What the store met when it opened that the player must be told (the garage says it): the
// game's own failures stay in the log, but a lost save or a game that cannot save is the
// player's business.
enum class PrefsNotice : std::uint8_t {
    None,
    // The saved game could not be read (a damaged or empty file, set aside where it held
    // anything): this is a new game.
    NewGame,
    // Another copy of the game holds the saved data (a second window, a second browser tab):
    // this one shows the saved progress but keeps nothing of what it plays.
    NotSaved,
};

class Prefs {
  public:
    virtual ~Prefs() = default;
    // An absent key (or a key holding another type) reads as the default.
    virtual std::int32_t GetInt(std::string_view key, std::int32_t def = 0) = 0;
    virtual float GetFloat(std::string_view key, float def = 0.0f) = 0;
    virtual std::string GetString(std::string_view key, std::string_view def = {}) = 0;
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // What the store met at its open that the player must be told: the first call gives it,
    // every later call None, so the game says it once.
    virtual PrefsNotice TakeNotice() { return PrefsNotice::None; }
};

}  // namespace lf
