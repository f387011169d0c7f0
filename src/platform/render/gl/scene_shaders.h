// The scene's shader bodies (gl_program.h puts the version line in front): the lit surface, the
// shadow map's depth pass and the sky.
#pragma once

namespace bl::gl {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace bl::gl
