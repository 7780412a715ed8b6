#pragma once
// Short text built in place, for lines and names made during play (a log line, an event name):
// appending never allocates. What does not fit is cut at the capacity, and cut() says so.

#include <charconv>
#include <cstddef>
#include <string_view>
#include <system_error>

namespace lf {

template <std::size_t Capacity>
class FixedText {
  public:
    FixedText() = default;
    explicit FixedText(std::string_view text) { Append(text); }

    // Text that lies in this one's own characters is copied safely.
    FixedText& operator=(std::string_view text) {
        size_ = 0;
        cut_ = false;
        return Append(text);
    }

    FixedText& Append(std::string_view text) {
        const std::size_t room = Capacity - size_;
        const std::size_t n = text.size() < room ? text.size() : room;
        for (std::size_t i = 0; i < n; ++i) chars_[size_ + i] = text[i];
        size_ += n;
        cut_ = cut_ || n < text.size();
        chars_[size_] = '\0';
        return *this;
    }
    FixedText& Append(char c) { return Append(std::string_view(&c, 1)); }
    // In plain decimal, with its sign.
    FixedText& Append(long long value) {
        char digits[24];
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
        return Append(std::string_view(digits, error == std::errc{} ? end - digits : 0));
    }
    FixedText& Append(int value) { return Append(static_cast<long long>(value)); }

    void clear() {
        size_ = 0;
        cut_ = false;
        chars_[0] = '\0';
    }

    std::string_view view() const { return {chars_, size_}; }
    operator std::string_view() const { return view(); }
    const char* c_str() const { return chars_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Some text did not fit.
    bool cut() const { return cut_; }
    static constexpr std::size_t capacity() { return Capacity; }

    friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }

  private:
    char chars_[Capacity + 1] = {};
    std::size_t size_ = 0;
    bool cut_ = false;
};

}  // namespace lf
