// The browser's local storage as a TextStorage (the web build). Local storage keeps each item
// whole: a write either lands complete or throws (full, or storage switched off by the player).

#include <emscripten/emscripten.h>

#include <cstdlib>

#include "engine/prefs/storage_prefs.h"

namespace lf {

namespace {

// clang-format off
// Every item under the prefix as "name\0value\0...", in a buffer the caller frees; null when the
// storage cannot be read.
EM_JS(char*, lf_storage_load, (const char* prefix), {
    try {
        var p = UTF8ToString(prefix);
        var storage = window.localStorage;
        var nul = String.fromCharCode(0);
        var text = "";
        for (var i = 0; i < storage.length; ++i) {
            var name = storage.key(i);
            if (name === null || name.indexOf(p) !== 0) continue;
            var value = storage.getItem(name);
            if (value === null || name.indexOf(nul) >= 0 || value.indexOf(nul) >= 0) continue;
            text += name + nul + value + nul;
        }
        var size = lengthBytesUTF8(text) + 1;
        var out = _malloc(size);
        if (!out) return 0;
        stringToUTF8(text, out, size);
        // stringToUTF8 stops nowhere: NULs inside the text are copied as they are.
        return out;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, lf_storage_set, (const char* name, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(name), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, lf_storage_remove, (const char* name), {
    try {
        window.localStorage.removeItem(UTF8ToString(name));
        return 1;
    } catch (e) {
        return 0;
    }
});

// Reading window.localStorage itself throws where the player switched storage off.
EM_JS(int, lf_storage_available, (), {
    try {
        return window.localStorage ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on

class BrowserStorage final : public TextStorage {
  public:
    bool Load(std::string_view prefix, std::vector<Item>& items) override {
        char* text = lf_storage_load(std::string(prefix).c_str());
        if (!text) return false;
        // The text ends with its terminator after the last value's NUL.
        const char* p = text;
        while (*p) {
            std::string name = p;
            p += name.size() + 1;
            std::string value = p;
            p += value.size() + 1;
            items.emplace_back(std::move(name), std::move(value));
        }
        std::free(text);
        return true;
    }
    bool Set(const std::string& name, const std::string& value) override {
        return lf_storage_set(name.c_str(), value.c_str()) != 0;
    }
    bool Remove(const std::string& name) override { return lf_storage_remove(name.c_str()) != 0; }
};

}  // namespace

std::unique_ptr<TextStorage> OpenBrowserStorage() {
    if (!lf_storage_available()) return nullptr;
    return std::make_unique<BrowserStorage>();
}

}  // namespace lf
