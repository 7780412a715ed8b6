#pragma once
// Events for the window tests, pushed into SDL's queue as the system would send them.

#include <SDL.h>
#include <gtest/gtest.h>

namespace lf {

inline void Push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// A key by its place on the keyboard, as the window reads keys.
inline SDL_Event Key(Uint32 type, SDL_Scancode k, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = k;
    e.key.keysym.sym = SDL_GetKeyFromScancode(k);
    e.key.keysym.mod = mod;
    return e;
}

// A finger at a share of the window's width and height.
inline SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A window event (focus, minimised, shown...) for the window the test draws in.
inline SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    return e;
}

}  // namespace lf
