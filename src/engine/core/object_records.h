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
    // A component's record in the backend that serves it (a body, a collider, a wheel), owned
    // by that backend; each kind of component has one backend at most.
    void* backend = nullptr;
    int backendIndex = -1;  // its place in that backend's list, for a backend that lists them
};

namespace detail {
// The table's start; it moves when the table grows.
inline ObjectRecord* gRecords = nullptr;
}  // namespace detail

inline ObjectRecord& RecordOf(const Object& o) {
    return detail::gRecords[detail::Handles::SlotOf(o)];
}

}  // namespace lf
