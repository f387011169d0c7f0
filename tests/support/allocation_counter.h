// Counts heap allocations made by this thread while a counter is alive, through the test program's
// own global operator new (allocation_counter.cpp).
#pragma once
#include <cstddef>

namespace bl::test {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;
  size_t count() const;

 private:
  size_t start_;
};

}  // namespace bl::test
