// Routines (coroutines owned by components) and delayed calls by method name.

#include <algorithm>

#include "engine/core/recycler.h"
#include "engine/core/runtime_access.h"
#include "engine/core/runtime_impl.h"
#include "platform/log.h"

namespace lf {

// ---------------------------------------------------------------- frame allocator
// Coroutine frames come from the recycler, so routines started over and over during play reuse
// memory instead of going to the heap each time.

void* Routine::promise_type::operator new(std::size_t size) {
    // The size asked for is that of the whole coroutine frame, with its parameters and the locals
    // kept across waits, so it differs from one routine function to another.
    return recycler::Allocate(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    recycler::Free(p, size);
}

// ---------------------------------------------------------------- routines

RoutineId RuntimeCore::StartRoutine(Component& owner, Routine r) {
    // From here the handle must either be destroyed or go into the list; an empty routine has
    // neither and gives back a default id.
    Routine::Handle h = r.Release();
    if (!h) return {};
    if (!owner.gameObject().activeInHierarchy() || owner.gameObject().destroyPending()) {
        rt.log().Warning("a routine cannot start on the inactive object \"" + owner.name() + "\"");
        h.destroy();
        return {};
    }
    h.promise().clock = this;
    RoutineId id{nextRoutineId++};
    // Listed and counted before the first run, because Resume works by index and lowers the count
    // again if the body ends at once.
    routines.push_back({h, &owner, id.value, 0, true});
    ++RecordOf(owner).routineCount;
    // The body runs up to its first wait inside this call. If it finishes without waiting, the
    // returned id names a dead entry, and stopping it does nothing.
    Resume(routines.size() - 1);
    return id;
}

// Runs one routine up to its next wait and works out from which frame it may resume.
void RuntimeCore::Resume(std::size_t index) {
    // A routine may start another, which nests this call; the outer index is put back so that
    // StopRoutine still recognises the outer routine as the running one.
    std::size_t previous = runningRoutine;
    runningRoutine = index;
    Routine::Handle h = routines[index].handle;
    h.resume();
    runningRoutine = previous;

    RoutineEntry& e = routines[index];  // the vector may have grown meanwhile
    auto& promise = h.promise();
    if (promise.failed)
        rt.log().Error("a routine of \"" + (e.owner ? e.owner->name() : std::string("?")) +
                       "\" stopped on an exception");
    // Either the routine was stopped during its own run, and the stop already lowered the count,
    // or it ran to its end and is counted off here. The frame can be destroyed now because the
    // coroutine is suspended.
    if (!e.alive || h.done()) {
        h.destroy();
        e.handle = nullptr;
        if (e.alive) --RecordOf(*e.owner).routineCount;
        e.alive = false;
        listsDirty = true;
        return;
    }
    std::uint64_t frame = rt.time_.frameCount();
    // Reached in the main pass of frame 10, an end-of-frame wait is ready in frame 10 and resumes
    // in that frame's closing pass. Reached in the closing pass itself, it gets frame 11, as every
    // other kind of wait does.
    bool sameFrame = promise.wait.kind == WaitKind::EndOfFrame && !inEndOfFrame;
    e.readyFrame = sameFrame ? frame : frame + 1;
}

void RuntimeCore::ResumeRoutines(bool endOfFrame) {
    inEndOfFrame = endOfFrame;
    std::uint64_t frame = rt.time_.frameCount();
    double game = rt.time_.gameSeconds();
    double real = rt.time_.realSeconds();
    // Routines started while this runs wait at least until their ready frame.
    std::size_t count = routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& e = routines[i];
        // Dead entries must be skipped before the promise is read, since their handle may already
        // be null.
        if (!e.alive || e.readyFrame > frame) continue;
        const WaitState& w = e.handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case WaitKind::EndOfFrame:
                ready = endOfFrame;
                break;
            case WaitKind::NextFrame:
                ready = !endOfFrame;
                break;
            case WaitKind::GameSeconds:
                ready = !endOfFrame && game >= w.until;
                break;
            case WaitKind::RealSeconds:
                ready = !endOfFrame && real >= w.until;
                break;
            case WaitKind::Until:
                // The condition is polled once per main pass, starting the frame after the wait
                // began.
                ready = !endOfFrame && w.condition(w.conditionContext);
                break;
            case WaitKind::None:
                ready = !endOfFrame;
                break;
        }
        // Resume may grow the vector, so the references e and w must not be used after it.
        if (ready) Resume(i);
    }
    inEndOfFrame = false;
}

void RuntimeCore::StopRoutine(Component& owner, RoutineId id) {
    if (RecordOf(owner).routineCount == 0) return;
    for (std::size_t i = 0; i < routines.size(); ++i) {
        RoutineEntry& e = routines[i];
        if (!e.alive || e.owner != &owner || e.id != id.value) continue;
        // The entry is only flagged, not erased, so the indices held by ResumeRoutines and
        // runningRoutine stay valid.
        e.alive = false;
        --RecordOf(owner).routineCount;
        listsDirty = true;
        // A routine that stops itself is destroyed once it has suspended.
        if (i != runningRoutine) {
            e.handle.destroy();
            e.handle = nullptr;
        }
    }
}

// Owners with nothing running skip the search, so destroying many objects stays linear.
void RuntimeCore::StopRoutines(Component& owner) {
    // The count is read again on each turn, so the search ends at the owner's last live routine:
    // with two, at indices 0 and 3, it stops after 3.
    for (std::size_t i = 0; i < routines.size() && RecordOf(owner).routineCount > 0; ++i) {
        RoutineEntry& e = routines[i];
        if (!e.alive || e.owner != &owner) continue;
        e.alive = false;
        --RecordOf(owner).routineCount;
        listsDirty = true;
        if (i != runningRoutine) {
            e.handle.destroy();
            e.handle = nullptr;
        }
    }
}

// ---------------------------------------------------------------- delayed calls

void RuntimeCore::Invoke(Component& owner, std::string_view method, float seconds) {
    for (std::size_t i = 0; i < State(owner).methods.size(); ++i) {
        if (State(owner).methods[i].name != method) continue;
        // Even with zero seconds the call waits for the next frame: asked for in frame 300, it is
        // due from 301. Asking twice for the same method queues two calls.
        invokes.push_back(
            {&owner, i, rt.time_.gameSeconds() + seconds, rt.time_.frameCount() + 1, true});
        ++RecordOf(owner).invokeCount;
        return;
    }
    rt.log().Warning("\"" + owner.name() + "\" has no method \"" + std::string(method) +
                     "\" to call later");
}

void RuntimeCore::FireInvokes() {
    std::uint64_t frame = rt.time_.frameCount();
    double game = rt.time_.gameSeconds();
    std::size_t count = invokes.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, because the called method may queue more calls and move the vector's storage.
        InvokeEntry e = invokes[i];
        if (!e.alive || e.readyFrame > frame || game < e.until) continue;
        // Marked dead and counted off before the call, so the method may queue itself again, and a
        // cancel from inside it can't lower the count twice.
        invokes[i].alive = false;
        listsDirty = true;
        Component& c = *e.owner;
        --RecordOf(c).invokeCount;
        (c.*(State(c).methods[e.method].method))();
    }
}

void RuntimeCore::CancelInvoke(Component& owner, std::string_view method, bool all) {
    for (std::size_t i = 0; i < invokes.size() && RecordOf(owner).invokeCount > 0; ++i) {
        InvokeEntry& e = invokes[i];
        if (!e.alive || e.owner != &owner) continue;
        // With all set, the method name is ignored. A call cancelled by another one firing earlier
        // in the same pass is skipped, as FireInvokes reads the flag only on reaching the entry.
        if (all || State(owner).methods[e.method].name == method) {
            e.alive = false;
            --RecordOf(owner).invokeCount;
            listsDirty = true;
        }
    }
}

bool RuntimeCore::IsInvoking(const Component& owner, std::string_view method) const {
    if (RecordOf(owner).invokeCount == 0) return false;
    for (const InvokeEntry& e : invokes)
        if (e.alive && e.owner == &owner && State(owner).methods[e.method].name == method)
            return true;
    return false;
}

}  // namespace lf
