/*
 * At 24 degrees a second, a frame of 0.5 s turns 12 degrees.
 */
#include "game/menus/turntable.h"

#include "platform/engine.h"
#include "platform/time.h"

namespace lf {

void Turntable::Update() {
    transform().Rotate({0, degreesPerSecond * engine().time().unscaledDeltaTime(), 0});
}

}  // namespace lf
