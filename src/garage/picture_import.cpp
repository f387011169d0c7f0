/*
 * Brings a picture file from outside into the data folder and makes it the car's decal.
 * import_dropped_picture guards the running game: it wants the garage on show and a store, hands
 * the work to import_picture, then brings the scene up to date. import_picture reads, decodes,
 * copies and sets "Decal" in that order and leaves at the first step that fails, with the reason
 * in `message`.
 */
#include "garage/picture_import.h"

#include <span>

#include "flow/canvas_manager.h"
#include "garage/flow.h"
#include "garage/res.h"
#include "garage/vantor_customizer_example.h"
#include "platform/core/engine.h"
#include "platform/core/file_read.h"
#include "platform/core/file_write.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/image_decode.h"
#include "platform/vehicle/vantor_dashboard_display.h"

namespace bl {

// Joined as text, because the name starts with a separator: path's own `/` operator would take it
// as rooted and drop the folder.
std::string picture_path(const std::filesystem::path& data_folder) { return data_folder.string() + kPictureFileName; }

bool import_picture(const std::filesystem::path& source, const std::filesystem::path& data_folder, PrefStore& prefs,
                    std::string& message) {
  const std::string name = source.string();
  std::string bytes, why;
  switch (read_regular_file(source, res::kMaxFileBytes, bytes, why)) {
    case FileRead::Ok: break;
    case FileRead::Missing: message = "cannot read the picture '" + name + "': no such file"; return false;
    case FileRead::TooLarge:
      message = "the picture '" + name + "' is larger than " + std::to_string(res::kMaxFileBytes >> 20) + " MB";
      return false;
    default: message = "cannot read the picture '" + name + "': " + why; return false;
  }
  DecodedImage image;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  // Decoding is only a test here, and its sizes feed the message: what gets copied is the file's
  // own bytes, not the decoded pixels.
  if (!decode_image(std::span<const std::uint8_t>(data, bytes.size()), kMaxTextureSide, image, why)) {
    message = "the picture '" + name + "' cannot be used: " + why;
    return false;
  }
  const std::string target = picture_path(data_folder);
  if (!write_file_atomically(target, bytes, why)) {
    message = "cannot copy the picture into " + data_folder.string() + ": " + why;
    return false;
  }
  // Comes after the copy, so a failed copy leaves the setting as it was.
  if (!prefs.set_int("Decal", 1)) {
    message = "the picture is copied, but the progress store did not keep it as the car's decal (see the log)";
    return false;
  }
  message = "the picture '" + name + "' (" + std::to_string(image.source_width) + " x " +
            std::to_string(image.source_height) + ") is the car's decal now";
  if (image.width != image.source_width) message += ", shown at " + std::to_string(image.width) + " x " + std::to_string(image.height);
  return true;
}

bool garage_showing(const Engine& engine) {
  (void)engine;
  const CanvasManager* cm = CanvasManager::instance;
  if (cm && cm->GaragePanel && cm->GaragePanel->active_in_hierarchy()) return true;
  const Flow* flow = Flow::instance;
  return flow && flow->CustomizePanel &&
         flow->CustomizePanel->display_type == Vantor_DashboardDisplay::DisplayType::Customization &&
         flow->CustomizePanel->active_and_enabled();
}

bool import_dropped_picture(Engine& engine, const std::filesystem::path& source, std::string& message) {
  if (!garage_showing(engine)) {
    message = "a picture is taken in the garage: open it and drop the picture there";
    return false;
  }
  PrefStore* prefs = engine.service<PrefStore>();
  if (!prefs) {
    message = "no progress store to keep the picture's setting in";
    return false;
  }
  const bool ok = import_picture(source, engine.app().data_folder(), *prefs, message);
  if (ok)
    if (res* loader = engine.find_component<res>()) {
      // load() goes first, since it fills the slot the customiser takes the picture from.
      loader->load();  // at once, not only at the next load
      if (Vantor_CustomizerExample* customizer = Vantor_CustomizerExample::Instance(engine)) customizer->wear_new_picture();
    }
  // Reached by a successful and a failed import alike; the two refusals above return without a log
  // line.
  log_info("picture: %s", message.c_str());
  return ok;
}

}  // namespace bl
