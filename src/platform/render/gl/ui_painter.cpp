#include "platform/render/gl/ui_painter.h"

#include <cstddef>
#include <cstdint>

#include "platform/render/gl/gl_program.h"

namespace bl {

namespace {

const char* const kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

const char* const kPlainFragment = R"(
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

// The atlas reads as white with the coverage for alpha (its swizzle), as on its white texel.
const char* const kTexturedFragment = R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform sampler2D u_atlas;
void main() { o_color = v_color * texture(u_atlas, v_uv); }
)";

// The comparison is exact, so a vertex counts as plain only when its coordinates are the very
// floats passed as `white`; a near miss merely takes the textured program.
bool on_white(const ImDrawVert& v, ImVec2 white) { return v.uv.x == white.x && v.uv.y == white.y; }

bool alike(const ImDrawVert& a, const ImDrawVert& b) { return a.col == b.col && a.uv.x == b.uv.x && a.uv.y == b.uv.y; }

// True when the polygon turns the same way at every corner (or not at all): a fan over it may be
// cut any other way.
bool convex(const ImDrawVert* vertices, const std::vector<GLuint>& polygon) {
  int sign = 0;
  const std::size_t n = polygon.size();
  for (std::size_t k = 0; k < n; ++k) {
    const ImVec2 a = vertices[polygon[k]].pos, b = vertices[polygon[(k + 1) % n]].pos, c = vertices[polygon[(k + 2) % n]].pos;
    const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    const int s = cross > 0.f ? 1 : (cross < 0.f ? -1 : 0);
    if (s != 0 && sign != 0 && s != sign) return false;
    if (s != 0) sign = s;
  }
  return true;
}

// The corners `from` to `to` of a convex polygon (`to` may be its size, meaning corner 0) and the
// chord between them: the triangle to the middle corner, then each half the same way.
void cut_chain(const std::vector<GLuint>& polygon, std::size_t from, std::size_t to, GLuint*& out) {
  if (to - from < 2) return;
  const std::size_t middle = (from + to) / 2;
  *out++ = polygon[from];
  *out++ = polygon[middle];
  *out++ = polygon[to % polygon.size()];
  cut_chain(polygon, from, middle, out);
  cut_chain(polygon, middle, to, out);
}

}  // namespace

void split_into_runs(const ImDrawVert* vertices, const ImDrawIdx* indices, int count, ImVec2 white,
                     std::vector<UiRun>& runs) {
  // The caller's vector is emptied but keeps its capacity, so one vector can serve every command.
  // Triangles that are plain, plain, textured, plain give runs of (first 0, count 6), (6, 3) and
  // (9, 3). One or two indices left over at the end are dropped.
  runs.clear();
  for (int i = 0; i + 2 < count; i += 3) {
    const bool textured = !(on_white(vertices[indices[i]], white) && on_white(vertices[indices[i + 1]], white) &&
                            on_white(vertices[indices[i + 2]], white));
    if (!runs.empty() && runs.back().textured == textured)
      runs.back().count += 3;
    else
      runs.push_back({textured, i, 3});
  }
}

void balance_fans(const ImDrawVert* vertices, GLuint* indices, int count) {
  std::vector<GLuint> polygon;
  int i = 0;
  while (i + 2 < count) {
    // The fan's triangles: (a, b, c), (a, c, d), (a, d, e)... of one colour (the anti-aliased
    // rim that follows starts the same way, from a's outer twin, which is clear).
    const GLuint a = indices[i];
    int last = i;
    while (last + 5 < count && indices[last + 3] == a && indices[last + 4] == indices[last + 2] &&
           alike(vertices[indices[last + 5]], vertices[a]))
      last += 3;
    const int triangles = (last - i) / 3 + 1;
    if (triangles >= 4) {
      polygon.assign({a, indices[i + 1]});
      for (int t = i; t <= last; t += 3) polygon.push_back(indices[t + 2]);
      bool one_colour = true;
      for (const GLuint v : polygon) one_colour = one_colour && alike(vertices[v], vertices[a]);
      if (one_colour && convex(vertices, polygon)) {
        // A big triangle between three corners a third of the way round each, then the three
        // caps it leaves, each halved again and again.
        const std::size_t n = polygon.size(), third = n / 3, two_thirds = 2 * n / 3;
        GLuint* out = indices + i;
        *out++ = polygon[0];
        *out++ = polygon[third];
        *out++ = polygon[two_thirds];
        cut_chain(polygon, 0, third, out);
        cut_chain(polygon, third, two_thirds, out);
        cut_chain(polygon, two_thirds, n, out);
      }
    }
    i = last + 3;
  }
}

bool UiPainter::build(Program& p, const char* fragment, std::string& error) {
  p.id = gl::make_program(kUiVertex, fragment, error);
  if (!p.id) return false;
  p.projection = glGetUniformLocation(p.id, "u_projection");
  glUseProgram(p.id);
  // The plain program has no sampler, so its location is -1 and it is skipped. Unit 0 is where
  // draw binds the atlas.
  if (const GLint atlas = glGetUniformLocation(p.id, "u_atlas"); atlas >= 0) glUniform1i(atlas, 0);
  return true;
}

bool UiPainter::init(std::string& error) {
  if (!build(plain_, kPlainFragment, error) || !build(textured_, kTexturedFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array remembers this index buffer binding, so draw need not bind it again; the
  // GL_ARRAY_BUFFER binding is not remembered, so draw does.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const GLsizei stride = sizeof(ImDrawVert);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
  glEnableVertexAttribArray(2);
  // Colour bytes are normalised, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);
  return true;
}

UiPainter::~UiPainter() {
  // build fills plain_ first, so its id tells whether anything was made; if a later step failed,
  // the names still at zero are ignored by the delete calls. The GL context must still be current
  // here.
  if (!plain_.id) return;  // never set up: there may be no GL to call
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(plain_.id);
  glDeleteProgram(textured_.id);
}

void UiPainter::draw(const ImDrawData& data, int width, int height, GLuint atlas, ImVec2 white) {
  draw_calls_ = 0;
  if (width <= 0 || height <= 0 || data.CmdListsCount == 0) return;
  glViewport(0, 0, width, height);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);

  // ImGui's frame (origin top left, y down) onto clip space.
  const float l = data.DisplayPos.x, r = l + data.DisplaySize.x;
  const float t = data.DisplayPos.y, b = t + data.DisplaySize.y;
  const float projection[16] = {2.f / (r - l), 0.f, 0.f, 0.f, 0.f, 2.f / (t - b), 0.f, 0.f,
                                0.f, 0.f, -1.f, 0.f, (r + l) / (l - r), (t + b) / (b - t), 0.f, 1.f};
  for (const Program* p : {&plain_, &textured_}) {
    glUseProgram(p->id);
    glUniformMatrix4fv(p->projection, 1, GL_FALSE, projection);
  }
  const Program* current = &textured_;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas);
  GLuint bound = atlas;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);

  const float sx = data.FramebufferScale.x, sy = data.FramebufferScale.y;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.VtxBuffer.Size) * GLsizeiptr(sizeof(ImDrawVert)), list.VtxBuffer.Data,
                 GL_STREAM_DRAW);
    // 32-bit indices with each command's vertex offset added, so a list past 65,536 vertices
    // draws on GL ES 3.0 too, which cannot offset the vertices of a draw.
    indices_.assign(std::size_t(list.IdxBuffer.Size), 0u);
    for (const ImDrawCmd& cmd : list.CmdBuffer)
      for (unsigned k = 0; k < cmd.ElemCount; ++k)
        indices_[cmd.IdxOffset + k] = GLuint(list.IdxBuffer.Data[cmd.IdxOffset + k]) + cmd.VtxOffset;
    // Within each command, so that no triangle moves to another scissor or texture.
    for (const ImDrawCmd& cmd : list.CmdBuffer)
      balance_fans(list.VtxBuffer.Data, indices_.data() + cmd.IdxOffset, int(cmd.ElemCount));
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(GLuint)), indices_.data(), GL_STREAM_DRAW);

    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;  // the game adds no callbacks
      const float x0 = (cmd.ClipRect.x - l) * sx, y0 = (cmd.ClipRect.y - t) * sy;
      const float x1 = (cmd.ClipRect.z - l) * sx, y1 = (cmd.ClipRect.w - t) * sy;
      if (x1 <= x0 || y1 <= y0) continue;
      glScissor(GLint(x0), GLint(float(height) - y1), GLsizei(x1 - x0), GLsizei(y1 - y0));
      // A picture drawn in the UI (a garage card) is a command of its own with its texture.
      const GLuint texture = cmd.TextureId ? GLuint(reinterpret_cast<std::intptr_t>(cmd.TextureId)) : atlas;
      if (texture != bound) {
        glBindTexture(GL_TEXTURE_2D, texture);
        bound = texture;
      }
      split_into_runs(list.VtxBuffer.Data + cmd.VtxOffset, list.IdxBuffer.Data + cmd.IdxOffset, int(cmd.ElemCount),
                      white, runs_);
      for (const UiRun& run : runs_) {
        const Program* p = run.textured ? &textured_ : &plain_;
        if (p != current) {
          glUseProgram(p->id);
          current = p;
        }
        glDrawElements(GL_TRIANGLES, run.count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(std::uintptr_t(cmd.IdxOffset + unsigned(run.first)) * sizeof(GLuint)));
        ++draw_calls_;
      }
    }
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace bl
