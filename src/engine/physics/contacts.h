#pragma once
// Collision-enter and trigger-enter events: after each step, the pairs of colliders touching
// now are compared with those of the step before, and every new pair becomes one event,
// delivered to both sides in the order of the pair's collider ids.

#include <cstdint>
#include <vector>

#include "engine/physics/records.h"

namespace lf::physics_detail {

class ContactTracker {
  public:
    ContactTracker();
    // Reads the pairs touching after this step from Bullet's contact manifolds.
    void Gather(btCollisionDispatcher& dispatcher);
    // Calls OnCollisionEnter and OnTriggerEnter for the new pairs found by Gather.
    void Dispatch();
    // What the last Gather found: manifolds with a point, and their points.
    int manifolds() const { return manifolds_; }
    int points() const { return points_; }

  private:
    struct Candidate {
        std::uint64_t key;
        ColliderRecord* a;  // the lower id
        ColliderRecord* b;
        const btPersistentManifold* manifold;
        bool aIsBody0;
        bool trigger;
        float closest;  // smallest distance among the manifold's points
    };
    struct Event {
        ColliderRecord* a;
        ColliderRecord* b;
        bool trigger;
        int count;
        btVector3 velocityA, velocityB;
        btVector3 point[Collision::kMaxContacts];
        btVector3 normalTowardsA[Collision::kMaxContacts];
        float separation[Collision::kMaxContacts];
    };

    void Classify(const Candidate& c);
    Event MakeEvent(const Candidate& c) const;
    void Deliver(const Event& e, bool toA);
    void DeliverTo(GameObject& receiver, const Event& e, bool toA, const Collision* collision);

    std::vector<Candidate> candidates_;
    std::vector<std::uint64_t> touchingBefore_, touchingNow_;
    std::vector<std::uint64_t> overlappingBefore_, overlappingNow_;
    std::size_t touchingAt_ = 0, overlappingAt_ = 0;  // where Classify is in the before lists
    std::vector<Event> events_;
    int manifolds_ = 0, points_ = 0;
};

}  // namespace lf::physics_detail
