#pragma once
// The engine's own record of every object and component, kept beside its handle slot (the
// platform headers show only the slot). Records live in one table with the handles, since a
// slot names one object in the whole process; a record is cleared when its slot is taken.

#include <cstdint>

#include "platform/object.h"

namespace lf {

struct RuntimeCore;

struct ObjectRecord {
    RuntimeCore* core = nullptr;  // the runtime that made the object (a game object's record)
    // A component's record in the backend that serves it (a body, a collider, a wheel, a
    // voice, a drawable), owned by that backend; each kind of component has one backend at most.
    void* backend = nullptr;
    int backendIndex = -1;  // its place in that backend's list, for a backend that lists them
    void* lent = nullptr;   // what the component keeps for its backend (a body's BodyCarry)

    // What the object or component lent when it was made (see platform/object.h).
    detail::ObjectState* object = nullptr;
    detail::TransformLinks* links = nullptr;
    detail::ComponentState* component = nullptr;

    // A game object's lifecycle.
    std::uint64_t serial = 0;        // creation order
    bool creationPending = false;    // built, but its creation callbacks have not run yet
    bool survivesSceneChange = false;
    bool pruneQueued = false;        // its child list holds destroyed children until the flush ends
    // Both: gone from the scene; the memory is reused after the frame.
    bool destroyed = false;
    // A component's lifecycle.
    std::uint32_t callbacks = 0;     // which callbacks its type overrides (Callback bits)
    bool awoken = false;
    bool started = false;
    bool startQueued = false;
    bool enableCalled = false;       // OnEnable ran and OnDisable has not yet
    bool destroyCalled = false;      // OnDestroy ran
    std::uint32_t routineCount = 0;  // its routines and delayed calls still to run
    std::uint32_t invokeCount = 0;
};

namespace detail {
// The table's start; it moves when the table grows.
inline ObjectRecord* gRecords = nullptr;
}  // namespace detail

// The table moves when it grows, which any new object may make it do: look a record up again
// after anything that can make objects (a callback), rather than keep a reference across it.
inline ObjectRecord& RecordOf(const Object& o) {
    return detail::gRecords[detail::Handles::SlotOf(o)];
}
inline detail::ObjectState& State(const GameObject& go) { return *RecordOf(go).object; }
inline detail::ComponentState& State(const Component& c) { return *RecordOf(c).component; }
inline detail::TransformLinks& Links(const Transform& t) { return *RecordOf(t.gameObject()).links; }

// The key to GameObject's constructor.
struct detail::ObjectKey {};

}  // namespace lf
