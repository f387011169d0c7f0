// The garage: the customisation tree of Flow, the customiser and the shop with their controls,
// and the render data of the showroom cars they change. Built after the showroom, the HUD and the
// cameras, whose objects it hangs from and binds to.
//
//   Garage                        Flow, Vantor_CustomizerExample, ShopLockSystem, CustomiseEntry
//   Canvas/Hud/VantorCanvas       the dashboard display; its customisation controls (made here when
//                                 the HUD has none) hold:
//     GarageScreen
//       CanvasCam                 the garage's title and hint (hidden while a decal panel shows)
//       GarageBackBtn             Flow.Back
//       MainButtons/PaintBtn, DecalsBtn, WheelsBtn, NeonBtn
//       ColorButtons/BasicBtn, CandyBtn, ArmyBtn, SpecialBtn
//       DecalsButtons/BasicBtn, FlagsBtn, SpecialBtn
//       WheelButtons/RimsBtn, CamberBtn, SuspensionBtn
//       MainColorPanel            BasicColorPanel/Swatch{k}, SelectBtn, BasicColorText, BasicBuyBtn
//                                 CandyColorPanel, ArmyColorPanel, SpecialColorPanel/Card{slot}, SelectBtn
//                                 TextureShop/TextureColorText, BuyBtn (shared by the three, shown
//                                 only while one of them is open: ShownWithPanels)
//       MainWheelPanel            AlloyRimsPanel/RimSlider; WheelBuyBtn/RimText, RimSelectBtn, RimBuyBtn
//                                 ChamberPanel, SuspensionPanel/<sliders>, SusChamberText, SaveBtn
//       NeonColorPanel/Swatch{k}, SelectBtn, NeonColorText, NeonBuyBtn
//       DecalsPanel               the decal display: how to bring in a picture
//       MainDecalPanel            BasicDecalPanel, FlagsDecalPanel, SpecialDecalPanel/Card{slot}, SelectBtn, OkBtn
//       Transission               the cover while a decal panel opens
//       OkPanel/YesBtn, NoBtn     Back over a decal panel asks first
//       CoinsError/CloseBtn       a refused garage purchase
//       SavedNotice               "Saved", a moment after any Select (SavedNotice on GarageScreen)
//
//   Showroom/PictureBoard         res: the player's picture, shown beside the car
//
// A select button lies under its buy button, so it can be tapped only once the buy button has gone,
// that is once the car owns the item.
#include <string>

#include "garage/canvas_camera.h"
#include "garage/flow.h"
#include "garage/picture_import.h"
#include "garage/res.h"
#include "garage/saved_notice.h"
#include "garage/shop_item_mark.h"
#include "garage/shop_lock_system.h"
#include "garage/vantor_customizer_example.h"
#include "garage/view_framing.h"
#include "garage/worn_rim_on_open.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_library.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/projector.h"
#include "platform/render/texture_table.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/vantor_car_controller_v3.h"
#include "platform/vehicle/vantor_dashboard_display.h"
#include "platform/ui/back_key.h"
#include "platform/ui/edge_anchor.h"
#include "scenes/close_panel.h"
#include "scenes/customise_entry.h"
#include "scenes/garage_textures.h"
#include "scenes/show_with_panels.h"
#include "scenes/slider_readout.h"
#include "scenes/main_scene_parts.h"
#include "scenes/shown_with_panels.h"
#include "scenes/ui_build.h"

namespace bl {

namespace {

constexpr glm::vec2 kBarPos{0.f, -300.f};
constexpr glm::vec2 kPanelPos{0.f, -225.f};
constexpr glm::vec2 kPanelSize{1240.f, 250.f};
constexpr glm::vec2 kShopButton{190.f, 84.f};
// The price and the buy/select buttons sit at the right of every panel.
constexpr glm::vec2 kPricePos{470.f, 70.f};
constexpr glm::vec2 kBuyPos{470.f, -40.f};

struct Garage {
  MainScene& s;
  Object& root;  // "GarageScreen"
  Flow& flow;
  Vantor_CustomizerExample& customizer;
  ShopLockSystem& shop;
};

Color opaque(const Color& c) { return {c.r, c.g, c.b, 1.f}; }

// A bar of category buttons along the bottom of the screen.
Object& button_bar(Garage& g, const char* name, std::initializer_list<std::pair<const char*, const char*>> buttons,
                   Component& target, bool open = false) {
  Engine& e = g.s.engine;
  Object& bar = ui::node(e, &g.root, name, kBarPos, {1240.f, 110.f});
  const float step = 1240.f / float(buttons.size());
  float x = -620.f + step * 0.5f;
  for (const auto& [label_and_name, op] : buttons) {
    const std::string label = label_and_name;
    ui::button(e, &bar, label + "Btn", label, {x, 0.f}, {step - 30.f, 96.f}, bl::bind(target, op));
    x += step;
  }
  if (!open) ui::hidden(bar);
  return bar;
}

Object& bottom_panel(Garage& g, Object& parent, const char* name) {
  return ui::hidden(ui::panel(g.s.engine, &parent, name, kPanelPos, kPanelSize));
}

// The price label and buy button of an item kind, with the select button beneath the buy button.
struct ShopControls {
  Text* price;
  Object* buy;
  Object* select;
};
ShopControls shop_controls(Garage& g, Object& parent, std::string_view buy_op, Component* select_target,
                           std::string_view select_op) {
  Engine& e = g.s.engine;
  ShopControls out{};
  if (select_target)
    out.select = &ui::button(e, &parent, "SelectBtn", "Select", kBuyPos, kShopButton, bl::bind(*select_target, select_op))
                      .object();
  Text& price = ui::label(e, &parent, std::string(buy_op.substr(3)) + "Text", "", kPricePos, {260.f, 44.f}, 30.f);
  price.bold = true;
  ui::image(e, &price.object(), "CoinIcon", {-120.f, 0.f}, {30.f, 30.f}, "coin", ui::kAccentColor);
  ui::hidden(price.object());
  out.price = &price;
  out.buy = &ui::hidden(ui::button(e, &parent, "BuyBtn", "Buy", kBuyPos, kShopButton, bl::bind(g.shop, buy_op),
                                   ui::kAccentColor)
                             .object());
  return out;
}

// The ring around a swatch or card while the car on show wears its item (ShopItemMark).
ShopItemMark& mark_item(Garage& g, Button& item, ShopItemMark::Kind kind, int index) {
  const RectLayout* layout = item.object().get<RectLayout>();
  const glm::vec2 size = layout ? layout->size + glm::vec2(16.f) : glm::vec2(100.f);
  Image& ring = ui::image(g.s.engine, &item.object(), "Ring", {0.f, 0.f}, size, "ring", ui::kAccentColor);
  ui::hidden(ring.object());
  ShopItemMark& mark = item.object().add<ShopItemMark>();
  mark.kind = kind;
  mark.index = index;
  mark.Ring = &ring.object();
  return mark;
}

// A row of colour swatches, each previewing one palette colour.
void swatches(Garage& g, Object& panel, const std::vector<int>& colors, std::string_view op) {
  Engine& e = g.s.engine;
  const int per_row = 8;
  for (std::size_t n = 0; n < colors.size(); ++n) {
    const int k = colors[n];
    const int row = int(n) / per_row, col = int(n) % per_row;
    const float rows = float((colors.size() + per_row - 1) / per_row);
    const glm::vec2 pos{-560.f + 100.f * float(col), 50.f * (rows - 1.f) - 100.f * float(row)};
    Button& swatch = ui::button(e, &panel, "Swatch" + std::to_string(k), "", pos, {88.f, 88.f},
                                bl::bind(g.customizer, op, OpArg::of(k)), opaque(g.s.content.palette[std::size_t(k)].color));
    mark_item(g, swatch, op == "NeonColor" ? ShopItemMark::Kind::Neon : ShopItemMark::Kind::Paint, k);
  }
}

// A row of texture cards, each previewing one texture slot; the card shows the texture itself.
void cards(Garage& g, Object& panel, const std::vector<int>& slots) {
  Engine& e = g.s.engine;
  for (std::size_t n = 0; n < slots.size(); ++n) {
    const int k = slots[n];
    Button& card = ui::button(e, &panel, "Card" + std::to_string(k), "", {-540.f + 130.f * float(n), 0.f},
                              {112.f, 112.f}, bl::bind(g.customizer, "SetTexture", OpArg::of(k)), kWhite);
    card.object().get<Image>()->sprite = g.s.content.textures[std::size_t(k)].name;
    mark_item(g, card, ShopItemMark::Kind::Texture, k).Face = card.object().get<Image>();
  }
}

std::vector<int> slots_of(const GameContent& c, std::string_view group) {
  std::vector<int> out;
  for (std::size_t k = 0; k < c.textures.size(); ++k)
    if (c.textures[k].group == group) out.push_back(int(k));
  return out;
}

// A slider with its name on the left and its value (printf `format`) on the right.
Slider& labelled_slider(Garage& g, Object& panel, const char* name, const char* label, glm::vec2 pos, float min,
                        float max, const char* format, bool whole = false) {
  Engine& e = g.s.engine;
  // Its right end stops short of the track's, so the knob at the low end never covers the name.
  ui::label(e, &panel, std::string(name) + "Label", label, {pos.x - 355.f, pos.y}, {240.f, 40.f}, 26.f).align =
      TextAlign::Right;
  Object& track = ui::panel(e, &panel, name, {pos.x + 20.f, pos.y}, {420.f, 56.f}, {0.2f, 0.24f, 0.3f, 1.f});
  Slider& slider = track.add<Slider>();
  slider.min_value = min;
  slider.max_value = max;
  slider.whole_numbers = whole;
  Text& value = ui::label(e, &panel, std::string(name) + "Value", "", {pos.x + 330.f, pos.y}, {180.f, 40.f}, 26.f);
  value.align = TextAlign::Left;
  SliderReadout& readout = value.object().add<SliderReadout>();
  readout.slider = &slider;
  readout.text = &value;
  readout.format = format;
  return slider;
}

// Hides `what` when `button` is pressed (the shared texture shop, when the plain colours open).
void also_hides(Button& button, Object& what) {
  ClosePanel& closer = button.object().add<ClosePanel>();
  closer.Panel = &what;
  button.on_click.push_back(bl::bind(closer, "Close"));
}

// =============================================================================================
// the panels
// =============================================================================================

void build_color_panels(Garage& g) {
  Engine& e = g.s.engine;
  Object& main = bottom_panel(g, g.root, "MainColorPanel");
  g.flow.MainColorPanel = &main;

  Object& basic = ui::hidden(ui::node(e, &main, "BasicColorPanel", {0.f, 0.f}, kPanelSize));
  std::vector<int> all;
  for (int k = 0; k < int(g.s.content.palette.size()); ++k) all.push_back(k);
  swatches(g, basic, all, "SetColor");
  const ShopControls plain = shop_controls(g, basic, "BuyBasicColor", &g.customizer, "SelectTexture");
  g.flow.BasicColorPanel = &basic;
  g.shop.BasicColorText = plain.price;
  g.shop.BasicBuyBtn = plain.buy;

  const std::pair<const char*, Object* Flow::*> kinds[] = {{"candy", &Flow::CandyColorPanel},
                                                          {"army", &Flow::ArmyColorPanel},
                                                          {"special", &Flow::SpecialColorPanel}};
  const char* names[] = {"CandyColorPanel", "ArmyColorPanel", "SpecialColorPanel"};
  for (std::size_t n = 0; n < std::size(kinds); ++n) {
    Object& panel = ui::hidden(ui::node(e, &main, names[n], {0.f, 0.f}, kPanelSize));
    cards(g, panel, slots_of(g.s.content, kinds[n].first));
    ui::button(e, &panel, "SelectBtn", "Select", kBuyPos, kShopButton, bl::bind(g.customizer, "SelectTexture"));
    g.flow.*kinds[n].second = &panel;
  }
  // One price and buy button for the three texture panels, in a node that shows only while one
  // of them is open: the plain colours, or the bar after Back, never show a texture's price.
  Object& texture_shop = ui::node(e, &main, "TextureShop", {0.f, 0.f}, kPanelSize);
  const ShopControls texture = shop_controls(g, texture_shop, "BuyTextureColor", nullptr, {});
  g.shop.TextureColorText = texture.price;
  g.shop.TextureBuyBtn = texture.buy;
  ShownWithPanels& with = main.add<ShownWithPanels>();
  with.Target = &texture_shop;
  with.Panels = {g.flow.CandyColorPanel, g.flow.ArmyColorPanel, g.flow.SpecialColorPanel};
}

void build_wheel_panels(Garage& g) {
  Engine& e = g.s.engine;
  Object& main = bottom_panel(g, g.root, "MainWheelPanel");
  g.flow.MainWheelPanel = &main;

  Object& rims = ui::hidden(ui::node(e, &main, "AlloyRimsPanel", {0.f, 0.f}, kPanelSize));
  const int rim_count = int(g.s.content.rims.size());
  Slider& rim_slider =
      labelled_slider(g, rims, "RimSlider", "Rims", {-150.f, 0.f}, 0.f, float(rim_count - 1), "%.0f", true);
  connect_rim_slider(rim_slider, g.customizer);
  rims.add<WornRimOnOpen>().RimSlider = &rim_slider;
  SliderReadout& rim_name = *rims.find_child("RimSliderValue")->get<SliderReadout>();
  for (const RimDef& rim : g.s.content.rims) rim_name.names.push_back(rim.name);
  g.flow.AlloyRimsPanel = &rims;

  Object& buy = ui::hidden(ui::node(e, &main, "WheelBuyBtn", {0.f, 0.f}, kPanelSize));
  const ShopControls rim = shop_controls(g, buy, "BuyRim", &g.customizer, "SelectRim");
  ui::hidden(*rim.select);
  g.flow.WheelBuyBtn = &buy;
  g.shop.RimText = rim.price;
  g.shop.RimBuyBtn = rim.buy;
  g.shop.RimSelectBtn = rim.select;

  // The wheel settings: the stock tuning sliders, saved for a price each time.
  const std::string cost = "Cost : " + std::to_string(g.s.content.shop.sus_chamber_price);
  const auto save_controls = [&](Object& panel) -> Text& {
    Text& price = ui::label(e, &panel, "SusChamberText", cost, kPricePos, {260.f, 44.f}, 30.f);
    price.bold = true;
    ui::button(e, &panel, "SaveBtn", "Save", kBuyPos, kShopButton, bl::bind(g.shop, "BuyWheelSetting"), ui::kAccentColor);
    return price;
  };
  using L = TuningLimits;
  Object& camber = ui::hidden(ui::node(e, &main, "ChamberPanel", {0.f, 0.f}, kPanelSize));
  Slider& front = labelled_slider(g, camber, "FrontCamber", "Front camber", {-150.f, 45.f}, L::kMinCamber,
                                  L::kMaxCamber, "%.1f\u00B0");
  Slider& rear = labelled_slider(g, camber, "RearCamber", "Rear camber", {-150.f, -45.f}, L::kMinCamber,
                                 L::kMaxCamber, "%.1f\u00B0");
  g.shop.SusChamberText = &save_controls(camber);
  g.flow.ChamberPanel = &camber;

  Object& suspension = ui::hidden(ui::node(e, &main, "SuspensionPanel", {0.f, 0.f}, kPanelSize));
  Slider& travel = labelled_slider(g, suspension, "SuspensionDistance", "Travel", {-150.f, 75.f}, L::kMinSuspension,
                                   L::kMaxSuspension, "%.2f m");
  Slider& spring =
      labelled_slider(g, suspension, "Spring", "Spring", {-150.f, 0.f}, L::kMinSpring, L::kMaxSpring, "%.0f N/m");
  Slider& damper =
      labelled_slider(g, suspension, "Damper", "Damper", {-150.f, -75.f}, L::kMinDamper, L::kMaxDamper, "%.0f N s/m");
  save_controls(suspension);
  g.flow.SuspensionPanel = &suspension;

  using C = Vantor_CustomizerExample;
  C& c = g.customizer;
  c.TuningMenu = &main;
  c.FrontCamberSlider = &front;
  c.RearCamberSlider = &rear;
  c.SuspensionDistanceSlider = &travel;
  c.SpringSlider = &spring;
  c.DamperSlider = &damper;
  connect_tuning_slider(front, c, &C::SetFrontCamber);
  connect_tuning_slider(rear, c, &C::SetRearCamber);
  connect_tuning_slider(travel, c, &C::SetSuspensionDistance);
  connect_tuning_slider(spring, c, &C::SetSpring);
  connect_tuning_slider(damper, c, &C::SetDamper);
}

void build_neon_panel(Garage& g) {
  Object& neon = bottom_panel(g, g.root, "NeonColorPanel");
  swatches(g, neon, g.s.content.neon_colors, "NeonColor");
  const ShopControls shop = shop_controls(g, neon, "BuyNeonColor", &g.customizer, "SelectNeon");
  g.flow.NeonColorPanel = &neon;
  g.shop.NeonColorText = shop.price;
  g.shop.NeonBuyBtn = shop.buy;
}

void build_decal_panels(Garage& g) {
  Engine& e = g.s.engine;
  Object& display = ui::hidden(ui::panel(e, &g.root, "DecalsPanel", {0.f, 230.f}, {980.f, 110.f}));
  ui::label(e, &display, "Title", "Decals", {0.f, 25.f}, {940.f, 44.f}, 34.f).bold = true;
  ui::label(e, &display, "Hint",
            "Your own picture: drop a PNG or JPEG file on this window",
            {0.f, -22.f}, {940.f, 34.f}, 22.f);
  g.flow.DecalsPanel = &display;

  Object& main = bottom_panel(g, g.root, "MainDecalPanel");
  g.flow.MainDecalPanel = &main;
  const std::pair<const char*, Object* Flow::*> kinds[] = {{"decal", &Flow::BasicDecalPanel},
                                                          {"flag", &Flow::FlagsDecalPanel},
                                                          {"special_decal", &Flow::SpecialDecalPanel}};
  const char* names[] = {"BasicDecalPanel", "FlagsDecalPanel", "SpecialDecalPanel"};
  for (std::size_t n = 0; n < std::size(kinds); ++n) {
    Object& panel = ui::hidden(ui::node(e, &main, names[n], {0.f, 0.f}, kPanelSize));
    std::vector<int> slots = slots_of(g.s.content, kinds[n].first);
    if (kinds[n].second == &Flow::SpecialDecalPanel) slots.push_back(kPictureTextureSlot);  // the player's own
    cards(g, panel, slots);
    // Decals are free: select at once, and a Done button to put the panel away.
    ui::button(e, &panel, "SelectBtn", "Select", {kBuyPos.x, 50.f}, kShopButton, bl::bind(g.customizer, "SelectTexture"));
    ui::button(e, &panel, "OkBtn", "Done", {kBuyPos.x, -55.f}, kShopButton, bl::bind(g.flow, "Ok"), ui::kAccentColor);
    g.flow.*kinds[n].second = &panel;
  }
}

// The notices drawn above everything of the garage.
void build_garage_notices(Garage& g) {
  Engine& e = g.s.engine;
  Object& cover = ui::hidden(ui::panel(e, &g.root, "Transission", {0.f, 0.f}, kScreen, {0.03f, 0.05f, 0.08f, 1.f}));
  ui::label(e, &cover, "Label", "Opening the decal shop", {0.f, 0.f}, {900.f, 60.f}, 44.f);
  g.flow.Transission = &cover;

  // The question and the notice are modal: nothing behind them answers until they are closed.
  Object& ok = ui::modal(e, ui::hidden(ui::panel(e, &g.root, "OkPanel", {0.f, 40.f}, {600.f, 260.f})));
  ui::label(e, &ok, "Message", "Done with the decals?", {0.f, 70.f}, {560.f, 50.f}, 36.f).bold = true;
  Button& yes = ui::button(e, &ok, "YesBtn", "Done", {-130.f, -60.f}, {220.f, 84.f}, bl::bind(g.flow, "Ok"),
                           ui::kAccentColor);
  also_hides(yes, ok);
  Button& no = ui::button(e, &ok, "NoBtn", "Stay", {130.f, -60.f}, {220.f, 84.f});
  also_hides(no, ok);
  ui::answers_back(no, BackKey::kQuestion);
  g.flow.OkPanel = &ok;

  Object& coins = ui::modal(e, ui::hidden(ui::panel(e, &g.root, "CoinsError", {0.f, 40.f}, {560.f, 260.f})));
  ui::label(e, &coins, "Message", "Not enough coins", {0.f, 70.f}, {520.f, 50.f}, 36.f).bold = true;
  ui::label(e, &coins, "Detail", "Park well to earn more.", {0.f, 20.f}, {520.f, 36.f}, 24.f);
  Button& close = ui::button(e, &coins, "CloseBtn", "OK", {0.f, -70.f}, {200.f, 84.f});
  also_hides(close, coins);
  ui::answers_back(close, BackKey::kNotice);
  g.shop.CoinsError = &coins;

  // "Saved" after every Select, just above the panel's Select button, where the eye already is.
  Object& saved = ui::hidden(ui::panel(e, &g.root, "SavedNotice", {470.f, -62.f}, {240.f, 60.f}));
  Text& text = ui::label(e, &saved, "Label", "Saved", {0.f, 0.f}, {220.f, 48.f}, 32.f);
  text.bold = true;
  text.color = ui::kAccentColor;
  SavedNotice& notice = g.root.add<SavedNotice>();
  notice.Notice = &saved;
  std::vector<Object*> stack{&g.root};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    for (Object* child : o->children()) stack.push_back(child);
    if (o->name() == "SelectBtn")
      if (Button* select = o->get<Button>()) select->on_click.push_back(bl::bind(notice, "Show"));
  }
}

// =============================================================================================
// the dashboard display that switches the customisation controls
// =============================================================================================
Vantor_DashboardDisplay& dashboard_display(MainScene& s) {
  Engine& e = s.engine;
  Object* holder = e.find_path("Canvas/Hud/VantorCanvas");
  if (!holder) holder = &ui::node(e, &s.canvas, "VantorCanvas", {0.f, 0.f}, kScreen);
  Vantor_DashboardDisplay* display = holder->get<Vantor_DashboardDisplay>();
  if (!display) {
    display = &holder->add<Vantor_DashboardDisplay>();
    display->display_type = Vantor_DashboardDisplay::DisplayType::Off;  // the menus show no dashboard
  }
  if (!display->customization_controls)
    display->customization_controls = &ui::node(e, holder, "CustomizationControls", {0.f, 0.f}, kScreen);
  if (!s.cm.display) s.cm.display = display;
  return *display;
}

// =============================================================================================
// the showroom cars' render data and rim models
// =============================================================================================
void dress_showroom_cars(MainScene& s, const Vantor_CustomizerExample& customizer) {
  for (std::size_t n = 0; n < s.cm.Cars.size(); ++n) {
    Object* car = s.cm.Cars[n];
    if (!car) continue;
    const CarDef& def = s.content.cars[n];
    if (Object* body = car->find_child("Body")) {
      MeshRenderer* renderer = body->get<MeshRenderer>();
      if (!renderer) {
        renderer = &body->add<MeshRenderer>();
        renderer->mesh = "car_body:" + std::to_string(n);
        renderer->material.color = def.body_color;
      }
      if (renderer->material.main_texture.empty()) renderer->material.main_texture = customizer.DefaultTextures[n];
    }
    if (Object* neon = car->find_child("Neon")) {
      Projector* projector = neon->get<Projector>();
      if (!projector) {
        projector = &neon->add<Projector>();
        projector->material.color = {0.f, 0.f, 0.f, 0.f};  // a first glow fades in from nothing
      }
      projector->set_enabled(false);
    }
    if (Vantor_CarControllerV3* controller = car->get<Vantor_CarControllerV3>(); controller && controller->rim_models.empty())
      for (const RimDef& rim : s.content.rims) {
        // Sized to the car's tyres and mirrored for its side, as the mesh library makes them.
        const float radius = controller->mechanics.wheel_radius, width = std::clamp(def.size.x * 0.12f, 0.18f, 0.28f);
        const int spokes = rim.spokes;
        controller->rim_models.push_back({rim.name, [=](Object& o, bool right) {
                                            o.add<MeshRenderer>().mesh = rim_mesh_name(spokes, radius, width, right);
                                          }});
      }
  }
}

// ---------------------------------------------------------------------------------------------
// The board that shows the player's picture (res), or slot 18's "your picture" card until one is
// loaded: framed on an easel beside the car as the paint and decals view sees it, clear of the
// car from every view, and drawn only while a decal panel is open.
void build_picture_board(MainScene& s, const Vantor_CustomizerExample& customizer, const Flow& flow) {
  Object* showroom = s.engine.find_path("Showroom");
  Object& board = s.engine.create("PictureBoard", showroom);
  board.set_local_position({0.9f, 1.15f, -3.9f});
  board.set_local_rotation(quat_from_euler({0.f, 33.f, 0.f}));
  board.set_local_scale(glm::vec3(1.1f));
  MeshRenderer& surface = board.add<MeshRenderer>();
  surface.mesh = "picture_board";
  surface.material.main_texture = customizer.textures[std::size_t(kPictureTextureSlot)];
  surface.set_enabled(false);
  board.add<ShowWithPanels>().Panels = {flow.DecalsButtons, flow.DecalsPanel, flow.MainDecalPanel};
  board.add<res>().Name = kPictureFileName;
}

// The customisation overview, the wheels-and-neon and the paint-and-decals viewpoints (2, 3 and
// 4) keep the whole car in the room their bars and panels leave on this screen, under the title
// and its hint and over the bar or panel.
void frame_garage_views(MainScene& s, const Flow& flow, std::initializer_list<Object*> titles) {
  Object* views = s.engine.find_path("Showroom/Views");
  if (!views) return;
  ViewFraming& framing = views->add<ViewFraming>();
  for (const char* name : {"View2", "View3", "View4"})
    if (Object* view = views->find_child(name)) framing.Views.push_back({view, view->rotation()});
  framing.Cars = s.cm.Cars;
  framing.Stage = s.engine.find_path("Showroom");
  framing.wall = kShowroomViewReach;
  framing.Parts = titles;
  for (Object* part : {flow.MainButtons, flow.ColorButtons, flow.DecalsButtons, flow.WheelButtons, flow.MainColorPanel,
                       flow.MainWheelPanel, flow.NeonColorPanel, flow.MainDecalPanel, flow.DecalsPanel})
    if (part) framing.Parts.push_back(part);
  if (const Object* camera = s.cm.CanvasCam)
    if (const Camera* lens = camera->get<Camera>()) framing.field_of_view = lens->field_of_view;
}

}  // namespace

// =============================================================================================
void build_garage(MainScene& s) {
  Engine& e = s.engine;
  const GameContent& c = s.content;
  if (TextureTable* table = e.service<TextureTable>()) generate_garage_textures(*table, c.textures, c.cars);

  Object& garage_root = e.create("Garage");
  Flow& flow = garage_root.add<Flow>();
  Vantor_CustomizerExample& customizer = garage_root.add<Vantor_CustomizerExample>();
  ShopLockSystem& shop = garage_root.add<ShopLockSystem>();
  CustomiseEntry& entry = garage_root.add<CustomiseEntry>();

  for (const NamedColor& color : c.palette) customizer.Colors.push_back(color.color);
  for (const TextureSlot& slot : c.textures) customizer.textures.push_back(slot.name);
  for (int n = 0; n < int(c.cars.size()); ++n) customizer.DefaultTextures.push_back(default_texture_name(n));
  shop.BasicColorPrice = c.shop.basic_color_price;
  shop.TexturePrice = c.shop.texture_price;
  shop.SusChamberPrice = c.shop.sus_chamber_price;
  shop.NeonColorPrice = c.shop.neon_color_price;
  shop.RimPrice = c.shop.rim_price;

  Vantor_DashboardDisplay& display = dashboard_display(s);
  Object& root = ui::node(e, display.customization_controls, "GarageScreen", {0.f, 0.f}, kScreen);
  Garage g{s, root, flow, customizer, shop};
  flow.CustomizePanel = &display;
  flow.garagePanel = s.cm.GaragePanel;
  flow.MainBackBtn = s.cm.BackBtn;

  Object& canvas_cam = ui::node(e, &root, "CanvasCam", {0.f, 0.f}, kScreen);
  canvas_cam.add<CanvasCamera>();
  Text& title = ui::on_backdrop(ui::label(e, &canvas_cam, "Title", "Garage", {0.f, 250.f}, {600.f, 60.f}, 48.f));
  title.bold = true;
  ui::under_bar(title.object(), s.cm.TopBar);
  Text& hint = ui::hint_on_backdrop(ui::label(e, &canvas_cam, "Hint", "Try anything on: it is yours once bought and selected",
                                             {0.f, 205.f}, {900.f, 34.f}, 24.f));
  ui::under_bar(hint.object(), s.cm.TopBar);
  flow.CanvasCam = &canvas_cam;
  Button& garage_back =
      ui::button(e, &root, "GarageBackBtn", "Back", {-570.f, 325.f}, {120.f, 56.f}, bl::bind(flow, "Back"));
  ui::keep_to_edge(ui::answers_back(garage_back, BackKey::kStep).object(), 1.f, -1.f);
  garage_back.object().get<EdgeAnchor>()->inset = ui::kTopBarInset;  // in the top bar, however tall both grow

  flow.MainButtons = &button_bar(g, "MainButtons", {{"Paint", "MainColor"}, {"Decals", "DecalsButton"},
                                                    {"Wheels", "MainWheels"}, {"Neon", "NeonColor"}},
                                 flow, true);
  Object& color_buttons = button_bar(g, "ColorButtons", {{"Basic", "BasicColor"}, {"Candy", "CandyColor"},
                                                         {"Army", "ArmyColor"}, {"Special", "SpecialColor"}},
                                     flow);
  flow.ColorButtons = &color_buttons;
  flow.DecalsButtons = &button_bar(g, "DecalsButtons", {{"Basic", "BasicDecals"}, {"Flags", "FlagDecals"},
                                                        {"Special", "SpecialDecals"}},
                                   flow);
  flow.WheelButtons = &button_bar(g, "WheelButtons", {{"Rims", "Alloy"}, {"Camber", "Chamber"},
                                                      {"Suspension", "Suspension"}},
                                  flow);
  build_color_panels(g);
  build_wheel_panels(g);
  build_neon_panel(g);
  build_decal_panels(g);
  build_garage_notices(g);

  dress_showroom_cars(s, customizer);
  build_picture_board(s, customizer, flow);
  frame_garage_views(s, flow, {&title.object(), &hint.object(), &garage_back.object()});

  entry.GaragePanel = s.cm.GaragePanel;
  entry.BackBtn = s.cm.BackBtn;
  entry.MainButtons = flow.MainButtons;
  entry.MenuScreens = {s.cm.ModePanel, s.cm.LevelPanel, s.cm.ImpLevelPanel};
  entry.Display = &display;
  if (Button* customise = s.cm.CustomizeBtn ? s.cm.CustomizeBtn->get<Button>() : nullptr)
    customise->on_click.push_back(bl::bind(entry, "Enter"));
}

}  // namespace bl
