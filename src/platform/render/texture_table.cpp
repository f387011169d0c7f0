/*
 * Stores textures under their names and stamps each accepted change with a new version.
 */
#include "platform/render/texture_table.h"

namespace bl {

bool TextureTable::set(std::string_view name, int width, int height, std::vector<std::uint8_t> rgba) {
  // Each factor is widened before multiplying, so large sides do not overflow int.
  if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4u) return false;
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureData{}).first;
  it->second.width = width;
  it->second.height = height;
  it->second.rgba = std::move(rgba);
  // The counter belongs to the table, not the entry: a name erased and set again still gets a
  // higher version than before.
  it->second.version = next_version_++;
  return true;
}

const TextureData* TextureTable::find(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : &it->second;
}

bool TextureTable::erase(std::string_view name) {
  auto it = textures_.find(name);
  if (it == textures_.end()) return false;
  textures_.erase(it);
  return true;
}

}  // namespace bl
