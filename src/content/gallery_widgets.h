#pragma once
// The widget gallery: every interface widget in its states, laid out for a phone, for the
// gallery scene and for checking the look on any screen shape.
//
// For the gallery scene: call BuildWidgetGallery(engine, nullptr) inside the scene's builder to
// get a canvas of its own (sorting order 0), or pass the transform of an existing canvas (or of
// any rectangle under one) to fill that instead. Returns the gallery's root panel.

#include "platform/engine.h"
#include "platform/object.h"

namespace lf {

GameObject& BuildWidgetGallery(Engine& engine, Transform* parent);

}  // namespace lf
