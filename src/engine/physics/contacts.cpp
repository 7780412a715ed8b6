#include "engine/physics/contacts.h"

#include <algorithm>

#include "engine/core/runtime_access.h"

namespace lf::physics_detail {

namespace {
// Bullet keeps contact points a little before shapes touch; a pair counts as touching once a
// point is this close, and keeps counting while Bullet keeps any point for it, so a body at
// rest does not flicker in and out of contact.
constexpr float kTouchDistance = 0.005f;
// A trigger counts something as inside once the two actually overlap.
constexpr float kOverlapDistance = 0.0f;

std::uint64_t PairKey(const ColliderRecord& a, const ColliderRecord& b) {
    return (static_cast<std::uint64_t>(a.s.id) << 32) | b.s.id;
}

bool Live(const ColliderRecord& c) {
    return !c.s.dead && c.comp && RuntimeAccess::receivesEvents(*c.comp);
}

btVector3 VelocityOf(const ColliderRecord& c) {
    return c.body ? c.body->velocityBeforeStep : btVector3(0, 0, 0);
}
}  // namespace

// Room for a busy level up front, so that steady play never grows these.
ContactTracker::ContactTracker() {
    constexpr std::size_t kPairs = 1024;
    constexpr std::size_t kEvents = 128;
    candidates_.reserve(kPairs);
    for (auto* v : {&touchingBefore_, &touchingNow_, &overlappingBefore_, &overlappingNow_})
        v->reserve(kPairs);
    events_.reserve(kEvents);
}

void ContactTracker::Gather(btCollisionDispatcher& dispatcher) {
    candidates_.clear();
    events_.clear();
    manifolds_ = 0;
    points_ = 0;
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        ++manifolds_;
        points_ += points;
        // Bullet gives each pair of compound children a manifold of its own, so the first
        // point names the pair for all of them.
        const btManifoldPoint& first = m->getContactPoint(0);
        ColliderRecord* c0 = ColliderOf(m->getBody0(), first.m_index0);
        ColliderRecord* c1 = ColliderOf(m->getBody1(), first.m_index1);
        if (!c0 || !c1 || c0 == c1 || c0->s.dead || c1->s.dead) continue;
        float closest = first.getDistance();
        for (int j = 1; j < points; ++j)
            closest = std::min(closest, m->getContactPoint(j).getDistance());
        bool swap = c0->s.id > c1->s.id;
        ColliderRecord* a = swap ? c1 : c0;
        ColliderRecord* b = swap ? c0 : c1;
        candidates_.push_back(
            {PairKey(*a, *b), a, b, m, !swap, c0->trigger || c1->trigger, closest});
    }
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& x, const Candidate& y) {
        return x.key != y.key ? x.key < y.key : x.closest < y.closest;
    });
    touchingNow_.clear();
    overlappingNow_.clear();
    touchingAt_ = 0;
    overlappingAt_ = 0;
    for (std::size_t i = 0; i < candidates_.size(); ++i)
        if (i == 0 || candidates_[i].key != candidates_[i - 1].key) Classify(candidates_[i]);
    touchingBefore_.swap(touchingNow_);
    overlappingBefore_.swap(overlappingNow_);
}

void ContactTracker::Classify(const Candidate& c) {
    // Candidates come in key order, as do last step's pairs: one walk along both.
    const auto& before = c.trigger ? overlappingBefore_ : touchingBefore_;
    auto& now = c.trigger ? overlappingNow_ : touchingNow_;
    std::size_t& at = c.trigger ? overlappingAt_ : touchingAt_;
    while (at < before.size() && before[at] < c.key) ++at;
    bool was = at < before.size() && before[at] == c.key;
    if (!was && c.closest > (c.trigger ? kOverlapDistance : kTouchDistance)) return;
    now.push_back(c.key);
    if (!was) events_.push_back(MakeEvent(c));
}

ContactTracker::Event ContactTracker::MakeEvent(const Candidate& c) const {
    Event e{};
    e.a = c.a;
    e.b = c.b;
    e.trigger = c.trigger;
    e.velocityA = VelocityOf(*c.a);
    e.velocityB = VelocityOf(*c.b);
    if (c.trigger) return e;
    int points = std::min(c.manifold->getNumContacts(), Collision::kMaxContacts);
    for (int j = 0; j < points; ++j) {
        const btManifoldPoint& p = c.manifold->getContactPoint(j);
        // Bullet's normal points from body 1 towards body 0.
        e.normalTowardsA[j] = c.aIsBody0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
        e.point[j] = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
        e.separation[j] = p.getDistance();
    }
    e.count = points;
    return e;
}

void ContactTracker::Dispatch() {
    for (const Event& e : events_) {
        if (!Live(*e.a) || !Live(*e.b)) continue;
        Deliver(e, true);
        if (!Live(*e.a) || !Live(*e.b)) continue;
        Deliver(e, false);
    }
}

void ContactTracker::Deliver(const Event& e, bool toA) {
    const ColliderRecord& self = toA ? *e.a : *e.b;
    const ColliderRecord& other = toA ? *e.b : *e.a;
    Collision collision;
    if (!e.trigger) {
        collision.collider = other.comp;
        collision.gameObject = &other.comp->gameObject();
        collision.transform = &other.comp->transform();
        collision.rigidbody = other.body ? other.body->comp : nullptr;
        collision.relativeVelocity =
            FromBt(toA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB);
        collision.contactCount = e.count;
        for (int j = 0; j < e.count; ++j) {
            ContactPoint& cp = collision.contacts[static_cast<std::size_t>(j)];
            cp.point = FromBt(e.point[j]);
            cp.normal = FromBt(toA ? e.normalTowardsA[j] : -e.normalTowardsA[j]);
            cp.thisCollider = self.comp;
            cp.otherCollider = other.comp;
            cp.separation = e.separation[j];
        }
    }
    GameObject& own = self.comp->gameObject();
    GameObject* bodyObject =
        self.body && self.body->comp ? &self.body->comp->gameObject() : nullptr;
    DeliverTo(own, e, toA, e.trigger ? nullptr : &collision);
    if (bodyObject && bodyObject != &own && Live(*e.a) && Live(*e.b))
        DeliverTo(*bodyObject, e, toA, e.trigger ? nullptr : &collision);
}

void ContactTracker::DeliverTo(GameObject& receiver, const Event& e, bool toA,
                               const Collision* collision) {
    const Callback wanted = collision ? kCbCollision : kCbTrigger;
    // Handlers may add components or end either collider; re-check after every call.
    for (std::size_t i = 0; i < receiver.components().size(); ++i) {
        Component* c = receiver.components()[i];
        if (!RuntimeAccess::wants(*c, wanted) || !RuntimeAccess::receivesEvents(*c)) continue;
        if (collision)
            c->OnCollisionEnter(*collision);
        else
            c->OnTriggerEnter(*(toA ? e.b : e.a)->comp);
        if (!Live(*e.a) || !Live(*e.b)) return;
    }
}

}  // namespace lf::physics_detail
