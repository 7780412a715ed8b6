/*
 * Keeps all values in one ordered map of int, float or string entries: a setter replaces the entry
 * whole, type included, and a getter returns the default unless the stored type matches.
 */
#include "engine/prefs/memory_prefs.h"

#include <utility>

namespace lf {

template <typename T>
const T* MemoryPrefs::Find(std::string_view key) const {
    auto it = values_.find(key);
    // A key holding another type gives null like an absent one: after SetFloat("a", 2),
    // GetInt("a", 7) returns 7, though HasKey("a") is true.
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

void MemoryPrefs::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        // Only a new key builds a Key; overwriting reuses the one in the map.
        values_.emplace(Key(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

std::int32_t MemoryPrefs::GetInt(std::string_view key, std::int32_t def) {
    const auto* v = Find<std::int32_t>(key);
    return v ? *v : def;
}

float MemoryPrefs::GetFloat(std::string_view key, float def) {
    const auto* v = Find<float>(key);
    return v ? *v : def;
}

std::string MemoryPrefs::GetString(std::string_view key, std::string_view def) {
    const auto* v = Find<std::string>(key);
    return v ? *v : std::string(def);
}

void MemoryPrefs::SetInt(std::string_view key, std::int32_t value) {
    Put(key, value);
}
void MemoryPrefs::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void MemoryPrefs::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

bool MemoryPrefs::HasKey(std::string_view key) {
    return values_.find(key) != values_.end();
}

void MemoryPrefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryPrefs::DeleteAll() {
    values_.clear();
}

PrefsNotice MemoryPrefs::TakeNotice() {
    // Reading resets it, so the notice is given once until SetNotice sets another.
    return std::exchange(notice_, PrefsNotice::None);
}

}  // namespace lf
