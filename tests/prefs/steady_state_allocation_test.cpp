// The per-frame paths (reading saved progress, building composite keys, writing label numbers
// into a reused string) allocate nothing once their buffers have grown.
#include <gtest/gtest.h>

#include <climits>

#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/prefs/pref_key.h"
#include "platform/prefs/pref_store.h"
#include "support/allocation_counter.h"
#include "support/temp_folder.h"

namespace bl {
namespace {

TEST(SteadyState, ReadsKeysAndLabelTextsAllocateNothing) {
  log_set_quiet(true);
  test::TempFolder folder;
  auto store = PrefStore::open(folder / "prefs.db");
  for (int car = 0; car < 15; ++car) {
    store->set_int("Car" + std::to_string(car) + "BodyColor", car);
    store->set_string("Name" + std::to_string(car), std::string(40, 'n'));  // beyond the small-string buffer
  }
  store->set_int("Coins", 123456);
  PrefKey key;
  std::string label;
  key.make("Car", 14, "BodyColor", 1000);  // longest key of the frame
  format_grouped_space(label, LLONG_MIN);

  test::AllocationCounter counter;
  long long sum = 0;
  for (int frame = 0; frame < 3; ++frame) {
    for (int car = 0; car < 15; ++car) {
      sum += store->get_int(key.make("Car", car, "BodyColor"));
      sum += store->get_int(key.make("Car", car, "BodyColor", 7));  // absent
      sum += static_cast<long long>(store->get_string(key.make("Name", car)).size());
      sum += store->has(key.make("Car", car));
    }
    format_grouped(label, store->get_int("Coins"));
    format_grouped_space(label, 1500);
    format_two_digits(label, 4.5);
    format_fixed0(label, 33.3f);
  }
  EXPECT_EQ(counter.count(), 0u);
  EXPECT_EQ(sum, 3 * (105 + 15 * 40));
  log_set_quiet(false);
}

}  // namespace
}  // namespace bl
