#include "platform/render/shadow_cache.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

namespace bl {
namespace {

using Caster = ShadowCache::Caster;

const int kWall = 1, kCar = 2, kCone = 3;  // stand-ins for renderers
const int kBody = 10, kBodyFar = 11;       // and for meshes

glm::mat4 at(float x) { return glm::translate(glm::mat4(1.f), glm::vec3(x, 0.f, 0.f)); }
Caster caster(const int& who, const int& mesh, float x) { return {&who, &mesh, at(x)}; }

// The indices of a plan's list as the casters' names, for readable failures.
std::vector<const void*> who(const std::vector<Caster>& casters, const std::vector<int>& list) {
  std::vector<const void*> out;
  for (int k : list) out.push_back(casters[std::size_t(k)].who);
  return out;
}

TEST(ShadowCache, WhatStandsStillIsKeptAndOnlyWhatMovesIsDrawnEachFrame) {
  ShadowCache cache;
  const glm::mat4 box = at(0.f);
  // First frame: nothing has been seen standing, so the kept map is empty and all is drawn.
  std::vector<Caster> frame = {caster(kWall, kBody, 0.f), caster(kCar, kBody, 5.f)};
  const ShadowCache::Plan* p = &cache.plan(frame, box);
  EXPECT_TRUE(p->redraw);
  EXPECT_TRUE(p->kept.empty());
  EXPECT_EQ(p->moving.size(), 2u);
  // Second frame, the car drives on: the wall stood still and is kept from now on.
  frame[1].model = at(5.1f);
  p = &cache.plan(frame, box);
  EXPECT_TRUE(p->redraw);
  EXPECT_EQ(who(frame, p->kept), std::vector<const void*>{&kWall});
  EXPECT_EQ(who(frame, p->moving), std::vector<const void*>{&kCar});
  // Then, while it drives, the kept map is used as it is and only the car is drawn.
  for (float x : {5.2f, 5.3f, 5.4f}) {
    frame[1].model = at(x);
    p = &cache.plan(frame, box);
    EXPECT_FALSE(p->redraw) << x;
    EXPECT_EQ(who(frame, p->moving), std::vector<const void*>{&kCar}) << x;
  }
  EXPECT_EQ(cache.kept_count(), 1);
  // The car stops: one frame later it is kept too, and nothing is drawn but the copy.
  p = &cache.plan(frame, box);
  EXPECT_TRUE(p->redraw);
  EXPECT_EQ(p->kept.size(), 2u);
  p = &cache.plan(frame, box);
  EXPECT_FALSE(p->redraw);
  EXPECT_TRUE(p->moving.empty());
}

// Each change that leaves the kept map out of date draws it anew, without what moved.
TEST(ShadowCache, TheKeptMapIsDrawnAnewWhenItWouldBeWrong) {
  struct Case {
    const char* what;
    std::vector<Caster> next;
    glm::mat4 box;
    std::vector<const void*> kept_after;
  };
  const std::vector<Caster> still = {caster(kWall, kBody, 0.f), caster(kCone, kBody, 3.f)};
  const Case cases[] = {
      {"a kept caster moves", {caster(kWall, kBody, 0.f), caster(kCone, kBody, 3.5f)}, at(0.f), {&kWall}},
      {"a kept caster goes", {caster(kWall, kBody, 0.f)}, at(0.f), {&kWall}},
      {"a kept caster is drawn with its stand-in", {caster(kWall, kBody, 0.f), caster(kCone, kBodyFar, 3.f)}, at(0.f),
       {&kWall}},
      {"the sun's square moves", still, at(1.4f), {&kWall, &kCone}},
  };
  for (const Case& c : cases) {
    ShadowCache cache;
    cache.plan(still, at(0.f));
    cache.plan(still, at(0.f));
    ASSERT_FALSE(cache.plan(still, at(0.f)).redraw) << c.what;
    const ShadowCache::Plan& p = cache.plan(c.next, c.box);
    EXPECT_TRUE(p.redraw) << c.what;
    EXPECT_EQ(who(c.next, p.kept), c.kept_after) << c.what;
  }
}

TEST(ShadowCache, AFreshCasterIsDrawnAsMovingUntilItHasStoodAFrame) {
  ShadowCache cache;
  std::vector<Caster> frame = {caster(kWall, kBody, 0.f)};
  cache.plan(frame, at(0.f));
  cache.plan(frame, at(0.f));
  frame.push_back(caster(kCone, kBody, 2.f));  // a cone comes into the sun's square
  const ShadowCache::Plan& p = cache.plan(frame, at(0.f));
  EXPECT_FALSE(p.redraw);
  EXPECT_EQ(who(frame, p.moving), std::vector<const void*>{&kCone});
  EXPECT_TRUE(cache.plan(frame, at(0.f)).redraw);
  EXPECT_EQ(cache.kept_count(), 2);
  cache.forget();
  EXPECT_TRUE(cache.plan(frame, at(0.f)).redraw);
}

}  // namespace
}  // namespace bl
