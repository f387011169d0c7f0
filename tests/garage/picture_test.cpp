// The player's picture: res over every PngSuite image and a JPEG, sprite size and pivot, pictures
// broken on purpose (truncated, bit-flipped, a header that claims a huge size, not an image), the
// size limits, the file name's separator, and the import that brings a picture in.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <sys/wait.h>

#include "garage/picture_import.h"
#include "garage/res.h"
#include "garage/vantor_customizer_example.h"
#include "garage_fixture.h"
#include "platform/ui/image.h"
#include "platform/core/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/image_decode.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture_table.h"
#include "support/temp_folder.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace bl::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

// BAYLINE_TEST_DIR is set at build time, so the suite is found without a path given on the command
// line.
const fs::path kSuite = fs::path(BAYLINE_TEST_DIR) / "data" / "pngsuite";
// Both placeholder names must differ from res::kTextureName. That difference is how a test tells a
// picture that was put in place from one that was refused.
constexpr const char* kSceneSlot = "player_picture";
constexpr const char* kScenePreview = "preview_card";

// Binary mode keeps every byte as it is on disk. A file that cannot be opened gives an empty
// string, not an error, so a wrong path shows up later as an empty picture.
Bytes read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// The stream is a temporary, so the file is flushed and closed by the end of the statement, before
// a scene starts and reads it.
void write(const fs::path& p, const Bytes& b) { std::ofstream(p, std::ios::binary | std::ios::trunc) << b; }

// Width and height from a PNG's IHDR, read by hand, so the test does not ask the decoder.
std::pair<int, int> png_size(const Bytes& b) {
  // PNG stores its numbers with the high byte first. Each char goes through uint8_t because a
  // signed char such as 0x86 would otherwise spread its sign over the higher bits.
  const auto be32 = [&](std::size_t at) {
    return int((std::uint8_t(b[at]) << 24) | (std::uint8_t(b[at + 1]) << 16) | (std::uint8_t(b[at + 2]) << 8) |
               std::uint8_t(b[at + 3]));
  };
  // The signature takes 8 bytes, the chunk's length 4 and its type 4, so the width starts at 16
  // and the height at 20.
  return {be32(16), be32(20)};
}

// Makes a picture of any size in memory, the same on every run. The source always has four
// channels; JPEG has no alpha, so there the fourth is dropped.
Bytes encode(int w, int h, bool jpeg) {
  std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
  for (std::size_t k = 0; k < px.size(); ++k) px[k] = std::uint8_t((k * 7) & 0xFF);
  Bytes out;
  // The writer may hand over its output in several pieces, so the sink appends to the string and
  // does not assign it.
  const auto sink = [](void* ctx, void* data, int size) { static_cast<Bytes*>(ctx)->append(static_cast<char*>(data), std::size_t(size)); };
  if (jpeg)
    stbi_write_jpg_to_func(sink, &out, w, h, 4, px.data(), 90);
  else
    stbi_write_png_to_func(sink, &out, w, h, 4, px.data(), w * 4);
  return out;
}

// An engine with what res needs: a data folder, a texture table, a customiser with 19 slots and
// res on an object with a preview renderer.
class PictureScene {
 public:
  // The picture has to be written to file() after construction and before start(), because res
  // looks for it in the first frame.
  PictureScene(std::string name = kPictureFileName) : services_(folder_.path()), engine_(services_) {
    // Quiet does not stop log_last_line, which the broken picture test still reads. The destructor
    // turns quiet off again so that later tests log as usual.
    log_set_quiet(true);
    engine_.set_service<TextureTable>(&table_);
    engine_.set_service<PrefStore>(prefs_.get());
    name_ = std::move(name);
  }
  ~PictureScene() { log_set_quiet(false); }

  // Joined as plain strings because the name brings its own separator. With operator/ a name that
  // begins with a slash would replace the folder instead of extending it.
  fs::path file() const { return folder_.path().string() + name_; }
  const fs::path& folder() const { return folder_.path(); }
  TextureTable& table() { return table_; }

  // Builds the scene and runs its first frame, so res starts.
  res& start() {
    engine_.build_scene([&](Engine& e) {
      Object& g = e.create("Garage");
      customizer_ = &g.add<Vantor_CustomizerExample>();
      // The picture lives in slot 18, the last of 19, so the list must be full length before that
      // slot is given its own name.
      customizer_->textures.assign(19, "slot");
      customizer_->textures[18] = kSceneSlot;
      customizer_->DefaultTextures = {"slot"};
      Object& board = e.create("PictureBoard");
      preview_ = &board.add<MeshRenderer>();
      preview_->material.main_texture = kScenePreview;
      loader_ = &board.add<res>();
      // Set while the scene is built, since the name has to be there before the frame below starts
      // res.
      loader_->Name = name_;
    });
    engine_.step_frame(1.f / 60.f);
    return *loader_;
  }
  const std::string& slot18() const { return customizer_->textures[18]; }
  const std::string& preview() const { return preview_->material.main_texture; }
  // Both places must be untouched: a refused picture that changed just the slot or just the
  // preview would leave the two showing different things.
  bool kept_scene_textures() const { return slot18() == kSceneSlot && preview() == kScenePreview; }

 private:
  // The order of these members matters. services_ needs the folder's path and engine_ needs
  // services_, and members are destroyed in reverse, so the engine goes before the table, the
  // prefs and the folder it uses.
  TempFolder folder_;
  HeadlessServices services_;
  TextureTable table_;
  std::unique_ptr<PrefStore> prefs_ = PrefStore::open_in_memory();
  Engine engine_;
  std::string name_;
  Vantor_CustomizerExample* customizer_ = nullptr;
  MeshRenderer* preview_ = nullptr;
  res* loader_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
TEST(Picture, EveryPngSuiteImageLoadsWithItsSizeAndAMiddlePivot) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(kSuite)) {
    if (entry.path().extension() != ".png") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++count;
    const Bytes bytes = read(entry.path());
    const auto [w, h] = png_size(bytes);
    // A new scene for each image, so a texture left by the image before cannot make this one pass.
    PictureScene scene;
    write(scene.file(), bytes);
    res& loader = scene.start();
    ASSERT_TRUE(loader.state().loaded) << loader.state().reason;
    EXPECT_EQ(loader.Sprite.width, float(w));
    EXPECT_EQ(loader.Sprite.height, float(h));
    EXPECT_EQ(loader.Sprite.x, 0.f);
    EXPECT_EQ(loader.Sprite.y, 0.f);
    // The halves are whole-number divisions made before the cast: a width of 37 gives a pivot of
    // 18, not 18.5.
    EXPECT_EQ(loader.Sprite.pivot_x, float(w / 2));
    EXPECT_EQ(loader.Sprite.pivot_y, float(h / 2));
    EXPECT_EQ(scene.slot18(), res::kTextureName);
    EXPECT_EQ(scene.preview(), res::kTextureName);
    const TextureData* t = scene.table().find(res::kTextureName);
    ASSERT_NE(t, nullptr);
    // The table holds four bytes per pixel whatever the file's colour type or bit depth, so a 32 x
    // 32 greyscale image also takes 4096 bytes.
    EXPECT_EQ(t->rgba.size(), std::size_t(w) * std::size_t(h) * 4);
  }
  // Without a lower bound, an empty or half-copied suite folder would pass with little or nothing
  // tested.
  EXPECT_GE(count, 150) << "the suite is in " << kSuite;
}

// 301 / 2 is cut to 150, where rounding would give 151; the even height gives exactly 100. Both
// formats must agree, as the pivot comes from the size and not from the decoder used.
TEST(Picture, PngAndJpegOfAnOddSizeGiveATruncatedPivot) {
  for (const bool jpeg : {false, true}) {
    SCOPED_TRACE(jpeg ? "JPEG" : "PNG");
    PictureScene scene;
    write(scene.file(), encode(301, 200, jpeg));
    res& loader = scene.start();
    ASSERT_TRUE(loader.state().loaded) << loader.state().reason;
    EXPECT_EQ(loader.Sprite.width, 301.f);
    EXPECT_EQ(loader.Sprite.height, 200.f);
    EXPECT_EQ(loader.Sprite.pivot_x, 150.f);
    EXPECT_EQ(loader.Sprite.pivot_y, 100.f);
  }
}

TEST(Picture, APictureLargerThanATextureIsScaledDownToFit) {
  PictureScene scene;
  write(scene.file(), encode(100, 2600, true));
  res& loader = scene.start();
  ASSERT_TRUE(loader.state().loaded) << loader.state().reason;
  // The state keeps the height found in the file, while the sprite and the texture carry the size
  // after scaling.
  EXPECT_EQ(loader.state().source_height, 2600);
  EXPECT_EQ(loader.Sprite.height, float(kMaxTextureSide));
  // The width shrinks in the same ratio as the height, 100 * kMaxTextureSide / 2600. For a side of
  // 2048 that is about 78.8, which becomes 79 by rounding.
  EXPECT_EQ(loader.Sprite.width, 79.f);
  EXPECT_EQ(scene.table().find(res::kTextureName)->height, kMaxTextureSide);
}

// ---------------------------------------------------------------------------------------------
// Broken pictures keep the scene's textures and say so in one log line.
// The CRC-32 of a PNG chunk (over its type and data).
std::uint32_t crc32_of(std::string_view bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char ch : bytes) {
    c ^= std::uint8_t(ch);
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

void put_be32(Bytes& b, std::uint32_t v) {
  for (int k = 3; k >= 0; --k) b += char((v >> (8 * k)) & 0xFF);
}

Bytes chunk(const char* type, const Bytes& data) {
  Bytes c;
  put_be32(c, std::uint32_t(data.size()));
  const Bytes body = type + data;
  c += body;
  put_be32(c, crc32_of(body));
  return c;
}

// A header that claims another size, with its checksum made good, as a hostile file would have.
Bytes with_ihdr_size(Bytes b, std::uint32_t w, std::uint32_t h) {
  for (int k = 0; k < 4; ++k) {
    b[std::size_t(16 + k)] = char((w >> (24 - 8 * k)) & 0xFF);
    b[std::size_t(20 + k)] = char((h >> (24 - 8 * k)) & 0xFF);
  }
  const std::uint32_t crc = crc32_of(std::string_view(b).substr(12, 17));
  for (int k = 0; k < 4; ++k) b[std::size_t(29 + k)] = char((crc >> (24 - 8 * k)) & 0xFF);
  return b;
}

// A 1 x 1 RGBA PNG whose image data inflates to `inflated` zero bytes: a zlib stream of one
// fixed-Huffman block, a literal 0 and then copies of 258 bytes from one back (13 bits each).
Bytes bomb_png(std::uint64_t inflated) {
  Bytes z = "\x78\x01";  // zlib header: deflate, 32 KiB window
  std::uint32_t acc = 0;
  int bits = 0;
  const auto put = [&](std::uint32_t v, int n) {  // n bits of v, least significant first
    acc |= v << bits;
    bits += n;
    while (bits >= 8) {
      z += char(acc & 0xFF);
      acc >>= 8;
      bits -= 8;
    }
  };
  const auto put_code = [&](std::uint32_t code, int n) {  // Huffman codes go most significant first
    for (int k = n - 1; k >= 0; --k) put((code >> k) & 1u, 1);
  };
  put(1, 1);                  // the last block
  put(1, 2);                  // fixed Huffman codes
  put_code(0x30, 8);          // literal 0
  for (std::uint64_t n = 1; n + 258 <= inflated; n += 258) {
    put_code(0xC5, 8);        // length 258 (code 285)
    put_code(0, 5);           // distance 1
  }
  put_code(0, 7);             // end of block
  if (bits) put(0, 8 - bits);
  put_be32(z, 1);             // Adler-32 is not reached: the decoder stops long before
  Bytes png = "\x89PNG\r\n\x1a\n";
  Bytes ihdr;
  put_be32(ihdr, 1);
  put_be32(ihdr, 1);
  ihdr += Bytes("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, not interlaced
  png += chunk("IHDR", ihdr) + chunk("IDAT", z) + chunk("IEND", "");
  return png;
}

TEST(Picture, ABrokenPictureKeepsTheSceneTexturesWithOneLogLine) {
  const Bytes good = read(kSuite / "basn2c08.png");
  const Bytes jpeg = encode(64, 48, true);
  struct Case {
    std::string what;
    Bytes bytes;
    const char* reason;  // part of the reason
  };
  // Each case aims at a different check. 8000 x 8000 has far shorter sides than 100000 but is
  // still 64 million pixels. The signature and header chunk take 8 + 25 = 33 bytes, so a cut at 40
  // leaves the header whole and stops inside the next chunk's start.
  std::vector<Case> cases = {
      {"an empty file", "", "empty"},
      {"not an image", "this is a note, not a picture\n", "not a PNG or JPEG"},
      {"a huge header", with_ihdr_size(good, 100000, 100000), "larger than the game reads"},
      {"too many pixels", with_ihdr_size(good, 8000, 8000), "larger than the game reads"},
      {"PNG cut after the header", good.substr(0, 40), "damaged"},
      {"PNG cut in its data", good.substr(0, good.size() / 2), "damaged"},
      {"JPEG cut in its data", jpeg.substr(0, jpeg.size() / 3), "damaged"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    PictureScene scene;
    write(scene.file(), k.bytes);
    res& loader = scene.start();
    EXPECT_FALSE(loader.state().loaded);
    // The reason is matched in part, so its wording may grow around the key phrase without
    // breaking the test.
    EXPECT_NE(loader.state().reason.find(k.reason), std::string::npos) << loader.state().reason;
    EXPECT_TRUE(scene.kept_scene_textures());
    // Nothing may be registered under the name either, or a later lookup would find a texture for
    // a picture that was refused.
    EXPECT_EQ(scene.table().find(res::kTextureName), nullptr);
    EXPECT_NE(log_last_line().find("keeps its textures"), std::string_view::npos) << log_last_line();
  }
}

// A picture of 1 x 1 pixels whose data inflates to 256 MiB: refused once its one row is in, with
// nothing inflated past it; a normal picture of the largest texture's size still decodes.
TEST(Picture, ADecompressionBombIsRefusedAndALargePictureDecodes) {
  const Bytes bomb = bomb_png(std::uint64_t(256) << 20);
  ASSERT_LT(bomb.size(), res::kMaxFileBytes) << "inside the file limit";
  DecodedImage image;
  std::string why;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bomb.data());
  EXPECT_FALSE(decode_image(std::span<const std::uint8_t>(data, bomb.size()), kMaxTextureSide, image, why));
  EXPECT_NE(why.find("inflates to more than its 1 x 1 pixels"), std::string::npos) << why;
  PictureScene scene;
  write(scene.file(), bomb);
  EXPECT_FALSE(scene.start().state().loaded);
  EXPECT_TRUE(scene.kept_scene_textures());

  for (const bool jpeg : {false, true}) {
    SCOPED_TRACE(jpeg ? "JPEG" : "PNG");
    const Bytes large = encode(2048, 2048, jpeg);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(large.data());
    ASSERT_TRUE(decode_image(std::span<const std::uint8_t>(bytes, large.size()), kMaxTextureSide, image, why)) << why;
    EXPECT_EQ(image.width, 2048);
    EXPECT_EQ(image.height, 2048);
    EXPECT_EQ(image.rgba.size(), std::size_t(2048) * 2048 * 4);
  }
}

// A JPEG whose Huffman table claims more than 256 symbols: stb would write past its table.
TEST(Picture, AJpegHuffmanTableOfTooManySymbolsIsRefused) {
  Bytes jpeg = encode(16, 16, true);
  // FF C4 is the marker that opens a Huffman table segment; the search takes the first one. The
  // literal holds no zero byte, so find sees both characters.
  const std::size_t dht = jpeg.find("\xFF\xC4");
  ASSERT_NE(dht, std::string::npos);
  // The counts start 5 bytes after the marker's first byte: 2 for the marker, 2 for the length and
  // 1 for the table's class and number. Sixteen counts of 255 claim 4080 symbols.
  for (std::size_t k = 0; k < 16; ++k) jpeg[dht + 5 + k] = char(0xFF);  // 16 x 255 code counts
  PictureScene scene;
  write(scene.file(), jpeg);
  res& loader = scene.start();
  EXPECT_FALSE(loader.state().loaded);
  EXPECT_NE(loader.state().reason.find("Huffman"), std::string::npos) << loader.state().reason;
  EXPECT_TRUE(scene.kept_scene_textures());
}

// Flipped bits: each picture either decodes whole (the damage fell where the decoder does not
// look) or is refused; never a crash, never half a texture.
const int kFlipTrials = std::getenv("BAYLINE_FLIP_TRIALS") ? std::atoi(std::getenv("BAYLINE_FLIP_TRIALS")) : 60;

TEST(Picture, BitFlippedPicturesDecodeWholeOrAreRefused) {
  // The fixed seed makes every run flip the same bits, so a failing trial can be repeated.
  std::mt19937 random(20261223);
  // One truecolour PNG with alpha, one interlaced palette PNG and one JPEG, so the damage reaches
  // different decoding paths. With the default of 60 trials that makes 180 pictures.
  const Bytes sources[] = {read(kSuite / "basn6a08.png"), read(kSuite / "basi3p08.png"), encode(40, 30, true)};
  int refused = 0, decoded = 0;
  for (const Bytes& source : sources)
    for (int trial = 0; trial < kFlipTrials; ++trial) {
      Bytes b = source;
      // Between one and four flips. Two may land on the same bit and cancel out, which is harmless
      // here because a whole decode is an accepted result.
      for (int flips = 1 + int(random() % 4); flips > 0; --flips)
        b[random() % b.size()] ^= char(1u << (random() % 8));
      DecodedImage image;
      std::string why;
      const auto* data = reinterpret_cast<const std::uint8_t*>(b.data());
      // Calls the decoder directly, with no scene or file, and goes through the same side limit as
      // a texture.
      if (decode_image(std::span<const std::uint8_t>(data, b.size()), kMaxTextureSide, image, why)) {
        ++decoded;
        // A buffer shorter than the size it reports would be read past its end when used as a
        // texture.
        ASSERT_EQ(image.rgba.size(), std::size_t(image.width) * std::size_t(image.height) * 4);
      } else {
        ++refused;
        EXPECT_FALSE(why.empty());
      }
    }
  // At least one refusal shows that the flips do reach the decoder's checks. A trial count of 0,
  // which atoi also gives for text that is not a number, fails here because nothing was tried.
  EXPECT_GT(refused, 0);
  EXPECT_GT(decoded + refused, 0);
}

TEST(Picture, ReadsOnlyARegularFileOfASaneSize) {
  {
    // No file is written, the usual state of a player who never chose a picture.
    PictureScene scene;
    res& loader = scene.start();
    EXPECT_FALSE(loader.state().loaded);
    EXPECT_EQ(loader.state().reason, "no picture file");
    EXPECT_TRUE(scene.kept_scene_textures());
  }
  {
    PictureScene scene;
    // Something exists under the right name but it is a folder, so checking for existence alone
    // would not be enough.
    fs::create_directory(scene.file());
    EXPECT_FALSE(scene.start().state().loaded);
    EXPECT_TRUE(scene.kept_scene_textures());
  }
  {
    PictureScene scene;
    // Seeking past the limit and writing one byte makes a file of kMaxFileBytes + 2 bytes without
    // producing its contents. The reason expected below is about size, not format, so the size
    // must be judged before the bytes are.
    std::ofstream(scene.file(), std::ios::binary).seekp(std::streamoff(res::kMaxFileBytes) + 1).put('x');
    res& loader = scene.start();
    EXPECT_FALSE(loader.state().loaded);
    EXPECT_NE(loader.state().reason.find("larger than 32 MB"), std::string::npos) << loader.state().reason;
    EXPECT_TRUE(scene.kept_scene_textures());
  }
}

// The name is glued to the folder's path: without its own separator it names a file beside the
// folder, not in it.
TEST(Picture, ANameWithoutASeparatorIsLookedForBesideTheFolder) {
  PictureScene scene("picture.png");
  const Bytes png = read(kSuite / "basn0g08.png");
  write(scene.folder() / "picture.png", png);  // in the folder: not what the name says
  EXPECT_FALSE(scene.start().state().loaded);
  PictureScene beside("picture.png");
  write(beside.file(), png);
  // For a folder /tmp/abc the joined name is /tmp/abcpicture.png, whose parent is /tmp, the same
  // as the folder's own.
  EXPECT_EQ(beside.file().parent_path(), beside.folder().parent_path());
  EXPECT_TRUE(beside.start().state().loaded);
  // This file lies outside the temporary folder, so the test removes it itself.
  fs::remove(beside.file());
}

// ---------------------------------------------------------------------------------------------
TEST(PictureImport, CopiesAWholePictureAndMakesItTheDecal) {
  TempFolder data;
  auto prefs = PrefStore::open_in_memory();
  std::string message;
  ASSERT_TRUE(import_picture(kSuite / "tbrn2c08.png", data.path(), *prefs, message)) << message;
  // The copy is byte for byte; the picture is not encoded again on the way in.
  EXPECT_EQ(read(picture_path(data.path())), read(kSuite / "tbrn2c08.png"));
  EXPECT_EQ(prefs->get_int("Decal", 0), 1);
  EXPECT_EQ(data.names(), std::vector<std::string>{"player-picture"}) << "no temporary file is left";

  // A file that is refused changes nothing.
  prefs->set_int("Decal", 0);
  // The bad file sits beside the data folder and borrows its unique name, so it neither mixes with
  // the folder's contents nor clashes with another run. Decal is back at 0 by now, so a refused
  // import that set it would be noticed.
  const fs::path bad = data.path().parent_path() / (data.path().filename().string() + "-bad.png");
  write(bad, read(kSuite / "basn2c08.png").substr(0, 60));
  EXPECT_FALSE(import_picture(bad, data.path(), *prefs, message));
  EXPECT_NE(message.find("cannot be used"), std::string::npos) << message;
  EXPECT_EQ(read(picture_path(data.path())), read(kSuite / "tbrn2c08.png"));
  EXPECT_EQ(prefs->get_int("Decal", 0), 0);
  fs::remove(bad);
  EXPECT_FALSE(import_picture(data.path() / "nothing-here.png", data.path(), *prefs, message));
}

TEST(PictureImport, ADroppedPictureIsTakenOnlyInTheGarageAndShowsAtOnce) {
  Garage g;
  g.boot();
  std::string message;
  EXPECT_FALSE(import_dropped_picture(g.engine(), kSuite / "basn6a16.png", message)) << "the main menu";
  EXPECT_FALSE(fs::exists(picture_path(g.data_folder())));
  g.run("press Canvas/MainPanel/PlayBtn\nframes 1\n");
  ASSERT_TRUE(import_dropped_picture(g.engine(), kSuite / "basn6a16.png", message)) << message;
  EXPECT_EQ(g.prefs().get_int("Decal", 0), 1);
  EXPECT_EQ(g.slot(18), res::kTextureName);
  const nlohmann::json picture = g.dump()["garage"]["picture"];
  EXPECT_EQ(picture["loaded"], true);
  EXPECT_EQ(picture["width"], 32);
  g.run("frames 1\n");
  EXPECT_EQ(g.body().main_texture, res::kTextureName) << "the car wears the picture at once";

  // The picture is worn as the decal: Back from a paint panel puts it on the body.
  g.run("press Canvas/GaragePanel/CustomizeBtn\nframes 1\n");
  g.tap(g.flow().MainButtons, "PaintBtn");
  g.tap(g.flow().ColorButtons, "BasicBtn");
  g.tap(g.flow().MainButtons->parent(), "GarageBackBtn");
  EXPECT_EQ(g.body().main_texture, res::kTextureName);

  // The picture card shows the picture itself, ringed as the one worn.
  g.tap(g.flow().MainButtons->parent(), "GarageBackBtn");
  g.tap(g.flow().MainButtons, "DecalsBtn");
  g.tap(g.flow().DecalsButtons, "SpecialBtn");
  g.seconds(2.f);
  const Object* card = g.flow().SpecialDecalPanel->find_child("Card18");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->get<Image>()->sprite, res::kTextureName);
  EXPECT_TRUE(card->find_child("Ring")->active_in_hierarchy());
  g.reload();
  EXPECT_EQ(g.slot(18), res::kTextureName) << "read again at every load";
}

TEST(PictureImport, TheCommandLineImportsAndTheNextStartLoadsIt) {
  TempFolder data;
  const auto run = [&](const std::string& file) {
    const std::string command = std::string("'") + BAYLINE_BINARY + "' --import-picture '" + file + "' --data-dir '" +
                                data.path().string() + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run((kSuite / "LICENSE").string()), 1);
  EXPECT_FALSE(fs::exists(picture_path(data.path())));
  EXPECT_EQ(run((kSuite / "s37n3p04.png").string()), 0);
  log_set_quiet(true);
  GameRuntime runtime({data.path(), 60, 7});
  runtime.start();
  for (int k = 0; k < 150; ++k) runtime.step();
  log_set_quiet(false);
  EXPECT_EQ(runtime.prefs().get_int("Decal", 0), 1);
  const nlohmann::json picture = build_dump(runtime.engine())["garage"]["picture"];
  EXPECT_EQ(picture["loaded"], true);
  EXPECT_EQ(picture["width"], 37);
  EXPECT_EQ(picture["source"], picture_path(data.path()));
  EXPECT_EQ(build_dump(runtime.engine())["garage"]["body"]["texture"], res::kTextureName)
      << "the car on show wears the imported picture, as the import said";
}

}  // namespace
}  // namespace bl::test
