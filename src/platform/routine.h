#pragma once
// Routines: step sequences written as C++20 coroutines and owned by a component.
//
//   Routine Finished(bool win) {
//       co_await WaitForSecondsRealtime{2};
//       engine().time().setTimeScale(1);
//       ...
//   }
//   StartRoutine(Finished(true));
//
// Starting a routine runs it at once up to its first wait. The engine resumes it when the wait
// is over: next frame, end of frame, seconds of game time, seconds of real time, or once a
// condition holds. A routine stops when its owner is destroyed or deactivated.

#include <cstddef>
#include <cstdint>

#include "platform/coroutine.h"

namespace lf {

enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until };

// What a suspended routine waits for; written by the awaiters, read by the engine.
struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;  // game or real seconds since start
    bool (*condition)(void*) = nullptr;
    void* conditionContext = nullptr;
};

// The clocks that waits are measured against; the engine provides it.
class RoutineClock {
  public:
    virtual double gameSeconds() const = 0;
    virtual double realSeconds() const = 0;

  protected:
    ~RoutineClock() = default;
};

class [[nodiscard]] Routine {
  public:
    struct promise_type {
        WaitState wait;
        const RoutineClock* clock = nullptr;  // set by the engine before the first resume
        bool failed = false;                  // an exception escaped the routine's body

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failed = true; }

        // Coroutine frames come from the engine's recycling allocator, so routines that are
        // started again and again do not touch the heap in steady play.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine to the engine, which from then on owns it.
    Handle Release() noexcept {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

  private:
    explicit Routine(Handle h) : h_(h) {}
    void Reset() noexcept {
        if (h_) h_.destroy();
        h_ = nullptr;
    }
    Handle h_;
};

// Identifies a started routine, for StopRoutine. Zero means none.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

namespace detail {
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the next frame, after Update.
struct NextFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {WaitKind::NextFrame, 0, nullptr, nullptr};
    }
};

// Resumes at the end of this frame, after rendering.
struct EndOfFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {WaitKind::EndOfFrame, 0, nullptr, nullptr};
    }
};

// Resumes once this many seconds of game time (scaled by the time scale) have passed.
struct WaitForSeconds : detail::WaitBase {
    float seconds = 0;
    explicit WaitForSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = {WaitKind::GameSeconds, p.clock->gameSeconds() + seconds, nullptr, nullptr};
    }
};

// Resumes once this many seconds of real time have passed, whatever the time scale.
struct WaitForSecondsRealtime : detail::WaitBase {
    float seconds = 0;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = {WaitKind::RealSeconds, p.clock->realSeconds() + seconds, nullptr, nullptr};
    }
};

// Resumes on the first frame (after Update) on which the condition returns true.
template <class F>
struct WaitUntil : detail::WaitBase {
    F condition;
    explicit WaitUntil(F f) : condition(static_cast<F&&>(f)) {}
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = {WaitKind::Until, 0,
                            [](void* c) -> bool { return (*static_cast<F*>(c))(); }, &condition};
    }
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

}  // namespace lf
