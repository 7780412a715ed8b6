/*
 * Moves one opacity value back and forth between frames and writes it to the shared material as
 * the alpha of red.
 */
#include "game/combat/bomb_tick.h"

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/time.h"

namespace lf {

void BombTick::Start() {
    mesh = GetComponent<MeshRenderer>();
}

void BombTick::OnEnable() {
    c = 1;
    tick = false;
    if (MeshRenderer* shown = mesh.get())
        if (Material* m = shown->sharedMaterial()) m->setColor({1, 0, 0, 1});
}

void BombTick::Update() {
    const float s = kSpeed * engine().time().deltaTime();
    // The direction turns only after a limit is reached: at 0.1 with a step of 0.2, c becomes -0.1
    // and rises from the next frame.
    if (tick) {
        c += s;
        if (c >= 1) tick = false;
    } else {
        c -= s;
        if (c <= 0) tick = true;
    }
    if (MeshRenderer* shown = mesh.get())
        if (Material* m = shown->sharedMaterial()) m->setColor({1, 0, 0, c});
}

}  // namespace lf
