/*
 * Builds GL programs from pairs of shader bodies and gives the bound 2D texture its storage and
 * sampling state. make_program sends each body through compile(), which puts header() in front,
 * then links the two; a failure at any stage deletes what was made so far and hands the driver's
 * text back in `error`. These functions work on the current GL context, so one must be current
 * before any call.
 */
#include "platform/render/gl/gl_program.h"

#include <vector>

namespace bl::gl {

namespace {

const char* header() {
  return is_gles() ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
                   : "#version 330 core\n";
}

GLuint compile(GLenum kind, const char* body, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  // The GL joins both strings into one source, so a body must not carry its own #version, which
  // has to come first.
  const char* sources[] = {header(), body};
  glShaderSource(shader, 2, sources, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The length counts the closing zero and is 0 when there is no log; one zeroed byte then still
    // reads as an empty string.
    std::vector<char> log(std::size_t(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

bool is_gles() { return !epoxy_is_desktop_gl(); }

bool has_bgra_textures() {
  return !is_gles() || epoxy_has_gl_extension("GL_EXT_texture_format_BGRA8888");
}

void color_texture_image(int width, int height, bool bgra) {
  if (bgra && has_bgra_textures()) {
    // An unsized format with blue-first pixels is what makes the GL store the texture blue first;
    // GL ES names the format itself.
    const GLint internal = is_gles() ? GLint(GL_BGRA_EXT) : GLint(GL_RGBA);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, is_gles() ? GL_BGRA_EXT : GL_BGRA, GL_UNSIGNED_BYTE,
                 nullptr);
    return;
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

void linear_clamp_bound_texture() {
  // The GL's default minifying filter reads mipmaps, and a texture with only level 0 would be
  // incomplete under it.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GLuint make_program(const char* vertex_body, const char* fragment_body, std::string& error) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex_body, error);
  if (!vs) return 0;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_body, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; they go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(std::size_t(length > 1 ? length : 1));
    glGetProgramInfoLog(program, GLsizei(log.size()), nullptr, log.data());
    error = std::string("link: ") + log.data();
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace bl::gl
