/*
 * Awake saves the local position, OnEnable restores it, and Update then raises the world position,
 * so the drift of one showing never carries into the next.
 */
#include "game/run/score_animation.h"

#include "platform/engine.h"
#include "platform/time.h"

namespace lf {

void ScoreAnimation::Awake() {
    myTransform = transform();
    offset = transform().localPosition();
}

void ScoreAnimation::OnEnable() {
    if (Transform* t = myTransform.get()) t->setLocalPosition(offset);
}

void ScoreAnimation::Update() {
    Transform& t = transform();
    t.setPosition(t.position() + Vector3::up() * (value * engine().time().deltaTime()));
}

}  // namespace lf
