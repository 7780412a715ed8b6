/*
 * Keeps preferences in memory and mirrors each change to named text items, one tagged string per
 * value. The constructor passes the loaded items through Decode into values_, while keys_ records
 * which keys hold a value. Setters change values_ first and then hand the encoded text to Write,
 * so a refused write never alters what the run reads. usable_ is settled during construction; once
 * it is false, no later call touches storage_, which may be null.
 */
#include "engine/prefs/storage_prefs.h"

#include <bit>
#include <charconv>
#include <cstdio>
#include <utility>

namespace lf {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Whether text can travel to a browser string and back unchanged: well-formed UTF-8 (no
// overlong forms, surrogates or code points past U+10FFFF) without NUL.
bool IsPlainText(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == 0) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // 0xc0 and 0xc1 could only start overlong forms.
        const int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc2 ? 1 : -1;
        // Also refuses a sequence cut off by the end of the text: with extra 2, i + 2 must still
        // be an index of s.
        if (extra < 0 || c > 0xf4 || i + static_cast<std::size_t>(extra) >= s.size()) return false;
        // The mask keeps the lead byte's payload bits: 0x1f, 0x0f or 0x07 for one, two or three
        // following bytes. For c3 a9, cp starts as 3 and the loop makes it (3 << 6) | 0x29 = 0xe9.
        std::uint32_t cp = c & (0x3f >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((d & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3f);
        }
        // The smallest code point that needs each length, indexed by extra: e0 80 80 decodes to 0,
        // below 0x800, and is refused.
        static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

std::string ToHex(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        // Where char is signed, a byte of 0x80 or more would otherwise give a negative index into
        // kHex.
        const auto c = static_cast<unsigned char>(ch);
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    }
    return out;
}

// Takes lower case only, as ToHex writes it.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// On false, out may hold the bytes before the bad digit, so the caller must discard it. Empty
// input succeeds with an empty result.
bool FromHex(std::string_view hex, std::string& out) {
    if (hex.size() % 2 != 0) return false;
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

// from_chars skips no spaces and takes no plus sign or 0x. "12a" fails on the end check though
// value is already 12, and a number too large for T fails through ec.
template <typename T>
bool ParseWhole(std::string_view s, T& value, int base = 10) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    return ec == std::errc{} && end == s.data() + s.size();
}

}  // namespace

std::string StoragePrefs::EncodeInt(std::int32_t value) {
    return "i:" + std::to_string(value);
}

// 1.0f has the bits 0x3f800000 and becomes "f:3f800000"; the buffer holds eight digits and the
// terminator.
std::string StoragePrefs::EncodeFloat(float value) {
    char bits[9];
    std::snprintf(bits, sizeof bits, "%08x",
                  static_cast<unsigned>(std::bit_cast<std::uint32_t>(value)));
    return std::string("f:") + bits;
}

// An empty string counts as plain and becomes "s:"; the single byte ff becomes "x:ff".
std::string StoragePrefs::EncodeString(std::string_view value) {
    if (IsPlainText(value)) return "s:" + std::string(value);
    return "x:" + ToHex(value);
}

StoragePrefs::StoragePrefs(std::unique_ptr<TextStorage> storage, Log& log, std::string prefix,
                           Access access)
    : storage_(std::move(storage)),
      log_(log),
      prefix_(std::move(prefix)),
      readOnly_(access == Access::ReadOnly) {
    LoadItems();
    // Must follow LoadItems. If loading already cleared usable_, its own warning has been logged
    // and this one is skipped.
    if (readOnly_ && usable_) {
        usable_ = false;
        log_.Warning("prefs: the stored progress is read, and nothing of this run is written");
    }
}

// The first call uses up the notice even when it returns None. A write refused later leaves
// usable_ true, so it raises no notice.
PrefsNotice StoragePrefs::TakeNotice() {
    if (std::exchange(noticeTaken_, true) || usable_) return PrefsNotice::None;
    return PrefsNotice::NotSaved;
}

// "lanefire/" gives "lanefire#format".
std::string StoragePrefs::FormatName() const {
    // '#' cannot start a key's item: keys follow the prefix directly and the format item
    // replaces the prefix's last character.
    return prefix_.substr(0, prefix_.size() - 1) + "#format";
}

void StoragePrefs::LoadItems() {
    std::vector<TextStorage::Item> items;
    // The prefix is searched without its last character, so one Load returns both the keys' items
    // and the format item.
    if (!storage_ || !storage_->Load(prefix_.substr(0, prefix_.size() - 1), items)) {
        usable_ = false;
        log_.Warning(
            "prefs: the browser's storage cannot be read; progress and settings live in "
            "memory for this run only");
        return;
    }
    const std::string format = FormatName();
    // The format is checked in a pass of its own, before the second loop can decode or remove
    // anything. Without a format item the values are read as the current format, and the first
    // write adds it.
    for (const auto& [name, value] : items) {
        if (name == format && value != kFormat) {
            usable_ = false;
            values_.DeleteAll();
            keys_.clear();
            log_.Warning("prefs: the stored progress has format \"" + value +
                         "\", which this build does not know; starting fresh in memory and "
                         "leaving it untouched");
            return;
        }
        if (name == format) formatWritten_ = true;
    }
    int dropped = 0;
    for (const auto& [name, value] : items) {
        // The shortened prefix also matches names such as "lanefireX", which are not this store's
        // to decode or remove.
        if (name == format || name.compare(0, prefix_.size(), prefix_) != 0) continue;
        const std::string_view key = std::string_view(name).substr(prefix_.size());
        if (Decode(key, value)) continue;
        ++dropped;
        if (!readOnly_) storage_->Remove(name);
    }
    if (dropped > 0)
        log_.Warning("prefs: dropped " + std::to_string(dropped) +
                     " stored value(s) that could not be read");
}

// Fills values_ and keys_ only after the payload has parsed in full, so a false return leaves both
// unchanged.
bool StoragePrefs::Decode(std::string_view key, std::string_view text) {
    if (text.size() < 2 || text[1] != ':') return false;
    const std::string_view payload = text.substr(2);
    switch (text[0]) {
        case 'i': {
            std::int32_t v = 0;
            if (!ParseWhole(payload, v)) return false;
            values_.SetInt(key, v);
            break;
        }
        case 'f': {
            std::uint32_t bits = 0;
            // The length check is needed because ParseWhole alone would accept a shorter text such
            // as "3f8".
            if (payload.size() != 8 || !ParseWhole(payload, bits, 16)) return false;
            values_.SetFloat(key, std::bit_cast<float>(bits));
            break;
        }
        case 's':
            values_.SetString(key, payload);
            break;
        case 'x': {
            std::string bytes;
            if (!FromHex(payload, bytes)) return false;
            values_.SetString(key, bytes);
            break;
        }
        default:
            return false;
    }
    keys_.emplace(key);
    return true;
}

void StoragePrefs::WarnOnce(bool& said, const std::string& message) {
    if (said) return;
    said = true;
    log_.Warning(message);
}

void StoragePrefs::Write(std::string_view key, std::string text) {
    // Recorded before the early returns, so keys_ matches values_ even for values that stay in
    // memory.
    keys_.emplace(key);
    if (!usable_) return;
    if (!IsPlainText(key)) {
        WarnOnce(saidRefused_, "prefs: a key that is not plain text is kept in memory only");
        return;
    }
    // Goes in ahead of the first value, and is tried again at each write until the storage takes
    // it.
    if (!formatWritten_) formatWritten_ = storage_->Set(FormatName(), std::string(kFormat));
    // After a refusal the item keeps its earlier text, which the next load reads back.
    if (!storage_->Set(prefix_ + std::string(key), text))
        WarnOnce(saidRefused_,
                 "prefs: the browser's storage refused a write (full or forbidden); what it "
                 "refuses is kept for this run only");
}

std::int32_t StoragePrefs::GetInt(std::string_view key, std::int32_t def) {
    return values_.GetInt(key, def);
}

float StoragePrefs::GetFloat(std::string_view key, float def) {
    return values_.GetFloat(key, def);
}

std::string StoragePrefs::GetString(std::string_view key, std::string_view def) {
    return values_.GetString(key, def);
}

void StoragePrefs::SetInt(std::string_view key, std::int32_t value) {
    values_.SetInt(key, value);
    Write(key, EncodeInt(value));
}

void StoragePrefs::SetFloat(std::string_view key, float value) {
    values_.SetFloat(key, value);
    Write(key, EncodeFloat(value));
}

void StoragePrefs::SetString(std::string_view key, std::string_view value) {
    values_.SetString(key, value);
    Write(key, EncodeString(value));
}

bool StoragePrefs::HasKey(std::string_view key) {
    return values_.HasKey(key);
}

void StoragePrefs::DeleteKey(std::string_view key) {
    values_.DeleteKey(key);
    auto it = keys_.find(key);
    if (it == keys_.end()) return;
    keys_.erase(it);
    if (usable_) storage_->Remove(prefix_ + std::string(key));
}

// Walks keys_ rather than the storage, so the format item and foreign names stay; keys_ can be
// cleared only after the loop.
void StoragePrefs::DeleteAll() {
    values_.DeleteAll();
    if (usable_)
        for (const std::string& key : keys_) storage_->Remove(prefix_ + key);
    keys_.clear();
}

}  // namespace lf
