#pragma once
// What a run costs: the processor time of every frame on the main thread (from one frame's
// start to the next one's, so waiting for the display or a paused window costs nothing), the
// frame rate in wall time and the process's peak resident memory. The host adds it as the first
// backend, so a frame's time covers every backend and component; the summary reports it.
//
// Frame times go into a fixed histogram (5 microseconds a bucket), so keeping them costs no
// allocation however long the run; percentiles are read to that resolution.

#include <array>
#include <cstdint>

#include "engine/core/subsystem.h"

namespace lf::app {

class FrameTiming final : public Subsystem {
  public:
    FrameTiming();

    void BeginFrame(float unscaledDelta) override;
    // Closes the frame in progress (the last one of a run); more frames may follow.
    void Finish();
    // Counts one frame of this many processor milliseconds (BeginFrame and Finish measure them).
    void Record(double cpuMs);

    std::uint64_t frames() const { return frames_; }
    // Processor milliseconds of a frame at this share of the frames (0.5: the median), 0 with
    // no frame measured.
    double PercentileMs(double share) const;
    double maxMs() const { return maxMs_; }
    // Frames per second of wall time, from the first frame's start to the last one's end.
    double fps() const;
    // The largest resident set of the process so far, in MiB (0 where it cannot be read).
    static double PeakResidentMiB();

  private:
    static constexpr double kBucketMs = 0.005;
    static constexpr std::size_t kBuckets = 40000;  // up to 200 ms; longer frames go in the last

    std::array<std::uint32_t, kBuckets> histogram_{};
    std::uint64_t frames_ = 0;
    double maxMs_ = 0;
    bool open_ = false;
    double frameStartCpu_ = 0;
    double firstStartWall_ = 0;
    double lastEndWall_ = 0;
};

}  // namespace lf::app
