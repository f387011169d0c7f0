// The scene's shader bodies (gl_program.h puts the version line in front): the lit surface, the
// shadow map's depth pass, the sky and the pass that puts the scene's frame on the window.
#pragma once

namespace bl::gl {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kPostVertex;
extern const char* const kFxaaFragment;
extern const char* const kCopyFragment;

}  // namespace bl::gl
