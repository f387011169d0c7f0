// GL programs from one source for both desktop GL 3.3 core and GL ES 3.0: the version line and the
// precision qualifiers are the only difference, and they are put in front here.
#pragma once
#include <epoxy/gl.h>

#include <string>

namespace bl::gl {

// Compiles and links; 0 with `error` set (the driver's log) when either fails.
GLuint make_program(const char* vertex_body, const char* fragment_body, std::string& error);

// The bound 2D texture filters linearly and clamps at its edges: the frame's textures, the shadow
// map and the font atlas all read that way.
void linear_clamp_bound_texture();

// True where an 8-bit colour texture can be stored blue first (the byte order of a window on a
// software GL): desktop GL always, GL ES with EXT_texture_format_BGRA8888.
bool has_bgra_textures();
// Storage for the bound 2D texture: `width` x `height` 8-bit RGBA, blue first when `bgra` (and
// the GL has it), with no pixels given. The texture can be drawn into either way.
void color_texture_image(int width, int height, bool bgra);

// True on a GL ES context (the Android build); decides the version line.
bool is_gles();

}  // namespace bl::gl
