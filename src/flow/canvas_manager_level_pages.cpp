#include "flow/canvas_manager.h"
#include "flow/canvas_manager_tables.h"

#include <algorithm>
#include <cmath>

#include "flow/ad_requests.h"
#include "garage/cam.h"
#include "level/camera_controller.h"
#include "platform/analytics/analytics.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/object.h"
#include "platform/prefs/prefs_of.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"

namespace bl {

using namespace canvas;

namespace {

// The arrow windows of the strip's resting places, in local x: first, middle and last sub-page.
constexpr float kFirstPageMin = 640.f, kFirstPageMax = 642.f;
constexpr float kMiddlePageMin = -640.f, kMiddlePageMax = -638.f;
constexpr float kLastPageMin = -1920.f, kLastPageMax = -1916.f;

// Which arrows a strip resting at local x shows.
struct ArrowWindows {
  bool left = false;
  bool right = false;
};
ArrowWindows arrow_windows(float x) {
  if (x > kFirstPageMin && x < kFirstPageMax) return {true, false};
  if (x > kMiddlePageMin && x < kMiddlePageMax) return {true, true};
  if (x > kLastPageMin && x < kLastPageMax) return {false, true};
  return {};
}

constexpr float kRightSlideFactor = 0.1f;  // per frame
constexpr float kLeftSlideRate = 5.f;      // per second

}  // namespace

// =============================================================================================
// level pages
// =============================================================================================
void CanvasManager::Left() {
  if (!Points) {
    log_warn("CanvasManager.Left: no level strip; the page stays");
    return;
  }
  // The arrows still show in the frame after a press, before the strip has moved; a second
  // press then would aim past the last page and leave the player with no arrow at all.
  if (!arrow_windows(Points->local_position().x).left) return;
  NewPos = page_move_origin() - Vec3(float(engine().app().screen_width()), 0.f, 0.f);
  LeftLev = true;
  RightLev = false;
}

void CanvasManager::Right() {
  if (!Points) {
    log_warn("CanvasManager.Right: no level strip; the page stays");
    return;
  }
  if (!arrow_windows(Points->local_position().x).right) return;  // see Left
  NewPos = page_move_origin() + Vec3(float(engine().app().screen_width()), 0.f, 0.f);
  LeftLev = false;
  RightLev = true;
}

// page_move_origin: where a page move measures from. The arrows show as soon as the strip is
// within a unit or two of its resting place, so a quick press finds it not quite there; measured
// from the strip itself, that remainder would carry into the new target and add up press by
// press until the strip came to rest outside every arrow window, with no arrow left to reach the
// other sub-pages until the next reload. While the strip is nearly at its target, the move
// measures from the target; a strip far from it (passing a window on a long slide) measures
// from where it is. Only x differs; y and z are the strip's own.
Vec3 CanvasManager::page_move_origin() const {
  const Vec3 at = Points->position();
  const float half_page = 0.5f * float(engine().app().screen_width());
  if (std::abs(NewPos.x - at.x) < half_page) return Vec3(NewPos.x, at.y, at.z);
  return at;
}

// ---------------------------------------------------------------------------------------------
// hide_open_level_locks: icons of open levels go; locked ones stay as the scene shows them.
void CanvasManager::hide_open_level_locks() {
  const PrefStore& prefs = prefs_of(engine());
  const int open = prefs.get_int("LevelLocks", 1);
  for (int k = 0; k < open && k < int(Locks.size()); ++k) hide(Locks[std::size_t(k)]);
  const int imp_open = prefs.get_int("ImpLevelLocks", 1);
  for (int k = 0; k < imp_open && k < int(ImpLocks.size()); ++k) hide(ImpLocks[std::size_t(k)]);
}

// ---------------------------------------------------------------------------------------------
// set_strip_start: the page of the Normal level last launched, nine levels a page. Both pages
// share the target. Past the last page the scene's target stands.
void CanvasManager::set_strip_start() {
  if (!Points) return;
  const int last = prefs_of(engine()).get_int("Levels", 0);
  const int width = engine().app().screen_width();
  const Vec3 at = Points->position();
  if (last <= 8)
    NewPos = at;
  else if (last <= 17)
    NewPos = Vec3(at.x - float(width), at.y, at.z);
  else if (last <= 26)
    NewPos = Vec3(at.x - float(2 * width), at.y, at.z);
}

// ---------------------------------------------------------------------------------------------
// step_page_arrows_and_slide: arrows show only while the strip rests on a sub-page, so a second
// press during a slide cannot happen; then one step of the slide toward NewPos.
void CanvasManager::step_page_arrows_and_slide() {
  if (!Points) return;
  const ArrowWindows arrows = arrow_windows(Points->local_position().x);
  if (LeftLevel) LeftLevel->set_active(arrows.left);
  if (RightLevel) RightLevel->set_active(arrows.right);

  const float t = RightLev ? kRightSlideFactor : kLeftSlideRate * engine().time().delta_time;
  Points->set_position(lerp(Points->position(), NewPos, t));
}

}  // namespace bl
