#pragma once
// A run's final state as recordings, replays and the golden runs compare it: a hash of every
// body, and the summary without what the run cost.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace lf {
class Runtime;
}

namespace lf::app {

// 64-bit FNV-1a.
class Fnv {
  public:
    void Bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) value_ = (value_ ^ p[i]) * 0x100000001b3ull;
    }
    void Float(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
    void Double(double d) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
    void Text(std::string_view s) {
        const std::uint64_t n = s.size();
        Bytes(&n, sizeof n);
        Bytes(s.data(), s.size());
    }
    std::uint64_t value() const { return value_; }
    std::string Hex() const {
        char buf[17];
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(value_));
        return buf;
    }

  private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

// Every body (each object carrying a Rigidbody, in creation order, pooled copies included): its
// name, active flag, position, rotation and velocity, bit for bit. `trace`, when given, gets a
// line of text per body (hex floats, exact), to find where two runs part.
std::string BodiesHash(Runtime& runtime, std::string* trace = nullptr);

// The summary line without real_seconds, timing and the signal that stopped the run: what
// must repeat.
std::string ReproducibleSummary(Runtime& runtime);

}  // namespace lf::app
