#include "app/frame_timing.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace lf::app {

namespace {

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The main thread's processor time; wall time where the platform has no such clock.
double ThreadCpuSeconds() {
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return WallSeconds();
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

FrameTiming::FrameTiming() = default;

void FrameTiming::BeginFrame(float) {
    const double cpu = ThreadCpuSeconds();
    const double wall = WallSeconds();
    if (open_) {
        Record((cpu - frameStartCpu_) * 1000.0);
        lastEndWall_ = wall;
    } else if (frames_ == 0) {
        firstStartWall_ = wall;
    }
    open_ = true;
    frameStartCpu_ = cpu;
}

void FrameTiming::Finish() {
    if (!open_) return;
    Record((ThreadCpuSeconds() - frameStartCpu_) * 1000.0);
    lastEndWall_ = WallSeconds();
    open_ = false;
}

void FrameTiming::Record(double cpuMs) {
    cpuMs = std::max(cpuMs, 0.0);
    const auto bucket = static_cast<std::size_t>(cpuMs / kBucketMs);
    ++histogram_[std::min(bucket, kBuckets - 1)];
    maxMs_ = std::max(maxMs_, cpuMs);
    ++frames_;
}

double FrameTiming::PercentileMs(double share) const {
    if (frames_ == 0) return 0.0;
    // The frame at this rank, counted from 1, as the nearest-rank percentile has it.
    const auto rank = std::max<std::uint64_t>(
        1, static_cast<std::uint64_t>(std::ceil(share * static_cast<double>(frames_))));
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < kBuckets; ++i) {
        seen += histogram_[i];
        if (seen < rank) continue;
        // The last bucket holds every longer frame: only the slowest one's length is known.
        if (i == kBuckets - 1) return maxMs_;
        // The bucket's middle, but never beyond the slowest frame measured.
        return std::min((static_cast<double>(i) + 0.5) * kBucketMs, maxMs_);
    }
    return maxMs_;
}

double FrameTiming::fps() const {
    const double seconds = lastEndWall_ - firstStartWall_;
    return frames_ > 0 && seconds > 0 ? static_cast<double>(frames_) / seconds : 0.0;
}

double FrameTiming::PeakResidentMiB() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace lf::app
