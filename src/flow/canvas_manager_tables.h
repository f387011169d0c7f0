// Helpers shared by the files that make up CanvasManager (canvas_manager*.cpp): checked table
// lookups and show/hide that skip a missing object, as every step of the controller does.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/object.h"

namespace bl::canvas {

// Entry `index` of a scene table, or null when the index lies outside it (or the slot is empty).
inline Object* entry(const std::vector<Object*>& table, int index) {
  if (index < 0 || index >= int(table.size())) return nullptr;
  return table[std::size_t(index)];
}

inline bool in_table(std::size_t size, int index) { return index >= 0 && index < int(size); }

inline void show(Object* o) {
  if (o) o->set_active(true);
}

inline void hide(Object* o) {
  if (o) o->set_active(false);
}

inline void hide_all(const std::vector<Object*>& table) {
  for (Object* o : table) hide(o);
}

constexpr int kLevelsPerSeason = 10;
constexpr int kSeasonCount = 3;

}  // namespace bl::canvas
