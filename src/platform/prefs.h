#pragma once
// The persistent key-value preference store. Every Set is committed at once; the game never
// flushes. Values are typed: a key holds one int, float or string.

#include <cstdint>
#include <string>
#include <string_view>

namespace lf {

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
};

}  // namespace lf
