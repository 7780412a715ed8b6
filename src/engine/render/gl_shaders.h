#pragma once
// The renderer's GLSL programs. Sources are written in the subset shared by GLSL 3.30 core and
// GLSL ES 3.00, so the browser build only swaps the version line.

#include "engine/render/gl_api.h"

#include <string>

namespace lf::gl {

// Attribute locations shared by every program.
enum Attrib : GLuint {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kColor = 3,
    kModel0 = 4,  // per instance: four columns of the model matrix
    kInstanceColor = 8,
};

struct Program {
    GLuint id = 0;
    GLint Uniform(const char* name) const { return glGetUniformLocation(id, name); }
};

// Compiles and links; on failure returns a program with id 0 and fills *error. `defines` (lines
// of "#define NAME") go between the version line and both sources.
Program BuildProgram(const char* vertex, const char* fragment, std::string* error,
                     const char* defines = "");

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kFastLitVertex;  // TEXTURED, SPECULAR
extern const char* const kFastLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace lf::gl
