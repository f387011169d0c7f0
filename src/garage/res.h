// res: the player's own picture. When it starts it reads the file `Name` in the data folder
// (the folder's path and Name glued together, so Name carries its own leading separator), decodes
// it (PNG or JPEG) into the texture "player_picture:loaded", shows it on the renderer of its own
// object (the garage's preview board) and puts it into the customiser's texture slot 18, the
// player's decal. It does nothing per frame; load() runs it again (a picture dropped on the window).
//
// Input from outside is checked before it takes memory: only a regular file of at most
// kMaxFileBytes is read; the decoder refuses a header larger than it reads and scales a picture
// larger than the largest texture down to fit (image_decode.h). A file that is refused keeps slot
// 18 and the preview on their scene textures, with one log line. No file: nothing changes, nothing
// is said.
#pragma once
#include <cstddef>
#include <string>

#include "platform/core/component.h"
#include "platform/render/sprite.h"

namespace bl {

class res final : public Component {
  BL_COMPONENT(res)
 public:
  std::string tex;    // scene reference; nothing reads it
  std::string Name;   // the file's name, with its leading separator (scene)
  bl::Sprite Sprite;  // made from the loaded picture

  static constexpr const char* kTextureName = "player_picture:loaded";
  static constexpr std::size_t kMaxFileBytes = std::size_t(32) << 20;

  // What the last load found, for the dump and for messages.
  struct State {
    bool loaded = false;
    std::string source;  // the path it read (or looked for)
    std::string reason;  // why the scene textures stay, when not loaded
    int width = 0, height = 0;                // the texture
    int source_width = 0, source_height = 0;  // the picture, before scaling down
  };
  const State& state() const { return state_; }

  // The start step. True when the picture is now in slot 18 and on the preview.
  bool load();

 protected:
  void start() override { load(); }

 private:
  State state_;
};

}  // namespace bl
