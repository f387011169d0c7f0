// The unlock progress bars of the two level pages: pq_ProgressBar on the Normal page counts
// "LevelLocks" against the Normal lock icons, pq_ProgressBar1 on the Impossible page counts
// "ImpLevelLocks" against the Impossible ones. Both share LevelProgressBar.
//
// At start the bar reads the controller's icon count and the store once (every level end reloads
// the scene, so it is current whenever a page shows); every frame it sets its fill and, when it
// has one, its percentage label. It must start after CanvasManager, which holds because the level
// pages are hidden at scene load.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace bl {

class Image;
class Text;

class LevelProgressBar : public Component {
 public:
  float MaxValue = 100.f;       // number of levels of the mode
  float Value = 100.f;          // levels unlocked beyond the first
  Text* ValueText = nullptr;    // percentage label; may be absent (scene)

  // The bar's fill image: the Image on the bar's own object, fetched once and kept.
  Image* m_Image();

 protected:
  enum class Mode { Normal, Impossible };
  explicit LevelProgressBar(Mode mode) : mode_(mode) {}

  void start() override;
  void update() override;

 private:
  Image* _image = nullptr;
  Mode mode_;
  std::string text_;  // label buffer, reused every frame
};

class pq_ProgressBar final : public LevelProgressBar {
  BL_COMPONENT(pq_ProgressBar)
 public:
  pq_ProgressBar() : LevelProgressBar(Mode::Normal) {}
};

class pq_ProgressBar1 final : public LevelProgressBar {
  BL_COMPONENT(pq_ProgressBar1)
 public:
  pq_ProgressBar1() : LevelProgressBar(Mode::Impossible) {}
};

}  // namespace bl
