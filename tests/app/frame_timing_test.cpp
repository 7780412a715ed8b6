// The run's frame-time figures: nearest-rank percentiles read from the histogram.

#include "app/frame_timing.h"

#include <gtest/gtest.h>

namespace lf::app {
namespace {

TEST(FrameTiming, PercentilesOfTheFramesRecorded) {
    FrameTiming none;
    EXPECT_EQ(none.PercentileMs(0.5), 0.0);
    EXPECT_EQ(none.maxMs(), 0.0);

    FrameTiming t;
    for (int ms = 100; ms >= 1; --ms) t.Record(ms);  // the order does not matter
    EXPECT_EQ(t.frames(), 100u);
    EXPECT_NEAR(t.PercentileMs(0.5), 50.0, 0.005);
    EXPECT_NEAR(t.PercentileMs(0.99), 99.0, 0.005);
    EXPECT_NEAR(t.PercentileMs(1.0), 100.0, 0.005);
    EXPECT_NEAR(t.PercentileMs(0.0), 1.0, 0.005);  // the fastest frame, not nothing
    EXPECT_EQ(t.maxMs(), 100.0);

    // Past the histogram's end a frame still counts, at its own length; below a bucket's width
    // the median is never reported above the slowest frame.
    FrameTiming slow;
    slow.Record(0.001);
    slow.Record(900.0);
    slow.Record(1000.0);
    EXPECT_EQ(slow.PercentileMs(0.99), 1000.0);
    EXPECT_EQ(slow.maxMs(), 1000.0);
    FrameTiming tiny;
    tiny.Record(0.001);
    EXPECT_EQ(tiny.PercentileMs(0.5), 0.001);
}

}  // namespace
}  // namespace lf::app
