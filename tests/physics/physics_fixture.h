// A small physics world for tests: an engine with a PhysicsWorld (at the engine's own fixed step,
// as the game runs it, with frames at 60 per second), helpers that build bodies the
// way a scene does (fields set before the callbacks run), and a component that writes down every
// trigger and collision callback it receives.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"

namespace bl::test {

class ContactLog final : public Component {
  BL_COMPONENT(ContactLog)
 public:
  std::vector<std::string> lines;  // "enter Ground", "exit Box", "hit Ground"
  std::vector<Collision> hits;
  void on_trigger_enter(Object& other) override { lines.push_back("enter " + other.name()); }
  void on_trigger_exit(Object& other) override { lines.push_back("exit " + other.name()); }
  void on_collision_enter(const Collision& c) override {
    lines.push_back("hit " + c.other->name());
    hits.push_back(c);
  }
  std::string joined() const {
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : ", ") + l;
    return out;
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : services("/tmp"), engine(services), physics(engine) {
    log_set_quiet(true);
  }
  ~PhysicsTest() override { log_set_quiet(false); }

  void frames(int n) {
    for (int k = 0; k < n; ++k) engine.step_frame(1.f / 60.f);
  }
  void seconds(float s) { frames(int(s * 60.f + 0.5f)); }

  // A static slab whose top face is y = 0.
  Object& ground() {
    Object* g = nullptr;
    engine.build_scene([&](Engine& e) {
      g = &e.create("Ground");
      g->set_position({0.f, -0.5f, 0.f});
      g->add<BoxCollider>().size = {200.f, 1.f, 200.f};
      g->add<ContactLog>();
    });
    return *g;
  }

  Object& box(const std::string& name, Vec3 position, Vec3 size, BodyType type = BodyType::Dynamic,
              bool trigger = false) {
    Object* o = nullptr;
    engine.build_scene([&](Engine& e) {
      o = &e.create(name);
      o->set_position(position);
      if (type != BodyType::Static) {
        auto& rb = o->add<RigidBody>();
        rb.body_type = type;
      }
      auto& c = o->add<BoxCollider>();
      c.size = size;
      c.is_trigger = trigger;
      o->add<ContactLog>();
    });
    return *o;
  }

  Object& ball(const std::string& name, Vec3 position, float radius, bool gravity = true) {
    Object* o = nullptr;
    engine.build_scene([&](Engine& e) {
      o = &e.create(name);
      o->set_position(position);
      auto& rb = o->add<RigidBody>();
      rb.use_gravity = gravity;
      o->add<SphereCollider>().radius = radius;
      o->add<ContactLog>();
    });
    return *o;
  }

  static ContactLog& log_of(Object& o) { return *o.get<ContactLog>(); }
  static RigidBody& body_of(Object& o) { return *o.get<RigidBody>(); }

  HeadlessServices services;
  Engine engine;
  PhysicsWorld physics;
};

}  // namespace bl::test
