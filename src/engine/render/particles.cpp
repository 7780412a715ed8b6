// Particle effects: the game-visible state (playing, emitting, how many to spawn this frame),
// advanced in LateUpdate in every run, and the presets the game's effects start from.

#include <algorithm>
#include <cmath>

#include "engine/core/object_records.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/time.h"

namespace lf {

ParticleSystem::ParticleSystem() : RendererComponent(RenderKind::Particles) {
    // Lends carry_ to ParticleSimulator, which reads and writes it through this pointer; carry_
    // has to stay where it is while the record is in use.
    RecordOf(*this).lent = &carry_;
}

// Replaces the bursts and the fields its case names; the rest keep their values, such as spin in
// Sparks. Bursts have to be listed in time order, because Play and LateUpdate walk them with one
// index.
void ParticleSystem::ApplyPreset(ParticlePreset preset) {
    emission_.bursts.clear();
    switch (preset) {
        case ParticlePreset::Smoke:  // a damaged car's plume: slow, grey, rising and growing
            duration = 1;
            looping = true;
            // 14 a second living at most 1.8 seconds is about 25 alive, under the cap of 40.
            emission_.rateOverTime = 14;
            startLifetime = {1.2f, 1.8f};
            startSpeed = {0.6f, 1.2f};
            startSize = {0.5f, 0.9f};
            startColor = {0.30f, 0.30f, 0.32f, 0.8f};
            endColor = {0.62f, 0.62f, 0.65f, 0.0f};
            endSizeScale = 3.0f;
            // Step subtracts gravity, so a negative value lifts the smoke.
            gravity = -1.2f;
            drag = 0.6f;
            coneAngle = 15;
            shapeRadius = 0.2f;
            spin = 40;
            maxParticles = 40;
            blend = BlendMode::Transparent;
            break;
        case ParticlePreset::Sparks:  // a crash: a quick spray of hot bits that fall
            duration = 0.4f;
            looping = false;
            emission_.rateOverTime = 0;
            emission_.bursts.push_back({0.0f, 24});
            startLifetime = {0.25f, 0.5f};
            startSpeed = {5.0f, 10.0f};
            startSize = {0.08f, 0.16f};
            startColor = {1.0f, 0.85f, 0.35f, 1.0f};
            endColor = {1.0f, 0.35f, 0.05f, 0.0f};
            endSizeScale = 0.4f;
            gravity = 14;
            drag = 1.0f;
            coneAngle = 70;
            shapeRadius = 0.05f;
            maxParticles = 48;
            blend = BlendMode::Additive;
            break;
        case ParticlePreset::MuzzleFlash:  // one shot: a short bright puff along +z
            duration = 0.08f;
            looping = false;
            emission_.rateOverTime = 0;
            emission_.bursts.push_back({0.0f, 6});
            startLifetime = {0.05f, 0.09f};
            startSpeed = {1.0f, 3.0f};
            startSize = {0.25f, 0.4f};
            startColor = {1.0f, 0.9f, 0.55f, 1.0f};
            endColor = {1.0f, 0.5f, 0.1f, 0.0f};
            endSizeScale = 1.6f;
            gravity = 0;
            coneAngle = 12;
            shapeRadius = 0.02f;
            spin = 180;
            maxParticles = 12;
            simulationSpace = ParticleSpace::Local;
            blend = BlendMode::Additive;
            break;
        case ParticlePreset::Explosion:  // a wreck going up: fireball then smoke
            duration = 1.0f;
            looping = false;
            emission_.rateOverTime = 0;
            emission_.bursts.push_back({0.0f, 36});
            // Both bursts together make 52, within maxParticles.
            emission_.bursts.push_back({0.12f, 16});
            startLifetime = {0.5f, 1.1f};
            startSpeed = {3.0f, 7.0f};
            startSize = {0.8f, 1.6f};
            startColor = {1.0f, 0.62f, 0.18f, 1.0f};
            endColor = {0.25f, 0.22f, 0.22f, 0.0f};
            endSizeScale = 2.2f;
            gravity = -1.5f;
            drag = 2.0f;
            coneAngle = 180;
            shapeRadius = 0.6f;
            spin = 90;
            maxParticles = 64;
            blend = BlendMode::Transparent;
            break;
    }
}

void ParticleSystem::OnEnable() {
    RendererComponent::OnEnable();
    if (playOnAwake) Play();
}

// Restarts the clock and the bursts without removing live particles or requests already waiting.
void ParticleSystem::Play() {
    playing_ = true;
    time_ = 0;
    emitCarry_ = 0;
    nextBurst_ = 0;
    // Bursts at time 0 show in the frame Play was called in.
    while (nextBurst_ < emission_.bursts.size() && emission_.bursts[nextBurst_].time <= 0.0f) {
        // The index moves past these bursts even when emission is off, so they are skipped and not
        // delayed.
        if (emission_.enabled) requested_ += emission_.bursts[nextBurst_].count;
        ++nextBurst_;
    }
}

// Without clear, live particles finish their lives and requests already made still come out in the
// next LateUpdate.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitCarry_ = 0;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    requested_ = 0;
    carry_.frameEmit = 0;
    carry_.particles.clear();
}

void ParticleSystem::Emit(int n) {
    if (n > 0) requested_ = std::min(requested_ + n, maxParticles);
}

bool ParticleSystem::isEmitting() const {
    return playing_ && emission_.enabled && (looping || time_ < duration);
}

void ParticleSystem::LateUpdate() {
    const Time& t = engine().time();
    float dt = useRealTime ? t.unscaledDeltaTime() : t.deltaTime();
    // Taken before the playing check, so Emit works on a stopped system too.
    int owed = requested_;
    requested_ = 0;
    if (playing_) {
        float before = time_;
        time_ += dt;
        if (emission_.enabled && (looping || before < duration)) {
            // A one-shot emits only up to its end: with duration 0.4, a frame from 0.35 to 0.45
            // counts as 0.05 seconds.
            float active = looping ? dt : std::max(0.0f, std::min(time_, duration) - before);
            emitCarry_ += emission_.rateOverTime * active;
            // Fractions carry over: at 14 a second and 60 frames a second each frame adds 0.23, so
            // the fifth one spawns the first particle.
            int whole = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(whole);
            owed += whole;
            for (; nextBurst_ < emission_.bursts.size() &&
                   emission_.bursts[nextBurst_].time <= std::min(time_, duration);
                 ++nextBurst_)
                owed += emission_.bursts[nextBurst_].count;
        }
        // Runs after the burst loop, so bursts near the end go out before the index rewinds; those
        // at the start of the new round wait for the next frame. fmod needs a duration above 0.
        if (looping && time_ >= duration && duration > 0) {
            time_ = std::fmod(time_, duration);
            nextBurst_ = 0;
        }
        // A one-shot effect has played once its last particle could have died.
        if (!looping && time_ >= duration + MaxLifetime()) playing_ = false;
    }
    // Assigned, not added, so a run where nothing calls Step doesn't pile up particles to spawn.
    carry_.frameEmit = std::min(owed, maxParticles);
}

}  // namespace lf
