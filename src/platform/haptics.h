#pragma once
// Vibration the player feels in the hand. The game asks for short pulses (a hit taken, a
// crash, a kill); this service keeps the last requests, which tests and tools read, and hands
// each one to the device's motor when there is one: the browser's vibration on a phone, a game
// controller's rumble on a desktop. Switched off (the player's setting), a request is dropped
// before it is kept or felt. A run without a motor (headless, a desktop without a controller)
// keeps the requests all the same, so what the game asks for never depends on the machine.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lf {

// One pulse: how hard (0..1) and how long. `name` says what it is for ("hit_taken"); it views
// a literal of the game's, never text built at run time.
struct HapticPulse {
    std::string_view name;
    float strength = 0.5f;
    float seconds = 0.05f;
};

// The backend's motor. Rumble replaces whatever pulse is still playing.
class HapticDevice {
  public:
    virtual ~HapticDevice() = default;
    virtual void Rumble(const HapticPulse& pulse) = 0;
};

class Haptics {
  public:
    static constexpr std::size_t kKept = 16;
    static constexpr float kLongest = 1.0f;  // seconds: a pulse never buzzes longer

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

    void Vibrate(HapticPulse pulse) {
        if (!enabled_) return;
        pulse.strength = std::clamp(pulse.strength, 0.0f, 1.0f);
        pulse.seconds = std::clamp(pulse.seconds, 0.0f, kLongest);
        kept_[static_cast<std::size_t>(count_ % kKept)] = pulse;
        ++count_;
        if (device_) device_->Rumble(pulse);
    }

    // Requests since the start (those dropped while switched off not counted).
    std::uint64_t requestCount() const { return count_; }
    // The i-th of the last kept requests, oldest first; i < min(requestCount(), kKept).
    const HapticPulse& Kept(std::size_t i) const {
        const std::uint64_t first = count_ > kKept ? count_ - kKept : 0;
        return kept_[static_cast<std::size_t>((first + i) % kKept)];
    }
    std::size_t keptCount() const {
        return static_cast<std::size_t>(std::min<std::uint64_t>(count_, kKept));
    }
    // The newest request's name, empty before the first.
    std::string_view lastName() const {
        return count_ ? Kept(keptCount() - 1).name : std::string_view{};
    }

    // ---- the backend ----
    // The motor that feels the pulses, or null for none; the caller keeps it alive while set.
    void SetDevice(HapticDevice* device) { device_ = device; }
    HapticDevice* device() const { return device_; }

  private:
    bool enabled_ = true;
    std::array<HapticPulse, kKept> kept_{};
    std::uint64_t count_ = 0;
    HapticDevice* device_ = nullptr;
};

}  // namespace lf
