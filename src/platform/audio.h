#pragma once
// Audio: clips of PCM samples and the mixer's global settings.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace lf {

// A named clip of 16-bit PCM samples, interleaved when it has two channels. Clips are resources:
// they are made once and shared; the samples never change after construction, so the mixer may
// read them from its own thread.
class AudioClip {
public:
    AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples)
        : name_(std::move(name)),
          channels_(channels < 1 ? 1 : channels),
          frequency_(frequency < 1 ? 1 : frequency),
          samples_(std::make_shared<const std::vector<std::int16_t>>(std::move(samples))),
          id_(NextId()) {}

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one sample per channel each).
    std::size_t frames() const { return samples_->size() / static_cast<std::size_t>(channels_); }
    double length() const { return static_cast<double>(frames()) / frequency_; }
    std::span<const std::int16_t> samples() const { return *samples_; }
    // The same samples as a shared buffer, so a mixer can keep them alive while it plays.
    const std::shared_ptr<const std::vector<std::int16_t>>& sharedSamples() const {
        return samples_;
    }
    // Unique for the life of the process; never reused, unlike an address.
    std::uint64_t id() const { return id_; }

private:
    static std::uint64_t NextId() {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }

    std::string name_;
    int channels_;
    int frequency_;
    std::shared_ptr<const std::vector<std::int16_t>> samples_;
    std::uint64_t id_;
};

}  // namespace lf
