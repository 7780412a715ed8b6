/*
 * Recolours the marker image from the active palette; applied_ is recorded only once a face
 * exists, so an unset one is retried later.
 */
#include "game/world/marker_look.h"

#include "game/core/palettes.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace lf {

void MarkerLook::LateUpdate() {
    if (applied_ != engine().graphics().palette()) Apply();
}

void MarkerLook::Apply() {
    Image* image = face.get();
    if (!image) return;
    applied_ = engine().graphics().palette();
    image->color = PaletteOf(applied_).banditMarker;
}

}  // namespace lf
