// A text label. Setting the same text again costs no allocation, which the per-frame labels need.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/ui/color.h"

namespace bl {

enum class TextAlign { Left, Center, Right };

class Text final : public Component {
  BL_COMPONENT(Text)
 public:
  Text() = default;
  explicit Text(std::string_view text, float font_size = 28.f) : text_(text), font_size(font_size) {}

  const std::string& text() const { return text_; }
  void set_text(std::string_view text) {
    if (text != text_) text_.assign(text);
  }

 private:
  std::string text_;

 public:
  float font_size = 28.f;
  Color color = kWhite;
  TextAlign align = TextAlign::Center;
  bool bold = false;
  bool outline = false;  // a dark edge round the glyphs, for a label over the open ground
  bool align_top = false;  // the lines start at the box's top, not about its middle (columns side by side)
  bool band = false;     // a soft dark band behind the lines, for small print over a busy backdrop
};

}  // namespace bl
