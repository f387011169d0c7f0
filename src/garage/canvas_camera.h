// CanvasCamera: a garage camera component that records the viewpoint index it is given and does
// nothing else; its references are scene data that no operation reads.
#pragma once
#include <vector>

#include "platform/core/component.h"

namespace bl {

class CanvasCamera final : public Component {
  BL_COMPONENT(CanvasCamera)
 public:
  static CanvasCamera* instance;  // published at start, cleared when this one is destroyed

  Object* Target = nullptr;
  std::vector<Object*> Points;
  float smoothness = 0.f;
  int i = 0;  // the index last given to SetTarget

  void SetTarget(int j) { i = j; }

 protected:
  void start() override { instance = this; }
  void on_destroy() override {
    if (instance == this) instance = nullptr;
  }
};

}  // namespace bl
