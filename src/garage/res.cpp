/*
 * Loads the player's picture into a named texture and passes it on by that name: the sprite, the
 * preview's material and the customiser's slot refer to one shared texture. The reading, the
 * decoding and the table lookup all come before the first visible change, so a failure in any of
 * them leaves the scene as it was. Each way out stores a State built from nothing, so state()
 * describes the latest attempt alone.
 */
#include "garage/res.h"

#include <span>

#include "garage/vantor_customizer_example.h"
#include "platform/core/engine.h"
#include "platform/core/file_read.h"
#include "platform/core/log.h"
#include "platform/render/image_decode.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture_table.h"

namespace bl {

bool res::load() {
  State found;
  found.source = engine().app().data_folder().string() + Name;
  std::string bytes, why;
  switch (read_regular_file(found.source, kMaxFileBytes, bytes, why)) {
    case FileRead::Ok: break;
    case FileRead::Missing:
      found.reason = "no picture file";
      state_ = found;
      return false;
    // The size case writes its own reason and then joins the general failure, which reports the
    // reason in why.
    case FileRead::TooLarge: why = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MB"; [[fallthrough]];
    default:
      found.reason = why;
      log_warn("res: the picture %s is not read (%s); the car keeps its textures", found.source.c_str(), why.c_str());
      state_ = found;
      return false;
  }

  DecodedImage image;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (!decode_image(std::span<const std::uint8_t>(data, bytes.size()), kMaxTextureSide, image, why)) {
    found.reason = why;
    log_warn("res: the picture %s is not used (%s); the car keeps its textures", found.source.c_str(), why.c_str());
    state_ = found;
    return false;
  }
  TextureTable* table = engine().service<TextureTable>();
  if (!table) {
    found.reason = "no texture table";
    log_warn("res: no texture table to put the picture %s in", found.source.c_str());
    state_ = found;
    return false;
  }
  found.width = image.width;
  found.height = image.height;
  found.source_width = image.source_width;
  found.source_height = image.source_height;
  // The pixels are handed over here, so image.rgba must not be read below; the sizes stay valid.
  table->set(kTextureName, image.width, image.height, std::move(image.rgba));

  // The pivot in the middle, in whole pixels as the picture's halves.
  Sprite = {kTextureName, 0.f, 0.f, float(found.width), float(found.height), float(found.width / 2),
            float(found.height / 2)};
  // The preview is optional: without a renderer on this object the customiser still gets the
  // picture.
  if (MeshRenderer* preview = object().get<MeshRenderer>()) preview->material.main_texture = Sprite.texture;
  Vantor_CustomizerExample* customizer = Vantor_CustomizerExample::Instance(engine());
  // The list must be longer than the slot's index: slot 18 needs at least 19 entries.
  if (customizer && customizer->textures.size() > std::size_t(Vantor_CustomizerExample::kPictureSlot))
    customizer->textures[Vantor_CustomizerExample::kPictureSlot] = Sprite.texture;
  else
    log_warn("res: no customiser with a slot %d in this scene; the picture shows on the preview only",
             Vantor_CustomizerExample::kPictureSlot);
  // Set even when no customiser slot took the picture, since the texture and the sprite exist by
  // now.
  found.loaded = true;
  state_ = found;
  return true;
}

}  // namespace bl
