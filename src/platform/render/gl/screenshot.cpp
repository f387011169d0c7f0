/*
 * Reads the window's framebuffer back from GL, flips it upright, makes it opaque and writes it as
 * a PNG, returning false with a message for an empty size or a failed write.
 */
#include "platform/render/gl/screenshot.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <stb_image_write.h>

namespace bl {

bool save_framebuffer_png(int width, int height, const std::filesystem::path& file, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "the window has no pixels to save";
    return false;
  }
  std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4u);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Rows must be packed tightly to fit the vector: with an alignment of 8, a 3-pixel row of 12
  // bytes would take 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom to top; a PNG's top to bottom. The alpha is made opaque, as the window is.
  std::vector<std::uint8_t> rows(pixels.size());
  const std::size_t stride = std::size_t(width) * 4u;
  for (int y = 0; y < height; ++y)
    std::copy_n(pixels.data() + std::size_t(height - 1 - y) * stride, stride, rows.data() + std::size_t(y) * stride);
  for (std::size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
  std::error_code ec;
  // An error here is not reported on its own; a folder that is still absent makes the write below
  // fail.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!stbi_write_png(file.string().c_str(), width, height, 4, rows.data(), int(stride))) {
    error = "cannot write '" + file.string() + "'";
    return false;
  }
  return true;
}

}  // namespace bl
