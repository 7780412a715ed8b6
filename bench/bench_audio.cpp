// Audio: what start-up pays to synthesise the clips, and what a frame of steady play costs
// with every channel busy (sources ending, restarting and looping, as gunfire and music do).
// Reports heap allocations per frame (the goal is 0).

#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <vector>

#include "alloc_counter.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/music.h"
#include "engine/audio/sound_effects.h"
#include "engine/core/runtime.h"
#include "platform/resources.h"

namespace lf {
namespace {

void BM_SynthesizeEffects(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(synth::SynthesizeEffects());
}
BENCHMARK(BM_SynthesizeEffects)->Unit(benchmark::kMillisecond);

void BM_SynthesizeMusic(benchmark::State& state) {
    const std::string_view name = synth::kMusicNames[state.range(0)];
    state.SetLabel(std::string(name));
    for (auto _ : state) benchmark::DoNotOptimize(synth::SynthesizeMusic(name));
}
BENCHMARK(BM_SynthesizeMusic)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Every clip at once, as a start-up that made everything eagerly would.
void BM_SynthesizeEverything(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(synth::SynthesizeEffects());
        benchmark::DoNotOptimize(synth::SynthesizeMusicTracks());
    }
}
BENCHMARK(BM_SynthesizeEverything)->Unit(benchmark::kMillisecond);

// A frame with all 32 channels busy: effects that end and are fired again, looping hums, and
// two music tracks, on the dummy device (state.range(0) == 1) or without one.
void BM_AudioFrame(benchmark::State& state) {
    RuntimeServices services;
    services.headless = true;
    Runtime rt(services);
    AudioOptions options;
    options.headless = true;
    options.openDevice = state.range(0) == 1;
    AudioSystem& audio = AudioSystem::Install(rt, options);
    std::vector<AudioSource*> sources;
    const char* clips[] = {"gunshot", "coin", "engine_hum", "crash", "bomb_tick"};
    for (int i = 0; i < AudioSystem::kChannels - AudioSystem::kMusicChannels; ++i) {
        AudioSource& s = rt.CreateObject("Effect").AddComponent<AudioSource>();
        s.clip = rt.resources().Load<AudioClip>(clips[i % 5]);
        s.loop = i % 5 == 2;
        sources.push_back(&s);
    }
    for (const char* name : {"music_city", "music_jungle"}) {
        AudioSource& m = rt.CreateObject("Music").AddComponent<AudioSource>();
        m.clip = rt.resources().Load<AudioClip>(name);
        m.category = AudioCategory::Music;
        m.Play();
    }
    const auto frame = [&] {
        for (AudioSource* s : sources)
            if (!s->isPlaying()) s->Play();
        audio.setMusicVolume(audio.musicVolume() == 1.0f ? 0.5f : 1.0f);
        rt.Tick(1.0 / 60.0);
    };
    for (int i = 0; i < 240; ++i) frame();  // every clip has met the device once
    const std::uint64_t before = bench::AllocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
    state.counters["playing"] = audio.playingCount();
}
BENCHMARK(BM_AudioFrame)->Arg(0)->Arg(1)->ArgNames({"device"});

}  // namespace
}  // namespace lf
