#pragma once
// Run statistics that game systems report and the app prints in a headless run's summary
// ("distance", "pieces", "spawned.Car1", "pool_max.Bus", ...). Keys are kept in order, so the
// summary reads the same on every run; updating a known key does not allocate.

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace lf {

class Stats {
  public:
    using Value = std::variant<double, std::string>;

    void Set(std::string_view key, double v) { Slot(key) = v; }
    // A text is written into the key's own string, which first gets room for a short line:
    // a later text up to that length allocates nothing.
    void SetText(std::string_view key, std::string_view v) {
        Value& s = Slot(key);
        if (auto* text = std::get_if<std::string>(&s)) {
            text->assign(v);
            return;
        }
        std::string& text = s.emplace<std::string>();
        text.reserve(kTextRoom);
        text.assign(v);
    }
    void Add(std::string_view key, double v = 1) {
        Value& s = Slot(key);
        if (auto* d = std::get_if<double>(&s))
            *d += v;
        else
            s = v;
    }
    // Keeps the largest value reported.
    void Max(std::string_view key, double v) {
        Value& s = Slot(key);
        if (auto* d = std::get_if<double>(&s)) {
            if (v > *d) *d = v;
        } else {
            s = v;
        }
    }
    const Value* Find(std::string_view key) const {
        auto it = values_.find(key);
        return it == values_.end() ? nullptr : &it->second;
    }
    double Number(std::string_view key, double def = 0) const {
        const Value* v = Find(key);
        const double* d = v ? std::get_if<double>(v) : nullptr;
        return d ? *d : def;
    }
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }
    void Clear() { values_.clear(); }

  private:
    static constexpr std::size_t kTextRoom = 47;
    Value& Slot(std::string_view key) {
        auto it = values_.find(key);
        if (it == values_.end()) it = values_.emplace(std::string(key), 0.0).first;
        return it->second;
    }
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace lf
