// The garage panel tree on the real scene, walked with taps: the Customise button's entry state,
// Back's fourteen cases, the decal opening's timing and its Ok, the decal button's memory check.
#include "garage_fixture.h"

#include <functional>
#include <vector>

#include "platform/vehicle/vantor_dashboard_display.h"

namespace bl::test {
namespace {

using Panel = Object* Flow::*;

// Customise swaps the showroom panel and its back button for the customisation bar, moves the
// camera from viewpoint 1 to 2 and turns the display on. Back at the top of the tree must undo all
// of these together, or the second entry at the end would start from a mixed state.
TEST(GarageFlow, CustomiseLeavesTheStateThatBackUndoes) {
  Garage g;
  g.enter();
  Flow& f = g.flow();
  EXPECT_TRUE(Garage::open(f.MainButtons));
  EXPECT_FALSE(Garage::open(f.garagePanel));
  EXPECT_FALSE(Garage::open(f.MainBackBtn));
  EXPECT_EQ(g.viewpoint(), 2);
  ASSERT_NE(f.CustomizePanel, nullptr);
  EXPECT_EQ(f.CustomizePanel->display_type, Vantor_DashboardDisplay::DisplayType::Customization);
  EXPECT_EQ(f.back_case(), 10);

  g.tap(f.MainButtons->parent(), "GarageBackBtn");
  g.frames(1);
  EXPECT_TRUE(Garage::open(f.garagePanel));
  EXPECT_TRUE(Garage::open(f.MainBackBtn));
  EXPECT_EQ(g.viewpoint(), 1);
  EXPECT_EQ(f.CustomizePanel->display_type, Vantor_DashboardDisplay::DisplayType::Off);
  // active_self() reads the object's own switch, while Garage::open() also needs the objects above
  // it to be on. The two therefore differ here, and MainButtons appears again as soon as its
  // display is turned on.
  EXPECT_TRUE(f.MainButtons->active_self()) << "case 10 leaves MainButtons itself open";
  EXPECT_FALSE(Garage::open(f.MainButtons)) << "but the display that holds it is off";

  // And in again, as often as the player likes.
  g.run("press Canvas/GaragePanel/CustomizeBtn\nframes 1\n");
  EXPECT_TRUE(Garage::open(f.MainButtons));
  EXPECT_EQ(g.viewpoint(), 2);
}

// ---------------------------------------------------------------------------------------------
// Back's cases: what opens the case (taps from the customisation bar), then what Back leaves.
struct BackCase {
  // The case back_case() must report once the taps are done.
  int number;
  std::vector<std::pair<Panel, const char*>> taps;  // a button under a Flow object
  // Needed where a panel opens after a delay. The decal row waits 1.7 s, by which time the panel
  // is open and the cover has gone.
  float wait_seconds;
  std::vector<Panel> open_after;
  std::vector<Panel> closed_after;
  int viewpoint_after;
};

// Cases 1 to 3 return to the wheel buttons at viewpoint 3, cases 5 to 8 to the colour buttons at
// viewpoint 4, and cases 4, 9, 11 and 13 to the main bar at viewpoint 2. Case 10 leaves for the
// showroom. Case 12 is the exception: it closes nothing and puts the OkPanel question over the
// open decal panel.
const BackCase kBackCases[] = {
    {1, {{&Flow::MainButtons, "WheelsBtn"}, {&Flow::WheelButtons, "SuspensionBtn"}}, 0.f,
     {&Flow::WheelButtons}, {&Flow::MainWheelPanel, &Flow::SuspensionPanel}, 3},
    {2, {{&Flow::MainButtons, "WheelsBtn"}, {&Flow::WheelButtons, "CamberBtn"}}, 0.f,
     {&Flow::WheelButtons}, {&Flow::MainWheelPanel, &Flow::ChamberPanel}, 3},
    {3, {{&Flow::MainButtons, "WheelsBtn"}, {&Flow::WheelButtons, "RimsBtn"}}, 0.f,
     {&Flow::WheelButtons}, {&Flow::WheelBuyBtn, &Flow::MainWheelPanel, &Flow::AlloyRimsPanel}, 3},
    {4, {{&Flow::MainButtons, "WheelsBtn"}}, 0.f, {&Flow::MainButtons}, {&Flow::WheelButtons}, 2},
    {5, {{&Flow::MainButtons, "PaintBtn"}, {&Flow::ColorButtons, "BasicBtn"}}, 0.f,
     {&Flow::ColorButtons}, {&Flow::MainColorPanel, &Flow::BasicColorPanel}, 4},
    {6, {{&Flow::MainButtons, "PaintBtn"}, {&Flow::ColorButtons, "CandyBtn"}}, 0.f,
     {&Flow::ColorButtons}, {&Flow::MainColorPanel, &Flow::CandyColorPanel}, 4},
    {7, {{&Flow::MainButtons, "PaintBtn"}, {&Flow::ColorButtons, "ArmyBtn"}}, 0.f,
     {&Flow::ColorButtons}, {&Flow::MainColorPanel, &Flow::ArmyColorPanel}, 4},
    {8, {{&Flow::MainButtons, "PaintBtn"}, {&Flow::ColorButtons, "SpecialBtn"}}, 0.f,
     {&Flow::ColorButtons}, {&Flow::MainColorPanel, &Flow::SpecialColorPanel}, 4},
    {9, {{&Flow::MainButtons, "PaintBtn"}}, 0.f, {&Flow::MainButtons}, {&Flow::ColorButtons}, 2},
    {10, {}, 0.f, {&Flow::garagePanel, &Flow::MainBackBtn}, {&Flow::MainButtons}, 1},
    {11, {{&Flow::MainButtons, "DecalsBtn"}}, 0.f, {&Flow::MainButtons}, {&Flow::DecalsButtons}, 2},
    {12, {{&Flow::MainButtons, "DecalsBtn"}, {&Flow::DecalsButtons, "BasicBtn"}}, 1.7f,
     {&Flow::OkPanel, &Flow::BasicDecalPanel, &Flow::MainDecalPanel, &Flow::DecalsPanel}, {&Flow::CanvasCam}, 4},
    {13, {{&Flow::MainButtons, "NeonBtn"}}, 0.f, {&Flow::MainButtons}, {&Flow::NeonColorPanel}, 2},
};

TEST(GarageFlow, BackTakesOneStepUpFromEachPlaceInTheTree) {
  for (const BackCase& k : kBackCases) {
    SCOPED_TRACE("case " + std::to_string(k.number));
    // A new garage for each row keeps the panels and camera left by one case from deciding the
    // next.
    Garage g;
    g.enter();
    Flow& f = g.flow();
    // The table holds member pointers and not objects, so its rows can be bound here to the Flow
    // of this pass's garage.
    for (const auto& [parent, button] : k.taps) g.tap(f.*parent, button);
    if (k.wait_seconds > 0.f) g.seconds(k.wait_seconds);
    g.frames(1);
    // A wrong place in the tree ends the test here, since the expectations below would then
    // describe a different case.
    ASSERT_EQ(f.back_case(), k.number);
    // Set by hand because most rows never touch a neon swatch, and without it the check after Back
    // would pass on a flag that was already false.
    g.customizer().NeonLight = true;

    g.tap(f.MainButtons->parent(), "GarageBackBtn");
    EXPECT_FALSE(g.customizer().NeonLight) << "every Back puts the neon preview out";
    g.frames(1);
    for (Panel p : k.open_after) EXPECT_TRUE(Garage::open(f.*p)) << (f.*p)->name() << " should be open";
    for (Panel p : k.closed_after) EXPECT_FALSE(Garage::open(f.*p)) << (f.*p)->name() << " should be closed";
    EXPECT_EQ(g.viewpoint(), k.viewpoint_after);
  }
}

// Case 14: nothing of the tree is open (the showroom): Back changes nothing but the neon preview.
TEST(GarageFlow, BackWithNothingOpenOnlyPutsTheNeonOut) {
  Garage g;
  g.showroom();
  ASSERT_EQ(g.flow().back_case(), 14);
  g.customizer().NeonLight = true;
  // Back is called directly because its button sits beside MainButtons on the customisation
  // display, which is off in the showroom.
  g.call("Flow.Back");
  g.frames(1);
  EXPECT_FALSE(g.customizer().NeonLight);
  EXPECT_TRUE(g.active("Canvas/GaragePanel"));
  EXPECT_TRUE(g.active("Canvas/BackBtn"));
  EXPECT_EQ(g.viewpoint(), 1);
}

// ---------------------------------------------------------------------------------------------
TEST(GarageFlow, ADecalPanelOpensBehindTheCoverAndOkClosesIt) {
  Garage g;
  g.enter();
  Flow& f = g.flow();
  g.tap(f.MainButtons, "DecalsBtn");
  EXPECT_EQ(g.viewpoint(), 4);
  g.tap(f.DecalsButtons, "FlagsBtn");
  EXPECT_TRUE(Garage::open(f.Transission)) << "the cover comes at once";
  g.seconds(0.55f);
  EXPECT_FALSE(Garage::open(f.FlagsDecalPanel));
  g.seconds(0.1f);  // 0.65 s after the press
  EXPECT_TRUE(Garage::open(f.FlagsDecalPanel));
  EXPECT_TRUE(Garage::open(f.MainDecalPanel));
  EXPECT_TRUE(Garage::open(f.DecalsPanel));
  EXPECT_FALSE(Garage::open(f.CanvasCam));
  EXPECT_FALSE(Garage::open(f.DecalsButtons));
  EXPECT_TRUE(Garage::open(f.Transission));
  g.seconds(0.9f);  // 1.55 s
  EXPECT_TRUE(Garage::open(f.Transission));
  g.seconds(0.1f);  // 1.65 s
  EXPECT_FALSE(Garage::open(f.Transission));

  // Back asks first; the panel's Done button (Ok) closes it.
  g.tap(f.MainButtons->parent(), "GarageBackBtn");
  EXPECT_TRUE(Garage::open(f.OkPanel));
  EXPECT_TRUE(Garage::open(f.FlagsDecalPanel));
  g.tap(f.OkPanel, "YesBtn");
  EXPECT_FALSE(Garage::open(f.OkPanel));
  EXPECT_FALSE(Garage::open(f.FlagsDecalPanel));
  EXPECT_FALSE(Garage::open(f.MainDecalPanel));
  EXPECT_FALSE(Garage::open(f.DecalsPanel));
  EXPECT_TRUE(Garage::open(f.CanvasCam));
  EXPECT_TRUE(Garage::open(f.DecalsButtons));
  // A repeated Ok must leave the decal buttons open and not step further up the tree.
  g.call("Flow.Ok");  // nothing left to close
  EXPECT_TRUE(Garage::open(f.DecalsButtons));
}

// The decal button reads the device's memory through the app services.
class SmallDevice final : public AppServices {
 public:
  std::filesystem::path data_folder() const override { return "/tmp"; }
  void open_url(std::string_view) override {}
  void quit() override {}
  bool quit_requested() const override { return false; }
  int device_memory_mb() const override { return memory_mb; }
  int screen_width() const override { return 1280; }
  int screen_height() const override { return 720; }
  int memory_mb = 20;
};

// The limit is strict: 16 and 20 MB leave the main bar in place, and 21 MB opens the decal
// buttons.
TEST(GarageFlow, TheDecalButtonNeedsMoreThanTwentyMegabytes) {
  for (const int mb : {16, 20, 21}) {
    SCOPED_TRACE(std::to_string(mb) + " MB");
    SmallDevice device;
    device.memory_mb = mb;
    // The device is declared before the engine and so is destroyed after it, which keeps the
    // services there for as long as the engine can ask for them.
    Engine engine(device);
    Object *main = nullptr, *decals = nullptr;
    // The scene holds just a Flow and the two panels the button swaps. The decal buttons start
    // switched off, so finding them on can only come from the press.
    engine.build_scene([&](Engine& e) {
      Object& root = e.create("Garage");
      Flow& flow = root.add<Flow>();
      main = &e.create("MainButtons", &root);
      decals = &e.create("DecalsButtons", &root);
      decals->set_active(false);
      flow.MainButtons = main;
      flow.DecalsButtons = decals;
    });
    engine.step_frame(1.f / 60.f);
    // The instance is looked up in every pass because each pass builds its own engine and its own
    // Flow.
    Flow::instance->DecalsButton();
    // Both panels are checked so that a refused press cannot close the main bar and leave the
    // player with nothing open.
    EXPECT_EQ(decals->active_self(), mb > 20);
    EXPECT_EQ(main->active_self(), mb <= 20);
  }
}

}  // namespace
}  // namespace bl::test
