#pragma once
// Bullet's sequential impulse solver, without the friction rows that cannot do anything.
//
// Bullet gives every contact point a friction row, whatever the two surfaces' friction. Most
// contacts of a busy road are between frictionless surfaces (the traffic's bodies glide on each
// other and on the road), and each of their rows is solved on every iteration only to be held
// at zero. A row with no friction and no impulse carried over from the last step is left out;
// what the solver works out is the same.

#include <btBulletDynamicsCommon.h>

namespace lf::physics_detail {

class Solver final : public btSequentialImpulseConstraintSolver {
  protected:
    void convertContacts(btPersistentManifold** manifolds, int count,
                         const btContactSolverInfo& info) override;
};

}  // namespace lf::physics_detail
