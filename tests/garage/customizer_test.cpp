// The car's look on the real scene: previews, the select operations, the per-frame restore that
// brings the saved look back once a panel closes, and stored indices that lie outside their arrays.
#include "garage_fixture.h"

#include "platform/ui/slider.h"
#include "platform/vehicle/vantor_car_controller_v3.h"
#include "platform/vehicle/vehicle_builder.h"
#include "scenes/garage_textures.h"

namespace bl::test {
namespace {

// Nothing is written to the store, so the body colour and texture seen here come from the scene
// and from car 2's own content. Car 2 is used rather than car 0 so that an index stuck at 0 would
// show up.
TEST(Customizer, AnEmptyStoreKeepsTheSceneLookWithTheNeonOff) {
  Garage g;
  g.showroom(2);
  g.frames(2);
  EXPECT_EQ(g.body().color, game_content().cars[2].body_color);
  EXPECT_EQ(g.body().main_texture, default_texture_name(2));
  EXPECT_FALSE(g.neon().enabled());
  EXPECT_EQ(g.slot(0), default_texture_name(2)) << "slot 0 is the car on show's default texture";

  g.run("call CanvasManager.Next\nframes 1\n");
  EXPECT_EQ(g.slot(0), default_texture_name(3)) << "and follows the car on show";
}

// Candy's Card5 previews slot 5 on white paint, then Back and one frame let the per-frame restore
// run. Only the saved channel is put back: with colour 3 saved the body ends as colour 3 still
// wearing slot 5, with texture 7 saved it ends as slot 7 on white, and with nothing saved the
// preview stays as it was.
TEST(Customizer, ClosingATexturePanelPutsBackTheSavedChannel) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, int>> saved;
    bool expect_saved_colour;       // colour 3 comes back, the previewed texture stays
    bool expect_saved_texture;      // texture 7 comes back
  };
  const Case cases[] = {
      {"saved plain colour", {{"Car0BodyCol", 1}, {"Car0BodyColor", 3}}, true, false},
      {"saved texture", {{"Car0Body", 1}, {"Car0BodyTexture", 7}}, false, true},
      {"nothing saved", {}, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Each case gets its own game, so keys saved by one case cannot reach the next. The keys go in
    // before enter() boots it.
    Garage g;
    for (const auto& [key, v] : k.saved) g.prefs().set_int(key, v);
    g.enter();
    g.tap(g.flow().MainButtons, "PaintBtn");
    g.tap(g.flow().ColorButtons, "CandyBtn");
    g.tap(g.flow().CandyColorPanel, "Card5");
    g.frames(3);
    EXPECT_EQ(g.body().main_texture, g.slot(5)) << "the preview holds while its panel is open";
    EXPECT_EQ(g.body().color, kWhite);

    // The Back button hangs beside MainButtons under their common parent, not inside the open
    // panel, hence the parent() path used throughout these tests.
    g.tap(g.flow().MainButtons->parent(), "GarageBackBtn");
    g.frames(1);
    EXPECT_EQ(g.body().color, k.expect_saved_colour ? g.color(3) : kWhite);
    EXPECT_EQ(g.body().main_texture, k.expect_saved_texture ? g.slot(7) : g.slot(5));
  }
}

// Two steps restore the look. Back itself paints the colour, which is why colour 0 is checked
// before any frames are asked for; the saved texture 9 is checked only after the next frame. That
// frame must not undo the colour, so both are checked at the end.
TEST(Customizer, BackFromTheBasicPanelPaintsTheSavedColourOverTheSavedTexture) {
  Garage g;
  g.prefs().set_int("Car0Body", 1);
  g.prefs().set_int("Car0BodyTexture", 9);
  g.enter();
  g.tap(g.flow().MainButtons, "PaintBtn");
  g.tap(g.flow().ColorButtons, "BasicBtn");
  g.tap(g.flow().BasicColorPanel, "Swatch6");
  EXPECT_EQ(g.body().color, g.color(6));
  EXPECT_EQ(g.body().main_texture, g.slot(0)) << "a paint preview shows on the car's default texture";
  g.tap(g.flow().MainButtons->parent(), "GarageBackBtn");
  EXPECT_EQ(g.body().color, g.color(0)) << "no saved colour reads as colour 0";
  g.frames(1);
  EXPECT_EQ(g.body().main_texture, g.slot(9));
  EXPECT_EQ(g.body().color, g.color(0));
}

// The same SelectTexture call writes different keys depending on the panel that is open. Under
// Basic, colour 3 is stored with BodyCol 1, and Body and BodyTexture go to 0; under Army, slot 7
// is stored with Body 1, and BodyCol goes to 0.
TEST(Customizer, SelectTextureSavesAPlainColourOrATextureByTheOpenPanel) {
  struct Case {
    const char* category;  // the ColorButtons button
    const char* preview;   // the operation and argument
    int arg;
    std::vector<std::pair<const char*, int>> written;
    int decal_after;
  };
  const Case cases[] = {
      {"BasicBtn", "SetColor", 3, {{"Car1Body", 0}, {"Car1BodyCol", 1}, {"Car1BodyColor", 3}, {"Car1BodyTexture", 0}}, 1},
      {"ArmyBtn", "SetTexture", 7, {{"Car1Body", 1}, {"Car1BodyCol", 0}, {"Car1BodyTexture", 7}}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.category);
    Garage g;
    g.prefs().set_int("Car1", 1);
    // Decal starts at 1 so the cases can be told apart: saving a plain colour leaves it at 1,
    // while saving a texture clears it to 0.
    g.prefs().set_int("Decal", 1);
    g.enter(1);
    g.tap(g.flow().MainButtons, "PaintBtn");
    g.tap(g.flow().ColorButtons, k.category);
    g.call(std::string("Vantor_CustomizerExample.") + k.preview, std::to_string(k.arg));
    g.call("Vantor_CustomizerExample.SelectTexture");
    // The fallback of -1 keeps a key that was never written distinct from one stored as 0, which
    // several of these expectations need.
    for (const auto& [key, v] : k.written) EXPECT_EQ(g.prefs().get_int(key, -1), v) << key;
    EXPECT_EQ(g.prefs().get_int("Decal", -1), k.decal_after);
    EXPECT_FALSE(g.prefs().has("Car0Body")) << "only the car on show";
  }
}

// A decal chosen over a saved paint: the car wears both until the scene is built again, and
// after it too (a restart used to bring the decal back on the scene's own body colour).
TEST(Customizer, ADecalOverThePaintLooksTheSameAfterAReload) {
  Garage g;
  g.enter();
  g.tap(g.flow().MainButtons, "PaintBtn");
  g.tap(g.flow().ColorButtons, "BasicBtn");
  g.tap(g.flow().BasicColorPanel, "Swatch1");
  g.call("Vantor_CustomizerExample.SelectTexture");
  // Two Backs are needed: the first leaves the Basic panel for the colour buttons, the second
  // returns to the main buttons, where DecalsBtn is.
  g.tap(g.flow().MainButtons->parent(), "GarageBackBtn");
  g.tap(g.flow().MainButtons->parent(), "GarageBackBtn");
  g.tap(g.flow().MainButtons, "DecalsBtn");
  g.tap(g.flow().DecalsButtons, "SpecialBtn");
  // The decal panel does not have to be open as soon as its button is pressed, so time passes and
  // the assertion confirms it before a card is tapped.
  g.seconds(3);
  ASSERT_TRUE(g.open(g.flow().SpecialDecalPanel));
  g.tap(g.flow().SpecialDecalPanel, "Card28");
  g.frames(2);
  g.call("Vantor_CustomizerExample.SelectTexture");
  g.frames(3);
  // Both values are copied, because body() hands out a reference into the scene and reload()
  // builds that scene again. The assertions below pin them to colour 1 and slot 28, so the
  // comparison after the reload cannot pass on two equally wrong looks.
  const Color painted = g.body().color;
  const std::string decal = g.body().main_texture;
  ASSERT_EQ(painted, g.color(1));
  ASSERT_EQ(decal, g.slot(28));
  EXPECT_EQ(g.prefs().get_int("Car0Body", -1), 1);
  EXPECT_EQ(g.prefs().get_int("Car0BodyTexture", -1), 28);

  g.reload();
  // The saved colour is painted by a task that starts with the scene and finishes a little later,
  // so the look is compared after half a second and not at once.
  g.seconds(0.5f);
  EXPECT_EQ(g.body().color, painted);
  EXPECT_EQ(g.body().main_texture, decal);
}

// With Decal 0, SetColor swaps the previewed slot 14 for the default texture in slot 0; with Decal
// 1 it changes the colour and leaves slot 14 on the body. No frames are asked for between the
// calls and the checks, so the operations themselves are what is tested.
TEST(Customizer, SetColorKeepsThePictureWhileItIsTheDecal) {
  for (const int decal : {0, 1}) {
    SCOPED_TRACE("Decal " + std::to_string(decal));
    Garage g;
    g.prefs().set_int("Decal", decal);
    g.enter();
    g.call("Vantor_CustomizerExample.SetTexture", "14");
    g.call("Vantor_CustomizerExample.SetColor", "2");
    EXPECT_EQ(g.body().color, g.color(2));
    EXPECT_EQ(g.body().main_texture, decal ? g.slot(14) : g.slot(0));
  }
}

// The player's picture worn as the decal over a saved body texture: the per-frame restore
// stands aside, so the picture stays on the body frame after frame.
TEST(Customizer, ThePictureAsTheDecalStaysOverASavedTexture) {
  Garage g;
  g.prefs().set_int("Car0Body", 1);
  g.prefs().set_int("Car0BodyTexture", 7);
  g.prefs().set_int("Decal", 1);
  g.enter();
  g.tap(g.flow().MainButtons, "PaintBtn");
  g.tap(g.flow().ColorButtons, "BasicBtn");
  g.tap(g.flow().MainButtons->parent(), "GarageBackBtn");
  ASSERT_EQ(g.body().main_texture, g.slot(Vantor_CustomizerExample::kPictureSlot)) << "Back put the picture on";
  // The restore gets 120 chances to put slot 7 back, so a picture that survived only the first
  // frame would be caught.
  g.frames(120);
  EXPECT_EQ(g.body().main_texture, g.slot(Vantor_CustomizerExample::kPictureSlot));

  // Without the decal, the same saved texture comes back at the next frame.
  g.prefs().set_int("Decal", 0);
  g.frames(1);
  EXPECT_EQ(g.body().main_texture, g.slot(7));
}

TEST(Customizer, SavedNeonFadesInAndColourZeroNeverSwitchesIt) {
  Garage g;
  // The showroom comes up before the neon keys are written, so the single frame that follows is
  // the first one of the fade.
  g.showroom();
  g.prefs().set_int("Car0Neon", 1);
  g.prefs().set_int("Car0NeonColor", 4);
  g.frames(1);
  EXPECT_TRUE(g.neon().enabled());
  const Color target = g.color(4);
  const Color first = g.neon().material.color;
  EXPECT_NEAR(first.r, 0.1f * target.r, 1e-4f) << "a tenth of the way from nothing in the first frame";
  // A fade that closes a tenth of the remaining gap per frame leaves 0.9^81 of it after 81 frames,
  // about 0.0002, which is inside the 1e-3 tolerance.
  g.frames(80);
  EXPECT_NEAR(g.neon().material.color.g, target.g, 1e-3f);
  EXPECT_NEAR(g.neon().material.color.a, 1.f, 1e-3f);

  // Colour 0: the fade goes on, the on/off state is left as it is, either way.
  g.prefs().set_int("Car0NeonColor", 0);
  // The order matters for the last check: the loop ends with the neon switched off, so the fade
  // towards colour 0 is shown to go on while nothing is lit.
  for (const bool lit : {true, false}) {
    g.neon().set_enabled(lit);
    g.frames(3);
    EXPECT_EQ(g.neon().enabled(), lit);
  }
  g.frames(80);
  EXPECT_NEAR(g.neon().material.color.r, g.color(0).r, 1e-3f);
}

// While the panel is open the saved neon, colour 4, is ignored and only a tapped swatch lights the
// projector. After Back the saved colour takes over again, by fading rather than by a jump, hence
// the 80 frames before each colour check.
TEST(Customizer, TheNeonPanelShowsOnlyTheLitPreviewAndClosingItBringsTheSavedNeonBack) {
  Garage g;
  g.prefs().set_int("Car0Neon", 1);
  g.prefs().set_int("Car0NeonColor", 4);
  g.enter();
  g.frames(1);
  ASSERT_TRUE(g.neon().enabled());
  g.tap(g.flow().MainButtons, "NeonBtn");
  g.frames(2);
  EXPECT_FALSE(g.neon().enabled()) << "no colour tapped since the last Back: off, whatever is saved";

  g.tap(g.flow().NeonColorPanel, "Swatch7");
  EXPECT_TRUE(g.neon().enabled());
  g.frames(80);
  EXPECT_NEAR(g.neon().material.color.b, g.color(7).b, 1e-3f);
  EXPECT_EQ(g.customizer().NeonColorIndex, 7);

  g.tap(g.flow().MainButtons->parent(), "GarageBackBtn");
  g.frames(80);
  EXPECT_TRUE(g.neon().enabled());
  EXPECT_NEAR(g.neon().material.color.b, g.color(4).b, 1e-3f) << "the saved neon fades back";
  EXPECT_FALSE(g.prefs().has("Car0NeonCol7")) << "a preview buys nothing";

  g.tap(g.flow().MainButtons, "NeonBtn");
  g.tap(g.flow().NeonColorPanel, "Swatch7");
  // SelectNeon takes no argument: the 7 it saves is the index left by the swatch tapped just
  // before.
  g.call("Vantor_CustomizerExample.SelectNeon");
  EXPECT_EQ(g.prefs().get_int("Car0Neon", 0), 1);
  EXPECT_EQ(g.prefs().get_int("Car0NeonColor", 0), 7);
}

TEST(Customizer, TheStartTaskLoadsTheNeonIndexAndPaintsTheSavedColour) {
  Garage g;
  g.prefs().set_int("Car0NeonColor", 5);
  g.prefs().set_int("Car0BodyCol", 1);
  g.prefs().set_int("Car0BodyColor", 8);
  // Stopping at the scene's load, not going on to the showroom, lets the test look before the task
  // has done its work: the index is still 0 after one frame and is 5 after a further 0.12 seconds.
  g.until_main_loads();
  g.frames(1);
  EXPECT_EQ(g.customizer().NeonColorIndex, 0);
  g.seconds(0.12f);
  EXPECT_EQ(g.customizer().NeonColorIndex, 5);
  EXPECT_EQ(g.body().color, g.color(8));
}

// Stored and previewed indices outside their arrays are never used: the step is skipped.
TEST(Customizer, IndicesOutsideTheirArraysSkipTheStep) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, int>> saved;
    const char* preview;  // an operation with its argument, or empty
  };
  const Case cases[] = {
      {"saved texture slot past the end", {{"Car0Body", 1}, {"Car0BodyTexture", 999}}, ""},
      {"negative saved colour", {{"Car0BodyCol", 1}, {"Car0BodyColor", -4}}, ""},
      {"saved neon colour past the end", {{"Car0Neon", 1}, {"Car0NeonColor", 77}}, ""},
      {"saved rim past the end", {{"Car0Rim", 40}}, ""},
      {"colour preview past the end", {}, "SetColor 16"},
      {"texture preview below 0", {}, "SetTexture -1"},
      {"neon preview past the end", {}, "NeonColor 99"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Garage g;
    for (const auto& [key, v] : k.saved) g.prefs().set_int(key, v);
    g.showroom();
    // This is a copy, taken after the showroom has already run frames with the bad saved values,
    // so it also shows that further frames do not drift from that look.
    const Material before = g.body();
    // run() fails the test if the script reports an error, so an index outside its array must be
    // ignored quietly and not rejected as a failed call.
    if (*k.preview) g.run(std::string("call Vantor_CustomizerExample.") + k.preview + "\n");
    g.frames(3);
    EXPECT_EQ(g.body(), before);
    EXPECT_FALSE(g.neon().enabled());
  }
}

// ---------------------------------------------------------------------------------------------
// With a player car: rims and the wheel settings.
class GarageWithCar : public Garage {
 public:
  // Adds a player car to the scene that is already running, so call it after enter(). The scene
  // owns the car; the reference is only for use while that scene lives. The frame that follows the
  // build comes before the check that the car is the active player.
  Vantor_CarControllerV3& add_car() {
    Vantor_CarControllerV3* car = nullptr;
    engine().build_scene([&](Engine& e) {
      VehicleBuild def;
      def.name = "TestCar";
      def.position = {40.f, 0.f, 40.f};
      car = &build_vehicle(e, def);
      // Rims 0 to 7 exist by name with a null second member, enough for the indices 2, 3 and 5
      // used below.
      for (int k = 0; k < 8; ++k) car->rim_models.push_back({"rim" + std::to_string(k), nullptr});
      car->vehicle_id = "TestCar";
    });
    frames(1);
    // EXPECT is used because an ASSERT returns without a value, which a function returning a
    // reference cannot do.
    EXPECT_EQ(Vantor_CarControllerV3::active_player(), car);
    return *car;
  }
};

TEST(Customizer, TheRimPreviewHoldsOnItsPanelAndTheSavedRimReturns) {
  GarageWithCar g;
  g.prefs().set_int("Car0Rim", 2);
  g.enter();
  Vantor_CarControllerV3& car = g.add_car();
  g.frames(1);
  EXPECT_EQ(car.fitted_rim(), 2);

  g.tap(g.flow().MainButtons, "WheelsBtn");
  g.tap(g.flow().WheelButtons, "RimsBtn");
  g.run("value " + g.flow().AlloyRimsPanel->path() + "/RimSlider 5\nframes 2\n");
  EXPECT_EQ(car.fitted_rim(), 5);
  EXPECT_EQ(g.customizer().RimIndex, 5);
  EXPECT_EQ(g.text(g.flow().AlloyRimsPanel->path() + "/RimSliderValue"), game_content().rims[5].name);

  g.tap(g.flow().MainButtons->parent(), "GarageBackBtn");
  g.frames(1);
  EXPECT_EQ(car.fitted_rim(), 2) << "the saved rim is back on the next frame";

  // A stored 0 is a rim like the others, not a sign that nothing is saved: the car changes from
  // rim 2 to rim 0.
  g.prefs().set_int("Car0Rim", 0);
  g.frames(1);
  EXPECT_EQ(car.fitted_rim(), 0);

  g.call("Vantor_CustomizerExample.ChangeWheelsBySlider", "3.9");
  EXPECT_EQ(g.customizer().RimIndex, 3) << "truncated toward zero";
  // Saves RimIndex as the slider call left it, so 3.9 ends up in the store as 3.
  g.call("Vantor_CustomizerExample.SelectRim");
  EXPECT_EQ(g.prefs().get_int("Car0Rim", 0), 3);
}

TEST(Customizer, BackDropsUnsavedWheelSettings) {
  GarageWithCar g;
  g.enter();
  Vantor_CarControllerV3& car = g.add_car();
  // The settings are copied before the slider moves, to compare the whole set after Back and not
  // just the camber.
  const VehicleTuning stock = car.tuning();
  g.tap(g.flow().MainButtons, "WheelsBtn");
  g.tap(g.flow().WheelButtons, "CamberBtn");
  g.run("value " + g.flow().ChamberPanel->path() + "/FrontCamber -4\n");
  EXPECT_FLOAT_EQ(car.tuning().front_camber, -4.f);
  g.tap(g.flow().MainButtons->parent(), "GarageBackBtn");
  EXPECT_EQ(car.tuning(), stock);
  EXPECT_FLOAT_EQ(g.customizer().FrontCamberSlider->value(), stock.front_camber) << "CheckUIs follows";
  // One Back returns to the wheel buttons, so the camber panel can be opened again directly. Its
  // label must then show the stock camber of 0, not the dropped -4.
  g.tap(g.flow().WheelButtons, "CamberBtn");
  g.frames(1);
  EXPECT_EQ(g.text(g.flow().ChamberPanel->path() + "/FrontCamberValue"), "0.0\u00B0");
}

}  // namespace
}  // namespace bl::test
