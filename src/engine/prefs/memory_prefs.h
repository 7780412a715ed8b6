#pragma once
// A preference store that lives in memory only: tests, the browser's copy of its local storage,
// and the fallback when the player's data folder cannot be written. Keys and their entries come
// from the engine's recycling allocator: a key saved for the first time during play (the first
// purchase of an upgrade) takes memory that was freed before rather than the heap.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/recycler.h"
#include "platform/prefs.h"

namespace lf {

class MemoryPrefs : public Prefs {
  public:
    std::int32_t GetInt(std::string_view key, std::int32_t def = 0) override;
    float GetFloat(std::string_view key, float def = 0.0f) override;
    std::string GetString(std::string_view key, std::string_view def = {}) override;
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    PrefsNotice TakeNotice() override;

    std::size_t size() const { return values_.size(); }
    // What the store is to tell the player once (tests play what a store on disk would meet).
    void SetNotice(PrefsNotice notice) { notice_ = notice; }

    using Value = std::variant<std::int32_t, float, std::string>;
    // Every key and its value, in key order (what a recording of a run keeps of the store).
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& [key, value] : values_) f(std::string_view(key), value);
    }
    void Set(std::string_view key, const Value& value) { Put(key, value); }

  private:
    using Key = std::basic_string<char, std::char_traits<char>, recycler::Allocator<char>>;
    template <typename T>
    const T* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);

    // Ordered, so anything that walks the store sees the same order on every run.
    std::map<Key, Value, std::less<>, recycler::Allocator<std::pair<const Key, Value>>> values_;
    PrefsNotice notice_ = PrefsNotice::None;
};

}  // namespace lf
