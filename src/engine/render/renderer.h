#pragma once
// The OpenGL renderer of windowed runs: the Graphics service plus the frame's drawing. It draws
// the registered drawables of platform/render.h (instanced batches by mesh and material state,
// a shadow map on the High quality level, sky, fog, lines and particles), then the world text
// and the interface through Dear ImGui's draw lists, at the quality level's render scale and
// multisampling.
//
// Needs a current OpenGL 3.3 core context for its whole life (the window module owns it). Uses
// only what OpenGL ES 3.0 / WebGL 2 also have.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/listed_graphics.h"
#include "platform/render.h"

namespace lf {

class Engine;
class UiDrawList;

struct RenderStats {
    int drawCalls = 0;    // instanced draws of meshes (shadow pass included)
    int meshesDrawn = 0;  // mesh renderers that passed culling
    int particles = 0;
    int lines = 0;
    double submitMs = 0;   // wall time of the last Render call (with the driver's own work)
    double prepareMs = 0;  // our CPU work for the meshes: culling, batching, instance data
};

class Renderer final : public ListedGraphics {
  public:
    // The GL context must be current. On failure (shaders, fonts) ok() is false and *error says
    // why; the window module then gives up cleanly. The interface's fonts come from the
    // "fonts" folder of the shipped data when it has them (a game installed with its own
    // copies), else from the system's DejaVu fonts.
    Renderer(Engine& engine, const App* app, std::string* error,
             const std::string& resourceDir = {});
    ~Renderer() override;
    bool ok() const;

    // The interface's list of this frame, drawn over the 3D picture (may be null).
    void SetUiDrawList(const UiDrawList* list) { uiList_ = list; }
    // The drawable's size in pixels (the window module passes it on resize).
    void SetDrawableSize(int width, int height) { SetScreenSize(width, height); }

    // Draws one frame into the default framebuffer (the caller swaps). `simulate` advances the
    // particle effects; a repeated draw of the same frame (a screenshot) passes false.
    void Render(bool simulate = true);
    // Hands what has been drawn to the driver without waiting for it.
    void Flush();
    // Whether the OpenGL renderer is a software rasteriser (Mesa's llvmpipe or softpipe, say),
    // which draws on the processor's own cores after a frame is handed over.
    bool softwareRasteriser() const;
    // Reads the default framebuffer's back buffer (call after Render, before the swap) and
    // writes it as a PNG. Returns false with *error on failure.
    bool WriteScreenshot(const std::string& path, std::string* error) const;

    void SceneUnloading() { ResetRenderSettings(); }
    // The OpenGL renderer's name (for the log).
    std::string deviceName() const;
    const RenderStats& stats() const { return stats_; }

    struct Impl;

  private:
    Engine& engine_;
    const UiDrawList* uiList_ = nullptr;
    RenderStats stats_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lf
