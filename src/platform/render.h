#pragma once
// Rendering as the game sees it: textures, meshes built in code, materials, and the components
// that put things in the picture (mesh renderers, two-point lines, particle effects, world text,
// the camera), plus the Graphics service with the scene's light, fog and sky and the quality
// level's settings.
//
// Everything here is plain CPU data so that headless runs (no window, no GL) behave exactly like
// windowed ones. The renderer makes its GPU copies lazily, keyed by each asset's id and version.
//
// Meshes are expensive to build: build each shape once and share the shared_ptr between copies.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fixed_text.h"
#include "platform/math.h"
#include "platform/object.h"

namespace lf {

class App;
class Camera;
class Graphics;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class TextMesh;
class ParticleSimulator;  // the renderer's side of particle effects

// Ids of textures, meshes and materials: unique for the life of the process, never reused
// (unlike an address), so the renderer can key its GPU copies by them.
std::uint64_t NextRenderAssetId();

// ------------------------------------------------------------------------------------ Texture

enum class FilterMode : std::uint8_t { Point, Bilinear };
enum class WrapMode : std::uint8_t { Repeat, Clamp };

// RGBA8 pixels, row 0 at the top. Edit through SetPixel/SetPixels, or mutablePixels() then
// Apply(); each change bumps the version so the renderer uploads it again.
class Texture {
  public:
    Texture(int width, int height, Color32 fill = {});

    // Cut at 63 characters.
    std::string_view name() const { return name_; }
    void setName(std::string_view n) {
        name_.clear();
        name_.Append(n);
    }
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint64_t id() const { return id_; }
    std::uint32_t version() const { return version_; }

    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;

    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    // Sizes that differ from width x height are refused (returns false).
    bool SetPixels(std::span<const Color32> pixels);
    std::span<const Color32> pixels() const { return pixels_; }
    std::span<Color32> mutablePixels() { return pixels_; }
    void Apply() { ++version_; }

    // A checkerboard of cells x cells squares (handy for roads, flags and the gallery).
    static std::shared_ptr<Texture> Checker(int size, int cells, Color32 a, Color32 b);
    // Stripes across the x axis: `period` pixels of a, then as many of b.
    static std::shared_ptr<Texture> Stripes(int size, int period, Color32 a, Color32 b);

  private:
    FixedText<63> name_;  // in place: a renderer's own copy is made in play
    int width_;
    int height_;
    std::vector<Color32> pixels_;
    std::uint64_t id_;
    std::uint32_t version_ = 1;
};

// --------------------------------------------------------------------------------------- Mesh

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Color32 color;  // multiplies the material's main colour
};

// Triangles list a triangle's corners so that Cross(b - a, c - a) points along its outward
// normal. Shapes are centred on the origin unless a builder says otherwise.
class Mesh {
  public:
    Mesh() : id_(NextRenderAssetId()) {}
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

    // Cut at 63 characters.
    std::string_view name() const { return name_; }
    void setName(std::string_view n) {
        name_.clear();
        name_.Append(n);
    }
    std::span<const Vertex> vertices() const { return vertices_; }
    std::span<const std::uint32_t> indices() const { return indices_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    // The local box around every vertex.
    const Bounds& bounds() const { return bounds_; }
    std::uint64_t id() const { return id_; }
    std::uint32_t version() const { return version_; }

    // Replaces the geometry; indices that point past the vertices are dropped with their
    // triangle.
    void SetData(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

    // ---- builders (all centred on the origin) ----
    static std::shared_ptr<Mesh> Box(Vector3 size, Color32 color = {});
    // A box whose twelve edges are cut by `bevel` (clamped to a third of the smallest side):
    // 6 faces, 12 edge strips and 8 corner triangles, each flat-shaded.
    static std::shared_ptr<Mesh> BevelBox(Vector3 size, float bevel, Color32 color = {});
    // Axis along y; `segments` (at least 3) around, smooth sides and flat caps.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 16,
                                          Color32 color = {});
    // A ramp: full height at the back (-z), none at the front (+z), like a windscreen.
    static std::shared_ptr<Mesh> Wedge(Vector3 size, Color32 color = {});
    // A flat rectangle in the x-z plane facing +y, `subdivisions` cells a side, uvs tiled
    // `uvTiles` times.
    static std::shared_ptr<Mesh> Plane(Vector2 size, int subdivisions = 1, Vector2 uvTiles = {1, 1},
                                       Color32 color = {});
    // A low-poly ball: `segments` around (at least 3), segments / 2 rings, flat-shaded.
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 12, Color32 color = {});

  private:
    void RecalculateBounds();

    FixedText<63> name_;  // in place: a renderer's own copy is made in play
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    std::uint64_t id_;
    std::uint32_t version_ = 1;
};

// Appends `part` placed by offset, rotation and scale and tinted by `color` to vertex and index
// lists (a mirroring scale flips the winding). The building block of MeshBuilder and of the
// content's own mesh tools.
void AppendMeshPart(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices,
                    const Mesh& part, Vector3 offset, Quaternion rotation, Color32 color,
                    Vector3 scale);

// Combines parts into one mesh (cars, trucks, buildings): each part placed with an offset, a
// rotation and a scale, its vertex colours multiplied by the part's colour.
class MeshBuilder {
  public:
    MeshBuilder& Add(const Mesh& part, Vector3 offset = {}, Quaternion rotation = {},
                     Color32 color = {}, Vector3 scale = Vector3::one());
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    std::shared_ptr<Mesh> Build(std::string_view name = {}) const;

  private:
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

// ----------------------------------------------------------------------------------- Material

enum class MaterialKind : std::uint8_t {
    Lit,    // sun, ambient light, shadows and fog
    Unlit,  // flat colour with fog (lamps, glowing stripes, sky props)
};

enum class BlendMode : std::uint8_t {
    Opaque,       // drawn with the opaque pass while its colour's alpha is 1
    Transparent,  // alpha-blended, drawn back to front after the opaque pass
    Additive,     // adds light (glows, flashes)
};

// Main colour (its alpha is the opacity), main texture, kind and blending. Several renderers may
// share one material: a change shows on all of them. MeshRenderer::material() gives a renderer
// its own copy.
class Material {
  public:
    explicit Material(std::string_view name = "Material", Color color = Color::white(),
                      MaterialKind kind = MaterialKind::Lit);
    // A copy is a new material (new id) with the same values.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    static std::shared_ptr<Material> Create(std::string_view name, Color color,
                                            MaterialKind kind = MaterialKind::Lit,
                                            BlendMode blend = BlendMode::Opaque);

    // Cut at 63 characters.
    std::string_view name() const { return name_; }
    void setName(std::string_view n) {
        name_.clear();
        name_.Append(n);
    }
    std::uint64_t id() const { return id_; }
    // Bumped by every change.
    std::uint32_t version() const { return version_; }

    Color color() const { return color_; }
    void setColor(Color c);
    const Texture* mainTexture() const { return mainTexture_; }
    // The texture must outlive the material (resources live for the whole process).
    void setMainTexture(const Texture* t);
    // Keeps the texture alive with the material.
    void setMainTexture(std::shared_ptr<const Texture> t);
    Vector2 textureScale() const { return textureScale_; }
    void setTextureScale(Vector2 s);
    MaterialKind kind() const { return kind_; }
    void setKind(MaterialKind k);
    BlendMode blend() const { return blend_; }
    void setBlend(BlendMode b);
    // 0 matte .. 1 shiny (a soft highlight of the sun).
    float glossiness() const { return glossiness_; }
    void setGlossiness(float g);
    // Colour added regardless of light (0 none .. 1 the main colour at full strength).
    float emission() const { return emission_; }
    void setEmission(float e);

    // Drawn in the blended pass: not opaque, or opaque with an alpha below 1.
    bool transparent() const { return blend_ != BlendMode::Opaque || color_.a < 0.999f; }

  private:
    FixedText<63> name_;  // in place: a renderer's own copy is made in play
    Color color_;
    const Texture* mainTexture_ = nullptr;
    std::shared_ptr<const Texture> ownedTexture_;
    Vector2 textureScale_{1, 1};
    MaterialKind kind_;
    BlendMode blend_ = BlendMode::Opaque;
    float glossiness_ = 0.2f;
    float emission_ = 0.0f;
    std::uint64_t id_;
    std::uint32_t version_ = 1;
};

// ------------------------------------------------------------------------------- components

// What every drawable component has: it is listed with the Graphics service while enabled.
enum class RenderKind : std::uint8_t { Mesh, Line, Particles, Text, Camera };

class RendererComponent : public Component {
  public:
    ~RendererComponent() override;
    void OnEnable() override;
    void OnDisable() override;
    RenderKind renderKind() const { return kind_; }

  protected:
    explicit RendererComponent(RenderKind kind) : kind_(kind) {}

  private:
    RenderKind kind_;
};

class MeshRenderer final : public RendererComponent {
  public:
    MeshRenderer() : RendererComponent(RenderKind::Mesh) {}
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material);

    const Mesh* mesh() const { return mesh_.get(); }
    const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

    // The material drawn: the shared one, or this renderer's own copy once material() made it.
    Material* sharedMaterial() const { return material_.get(); }
    const std::shared_ptr<Material>& sharedMaterialPtr() const { return material_; }
    // Replaces the material (and drops this renderer's own copy, if it had one).
    void setSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: copied from the shared one on first use, so changing it
    // changes no other renderer.
    Material& material();
    bool hasOwnMaterial() const { return ownMaterial_; }

    // The world box of the mesh under this object's transform (pure CPU math, headless too).
    Bounds bounds() const;
    Bounds localBounds() const;

    bool castShadows = true;
    bool receiveShadows = true;

  private:
    std::shared_ptr<const Mesh> mesh_;
    std::shared_ptr<Material> material_;
    bool ownMaterial_ = false;
};

// A straight line between two points, drawn as a camera-facing strip whose width runs from
// startWidth to endWidth; solid, or dashed: dashes of dashLength with gaps of dashGap (world
// units), from the first point on.
class LineRenderer final : public RendererComponent {
  public:
    LineRenderer() : RendererComponent(RenderKind::Line) {}
    static constexpr int positionCount = 2;

    // Points in world space when useWorldSpace, else in this object's local space.
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 p);
    // Either point in world space, whatever useWorldSpace says.
    Vector3 WorldPosition(int index) const;

    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    float dashLength = 0;  // 0: solid
    float dashGap = 0;
    bool useWorldSpace = true;
    BlendMode blend = BlendMode::Transparent;

  private:
    std::array<Vector3, 2> positions_{Vector3::zero(), Vector3::forward()};
};

enum class ParticlePreset : std::uint8_t { Smoke, Sparks, MuzzleFlash, Explosion };
enum class ParticleSpace : std::uint8_t { Local, World };

struct ParticleBurst {
    float time = 0;  // seconds after Play
    int count = 10;
};

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    float spin = 0;
    float rotation = 0;
    float shade = 1;  // a small brightness variation per particle
};

namespace detail {
// What an effect keeps for the renderer, which alone moves its particles: the particles owed
// at this frame's drawing, the live ones, and their random sequence. The effect lends it to the
// renderer (beside its handle slot) when it is made.
struct ParticleCarry {
    int frameEmit = 0;         // particles to spawn at this frame's render
    List<Particle> particles;  // comes and goes with the effect: from the recycler
    std::uint32_t rng = 0;
};
}  // namespace detail

// A particle effect. Whether it plays and emits is game state, advanced on the CPU in both
// modes; where each particle flies is visual only and simulated by the renderer with its own
// random generator, so headless and windowed runs never differ in game state.
class ParticleSystem final : public RendererComponent {
  public:
    struct Emission {
        bool enabled = true;
        float rateOverTime = 10;             // particles per second while playing
        detail::List<ParticleBurst> bursts;  // storage from the engine's recycler
        void setEnabled(bool e) { enabled = e; }
    };

    ParticleSystem();
    explicit ParticleSystem(ParticlePreset preset) : ParticleSystem() { ApplyPreset(preset); }
    void ApplyPreset(ParticlePreset preset);

    // (Re)starts from time 0: bursts fire again.
    void Play();
    // Stops emitting; live particles fade out unless `clear`.
    void Stop(bool clear = false);
    // Removes every live particle.
    void Clear();
    // Emits n particles at once, playing or not.
    void Emit(int n);

    bool isPlaying() const { return playing_; }
    // Playing, inside the duration (or looping) and with emission on.
    bool isEmitting() const;
    float time() const { return time_; }
    Emission& emission() { return emission_; }
    const Emission& emission() const { return emission_; }
    int particleCount() const { return static_cast<int>(carry_.particles.size()); }

    // ---- parameters (set when the effect is built) ----
    float duration = 1;
    bool looping = true;
    bool playOnAwake = true;
    Vector2 startLifetime{1, 1};  // min, max seconds
    Vector2 startSpeed{2, 4};
    Vector2 startSize{0.3f, 0.5f};
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};  // colour at the end of each particle's life
    float endSizeScale = 1;      // size at the end of life relative to the start
    float gravity = 0;           // m/s^2 downwards (negative rises, like smoke)
    float drag = 0;              // fraction of speed lost per second
    float coneAngle = 25;        // degrees around the object's +z; 180 sprays all round
    float shapeRadius = 0.1f;
    float spin = 0;  // maximum degrees per second either way
    int maxParticles = 100;
    ParticleSpace simulationSpace = ParticleSpace::World;
    BlendMode blend = BlendMode::Transparent;
    bool useRealTime = false;

    // Plays on every activation when playOnAwake (pooled effects replay when reused).
    void OnEnable() override;
    void LateUpdate() override;

  private:
    float MaxLifetime() const { return std::max(startLifetime.x, startLifetime.y); }

    Emission emission_;
    bool playing_ = false;
    float time_ = 0;
    float emitCarry_ = 0;  // fractional particles owed by the continuous rate
    int requested_ = 0;    // Emit(n) and bursts waiting for the renderer
    std::size_t nextBurst_ = 0;
    detail::ParticleCarry carry_;
};

enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Text standing in the world (a coin's " + 25"), always facing the camera, drawn over the 3D
// picture and under the interface.
class TextMesh final : public RendererComponent {
  public:
    TextMesh() : RendererComponent(RenderKind::Text) {}
    const std::string& text() const { return text_; }
    void setText(std::string_view t) { text_.assign(t); }

    float characterSize = 0.5f;  // height of a line in world units
    Color color = Color::white();
    Color outlineColor{0, 0, 0, 0.85f};
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool bold = true;

  private:
    std::string text_;
};

// A perspective camera looking along its object's +z, +x to the right and +y up.
class Camera final : public RendererComponent {
  public:
    Camera() : RendererComponent(RenderKind::Camera) {}
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 600;
    bool isMain = true;
    // Moves the picture's centre off the view axis, in halves of the screen (0.5 up puts the
    // axis a quarter of the height above the middle): for layouts whose lower part is covered
    // by the interface.
    Vector2 lensShift;

    // World to camera space (x right, y up, z forward).
    Matrix4x4 ViewMatrix() const;
    // Camera space to OpenGL clip space (z flipped, depth -1 at near to 1 at far).
    Matrix4x4 ProjectionMatrix(float aspect) const;
    // Pixels of a screen of the given size, origin top-left; z is the distance along the view.
    Vector3 WorldToScreenPoint(Vector3 world, Vector2 screenSize) const;
};

// ------------------------------------------------------------------------------------ Graphics

// The look of a scene: one directional light, ambient light, fog and sky. Each scene sets its
// own; they go back to these defaults when a scene is unloaded.
struct RenderSettings {
    Color skyColor{0.36f, 0.62f, 0.92f};      // at the top of the picture
    Color horizonColor{0.80f, 0.88f, 0.96f};  // where the sky meets the ground
    Color ambientColor{0.40f, 0.44f, 0.52f};
    Color lightColor{1.0f, 0.95f, 0.86f};
    float lightIntensity = 1.0f;
    Vector3 lightDirection{0.62f, -0.64f, 0.42f};  // the way the sunlight travels
    bool fog = true;
    Color fogColor{0.80f, 0.88f, 0.96f};
    float fogStart = 60;
    float fogEnd = 320;
    bool shadows = true;  // the scene wants shadows (the quality level may still say no)
    float shadowStrength = 0.75f;
    float shadowDistance = 70;  // shadows cover this far from the camera
};

struct QualitySettings {
    int level = 2;
    bool shadows = true;
    int shadowMapSize = 2048;
    float renderScale = 1.0f;  // the 3D picture's resolution relative to the drawable
    int msaaSamples = 4;       // 0 for none
};

// The Engine::graphics() service: the look of the picture and the player's switches. The engine
// keeps the drawables enabled components list themselves with (headless runs too).
class Graphics {
  public:
    // The quality level follows app->qualityLevel() when an app is given.
    explicit Graphics(const App* app = nullptr);
    virtual ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    RenderSettings& renderSettings() { return settings_; }
    const RenderSettings& renderSettings() const { return settings_; }
    void ResetRenderSettings() { settings_ = RenderSettings{}; }

    // "Low" (0), "Medium" (1), "High" (2): shadows and multisampling only on High, highlights
    // on Medium and High (glossy materials only on Medium), the light per pixel only on High.
    static QualitySettings QualityForLevel(int level);
    int qualityLevel() const;
    QualitySettings quality() const { return QualityForLevel(qualityLevel()); }
    // Used when no app is attached.
    void SetFallbackQualityLevel(int level) { fallbackLevel_ = level; }

    // The player's effects switch: off, particle effects are not drawn. They still play and
    // emit as game state, so switching changes nothing but the picture.
    bool particleEffectsOn() const { return particleEffectsOn_; }
    void setParticleEffectsOn(bool on) { particleEffectsOn_ = on; }
    // The player's colour palette for the cues of the fight (0 standard; game code gives the
    // others their meaning and colours its lines and markers from it).
    int palette() const { return palette_; }
    void setPalette(int palette) { palette_ = palette; }
    // The player's reduce-motion switch: game code leaves out camera shake and softens flashes.
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool on) { reduceMotion_ = on; }
    void SetApp(const App* app) { app_ = app; }

    // The drawable in pixels (the headless size when there is no window).
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);

    // The first enabled camera marked main, else the first enabled camera, else none.
    virtual Camera* mainCamera() const = 0;

  protected:
    // Called by the components themselves (RendererComponent::OnEnable / OnDisable).
    friend class RendererComponent;
    virtual void Attach(RendererComponent& c) = 0;
    virtual void Detach(RendererComponent& c) = 0;

  private:
    const App* app_;
    int fallbackLevel_ = 2;
    bool particleEffectsOn_ = true;
    int palette_ = 0;
    bool reduceMotion_ = false;
    RenderSettings settings_;
    int screenWidth_ = 540;
    int screenHeight_ = 960;
};

}  // namespace lf
