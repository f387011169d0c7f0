// The level pages: the strip's start page, its arrows and slide, the lock icons and the bars.
#include <gtest/gtest.h>

#include <algorithm>

#include "menu_fixture.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bl::test {
namespace {

// The page helpers run no frames, so a test decides how many frames pass between opening a page
// and looking at it. sub_page turns the strip's position into a page number that can be compared.
class LevelPagesTest : public FlowTest {
 protected:
  void open_normal_page() {
    menu().Play();
    menu().CarSelect();
    menu().SetMode();
  }
  void open_impossible_page() {
    menu().Play();
    menu().CarSelect();
    menu().SetImpMode();
  }
  // 0, 1 or 2 for a strip at rest in a sub-page's arrow window, -1 elsewhere.
  static int sub_page(const Object& strip) {
    // Pages are 1280 units apart, so a strip rests near 641, then 641 - 1280 = -639, then -1919.
    // The windows are only a few units wide, so a strip in the middle of a slide gives -1.
    const float x = strip.local_position().x;
    if (x > 640.f && x < 642.f) return 0;
    if (x > -640.f && x < -638.f) return 1;
    if (x > -1920.f && x < -1916.f) return 2;
    return -1;
  }
};

// ---------------------------------------------------------------------------------------------
// The page of the last Normal level: nine a page. Both strips share the target, so the
// Impossible page opens where "Levels" says, whatever "ImpLevels" holds.
TEST_F(LevelPagesTest, StripStartsOnThePageOfTheLastNormalLevel) {
  // The rows take the first and last level of each page: 8 / 9 gives page 0, 9 and 17 give page 1,
  // 18 and 26 give page 2. Left moves on to later pages, so page 0 lacks the right arrow and page
  // 2 the left one.
  const struct {
    int levels;
    int page;
    bool left_arrow;
    bool right_arrow;
  } cases[] = {{0, 0, true, false},  {8, 0, true, false},  {9, 1, true, true},
               {17, 1, true, true},  {18, 2, false, true}, {26, 2, false, true}};
  for (const auto& c : cases) {
    for (bool impossible : {false, true}) {
      SCOPED_TRACE(std::string(impossible ? "Impossible" : "Normal") + " page, Levels " + std::to_string(c.levels));
      fresh_start();
      prefs->set_int("Levels", c.levels);
      // On its own this would mean page 0, so an Impossible strip resting on page 1 or 2 shows
      // that "Levels" chose it.
      prefs->set_int("ImpLevels", 0);
      boot();
      impossible ? open_impossible_page() : open_normal_page();
      settle();
      // One more frame after the strip rests lets the arrows catch up with its final position.
      frames(1);
      const Object& strip = *(impossible ? scene.imp_strip : scene.strip);
      EXPECT_EQ(sub_page(strip), c.page) << "strip at local x " << strip.local_position().x;
      EXPECT_EQ(active(impossible ? scene.imp_left : scene.left), c.left_arrow);
      EXPECT_EQ(active(impossible ? scene.imp_right : scene.right), c.right_arrow);
    }
  }
}

TEST_F(LevelPagesTest, ALastLevelPastThePagesKeepsTheScenesTarget) {
  // Levels 0 to 26 fill the three pages of nine, so 27 is the first value without a page.
  prefs->set_int("Levels", 27);
  boot();
  EXPECT_EQ(menu().NewPos, Vec3(0.f)) << "the scene's value stands";
}

// ---------------------------------------------------------------------------------------------
// Arrows hide while the strip moves and come back once it rests in the next window.
TEST_F(LevelPagesTest, ArrowWindowsDuringAndAfterASlide) {
  boot();
  open_normal_page();
  frames(2);
  ASSERT_EQ(sub_page(*scene.strip), 0);

  // The steps build on each other and walk the pages 0, 1, 2, 1, 0, so each border is crossed in
  // both directions.
  const struct {
    void (CanvasManager::*press)();
    int page;
    bool left_arrow;
    bool right_arrow;
  } steps[] = {{&CanvasManager::Left, 1, true, true},
               {&CanvasManager::Left, 2, false, true},
               {&CanvasManager::Right, 1, true, true},
               {&CanvasManager::Right, 0, true, false}};
  for (const auto& s : steps) {
    SCOPED_TRACE("towards sub-page " + std::to_string(s.page));
    (menu().*(s.press))();
    // The arrows stay up for one frame after a press, so it takes the second frame to see them
    // hidden.
    frames(2);
    EXPECT_EQ(sub_page(*scene.strip), -1);
    EXPECT_FALSE(active(scene.left)) << "during the slide";
    EXPECT_FALSE(active(scene.right)) << "during the slide";
    settle();
    frames(1);
    EXPECT_EQ(sub_page(*scene.strip), s.page);
    EXPECT_EQ(active(scene.left), s.left_arrow);
    EXPECT_EQ(active(scene.right), s.right_arrow);
  }
  // The last press was Right, and the two flags still tell its direction after the strip has come
  // to rest.
  EXPECT_FALSE(menu().LeftLev);
  EXPECT_TRUE(menu().RightLev);
}

TEST_F(LevelPagesTest, ASlideAfterRightClosesATenthOfTheWayEachFrame) {
  boot();
  open_normal_page();
  menu().Left();
  settle();
  menu().Right();
  // Read after the press and before the frame, so the difference is the work of one frame. From
  // page 1 to page 0 the gap is about 1280 units, and one frame leaves about 1152.
  const float before = scene.strip->position().x;
  frames(1);
  const float gap_before = menu().NewPos.x - before;
  const float gap_after = menu().NewPos.x - scene.strip->position().x;
  EXPECT_NEAR(gap_after, 0.9f * gap_before, 0.01f);
}

// The arrows still show in the frame after a press; a second press there must not send the strip
// past the last page, where no arrow would ever show again.
TEST_F(LevelPagesTest, ASecondPressBeforeTheStripMovesIsIgnored) {
  boot();
  open_normal_page();
  frames(1);
  menu().Left();
  frames(1);
  ASSERT_TRUE(active(scene.left)) << "the arrow is still up for one frame";
  menu().Left();
  menu().Right();
  settle();
  frames(1);
  EXPECT_EQ(sub_page(*scene.strip), 1);
  EXPECT_TRUE(active(scene.left));
  EXPECT_TRUE(active(scene.right));
}

// ---------------------------------------------------------------------------------------------
// The bar's percentage and fill against "LevelLocks", and the icons it hides, on 27 levels.
TEST_F(LevelPagesTest, ProgressBarAndLockIconsFollowTheOpenLevelCount) {
  // The first open level counts as no progress, so the share is (count - 1) / 27: 2 gives 3.7,
  // shown as 4%, and 14 gives 48.1, shown as 48%. A count of 40 stops at 100% and 0 stops at 0%,
  // with all 27 icons showing.
  const struct {
    int level_locks;
    const char* percent;
    int icons_showing;
  } cases[] = {{1, "0%", 26}, {2, "4%", 25}, {14, "48%", 13}, {28, "100%", 0}, {40, "100%", 0}, {0, "0%", 27}};
  for (const auto& c : cases) {
    for (bool impossible : {false, true}) {
      SCOPED_TRACE(std::string(impossible ? "ImpLevelLocks " : "LevelLocks ") + std::to_string(c.level_locks));
      fresh_start();
      // Only this mode's key is stored; the other mode starts from an empty value and must still
      // open its first level.
      prefs->set_int(impossible ? "ImpLevelLocks" : "LevelLocks", c.level_locks);
      boot();
      impossible ? open_impossible_page() : open_normal_page();
      frames(1);
      const std::vector<Object*>& locks = impossible ? menu().ImpLocks : menu().Locks;
      const std::vector<Object*>& other = impossible ? menu().Locks : menu().ImpLocks;
      int showing = 0;
      for (std::size_t k = 0; k < locks.size(); ++k) {
        // The icon's own flag is read because the other mode's page is hidden, which would make
        // all its icons look inactive in the hierarchy.
        showing += locks[k]->active_self() ? 1 : 0;
        EXPECT_EQ(locks[k]->active_self(), int(k) >= c.level_locks) << "icon " << k;
      }
      EXPECT_EQ(showing, c.icons_showing);
      EXPECT_EQ(other.size() - 1, std::size_t(std::count_if(other.begin(), other.end(),
                                                             [](Object* o) { return o->active_self(); })))
          << "the other mode keeps one open level";
      Text* text = impossible ? scene.imp_bar_text : scene.bar_text;
      EXPECT_EQ(text->text(), c.percent);
      // The two bars are different types, so one is cast to their shared base to give the
      // conditional a single type.
      const Image* fill = (impossible ? static_cast<LevelProgressBar*>(scene.imp_bar) : scene.bar)->m_Image();
      EXPECT_FLOAT_EQ(fill->fill_amount(), std::clamp(float(c.level_locks - 1) / 27.f, 0.f, 1.f));
    }
  }
}

TEST_F(LevelPagesTest, ABarWithoutIconsLeavesItsLabelAlone) {
  MenuOptions no_levels;
  // No levels also means no lock icons on either page, which leaves the bar with a maximum of 0.
  no_levels.levels = 0;
  boot(no_levels);
  // Set while the page is still hidden, so a bar that writes its label once the page shows would
  // replace this text.
  scene.bar_text->set_text("scene text");
  open_normal_page();
  frames(2);
  EXPECT_EQ(scene.bar->MaxValue, 0.f);
  EXPECT_EQ(scene.bar_text->text(), "scene text");
}

}  // namespace
}  // namespace bl::test
