#include "platform/physics/pair_table.h"

#include <bit>
#include <utility>

namespace bl::physics_detail {

PairTable::PairTable(std::size_t capacity) : slots_(std::bit_ceil(capacity < 8 ? std::size_t(8) : capacity)) {}

std::size_t PairTable::home(const PairKey& key) const {
  // Serials are small consecutive numbers: mixed so that neighbours spread over the table.
  std::uint64_t h = (std::uint64_t(key.a) << 32 | key.b) ^ (key.trigger ? 0x9e3779b97f4a7c15ull : 0);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return std::size_t(h) & (slots_.size() - 1);
}

std::size_t PairTable::slot_of(const PairKey& key) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = home(key);; i = (i + 1) & mask) {
    if (!slots_[i].used) return slots_.size();
    if (slots_[i].key == key) return i;
  }
}

PairState* PairTable::find(const PairKey& key) {
  const std::size_t i = slot_of(key);
  return i == slots_.size() ? nullptr : &slots_[i].state;
}

void PairTable::insert(const PairKey& key, const PairState& state) {
  if ((size_ + 1) * 2 > slots_.size()) grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = home(key);
  while (slots_[i].used) i = (i + 1) & mask;
  slots_[i] = {key, state, true};
  ++size_;
}

void PairTable::erase(const PairKey& key) {
  std::size_t hole = slot_of(key);
  if (hole == slots_.size()) return;
  const std::size_t mask = slots_.size() - 1;
  // Backward shift: every entry after the hole in its run that may move into it does, so that
  // a lookup never meets an empty slot before its key.
  for (std::size_t j = (hole + 1) & mask; slots_[j].used; j = (j + 1) & mask) {
    const std::size_t want = home(slots_[j].key);
    // The entry at j stays when its home lies cyclically in (hole, j].
    const bool stays = hole <= j ? (hole < want && want <= j) : (hole < want || want <= j);
    if (stays) continue;
    slots_[hole] = slots_[j];
    hole = j;
  }
  slots_[hole].used = false;
  --size_;
}

void PairTable::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  std::swap(old, slots_);
  size_ = 0;
  for (const Slot& s : old)
    if (s.used) insert(s.key, s.state);
}

}  // namespace bl::physics_detail
