// The showroom: the garage panel's UI (class tabs, car page, price, buy, customise and drive, the
// not-enough-coins notice) and the car models on the showroom floor.
#include <algorithm>

#include "garage/view_framing.h"
#include "platform/core/operations.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/tap_blocker.h"
#include "platform/vehicle/vantor_car_controller_v3.h"
#include "platform/vehicle/vehicle_builder.h"
#include "scenes/car_vehicle_build.h"
#include "platform/ui/back_key.h"
#include "scenes/close_panel.h"
#include "scenes/main_scene_parts.h"
#include "scenes/scene_looks.h"
#include "scenes/showroom_car_info.h"
#include "scenes/shown_with_panels.h"
#include "scenes/ui_build.h"

namespace bl {

namespace {

// Where the showroom stands: well away from the level lots, which are built around the origin.
constexpr Vec3 kShowroomOrigin{0.f, 0.f, -120.f};
constexpr float kShowroomCarYaw = -5.f;

// The class tab whose car shares car n's class, or -1.
int class_tab_of(const GameContent& content, int n) {
  for (int k = 0; k < kClassTabs && k < int(content.cars.size()); ++k)
    if (content.cars[std::size_t(k)].car_class == content.cars[std::size_t(n)].car_class) return k;
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Class tabs: tab k opens car k (the first car of each class) and carries ClassesObject[k], the
// marker the controller lights for cars 0 to 4.
void build_class_tabs(MainScene& s, Object& garage) {
  Engine& e = s.engine;
  Object& tabs = ui::under_bar(ui::node(e, &garage, "ClassTabs", {0.f, 250.f}, {1100.f, 70.f}), s.cm.TopBar);
  for (int k = 0; k < kClassTabs; ++k) {
    const CarDef& car = s.content.cars[std::size_t(k)];
    const std::string& name = s.content.car_classes[std::size_t(car.car_class)];
    Button& tab = ui::button(e, &tabs, "ClassTab" + std::to_string(k), name, {-440.f + 220.f * float(k), 0.f},
                             {200.f, 56.f}, bind(s.cm, "OpenClass", OpArg::of(k)));
    // Hidden until the controller's first frame lights the tab of the car on show.
    Image& marker = ui::image(e, &tab.object(), "ClassMarker", {0.f, -36.f}, {180.f, 6.f}, "", ui::kAccentColor);
    ui::hidden(marker.object());
    s.cm.ClassesObject.push_back(&marker.object());
  }
}

// ---------------------------------------------------------------------------------------------
// The car page: name, class and the seasons the car may drive in, following the car on show.
void build_car_info(MainScene& s, Object& garage) {
  Engine& e = s.engine;
  Object& info = ui::node(e, &garage, "CarInfo", {0.f, -160.f}, {900.f, 120.f});
  ShowroomCarInfo& page = info.add<ShowroomCarInfo>();
  page.Name = &ui::label(e, &info, "CarName", "", {0.f, 0.f}, {900.f, 50.f}, 40.f);
  page.Name->bold = true;
  page.Class = &ui::label(e, &info, "CarClass", "", {0.f, -40.f}, {900.f, 32.f}, 24.f);
  page.Seasons = &ui::label(e, &info, "CarSeasons", "", {0.f, -72.f}, {900.f, 30.f}, 22.f);
  const int level_count = int(s.content.levels.size());
  for (int n = 0; n < int(s.content.cars.size()); ++n) {
    const CarDef& car = s.content.cars[std::size_t(n)];
    page.names.push_back(car.name);
    page.classes.push_back(s.content.car_classes[std::size_t(car.car_class)]);
    page.seasons.push_back(car_seasons_text(s.seasons, level_count, n));
  }
}

// ---------------------------------------------------------------------------------------------
// Buying: the price and the buy button for a car not owned; for an owned one the customise
// button, and beside it (as its child, so the two show together) the drive button that confirms
// the car. The controller switches between the two every frame.
void build_purchase(MainScene& s, Object& garage) {
  Engine& e = s.engine;
  Text& price = ui::label(e, &garage, "CarPriceText", "", {380.f, -240.f}, {220.f, 44.f}, 32.f);
  price.bold = true;
  ui::image(e, &price.object(), "CoinIcon", {-100.f, 0.f}, {34.f, 34.f}, "coin", ui::kAccentColor);
  s.cm.CarPriceText = &price;

  Button& buy = ui::button(e, &garage, "BuyBtn", "Buy", {380.f, -300.f}, {220.f, 70.f}, bind(s.cm, "Buy"),
                           ui::kAccentColor);
  buy.first_focus = true;
  ui::over_button(price.object(), &buy.object());
  s.cm.BuyBtn = &buy.object();

  // The customise button opens the garage's customisation panels, which come with the garage.
  Button& customize = ui::button(e, &garage, "CustomizeBtn", "Customise", {100.f, -300.f}, {240.f, 70.f});
  ui::button(e, &customize.object(), "DriveBtn", "Drive", {280.f, 0.f}, {220.f, 70.f}, bind(s.cm, "CarSelect"),
             ui::kAccentColor)
      .first_focus = true;
  s.cm.CustomizeBtn = &customize.object();
}

// ---------------------------------------------------------------------------------------------
// One car: the object the controller shows (tag "Player", placed at a level's start on launch), a
// real car built by the vehicle package (its body, the collider the bay counts, renamed and
// tagged "PlayerCol", its wheels), with its body and neon objects and the level camera's follow
// anchor. It waits in the showroom with the engine off, held in park, as the lever starts there;
// a crash shows the scene's crash panel.
Object& build_car(MainScene& s, Object& showroom, int n) {
  Engine& e = s.engine;
  const CarDef& def = s.content.cars[std::size_t(n)];
  Vantor_CarControllerV3& controller = build_vehicle(e, vehicle_build_of(def, "Car" + std::to_string(n)), &showroom);
  controller.neutral = true;
  controller.LevelFailedPanel = s.crash_panel;
  Object& car = controller.object();
  car.set_tag("Player");
  car.set_local_position({0.f, 0.f, 0.f});
  car.set_local_rotation(quat_from_euler({0.f, kShowroomCarYaw, 0.f}));
  if (Object* collider = car.find_child("Collider")) {
    collider->set_name("PlayerCol");
    collider->set_tag("PlayerCol");
  }

  Object& body = e.create("Body", &car);
  body.set_tag("Body");
  body.set_local_position({0.f, def.size.y * 0.5f, 0.f});
  body.set_local_scale(def.size);
  dress_car(e, car, body, def);
  Object& neon = e.create("Neon", &car);
  neon.set_tag("Neon");
  neon.set_local_position({0.f, 0.05f, 0.f});

  build_follow_anchor(s, car);
  return car;
}

}  // namespace

// =============================================================================================
// The garage can show over a level page (Ok on the Impossible page's car-choice panel leaves the
// page showing): its first child, a clear backdrop over the whole screen, takes every tap that
// misses the garage's own buttons, so no level beneath can be started with a car on show that the
// player may not own.
void build_garage_panel(MainScene& s) {
  Object& garage = ui::hidden(ui::node(s.engine, &s.canvas, "GaragePanel", {0.f, 0.f}, {1280.f, 720.f}));
  s.cm.GaragePanel = &garage;
  // Whole-screen: a wide phone's room beside the reference canvas is the garage's too.
  ui::node(s.engine, &garage, "Backdrop", {0.f, 0.f}, {1280.f, 720.f}).add<TapBlocker>().whole_screen = true;
  build_class_tabs(s, garage);
  ui::button(s.engine, &garage, "PreviousBtn", "<", {-560.f, 20.f}, {96.f, 96.f}, bind(s.cm, "Previous"));
  ui::button(s.engine, &garage, "NextBtn", ">", {560.f, 20.f}, {96.f, 96.f}, bind(s.cm, "Next"));
  build_car_info(s, garage);
  build_purchase(s, garage);
}

// =============================================================================================
// CoinsError: the controller opens it on a refused purchase and never closes it; its button does.
// A notice is modal: the class tabs, the arrows, the buy button and the top bar's Back behind it
// wait until it closes. So it is drawn after Back, in a node of its own that shows only while the
// showroom does (and so goes away with it).
void build_showroom_notices(MainScene& s) {
  Engine& e = s.engine;
  Object& notices = ui::node(e, &s.canvas, "ShowroomNotices", {0.f, 0.f}, {1280.f, 720.f});
  ShownWithPanels& with_showroom = s.canvas.add<ShownWithPanels>();
  with_showroom.Target = &notices;
  with_showroom.Panels = {s.cm.GaragePanel};
  Object& notice = ui::modal(e, ui::hidden(ui::panel(e, &notices, "CoinsError", {0.f, 0.f}, {560.f, 260.f})));
  ui::label(e, &notice, "Message", "Not enough coins", {0.f, 70.f}, {520.f, 50.f}, 36.f).bold = true;
  ui::label(e, &notice, "Detail", "Park well to earn more.", {0.f, 20.f}, {520.f, 36.f}, 24.f);
  Button& close = ui::button(e, &notice, "CloseBtn", "OK", {0.f, -70.f}, {200.f, 64.f});
  close.first_focus = true;
  ui::answers_back(close, BackKey::kNotice);
  ClosePanel& closer = close.object().add<ClosePanel>();
  closer.Panel = &notice;
  close.on_click.push_back(bind(closer, "Close"));
  s.cm.CoinsError = &notice;
}

// =============================================================================================
// The showroom's viewpoint (1) keeps the car on show between the class tabs and the car's name
// and buttons, clear of the arrows, on every screen: on a dense phone the top bar and the tabs
// grow taller and push the room for the car down.
// =============================================================================================
void frame_showroom_view(MainScene& s) {
  Object* view = s.engine.find_path("Showroom/Views/View1");
  Object* garage = s.cm.GaragePanel;
  if (!view || !garage) return;
  ViewFraming& framing = view->add<ViewFraming>();
  framing.Views.push_back({view, view->rotation()});
  framing.Cars = s.cm.Cars;
  framing.Stage = s.engine.find_path("Showroom");
  framing.wall = kShowroomViewReach;
  Object* info = garage->find_child("CarInfo");
  for (Object* part : {garage->find_child("ClassTabs"), garage->find_child("PreviousBtn"), garage->find_child("NextBtn"),
                       info ? info->find_child("CarName") : nullptr, s.cm.BuyBtn, s.cm.CustomizeBtn,
                       s.cm.CarPriceText ? &s.cm.CarPriceText->object() : nullptr})
    if (part) framing.Parts.push_back(part);
  if (const Object* camera = s.cm.CanvasCam)
    if (const Camera* lens = camera->get<Camera>()) framing.field_of_view = lens->field_of_view;
}

// =============================================================================================
// The showroom floor with every car, each hidden but the one the controller will show first:
// "SelectedCar", clamped into the car list as the controller clamps it. Showing it already in
// the scene lets the first frame find the player's car, which a relaunch after a restart needs.
// =============================================================================================
void build_showroom_world(MainScene& s) {
  Engine& e = s.engine;
  Object& showroom = e.create("Showroom");
  showroom.set_local_position(kShowroomOrigin);
  Object& floor = e.create("Floor", &showroom);
  floor.set_tag("Ignore");
  floor.set_local_position({0.f, -0.05f, 0.f});
  floor.set_local_scale({16.f, 0.1f, 16.f});
  floor.add<BoxCollider>();  // the cars stand on it
  dress_showroom_floor(floor);
  dress_showroom_backdrop(e.create("Backdrop", &showroom));

  const int count = int(s.content.cars.size());
  const PrefStore* prefs = e.service<PrefStore>();
  const int first = std::clamp(prefs ? prefs->get_int("SelectedCar", 0) : 0, 0, count - 1);
  for (int n = 0; n < count; ++n) {
    Object& car = build_car(s, showroom, n);
    car.set_active(n == first);
    s.cm.Cars.push_back(&car);
    s.cm.CarPrice.push_back(s.content.cars[std::size_t(n)].price);
    s.cm.CarClass.push_back(class_tab_of(s.content, n));
  }
}

}  // namespace bl
