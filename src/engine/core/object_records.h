#pragma once
// The engine's own record of every object and component, kept in the room every object has
// beside its handle (the platform headers show only that room's size): made with the object,
// ended with its memory, and next to the object's own state, so a frame's walks over the
// components touch no memory but theirs.

#include <cstdint>
#include <new>
#include <type_traits>

#include "platform/object.h"

namespace lf {

struct RuntimeCore;

// A record is a game object's or a component's; the fields of the two kinds share their room.
struct ObjectRecord {
    // What the object or component lent when it was made (see platform/object.h).
    union {
        detail::ObjectState* object = nullptr;
        detail::ComponentState* component;
    };
    union {
        RuntimeCore* core = nullptr;  // a game object's: the runtime that made it
        // A component's record in the backend that serves it (a body, a collider, a wheel, a
        // voice, a drawable), owned by that backend; each kind of component has one at most.
        void* backend;
    };
    union {
        detail::TransformLinks* links = nullptr;  // a game object's transform's
        void* lent;  // what a component keeps for its backend (a body's BodyCarry, say)
    };
    std::uint64_t serial = 0;        // a game object's creation order
    int backendIndex = -1;           // a component's place in its backend's list, if it lists
    std::uint32_t callbacks = 0;     // which callbacks a component's type overrides
    std::uint32_t routineCount = 0;  // a component's routines and delayed calls still to run
    std::uint32_t invokeCount = 0;
    bool destroyed = false;  // gone from the scene; the memory is reused after the frame
    // A game object's lifecycle.
    bool creationPending = false;  // built, but its creation callbacks have not run yet
    bool survivesSceneChange = false;
    bool pruneQueued = false;  // its child list holds destroyed children until the flush ends
    // A component's lifecycle.
    bool awoken = false;
    bool started = false;
    bool startQueued = false;
    bool enableCalled = false;   // OnEnable ran and OnDisable has not yet
    bool destroyCalled = false;  // OnDestroy ran
};

static_assert(sizeof(ObjectRecord) <= detail::Handles::kEngineRoom && alignof(ObjectRecord) <= 8 &&
                  std::is_trivially_destructible_v<ObjectRecord>,
              "the engine's record must fit the room objects keep for it");

inline ObjectRecord& RecordOf(const Object& o) {
    return *std::launder(static_cast<ObjectRecord*>(detail::Handles::EngineRoom(o)));
}
inline detail::ObjectState& State(const GameObject& go) {
    return *RecordOf(go).object;
}
inline detail::ComponentState& State(const Component& c) {
    return *RecordOf(c).component;
}
inline detail::TransformLinks& Links(const Transform& t) {
    return *RecordOf(t.gameObject()).links;
}

// The key to GameObject's constructor.
struct detail::ObjectKey {};

}  // namespace lf
