// Pictures from PNG or JPEG bytes into RGBA pixels, for textures made at run time: the player's
// own picture. Bytes from outside are never trusted, so they go to the libraries made for them,
// libpng and libjpeg-turbo, and never to the small decoder the game keeps for its own files:
//
//   - the header is read first; a picture wider or taller than kMaxDecodeSide, or of more than
//     kMaxDecodePixels, is refused before any pixel memory is taken;
//   - the pixels are decoded as they stream in, into one buffer of the header's size: the
//     decoded bytes never exceed what the header promised. A PNG whose compressed data inflates
//     to more than its size (a decompression bomb) is refused as soon as its last row is in,
//     without inflating the rest; a JPEG may use only the memory its size needs, in at most
//     kMaxJpegScans scans; text and colour-profile chunks are skipped unread;
//   - a picture larger than the largest texture the game uploads (max_side) is scaled down to fit,
//     keeping its aspect ratio (box filter);
//   - anything that is not a whole PNG or JPEG (truncated, corrupt, another format) is refused.
//
// A refusal says why in one short line ("not a PNG or JPEG picture", "4000 x 90000 pixels is
// larger than ...").
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace bl {

inline constexpr int kMaxDecodeSide = 8192;
inline constexpr long long kMaxDecodePixels = 4096LL * 4096LL;  // 64 MiB of RGBA at most
inline constexpr int kMaxTextureSide = 2048;                     // the largest texture uploaded
inline constexpr int kMaxJpegScans = 100;                        // a progressive photo has about 10

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, rows top to bottom
  int source_width = 0;            // before any scaling down
  int source_height = 0;
};

// Decodes `bytes`, scaled down to at most `max_side` on either side. False, with `why` set and
// `out` untouched, when the bytes are refused.
bool decode_image(std::span<const std::uint8_t> bytes, int max_side, DecodedImage& out, std::string& why);

// Box-filtered scaling of RGBA pixels to `width` x `height` (each at most the source's).
std::vector<std::uint8_t> scale_down(const std::vector<std::uint8_t>& rgba, int src_w, int src_h, int width,
                                     int height);

}  // namespace bl
