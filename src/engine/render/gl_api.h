#pragma once
// The OpenGL API the renderer draws with: desktop OpenGL 3.3 core through libepoxy, or OpenGL ES
// 3.0 (WebGL 2) in the browser build. The renderer keeps to what both offer; the few places
// where they differ (shader headers, resolving a multisampled picture) say so.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace lf::gl {

#ifdef __EMSCRIPTEN__
inline constexpr bool kEs = true;
// Dear ImGui's OpenGL backend writes its own shaders with this version line.
inline constexpr const char* kImGuiGlsl = "#version 300 es";
#else
inline constexpr bool kEs = false;
inline constexpr const char* kImGuiGlsl = "#version 330";
#endif

}  // namespace lf::gl
