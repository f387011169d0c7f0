// The two level pages (Normal and Impossible) and the season car-choice panels.
//
// A page's strip holds three sub-pages of nine level buttons, 1280 canvas units apart. The strip
// rests at local x 641 on its first sub-page, so one screen width of slide (1280 units) takes it
// to -639 and then -1919: the three resting places fall inside the windows in which the controller
// shows the page arrows, (640, 642), (-640, -638) and (-1920, -1916). Sub-page p sits at strip-local
// x = 1280 p - 641, so the sub-page on show is centred on the screen.
//
// The arrow that calls Left slides the strip left and so reveals the next sub-page: it sits at the
// right edge pointing right. The one that calls Right sits at the left edge.
#include "flow/pq_progress_bar.h"
#include "platform/core/operations.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/tap_blocker.h"
#include "platform/ui/back_key.h"
#include "scenes/main_scene_parts.h"
#include "scenes/ui_build.h"

namespace bl {

namespace {

constexpr float kStripRestX = 641.f;
constexpr float kPageSpacing = 1280.f;
constexpr glm::vec2 kLevelButtonSize{170.f, 120.f};

// Page-local place of button `slot` (0..8), three rows of three, top row first.
glm::vec2 grid_place(int slot) {
  const int row = slot / 3, col = slot % 3;
  return {-250.f + 250.f * float(col), 150.f - 140.f * float(row)};
}

// Strip-local place of level k's button.
glm::vec2 strip_place(int level) {
  const int page = level / kLevelsPerPage;
  return grid_place(level % kLevelsPerPage) + glm::vec2(kPageSpacing * float(page) - kStripRestX, 0.f);
}

struct PageSpec {
  const char* panel;
  const char* title;
  const char* hint;
  const char* launch;  // the level buttons' operation
  bool impossible;
};

// ---------------------------------------------------------------------------------------------
// The strip: sub-pages of level buttons, each covered by its lock icon, and the season lock
// badges (one group per season, in the strip so that they slide with the buttons).
Object& build_strip(MainScene& s, Object& page, const PageSpec& spec, std::vector<Object*>& locks,
                    std::vector<Object*>& season_locks) {
  Engine& e = s.engine;
  const int levels = int(s.content.levels.size());
  Object& strip = ui::node(e, &page, "Points", {kStripRestX, -20.f}, {kPageSpacing * kLevelPages, 460.f});
  strip.set_tag("Point");
  // The pivot sits where sub-page 1's centre is when the strip rests: (641 + 640) of 3840 units.
  strip.get<RectLayout>()->pivot = {(kStripRestX + 640.f) / (kPageSpacing * kLevelPages), 0.5f};

  for (int p = 0; p < kLevelPages; ++p) {
    Object& sub = ui::node(e, &strip, "Page" + std::to_string(p), {kPageSpacing * float(p) - kStripRestX, 0.f},
                           {1280.f, 460.f});
    for (int slot = 0; slot < kLevelsPerPage; ++slot) {
      const int k = p * kLevelsPerPage + slot;
      if (k >= levels) break;
      Button& btn = ui::button(e, &sub, "LevelBtn" + std::to_string(k), std::to_string(k + 1), grid_place(slot),
                               kLevelButtonSize, bind(s.cm, spec.launch, OpArg::of(k)),
                               spec.impossible ? ui::kDangerColor : ui::kButtonColor);
      // The icon covers the button and takes the tap while it shows; open levels lose it at start.
      Image& lock = ui::image(e, &btn.object(), "Lock", {0.f, 0.f}, kLevelButtonSize, "lock", ui::kLockColor);
      lock.raycast_target = true;
      lock.object().add<TapBlocker>();
      locks.push_back(&lock.object());
    }
  }

  Object& groups = ui::node(e, &strip, "SeasonLocks", {0.f, 0.f}, {0.f, 0.f});
  for (const SeasonInfo& season : s.seasons) {
    Object& group = ui::node(e, &groups, "SeasonLock" + std::to_string(season.season), {0.f, 0.f}, {0.f, 0.f});
    for (int k = season.first_level; k <= season.last_level; ++k) {
      Image& badge = ui::image(e, &group, "Badge" + std::to_string(k), strip_place(k) + glm::vec2(62.f, 42.f),
                               {36.f, 36.f}, "season_lock", ui::kAccentColor);
      badge.raycast_target = false;  // the level button still answers, with the season's car panel
    }
    // The first season admits car 0, which every player owns: it is never locked.
    if (season.season == 0) ui::hidden(group);
    season_locks.push_back(&group);
  }
  return strip;
}

// ---------------------------------------------------------------------------------------------
// The page's unlock bar: a horizontal fill with its percentage beside it.
template <class Bar>
void build_progress_bar(MainScene& s, Object& page) {
  Engine& e = s.engine;
  ui::panel(e, &page, "ProgressBack", {0.f, -300.f}, {620.f, 28.f}, {0.f, 0.f, 0.f, 0.6f});
  Image& fill = ui::image(e, &page, "ProgressBar", {0.f, -300.f}, {600.f, 20.f}, "bar_fill", ui::kAccentColor);
  fill.fill_method = FillMethod::Horizontal;
  fill.set_fill_amount(0.f);
  Text& value = ui::label(e, &fill.object(), "ValueText", "", {365.f, 0.f}, {100.f, 40.f}, 26.f);
  fill.object().add<Bar>().ValueText = &value;
}

template <class Bar>
Object& build_page(MainScene& s, const PageSpec& spec, std::vector<Object*>& locks, std::vector<Object*>& season_locks) {
  Engine& e = s.engine;
  Object& page = ui::hidden(ui::node(e, &s.canvas, spec.panel, {0.f, 0.f}, {1280.f, 720.f}));
  Text& title = ui::on_backdrop(ui::label(e, &page, "Title", spec.title, {0.f, 250.f}, {900.f, 64.f}, 48.f));
  title.bold = true;
  ui::under_bar(title.object(), s.cm.TopBar);
  ui::under_bar(ui::hint_on_backdrop(ui::label(e, &page, "Hint", spec.hint, {0.f, 208.f}, {900.f, 32.f}, 22.f)).object(),
                s.cm.TopBar);
  // The strip slides sideways as it is; what it carries makes room under a grown top bar.
  for (Object* part : build_strip(s, page, spec, locks, season_locks).children()) ui::under_bar(*part, s.cm.TopBar);

  Button& left = ui::button(e, &page, "LeftLevel", ">", {590.f, -20.f}, {80.f, 120.f}, bind(s.cm, "Left"));
  left.object().set_tag("LeftLevel");
  Button& right = ui::button(e, &page, "RightLevel", "<", {-590.f, -20.f}, {80.f, 120.f}, bind(s.cm, "Right"));
  right.object().set_tag("RightLevel");

  build_progress_bar<Bar>(s, page);
  return page;
}

}  // namespace

// =============================================================================================
void build_level_pages(MainScene& s) {
  static constexpr PageSpec kNormal{"LevelPanel", "Normal", "Park at your own pace: the faster, the more stars",
                                    "SetLevel", false};
  static constexpr PageSpec kImpossible{"ImpLevelPanel", "Impossible", "Park before the countdown runs out",
                                        "SetImpossibleLevel", true};
  Object& normal = build_page<pq_ProgressBar>(s, kNormal, s.cm.Locks, s.cm.SeasonLocks);
  Object& impossible = build_page<pq_ProgressBar1>(s, kImpossible, s.cm.ImpLocks, s.cm.ImpSeasonLocks);
  s.cm.LevelPanel = &normal;
  s.cm.ImpLevelPanel = &impossible;

  // Before any page has shown, the controller's strip is the Normal one. Its target starts as the
  // first sub-page's resting place, which is where a stored level past the pages leaves it.
  Object* strip = normal.find_child("Points");
  s.cm.Points = strip;
  const float w = float(s.engine.app().screen_width()), h = float(s.engine.app().screen_height());
  const float scale = w / 1280.f;
  s.cm.NewPos = {w * 0.5f + kStripRestX * scale, h * 0.5f + strip->local_position().y * scale, 0.f};
}

// =============================================================================================
// SeasonCarSelectPanel: per season, the cars it admits; picking one goes back to the showroom
// with that car on show. The close button leaves the page as it was, or opens the main menu when
// no page is beneath (a restart's relaunch opens the panel over nothing).
// =============================================================================================
void build_season_car_panels(MainScene& s) {
  Engine& e = s.engine;
  Object& holder = ui::node(e, &s.canvas, "SeasonCarSelectPanel", {0.f, 0.f}, {1280.f, 720.f});
  for (const SeasonInfo& season : s.seasons) {
    const std::string name = "Season" + std::to_string(season.season);
    Object& panel = ui::hidden(ui::panel(e, &holder, name, {0.f, 0.f}, {940.f, 460.f}));
    ui::label(e, &panel, "Title", season_title(season) + " is driven in one of these cars:", {0.f, 170.f},
              {900.f, 50.f}, 30.f)
        .bold = true;
    for (std::size_t k = 0; k < season.cars.size(); ++k) {
      const int car = season.cars[k];
      const glm::vec2 place{-290.f + 290.f * float(k % 3), 70.f - 100.f * float(k / 3)};
      ui::button(e, &panel, "Ok" + std::to_string(car), s.content.cars[std::size_t(car)].name, place, {260.f, 76.f},
                 bind(s.cm, "Ok", OpArg::of(car)));
    }
    ui::answers_back(ui::button(e, &panel, "CloseBtn", "Close", {0.f, -175.f}, {200.f, 64.f},
                                bind(s.cm, "CloseCarChoice"), ui::kDangerColor),
                     BackKey::kNotice);
    s.cm.SeasonCarSelectPanel.push_back(&panel);
  }
}

}  // namespace bl
