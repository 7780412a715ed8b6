/*
 * Builds GL programs from GLSL text and holds that text. BuildProgram compiles the vertex and then
 * the fragment source through Compile, which puts the version header and the caller's defines in
 * front, then links the two and hands back the id or reports the log. The sources come in pairs
 * whose in and out variables have to match. The lit and depth vertex shaders take a model matrix
 * per instance, while the sky makes its own positions and the sprites arrive in world space.
 */
#include "engine/render/gl_shaders.h"

#include <vector>

namespace lf::gl {

namespace {

// GLSL wants the version line ahead of any other code, so this is the first string. ES has no
// default precision for floats in fragment shaders or for shadow samplers, hence the two extra
// lines.
constexpr const char* kHeader =
    kEs ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
        : "#version 330 core\n";

// Returns a shader the caller must delete, or 0 with the log in *error and nothing left behind;
// error may be null.
GLuint Compile(GLenum type, const char* defines, const char* source, std::string* error) {
    GLuint s = glCreateShader(type);
    // GL joins the three strings as they are; each source here opens with a line break, which ends
    // the last define even when it has none.
    const char* parts[3] = {kHeader, defines, source};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so data() is a valid empty string when the driver gives no log.
    std::vector<char> log(static_cast<std::size_t>(len > 0 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    if (error)
        *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                 " shader: " + log.data();
    glDeleteShader(s);
    return 0;
}

}  // namespace

Program BuildProgram(const char* vertex, const char* fragment, std::string* error,
                     const char* defines) {
    GLuint vs = Compile(GL_VERTEX_SHADER, defines, vertex, error);
    if (!vs) return {};
    GLuint fs = Compile(GL_FRAGMENT_SHADER, defines, fragment, error);
    if (!fs) {
        // The vertex shader already exists and would leak on this path.
        glDeleteShader(vs);
        return {};
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL keeps it until the program goes. Doing it
    // before the status check covers success and failure alike.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string("link: ") + log;
        glDeleteProgram(p);
        return {};
    }
    return {p};
}

// aModel takes locations 4 to 7, one per column, so the tint sits at 8. WorldNormal divides by the
// squared scale because m multiplies by the scale once more: with scale 2 along x, the normal's x
// is divided by 4 and doubled, ending at a half. The result isn't unit length, so the fragment
// shader normalizes it.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec2 uTexScale;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
// The normal through the inverse of the model's scale: exact for turns with scale, as the
// scene's transforms are, without a matrix inverse for every vertex.
vec3 WorldNormal(mat3 m, vec3 n) {
    vec3 scale2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
    return m * (n / scale2);
}
void main() {
    vec4 w = aModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = WorldNormal(mat3(aModel), aNormal);
    vUv = aUv * uTexScale;
    vColor = aColor * aTint;
    vShadow = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

// Shadow weighs the centre sample twice and four diagonal ones once, hence the division by 6;
// points outside the map count as lit, and shadows have full strength from one twelfth of the map
// inside its edge. The highlight's exponent and strength both grow with gloss: 0.5 gives 52 and
// 0.3, and 0 gives no highlight. Fog eases in and out: with a range of 50 to 150, a distance of 75
// gives f = 0.25 and a mix of about 0.16.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform float uHasTex;
uniform float uLit;
uniform float uGloss;
uniform float uEmission;
uniform float uShadowOn;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, on
out vec4 fragColor;

float Shadow(float ndl) {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = mix(0.0012, 0.0003, ndl);
    float z = p.z - bias;
    float s = texture(uShadowMap, vec3(p.xy, z)) * 2.0;
    s += texture(uShadowMap, vec3(p.xy + vec2( 1.0,  1.0) * uShadowTexel, z));
    s += texture(uShadowMap, vec3(p.xy + vec2(-1.0,  1.0) * uShadowTexel, z));
    s += texture(uShadowMap, vec3(p.xy + vec2( 1.0, -1.0) * uShadowTexel, z));
    s += texture(uShadowMap, vec3(p.xy + vec2(-1.0, -1.0) * uShadowTexel, z));
    // Fade out towards the edge of the shadowed area instead of ending in a line.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, s / 6.0, fade);
}

void main() {
    vec4 base = vColor;
    if (uHasTex > 0.5) base *= texture(uTex, vUv);
    vec3 color = base.rgb;
    if (uLit > 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float ndl = max(dot(n, uToLight), 0.0);
        float sh = uShadowOn > 0.5 ? Shadow(ndl) : 1.0;
        sh = mix(1.0, sh, uShadowStrength);
        // Sky light from above and a little bounce from below keep unlit sides soft.
        vec3 ambient = uAmbient * (0.78 + 0.22 * n.y);
        vec3 v = normalize(uCameraPos - vWorld);
        vec3 h = normalize(uToLight + v);
        float specular = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, uGloss)) * uGloss * 0.6;
        color = base.rgb * (ambient + uLightColor * ndl * sh) + uLightColor * specular * ndl * sh;
    }
    color += base.rgb * uEmission;
    if (uFog.z > 0.5) {
        float d = length(vWorld - uCameraPos);
        float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
        color = mix(color, uFogColor, f * f * (3.0 - 2.0 * f));
    }
    fragColor = vec4(color, base.a);
}
)";

// The lit shader of the Low and Medium levels, where a pixel pays for little: the light is
// worked out per vertex and the colour lit there (our meshes are flat-shaded low-poly models, so
// per-vertex diffuse light is what the per-pixel shader gives them), and the pixel only adds the
// fog (from the interpolated offset to the camera, exact however large the triangle). Only front
// faces are ever drawn with it. TEXTURED samples the main texture; SPECULAR adds the per-pixel
// highlight of glossy materials (Medium).
const char* const kFastLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProj;
uniform vec2 uTexScale;
uniform float uLit;
uniform float uEmission;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
out vec4 vShaded;  // the colour in its light, and its opacity
out vec3 vToCamera;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef SPECULAR
out vec3 vNormal;
#endif
// As in the full shader: the normal through the inverse of the model's scale.
vec3 WorldNormal(mat3 m, vec3 n) {
    vec3 scale2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
    return m * (n / scale2);
}
void main() {
    vec4 w = aModel * vec4(aPos, 1.0);
    vec3 n = normalize(WorldNormal(mat3(aModel), aNormal));
    float ndl = max(dot(n, uToLight), 0.0);
    vec3 light = uLit > 0.5 ? uAmbient * (0.78 + 0.22 * n.y) + uLightColor * ndl : vec3(1.0);
    vec4 color = aColor * aTint;
    vShaded = vec4(color.rgb * (light + vec3(uEmission)), color.a);
    vToCamera = uCameraPos - w.xyz;
#ifdef TEXTURED
    vUv = aUv * uTexScale;
#endif
#ifdef SPECULAR
    vNormal = n;
#endif
    gl_Position = uViewProj * w;
}
)";

// vToCamera arrives unnormalized, since its length is the fog distance and its direction the view.
// The defines must be the same as for the vertex shader, or the inputs have no matching outputs.
// The highlight is added after the texture, so a dark texel doesn't dim it.
const char* const kFastLitFragment = R"(
in vec4 vShaded;
in vec3 vToCamera;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#ifdef SPECULAR
in vec3 vNormal;
uniform float uGloss;
uniform vec3 uToLight;
uniform vec3 uLightColor;
#endif
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, on
out vec4 fragColor;
void main() {
    vec4 base = vShaded;
#ifdef TEXTURED
    base *= texture(uTex, vUv);
#endif
    vec3 color = base.rgb;
#ifdef SPECULAR
    vec3 n = normalize(vNormal);
    vec3 h = normalize(uToLight + normalize(vToCamera));
    float ndl = max(dot(n, uToLight), 0.0);
    color += uLightColor * (pow(max(dot(n, h), 0.0), mix(8.0, 96.0, uGloss)) * uGloss * 0.6 * ndl);
#endif
    if (uFog.z > 0.5) {
        float f = clamp((length(vToCamera) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
        color = mix(color, uFogColor, f * f * (3.0 - 2.0 * f));
    }
    fragColor = vec4(color, base.a);
}
)";

// Positions go through the same product as vShadow in kLitVertex; if one changes, so must the
// other, or shadows shift away from their casters.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (aModel * vec4(aPos, 1.0)); }
)";

const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The sky, drawn behind everything at the far plane. The point on the far plane is worked out
// per vertex in homogeneous form, which interpolates exactly across the screen; the pixel only
// divides.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec4 vFar;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vFar = uInvViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The full sky colour is reached at dir.y 0.25; halfway there, at 0.125, pow(0.5, 0.6) already
// gives 0.66 of it. Fog is complete at 0.05 below the horizon. The sun is a narrow lobe plus a
// wide faint glow, added after the fog so that neither is dimmed by it.
const char* const kSkyFragment = R"(
in vec4 vFar;
uniform vec3 uCameraPos;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uFogColor;
uniform float uFogOn;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - uCameraPos);
    float t = clamp(dir.y / 0.25, 0.0, 1.0);
    vec3 c = mix(uHorizon, uSky, pow(t, 0.6));
    // Below the horizon lies the far end of the world, wholly in the fog.
    c = mix(c, uFogColor, uFogOn * clamp(-dir.y / 0.05, 0.0, 1.0));
    float sun = max(dot(dir, uToLight), 0.0);
    c += uLightColor * (pow(sun, 600.0) * 0.8 + pow(sun, 12.0) * 0.12);
    fragColor = vec4(c, 1.0);
}
)";

// Positions are already in world space, so there is no model matrix. Fog lowers the opacity
// instead of mixing in its colour, which an additive sprite would add as light. The fade is
// linear: halfway between start and end, half the alpha is left.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uFog;
out vec2 vUv;
out vec4 vColor;
void main() {
    float d = length(aPos - uCameraPos);
    float f = uFog.z > 0.5 ? clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) : 0.0;
    vUv = aUv;
    vColor = vec4(aColor.rgb, aColor.a * (1.0 - f));
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Only the texture's alpha is read; it serves as a mask and the colour comes from the vertices.
const char* const kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).a); }
)";

}  // namespace lf::gl
