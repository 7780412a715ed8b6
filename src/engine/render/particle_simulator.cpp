/*
 * Moves a system's particles and spawns the ones it owes, using the list, count and random state
 * held in its carry. Step ages and moves the live particles, packs the survivors to the front and
 * then calls Spawn for frameEmit more. ColorOf and SizeOf work out the look from a particle's age
 * when asked.
 */
#include "engine/render/particle_simulator.h"

#include <algorithm>
#include <cmath>

namespace lf {

namespace {

std::uint32_t NextSeed() {
    // Visual only; a simple sequence keeps screenshots repeatable from run to run.
    static std::uint32_t counter = 0x9E3779B9u;
    counter = counter * 1664525u + 1013904223u;
    // Never 0: xorshift would stay at 0, and Spawn takes 0 as not yet seeded.
    return counter | 1u;
}

float Next01(std::uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(s >> 8) * (1.0f / 16777216.0f);
}

float Between(std::uint32_t& s, Vector2 range) {
    return range.x + (range.y - range.x) * Next01(s);
}

// A direction within `angle` degrees of +z, spread evenly over the spherical cap.
Vector3 ConeDirection(std::uint32_t& s, float angleDeg) {
    float cosMax = Mathf::Cos(Mathf::Clamp(angleDeg, 0.0f, 180.0f) * Mathf::Deg2Rad);
    // Equal steps in z cover equal areas of the sphere; at 180 degrees z runs from 1 to -1.
    float z = 1.0f - Next01(s) * (1.0f - cosMax);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    float phi = 2.0f * Mathf::PI * Next01(s);
    return {r * Mathf::Cos(phi), r * Mathf::Sin(phi), z};
}

}  // namespace

void ParticleSimulator::Spawn(ParticleSystem& ps, int count) {
    if (Carry(ps).rng == 0) Carry(ps).rng = NextSeed();
    std::uint32_t& s = Carry(ps).rng;
    const Transform& t = ps.transform();
    const bool world = ps.simulationSpace == ParticleSpace::World;
    const Quaternion rot = world ? t.rotation() : Quaternion::identity();
    const Vector3 origin = world ? t.position() : Vector3::zero();
    const auto cap = static_cast<std::size_t>(std::max(0, ps.maxParticles));
    for (int k = 0; k < count && Carry(ps).particles.size() < cap; ++k) {
        Vector3 dir = ConeDirection(s, ps.coneAngle);
        Particle p;
        p.position = origin + rot * (dir * (ps.shapeRadius * Next01(s)));
        p.velocity = rot * (dir * Between(s, ps.startSpeed));
        // The floor keeps age / lifetime from dividing by zero.
        p.lifetime = std::max(0.01f, Between(s, ps.startLifetime));
        p.size = Between(s, ps.startSize);
        p.spin = (Next01(s) * 2.0f - 1.0f) * ps.spin;
        p.rotation = Next01(s) * 360.0f;
        p.shade = 0.85f + 0.15f * Next01(s);
        Carry(ps).particles.push_back(p);
    }
}

void ParticleSimulator::Step(ParticleSystem& ps, float dt) {
    if (Carry(ps).particles.capacity() < static_cast<std::size_t>(std::max(0, ps.maxParticles)))
        Carry(ps).particles.reserve(static_cast<std::size_t>(std::max(0, ps.maxParticles)));
    auto& list = Carry(ps).particles;
    // Strong drag or a long frame can cancel the old velocity but not reverse it.
    const float keep = std::max(0.0f, 1.0f - ps.drag * dt);
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Particle p = list[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = p.velocity * keep + Vector3{0, -ps.gravity * dt, 0};
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        list[out++] = p;
    }
    list.resize(out);
    // New particles come after the move, so they are first seen at age 0; clearing the count keeps
    // a second Step from spawning them again.
    Spawn(ps, Carry(ps).frameEmit);
    Carry(ps).frameEmit = 0;
}

Color ParticleSimulator::ColorOf(const ParticleSystem& ps, const Particle& p) {
    Color c = Color::Lerp(ps.startColor, ps.endColor, p.age / p.lifetime);
    return {c.r * p.shade, c.g * p.shade, c.b * p.shade, c.a};
}

float ParticleSimulator::SizeOf(const ParticleSystem& ps, const Particle& p) {
    return p.size * Mathf::LerpUnclamped(1.0f, ps.endSizeScale, p.age / p.lifetime);
}

}  // namespace lf
