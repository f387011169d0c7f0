// CanvasManager: the controller of the main scene. Every menu button calls one of its operations;
// its start restores the right panel after a reload; its per-frame routine keeps the coin and
// price labels, the showroom car, the level pages and the season locks in step with saved progress.
// Other components reach it through `instance`.
//
// The implementation is split by concern, each file in the order below:
//   canvas_manager.cpp              start, the per-frame routine and its small steps, navigation
//   canvas_manager_showroom.cpp     Next, Previous, OpenClass, Buy, Classes and the per-frame car steps
//   canvas_manager_level_pages.cpp  Left, Right, lock icons, strip start, arrows and slide
//   canvas_manager_launch.cpp       SetLevel, SetImpossibleLevel, initializeLevel,
//                                   initializeImpossibleLevel and the relaunch tasks wait, Impwait
//   canvas_manager_bay.cpp          the parking-bay display step (marker colour, arrows)
//   canvas_manager_outcome.cpp      NextLevel, Restart, Home, their tasks and the unlock rule,
//                                   Pause, Resume
//   canvas_manager_tables.h         checked table lookups and show/hide shared by all of them
//
// Stored indices are never trusted as table indices: "SelectedCar" outside `Cars` is clamped at
// start, and every read of an array below goes through a checked lookup that skips (and logs once)
// when the index falls outside the scene's table.
//
// Fields are public and in the order the scene builder fills them; all are set in the scene.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/crosspromo/cross_promo.h"
#include "platform/prefs/pref_key.h"

namespace bl {

class Text;
class Vantor_DashboardDisplay;

class CanvasManager final : public Component {
  BL_COMPONENT(CanvasManager)
 public:
  PopupTemplate croosspromo;                 // the cross-promotion popup, copied when permitted
  Object* TopBar = nullptr;                  // hidden when a level launches
  Object* BackBtn = nullptr;
  static inline CanvasManager* instance = nullptr;  // set at start, cleared when destroyed
  Object* MainPanel = nullptr;
  Object* GaragePanel = nullptr;             // the showroom and the customisation entry
  Object* ModePanel = nullptr;
  Object* LevelPanel = nullptr;              // Normal level page
  Object* ImpLevelPanel = nullptr;           // Impossible level page
  Object* LevelCompletePanel = nullptr;
  Object* PausePanel = nullptr;
  Object* Player = nullptr;                  // found every frame by the tag "Player"
  Object* Camera = nullptr;                  // found every frame by the tag "Cam"
  std::vector<Object*> LevelPositions;       // start pose of level i
  std::vector<Object*> Levels;               // content of level i
  std::vector<Object*> Cars;                 // showroom car models
  std::vector<int> CarPrice;                 // coin price of car n
  Text* CarPriceText = nullptr;
  Object* BuyBtn = nullptr;
  Object* CustomizeBtn = nullptr;
  Object* CanvasCam = nullptr;               // the showroom camera object
  Object* Arrow = nullptr;                   // guide arrow of the parking bay
  Object* GearArrow = nullptr;               // arrow pointing at the gear control
  Object* CameraOrbitCanvas = nullptr;       // in-level orbit controls overlay
  Object* Points = nullptr;                  // level strip on show, found by the tag "Point"
  Vec3 NewPos{0.f};                          // the strip's target world position
  int i = 0;                                 // showroom car index
  Vantor_DashboardDisplay* display = nullptr;
  std::vector<Object*> Locks;                // lock icon over Normal level k
  std::vector<Object*> ImpLocks;             // lock icon over Impossible level k
  Object* LeftLevel = nullptr;               // found by the tag "LeftLevel"
  Object* RightLevel = nullptr;              // found by the tag "RightLevel"
  bool LeftLev = false;                      // the last page move went left
  bool RightLev = false;                     // the last page move went right
  std::vector<Object*> Transission;          // transition screens before a reload
  std::vector<Object*> SeasonLocks;          // season lock icon s on the Normal page
  std::vector<Object*> ImpSeasonLocks;       // season lock icon s on the Impossible page
  std::vector<Object*> SeasonCarSelectPanel; // car-choice panel of season s
  std::vector<Object*> StarBox;              // 0: Normal clock, 1: Impossible countdown
  std::vector<int> StageTime;                // clock setting of level i
  Text* CoinText = nullptr;
  Object* CoinsError = nullptr;              // "not enough coins"
  std::vector<Object*> ClassesObject;        // car class markers
  std::vector<int> CarClass;                 // class marker of car n; where none is given, cars
                                             // past the tabs keep the last marker

  // ---- navigation (buttons) ----
  void Play();
  void CarSelect();
  void SetMode();
  void SetImpMode();
  void Ok(int k);
  void CloseCarChoice();  // a season car-choice panel's close button
  void Back();
  void OpenUrl(const std::string& s);
  void Exit();
  void Skip();

  // ---- showroom ----
  void Next();
  void Previous();
  void OpenClass(int k);
  void Buy();
  void Classes();  // also step 3 of the per-frame routine

  // ---- level pages ----
  void Left();
  void Right();

  // ---- launch ----
  void SetLevel(int level);
  void SetImpossibleLevel(int level);
  void initializeLevel(int level);
  void initializeImpossibleLevel(int level);

  // ---- timed tasks: relaunch after a restart ----
  Task wait();
  Task Impwait();

  // ---- end of a level (buttons; NextLevel also after a rewarded video) ----
  void NextLevel();
  void Restart();
  void Home();
  void Pause();
  void Resume();

  // ---- timed tasks: leaving a level (next level, restart, home; Normal and Impossible) ----
  Task waiting();
  Task Impwaiting();
  Task waiting1();
  Task Impwaiting1();
  Task waiting2();
  Task Impwaiting2();

  // Season of a level (0, 1, 2) and whether it admits a car; no season for 30 and above.
  static constexpr int kNoSeason = -1;
  static int season_of(int level);
  static bool season_admits(int season, int car);

 protected:
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  // start
  void apply_reload_flags();
  void hide_open_level_locks();
  void set_strip_start();
  Vec3 page_move_origin() const;

  // per-frame steps, in their order
  void step_cross_promo();
  void step_page_arrow_lookups();
  void step_level_strip_lookup();
  void step_coin_label();
  void step_car_price_label();
  void step_player_and_camera_lookups();
  void step_showroom_car();
  void step_parking_bay_display();
  void step_page_arrows_and_slide();
  void step_season_locks();

  // launch steps that need the level's objects
  void choose_level(int level, bool impossible);
  void launch(int level, bool impossible);
  void hide_menu_screens();
  void place_player(int level);
  void switch_to_level_camera();
  void switch_dashboard_to_full();
  void arm_normal_clock(int level);
  void arm_impossible_clock(int level);
  void send_level_start(int score);

  // end of a level
  enum class LevelExit { Next, Restart, Home };
  void start_level_exit(LevelExit exit);
  Task leave_level(LevelExit exit, bool impossible);

  bool owns_car(int n);
  void hide_all_cars();

  PrefKey car_key_;           // "Car" + n, reused every frame
  std::string coin_text_;     // label buffers, reused every frame
  std::string price_text_;
};

}  // namespace bl
