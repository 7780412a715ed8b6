// The game's synthesised clips: repeatable to the byte, the lengths the game relies on, levels
// that never clip, music without silent holes, and an engine hum that loops without a seam.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/audio/clip_library.h"

namespace lf {
namespace {

const AudioClip& Clip(const std::string& name) {
    for (const auto& c : SynthesizedClips())
        if (c->name() == name) return *c;
    ADD_FAILURE() << "no clip " << name;
    return *SynthesizedClips().front();
}

double WindowRms(std::span<const std::int16_t> s, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / count) / 32768.0;
}

TEST(Clips, SynthesisIsIdenticalEveryTime) {
    const auto& cached = SynthesizedClips();
    // Part of a track made a few bars at a time, as the frames after its first play do, the
    // rest at once when asked for: the bytes must not depend on how the work was divided.
    const AudioClip& city = Clip("music_city");
    if (StartMusic(city)) {
        for (int i = 0; i < 7; ++i) ASSERT_TRUE(PrepareMusic(3));
    }
    const auto fresh = SynthesizeAllClips();
    ASSERT_EQ(fresh.size(), cached.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        EXPECT_EQ(fresh[i]->name(), cached[i]->name());
        EXPECT_TRUE(std::ranges::equal(fresh[i]->samples(), cached[i]->samples()))
            << fresh[i]->name();
    }
}

TEST(Clips, MusicIsMadeOnlyOnceStartedAndThenBarByBar) {
    // (Another test in this process may have made them already.)
    const AudioClip& desert = Clip("music_desert");
    const AudioClip& jungle = Clip("music_jungle");
    if (!desert.ready() && !jungle.ready()) {
        EXPECT_FALSE(PrepareMusic(4));  // nothing is made before it plays
        EXPECT_FALSE(desert.ready());
        EXPECT_TRUE(StartMusic(desert));
        int calls = 0;
        while (PrepareMusic(4) && calls < 1000) ++calls;
        EXPECT_TRUE(desert.ready());
        EXPECT_FALSE(jungle.ready());  // the track that was not played is not made
        EXPECT_GT(calls, 5);           // spread over frames, not all in one
    }
    EXPECT_FALSE(StartMusic(Clip("coin")));  // not a track
    for (const auto& clip : SynthesizedClips()) {
        if (!clip->ready()) {
            EXPECT_TRUE(StartMusic(*clip)) << clip->name();
        }
    }
    while (PrepareMusic(4)) {
    }
    for (const auto& clip : SynthesizedClips()) EXPECT_TRUE(clip->ready()) << clip->name();
    EXPECT_FALSE(StartMusic(desert));  // made: nothing to start
}

TEST(Clips, EveryClipTheGameNamesWithItsFormatAndLength) {
    struct Expect {
        int channels;
        double minSeconds, maxSeconds;
    };
    const std::map<std::string, Expect> expected = {
        {"gunshot", {1, 0.2, 0.6}},      {"crash", {1, 0.5, 1.5}},
        {"coin", {1, 0.2, 0.6}},         {"explosion", {1, 1.5, 3.5}},
        {"bomb_tick", {1, 0.05, 0.2}},   {"engine_hum", {1, 2.0, 2.0}},
        {"purchase", {1, 0.6, 1.5}},     {"button", {1, 0.03, 0.15}},
        {"music_city", {2, 60, 90}},     {"music_desert", {2, 60, 90}},
        {"music_jungle", {2, 60, 90}},   {"hit", {1, 0.05, 0.2}},
        {"blast", {1, 0.6, 1.5}},        {"low_health", {1, 0.5, 1.2}},
        {"boss_warning", {1, 1.0, 2.5}}, {"win_sting", {1, 1.0, 2.5}},
        {"loss_sting", {1, 1.0, 2.5}},
    };
    ASSERT_EQ(SynthesizedClips().size(), expected.size());
    for (const auto& clip : SynthesizedClips()) {
        const auto it = expected.find(clip->name());
        ASSERT_NE(it, expected.end()) << clip->name();
        EXPECT_EQ(clip->channels(), it->second.channels) << clip->name();
        EXPECT_EQ(clip->frequency(), 44100) << clip->name();
        EXPECT_GE(clip->length(), it->second.minSeconds) << clip->name();
        EXPECT_LE(clip->length(), it->second.maxSeconds) << clip->name();
    }
}

TEST(Clips, AudibleButNeverAtFullScale) {
    for (const auto& clip : SynthesizedClips()) {
        int peak = 0;
        for (std::int16_t v : clip->samples()) peak = std::max(peak, std::abs(int(v)));
        EXPECT_LT(peak, 32767 * 0.98) << clip->name();
        EXPECT_GT(peak, 32767 / 4) << clip->name();
    }
}

TEST(Clips, OneShotsEndInSilence) {
    for (const auto& clip : SynthesizedClips()) {
        if (clip->name() == "engine_hum") continue;
        const auto s = clip->samples();
        const std::size_t tail = 64 * clip->channels();
        EXPECT_LT(WindowRms(s, s.size() - tail, tail), 0.002) << clip->name();
        EXPECT_LE(std::abs(int(s.back())), 64) << clip->name();
    }
}

TEST(Clips, MusicHasNoSilentHoleAndNoSectionTooLoud) {
    for (const char* name : {"music_city", "music_desert", "music_jungle"}) {
        const AudioClip& clip = Clip(name);
        const auto s = clip.samples();
        const std::size_t window = 2 * 44100 * 2;  // two seconds of stereo
        // The last window holds the final chord's decay.
        for (std::size_t from = 0; from + 2 * window <= s.size(); from += window) {
            const double rms = WindowRms(s, from, window);
            EXPECT_GT(rms, 0.02) << name << " at " << from / 88200.0 << " s";
            EXPECT_LT(rms, 0.3) << name << " at " << from / 88200.0 << " s";
        }
        const double whole = WindowRms(s, 0, s.size());
        EXPECT_GT(whole, 0.08) << name;
        EXPECT_LT(whole, 0.22) << name;
    }
}

TEST(Clips, EngineHumLoopsWithoutASeam) {
    const AudioClip& hum = Clip("engine_hum");
    const auto s = hum.samples();
    ASSERT_EQ(s.size(), 88200u);
    // Across the seam (last sample, then the first again) the wave moves no faster and bends
    // no sharper than anywhere inside the loop: a click would show as a jump in either.
    const auto at = [&](long i) { return int(s[static_cast<std::size_t>((i + 88200) % 88200)]); };
    int largestStep = 0, largestBend = 0;
    for (long i = 2; i < 88200; ++i) {
        largestStep = std::max(largestStep, std::abs(at(i) - at(i - 1)));
        largestBend = std::max(largestBend, std::abs(at(i) - 2 * at(i - 1) + at(i - 2)));
    }
    for (long i = 0; i < 2; ++i) {
        EXPECT_LE(std::abs(at(i) - at(i - 1)), largestStep) << i;
        EXPECT_LE(std::abs(at(i) - 2 * at(i - 1) + at(i - 2)), largestBend) << i;
    }
    EXPECT_LT(std::abs(at(0) - at(-1)), 2000);  // a tenth of the hum's swing, at most
    // Level does not change across the seam either.
    const double end = WindowRms(s, s.size() - 2205, 2205), start = WindowRms(s, 0, 2205);
    EXPECT_NEAR(end, start, 0.25 * start);
}

}  // namespace
}  // namespace lf
