#pragma once
// A preference store over a storage of named text items, such as the browser's local storage.
// Every preference is one item, written whole by one Set: the storage never holds a value
// half-written, and a reload (or a browser restart) reads back every committed Set.
//
// Items: "<prefix><key>" holds "i:<decimal int>", "f:<8 hex digits of the float's bits>" (every
// float back bit for bit), "s:<text>" for a string of valid UTF-8 without NUL, or "x:<hex of
// the bytes>" for any other string. "<prefix>#format" holds the format, "1". Reads are served
// from memory, loaded once at start.
//
// A storage that cannot be read, or that holds a format this build does not know, leaves the
// store working in memory for this run, starting fresh, without touching what is stored. An
// item that does not decode is dropped (and removed). A write the storage refuses (full, or
// forbidden) keeps the value in memory for this run. Each case is logged once.
//
// Read only (another tab of the page holds the storage): the stored values are read and nothing
// is written. This, and a storage that cannot be used at all, is a game the player is told
// plays without saving (TakeNotice).

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/prefs/memory_prefs.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace lf {

class TextStorage {
  public:
    using Item = std::pair<std::string, std::string>;
    virtual ~TextStorage() = default;
    // Every item whose name starts with the prefix; false when the storage cannot be read.
    virtual bool Load(std::string_view prefix, std::vector<Item>& items) = 0;
    // False when the storage refused the write (nothing of it was stored).
    virtual bool Set(const std::string& name, const std::string& value) = 0;
    virtual bool Remove(const std::string& name) = 0;
};

class StoragePrefs : public Prefs {
  public:
    static constexpr std::string_view kFormat = "1";

    enum class Access { ReadWrite, ReadOnly };
    StoragePrefs(std::unique_ptr<TextStorage> storage, Log& log, std::string prefix = "lanefire/",
                 Access access = Access::ReadWrite);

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

    // True when the storage could not be used and this run keeps its values in memory.
    bool inMemory() const { return !usable_; }

    // The text an item holds for a value (exposed for tests of the format).
    static std::string EncodeInt(std::int32_t value);
    static std::string EncodeFloat(float value);
    static std::string EncodeString(std::string_view value);

  private:
    void LoadItems();
    bool Decode(std::string_view key, std::string_view text);
    void Write(std::string_view key, std::string text);
    std::string FormatName() const;
    void WarnOnce(bool& said, const std::string& message);

    std::unique_ptr<TextStorage> storage_;
    Log& log_;
    std::string prefix_;
    MemoryPrefs values_;
    std::set<std::string, std::less<>> keys_;  // the keys that have a value
    bool usable_ = true;
    bool formatWritten_ = false;
    bool saidRefused_ = false;
    bool noticeTaken_ = false;
    bool readOnly_ = false;
};

// The browser's local storage (the web build); null where there is none.
std::unique_ptr<TextStorage> OpenBrowserStorage();

}  // namespace lf
