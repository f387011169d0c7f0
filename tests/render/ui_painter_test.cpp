#include "platform/render/gl/ui_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace bl {
namespace {

// An ImGui frame of its own, with its built-in font, so that real draw lists can be cut.
class ImGuiFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(640.f, 360.f);
    io.DeltaTime = 1.f / 60.f;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    ImGui::NewFrame();
  }
  void TearDown() override { ImGui::DestroyContext(context_); }

  // The runs of the background list's only command, after ImGui has closed the frame.
  std::vector<UiRun> runs() {
    ImGui::Render();
    const ImDrawList& list = *ImGui::GetBackgroundDrawList();
    EXPECT_EQ(list.CmdBuffer.Size, 1);
    const ImDrawCmd& cmd = list.CmdBuffer[0];
    std::vector<UiRun> out;
    split_into_runs(list.VtxBuffer.Data + cmd.VtxOffset, list.IdxBuffer.Data + cmd.IdxOffset, int(cmd.ElemCount),
                    ImGui::GetIO().Fonts->TexUvWhitePixel, out);
    int covered = 0;
    for (const UiRun& r : out) {
      EXPECT_EQ(r.first, covered) << "runs follow one another";
      EXPECT_EQ(r.count % 3, 0);
      covered += r.count;
    }
    EXPECT_EQ(covered, int(cmd.ElemCount)) << "every triangle is drawn once";
    return out;
  }

  ImGuiContext* context_ = nullptr;
};

TEST_F(ImGuiFrame, ShapesAroundATextKeepTheirOrderAndOnlyGlyphsReadTheAtlas) {
  ImDrawList& l = *ImGui::GetBackgroundDrawList();
  l.AddRectFilled(ImVec2(10.f, 10.f), ImVec2(200.f, 60.f), IM_COL32(40, 40, 50, 255), 12.f);  // a panel, rounded
  l.AddText(ImVec2(20.f, 20.f), IM_COL32_WHITE, "Play");
  l.AddCircleFilled(ImVec2(100.f, 100.f), 20.f, IM_COL32(245, 194, 23, 255), 24);  // an icon over it
  const std::vector<UiRun> r = runs();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_FALSE(r[0].textured);
  EXPECT_TRUE(r[1].textured);
  EXPECT_EQ(r[1].count, 4 * 6) << "two triangles a glyph";
  EXPECT_FALSE(r[2].textured);
}

// The background list's indices as the painter draws them, before and after the fans are cut.
struct Cut {
  std::vector<ImDrawVert> vertices;
  std::vector<GLuint> before, after;
};
Cut cut_fans() {
  ImGui::Render();
  const ImDrawList& list = *ImGui::GetBackgroundDrawList();
  Cut c;
  c.vertices.assign(list.VtxBuffer.Data, list.VtxBuffer.Data + list.VtxBuffer.Size);
  c.before.assign(list.IdxBuffer.Data, list.IdxBuffer.Data + list.IdxBuffer.Size);
  c.after = c.before;
  balance_fans(c.vertices.data(), c.after.data(), int(c.after.size()));
  return c;
}

// How many of `indices`' triangles cover each point of a grid over 0..`side` (points just off
// the pixel centres, so that none lies on an edge), and the 4x4 blocks their bounding boxes
// touch, summed: what a software GL shades.
struct Coverage {
  std::vector<int> counts;
  long blocks = 0;
};
Coverage coverage(const std::vector<ImDrawVert>& v, const std::vector<GLuint>& indices, int side) {
  Coverage c;
  c.counts.assign(std::size_t(side) * std::size_t(side), 0);
  for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
    const ImVec2 a = v[indices[k]].pos, b = v[indices[k + 1]].pos, d = v[indices[k + 2]].pos;
    const auto edge = [](ImVec2 p, ImVec2 q, float x, float y) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
    const float area = edge(a, b, d.x, d.y);
    if (area == 0.f) continue;
    const float x0 = std::min({a.x, b.x, d.x}), x1 = std::max({a.x, b.x, d.x});
    const float y0 = std::min({a.y, b.y, d.y}), y1 = std::max({a.y, b.y, d.y});
    c.blocks += long(std::floor(x1 / 4.f) - std::floor(x0 / 4.f) + 1) * long(std::floor(y1 / 4.f) - std::floor(y0 / 4.f) + 1);
    for (int y = std::max(0, int(y0)); y < std::min(side, int(y1) + 1); ++y)
      for (int x = std::max(0, int(x0)); x < std::min(side, int(x1) + 1); ++x) {
        const float px = float(x) + 0.5137f, py = float(y) + 0.5291f;
        const float e0 = edge(a, b, px, py), e1 = edge(b, d, px, py), e2 = edge(d, a, px, py);
        if (area > 0.f ? (e0 > 0.f && e1 > 0.f && e2 > 0.f) : (e0 < 0.f && e1 < 0.f && e2 < 0.f))
          ++c.counts[std::size_t(y) * std::size_t(side) + std::size_t(x)];
      }
  }
  return c;
}

// A rounded panel and a circle are cut into triangles that cover the same points, each once,
// and shade fewer blocks; their anti-aliased rims are left as they were.
TEST_F(ImGuiFrame, FansOfOneColourAreCutAgainOverTheSamePixels) {
  ImDrawList& l = *ImGui::GetBackgroundDrawList();
  l.AddRectFilled(ImVec2(10.f, 20.f), ImVec2(290.f, 120.f), IM_COL32(40, 90, 200, 255), 30.f);
  l.AddCircleFilled(ImVec2(200.f, 220.f), 60.f, IM_COL32(245, 194, 23, 200), 32);
  const Cut c = cut_fans();
  ASSERT_EQ(c.after.size(), c.before.size());
  EXPECT_NE(c.after, c.before) << "the fans are cut again";
  const Coverage was = coverage(c.vertices, c.before, 320), is = coverage(c.vertices, c.after, 320);
  EXPECT_EQ(is.counts, was.counts) << "the same points, as often";
  EXPECT_LE(*std::max_element(is.counts.begin(), is.counts.end()), 1) << "each point once";
  EXPECT_LT(is.blocks * 2, was.blocks) << "fewer blocks shaded";
  // Every triangle with a clear (rim) vertex is where it was.
  for (std::size_t k = 0; k < c.before.size(); ++k)
    if ((c.vertices[c.before[k]].col >> IM_COL32_A_SHIFT) == 0) {
      EXPECT_EQ(c.after[k], c.before[k]) << k;
    }
}

// A fan over a polygon that turns both ways (a star drawn as one shape) or whose corners differ
// in colour is left as ImGui made it: cut another way it would cover other pixels or shade
// other colours.
TEST_F(ImGuiFrame, AFanOverAConcaveOrManyColouredShapeIsLeftAlone) {
  ImDrawList& l = *ImGui::GetBackgroundDrawList();
  l.Flags &= ~ImDrawListFlags_AntiAliasedFill;
  ImVec2 star[10];
  for (int i = 0; i < 10; ++i) {
    const float a = float(i) * 3.14159265f / 5.f, r = i % 2 ? 20.f : 50.f;
    star[i] = ImVec2(100.f + r * std::cos(a), 100.f + r * std::sin(a));
  }
  l.AddConvexPolyFilled(star, 10, IM_COL32_WHITE);
  const int circle = l.VtxBuffer.Size;
  l.AddCircleFilled(ImVec2(200.f, 100.f), 40.f, IM_COL32_WHITE, 24);
  l.VtxBuffer[circle + 5].col = IM_COL32(255, 0, 0, 255);  // one corner of its own colour
  const Cut c = cut_fans();
  EXPECT_EQ(c.after, c.before);
}

// Fills one after another make a single draw; an outline is drawn from the atlas's baked
// anti-aliased lines, so it reads the atlas.
TEST_F(ImGuiFrame, FillsInARowMakeOneRunAndOutlinesReadTheAtlas) {
  ImDrawList& l = *ImGui::GetBackgroundDrawList();
  l.AddRectFilled(ImVec2(0.f, 0.f), ImVec2(50.f, 50.f), IM_COL32(0, 0, 0, 70), 8.f);
  l.AddCircleFilled(ImVec2(25.f, 25.f), 10.f, IM_COL32_WHITE, 16);
  l.AddTriangleFilled(ImVec2(0.f, 0.f), ImVec2(10.f, 0.f), ImVec2(0.f, 10.f), IM_COL32_WHITE);
  l.AddRect(ImVec2(0.f, 0.f), ImVec2(50.f, 50.f), IM_COL32(255, 255, 255, 30), 8.f, 0, 2.f);
  const std::vector<UiRun> r = runs();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_FALSE(r[0].textured);
  EXPECT_TRUE(r[1].textured);
}

// A triangle with any vertex off the white texel reads the atlas, whichever vertex it is.
TEST(UiRuns, ATriangleWithOneVertexOffTheWhiteTexelIsTextured) {
  const ImVec2 white{0.5f, 0.25f}, glyph{0.1f, 0.2f};
  for (int off = 0; off < 3; ++off) {
    std::vector<ImDrawVert> v(6);
    for (ImDrawVert& x : v) x.uv = white;
    v[std::size_t(3 + off)].uv = glyph;
    const ImDrawIdx idx[6] = {0, 1, 2, 3, 4, 5};
    std::vector<UiRun> r;
    split_into_runs(v.data(), idx, 6, white, r);
    ASSERT_EQ(r.size(), 2u) << "vertex " << off;
    EXPECT_FALSE(r[0].textured);
    EXPECT_TRUE(r[1].textured);
    EXPECT_EQ(r[1].first, 3);
  }
}

}  // namespace
}  // namespace bl
