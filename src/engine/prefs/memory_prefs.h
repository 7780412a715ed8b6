#pragma once
// A preference store in memory, for tests and as the fallback when no file can be written.

#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "platform/prefs.h"

namespace lf {

class MemoryPrefs final : public Prefs {
public:
    using Value = std::variant<std::int32_t, float, std::string>;

    std::int32_t GetInt(std::string_view key, std::int32_t def = 0) override { return Get(key, def); }
    float GetFloat(std::string_view key, float def = 0.0f) override { return Get(key, def); }
    std::string GetString(std::string_view key, std::string_view def = {}) override {
        return Get(key, std::string(def));
    }
    void SetInt(std::string_view key, std::int32_t v) override { Put(key, v); }
    void SetFloat(std::string_view key, float v) override { Put(key, v); }
    void SetString(std::string_view key, std::string_view v) override { Put(key, std::string(v)); }
    bool HasKey(std::string_view key) override { return values_.find(key) != values_.end(); }
    void DeleteKey(std::string_view key) override {
        if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    }
    void DeleteAll() override { values_.clear(); }

    const std::map<std::string, Value, std::less<>>& values() const { return values_; }

private:
    template <class T>
    T Get(std::string_view key, T def) const {
        auto it = values_.find(key);
        if (it == values_.end()) return def;
        const T* v = std::get_if<T>(&it->second);
        return v ? *v : def;  // a key holding another type reads as the default
    }
    template <class T>
    void Put(std::string_view key, T v) {
        auto it = values_.find(key);
        if (it == values_.end()) values_.emplace(std::string(key), std::move(v));
        else it->second = std::move(v);
    }
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace lf
