#pragma once
// The path of a FREE RIDE run, as the ghost keeps it: the car's pose at even steps of game time
// since the level began, and the car that drove it. Room for the samples is made once; when it
// is full every other sample goes and the step doubles, so an hour's run fits as well as a
// minute's, only coarser.
//
// As a file: "LANEFIRE GHOST 1\n", the car (int32), the step (float), the sample count (uint32),
// then per sample the position (3 floats) and rotation (4 floats), all little-endian, and last a
// CRC-32 of everything before it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math.h"

namespace lf {

class GhostPath {
  public:
    static constexpr std::size_t kCapacity = 8192;
    static constexpr float kFirstStep = 0.1f;  // seconds of game time

    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };

    // Empties it for a new run of `car`, with room for kCapacity samples.
    void Begin(int car);
    // The pose at `time` (game seconds since the level began) when its next sample is due.
    void Sample(float time, const Pose& pose);

    int car() const { return car_; }
    float step() const { return step_; }
    std::size_t size() const { return samples_.size(); }
    // Game seconds covered.
    float duration() const { return samples_.empty() ? 0 : step_ * float(samples_.size() - 1); }
    // Between samples, interpolated; held at the ends.
    Pose At(float time) const;

    std::vector<std::uint8_t> Encode() const;
    // The same into `out`, which holds kFileBytes without growing when made with that room.
    void EncodeInto(std::vector<std::uint8_t>& out) const;
    static constexpr std::size_t kFileBytes = 17 + 12 + kCapacity * 28 + 4;
    // False (and empty) for bytes that are not a whole, undamaged path.
    bool Decode(std::span<const std::uint8_t> bytes);

  private:
    int car_ = 0;
    float step_ = kFirstStep;
    std::vector<Pose> samples_;
};

}  // namespace lf
