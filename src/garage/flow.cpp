/*
 * Runs the garage's customisation screens by switching scene objects on and off. Forward
 * operations hide a bar and show what lies under it; decal panels do so in a timed task behind a
 * cover. No history is kept: Back and Ok work out where the player is from which objects are
 * active, so the visibility of the panels is itself the state. Leaving a paint panel by Back also
 * puts saved paint on the body again.
 */
#include "garage/flow.h"

#include "flow/canvas_manager.h"
#include "garage/cam.h"
#include "garage/vantor_customizer_example.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs_of.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehicle/vantor_dashboard_display.h"

namespace bl {

namespace {

// Both helpers skip an empty reference, so a scene that lacks one of the objects still runs the
// rest of an operation.
void show(Object* o) {
  if (o) o->set_active(true);
}
void hide(Object* o) {
  if (o) o->set_active(false);
}
void viewpoint(int k) {
  if (Cam::instance) Cam::instance->SetTarget(k);
}

}  // namespace

// =============================================================================================
// start
// =============================================================================================
void Flow::start() { instance = this; }

void Flow::on_destroy() {
  if (instance == this) instance = nullptr;
}

// =============================================================================================
// paint
// =============================================================================================
void Flow::MainColor() {
  viewpoint(4);
  hide(MainButtons);
  show(ColorButtons);
}

// The camera is not moved here: MainColor has already sent it to viewpoint 4, which the paint
// panels share with their bar.
void Flow::BasicColor() {
  show(MainColorPanel);
  hide(ColorButtons);
  show(BasicColorPanel);
}

void Flow::CandyColor() {
  show(MainColorPanel);
  hide(ColorButtons);
  show(CandyColorPanel);
}

void Flow::ArmyColor() {
  show(MainColorPanel);
  hide(ColorButtons);
  show(ArmyColorPanel);
}

void Flow::SpecialColor() {
  show(MainColorPanel);
  hide(ColorButtons);
  show(SpecialColorPanel);
}

// =============================================================================================
// decals
// =============================================================================================
void Flow::DecalsButton() {
  // The decal panels hold many textures; a device with this little memory does without them.
  if (engine().app().device_memory_mb() <= kDecalMemoryMb) return;
  // Reached only above the limit: a device reporting exactly 20 MiB gets no reaction to the
  // button, and the main bar stays open.
  viewpoint(4);
  hide(MainButtons);
  show(DecalsButtons);
}

void Flow::BasicDecals() { start_task(wait()); }
void Flow::FlagDecals() { start_task(wait1()); }
void Flow::SpecialDecals() { start_task(wait2()); }

Task Flow::wait() { return open_decal_panel(BasicDecalPanel); }
Task Flow::wait1() { return open_decal_panel(FlagsDecalPanel); }
Task Flow::wait2() { return open_decal_panel(SpecialDecalPanel); }

// The cover goes up at once, the screens change under it 0.6 s later, and it comes off 1 s after
// that, 1.6 s in all. Until the change DecalsButtons is still active, so back_case keeps answering
// 11 rather than 12.
Task Flow::open_decal_panel(Object* panel) {
  show(Transission);
  co_await wait_seconds(0.6f);
  show(MainDecalPanel);
  show(panel);
  hide(CanvasCam);
  hide(DecalsButtons);
  show(DecalsPanel);
  co_await wait_seconds(1.f);
  hide(Transission);
}

// Closes a decal panel and returns to the decal bar, undoing what open_decal_panel switched. One
// panel is closed per call, looked for in the order special, basic, flags.
void Flow::Ok() {
  Object* panel = open(SpecialDecalPanel) ? SpecialDecalPanel
                  : open(BasicDecalPanel) ? BasicDecalPanel
                  : open(FlagsDecalPanel) ? FlagsDecalPanel
                                          : nullptr;
  // Without an open decal panel nothing may change, or the decal bar would appear over another
  // section.
  if (!panel) return;
  show(CanvasCam);
  hide(panel);
  hide(MainDecalPanel);
  hide(DecalsPanel);
  show(DecalsButtons);
}

// =============================================================================================
// wheels and neon
// =============================================================================================
void Flow::MainWheels() {
  viewpoint(3);
  hide(MainButtons);
  show(WheelButtons);
}

void Flow::Alloy() {
  // Coming from MainWheels the camera is already bound for viewpoint 3; repeating it changes
  // nothing then and covers a direct call.
  viewpoint(3);
  show(WheelBuyBtn);
  show(MainWheelPanel);
  hide(WheelButtons);
  show(AlloyRimsPanel);
}

void Flow::Chamber() {
  show(MainWheelPanel);
  hide(WheelButtons);
  show(ChamberPanel);
}

void Flow::Suspension() {
  show(MainWheelPanel);
  hide(WheelButtons);
  show(SuspensionPanel);
}

void Flow::NeonColor() {
  viewpoint(3);
  hide(MainButtons);
  show(NeonColorPanel);
}

// =============================================================================================
// Back: one step up the tree, first match in this order (the numbers are back_case()'s).
// =============================================================================================
int Flow::back_case() const {
  // The position in this array plus one is the case number in Back, so inserting or moving an
  // entry means renumbering the switch. AlloyRimsPanel at index 2, for example, gives case 3.
  // Where several are active the earliest wins, which is why the wheel and paint panels stand
  // before their bars. Empty references count as closed.
  const Object* const order[] = {SuspensionPanel, ChamberPanel,    AlloyRimsPanel,  WheelButtons,
                                 BasicColorPanel, CandyColorPanel, ArmyColorPanel,  SpecialColorPanel,
                                 ColorButtons,    MainButtons,     DecalsButtons};
  for (std::size_t k = 0; k < std::size(order); ++k)
    if (open(order[k])) return int(k) + 1;
  if (open(SpecialDecalPanel) || open(BasicDecalPanel) || open(FlagsDecalPanel)) return 12;
  if (open(NeonColorPanel)) return 13;
  return 14;
}

void Flow::Back() {
  Vantor_CustomizerExample* customizer = Vantor_CustomizerExample::Instance(engine());
  // The flag is cleared before the case is looked up, so every Back drops it, whichever section is
  // open and even when no case applies.
  if (customizer) customizer->NeonLight = false;

  switch (back_case()) {
    // Cases 1 to 3 and 5 to 8 leave the camera alone, since a panel and its bar share a viewpoint;
    // it moves only when a whole section is left.
    case 1:
      hide(MainWheelPanel);
      hide(SuspensionPanel);
      show(WheelButtons);
      break;
    case 2:
      hide(MainWheelPanel);
      hide(ChamberPanel);
      show(WheelButtons);
      break;
    case 3:
      // Alloy is the wheel operation that shows this button, so its way back is the one that hides
      // it.
      hide(WheelBuyBtn);
      hide(MainWheelPanel);
      hide(AlloyRimsPanel);
      show(WheelButtons);
      break;
    case 4:
      viewpoint(2);
      hide(WheelButtons);
      show(MainButtons);
      break;
    case 5: basic_color_back(); break;
    case 6: color_panel_back(CandyColorPanel); break;
    case 7: color_panel_back(ArmyColorPanel); break;
    case 8: color_panel_back(SpecialColorPanel); break;
    case 9:
      viewpoint(2);
      hide(ColorButtons);
      show(MainButtons);
      break;
    case 10:  // customisation is left; MainButtons stays open under the display, which goes off
      show(MainBackBtn);
      viewpoint(1);
      show(garagePanel);
      if (CustomizePanel) CustomizePanel->set_display_type(Vantor_DashboardDisplay::DisplayType::Off);
      break;
    case 11:
      viewpoint(2);
      hide(DecalsButtons);
      show(MainButtons);
      break;
    // A decal panel is not closed by Back: OkPanel comes up, and Ok does the closing.
    case 12: show(OkPanel); break;
    case 13:
      viewpoint(2);
      hide(NeonColorPanel);
      show(MainButtons);
      break;
    default: break;
  }

  if (customizer) customizer->LoadStats();  // drops unsaved camber and suspension changes
}

// ---------------------------------------------------------------------------------------------
// Case 5: the saved paint colour goes back on (colour 0 when none was saved), over the picture
// when the picture is the decal.
void Flow::basic_color_back() {
  const Vantor_CustomizerExample* customizer = Vantor_CustomizerExample::Instance(engine());
  MeshRenderer* body = customizer ? customizer->body_renderer() : nullptr;
  // Without a customiser or a body the repaint is skipped, but the panels below still change, so
  // the player can always step back.
  if (body) {
    const PrefStore& prefs = prefs_of(engine());
    const int car = customizer->car_index();
    if (prefs.get_int("Decal", 0) == 1 && customizer->textures.size() > std::size_t(Vantor_CustomizerExample::kPictureSlot))
      body->material.main_texture = customizer->textures[Vantor_CustomizerExample::kPictureSlot];
    PrefKey key;
    const int c = prefs.get_int(key.make("Car", car, "BodyColor"), 0);
    // The stored number is checked before it indexes the palette: with 10 colours, 0 to 9 are
    // applied, while -1 or 10 leaves the body as it is. The log key is the one color_panel_back
    // uses too.
    if (c >= 0 && c < int(customizer->Colors.size())) {
      body->material.color = customizer->Colors[std::size_t(c)];
    } else if (log_first_time("Flow.BodyColor")) {
      log_warn("Flow.Back: saved paint colour %d of car %d is not in the palette; the body keeps its colour", c, car);
    }
  }
  hide(MainColorPanel);
  hide(BasicColorPanel);
  show(ColorButtons);
}

// Cases 6 to 8: a saved plain colour goes back on; the picture too when it is the decal.
void Flow::color_panel_back(Object* panel) {
  const Vantor_CustomizerExample* customizer = Vantor_CustomizerExample::Instance(engine());
  MeshRenderer* body = customizer ? customizer->body_renderer() : nullptr;
  if (body) {
    const PrefStore& prefs = prefs_of(engine());
    const int car = customizer->car_index();
    PrefKey key;
    // Unlike basic_color_back, this needs BodyCol to be 1 before it touches the colour; otherwise
    // the body keeps the colour it has now.
    if (prefs.get_int(key.make("Car", car, "BodyCol"), 0) == 1) {
      const int c = prefs.get_int(key.make("Car", car, "BodyColor"), 0);
      if (c >= 0 && c < int(customizer->Colors.size())) {
        body->material.color = customizer->Colors[std::size_t(c)];
      } else if (log_first_time("Flow.BodyColor")) {
        log_warn("Flow.Back: saved paint colour %d of car %d is not in the palette; the body keeps its colour", c, car);
      }
    }
    // The size test comes before the slot is read, so a short texture list leaves the current
    // texture on.
    if (prefs.get_int("Decal", 0) == 1 && customizer->textures.size() > std::size_t(Vantor_CustomizerExample::kPictureSlot))
      body->material.main_texture = customizer->textures[Vantor_CustomizerExample::kPictureSlot];
  }
  hide(MainColorPanel);
  hide(panel);
  show(ColorButtons);
}

}  // namespace bl
