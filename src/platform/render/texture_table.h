// The table of named textures with their CPU pixels: generated body finishes and decals, UI
// sprites, the player's own picture. Headless code fills and reads it; the window uploads a
// texture to the GPU when its version changes. One table per engine, attached as a service.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

struct TextureData {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
  std::uint64_t version = 0;       // rises at every change
};

class TextureTable {
 public:
  // Replaces (or adds) `name`. The pixels must hold width * height * 4 bytes; anything else is
  // refused (false) and the old texture is kept.
  bool set(std::string_view name, int width, int height, std::vector<std::uint8_t> rgba);
  const TextureData* find(std::string_view name) const;
  bool erase(std::string_view name);
  const std::map<std::string, TextureData, std::less<>>& all() const { return textures_; }

 private:
  std::map<std::string, TextureData, std::less<>> textures_;
  std::uint64_t next_version_ = 1;
};

}  // namespace bl
