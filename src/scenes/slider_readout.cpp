/*
 * Words the slider's value through the name list if there is one, otherwise through the number
 * format.
 */
#include "scenes/slider_readout.h"

#include <cstdio>

#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace bl {

void SliderReadout::update() {
  if (!slider || !text) return;
  const float v = slider->value();
  if (!names.empty()) {
    const int k = int(v);
    // An index outside the list leaves the previous text.
    if (k >= 0 && k < int(names.size())) text->set_text(names[std::size_t(k)]);
    return;
  }
  char buf[48];
  std::snprintf(buf, sizeof buf, format, double(v));
  text->set_text(buf);
}

}  // namespace bl
