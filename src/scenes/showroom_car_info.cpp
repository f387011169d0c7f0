#include "scenes/showroom_car_info.h"

#include "flow/canvas_manager.h"
#include "platform/ui/text.h"

namespace bl {

namespace {
void show(Text* label, const std::vector<std::string>& texts, int i) {
  if (label && i >= 0 && i < int(texts.size())) label->set_text(texts[std::size_t(i)]);
}
}  // namespace

// An index outside the tables (OpenClass takes any index) leaves the page as it was.
void ShowroomCarInfo::update() {
  const CanvasManager* cm = CanvasManager::instance;
  if (!cm) return;
  show(Name, names, cm->i);
  show(Class, classes, cm->i);
  show(Seasons, seasons, cm->i);
}

}  // namespace bl
