#pragma once
// A decaying up-and-down and roll rattle on the camera, and every frame a smooth pull back to
// the anchor's position and the starting rotation. The jolt plays A, -A, kA, -kA, k^2 A, ...
// with k = ShakeYSpeed. With the player's reduce motion on, no jolt reaches the camera.

#include "platform/math.h"
#include "platform/object.h"

namespace lf {

class CameraShake : public Component {
  public:
    float ShakeY = 0.8f;       // current vertical amplitude, world units
    float ShakeYSpeed = 0.8f;  // decay factor, applied every second frame
    float rotateZ = 1;         // current roll amplitude, degrees
    Quaternion totationTemp;   // rest rotation, recorded before the first frame
    Vector3 velocity;          // state of the position smoothing
    Ref<Transform> parent;     // the anchor the camera returns to

    void setShakeY(float someY) { ShakeY = someY; }
    void setShakeR(float someR) { rotateZ = someR; }

    void Start() override;
    void Update() override;
};

// One frame of a jolt: returns this frame's offset and leaves the next one in amplitude.
float NextJolt(float& amplitude, float decay);

}  // namespace lf
