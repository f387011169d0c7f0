// The physics world's table of pairs that touch, keyed by the two records' or colliders' serial
// numbers. One flat array, open addressing with linear probing and backward-shift deletion: a
// pair that starts or ends costs no heap allocation, so a car entering a bay's corner volumes
// allocates nothing in its frame. The array doubles only when it is more than half full.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bl {
class Collider;
}

namespace bl::physics_detail {

struct Rec;

struct PairKey {
  std::uint32_t a = 0;
  std::uint32_t b = 0;
  bool trigger = false;
  friend bool operator==(const PairKey&, const PairKey&) = default;
};

struct PairState {
  Collider* ca = nullptr;  // trigger pairs
  Collider* cb = nullptr;
  Rec* ra = nullptr;       // collision pairs
  Rec* rb = nullptr;
  std::uint32_t seen = 0;  // scan generation that last found the pair touching
  float apart = 0.f;       // collision pairs: seconds since they last touched
};

class PairTable {
 public:
  explicit PairTable(std::size_t capacity = 256);

  // The pair's state, or null when the pair is not in the table.
  PairState* find(const PairKey& key);
  // Adds a pair that is not in the table.
  void insert(const PairKey& key, const PairState& state);
  // Removes the pair; nothing when it is not there.
  void erase(const PairKey& key);
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return slots_.size(); }

  // f(const PairKey&, PairState&) for every pair, in no particular order. f must not add or
  // remove pairs: collect the keys and change the table after.
  template <class F>
  void for_each(F&& f) {
    for (Slot& s : slots_)
      if (s.used) f(static_cast<const PairKey&>(s.key), s.state);
  }
  template <class F>
  void for_each(F&& f) const {
    for (const Slot& s : slots_)
      if (s.used) f(s.key, s.state);
  }

 private:
  struct Slot {
    PairKey key;
    PairState state;
    bool used = false;
  };
  std::size_t home(const PairKey& key) const;
  std::size_t slot_of(const PairKey& key) const;  // its slot, or capacity() when absent
  void grow();

  std::vector<Slot> slots_;  // a power of two long
  std::size_t size_ = 0;
};

}  // namespace bl::physics_detail
