#pragma once
// The Graphics service of runs without a window: render settings, quality values and the lists
// of drawables, no GL. Add it as a subsystem too, so each scene starts from the default look.

#include "engine/core/subsystem.h"
#include "engine/render/listed_graphics.h"

namespace lf {

class HeadlessGraphics final : public ListedGraphics, public Subsystem {
  public:
    explicit HeadlessGraphics(const App* app = nullptr) : ListedGraphics(app) {}
    void SceneUnloading() override { ResetRenderSettings(); }
};

}  // namespace lf
