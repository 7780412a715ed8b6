#include "engine/physics/solver.h"

namespace lf::physics_detail {

void Solver::convertContacts(btPersistentManifold** manifolds, int count,
                             const btContactSolverInfo& info) {
    btSequentialImpulseConstraintSolver::convertContacts(manifolds, count, info);
    // With two friction rows a contact, or friction solved beside each contact, the rows are
    // found by their place next to each other: left as they are.
    if (info.m_solverMode &
        (SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS))
        return;
    btConstraintArray& rows = m_tmpSolverContactFrictionConstraintPool;
    btConstraintArray& contacts = m_tmpSolverContactConstraintPool;
    // A contact finds its friction row by index (its warm start is written back from there),
    // and a friction row finds its contact. Kept rows move down; the contacts of dropped rows
    // point at one idle row (no friction, no impulse) kept at the end, whose solving changes
    // nothing.
    const int all = rows.size();
    int kept = 0;
    bool dropped = false;
    btSolverConstraint idle;
    for (int i = 0; i < all; ++i) {
        const btSolverConstraint& row = rows[i];
        const int contact = row.m_frictionIndex;
        if (row.m_friction == 0 && row.m_appliedImpulse == 0) {
            if (!dropped) idle = row;
            dropped = true;
            contacts[contact].m_frictionIndex = -1;
            continue;
        }
        if (kept != i) rows[kept] = row;
        contacts[contact].m_frictionIndex = kept;
        ++kept;
    }
    if (!dropped) return;
    rows[kept] = idle;
    for (int c = 0; c < contacts.size(); ++c)
        if (contacts[c].m_frictionIndex < 0) contacts[c].m_frictionIndex = kept;
    rows.resizeNoInitialize(kept + 1);
}

}  // namespace lf::physics_detail
