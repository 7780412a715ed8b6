#include "game/vehicle/camera_shake.h"

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/time.h"

namespace lf {

namespace {
constexpr float kReturnRate = 10;  // the pull back to the anchor and the rest rotation
}

float NextJolt(float& amplitude, float decay) {
    const float v = amplitude;
    // Decaying on the negative half alone gives both directions equal strength: 0.8 with decay 0.8
    // returns 0.8, -0.8, 0.64, -0.64.
    if (v < 0) amplitude = v * decay;
    amplitude = -amplitude;
    return v;
}

void CameraShake::Start() {
    totationTemp = transform().rotation();
}

void CameraShake::Update() {
    const float dt = engine().time().deltaTime();
    Transform& cam = transform();
    // Reduce motion: no jolt reaches the camera; it still returns to the anchor.
    if (engine().graphics().reduceMotion()) {
        ShakeY = 0;
        rotateZ = 0;
    }
    const float up = NextJolt(ShakeY, ShakeYSpeed);
    cam.Translate(Vector3::up() * up, Space::Self);
    const float roll = NextJolt(rotateZ, ShakeYSpeed);
    cam.Rotate(Vector3(0, 0, roll), Space::Self);
    if (Transform* anchor = parent.get()) {
        cam.setPosition(Vector3::SmoothDamp(cam.position(), anchor->position(), velocity,
                                            dt * kReturnRate, dt));
    }
    cam.setRotation(Quaternion::Slerp(cam.rotation(), totationTemp, dt * kReturnRate));
}

}  // namespace lf
