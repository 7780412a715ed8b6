#pragma once
// A TextStorage in memory that a test can make unreadable or full, standing in for the
// browser's local storage.

#include <map>
#include <string>

#include "engine/prefs/storage_prefs.h"

namespace lf::testing_prefs {

struct StorageItems {
    std::map<std::string, std::string> items;
    bool unreadable = false;
    bool full = false;  // every write is refused
};

class MemoryStorage final : public TextStorage {
  public:
    explicit MemoryStorage(StorageItems& state) : state_(state) {}
    bool Load(std::string_view prefix, std::vector<Item>& items) override {
        if (state_.unreadable) return false;
        for (const auto& [name, value] : state_.items)
            if (name.starts_with(prefix)) items.emplace_back(name, value);
        return true;
    }
    bool Set(const std::string& name, const std::string& value) override {
        if (state_.full) return false;
        state_.items[name] = value;
        return true;
    }
    bool Remove(const std::string& name) override {
        state_.items.erase(name);
        return true;
    }

  private:
    StorageItems& state_;
};

}  // namespace lf::testing_prefs
