// The gamepad's focus runs every frame while a pad is connected: on the real menus, in a level
// and on the pause panel its step allocates nothing once its lists have grown.
#include <gtest/gtest.h>

#include "app/window_focus.h"
#include "platform/input/input.h"
#include "scenarios/game_fixture.h"
#include "support/allocation_counter.h"

namespace bl::test {
namespace {

TEST(FocusSteadyFrame, MenuAndLevelFramesAllocateNothing) {
  Game game;
  game.boot();
  Input& in = game.runtime().input();
  in.set_pad_connected(true);
  WindowFocus focus;
  // Counts what the focus steps allocate, not the game's own frames between them.
  std::size_t allocations = 0;
  const auto frames = [&](int n) {
    for (int k = 0; k < n; ++k) {
      {
        AllocationCounter counter;
        focus.update(game.engine(), in);
        allocations += counter.count();
      }
      game.frames(1);
    }
  };
  for (const char* screen : {"", "call CanvasManager.Play\n", "call CanvasManager.CarSelect\ncall CanvasManager.SetMode\n",
                             "call CanvasManager.SetLevel 0\nseconds 2.2\n", "call CanvasManager.Pause\n"}) {
    ASSERT_EQ(game.script(screen), "");
    frames(5);
    allocations = 0;
    frames(20);
    EXPECT_EQ(allocations, 0u) << "after: " << screen;
  }
}

}  // namespace
}  // namespace bl::test
