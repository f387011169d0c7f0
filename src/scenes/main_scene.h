// The main scene: the menus, the showroom and every level, built from the content folder.
//
// Scene objects are named after the CanvasManager field that holds them, so paths read like the
// code. The roots, in build order:
//
//   Canvas                          Canvas, CanvasManager (the controller lives on the canvas root)
//     TopBar/CoinText               TopBar, CoinText
//     MainPanel/PlayBtn, ExitBtn, MoreGamesBtn
//     GaragePanel                   the showroom's UI
//       ClassTabs/ClassTab{k}/ClassMarker        ClassesObject[k]; the tab calls OpenClass(k)
//       PreviousBtn, NextBtn, CarInfo/CarName, CarClass, CarSeasons
//       CarPriceText, BuyBtn, CustomizeBtn/DriveBtn (calls CarSelect; shows with CustomizeBtn)
//       CoinsError/CloseBtn
//     ModePanel/NormalBtn, ImpossibleBtn
//     LevelPanel, ImpLevelPanel     the level pages, each:
//       Points                      the strip (tag "Point"), local x 641 at rest on sub-page 1
//         Page{p}/LevelBtn{k}/Lock  Locks[k] / ImpLocks[k]
//         SeasonLocks/SeasonLock{s}/Badge{k}      SeasonLocks[s] / ImpSeasonLocks[s]
//       LeftLevel, RightLevel       the page arrows (tags "LeftLevel", "RightLevel")
//       ProgressBar/ValueText       pq_ProgressBar / pq_ProgressBar1
//     SeasonCarSelectPanel/Season{s}/Ok{car}, CloseBtn      SeasonCarSelectPanel[s]
//     Hud/VantorCanvas, CameraOrbitCanvas/PauseBtn, GearArrow, StarBox/StarBox0, StarBox1
//                                   the dashboard, the overlay, the park arrow and the clocks
//                                   (main_scene_hud.cpp has the tree)
//     LevelCompletePanel, LevelFailedPanel, PausePanel      the end-of-level panels, hidden
//     BackBtn, Transission/Transission{k}
//     QuitPanel/Panel/YesBtn, NoBtn "Quit Bayline?", asked by ExitBtn (QuitQuestion on the root Quit)
//   Showroom/Car{n}                 Cars[n] (tag "Player"): RigidBody, Vantor_CarControllerV3, with
//                                   PlayerCol (its collider), WheelFL..WheelRR, Body, Neon, PlayerCam
//   Showroom/Views/View{k}          the showroom camera's viewpoints
//   CanvasCam                       the showroom camera (Camera, Cam)
//   Camera                          the level camera (tag "Cam"; Camera and CameraController off)
//   LoseCentre, LoseTransform       the end-of-level view and the centre it circles
//   Levels/Level{k}                 Levels[k]: Ground, the obstacles (GameEnd), Bay (BayCornerFit)/
//                                   Placing, BL, BR, FL, FR (GetTrigger), Arrow
//   LevelPositions/LevelPosition{k} LevelPositions[k]: the car's start pose
//   StartPos/StartPos{k}            the level camera's start point of level k
//
// Broken content stops the build (see game_content()).
#pragma once
#include "platform/core/engine.h"

namespace bl {

inline constexpr const char* kMainSceneName = "Main";

void build_main_scene(Engine& engine);

}  // namespace bl
