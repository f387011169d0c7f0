#include "flow/pq_progress_bar.h"

#include <algorithm>
#include <cstdint>

#include "flow/canvas_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/object.h"
#include "platform/prefs/prefs_of.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bl {

// ---------------------------------------------------------------------------------------------
Image* LevelProgressBar::m_Image() {
  if (!_image) _image = object().get<Image>();
  return _image;
}

// ---------------------------------------------------------------------------------------------
// start: the mode's icon count and its open levels beyond the first.
void LevelProgressBar::start() {
  const bool normal = mode_ == Mode::Normal;
  if (const CanvasManager* menu = CanvasManager::instance) {
    MaxValue = float(normal ? menu->Locks.size() : menu->ImpLocks.size());
  } else {
    log_warn("%.*s: started before the menu controller; the bar counts against %g levels",
             int(type_name().size()), type_name().data(), double(MaxValue));
  }
  // Wide arithmetic: a count tampered down to the lowest int must not wrap round to a full bar.
  const int open = prefs_of(engine()).get_int(normal ? "LevelLocks" : "ImpLevelLocks", 1);
  Value = float(std::int64_t(open) - 1);
  if (MaxValue <= 0.f)
    log_warn("%.*s on '%s': the page has no lock icons to count; the bar stays as the scene drew it",
             int(type_name().size()), type_name().data(), object().path().c_str());
}

// ---------------------------------------------------------------------------------------------
// update: the fill, then the label. A page without icons has nothing to count: showing
// "NaN%" or "Infinity%" to the player would be worse than leaving the bar alone. The label is
// held to 0..100 % like the fill, so a count left over from a longer level list (or a zero
// written by hand) never reads "144%" or "-4%".
void LevelProgressBar::update() {
  Image* image = m_Image();
  if (!image || MaxValue <= 0.f) return;
  const float f = std::clamp(Value / MaxValue * 100.f / 100.f, 0.f, 1.f);
  image->set_fill_amount(f);
  if (ValueText) {
    format_fixed0(text_, f * 100.f);
    text_ += '%';
    ValueText->set_text(text_);
  }
}

}  // namespace bl
