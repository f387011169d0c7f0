// Picks how the 3D scene is drawn from how long frames take, so that a renderer that pays for
// every pixel on the processor (software GL) holds its frame rate by drawing a little less, and
// draws more again when there is time to spare. The choices are the rungs of a ladder, cheapest
// first (for software GL: the scene's resolution and its edge filter, RenderQuality); the UI is
// not touched: it is always drawn at the window's full resolution.
//
// It moves one rung at a time and waits between steps, so the picture does not pulse. In the
// first seconds it finds its rung: down soon after frames run over the budget, up after a few
// seconds well under it. After that it changes rung at most once a minute, unless frames miss
// the budget badly (a level far heavier than the menu before it), which steps down as soon as
// before. Each time a step up had to be taken back, the next try waits twice as long (up to five
// minutes); a step up that holds ten seconds past the time in which it could have been taken
// back resets that. A single long frame (a level loading, the window being dragged) says nothing
// about the drawing and is left out.
#pragma once

namespace bl {

class QualityGovernor {
 public:
  // Rungs 0 (the cheapest) to `rungs` - 1; it starts on `start`.
  QualityGovernor(int start, int rungs, double budget = 1.0 / 60.0);

  // One frame's time, from the start of the frame to the start of the next. True when the
  // rung changed.
  bool frame(double seconds);
  // The cheapest rung it may take from now on (a window grown or shrunk past a size that has
  // rungs of its own); a rung below it is left at once, the top stays where it is. True when
  // the rung changed.
  bool set_lowest(int lowest);
  int rung() const { return rung_; }
  // The smoothed frame time since the last change, seconds.
  double average() const { return average_; }

 private:
  static constexpr double kSmoothing = 0.1;        // weight of the newest frame in the average
  static constexpr double kOverBudget = 1.05;      // of the budget: step down above it
  static constexpr double kMissBadly = 1.3;        // ... and at once above this, settled or not
  static constexpr double kUnderBudget = 0.75;     // of the budget: step up below it
  static constexpr int kFramesBeforeDown = 20;     // frames to wait after a change before stepping down
  static constexpr int kFramesBeforeUp = 180;      // ... and before stepping up, at first
  static constexpr int kLongestWaitUp = 5 * 60 * 60;
  static constexpr int kFramesSettled = 600;       // this long without a change: the wait is reset
  static constexpr int kFramesFinding = 300;       // the first frames, while it finds its rung
  static constexpr int kFramesBetweenSteps = 60 * 60;  // after them: a minute between changes
  static constexpr double kHitch = 0.25;           // a frame longer than this is left out

  int top_;
  int lowest_ = 0;
  double budget_;
  int rung_;
  double average_ = 0.0;
  int frames_ = 0;  // frames since the last change (or the start)
  int total_ = 0;   // frames since the start, up to kFramesFinding
  int wait_up_ = kFramesBeforeUp;
  bool last_was_up_ = false;
};

}  // namespace bl
