// Flow: the garage's customisation screens, a tree of button bars and panels:
//
//   MainButtons
//     ColorButtons  -> BasicColorPanel, CandyColorPanel, ArmyColorPanel, SpecialColorPanel
//                      (each with MainColorPanel)
//     DecalsButtons -> BasicDecalPanel, FlagsDecalPanel, SpecialDecalPanel
//                      (each with MainDecalPanel and DecalsPanel, opened behind a transition)
//     WheelButtons  -> AlloyRimsPanel, ChamberPanel, SuspensionPanel (each with MainWheelPanel)
//     NeonColorPanel
//
// Each operation shows and hides objects of the tree and moves the showroom camera (Cam) to its
// section's viewpoint: 1 showroom, 2 customisation overview, 3 wheels and neon, 4 paint and decals.
// Back walks one step up and puts the saved paint back where a preview was left unsaved; the rest
// of the saved look comes back through the customiser's per-frame restore.
//
// A panel is open while its object is active in the hierarchy. The shop and the customiser read
// the open panels through `instance`.
//
// Entering customisation is the scene's binding on the showroom's Customise button: it leaves
// MainButtons open, the showroom panel and its back button hidden, the camera at viewpoint 2 and
// the dashboard display in its customisation mode, the state that Back's case 10 undoes.
#pragma once
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bl {

class Vantor_DashboardDisplay;

class Flow final : public Component {
  BL_COMPONENT(Flow)
 public:
  static inline Flow* instance = nullptr;  // published at start, cleared when destroyed

  // All scene references, in this order.
  Object* CanvasCam = nullptr;  // garage canvas camera: hidden while a decal panel is open
  Vantor_DashboardDisplay* CustomizePanel = nullptr;
  Object* garagePanel = nullptr;
  Object* MainButtons = nullptr;
  Object* DecalsButtons = nullptr;
  Object* MainDecalPanel = nullptr;
  Object* MainWheelPanel = nullptr;
  Object* MainColorPanel = nullptr;
  Object* DecalsPanel = nullptr;
  Object* ColorButtons = nullptr;
  Object* WheelButtons = nullptr;
  Object* BasicColorPanel = nullptr;
  Object* CandyColorPanel = nullptr;
  Object* ArmyColorPanel = nullptr;
  Object* SpecialColorPanel = nullptr;
  Object* AlloyRimsPanel = nullptr;
  Object* ChamberPanel = nullptr;
  Object* SuspensionPanel = nullptr;
  Object* BasicDecalPanel = nullptr;
  Object* FlagsDecalPanel = nullptr;
  Object* SpecialDecalPanel = nullptr;
  Object* NeonColorPanel = nullptr;
  Object* WheelBuyBtn = nullptr;
  Object* Transission = nullptr;
  Object* MainBackBtn = nullptr;
  Object* OkPanel = nullptr;

  // Device memory a decal panel needs, in MiB (more than this).
  static constexpr int kDecalMemoryMb = 20;

  // ---- operations (buttons) ----
  void MainColor();
  void BasicColor();
  void CandyColor();
  void ArmyColor();
  void SpecialColor();
  void DecalsButton();
  void BasicDecals();
  void FlagDecals();
  void SpecialDecals();
  void MainWheels();
  void Alloy();
  void Chamber();
  void Suspension();
  void NeonColor();
  void Ok();
  void Back();

  // ---- timed tasks: a decal panel opening behind the transition cover ----
  Task wait();
  Task wait1();
  Task wait2();

  static bool open(const Object* panel) { return panel && panel->active_in_hierarchy(); }

  // Which case of Back runs now (1 to 14), for tests and the dump.
  int back_case() const;

 protected:
  void start() override;
  void on_destroy() override;

 private:
  Task open_decal_panel(Object* panel);
  void color_panel_back(Object* panel);
  void basic_color_back();
};

}  // namespace bl
