// A landscape phone of 20:9 (2400 x 1080 at 405 dpi, a 4 mm safe margin for its cut-out): the
// dashboard's pads, the lever and the corner buttons keep to the screen's sides, just inside the
// margin, where the thumbs are; the middle keeps its layout; buttons are at least about 9 mm tall;
// and what stands beside the reference canvas is drawn there and takes its taps.
#include "window/window_fixture.h"

#include <cstdlib>
#include <string>

#include "platform/ui/button.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"

namespace bl::test {
namespace {

constexpr float kDpi = 405.f;
constexpr float kMarginMm = 4.f;

struct PhoneScreen {
  explicit PhoneScreen(const char* dpi = "405") { setenv("BAYLINE_DPI", dpi, 1); }
  ~PhoneScreen() { unsetenv("BAYLINE_DPI"); }
};

float px_of_mm(float mm) { return mm * kDpi / 25.4f; }

ScreenRect rect_of(WindowGame& game, const std::string& path) {
  Object* o = game.engine().find_path(path);
  EXPECT_NE(o, nullptr) << path;
  return o ? *screen_rect(*o) : ScreenRect{};
}

TEST(WindowPhone, AtTwentyByNineTheDashboardKeepsToTheSidesInsideTheSafeMargin) {
  PhoneScreen phone;
  WindowGame game(2400, 1080, false, false, R"({"hud_safe_margin_mm": 4})");
  ASSERT_TRUE(game.opened()) << game.error();
  ASSERT_EQ(game.script("pref-int HelpSeen 1\nseconds 2.3\ncall CanvasManager.Play\ncall CanvasManager.CarSelect\n"
                        "call CanvasManager.SetMode\ncall CanvasManager.SetLevel 0\nseconds 2.3\n"),
            "");
  game.attach();
  game.frames(2);
  game.grab();
  const float w = float(game.width()), margin = px_of_mm(kMarginMm);
  // Within a pad's width of the margin: out at the edges, not 280 pixels in as a 16:9 layout has it.
  const std::string driving = "Canvas/Hud/VantorCanvas/Driving/";
  for (const char* left : {"Left", "StartEngine"}) {
    const ScreenRect r = rect_of(game, driving + left);
    EXPECT_GE(r.min.x, margin) << left;
    EXPECT_LE(r.min.x, margin + 80.f) << left;
  }
  for (const std::string& right : {driving + "Gas", driving + "Gear/Lever", std::string("Canvas/Hud/CameraOrbitCanvas/PauseBtn")}) {
    const ScreenRect r = rect_of(game, right);
    EXPECT_LE(r.max.x, w - margin) << right;
    EXPECT_GE(r.max.x, w - margin - 80.f) << right;
  }
  // Side by side, still apart.
  EXPECT_LT(rect_of(game, driving + "Left").max.x, rect_of(game, driving + "Right").min.x);
  EXPECT_LT(rect_of(game, driving + "Brake").max.x, rect_of(game, driving + "Gas").min.x);
  EXPECT_LT(rect_of(game, "Canvas/Hud/CameraOrbitCanvas/ViewBtn").max.x,
            rect_of(game, "Canvas/Hud/CameraOrbitCanvas/PauseBtn").min.x);
  // The middle as laid out: the speed readout centred.
  EXPECT_NEAR(rect_of(game, driving + "Speed").centre().x, w * 0.5f, 1.f);

  // Drawn beside the reference canvas, and a finger there holds the gas; the pause button takes a tap.
  const ScreenRect gas = rect_of(game, driving + "Gas");
  const Pixel face = game.pixel_at({gas.min.x + (gas.max.x - gas.min.x) * 0.3f, gas.max.y - (gas.max.y - gas.min.y) * 0.3f});
  EXPECT_GT(face.r + face.g + face.b, 200) << "the gas pad is drawn where it is";
  game.finger(1, gas.centre(), SDL_FINGERDOWN);
  game.frames(1);
  EXPECT_TRUE(game.engine().find_path(driving + "Gas")->get<Vantor_UIDashboardButton>()->held());
  game.finger(1, gas.centre(), SDL_FINGERUP);
  game.frames(1);
  Object* pause = game.engine().find_path("Canvas/Hud/CameraOrbitCanvas/PauseBtn");
  EXPECT_EQ(resolve_tap(game.engine(), screen_rect(*pause)->centre()).button, pause->get<Button>());
}

TEST(WindowPhone, OnADensePhoneScreenButtonsAreAtLeastAboutNineMillimetresTall) {
  PhoneScreen phone;
  WindowGame game(2400, 1080);
  ASSERT_TRUE(game.opened()) << game.error();
  ASSERT_EQ(game.script("pref-int HelpSeen 1\nseconds 2.3\ncall CanvasManager.Play\nframes 1\n"), "");
  game.attach();
  game.frames(2);
  const float nine_mm = px_of_mm(9.f);
  for (const char* path : {"Canvas/BackBtn", "Canvas/GaragePanel/NextBtn", "Canvas/GaragePanel/CustomizeBtn",
                           "Canvas/GaragePanel/ClassTabs/ClassTab0"}) {
    const ScreenRect r = rect_of(game, path);
    EXPECT_GE(r.max.y - r.min.y, nine_mm - 0.5f) << path;
    EXPECT_LE(r.max.y, float(game.window().height())) << path << " stays on the screen";
    EXPECT_EQ(resolve_tap(game.engine(), {r.centre().x, r.min.y + 4.f}).button,
              game.engine().find_path(path)->get<Button>())
        << path << " takes a tap on its grown part";
  }
}

// The menus' top bar grows with the buttons it holds: on a small, dense screen the Back button
// and the coins stay inside it, the bar stays at the screen's top, and what stands under it (the
// showroom's class tabs, the garage's and the level page's titles, the level buttons) moves
// down clear of it and of each other, the level buttons still above the page's progress bar; a
// car's price stays over its grown Buy button.
TEST(WindowPhone, OnDensePhoneScreensGrownButtonsFitTheirBarsAndCrowdNothing) {
  struct Phone {
    int width, height;
    const char* dpi;
  };
  for (const Phone phone : {Phone{2400, 1080, "450"}, Phone{3200, 1440, "500"}, Phone{2400, 1080, "500"}}) {
    SCOPED_TRACE(std::to_string(phone.width) + "x" + std::to_string(phone.height) + " at " + phone.dpi + " dpi");
    PhoneScreen dense(phone.dpi);
    WindowGame game(phone.width, phone.height);
    ASSERT_TRUE(game.opened()) << game.error();
    // The window says the screen's size and density; nothing here needs drawing.
    game.attach();
    game.window().detach();
    ASSERT_EQ(game.script("pref-int HelpSeen 1\nseconds 2.3\ncall CanvasManager.Play\nframes 2\n"), "");
    const float nine_mm = 9.f * float(std::atof(phone.dpi)) / 25.4f, h = float(game.window().height());
    const auto inside_bar = [&](const std::string& path) {
      const ScreenRect bar = rect_of(game, "Canvas/TopBar"), r = rect_of(game, path);
      EXPECT_GE(r.min.y, bar.min.y) << path << " inside the bar";
      EXPECT_LE(r.max.y, bar.max.y) << path << " inside the bar";
    };
    const auto below = [&](const std::string& upper, const std::string& lower) {
      EXPECT_LE(rect_of(game, lower).max.y, rect_of(game, upper).min.y) << lower << " below " << upper;
    };
    EXPECT_NEAR(rect_of(game, "Canvas/TopBar").max.y, h, 1.f) << "the bar at the screen's top";
    for (const char* button : {"Canvas/BackBtn", "Canvas/GaragePanel/ClassTabs/ClassTab0"}) {
      const ScreenRect r = rect_of(game, button);
      EXPECT_GE(r.max.y - r.min.y, nine_mm - 0.5f) << button;
    }
    inside_bar("Canvas/BackBtn");
    inside_bar("Canvas/TopBar/CoinIcon");
    below("Canvas/TopBar", "Canvas/GaragePanel/ClassTabs/ClassTab0");

    // A car for sale: its price over the grown Buy button.
    ASSERT_EQ(game.script("press Canvas/GaragePanel/NextBtn\nframes 2\n"), "");
    below("Canvas/GaragePanel/CarPriceText", "Canvas/GaragePanel/BuyBtn");

    const std::string garage = "Canvas/Hud/VantorCanvas/Customization/GarageScreen/";
    ASSERT_EQ(game.script("press Canvas/GaragePanel/PreviousBtn\nframes 2\npress Canvas/GaragePanel/CustomizeBtn\n"
                          "seconds 1\n"),
              "");
    inside_bar(garage + "GarageBackBtn");
    below("Canvas/TopBar", garage + "CanvasCam/Title");

    ASSERT_EQ(game.script("press " + garage + "GarageBackBtn\nseconds 1\npress Canvas/GaragePanel/CustomizeBtn/DriveBtn\n"
                          "frames 2\npress Canvas/ModePanel/NormalBtn\nseconds 0.5\n"),
              "");
    const std::string page = "Canvas/LevelPanel/";
    below("Canvas/TopBar", page + "Title");
    EXPECT_GT(rect_of(game, page + "Title").centre().y, rect_of(game, page + "Hint").max.y) << "the hint under the title";
    EXPECT_GT(rect_of(game, page + "Hint").centre().y, rect_of(game, page + "Points/Page0/LevelBtn0").max.y)
        << "the level buttons under the hint";
    below(page + "Points/Page0/LevelBtn6", page + "ProgressBack");
  }
}

}  // namespace
}  // namespace bl::test
