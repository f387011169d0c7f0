#include "platform/render/image_decode.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>

// Sections:
//   the size check both formats share
//   PNG: libpng's progressive reader
//   JPEG: libjpeg-turbo
//   decode_image, scale_down

namespace bl {

namespace {

// ------------------------------------------------------------------------------------------------
// the size check both formats share
// ------------------------------------------------------------------------------------------------

// Empty when `w` x `h` is a size the game decodes, else the refusal.
std::string size_refusal(long long w, long long h) {
  if (w > 0 && h > 0 && w <= kMaxDecodeSide && h <= kMaxDecodeSide && w * h <= kMaxDecodePixels) return {};
  return std::to_string(w) + " x " + std::to_string(h) + " pixels is larger than the game reads (" +
         std::to_string(kMaxDecodeSide) + " a side, " + std::to_string(kMaxDecodePixels / 1000000) +
         " megapixels at most)";
}

// ------------------------------------------------------------------------------------------------
// PNG
// ------------------------------------------------------------------------------------------------

// libpng calls these from inside png_process_data; errors leave it by longjmp, so this holds
// only plain data and the pixels (freed by its owner whatever happens).
struct PngDecode {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  std::string why;         // set before any png_error of ours; else libpng's own message
  bool ended = false;      // IEND reached
  bool too_much = false;   // compressed data past the last row
};

PngDecode* png_decode_of(png_structp png) { return static_cast<PngDecode*>(png_get_progressive_ptr(png)); }

void png_on_error(png_structp png, png_const_charp message) {
  PngDecode* d = static_cast<PngDecode*>(png_get_error_ptr(png));
  if (d->why.empty()) d->why = std::string("the picture is damaged (") + message + ")";
  png_longjmp(png, 1);
}

void png_on_warning(png_structp png, png_const_charp message) {
  // After the last row libpng stops inflating and warns: a picture whose data inflates past its
  // size is a bomb, or so broken that it is not worth keeping.
  if (std::strncmp(message, "Extra compress", 14) == 0) static_cast<PngDecode*>(png_get_error_ptr(png))->too_much = true;
}

void png_on_info(png_structp png, png_infop info) {
  PngDecode* d = png_decode_of(png);
  png_uint_32 w = 0, h = 0;
  int depth = 0, color = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &color, &interlace, nullptr, nullptr);
  d->why = size_refusal(w, h);  // set here, not in a local: png_error leaves by longjmp
  if (!d->why.empty()) png_error(png, "size");
  // Every colour type and depth to 8-bit RGBA.
  png_set_expand(png);  // palette to RGB, grey under 8 bits to 8, a tRNS chunk to alpha
  png_set_strip_16(png);
  if (!(color & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  if (!(color & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != std::size_t(w) * 4) {
    d->why = "the picture is damaged (an unexpected pixel layout)";
    png_error(png, "layout");
  }
  d->width = int(w);
  d->height = int(h);
  d->rgba.assign(std::size_t(w) * std::size_t(h) * 4, 0);  // the whole budget, as the header says
}

void png_on_row(png_structp png, png_bytep row, png_uint_32 number, int /*pass*/) {
  PngDecode* d = png_decode_of(png);
  if (!row || number >= png_uint_32(d->height)) return;
  // For an interlaced picture each pass fills in more of the row the earlier passes began.
  png_progressive_combine_row(png, d->rgba.data() + std::size_t(number) * std::size_t(d->width) * 4, row);
}

void png_on_end(png_structp png, png_infop) { png_decode_of(png)->ended = true; }

bool decode_png(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& why) {
  PngDecode d;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, png_on_error, png_on_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(&png, &info, nullptr);
    why = "out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    why = d.why.empty() ? "the picture is damaged" : d.why;
    return false;
  }
  // Our own size check names the limit; libpng's would stop a huge header first with its own words.
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_set_chunk_malloc_max(png, 1 << 20);
  png_set_chunk_cache_max(png, 256);
  // Text and colour profiles are compressed chunks the picture does not need: skipped unread.
  static const png_byte kSkipped[] = "iCCP\0iTXt\0tEXt\0zTXt\0eXIf\0sPLT";
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, int(sizeof kSkipped / 5));
  png_set_progressive_read_fn(png, &d, png_on_info, png_on_row, png_on_end);
  // The bytes go in piece by piece, so a bomb is stopped at the first piece past its last row.
  constexpr std::size_t kPiece = 64 * 1024;
  for (std::size_t at = 0; at < bytes.size() && !d.ended && !d.too_much; at += kPiece)
    png_process_data(png, info, const_cast<png_bytep>(bytes.data() + at), std::min(kPiece, bytes.size() - at));
  png_destroy_read_struct(&png, &info, nullptr);
  if (d.too_much) {
    why = "the picture's data inflates to more than its " + std::to_string(d.width) + " x " + std::to_string(d.height) +
          " pixels (a decompression bomb?)";
    return false;
  }
  if (!d.ended) {
    why = "the picture is damaged (it ends early)";
    return false;
  }
  out.width = out.source_width = d.width;
  out.height = out.source_height = d.height;
  out.rgba = std::move(d.rgba);
  return true;
}

// ------------------------------------------------------------------------------------------------
// JPEG
// ------------------------------------------------------------------------------------------------

// What outlives a longjmp out of libjpeg: nothing in decode_jpeg's own frame changes after setjmp.
struct JpegErrors {
  jpeg_error_mgr base;  // first: libjpeg hands us a pointer to it
  std::jmp_buf jump;
  std::string why;
  std::vector<std::uint8_t> rgba;
};

[[noreturn]] void jpeg_on_error(j_common_ptr cinfo) {
  JpegErrors* e = reinterpret_cast<JpegErrors*>(cinfo->err);
  if (e->why.empty()) {
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    e->why = std::string("the picture is damaged (") + message + ")";
  }
  std::longjmp(e->jump, 1);
}

// A warning is damaged data libjpeg would paper over (grey where the file was cut): refused.
void jpeg_on_message(j_common_ptr cinfo, int level) {
  if (level < 0) jpeg_on_error(cinfo);
}

void jpeg_on_progress(j_common_ptr cinfo) {
  const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxJpegScans) {
    JpegErrors* e = reinterpret_cast<JpegErrors*>(cinfo->err);
    e->why = "the picture has more than " + std::to_string(kMaxJpegScans) + " scans";
    std::longjmp(e->jump, 1);
  }
}

bool decode_jpeg(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& why) {
  jpeg_decompress_struct cinfo{};
  JpegErrors errors{};
  jpeg_progress_mgr progress{};
  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = jpeg_on_error;
  errors.base.emit_message = jpeg_on_message;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    why = errors.why.empty() ? "the picture is damaged" : errors.why;
    return false;
  }
  jpeg_create_decompress(&cinfo);
  progress.progress_monitor = jpeg_on_progress;
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  errors.why = size_refusal(cinfo.image_width, cinfo.image_height);
  if (!errors.why.empty()) std::longjmp(errors.jump, 1);
  // A progressive picture keeps every coefficient (2 bytes each, up to 3 components), and the
  // rest is row buffers: twice the RGBA size and a little more covers every honest file.
  cinfo.mem->max_memory_to_use = long(std::size_t(cinfo.image_width) * cinfo.image_height * 8 + (8 << 20));
  // libjpeg turns grey and YCbCr into RGBA itself; a print-shop CMYK (or YCCK) picture comes out
  // as CMYK, four bytes a pixel like RGBA, and is turned into RGB here.
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  const std::size_t stride = std::size_t(cinfo.output_width) * 4;
  errors.rgba.assign(stride * cinfo.output_height, 0);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = errors.rgba.data() + std::size_t(cinfo.output_scanline) * stride;
    jpeg_read_scanlines(&cinfo, &row, 1);
    if (!cmyk) continue;
    // Adobe's files store the inks inverted (255: no ink), which is how libjpeg hands them over.
    const bool inverted = cinfo.saw_Adobe_marker;
    for (std::size_t x = 0; x < stride; x += 4) {
      std::uint8_t* p = row + x;
      const unsigned k = inverted ? p[3] : 255u - p[3];
      for (int c = 0; c < 3; ++c) p[c] = std::uint8_t(((inverted ? p[c] : 255u - p[c]) * k + 127) / 255);
      p[3] = 255;
    }
  }
  jpeg_finish_decompress(&cinfo);
  out.width = out.source_width = int(cinfo.output_width);
  out.height = out.source_height = int(cinfo.output_height);
  jpeg_destroy_decompress(&cinfo);
  out.rgba = std::move(errors.rgba);
  return true;
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// decode_image, scale_down
// ------------------------------------------------------------------------------------------------

bool decode_image(std::span<const std::uint8_t> bytes, int max_side, DecodedImage& out, std::string& why) {
  if (bytes.empty()) {
    why = "the file is empty";
    return false;
  }
  if (bytes.size() > std::size_t(INT_MAX)) {
    why = "the file is too large";
    return false;
  }
  static constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const bool png = bytes.size() >= 8 && std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin());
  const bool jpeg = bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
  if (!png && !jpeg) {
    why = "not a PNG or JPEG picture";
    return false;
  }
  DecodedImage image;
  if (!(png ? decode_png(bytes, image, why) : decode_jpeg(bytes, image, why))) return false;

  max_side = std::max(max_side, 1);
  const int dw = image.width, dh = image.height;
  if (dw > max_side || dh > max_side) {
    const double k = double(max_side) / double(std::max(dw, dh));
    const int sw = std::clamp(int(double(dw) * k + 0.5), 1, max_side);
    const int sh = std::clamp(int(double(dh) * k + 0.5), 1, max_side);
    image.rgba = scale_down(image.rgba, dw, dh, sw, sh);
    image.width = sw;
    image.height = sh;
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
