#include "platform/render/image_decode.h"

#include <algorithm>
#include <climits>
#include <string_view>

// stb_image, private to this file: PNG and JPEG only, static functions (no symbol can clash with
// another copy in the program). Its own size limit stays at its default, far above ours, so that
// stbi_info reports a huge header's size and the refusal can name it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace bl {

namespace {
bool fits_int(std::size_t n) { return n <= std::size_t(INT_MAX); }

// The size in a PNG's IHDR, for the message when stb refuses a header as too large to decode.
bool png_header_size(std::span<const std::uint8_t> b, long long& w, long long& h) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), b.begin())) return false;
  const auto be32 = [&](std::size_t at) {
    return (long long)b[at] << 24 | (long long)b[at + 1] << 16 | (long long)b[at + 2] << 8 | (long long)b[at + 3];
  };
  w = be32(16);
  h = be32(20);
  return true;
}
// stb_image 2.27 builds a Huffman table from the 16 code counts of a JPEG's DHT segment without
// checking that they name at most 256 symbols, and writes past its table when they do (a damaged
// or hostile file). Every DHT segment is checked here first; a picture with a bad one is refused.
bool jpeg_tables_sane(std::span<const std::uint8_t> b) {
  if (b.size() < 2 || b[0] != 0xFF || b[1] != 0xD8) return true;  // not a JPEG
  std::size_t pos = 2;
  while (pos + 1 < b.size()) {
    if (b[pos] != 0xFF) {  // entropy-coded data between markers
      ++pos;
      continue;
    }
    const std::uint8_t marker = b[pos + 1];
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // stuffing, TEM, RST
      pos += 2;
      continue;
    }
    if (marker == 0xD9) return true;  // end of image
    if (pos + 3 >= b.size()) return true;
    const std::size_t length = std::size_t(b[pos + 2]) << 8 | b[pos + 3];
    if (length < 2) return false;
    const std::size_t end = std::min(b.size(), pos + 2 + length);
    if (marker == 0xC4) {
      std::size_t p = pos + 4;
      while (p < end) {
        ++p;  // table class and id
        std::size_t symbols = 0;
        for (std::size_t k = 0; k < 16 && p + k < end; ++k) symbols += b[p + k];
        if (symbols > 256) return false;
        p += 16 + symbols;
      }
    }
    pos = pos + 2 + length;
  }
  return true;
}

}  // namespace

bool image_info(std::span<const std::uint8_t> bytes, int& width, int& height) {
  if (bytes.empty() || !fits_int(bytes.size()) || !jpeg_tables_sane(bytes)) return false;
  int channels = 0;
  return stbi_info_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels) == 1 && width > 0 &&
         height > 0;
}

bool decode_image(std::span<const std::uint8_t> bytes, int max_side, DecodedImage& out, std::string& why) {
  if (bytes.empty()) {
    why = "the file is empty";
    return false;
  }
  if (!fits_int(bytes.size())) {
    why = "the file is too large";
    return false;
  }
  if (!jpeg_tables_sane(bytes)) {  // before stb reads any of it, its header scan included
    why = "the picture is damaged (bad Huffman table)";
    return false;
  }
  const std::string limit = "larger than the game reads (" + std::to_string(kMaxDecodeSide) + " a side, " +
                            std::to_string(kMaxDecodePixels / 1000000) + " megapixels at most)";
  int w = 0, h = 0;
  if (!image_info(bytes, w, h)) {
    long long pw = 0, ph = 0;
    if (png_header_size(bytes, pw, ph) && (pw > kMaxDecodeSide || ph > kMaxDecodeSide))
      why = std::to_string(pw) + " x " + std::to_string(ph) + " pixels is " + limit;
    else
      why = "not a PNG or JPEG picture";
    return false;
  }
  if (w > kMaxDecodeSide || h > kMaxDecodeSide || (long long)w * h > kMaxDecodePixels) {
    why = std::to_string(w) + " x " + std::to_string(h) + " pixels is " + limit;
    return false;
  }
  int dw = 0, dh = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &dw, &dh, &channels, 4);
  if (!pixels) {
    why = std::string("the picture is damaged (") + stbi_failure_reason() + ")";
    return false;
  }
  std::vector<std::uint8_t> rgba(pixels, pixels + std::size_t(dw) * std::size_t(dh) * 4);
  stbi_image_free(pixels);

  DecodedImage image;
  image.source_width = dw;
  image.source_height = dh;
  max_side = std::max(max_side, 1);
  if (dw > max_side || dh > max_side) {
    const double k = double(max_side) / double(std::max(dw, dh));
    const int sw = std::clamp(int(double(dw) * k + 0.5), 1, max_side);
    const int sh = std::clamp(int(double(dh) * k + 0.5), 1, max_side);
    image.rgba = scale_down(rgba, dw, dh, sw, sh);
    image.width = sw;
    image.height = sh;
  } else {
    image.rgba = std::move(rgba);
    image.width = dw;
    image.height = dh;
  }
  out = std::move(image);
  return true;
}

std::vector<std::uint8_t> scale_down(const std::vector<std::uint8_t>& rgba, int src_w, int src_h, int width,
                                     int height) {
  std::vector<std::uint8_t> out(std::size_t(width) * std::size_t(height) * 4);
  for (int y = 0; y < height; ++y) {
    const int y0 = int((long long)y * src_h / height);
    const int y1 = std::max(y0 + 1, int((long long)(y + 1) * src_h / height));
    for (int x = 0; x < width; ++x) {
      const int x0 = int((long long)x * src_w / width);
      const int x1 = std::max(x0 + 1, int((long long)(x + 1) * src_w / width));
      unsigned long sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) {
          const std::uint8_t* p = &rgba[(std::size_t(sy) * std::size_t(src_w) + std::size_t(sx)) * 4];
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      const unsigned long n = static_cast<unsigned long>(x1 - x0) * static_cast<unsigned long>(y1 - y0);
      std::uint8_t* q = &out[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
      for (int c = 0; c < 4; ++c) q[c] = std::uint8_t((sum[c] + n / 2) / n);
    }
  }
  return out;
}

}  // namespace bl
