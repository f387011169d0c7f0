/*
 * Checks finding objects by tag and by path, and the transforms that parents pass down. A tag
 * lookup sees an object only while it and its parents are active, so hiding a parent, retagging
 * and destroying each change the answer without further calls. The tests compare addresses, not
 * names, because objects under different parents may share a name.
 */
#include "core_fixture.h"

namespace bl::test {
namespace {

using Tags = CoreTest;

TEST_F(Tags, LookupFindsOnlyObjectsActiveInTheHierarchy) {
  Object& panel = engine.create("Panel");
  Object& strip = engine.create("Strip", &panel);
  strip.set_tag("Point");
  EXPECT_EQ(engine.find_with_tag("Point"), &strip);

  panel.set_active(false);
  EXPECT_EQ(engine.find_with_tag("Point"), nullptr) << "hidden through its parent";
  panel.set_active(true);
  EXPECT_EQ(engine.find_with_tag("Point"), &strip);

  strip.set_tag("Other");
  EXPECT_EQ(engine.find_with_tag("Point"), nullptr);
  EXPECT_EQ(engine.find_with_tag("Other"), &strip);
  EXPECT_EQ(engine.find_with_tag(""), nullptr);
}

TEST_F(Tags, TwoStripsOnlyTheShownOneIsFound) {
  Object& normal = engine.create("LevelPanel");
  Object& imp = engine.create("ImpLevelPanel");
  Object& a = engine.create("Strip", &normal);
  Object& b = engine.create("Strip", &imp);
  a.set_tag("Point");
  b.set_tag("Point");
  normal.set_active(false);
  EXPECT_EQ(engine.find_with_tag("Point"), &b);
  imp.set_active(false);
  normal.set_active(true);
  EXPECT_EQ(engine.find_with_tag("Point"), &a);
  // The hidden panel's strip is left out of the full list too, not just passed over by the single
  // lookup.
  EXPECT_EQ(engine.find_all_with_tag("Point").size(), 1u);
}

TEST_F(Tags, DestroyedObjectsLeaveTheIndex) {
  Object& o = engine.create("Car");
  o.set_tag("Player");
  engine.destroy(o);
  // The destroy is carried out at the end of a frame, so one has to run before the lookup.
  frames(1);
  EXPECT_EQ(engine.find_with_tag("Player"), nullptr);
}

TEST_F(Tags, PathsAndTransformsFollowTheHierarchy) {
  Object& root = engine.create("Canvas");
  Object& panel = engine.create("Panel", &root);
  Object& button = engine.create("Button", &panel);
  EXPECT_EQ(engine.find_path("Canvas/Panel/Button"), &button);
  EXPECT_EQ(engine.find_path("Canvas/Nope"), nullptr);
  EXPECT_EQ(button.path(), "Canvas/Panel/Button");

  root.set_local_position({100.f, 0.f, 0.f});
  root.set_local_scale({2.f, 2.f, 2.f});
  panel.set_local_position({10.f, 5.f, 0.f});
  // The parent's scale applies to the child's offset before the parent's position is added: x is
  // 100 + 2 * 10 = 120, y is 0 + 2 * 5 = 10.
  EXPECT_NEAR(panel.position().x, 120.f, 1e-4f);
  EXPECT_NEAR(panel.position().y, 10.f, 1e-4f);
  panel.set_position({0.f, 0.f, 0.f});
  // Setting a world position solves for the local one: (0 - 100) / 2 = -50.
  EXPECT_NEAR(panel.local_position().x, -50.f, 1e-4f);

  // A positive turn about up moves forward toward right.
  Object& car = engine.create("Car");
  car.set_rotation(angle_axis(90.f, kUp));
  EXPECT_NEAR(car.forward().x, 1.f, 1e-5f);
}

// The index keeps activation order: the first tagged object shown is the one found, and one
// hidden and shown again goes to the back.
TEST_F(Tags, LookupReturnsTheEarliestActivatedObject) {
  Object& parent = engine.create("Parent");
  // Hidden while the tags are set, so both objects become active in one cascade when the parent is
  // shown, First ahead of Second.
  parent.set_active(false);
  Object& first = engine.create("First", &parent);
  Object& second = engine.create("Second", &parent);
  first.set_tag("Player");
  second.set_tag("Player");
  parent.set_active(true);
  EXPECT_EQ(engine.find_with_tag("Player"), &first);
  ASSERT_EQ(engine.find_all_with_tag("Player").size(), 2u);
  EXPECT_EQ(engine.find_all_with_tag("Player")[1], &second);

  first.set_active(false);
  first.set_active(true);
  EXPECT_EQ(engine.find_with_tag("Player"), &second);
}

}  // namespace
}  // namespace bl::test
