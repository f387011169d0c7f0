// The boot scene's wait, made use of: its frames have nothing to draw, and the main scene's first
// frame would otherwise make and upload in one go what it shows. The still frames of the wait take
// turns: one makes one of the garage's body textures (the main scene's build finds it made and
// keeps it) and uploads it, the next takes one step of getting the scene's lit programs compiled
// (each can take a software GL tens of milliseconds, so no frame does both); once the textures are
// made, the first turn makes and uploads the meshes that take no parameters, one a frame. All of it is kept
// in the texture table and the renderer's caches; a low-memory release drops the GL side, which
// each draw uploads again. A headless run has no window and makes the textures as it did, with
// the main scene.
#include "app/window_runner.h"
#include "platform/core/engine.h"
#include "platform/render/gl/scene_renderer.h"
#include "platform/render/mesh_library.h"
#include "platform/render/texture_table.h"
#include "scenes/content.h"
#include "scenes/garage_textures.h"

namespace bl {

void GameWindow::warm_up(Engine& engine) {
  warm_up_turn_ = !warm_up_turn_;
  TextureTable* table = engine.service<TextureTable>();
  if (warm_up_turn_ && scene_->warm_up_step()) return;
  if (table) {
    const GameContent& content = game_content();
    std::string made;
    if (generate_next_garage_texture(*table, content.textures, content.cars, made)) {
      scene_->upload_texture(engine, made);
      return;
    }
  }
  // The meshes without parameters (the showroom's stage and the levels' props).
  const std::vector<std::string_view> meshes = fixed_mesh_names();
  if (warm_up_meshes_ < meshes.size()) {
    scene_->upload_mesh(std::string(meshes[warm_up_meshes_++]));
    return;
  }
  if (!warm_up_turn_) scene_->warm_up_step();
}

}  // namespace bl
