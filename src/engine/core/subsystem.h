#pragma once
// Backends (physics, audio, interface, rendering, window) plug into the frame loop as
// subsystems. Hooks run in the order the subsystems were added.

namespace lf {

class Runtime;

class Subsystem {
  public:
    virtual ~Subsystem() = default;

    // Frame step 1: window events and input, pointer events to the interface.
    virtual void BeginFrame(float /*unscaledDelta*/) {}
    // Frame step 4, once per fixed step, after every FixedUpdate: the physics step and its
    // trigger and collision callbacks.
    virtual void FixedStep(float /*fixedDelta*/) {}
    // After LateUpdate (frame step 7): per-frame bookkeeping that must see the final poses.
    virtual void LateFrame(float /*unscaledDelta*/) {}
    // Frame step 8; not called in headless runs.
    virtual void Render() {}
    // Frame step 10, after deferred destruction and any scene change.
    virtual void EndFrame() {}
    // The active scene is about to be torn down (its objects still exist).
    virtual void SceneUnloading() {}
    // A new scene has been built (its creation callbacks have run).
    virtual void SceneLoaded() {}
    // The window stopped the frames or runs them again (Runtime::SetFramesStopped), told at
    // once, between frames or within one.
    virtual void FramesStopped(bool /*stopped*/) {}
};

}  // namespace lf
