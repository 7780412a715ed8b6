// The drawable components' CPU side and the Graphics service's bookkeeping (headless too).

#include <cmath>

#include "engine/core/object_records.h"
#include "engine/render/listed_graphics.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace lf {

// ------------------------------------------------------------------------ RendererComponent

namespace {
// The service a drawable is listed with, kept beside its handle slot (null while it is not).
Graphics* ListedWith(const RendererComponent& c) {
    return static_cast<Graphics*>(RecordOf(c).backend);
}
}  // namespace

RendererComponent::~RendererComponent() {
    if (Graphics* g = ListedWith(*this)) g->Detach(*this);
}

void RendererComponent::OnEnable() {
    engine().graphics().Attach(*this);
}

void RendererComponent::OnDisable() {
    if (Graphics* g = ListedWith(*this)) g->Detach(*this);
}

// ----------------------------------------------------------------------------- MeshRenderer

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
    : RendererComponent(RenderKind::Mesh), mesh_(std::move(mesh)), material_(std::move(material)) {}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownMaterial_ = false;
}

Material& MeshRenderer::material() {
    if (!ownMaterial_) {
        // From the recycling allocator, as the renderer itself: a renderer that takes its own
        // copy in play (a boss's paint) reuses the memory of copies that have gone.
        const detail::ListAllocator<Material> recycled;
        material_ = material_ ? std::allocate_shared<Material>(recycled, *material_)
                              : std::allocate_shared<Material>(recycled, "Default");
        FixedText<63> name(material_->name());
        name.Append(" (Instance)");
        material_->setName(name);
        ownMaterial_ = true;
    }
    return *material_;
}

Bounds MeshRenderer::localBounds() const {
    return mesh_ ? mesh_->bounds() : Bounds{};
}

Bounds MeshRenderer::bounds() const {
    const Matrix4x4 m = transform().localToWorldMatrix();
    if (!mesh_) return {m.MultiplyPoint(Vector3::zero()), Vector3::zero()};
    return mesh_->bounds().Transformed(m);
}

// ----------------------------------------------------------------------------- LineRenderer

Vector3 LineRenderer::GetPosition(int index) const {
    return positions_[static_cast<std::size_t>(Mathf::Clamp(index, 0, 1))];
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0 || index > 1) return;
    positions_[static_cast<std::size_t>(index)] = p;
}

Vector3 LineRenderer::WorldPosition(int index) const {
    Vector3 p = GetPosition(index);
    return useWorldSpace ? p : transform().TransformPoint(p);
}

// ----------------------------------------------------------------------------------- Camera

Matrix4x4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // Rigid inverse of the camera's pose; scale on a camera rig is ignored.
    Matrix4x4 pose = Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one());
    return pose.Inverse();
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
    float n = std::max(1e-3f, nearClipPlane);
    float f = std::max(n + 1e-3f, farClipPlane);
    float fy = 1.0f / Mathf::Tan(Mathf::Clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    Matrix4x4 p;
    p.m[0][0] = fy / std::max(1e-4f, aspect);
    p.m[1][1] = fy;
    // Our camera looks along +z; OpenGL's clip space wants -z, hence w = +z here.
    p.m[2][0] = lensShift.x;
    p.m[2][1] = lensShift.y;
    p.m[2][2] = (f + n) / (f - n);
    p.m[2][3] = 1.0f;
    p.m[3][2] = -2.0f * f * n / (f - n);
    p.m[3][3] = 0.0f;
    return p;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, Vector2 screenSize) const {
    Vector3 v = ViewMatrix().MultiplyPoint(world);
    float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    Matrix4x4 p = ProjectionMatrix(aspect);
    float w = v.z;
    if (std::fabs(w) < 1e-6f) w = 1e-6f;
    float ndcX = (p.m[0][0] * v.x + p.m[2][0] * v.z) / w;
    float ndcY = (p.m[1][1] * v.y + p.m[2][1] * v.z) / w;
    return {(ndcX * 0.5f + 0.5f) * screenSize.x, (0.5f - ndcY * 0.5f) * screenSize.y, v.z};
}

// --------------------------------------------------------------------------------- Graphics

Graphics::Graphics(const App* app) : app_(app) {}

Graphics::~Graphics() = default;

QualitySettings Graphics::QualityForLevel(int level) {
    QualitySettings q;
    q.level = Mathf::Clamp(level, 0, 2);
    switch (q.level) {
        case 0:  // Low: the weakest phones. No shadows, no highlights, no multisampling, and
                 // the 3D picture at half the window's size each way, scaled up under the
                 // interface, which is drawn at full size
            q.shadows = false;
            q.shadowMapSize = 0;
            q.renderScale = 0.5f;
            q.msaaSamples = 0;
            break;
        case 1:  // Medium: as Low, with highlights on glossy materials. No multisampling:
                 // drivers that offer only 4 samples (Mesa's among them) give 4 for 2, and that
                 // halves the frame rate
            q.shadows = false;
            q.shadowMapSize = 0;
            q.renderScale = 1.0f;
            q.msaaSamples = 0;
            break;
        default:  // High
            q.shadows = true;
            q.shadowMapSize = 2048;
            q.renderScale = 1.0f;
            q.msaaSamples = 4;
            break;
    }
    return q;
}

int Graphics::qualityLevel() const {
    return Mathf::Clamp(app_ ? app_->qualityLevel() : fallbackLevel_, 0, 2);
}

void Graphics::SetScreenSize(int width, int height) {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

// ------------------------------------------------------------------------- ListedGraphics

// Room for the busiest stretch of a level, so that showing a renderer in play never grows a
// list: a dozen and more wrecks burning at once, each with its blast's half-dozen effects.
ListedGraphics::ListedGraphics(const App* app) : Graphics(app) {
    meshes_.reserve(1024);
    lines_.reserve(64);
    particles_.reserve(512);
    texts_.reserve(128);
    cameras_.reserve(4);
}

ListedGraphics::~ListedGraphics() {
    // Components that outlive the service must not reach back into it.
    auto release = [](auto& list) {
        for (auto* c : list) {
            ObjectRecord& r = RecordOf(*c);
            r.backend = nullptr;
            r.backendIndex = -1;
        }
        list.clear();
    };
    release(meshes_);
    release(lines_);
    release(particles_);
    release(texts_);
    release(cameras_);
}

Camera* ListedGraphics::mainCamera() const {
    for (Camera* c : cameras_)
        if (c->isMain) return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

namespace {
template <class T>
void Insert(std::vector<T*>& list, T& item, ObjectRecord& record) {
    record.backendIndex = static_cast<int>(list.size());
    list.push_back(&item);
}
}  // namespace

void ListedGraphics::Attach(RendererComponent& c) {
    ObjectRecord& r = RecordOf(c);
    if (r.backend) return;
    r.backend = static_cast<Graphics*>(this);
    switch (c.renderKind()) {
        case RenderKind::Mesh:
            Insert(meshes_, static_cast<MeshRenderer&>(c), r);
            break;
        case RenderKind::Line:
            Insert(lines_, static_cast<LineRenderer&>(c), r);
            break;
        case RenderKind::Particles:
            Insert(particles_, static_cast<ParticleSystem&>(c), r);
            break;
        case RenderKind::Text:
            Insert(texts_, static_cast<TextMesh&>(c), r);
            break;
        case RenderKind::Camera:
            Insert(cameras_, static_cast<Camera&>(c), r);
            break;
    }
}

void ListedGraphics::Detach(RendererComponent& c) {
    ObjectRecord& r = RecordOf(c);
    if (r.backend != static_cast<Graphics*>(this) || r.backendIndex < 0) return;
    auto slot = static_cast<std::size_t>(r.backendIndex);
    auto erase = [&](auto& list) {
        auto* last = list.back();
        list[slot] = last;
        RecordOf(*last).backendIndex = r.backendIndex;
        list.pop_back();
    };
    switch (c.renderKind()) {
        case RenderKind::Mesh:
            erase(meshes_);
            break;
        case RenderKind::Line:
            erase(lines_);
            break;
        case RenderKind::Particles:
            erase(particles_);
            break;
        case RenderKind::Text:
            erase(texts_);
            break;
        case RenderKind::Camera:
            erase(cameras_);
            break;
    }
    r.backend = nullptr;
    r.backendIndex = -1;
}

}  // namespace lf
