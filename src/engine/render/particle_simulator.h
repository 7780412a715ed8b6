#pragma once
// The renderer's side of particle effects: spawning the particles a system owes this frame and
// moving them. Purely visual; it draws from its own random generator, never the game's.

#include <span>

#include "engine/core/object_records.h"
#include "platform/render.h"

namespace lf {

class ParticleSimulator {
  public:
    // Spawns the frame's particles at the system's pose and ages and moves the live ones.
    static void Step(ParticleSystem& ps, float dt);
    static std::span<const Particle> particles(const ParticleSystem& ps) {
        return Carry(ps).particles;
    }
    // Colour and size of a particle at its age.
    static Color ColorOf(const ParticleSystem& ps, const Particle& p);
    static float SizeOf(const ParticleSystem& ps, const Particle& p);

  private:
    static void Spawn(ParticleSystem& ps, int count);
    // What the effect lent the renderer when it was made.
    static detail::ParticleCarry& Carry(const ParticleSystem& ps) {
        return *static_cast<detail::ParticleCarry*>(RecordOf(ps).lent);
    }
};

}  // namespace lf
