// The garage's per-frame steps (the customiser's restore of the saved look, the shop's prices)
// allocate nothing in a steady frame, with a panel open and a saved look to put back.
#include <gtest/gtest.h>

#include "garage/garage_fixture.h"
#include "support/allocation_counter.h"

namespace bl::test {
namespace {

TEST(GarageSteadyFrame, PanelFramesAllocateNothing) {
  Garage g;
  g.prefs().set_int("Coins", 1234567);
  g.prefs().set_int("Car0Body", 1);
  g.prefs().set_int("Car0BodyTexture", 16);
  g.prefs().set_int("Car0Neon", 1);
  g.prefs().set_int("Car0NeonColor", 6);
  g.prefs().set_int("Car0Rim", 3);
  g.enter();
  struct Step {
    const char* what;
    std::pair<Object* Flow::*, const char*> taps[2];
    const char* preview;
  };
  const Step steps[] = {
      {"texture panel", {{&Flow::MainButtons, "PaintBtn"}, {&Flow::ColorButtons, "SpecialBtn"}}, "SetTexture 15"},
      {"rims panel", {{&Flow::MainButtons, "WheelsBtn"}, {&Flow::WheelButtons, "RimsBtn"}}, "ChangeWheelsBySlider 6"},
      {"neon panel", {{&Flow::MainButtons, "NeonBtn"}, {nullptr, nullptr}}, "NeonColor 14"},
      {"the bar, restoring the saved look", {{nullptr, nullptr}, {nullptr, nullptr}}, ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    for (const auto& [parent, button] : s.taps)
      if (parent) g.tap(g.flow().*parent, button);
    if (*s.preview) g.call(std::string("Vantor_CustomizerExample.") + s.preview);
    g.frames(5);
    {
      AllocationCounter counter;
      g.frames(30);
      EXPECT_EQ(counter.count(), 0u);
    }
    // Back to the bar for the next step.
    while (g.flow().back_case() != 10) g.call("Flow.Back");
  }
}

}  // namespace
}  // namespace bl::test
