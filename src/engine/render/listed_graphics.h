#pragma once
// The engine's side of the Graphics service: the drawables that are enabled now, listed by kind
// for the renderer. A component's place in its list is kept beside its handle slot.

#include <span>
#include <vector>

#include "platform/render.h"

namespace lf {

class ListedGraphics : public Graphics {
  public:
    explicit ListedGraphics(const App* app = nullptr);
    ~ListedGraphics() override;

    Camera* mainCamera() const override;

    // Enabled drawables, in the order they were enabled (removal swaps the last one in).
    std::span<MeshRenderer* const> meshRenderers() const { return meshes_; }
    std::span<LineRenderer* const> lineRenderers() const { return lines_; }
    std::span<ParticleSystem* const> particleSystems() const { return particles_; }
    std::span<TextMesh* const> textMeshes() const { return texts_; }
    std::span<Camera* const> cameras() const { return cameras_; }

  protected:
    void Attach(RendererComponent& c) override;
    void Detach(RendererComponent& c) override;

  private:
    std::vector<MeshRenderer*> meshes_;
    std::vector<LineRenderer*> lines_;
    std::vector<ParticleSystem*> particles_;
    std::vector<TextMesh*> texts_;
    std::vector<Camera*> cameras_;
};

}  // namespace lf
