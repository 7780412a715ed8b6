#pragma once
// The renderer's side of particle effects: spawning the particles a system owes this frame and
// moving them. Purely visual; it draws from its own random generator, never the game's.

#include <span>

#include "platform/render.h"

namespace lf {

class ParticleSimulator {
  public:
    // Spawns the frame's particles at the system's pose and ages and moves the live ones.
    static void Step(ParticleSystem& ps, float dt);
    static std::span<const Particle> particles(const ParticleSystem& ps) { return ps.particles_; }
    // Colour and size of a particle at its age.
    static Color ColorOf(const ParticleSystem& ps, const Particle& p);
    static float SizeOf(const ParticleSystem& ps, const Particle& p);

  private:
    static void Spawn(ParticleSystem& ps, int count);
};

}  // namespace lf
