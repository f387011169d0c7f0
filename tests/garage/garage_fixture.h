// The real game in the garage: booted, in the showroom, and through the Customise button into
// the customisation bar, with handles on the garage's components and the car's render data.
#pragma once
#include "scenarios/game_fixture.h"

#include <string>

#include "garage/cam.h"
#include "garage/flow.h"
#include "garage/shop_lock_system.h"
#include "garage/vantor_customizer_example.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/projector.h"

namespace bl::test {

class Garage : public Game {
 public:
  // Boots into the showroom with car `car` on show.
  void showroom(int car = 0) {
    boot();
    ASSERT_EQ(script("press Canvas/MainPanel/PlayBtn\ncall CanvasManager.OpenClass " + std::to_string(car) +
                     "\nframes 1\n"),
              "");
  }
  // ... and into the customisation bar.
  void enter(int car = 0) {
    showroom(car);
    ASSERT_EQ(script("press Canvas/GaragePanel/CustomizeBtn\nframes 1\n"), "");
  }

  Flow& flow() { return *Flow::instance; }
  Vantor_CustomizerExample& customizer() { return *Vantor_CustomizerExample::Instance(engine()); }
  ShopLockSystem& shop() { return *engine().find_component<ShopLockSystem>(); }

  // Runs lines of script, failing the test on the first line that fails.
  void run(const std::string& lines) { ASSERT_EQ(script(lines), "") << lines; }
  // Taps a button under a garage object: tap(flow().MainButtons, "PaintBtn").
  void tap(const Object* parent, const std::string& child) {
    ASSERT_NE(parent, nullptr);
    run("press " + parent->path() + "/" + child + "\n");
  }
  void call(const std::string& op, const std::string& arg = "") {
    run("call " + op + (arg.empty() ? "" : " " + arg) + "\n");
  }

  static bool open(const Object* o) { return Flow::open(o); }

  Material& body() {
    Object* b = engine().find_with_tag("Body");
    EXPECT_NE(b, nullptr);
    return b->get<MeshRenderer>()->material;
  }
  Projector& neon() {
    Object* n = engine().find_with_tag("Neon");
    EXPECT_NE(n, nullptr);
    return *n->get<Projector>();
  }
  const std::string& slot(int k) { return customizer().textures[std::size_t(k)]; }
  const Color& color(int k) { return customizer().Colors[std::size_t(k)]; }
  int viewpoint() {
    const Cam* cam = Cam::instance;
    for (std::size_t k = 0; cam && k < cam->TargetPos.size(); ++k)
      if (cam->TargetPos[k] == cam->Target) return int(k);
    return -1;
  }
};

}  // namespace bl::test
