/*
 * Checks how RenderQuality::choose turns a renderer name and the GL's sample limit into drawing
 * settings: sample count, scene scale, shadow taps and whether the scale may change at run time.
 * The name first decides between software and GPU defaults, then environment variables may
 * override them within limits. The variables belong to the whole process, so the fixture clears
 * them around each test, and the table of overrides clears them again for each row. The last test
 * sets the scale by hand and checks only the size arithmetic.
 */
#include "platform/render/gl/render_quality.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace bl {
namespace {

// clear() unsets only these names, so an override that a test sets must be listed here or it stays
// set for later tests.
constexpr const char* kVariables[] = {"BAYLINE_MSAA", "BAYLINE_RENDER_SCALE", "BAYLINE_SOFTWARE_GL"};

// Each case starts from an environment without the overrides and leaves none behind.
class RenderQualityTest : public ::testing::Test {
 protected:
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    for (const char* v : kVariables) unsetenv(v);
  }
};

TEST_F(RenderQualityTest, SoftwareRasterisersAreToldFromGpus) {
  struct Case {
    const char* renderer;
    bool software;
  };
  // The AMD name contains "LLVM 15.0.6" just as the llvmpipe one does, so a match on "LLVM" alone
  // would take that GPU for software.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Google SwiftShader", true},
      {"Software Rasterizer", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(RenderQuality::is_software_renderer(c.renderer), c.software) << c.renderer;
}

TEST_F(RenderQualityTest, AGpuMultisamplesAtFullSizeAndSoftwareDrawsSmallerWithTheEdgeFilter) {
  // The limit of 8 is above the 4 samples expected, which shows that the default does not simply
  // take the GL's maximum.
  const RenderQuality gpu = RenderQuality::choose("NVIDIA GeForce RTX 3060/PCIe/SSE2", 8);
  EXPECT_FALSE(gpu.software);
  EXPECT_EQ(gpu.samples, 4);
  EXPECT_FLOAT_EQ(gpu.scale, 1.f);
  EXPECT_FALSE(gpu.dynamic_scale);
  EXPECT_EQ(gpu.shadow_taps, 4);

  const RenderQuality cpu = RenderQuality::choose("llvmpipe (LLVM 15.0.6, 256 bits)", 8);
  EXPECT_TRUE(cpu.software);
  EXPECT_EQ(cpu.samples, 0);
  EXPECT_FLOAT_EQ(cpu.scale, RenderQuality::kSoftwareScale);
  EXPECT_LT(cpu.scale, 1.f);
  EXPECT_TRUE(cpu.dynamic_scale);
  EXPECT_EQ(cpu.shadow_taps, 1);

  // A GL with fewer samples than asked for gets what it has; one sample is none.
  EXPECT_EQ(RenderQuality::choose("Some GPU", 2).samples, 2);
  EXPECT_EQ(RenderQuality::choose("Some GPU", 1).samples, 0);
  EXPECT_EQ(RenderQuality::choose("Some GPU", 0).samples, 0);
}

TEST_F(RenderQualityTest, TheEnvironmentOverridesWithinWhatTheGlCanDo) {
  struct Case {
    const char* variable;
    const char* value;
    const char* renderer;
    int samples;
    float scale;
    bool software;
    bool dynamic;  // the scale may follow the frame time: software GL, unless a scale is set
  };
  // Numbers out of range are clamped: a scale of 3 becomes 1 and 0.01 becomes 0.25. Text that is
  // not wholly a finite number leaves the default, so "0.5x" gives 1 and not 0.5. The software
  // switch overrides the renderer's name in both directions.
  const Case cases[] = {
      {"BAYLINE_MSAA", "8", "Some GPU", 4, 1.f, false, false},  // clamped to the GL's 4
      {"BAYLINE_MSAA", "0", "Some GPU", 0, 1.f, false, false},
      {"BAYLINE_MSAA", "-3", "Some GPU", 0, 1.f, false, false},
      {"BAYLINE_MSAA", "2", "llvmpipe", 2, RenderQuality::kSoftwareScale, true, true},
      {"BAYLINE_MSAA", "lots", "Some GPU", 4, 1.f, false, false},  // not a number: ignored
      {"BAYLINE_RENDER_SCALE", "0.75", "llvmpipe", 0, 0.75f, true, false},
      {"BAYLINE_RENDER_SCALE", "0.5", "Some GPU", 4, 0.5f, false, false},
      {"BAYLINE_RENDER_SCALE", "3", "llvmpipe", 0, 1.f, true, false},
      {"BAYLINE_RENDER_SCALE", "0.01", "Some GPU", 4, 0.25f, false, false},
      {"BAYLINE_RENDER_SCALE", "nan", "Some GPU", 4, 1.f, false, false},
      {"BAYLINE_RENDER_SCALE", "0.5x", "Some GPU", 4, 1.f, false, false},
      {"BAYLINE_SOFTWARE_GL", "1", "Some GPU", 0, RenderQuality::kSoftwareScale, true, true},
      {"BAYLINE_SOFTWARE_GL", "0", "llvmpipe", 4, 1.f, false, false},
  };
  for (const Case& c : cases) {
    // SetUp runs once for the whole table, so without this a row's variable would still be set
    // when rows for another variable run.
    clear();
    setenv(c.variable, c.value, 1);
    const RenderQuality q = RenderQuality::choose(c.renderer, 4);
    const std::string what = std::string(c.variable) + "=" + c.value + " on " + c.renderer;
    EXPECT_EQ(q.samples, c.samples) << what;
    EXPECT_FLOAT_EQ(q.scale, c.scale) << what;
    EXPECT_EQ(q.software, c.software) << what;
    EXPECT_EQ(q.dynamic_scale, c.dynamic) << what;
  }
}

TEST_F(RenderQualityTest, TheSceneSizeFollowsTheScaleAndNeverReachesZero) {
  RenderQuality q;
  q.scale = 0.5f;
  EXPECT_EQ(q.scaled(1280), 640);
  // Half of 721 is 360.5, so this fails if the size is truncated to 360.
  EXPECT_EQ(q.scaled(721), 361);
  EXPECT_EQ(q.scaled(1), 1);
  EXPECT_EQ(q.scaled(0), 1);
  q.scale = 1.f;
  EXPECT_EQ(q.scaled(1280), 1280);
}

}  // namespace
}  // namespace bl
