/*
 * Draws a frame with OpenGL: the camera's meshes with optional shadows, a sky, lines and
 * particles, then world texts and the interface. Render drives it: Collect turns the listed
 * renderers into sorted draw items and one instance array, UploadInstances sends that array to the
 * GPU, and the shadow, opaque, sky, blended and sprite passes draw from it in that order before
 * Present copies an offscreen picture to the window. The passes share GL state and the frame
 * fields of Impl, so each relies on what the one before left bound. GPU copies of meshes and
 * textures are made on first use, remade when their source's version changes, and freed by Evict
 * once unused for long enough. Init has to succeed before Render does anything.
 */
#include "engine/render/renderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/render/gl_api.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/particle_simulator.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/ui_draw_list.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/texts.h"
#include "platform/time.h"

namespace lf {

namespace {

// GPU copies unused for this many frames are freed (their mesh or texture is gone).
constexpr std::uint64_t kEvictAfterFrames = 240;

// One instance as the vertex shader reads it: the model matrix in the order Matrix4x4 stores it,
// then the colour. Colour and placement live here, so meshes differing only in those still share a
// draw.
struct InstanceData {
    float model[16];
    float color[4];
};
// BindInstances works out attribute offsets by counting floats, so padding would shift what the
// shader reads: 16 + 4 floats of 4 bytes make 80.
static_assert(sizeof(InstanceData) == 80);

// A corner of a line or particle quad, already in world space. Init describes this layout to GL
// through offsetof, so a new field needs an attribute there as well.
struct SpriteVertex {
    Vector3 position;
    Vector2 uv;
    Color32 color;
};

// The GPU copy of a mesh. The vertex array remembers the attribute setup and the index buffer, so
// new data for the same mesh reuses all three names.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    // The mesh version last uploaded; MeshFor uploads again when the mesh reports another.
    std::uint32_t version = 0;
    std::uint64_t lastFrame = 0;
};

// The GPU copy of a texture. Filter and wrap modes are read when it is made, so changing either on
// the source shows here only once its version changes too.
struct GpuTexture {
    GLuint id = 0;
    std::uint32_t version = 0;
    std::uint64_t lastFrame = 0;
};

// One mesh to draw this frame. The pointers are borrowed from the renderer, so an item is good
// only until the next Collect rebuilds the lists.
struct DrawItem {
    const Mesh* mesh;
    const Material* material;
    // Null for a material without a texture; the draw then binds the white one.
    const Texture* texture;
    Matrix4x4 model;
    Color color;
    float depth;  // along the view, for sorting the blended ones
    // Already combines the frame's shadow switch, the renderer's own flag and the material being
    // opaque, so the later steps test this alone.
    bool castShadows;
    bool lit;
};

// Items that draw the same way share one instanced draw.
bool SameState(const DrawItem& a, const DrawItem& b) {
    // The mesh is left to the callers to compare, and colour and model matrix travel per instance.
    // Whatever ProgramFor or UseLitProgram reads from an item must be compared here, or a run
    // would be drawn with its first item's settings.
    return a.lit == b.lit && a.texture == b.texture &&
           a.material->glossiness() == b.material->glossiness() &&
           a.material->emission() == b.material->emission() &&
           a.material->textureScale() == b.material->textureScale();
}

// Orders items so that those SameState calls equal become neighbours. It has to cover the same
// fields as SameState, with the mesh last, or MakeBatches would find its runs split up.
bool StateLess(const DrawItem& a, const DrawItem& b) {
    if (a.lit != b.lit) return a.lit < b.lit;
    // An item without a texture sorts as id 0.
    std::uint64_t ta = a.texture ? a.texture->id() : 0, tb = b.texture ? b.texture->id() : 0;
    if (ta != tb) return ta < tb;
    if (a.material->glossiness() != b.material->glossiness())
        return a.material->glossiness() < b.material->glossiness();
    if (a.material->emission() != b.material->emission())
        return a.material->emission() < b.material->emission();
    Vector2 sa = a.material->textureScale(), sb = b.material->textureScale();
    if (sa.x != sb.x) return sa.x < sb.x;
    if (sa.y != sb.y) return sa.y < sb.y;
    return a.mesh->id() < b.mesh->id();
}

// Maps x and y from -halfWidth..halfWidth to -1..1, and z from 0..depth to -1..1. With a depth of
// 400, z = 200 gives 2 / 400 * 200 - 1 = 0, the middle of the range.
Matrix4x4 Ortho(float halfWidth, float depth) {
    Matrix4x4 p;
    p.m[0][0] = 1.0f / halfWidth;
    p.m[1][1] = 1.0f / halfWidth;
    p.m[2][2] = 2.0f / depth;
    p.m[3][2] = -1.0f;
    return p;
}

// A plane as a*x + b*y + c*z + d. FrustumPlanes scales (a, b, c) to unit length, so the sum is a
// signed distance.
struct Plane4 {
    float a, b, c, d;
};

// The six planes of a view-projection's frustum (inside when a*x + b*y + c*z + d >= 0).
void FrustumPlanes(const Matrix4x4& vp, Plane4 out[6]) {
    // Matrices are stored as m[column][row], so a row is gathered across the four columns.
    auto row = [&](int r) {
        return std::array<float, 4>{vp.m[0][r], vp.m[1][r], vp.m[2][r], vp.m[3][r]};
    };
    auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto make = [](const std::array<float, 4>& a, const std::array<float, 4>& b, float s) {
        Plane4 p{a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2], a[3] + s * b[3]};
        float n = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
        // A normal of zero length is left as it is rather than divided by zero.
        if (n > 0) p = {p.a / n, p.b / n, p.c / n, p.d / n};
        return p;
    };
    // A point is in view when -w <= x <= w, and likewise for y and z. Each bound gives one plane:
    // w + x >= 0 is row 3 plus row 0, and w - x >= 0 is row 3 minus row 0.
    out[0] = make(r3, r0, 1);
    out[1] = make(r3, r0, -1);
    out[2] = make(r3, r1, 1);
    out[3] = make(r3, r1, -1);
    out[4] = make(r3, r2, 1);
    out[5] = make(r3, r2, -1);
}

// How far a point lies from a world box (centre, half size); 0 inside it.
float DistanceToBox(Vector3 p, Vector3 c, Vector3 e) {
    // The gap along one axis, 0 when the coordinate lies within the box. For a centre of 10 and a
    // half size of 2, a point at 5 gives |5 - 10| - 2 = 3.
    auto out = [](float a, float centre, float half) {
        return std::max(std::fabs(a - centre) - half, 0.0f);
    };
    return Vector3{out(p.x, c.x, e.x), out(p.y, c.y, e.y), out(p.z, c.z, e.z)}.magnitude();
}

// Whether a world box (centre, half size) reaches inside all six planes.
bool BoxVisible(const Plane4 planes[6], Vector3 c, Vector3 e) {
    // A box is rejected only when it lies wholly behind a single plane. One that is outside near a
    // corner of the view can still pass, which costs a draw but never drops something visible.
    for (int i = 0; i < 6; ++i) {
        const Plane4& p = planes[i];
        // How far the box extends along the plane's normal. A normal of (0.6, 0, 0.8) and half
        // sizes of (1, 1, 2) give 0.6 + 1.6 = 2.2, so the box goes once its centre is more than
        // 2.2 behind the plane.
        const float reach = std::fabs(p.a) * e.x + std::fabs(p.b) * e.y + std::fabs(p.c) * e.z;
        if (p.a * c.x + p.b * c.y + p.c * c.z + p.d < -reach) return false;
    }
    return true;
}

// Keeps the stored column order, which is the one GL expects; that is why the uploads pass
// GL_FALSE for transposing. The target must have room for the whole matrix.
void ToFloats(const Matrix4x4& m, float* out) {
    std::memcpy(out, m.m, sizeof m.m);
}

// A lit program and its uniforms (-1 for those a variant leaves out: setting them does nothing).
struct LitProgram {
    gl::Program program;
    GLint viewProj = -1, lightVP = -1, texScale = -1, hasTex = -1, lit = -1, gloss = -1,
          emission = -1, shadowOn = -1, shadowStrength = -1, shadowTexel = -1, toLight = -1,
          lightColor = -1, ambient = -1, cameraPos = -1, fogColor = -1, fog = -1, tex = -1,
          shadowMap = -1;
    // Render raises the frame counter before drawing, so real frames start at 1 and the initial 0
    // means never prepared.
    std::uint64_t framePrepared = 0;  // the frame whose per-frame uniforms it holds
    bool failed = false;              // would not compile: not tried again

    // Returns false when the program comes back without an id. The uniform locations are then left
    // at -1.
    bool Build(const char* vs, const char* fs, const char* defines, std::string* error) {
        program = gl::BuildProgram(vs, fs, error, defines);
        if (!program.id) return false;
        const gl::Program& p = program;
        viewProj = p.Uniform("uViewProj");
        lightVP = p.Uniform("uLightViewProj");
        texScale = p.Uniform("uTexScale");
        hasTex = p.Uniform("uHasTex");
        lit = p.Uniform("uLit");
        gloss = p.Uniform("uGloss");
        emission = p.Uniform("uEmission");
        shadowOn = p.Uniform("uShadowOn");
        shadowStrength = p.Uniform("uShadowStrength");
        shadowTexel = p.Uniform("uShadowTexel");
        toLight = p.Uniform("uToLight");
        lightColor = p.Uniform("uLightColor");
        ambient = p.Uniform("uAmbient");
        cameraPos = p.Uniform("uCameraPos");
        fogColor = p.Uniform("uFogColor");
        fog = p.Uniform("uFog");
        tex = p.Uniform("uTex");
        shadowMap = p.Uniform("uShadowMap");
        return true;
    }
};

// Below this glossiness the highlight is a faint sheen (asphalt, scenery): Medium leaves it out.
constexpr float kMediumGlossFloor = 0.2f;

// The fast lit shader's variants, by TEXTURED (1) and SPECULAR (2).
constexpr const char* kFastDefines[4] = {"", "#define TEXTURED\n", "#define SPECULAR\n",
                                         "#define TEXTURED\n#define SPECULAR\n"};

}  // namespace

// ============================================================================ Renderer::Impl

struct Renderer::Impl final : TextureSource {
    // Only stores the reference, since the Renderer is still being constructed at this point; Init
    // is the first to use it, from the constructor's body.
    explicit Impl(Renderer& r) : owner(r) {}
    ~Impl() override;

    bool Init(const std::string& fontDir, std::string* error);
    // Also serves the interface: Render passes this object to the painter as its TextureSource, so
    // interface and mesh textures share one cache.
    std::uint32_t GlTexture(const Texture& t) override;

    GpuMesh& MeshFor(const Mesh& m);
    void EnsureTargets(int width, int height, const QualitySettings& q);
    void FreeTargets();
    void EnsureShadowMap(int size);
    void EnsureInstanceCapacity(std::size_t count);
    void EnsureSpriteCapacity(std::size_t count);
    void Evict();

    void Collect(const Camera& cam, const Matrix4x4& viewProj, bool shadows);
    void MakeBatches();
    void UploadInstances();
    void ShadowPass(const Camera& cam, const RenderSettings& rs, int mapSize);
    void SkyPass(const Matrix4x4& viewProj, Vector3 camPos, const RenderSettings& rs);
    // What each pixel of the quality level pays for: High the full per-pixel shader (shadows,
    // highlights), Medium and Low the per-vertex one, with highlights on glossy materials on
    // Medium only.
    LitProgram& ProgramFor(const DrawItem& d);
    void UseLitProgram(const DrawItem& d);
    void DrawCasters(std::size_t first, std::size_t count);
    void DrawOpaque();
    void BindInstances(std::size_t firstInstance);
    void SpritePass(const Camera& cam, const Matrix4x4& viewProj, const RenderSettings& rs,
                    bool simulate, float dt);
    void WorldTexts(const Camera& cam);
    void Present(int width, int height);

    Renderer& owner;
    gl::Program depth, sky, sprite;
    // Draws everything on High, and stands in on the lower levels for a fast variant that would
    // not compile.
    LitProgram fullLit;
    // Init builds only the first; ProgramFor builds the others when an item first asks for them.
    LitProgram fastLit[4];  // by TEXTURED (1) and SPECULAR (2)
    // This frame's drawing: the quality level and the lit programs' per-frame uniforms.
    int frameLevel = 2;
    // Render fills this and the fields after it before the first lit draw, because UseLitProgram
    // copies them into each program it meets that frame.
    Matrix4x4 frameViewProj;
    Vector3 frameCamPos;
    RenderSettings frameSettings;
    bool frameShadows = false;
    // The lit program bound last. Code that calls glUseProgram for something else must set this
    // back to null, as Render does after the sky, or the next lit draw would run with the wrong
    // program.
    const LitProgram* currentLit = nullptr;
    // Points into the opaque or blended list, so it must not survive a Collect; Render clears it
    // before each frame's drawing.
    const DrawItem* currentState = nullptr;  // whose per-item uniforms currentLit holds
    GLint depthLightVP = -1;
    GLint skyInvVP = -1, skyCameraPos = -1, skySky = -1, skyHorizon = -1, skyToLight = -1,
          skyLightColor = -1, skyFogColor = -1, skyFogOn = -1;
    GLint spriteViewProj = -1, spriteCameraPos = -1, spriteFog = -1, spriteTex = -1;

    // For the sky, which reads no vertex attributes; a core profile still wants a vertex array
    // bound to draw.
    GLuint emptyVao = 0;
    GLuint instanceVbo = 0;
    // Counted in instances, not bytes; spriteCapacity likewise counts vertices.
    std::size_t instanceCapacity = 0;
    GLuint spriteVao = 0, spriteVbo = 0;
    std::size_t spriteCapacity = 0;
    GLuint whiteTexture = 0, softTexture = 0;

    // Offscreen 3D targets at the render scale, with multisampling. At full scale without
    // multisampling the 3D picture goes straight to the window's framebuffer when it has a
    // depth buffer: no copy of every pixel at the end of the frame.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    GLuint resolveFbo = 0, resolveColor = 0;
    GLuint drawFbo = 0;  // where the 3D picture is drawn: sceneFbo, or 0 (the window's)
    // The size and sample count the targets were last set up for. The starting values match no
    // request, as a requested size is at least 1 by 1, so the first frame always sets them up.
    int targetW = 0, targetH = 0, targetSamples = -1;
    int maxSamples = 0;
    // True only for a depth buffer of at least 16 bits, and needed for drawing the 3D picture
    // straight to the window.
    bool windowHasDepth = false;
    bool software = false;  // a software rasteriser draws the frames

    GLuint shadowFbo = 0, shadowTex = 0;
    // 0 until the first shadow pass makes a map.
    int shadowSize = 0;
    // Written by ShadowPass. In a frame without shadows it keeps its last value, and the lit
    // shaders are told through uShadowOn not to use it.
    Matrix4x4 lightViewProj;
    bool shadowsDrawn = false;

    // Keyed by the source's id. References into an unordered_map survive later insertions, so the
    // GpuMesh that MeshFor returns stays valid until Evict erases it.
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    // Raised at the start of Render; it stamps each cached copy that is used and tells
    // UseLitProgram when a program's uniforms are out of date.
    std::uint64_t frame = 0;

    // The opaque items: those on screen first (visibleCount of them), then the shadow casters
    // off screen (only when shadows are drawn).
    std::vector<DrawItem> opaque, blended;
    std::size_t visibleCount = 0;
    // Runs of on-screen opaque items that share one instanced draw, nearest first.
    struct Batch {
        // The start index and length of the run in the opaque list. The instances begin with the
        // same items in the same order, so both apply there too.
        std::size_t first, count;
        float depth;
    };
    std::vector<Batch> batches;
    // Three stretches one after another: all opaque items, the shadow casters among them once
    // more, then the blended items.
    std::vector<InstanceData> instances;
    std::vector<SpriteVertex> sprites;
    std::size_t shadowFirst = 0, shadowCount = 0;

    UiPainter painter;
    // Set at the very end of Init; until then Render returns at once.
    bool ready = false;
};

// GL ignores the name 0 when deleting, so this also works after an Init that stopped halfway. The
// context has to be current still.
Renderer::Impl::~Impl() {
    for (auto& [id, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
    GLuint tex[] = {whiteTexture, softTexture, shadowTex, resolveColor};
    glDeleteTextures(4, tex);
    GLuint rbs[] = {sceneColor, sceneDepth};
    glDeleteRenderbuffers(2, rbs);
    GLuint fbos[] = {sceneFbo, resolveFbo, shadowFbo};
    glDeleteFramebuffers(3, fbos);
    GLuint bufs[] = {instanceVbo, spriteVbo};
    glDeleteBuffers(2, bufs);
    GLuint vaos[] = {emptyVao, spriteVao};
    glDeleteVertexArrays(2, vaos);
    for (const gl::Program* p : {&fullLit.program, &depth, &sky, &sprite})
        if (p->id) glDeleteProgram(p->id);
    for (const LitProgram& p : fastLit)
        if (p.program.id) glDeleteProgram(p.program.id);
}

namespace {

// The mip levels below the first, each a 2x2 box filter of the one above (sizes halve, rounding
// down, to 1x1), as glGenerateMipmap makes them. Made here because Mesa's software driver
// compiles a blit shader the first time glGenerateMipmap runs: a tenth of a second at start-up.
void UploadMipChain(int w, int h, const std::uint8_t* rgba) {
    // Expects the texture to be bound already with level 0 in place. A 5x3 picture gives levels of
    // 2x1 and 1x1, and the loop ends there; a mipmapping filter needs the chain complete down to
    // 1x1.
    std::vector<std::uint8_t> above(rgba, rgba + static_cast<std::size_t>(w) * h * 4), below;
    for (int level = 1; w > 1 || h > 1; ++level) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        below.resize(static_cast<std::size_t>(nw) * nh * 4);
        for (int y = 0; y < nh; ++y) {
            // The clamp matters once a side has shrunk to 1: both samples then take the same row.
            // With an odd size the last row is left out: for h = 3 the one new row averages rows 0
            // and 1.
            const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < nw; ++x) {
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                for (int c = 0; c < 4; ++c) {
                    auto at = [&](int px, int py) {
                        return int{above[(static_cast<std::size_t>(py) * w + px) * 4 + c]};
                    };
                    // Adding 2 before the division rounds to nearest: a sum of 2 gives 1 and a sum
                    // of 1 gives 0. The largest sum, 1020, still gives 255, so the byte cannot
                    // overflow.
                    const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                    below[(static_cast<std::size_t>(y) * nw + x) * 4 + c] =
                        static_cast<std::uint8_t>((sum + 2) / 4);
                }
            }
        }
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     below.data());
        // The level just made becomes the source of the next, and the old buffer is reused for its
        // output.
        above.swap(below);
        w = nw;
        h = nh;
    }
}

// Makes an RGBA8 texture and leaves it bound on the active texture unit, so callers choose the
// unit first. Without pixels it only reserves storage, as for a render target.
GLuint MakeTexture(int w, int h, const void* rgba, bool smooth, bool repeat, bool mips) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Without pixels there is nothing to build smaller levels from, and a mipmapping filter on a
    // single level would leave the texture incomplete.
    mips = mips && rgba;
    GLint mag = smooth ? GL_LINEAR : GL_NEAREST;
    // The unsmoothed mipmapped mode takes the nearest texel within a level yet still blends two
    // levels, which keeps hard pixels but softens the step between sizes.
    GLint min = smooth ? (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR)
                       : (mips ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST);
    if (mips) UploadMipChain(w, h, static_cast<const std::uint8_t*>(rgba));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

}  // namespace

// Builds the programs, then the buffers, textures and lists, and the painter last. A failure at
// any of them returns false with ready still unset, and the destructor frees what was made.
bool Renderer::Impl::Init(const std::string& fontDir, std::string* error) {
    struct ProgramSource {
        gl::Program* out;
        const char* vs;
        const char* fs;
    };
    if (!fullLit.Build(gl::kLitVertex, gl::kLitFragment, "", error)) return false;
    // The plain per-vertex variant proves the fast source here; the others are made when a
    // frame first needs them (start-up pays only for what the first picture draws).
    if (!fastLit[0].Build(gl::kFastLitVertex, gl::kFastLitFragment, kFastDefines[0], error))
        return false;
    for (const ProgramSource& s :
         {ProgramSource{&depth, gl::kDepthVertex, gl::kDepthFragment},
          ProgramSource{&sky, gl::kSkyVertex, gl::kSkyFragment},
          ProgramSource{&sprite, gl::kSpriteVertex, gl::kSpriteFragment}}) {
        *s.out = gl::BuildProgram(s.vs, s.fs, error);
        if (!s.out->id) return false;
    }
    // Locations are looked up once here and kept, so the passes never search by name while
    // drawing.
    depthLightVP = depth.Uniform("uLightViewProj");
    skyInvVP = sky.Uniform("uInvViewProj");
    skyCameraPos = sky.Uniform("uCameraPos");
    skySky = sky.Uniform("uSky");
    skyHorizon = sky.Uniform("uHorizon");
    skyToLight = sky.Uniform("uToLight");
    skyLightColor = sky.Uniform("uLightColor");
    skyFogColor = sky.Uniform("uFogColor");
    skyFogOn = sky.Uniform("uFogOn");
    spriteViewProj = sprite.Uniform("uViewProj");
    spriteCameraPos = sprite.Uniform("uCameraPos");
    spriteFog = sprite.Uniform("uFog");
    spriteTex = sprite.Uniform("uTex");

    // The instance buffer has to exist before the first draw, because BindInstances points each
    // mesh's vertex array at it.
    glGenVertexArrays(1, &emptyVao);
    glGenBuffers(1, &instanceVbo);
    glGenVertexArrays(1, &spriteVao);
    glGenBuffers(1, &spriteVbo);
    // The vertex array remembers which buffer was bound when each pointer was set. New storage for
    // spriteVbo later keeps the same name, so this setup need not be repeated.
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    glEnableVertexAttribArray(gl::kPosition);
    glVertexAttribPointer(gl::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(gl::kUv);
    glVertexAttribPointer(gl::kUv, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(gl::kColor);
    // GL_TRUE scales the four colour bytes from 0..255 to 0..1 for the shader.
    glVertexAttribPointer(gl::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
    glBindVertexArray(0);

    // Bound for untextured items, so that the sampler has a complete texture behind it.
    const std::uint32_t white = 0xFFFFFFFFu;
    whiteTexture = MakeTexture(1, 1, &white, false, true, false);
    // A soft round spot for particles and the glow across lines.
    constexpr int kSoft = 64;
    std::vector<Color32> soft(kSoft * kSoft);
    for (int y = 0; y < kSoft; ++y) {
        for (int x = 0; x < kSoft; ++x) {
            // Takes the texel's centre to -1..1: column 0 gives 0.5 / 64 * 2 - 1 = -0.984, and
            // columns 31 and 32 lie evenly on either side of 0.
            float dx = (static_cast<float>(x) + 0.5f) / kSoft * 2.0f - 1.0f;
            float dy = (static_cast<float>(y) + 0.5f) / kSoft * 2.0f - 1.0f;
            // 1 at the centre, falling to 0 at the circle that touches the edges; the corners lie
            // beyond it and clamp to 0.
            float a = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            // Eases both ends of the fall-off so that no ring shows: 0.5 stays 0.5, while 0.25
            // drops to about 0.16.
            a = a * a * (3.0f - 2.0f * a);
            soft[static_cast<std::size_t>(y * kSoft + x)] =
                Color32(255, 255, 255, static_cast<std::uint8_t>(a * 255.0f));
        }
    }
    softTexture = MakeTexture(kSoft, kSoft, soft.data(), true, false, true);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking a missing buffer for its size is an error: ask whether it is there first.
    GLint depthType = GL_NONE, depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthType);
    if (depthType != GL_NONE)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                              GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    windowHasDepth = depthBits >= 16;
    software = owner.softwareRasteriser();

    // Room made up front, so that a frame of ordinary size does not grow a list while drawing.
    meshes.reserve(512);
    textures.reserve(128);
    opaque.reserve(2048);
    blended.reserve(256);
    batches.reserve(512);
    instances.reserve(4096);
    sprites.reserve(8192);
    // The GPU buffers start with the same room as the lists that fill them.
    EnsureInstanceCapacity(4096);
    EnsureSpriteCapacity(8192);
    if (!painter.Init(fontDir, InterfaceGlyphs(owner.engine_.texts()), error)) return false;
    ready = true;
    return true;
}

// Returns the GL name of the texture's current copy. The name changes when the picture's version
// does, so callers ask again each time instead of keeping it.
std::uint32_t Renderer::Impl::GlTexture(const Texture& t) {
    auto [it, fresh] = textures.try_emplace(t.id());
    GpuTexture& g = it->second;
    // Stamped on cached use as well; this is what keeps a texture in use from being evicted.
    g.lastFrame = frame;
    if (fresh || g.version != t.version()) {
        if (g.id) glDeleteTextures(1, &g.id);
        bool smooth = t.filterMode == FilterMode::Bilinear;
        g.id = MakeTexture(t.width(), t.height(), t.pixels().data(), smooth,
                           t.wrapMode == WrapMode::Repeat, true);
        g.version = t.version();
    }
    return g.id;
}

// Returns the mesh's GPU copy, uploading it on first use or after a change. An upload ends with no
// vertex array bound, so callers bind the returned one afterwards.
GpuMesh& Renderer::Impl::MeshFor(const Mesh& m) {
    auto [it, fresh] = meshes.try_emplace(m.id());
    GpuMesh& g = it->second;
    g.lastFrame = frame;
    if (!fresh && g.version == m.version()) return g;
    // The attribute layout is recorded in the vertex array once; a changed mesh only gets new
    // buffer contents further down.
    if (fresh) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(gl::kPosition);
        glVertexAttribPointer(gl::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(gl::kNormal);
        glVertexAttribPointer(gl::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(gl::kUv);
        glVertexAttribPointer(gl::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(gl::kColor);
        glVertexAttribPointer(gl::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // Four slots for the matrix's columns and a fifth for the colour, so kInstanceColor has to
        // be kModel0 + 4. The divisor of 1 moves them on once per instance rather than per vertex.
        // Their pointers are set at each draw by BindInstances.
        for (GLuint k = 0; k < 5; ++k) {
            glEnableVertexAttribArray(gl::kModel0 + k);
            glVertexAttribDivisor(gl::kModel0 + k, 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    } else {
        glBindVertexArray(g.vao);
    }
    // Needed on both paths: the array buffer binding is not part of the vertex array, and for a
    // fresh mesh the instance buffer was bound last.
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices().size_bytes()),
                 m.vertices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    // The draws read these as GL_UNSIGNED_INT, so the indices must be 32 bits wide.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices().size_bytes()),
                 m.indices().data(), GL_STATIC_DRAW);
    // Unbound so that a later element buffer binding cannot change this mesh's vertex array by
    // accident.
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(m.indices().size());
    g.version = m.version();
    return g;
}

// Grows to the larger of the need and twice the old room: from 4096, a need of 5000 gives 8192.
// The old contents are lost, so this has to come before the upload, never between upload and draw.
void Renderer::Impl::EnsureInstanceCapacity(std::size_t count) {
    if (count <= instanceCapacity) return;
    instanceCapacity = std::max(count, instanceCapacity * 2);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity * sizeof(InstanceData)),
                 nullptr, GL_STREAM_DRAW);
}

// As for the instances: from 8192, a need of 20000 gives 20000, since doubling would reach only
// 16384.
void Renderer::Impl::EnsureSpriteCapacity(std::size_t count) {
    if (count <= spriteCapacity) return;
    spriteCapacity = std::max(count, spriteCapacity * 2);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteCapacity * sizeof(SpriteVertex)),
                 nullptr, GL_STREAM_DRAW);
}

// Decides where the 3D picture is drawn and makes the offscreen targets fit. Must run before
// drawFbo is bound for the frame, since it may replace or drop it. A 1281x721 window at a scale of
// 0.5 gives 641x361, halves rounding up.
void Renderer::Impl::EnsureTargets(int width, int height, const QualitySettings& q) {
    int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * q.renderScale)));
    int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * q.renderScale)));
    // Never asks for more samples than the driver offers, which would be a GL error.
    int samples = std::min(q.msaaSamples, maxSamples);
    const bool direct = windowHasDepth && w == width && h == height && samples == 0;
    // The size alone does not settle it: a 1000x500 window at half scale and a 500x250 one at full
    // scale both want 500x250, but the second may draw directly. Hence the last comparison.
    if (w == targetW && h == targetH && samples == targetSamples && direct == (drawFbo == 0))
        return;
    targetW = w;
    targetH = h;
    targetSamples = samples;
    if (direct) {
        drawFbo = 0;
        FreeTargets();
        return;
    }
    // The names are made once and kept; a new size only gives them new storage.
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenRenderbuffers(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
        glGenFramebuffers(1, &resolveFbo);
    }
    // Colour and depth take the same sample count and size; differing counts would make the
    // framebuffer incomplete. A count of 0 gives ordinary storage.
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    // A multisampled picture at another size than the window resolves here before scaling.
    if (resolveColor) glDeleteTextures(1, &resolveColor);
    resolveColor = MakeTexture(w, h, nullptr, true, false, false);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    drawFbo = sceneFbo;
}

void Renderer::Impl::FreeTargets() {
    if (!sceneFbo) return;
    GLuint rbs[] = {sceneColor, sceneDepth};
    glDeleteRenderbuffers(2, rbs);
    GLuint fbos[] = {sceneFbo, resolveFbo};
    glDeleteFramebuffers(2, fbos);
    glDeleteTextures(1, &resolveColor);
    // Zeroed so that EnsureTargets makes new ones when they are next needed and the destructor
    // does not delete these names again.
    sceneFbo = sceneColor = sceneDepth = resolveFbo = resolveColor = 0;
}

// Makes or resizes the square depth texture the light renders into. The size must be above 0,
// which holds because Render runs the shadow pass only on a quality level that has shadows.
void Renderer::Impl::EnsureShadowMap(int size) {
    if (size == shadowSize) return;
    if (!shadowFbo) {
        glGenFramebuffers(1, &shadowFbo);
        glGenTextures(1, &shadowTex);
    }
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // With the comparison mode set below, linear filtering usually blends the results of
    // neighbouring depth comparisons, which softens the shadow's edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup in this texture returns the outcome of comparing depths, lit when the reference is
    // not farther than the stored depth, instead of the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    // The framebuffer has depth only. Desktop GL can count it as incomplete while it still expects
    // a colour buffer to draw to or read from.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowSize = size;
}

void Renderer::Impl::Evict() {
    // Looks through the caches once in 60 frames, so a copy goes between 241 and 300 frames after
    // its last use.
    if (frame % 60 != 0) return;
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (frame - it->second.lastFrame > kEvictAfterFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // erase returns the next entry, so the iterator moves on only in the other branch.
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (frame - it->second.lastFrame > kEvictAfterFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Gathers the visible mesh renderers, sorts them into batches and fills the instance data:
// opaque items in state order, then the shadow casters by mesh, then the blended ones. A mesh
// renderer is on screen when its world box reaches into the view; off screen it is still
// needed as a shadow caster near the camera when shadows are drawn, and not at all otherwise.
void Renderer::Impl::Collect(const Camera& cam, const Matrix4x4& viewProj, bool shadows) {
    // Clearing keeps the memory of last frame's lists.
    opaque.clear();
    blended.clear();
    Plane4 planes[6];
    FrustumPlanes(viewProj, planes);
    const Vector3 camPos = cam.transform().position();
    const Vector3 camFwd = cam.transform().forward();
    const RenderSettings& rs = owner.renderSettings();
    // ShadowPass centres its box 0.45 of the distance ahead and makes it 0.6 to each side. Across
    // the light its corners are thus at most about 0.45 + 0.85 = 1.3 distances from the camera,
    // within the 1.5 used here.
    const float shadowReach = rs.shadowDistance * 1.5f;
    // Beyond the fog's end every pixel takes the fog's colour, as the sky does below the
    // horizon: what lies wholly there is as good as drawn.
    const float fogged = rs.fog && rs.fogEnd > rs.fogStart ? rs.fogEnd : Mathf::Infinity;
    // How many off-screen casters stand at the end of the opaque list so far.
    std::size_t shadowOnly = 0;
    for (MeshRenderer* r : owner.meshRenderers()) {
        const Mesh* mesh = r->mesh();
        const Material* mat = r->sharedMaterial();
        if (!mesh || !mat || mesh->indices().empty()) continue;
        Matrix4x4 model = r->transform().localToWorldMatrix();
        const Bounds world = mesh->bounds().Transformed(model);
        const bool visible = BoxVisible(planes, world.center, world.extents) &&
                             DistanceToBox(camPos, world.center, world.extents) < fogged;
        // Off-screen casters near the camera still throw shadows into the picture.
        const bool castShadows = shadows && r->castShadows && !mat->transparent();
        // Decides only whether an off-screen item is kept. A visible item carries castShadows at
        // any distance. The box's half diagonal is added so that a large mesh with a far centre
        // still counts.
        const bool caster = castShadows && Vector3::Distance(world.center, camPos) <
                                               shadowReach + world.extents.magnitude();
        if (!visible && !caster) continue;
        DrawItem item{mesh,
                      mat,
                      mat->mainTexture(),
                      model,
                      mat->color(),
                      Vector3::Dot(world.center - camPos, camFwd),
                      castShadows,
                      mat->kind() == MaterialKind::Lit};
        if (mat->transparent()) {
            if (visible) blended.push_back(item);
        } else {
            // Those only casting shadows are kept behind the items on screen.
            opaque.push_back(item);
            // Swaps the new item with the first of the off-screen ones, keeping the two groups
            // apart without moving the rest. With [A, B, s1, s2] and shadowOnly = 2, adding C
            // swaps index 4 with index 2 and gives [A, B, C, s2, s1].
            if (visible)
                std::swap(opaque.back(), opaque[opaque.size() - 1 - shadowOnly]);
            else
                ++shadowOnly;
        }
    }
    visibleCount = opaque.size() - shadowOnly;
    // Batches of the same state and mesh, each near to far; the shadow casters by mesh.
    std::sort(opaque.begin(), opaque.begin() + static_cast<std::ptrdiff_t>(visibleCount),
              [](const DrawItem& a, const DrawItem& b) {
                  // Depth decides only between items of equal state and mesh, so each run starts
                  // with its nearest item, whose depth MakeBatches takes for the whole run.
                  if (StateLess(a, b)) return true;
                  if (StateLess(b, a)) return false;
                  return a.depth < b.depth;
              });
    // These are never shaded, so state does not matter; ordering by mesh alone lets DrawCasters
    // join them into long runs.
    std::sort(opaque.begin() + static_cast<std::ptrdiff_t>(visibleCount), opaque.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.mesh->id() < b.mesh->id(); });
    // Far to near, because blended items do not write depth and must be painted over one another
    // in that order.
    std::sort(blended.begin(), blended.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    // Only records ranges and leaves the opaque list in place, so the instances filled next still
    // match it index for index.
    MakeBatches();

    instances.clear();
    auto push = [&](const DrawItem& d) {
        InstanceData& in = instances.emplace_back();
        ToFloats(d.model, in.model);
        in.color[0] = d.color.r;
        in.color[1] = d.color.g;
        in.color[2] = d.color.b;
        in.color[3] = d.color.a;
    };
    // With 3 opaque items, 2 of them casters, and 4 blended ones, the array holds indices 0 to 2,
    // then 3 and 4, then 5 to 8. Render finds the blended ones at shadowFirst + shadowCount = 5.
    for (const DrawItem& d : opaque) push(d);
    shadowFirst = instances.size();
    for (const DrawItem& d : opaque)
        if (d.castShadows) push(d);
    shadowCount = instances.size() - shadowFirst;
    for (const DrawItem& d : blended) push(d);
}

// The on-screen opaque items in runs of one state and mesh, drawn nearest run first: what is
// near hides what is far before the far is shaded.
void Renderer::Impl::MakeBatches() {
    batches.clear();
    for (std::size_t i = 0; i < visibleCount;) {
        std::size_t run = 1;
        // Sorting has put equal items side by side, so a run ends at the first that differs in
        // mesh or state.
        while (i + run < visibleCount && opaque[i + run].mesh == opaque[i].mesh &&
               SameState(opaque[i + run], opaque[i]))
            ++run;
        // Items A at depth 5, A at 9 and B at 2 give the batches {0, 2, 5} and {2, 1, 2}; the sort
        // below then draws B first.
        batches.push_back({i, run, opaque[i].depth});
        i += run;
    }
    // Nearest first, ties in submission order; std::sort with the order as the tie-break, since
    // std::stable_sort takes a buffer from the heap every frame.
    std::sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
        return a.depth < b.depth || (a.depth == b.depth && a.first < b.first);
    });
}

// Sends the whole array once per frame, before any pass that draws instances.
void Renderer::Impl::UploadInstances() {
    EnsureInstanceCapacity(instances.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // New storage of the full capacity lets the driver hand out fresh memory instead of waiting
    // for the previous frame's draws to finish with the old.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity * sizeof(InstanceData)),
                 nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
                    instances.data());
}

// Points the instance attributes of the bound vertex array at a given first instance, doing the
// work of a base-instance draw, which OpenGL ES 3.0 and WebGL 2 lack. The mesh's vertex array must
// be bound before the call.
void Renderer::Impl::BindInstances(std::size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    // Instance 3 starts at byte 240; its third matrix column is at 240 + 32 = 272 and its colour
    // at 240 + 64 = 304.
    const std::size_t base = firstInstance * sizeof(InstanceData);
    for (GLuint k = 0; k < 4; ++k)
        glVertexAttribPointer(gl::kModel0 + k, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + k * 4 * sizeof(float)));
    glVertexAttribPointer(gl::kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + 16 * sizeof(float)));
}

// Renders the casters' depth from the light and leaves lightViewProj for the lit programs, so it
// must come before the first of them is prepared. It ends with the shadow framebuffer bound and
// culling off; Render sets both again.
void Renderer::Impl::ShadowPass(const Camera& cam, const RenderSettings& rs, int mapSize) {
    EnsureShadowMap(mapSize);
    const float reach = rs.shadowDistance;
    Vector3 dir = rs.lightDirection.normalized();
    // Without a light direction the light shines straight down, as there would be nothing to build
    // a rotation from.
    if (dir == Vector3::zero()) dir = Vector3::down();
    // Looking nearly straight up or down, the usual up vector is almost parallel to the view and
    // gives no stable rotation, so the world's forward takes its place.
    Vector3 up = std::fabs(dir.y) > 0.95f ? Vector3::forward() : Vector3::up();
    Quaternion rot = Quaternion::LookRotation(dir, up);
    // The shadowed area: a box around the ground the camera sees most of.
    Vector3 focus = cam.transform().position() + cam.transform().forward() * (reach * 0.45f);
    // With a shadow distance of 100 the box is centred 45 ahead of the camera, reaches 60 to each
    // side and is 400 deep.
    const float half = reach * 0.6f;
    const float depthRange = reach * 4.0f;
    // Snap to whole shadow-map texels so shadows do not shimmer as the camera moves.
    Quaternion inv = Quaternion::Inverse(rot);
    // The focus in the light's own axes, where x and y run along the shadow map's sides. Depth
    // along z is not snapped, since moving that way does not shift the texel grid.
    Vector3 ls = inv * focus;
    // The world size of one texel: 120 / 2048 = 0.0586 in that example. A coordinate of 10 then
    // floors to 170 texels, about 9.96.
    const float texel = 2.0f * half / static_cast<float>(mapSize);
    ls.x = std::floor(ls.x / texel) * texel;
    ls.y = std::floor(ls.y / texel) * texel;
    Vector3 snapped = rot * ls;
    // Half the range behind the focus, so casters between the light and the shadowed area are
    // included as well as ground beyond it.
    Vector3 eye = snapped - dir * (depthRange * 0.5f);
    Matrix4x4 view = Matrix4x4::TRS(eye, rot, Vector3::one()).Inverse();
    lightViewProj = Ortho(half, depthRange) * view;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, mapSize, mapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Pushes the stored depths slightly away from the light, so that a lit surface does not shadow
    // itself through rounding.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glDisable(GL_CULL_FACE);  // thin parts (planes, signs) cast from both sides
    glUseProgram(depth.id);
    float lvp[16];
    ToFloats(lightViewProj, lvp);
    glUniformMatrix4fv(depthLightVP, 1, GL_FALSE, lvp);
    DrawCasters(shadowFirst, shadowCount);
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowsDrawn = true;
}

// The shadow pass: the casters (the opaque items with castShadows, in the same order as
// instances [first, first + count)), one instanced draw per run of the same mesh.
void Renderer::Impl::DrawCasters(std::size_t first, std::size_t count) {
    // Two positions move together: item in the opaque list and i among the caster instances, which
    // leave out the items that cast nothing.
    std::size_t item = 0;
    std::size_t i = 0;
    // While i is below count another caster remains in the list, so the search that follows stops
    // before the list's end.
    while (i < count) {
        while (!opaque[item].castShadows) ++item;
        const DrawItem& d = opaque[item];
        std::size_t run = 1;
        std::size_t nextItem = item + 1;
        // Items that cast nothing have no instance in this stretch, so they do not break a run:
        // caster A, non-caster B, caster A is one draw of two instances.
        while (i + run < count) {
            while (nextItem < opaque.size() && !opaque[nextItem].castShadows) ++nextItem;
            if (nextItem >= opaque.size() || opaque[nextItem].mesh != d.mesh) break;
            ++run;
            ++nextItem;
        }
        GpuMesh& gm = MeshFor(*d.mesh);
        glBindVertexArray(gm.vao);
        BindInstances(first + i);
        glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(run));
        ++owner.stats_.drawCalls;
        i += run;
        // The next caster of another mesh, or the place from which to go on looking.
        item = nextItem;
    }
    glBindVertexArray(0);
}

// The on-screen opaque items, batch by batch (instances mirror the opaque items).
void Renderer::Impl::DrawOpaque() {
    for (const Batch& b : batches) {
        const DrawItem& d = opaque[b.first];
        // Before the mesh's vertex array is bound, so that program, texture and uniforms are
        // settled first; items of equal state cost nothing here.
        UseLitProgram(d);
        GpuMesh& gm = MeshFor(*d.mesh);
        glBindVertexArray(gm.vao);
        // A batch's index in the opaque list is also its index among the instances, as Collect
        // puts the opaque items first.
        BindInstances(b.first);
        glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
        ++owner.stats_.drawCalls;
    }
    glBindVertexArray(0);
}

// Draws at the far plane where nothing else was drawn; leaves the depth and cull state of the
// opaque pass as it found it.
void Renderer::Impl::SkyPass(const Matrix4x4& viewProj, Vector3 camPos, const RenderSettings& rs) {
    // The sky's depth equals the cleared value, so the usual GL_LESS would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(sky.id);
    float inv[16];
    ToFloats(viewProj.Inverse(), inv);
    glUniformMatrix4fv(skyInvVP, 1, GL_FALSE, inv);
    glUniform3f(skyCameraPos, camPos.x, camPos.y, camPos.z);
    glUniform3f(skySky, rs.skyColor.r, rs.skyColor.g, rs.skyColor.b);
    glUniform3f(skyHorizon, rs.horizonColor.r, rs.horizonColor.g, rs.horizonColor.b);
    Vector3 toLight = -rs.lightDirection.normalized();
    glUniform3f(skyToLight, toLight.x, toLight.y, toLight.z);
    Color lc = rs.lightColor * rs.lightIntensity;
    glUniform3f(skyLightColor, lc.r, lc.g, lc.b);
    glUniform3f(skyFogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    glUniform1f(skyFogOn, rs.fog ? 1.0f : 0.0f);
    glBindVertexArray(emptyVao);
    // No vertex arrays are enabled, so the shader has only the vertex index from which to place
    // the triangle's corners.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Picks the program for an item, building a fast variant on its first use. The choice rests on
// fields SameState compares, so one batch never needs two programs.
LitProgram& Renderer::Impl::ProgramFor(const DrawItem& d) {
    if (frameLevel >= 2) return fullLit;
    const bool specular = frameLevel == 1 && d.lit && d.material->glossiness() >= kMediumGlossFloor;
    // Indexes fastLit and kFastDefines alike. On Medium a textured lit item of glossiness 0.5
    // gives 1 | 2 = 3, and one of 0.15 gives 1.
    const int variant = (d.texture ? 1 : 0) | (specular ? 2 : 0);
    LitProgram& p = fastLit[variant];
    // Built before, or failed before; in the second case the full program is returned without
    // another attempt.
    if (p.program.id || p.failed) return p.program.id ? p : fullLit;
    std::string error;
    if (!p.Build(gl::kFastLitVertex, gl::kFastLitFragment, kFastDefines[variant], &error)) {
        // The same source compiled in its plain form, so this is a driver's quirk: the full
        // shader draws it instead.
        p.failed = true;
        // Logged once per variant, since failed stops any later try.
        owner.engine_.log().Error("renderer: " + error);
        return fullLit;
    }
    return p;
}

// Switches to the item's program (with this frame's uniforms on its first use) and sets the
// item's own state unless the program holds it already.
void Renderer::Impl::UseLitProgram(const DrawItem& d) {
    LitProgram& p = ProgramFor(d);
    if (&p != currentLit) {
        glUseProgram(p.program.id);
        currentLit = &p;
        // Uniforms belong to a program, so what the last item set on another one does not count
        // here.
        currentState = nullptr;
    }
    // A program keeps its uniforms while others are in use, so once per frame is enough even when
    // the draws switch back and forth.
    if (p.framePrepared != frame) {
        p.framePrepared = frame;
        const RenderSettings& rs = frameSettings;
        float m[16];
        ToFloats(frameViewProj, m);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, m);
        ToFloats(lightViewProj, m);
        glUniformMatrix4fv(p.lightVP, 1, GL_FALSE, m);
        glUniform1f(p.shadowOn, frameShadows ? 1.0f : 0.0f);
        glUniform1f(p.shadowStrength, Mathf::Clamp01(rs.shadowStrength));
        // The step between neighbouring shadow texels, 1 / 2048 for High's map, or 0 before any
        // map exists.
        float texel = shadowSize > 0 ? 1.0f / static_cast<float>(shadowSize) : 0.0f;
        glUniform2f(p.shadowTexel, texel, texel);
        // The light's direction points away from the light; the shader wants the way back to it.
        Vector3 toLight = -rs.lightDirection.normalized();
        glUniform3f(p.toLight, toLight.x, toLight.y, toLight.z);
        Color lc = rs.lightColor * rs.lightIntensity;
        glUniform3f(p.lightColor, lc.r, lc.g, lc.b);
        glUniform3f(p.ambient, rs.ambientColor.r, rs.ambientColor.g, rs.ambientColor.b);
        glUniform3f(p.cameraPos, frameCamPos.x, frameCamPos.y, frameCamPos.z);
        glUniform3f(p.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
        glUniform3f(p.fog, rs.fogStart, rs.fogEnd, rs.fog ? 1.0f : 0.0f);
        // Texture unit 0 for the item's texture and 1 for the shadow map, matching what Render
        // binds. The two samplers must not share a unit, because their types differ.
        glUniform1i(p.tex, 0);
        glUniform1i(p.shadowMap, 1);
    }
    if (currentState && SameState(*currentState, d)) return;
    currentState = &d;
    glUniform1f(p.lit, d.lit ? 1.0f : 0.0f);
    glUniform1f(p.gloss, d.material->glossiness());
    glUniform1f(p.emission, d.material->emission());
    Vector2 ts = d.material->textureScale();
    glUniform2f(p.texScale, ts.x, ts.y);
    glUniform1f(p.hasTex, d.texture ? 1.0f : 0.0f);
    // Chosen before GlTexture is called, which may create a texture and bind it to whichever unit
    // is active; on unit 1 it would displace the shadow map.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, d.texture ? GlTexture(*d.texture) : whiteTexture);
}

namespace {

// The corners go round in order: a and b take the first colour, c and d the second. uvA belongs to
// a and uvC to c, while b and d mix the two.
void PushQuad(std::vector<SpriteVertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d,
              Color32 ca, Color32 cb, Vector2 uvA, Vector2 uvC) {
    // Two triangles a-b-c, a-c-d; sprites are drawn without culling.
    out.push_back({a, {uvA.x, uvA.y}, ca});
    out.push_back({b, {uvC.x, uvA.y}, ca});
    out.push_back({c, {uvC.x, uvC.y}, cb});
    out.push_back({a, {uvA.x, uvA.y}, ca});
    out.push_back({c, {uvC.x, uvC.y}, cb});
    out.push_back({d, {uvA.x, uvC.y}, cb});
}

}  // namespace

// Builds camera-facing quads for lines and particles and draws them in two calls, ordinary
// blending first and additive after. Within each kind they stay in list order, not sorted by
// depth.
void Renderer::Impl::SpritePass(const Camera& cam, const Matrix4x4& viewProj,
                                const RenderSettings& rs, bool simulate, float dt) {
    sprites.clear();
    const Vector3 camPos = cam.transform().position();
    const Vector3 camRight = cam.transform().right();
    const Vector3 camUp = cam.transform().up();

    // Lines: a strip facing the camera, soft across its width. Blended ones first.
    std::size_t additiveFrom = 0;
    for (int pass = 0; pass < 2; ++pass) {
        // Where the additive vertices start, splitting the one buffer between the two draws.
        if (pass == 1) additiveFrom = sprites.size();
        for (LineRenderer* l : owner.lineRenderers()) {
            if ((l->blend == BlendMode::Additive) != (pass == 1)) continue;
            Vector3 a = l->WorldPosition(0), b = l->WorldPosition(1);
            Vector3 along = b - a;
            // At right angles both to the line and to the view of its middle, so the strip turns
            // its flat side to the camera. It is zero for a line without length or one pointing
            // straight at the camera, and such a line is left out.
            Vector3 side = Vector3::Cross(along, camPos - (a + b) * 0.5f).normalized();
            if (side == Vector3::zero()) continue;
            const float length = along.magnitude();
            const bool dashed = l->dashLength > 0 && length > 0;
            // A dash from share t0 to t1 of the line, its width and colour as there.
            auto dash = [&](float t0, float t1) {
                const Vector3 p0 = a + along * t0, p1 = a + along * t1;
                const Vector3 s0 = side * (Mathf::Lerp(l->startWidth, l->endWidth, t0) * 0.5f);
                const Vector3 s1 = side * (Mathf::Lerp(l->startWidth, l->endWidth, t1) * 0.5f);
                const Color32 c0 = Color32::FromColor(Color::Lerp(l->startColor, l->endColor, t0));
                const Color32 c1 = Color32::FromColor(Color::Lerp(l->startColor, l->endColor, t1));
                // u across the width runs through the soft spot's middle row.
                PushQuad(sprites, p0 - s0, p0 + s0, p1 + s1, p1 - s1, c0, c1, {0.0f, 0.5f},
                         {1.0f, 0.5f});
            };
            if (!dashed) {
                dash(0, 1);
            } else {
                // A dash at the muzzle, then one every period: at most kMaxDashes of them.
                constexpr int kMaxDashes = 96;
                // A line of 200 with dashes and gaps of 1 would need 100, so the period grows to
                // 200 / 96 = 2.08. The share then falls to 0.48 and each dash is still 1 long;
                // only the gaps widen.
                const float period = std::max(l->dashLength + l->dashGap, length / kMaxDashes);
                const float share = std::min(1.0f, l->dashLength / period);
                // The period is at least length / kMaxDashes and so above 0, which makes the loop
                // end. The last dash is cut off at the line's end.
                for (float from = 0; from < length; from += period)
                    dash(from / length, std::min(1.0f, (from + period * share) / length));
            }
            ++owner.stats_.lines;
        }
        for (ParticleSystem* ps : owner.particleSystems()) {
            // With effects off, the systems are not advanced either.
            if (!owner.particleEffectsOn()) break;
            if ((ps->blend == BlendMode::Additive) != (pass == 1)) continue;
            // Each system matches exactly one of the two passes, so it advances once per frame.
            if (simulate)
                ParticleSimulator::Step(
                    *ps, ps->useRealTime ? owner.engine_.time().unscaledDeltaTime() : dt);
            // Local particles follow their transform, so the matrix moves their positions. Their
            // size is taken as it is, without the transform's scale.
            const bool local = ps->simulationSpace == ParticleSpace::Local;
            Matrix4x4 toWorld = local ? ps->transform().localToWorldMatrix() : Matrix4x4{};
            for (const Particle& p : ParticleSimulator::particles(*ps)) {
                Vector3 c = local ? toWorld.MultiplyPoint(p.position) : p.position;
                float s = ParticleSimulator::SizeOf(*ps, p) * 0.5f;
                float ang = p.rotation * Mathf::Deg2Rad;
                // Half the size goes into both factors, so r and u are the quad's half axes turned
                // in the camera's plane: at 0 degrees they are right and up, at 90 up and left.
                float cs = Mathf::Cos(ang) * s, sn = Mathf::Sin(ang) * s;
                Vector3 r = camRight * cs + camUp * sn;
                Vector3 u = camUp * cs - camRight * sn;
                Color32 col = Color32::FromColor(ParticleSimulator::ColorOf(*ps, p));
                PushQuad(sprites, c - r - u, c + r - u, c + r + u, c - r + u, col, col, {0, 0},
                         {1, 1});
                ++owner.stats_.particles;
            }
        }
    }
    if (sprites.empty()) return;
    EnsureSpriteCapacity(sprites.size());
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    // Fresh storage for the same reason as the instances.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteCapacity * sizeof(SpriteVertex)),
                 nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(sprites.size() * sizeof(SpriteVertex)), sprites.data());
    glUseProgram(sprite.id);
    float m[16];
    ToFloats(viewProj, m);
    glUniformMatrix4fv(spriteViewProj, 1, GL_FALSE, m);
    glUniform3f(spriteCameraPos, camPos.x, camPos.y, camPos.z);
    glUniform3f(spriteFog, rs.fogStart, rs.fogEnd, rs.fog ? 1.0f : 0.0f);
    glUniform1i(spriteTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, softTexture);
    glEnable(GL_DEPTH_TEST);
    // Tested against the meshes' depth but not writing any, so overlapping soft quads do not cut
    // holes into one another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBindVertexArray(spriteVao);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (additiveFrom > 0) glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(additiveFrom));
    // Additive light leaves the picture's alpha as it was; only the colour grows.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    if (sprites.size() > additiveFrom)
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(additiveFrom),
                     static_cast<GLsizei>(sprites.size() - additiveFrom));
    glBindVertexArray(0);
    // Restored because glClear obeys the depth mask; blending and culling are left for Render to
    // switch off.
    glDepthMask(GL_TRUE);
}

void Renderer::Impl::WorldTexts(const Camera& cam) {
    const Vector2 screen{static_cast<float>(owner.screenWidth()),
                         static_cast<float>(owner.screenHeight())};
    // Only m[1][1] is used below, and that depends on the field of view alone.
    const Matrix4x4 proj = cam.ProjectionMatrix(screen.x / screen.y);
    for (TextMesh* t : owner.textMeshes()) {
        if (t->text().empty()) continue;
        Vector3 p = cam.WorldToScreenPoint(t->transform().position(), screen);
        // Here z is the distance along the view. With a near plane above 0 this also drops texts
        // behind the camera, which would otherwise appear mirrored, and keeps the division below
        // positive.
        if (p.z < cam.nearClipPlane || p.z > cam.farClipPlane) continue;
        // World height to pixels: a size of 1 at a distance of 10, with a 60 degree view and a
        // 1080 pixel high screen, gives 1 * 1.732 * 0.5 * 1080 / 10 = about 94.
        float px = t->characterSize * proj.m[1][1] * 0.5f * screen.y / p.z;
        painter.WorldText({p.x, p.y}, px, t->text(), t->color, t->outlineColor, t->anchor, t->bold);
    }
}

// Copies the offscreen picture to the window, resolving and scaling as needed, and leaves the
// window's framebuffer bound for the interface.
void Renderer::Impl::Present(int width, int height) {
    if (drawFbo == 0) return;  // drawn in place
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
    bool sameSize = targetW == width && targetH == height;
    // A software rasteriser doubles the pixels of a half-size picture: filtering every pixel of
    // the window would cost it most of what the smaller picture saves. A GPU filters for free.
    const bool doubled = software && targetW * 2 == width && targetH * 2 == height;
    // Desktop GL resolves a multisampled picture straight into the window's framebuffer;
    // OpenGL ES and WebGL want identical formats for that, so they resolve into our own
    // RGBA8 target first.
    if (targetSamples > 0 && (!sameSize || gl::kEs)) {
        // A multisampled picture cannot be resolved and scaled in one blit, so this step keeps the
        // size and the next one scales.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
        glBlitFramebuffer(0, 0, targetW, targetH, 0, 0, targetW, targetH, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // At equal size or exact doubling each pixel has one obvious source, so nearest is enough;
    // other ratios are smoothed.
    glBlitFramebuffer(0, 0, targetW, targetH, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      sameSize || doubled ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// ================================================================================= Renderer

Renderer::Renderer(Engine& engine, const App* app, std::string* error,
                   const std::string& resourceDir)
    : ListedGraphics(app), engine_(engine), impl_(std::make_unique<Impl>(*this)) {
    // A failed start does not throw: the reason goes to the caller's string when there is one, and
    // ok() stays false.
    std::string why;
    const std::string fonts = InterfaceFontDir(resourceDir);
    if (impl_->Init(fonts, &why))
        engine.log().Info("interface fonts: " + fonts);
    else if (error)
        *error = "renderer: " + why;
}

// Defined here because destroying the unique_ptr needs the complete Impl.
Renderer::~Renderer() = default;

bool Renderer::ok() const {
    return impl_->ready;
}

void Renderer::Flush() {
    glFlush();
}

bool Renderer::softwareRasteriser() const {
    const std::string name = deviceName();
    // Matched as case-sensitive parts of the device name, since drivers add versions and other
    // details around it.
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

std::string Renderer::deviceName() const {
    const GLubyte* name = glGetString(GL_RENDERER);
    // glGetString can return null, for instance without a current context, and a std::string must
    // not be built from that.
    return name ? reinterpret_cast<const char*>(name) : "unknown renderer";
}

// Draws one frame; the order of steps matters throughout. With simulate false the particles are
// drawn where they stand, without advancing.
void Renderer::Render(bool simulate) {
    if (!impl_->ready) return;
    const auto started = std::chrono::steady_clock::now();
    Impl& d = *impl_;
    stats_ = {};
    // Raised before anything is drawn, because the caches and lit programs compare their stamps
    // with it.
    ++d.frame;
    const int width = screenWidth(), height = screenHeight();
    const QualitySettings q = quality();
    const RenderSettings& rs = renderSettings();
    const float dt = engine_.time().deltaTime();
    d.EnsureTargets(width, height, q);

    glBindFramebuffer(GL_FRAMEBUFFER, d.drawFbo);
    glViewport(0, 0, d.targetW, d.targetH);
    glClearColor(rs.horizonColor.r, rs.horizonColor.g, rs.horizonColor.b, 1.0f);
    // A depth mask left off would make the clear below skip the depth buffer.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    d.painter.Begin(width, height, engine_.time().unscaledDeltaTime());
    if (Camera* cam = mainCamera()) {
        // From the window's size, not the target's, whose rounding to whole pixels could distort
        // the picture slightly.
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        const Matrix4x4 viewProj = cam->ProjectionMatrix(aspect) * cam->ViewMatrix();
        const Vector3 camPos = cam->transform().position();
        const auto prepared = std::chrono::steady_clock::now();
        d.Collect(*cam, viewProj, q.shadows && rs.shadows);
        stats_.prepareMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - prepared)
                .count();
        d.UploadInstances();
        // Without casters the pass is skipped and the shaders are told there are no shadows, so an
        // old map is never read.
        const bool shadows = q.shadows && rs.shadows && d.shadowCount > 0;
        if (shadows) {
            d.ShadowPass(*cam, rs, q.shadowMapSize);
            glBindFramebuffer(GL_FRAMEBUFFER, d.drawFbo);
            glViewport(0, 0, d.targetW, d.targetH);
        }
        // Set in full, since the previous frame ended with depth testing and culling off and the
        // shadow pass changes culling too.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // our triangles turn clockwise on screen when they face us
        glDisable(GL_BLEND);
        d.frameLevel = q.level;
        d.frameViewProj = viewProj;
        d.frameCamPos = camPos;
        d.frameSettings = rs;
        d.frameShadows = shadows;
        // Forgets last frame's program and item: other programs have been bound since, and the
        // item's list has been rebuilt.
        d.currentLit = nullptr;
        d.currentState = nullptr;
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadows ? d.shadowTex : 0);
        glActiveTexture(GL_TEXTURE0);
        d.DrawOpaque();
        // Off-screen casters are not counted; the blended meshes are added as they are drawn.
        stats_.meshesDrawn += static_cast<int>(d.visibleCount);
        // A software rasteriser's threads start on the bulk of the picture while this thread
        // goes on with the sky, the effects and the interface.
        glFlush();
        // The sky after the opaque meshes, only where they left the far plane: the pixels
        // they cover cost it nothing.
        d.SkyPass(viewProj, camPos, rs);
        // The sky bound its own program, so the next lit item has to bind its program again.
        d.currentLit = nullptr;

        if (!d.blended.empty()) {
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
            const std::size_t base = d.shadowFirst + d.shadowCount;
            // One draw per item, because joining equal ones would break the far-to-near order.
            // Item i uses instance base + i, as Collect wrote them in this order.
            for (std::size_t i = 0; i < d.blended.size(); ++i) {
                const DrawItem& it = d.blended[i];
                if (it.material->blend() == BlendMode::Additive)
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                else
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                        GL_ONE_MINUS_SRC_ALPHA);
                d.UseLitProgram(it);
                GpuMesh& gm = d.MeshFor(*it.mesh);
                glBindVertexArray(gm.vao);
                d.BindInstances(base + i);
                glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr, 1);
                ++stats_.drawCalls;
                ++stats_.meshesDrawn;
            }
            glBindVertexArray(0);
            glDepthMask(GL_TRUE);
        }
        d.SpritePass(*cam, viewProj, rs, simulate, dt);
        d.WorldTexts(*cam);
    } else {
        // Without a camera the picture is just the sky's colour, replacing the horizon colour
        // cleared above.
        glClearColor(rs.skyColor.r, rs.skyColor.g, rs.skyColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    d.Present(width, height);
    // Back to the window's size, as the 3D picture may have been drawn smaller.
    glViewport(0, 0, width, height);
    if (uiList_) d.painter.Draw(*uiList_, d);
    d.painter.End();
    // Last, when no reference from MeshFor is in use any more and everything drawn this frame
    // carries its stamp.
    d.Evict();
    // Time this thread spent issuing the frame; a GPU may still be working on it afterwards.
    stats_.submitMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
}

// Reads the window's back buffer, so it belongs after Render and before the buffers are swapped,
// when the contents become undefined.
bool Renderer::WriteScreenshot(const std::string& path, std::string* error) const {
    const int w = screenWidth(), h = screenHeight();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom; PNG's at the top. The picture is opaque.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> flipped(pixels.size());
    // Row 0 of the output takes row h - 1 of what GL returned, and so on down.
    for (int y = 0; y < h; ++y)
        std::memcpy(&flipped[static_cast<std::size_t>(y) * row],
                    &pixels[static_cast<std::size_t>(h - 1 - y) * row], row);
    // Blending can leave other alpha values in the buffer, which would show as see-through places
    // in the PNG.
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    if (!stbi_write_png(path.c_str(), w, h, 4, flipped.data(), static_cast<int>(row))) {
        if (error) *error = "could not write the screenshot to " + path;
        return false;
    }
    return true;
}

}  // namespace lf
