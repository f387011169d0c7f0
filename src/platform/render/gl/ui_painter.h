// Puts ImGui's draw data on the bound framebuffer. Most of a screen's UI pixels are shapes (panels,
// buttons, their shadows, icons) that read only the atlas's white texel; a software GL pays for a
// bilinear atlas fetch at every one of them, so runs of such triangles go through a program that
// takes the vertex colour alone, and only glyphs read the atlas. The triangles keep their order,
// so what is blended over what is unchanged, and so is every pixel.
#pragma once
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include <imgui.h>

namespace bl {

// A stretch of a draw command's indices whose triangles all read the atlas, or none of them do.
struct UiRun {
  bool textured = false;
  int first = 0;  // the first index, from the command's start
  int count = 0;  // indices, a multiple of three
};

// The command's `count` indices cut into runs, in order; a triangle is plain when its three
// vertices all sit on the white texel.
void split_into_runs(const ImDrawVert* vertices, const ImDrawIdx* indices, int count, ImVec2 white,
                     std::vector<UiRun>& runs);

// ImGui fills a convex shape (a rounded panel, a circle) as a fan: every triangle from its first
// corner, most of them long slivers across the whole shape. A software GL shades each 4x4 block
// once for every triangle that touches it, so a fan pays for a panel's inside several times over.
// Each fan of one colour among the `count` indices (into `vertices`) is cut again into the same
// number of triangles, big ones across the middle and small ones at the rim: the same pixels,
// each covered once, at a fraction of the blocks shaded.
void balance_fans(const ImDrawVert* vertices, GLuint* indices, int count);

class UiPainter {
 public:
  // False, with `error` set, when the programs do not build.
  bool init(std::string& error);
  ~UiPainter();

  // Draws `data` at the window's `width` x `height` pixels with the atlas `atlas` (its texels'
  // alpha is coverage; its white texel at `white`); a command with a texture of its own (an
  // image in the UI) reads that one instead.
  void draw(const ImDrawData& data, int width, int height, GLuint atlas, ImVec2 white);
  int draw_calls() const { return draw_calls_; }  // of the last draw

 private:
  struct Program {
    GLuint id = 0;
    GLint projection = -1;
  };
  bool build(Program& p, const char* fragment, std::string& error);

  Program plain_, textured_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::vector<GLuint> indices_;  // a list's indices with its commands' vertex offsets added
  std::vector<UiRun> runs_;
  int draw_calls_ = 0;
};

}  // namespace bl
