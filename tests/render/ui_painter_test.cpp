#include "platform/render/gl/ui_painter.h"

#include <gtest/gtest.h>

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
