// What the main scene's area builders share while the scene is being built: the engine, the
// content, the season table, the canvas root and the controller whose fields they fill. Each area
// builder makes its part of the tree in drawing order (later siblings draw on top).
#pragma once
#include <vector>

#include "flow/canvas_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "scenes/content.h"
#include "scenes/season_table.h"

namespace bl {

struct MainScene {
  Engine& engine;
  const GameContent& content;
  std::vector<SeasonInfo> seasons;
  Object& canvas;
  CanvasManager& cm;
  Object* crash_panel = nullptr;  // shown by a crash of the car or into an obstacle (end panels)
};

// main_scene_menu.cpp
void build_top_bar_and_main_panel(MainScene& scene);
void build_mode_panel(MainScene& scene);
void build_level_hud(MainScene& scene);
void build_end_panels(MainScene& scene);
void build_back_button_and_transitions(MainScene& scene);
void build_quit_question(MainScene& scene);
void set_cross_promo_template(MainScene& scene);

// How far from the turntable's middle a framed showroom viewpoint may stand: inside the
// backdrop's wall, 9 m out, with room for the camera's near plane.
inline constexpr float kShowroomViewReach = 8.5f;

// main_scene_showroom.cpp
void build_garage_panel(MainScene& scene);
void build_showroom_notices(MainScene& scene);  // after the top bar's Back: they lie over it
void build_showroom_world(MainScene& scene);
void frame_showroom_view(MainScene& scene);  // after the showroom camera, whose viewpoint it moves

// main_scene_cameras.cpp
void build_showroom_camera(MainScene& scene);
void build_level_camera(MainScene& scene);
// The level camera's follow anchor (tag "PlayerCam") on one car.
void build_follow_anchor(MainScene& scene, Object& car);

// main_scene_levels.cpp
void build_level_pages(MainScene& scene);
void build_season_car_panels(MainScene& scene);

// main_scene_world.cpp
void build_level_world(MainScene& scene);

// main_scene_sound.cpp
void build_sound(MainScene& scene);

// main_scene_garage.cpp
void build_garage(MainScene& scene);

// main_scene_level_aids.cpp
void build_level_aids(MainScene& scene);

// main_scene_help.cpp
void build_help(MainScene& scene);

// The whole reference canvas, the size of every full-screen panel and layer.
inline constexpr glm::vec2 kScreen{Canvas::kReferenceWidth, Canvas::kReferenceHeight};

// The pause panel, which several builders fill (its own buttons, the steering and help buttons,
// the idle creep's switch, the sound settings): its three rows, top to bottom, as y on the panel.
// It stands between the HUD's top (the clock box, the view and pause buttons) and its bottom (the
// pads and the readouts), so nothing of the HUD is half covered by it and half showing.
namespace pause_panel {
inline constexpr float kWidth = 700.f;
inline constexpr float kHeight = 400.f;
inline constexpr float kCentreY = 20.f;
inline constexpr float kTitleRow = 130.f;     // the title, flanked by the steering and help buttons
inline constexpr float kActionRow = 0.f;      // home, restart, resume
inline constexpr float kSettingsRow = -130.f; // the idle creep's switch, then the sound settings
inline constexpr float kCreepX = -230.f;
inline constexpr float kSoundX = 110.f;
}  // namespace pause_panel

// The address the main panel's and the popup's buttons open.
inline constexpr const char* kMoreGamesUrl = "https://bayline.example/more-games";

}  // namespace bl
