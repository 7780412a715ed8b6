#pragma once
// The gallery: a developer scene that shows every material kind, a shadowed car, lines, each
// particle effect, world text, the animator and clips, and every interface widget in its states,
// laid out for a phone (3D in the upper half, the widget panel in the lower half).
// Reach it with --scene Gallery.

#include <string_view>

#include "platform/engine.h"
#include "platform/math.h"

namespace lf {

inline constexpr std::string_view kGallerySceneName = "Gallery";

void BuildGalleryScene(Engine& engine);

// Where the screenshot test looks: a few world points whose colours are known.
struct GalleryLandmarks {
    Vector3 signCentre;  // the unlit orange sign board
    Color signColor;
};
GalleryLandmarks GalleryLandmarksInfo();

}  // namespace lf
