/*
 * Previews, saves and restores the look of the car on show, and passes tuning changes to it. A
 * preview changes the car itself and remembers the chosen index; a Select method stores that index
 * under the car's keys. Each frame update puts the saved look back, holding off while certain
 * panels are open so that a preview can stay. Tuning takes another path: a slider calls a setter,
 * which changes the vehicle's tuning, and CheckUIs carries the vehicle's values back to the
 * sliders.
 */
#include "garage/vantor_customizer_example.h"

#include <algorithm>
#include <array>

#include "flow/canvas_manager.h"
#include "garage/flow.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/prefs/prefs_of.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/projector.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/vantor_car_controller_v3.h"

namespace bl {

namespace {

// With 0.1 a channel going from 0 to 1 reads 0.1, 0.19, 0.271 and is about 90% there after 22
// frames.
constexpr float kNeonFade = 0.1f;  // of the remaining way, per frame

Color toward(const Color& from, const Color& to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

bool open(const Object* panel) { return Flow::open(panel); }

bool customizer_decal_panel_open() {
  const Flow* flow = Flow::instance;
  return flow && (open(flow->BasicDecalPanel) || open(flow->FlagsDecalPanel) || open(flow->SpecialDecalPanel));
}

// The player vehicle of this engine, or null.
Vantor_CarControllerV3* vehicle_of(const Engine& engine) {
  // active_player() is asked without naming an engine, so a car that belongs to another engine has
  // to count as none.
  Vantor_CarControllerV3* car = Vantor_CarControllerV3::active_player();
  return car && &car->engine() == &engine ? car : nullptr;
}

}  // namespace

// =============================================================================================
// instance
// =============================================================================================
Vantor_CustomizerExample* Vantor_CustomizerExample::Instance(Engine& engine) {
  // The cached pointer is followed to ask for its engine, so it must not outlive the component:
  // on_destroy clears it. An empty cache, or one from another engine, is filled by a new search.
  if (instance_ && &instance_->engine() == &engine) return instance_;
  instance_ = engine.find_component<Vantor_CustomizerExample>();
  return instance_;
}

void Vantor_CustomizerExample::on_destroy() {
  if (instance_ == this) instance_ = nullptr;
}

Vantor_CarControllerV3* Vantor_CustomizerExample::player_vehicle() const { return vehicle_of(engine()); }

// Without a canvas manager the look of car 0 is used, so the keys begin with "Car0".
int Vantor_CustomizerExample::car_index() const { return CanvasManager::instance ? CanvasManager::instance->i : 0; }

MeshRenderer* Vantor_CustomizerExample::body_renderer() const {
  Object* body = engine().find_with_tag("Body");
  return body ? body->get<MeshRenderer>() : nullptr;
}

// Returns a pointer into `Colors`, or null for a bad index, which callers take as leaving the
// current colour alone. The warning comes once per `what`, so a bad saved index read every frame
// does not flood the log.
const Color* Vantor_CustomizerExample::color_at(int index, const char* what) const {
  if (index >= 0 && index < int(Colors.size())) return &Colors[std::size_t(index)];
  if (log_first_time(std::string("Vantor_CustomizerExample.Colors.") + what))
    log_warn("Vantor_CustomizerExample: %s %d is not in the palette (%zu colours); that step is skipped", what, index,
             Colors.size());
  return nullptr;
}

const std::string* Vantor_CustomizerExample::texture_at(int index, const char* what) const {
  if (index >= 0 && index < int(textures.size())) return &textures[std::size_t(index)];
  if (log_first_time(std::string("Vantor_CustomizerExample.textures.") + what))
    log_warn("Vantor_CustomizerExample: %s %d is not a texture slot (%zu slots); that step is skipped", what, index,
             textures.size());
  return nullptr;
}

// =============================================================================================
// start and the timed task `wait`
// =============================================================================================
void Vantor_CustomizerExample::start() {
  Instance(engine());
  start_task(wait());
  CheckUIs();
}

Task Vantor_CustomizerExample::wait() {
  co_await wait_seconds(0.1f);
  const PrefStore& prefs = prefs_of(engine());
  const int car = car_index();
  // Starts the preview from the saved neon, so the neon panel opens on the colour the car has.
  NeonColorIndex = prefs.get_int(key_.make("Car", car, "NeonColor"), 0);
  if (prefs.get_int(key_.make("Car", car, "BodyCol"), 0) == 1) {
    MeshRenderer* body = body_renderer();
    const Color* c = body ? color_at(prefs.get_int(key_.make("Car", car, "BodyColor"), 0), "saved paint colour") : nullptr;
    if (c) body->material.color = *c;
  }
}

// =============================================================================================
// update: the per-frame restore of the saved look
// =============================================================================================
void Vantor_CustomizerExample::update() {
  const int car = car_index();
  if (!textures.empty()) {
    if (car >= 0 && car < int(DefaultTextures.size())) {
      // Slot 0 stands for the stock look of whichever car is on show: for car 2 it becomes
      // DefaultTextures[2]. It is refreshed before restore_body, which may put slot 0 on the body
      // in this same frame.
      textures[0] = DefaultTextures[std::size_t(car)];
    } else if (log_first_time("Vantor_CustomizerExample.DefaultTextures")) {
      log_warn("Vantor_CustomizerExample: car %d has no default texture (%zu given); slot 0 keeps its texture", car,
               DefaultTextures.size());
    }
  }
  restore_body(car);
  restore_rim(car);
  restore_neon(car);
}

// ---------------------------------------------------------------------------------------------
// The body, unless the picture is the decal or a colour panel is open (decal panels are not in
// the list: the saved finish keeps being applied while one is open).
void Vantor_CustomizerExample::restore_body(int car) {
  const PrefStore& prefs = prefs_of(engine());
  if (prefs.get_int("Decal", 0) == 1) {
    wear_picture();
    return;
  }
  // Forgetting the body here makes wear_picture put the picture on afresh the next time "Decal" is
  // 1. It comes before the panel check, so an open colour panel does not hold it back.
  pictured_body_ = 0;
  if (const Flow* flow = Flow::instance) {
    // The saved finish would overwrite a previewed colour on the next frame, so it holds off until
    // the panel closes; a finish saved earlier then comes back.
    if (open(flow->BasicColorPanel) || open(flow->CandyColorPanel) || open(flow->ArmyColorPanel) ||
        open(flow->SpecialColorPanel))
      return;
  }
  MeshRenderer* body = body_renderer();
  if (!body) return;
  if (prefs.get_int(key_.make("Car", car, "Body"), 0) == 1) {
    if (const std::string* t = texture_at(prefs.get_int(key_.make("Car", car, "BodyTexture"), 0), "saved texture"))
      body->material.main_texture = *t;
  }
  // Both at 1 is a decal over the paint: the paint goes on as well.
  if (prefs.get_int(key_.make("Car", car, "BodyCol"), 0) == 1) {
    if (const Color* c = color_at(prefs.get_int(key_.make("Car", car, "BodyColor"), 0), "saved paint colour"))
      body->material.color = *c;
  }
}

// ---------------------------------------------------------------------------------------------
// "Decal" 1: the picture is the car's finish, but nothing saved puts it back every frame. Each
// body gets it once as it comes on show, so an imported picture shows on the car at once and a
// previewed decal is not undone under the player's eyes.
void Vantor_CustomizerExample::wear_picture() {
  MeshRenderer* body = body_renderer();
  if (!body) return;
  const std::string* picture = texture_at(kPictureSlot, "picture slot");
  if (!picture) return;
  // The texture name is compared as well as the body, so a changed slot is put on again. The id is
  // only compared, never followed, so it may outlive its body.
  if (body->object().id() == pictured_body_ && *picture == pictured_texture_) return;
  body->material.main_texture = *picture;
  pictured_body_ = body->object().id();
  pictured_texture_ = *picture;
}

// ---------------------------------------------------------------------------------------------
// The rim, unless the rims panel is open. Every frame, so a car with no saved rim wears rim 0.
void Vantor_CustomizerExample::restore_rim(int car) {
  Vantor_CarControllerV3* vehicle = vehicle_of(engine());
  if (!vehicle) return;
  if (Flow::instance && open(Flow::instance->AlloyRimsPanel)) return;
  vehicle->fit_rim(prefs_of(engine()).get_int(key_.make("Car", car, "Rim"), 0));  // checks the index
}

// ---------------------------------------------------------------------------------------------
// The neon: the preview while its panel is open, else the saved colour, faded in.
void Vantor_CustomizerExample::restore_neon(int car) {
  NeonProjector = engine().find_with_tag("Neon");
  neon_id_ = NeonProjector ? NeonProjector->id() : 0;
  Projector* projector = NeonProjector ? NeonProjector->get<Projector>() : nullptr;
  if (!projector) return;
  if (Flow::instance && open(Flow::instance->NeonColorPanel)) {
    // NeonColor turns NeonLight on; while it is off, the open panel shows the car without neon.
    if (!NeonLight) {
      projector->set_enabled(false);
    } else if (const Color* c = color_at(NeonColorIndex, "neon preview colour")) {
      projector->material.color = toward(projector->material.color, *c, kNeonFade);
    }
    return;
  }
  const PrefStore& prefs = prefs_of(engine());
  if (prefs.get_int(key_.make("Car", car, "Neon"), 0) != 1) {
    projector->set_enabled(false);
    return;
  }
  const int n = prefs.get_int(key_.make("Car", car, "NeonColor"), 0);
  const Color* c = color_at(n, "saved neon colour");
  if (!c) return;
  if (n >= 1) projector->set_enabled(true);
  projector->material.color = toward(projector->material.color, *c, kNeonFade);
}

// =============================================================================================
// previews
// =============================================================================================
void Vantor_CustomizerExample::SetColor(int i) {
  // Stored before the checks, because the shop prices ColorIndex even when there is no body to
  // paint.
  ColorIndex = i;
  MeshRenderer* body = body_renderer();
  if (!body) return;
  const Color* c = color_at(i, "paint colour");
  if (!c) return;
  body->material.color = *c;
  // With the picture as decal only the paint changes and the picture stays on the body. Otherwise
  // slot 0 replaces a texture tried earlier, so the paint shows on the stock one.
  if (prefs_of(engine()).get_int("Decal", 0) == 1) return;
  if (const std::string* t = texture_at(0, "default texture")) body->material.main_texture = *t;
}

void Vantor_CustomizerExample::SetTexture(int i) {
  TextureIndex = i;
  MeshRenderer* body = body_renderer();
  if (!body) return;
  const std::string* t = texture_at(i, "texture");
  if (!t) return;
  // White leaves the texture its own colours; the paint left from before would tint it.
  body->material.color = kWhite;
  body->material.main_texture = *t;
}

void Vantor_CustomizerExample::NeonColor(int i) {
  // This call only switches the projector on; the colour follows in restore_neon, which fades
  // toward NeonColorIndex while the neon panel is open.
  NeonLight = true;
  NeonColorIndex = i;
  // By id: the object found by the latest per-frame pass may have gone since.
  if (Object* neon = neon_id_ ? engine().resolve(neon_id_) : nullptr)
    if (Projector* projector = neon->get<Projector>()) projector->set_enabled(true);
}

void Vantor_CustomizerExample::ChangeWheelsBySlider(const Slider& slider) { ChangeWheelsBySlider(slider.value()); }

void Vantor_CustomizerExample::ChangeWheelsBySlider(float slider_value) {
  // Truncated toward zero; a value beyond int is no rim at all.
  const int v = slider_value > -2147483520.f && slider_value < 2147483520.f ? int(slider_value) : -1;
  if (Vantor_CarControllerV3* vehicle = vehicle_of(engine())) vehicle->fit_rim(v);
  // Kept even when there is no vehicle to fit it: the shop looks up the price of this index and
  // refuses one outside its list.
  RimIndex = v;
}

// =============================================================================================
// saves
// =============================================================================================
void Vantor_CustomizerExample::SelectTexture() {
  PrefStore& prefs = prefs_of(engine());
  const int car = car_index();
  // The open panel decides what is saved: a plain colour turns the texture flag "Body" off and the
  // paint flag "BodyCol" on, anything else turns the texture flag on. restore_body reads both
  // flags.
  if (Flow::instance && open(Flow::instance->BasicColorPanel)) {
    prefs.set_int(key_.make("Car", car, "Body"), 0);
    prefs.set_int(key_.make("Car", car, "BodyCol"), 1);
    prefs.set_int(key_.make("Car", car, "BodyColor"), ColorIndex);
    prefs.set_int(key_.make("Car", car, "BodyTexture"), 0);
  } else {
    prefs.set_int(key_.make("Car", car, "Body"), 1);
    // A decal is drawn over the paint, which the restore keeps tinting while a decal panel is
    // open: the paint stays saved under it, or the next start would lose it. A texture colour
    // replaces the paint.
    if (!customizer_decal_panel_open()) prefs.set_int(key_.make("Car", car, "BodyCol"), 0);
    prefs.set_int(key_.make("Car", car, "BodyTexture"), TextureIndex);
    // "Decal" carries no car number, so clearing it gives every car its own saved finish back.
    prefs.set_int("Decal", 0);
  }
}

void Vantor_CustomizerExample::SelectNeon() {
  PrefStore& prefs = prefs_of(engine());
  const int car = car_index();
  prefs.set_int(key_.make("Car", car, "Neon"), 1);
  // "Car0NeonColor" is the chosen colour, while the shop's "Car0NeonCol3" records that colour 3 is
  // owned; the two must be kept apart.
  prefs.set_int(key_.make("Car", car, "NeonColor"), NeonColorIndex);
}

void Vantor_CustomizerExample::SelectRim() { prefs_of(engine()).set_int(key_.make("Car", car_index(), "Rim"), RimIndex); }

// =============================================================================================
// stock tuning operations
// =============================================================================================
void Vantor_CustomizerExample::SaveStats() {
  if (Vantor_CarControllerV3* vehicle = vehicle_of(engine())) vehicle->SaveStats();
}

bool Vantor_CustomizerExample::SaveStats(const PrefWrite& also) {
  const Vantor_CarControllerV3* vehicle = player_vehicle();
  if (!vehicle) return false;
  const TuningWrites tuning(vehicle->tuning_id(), vehicle->tuning());
  // `also` takes entry 0 and the tuning follows from entry 1, so the array has room for at most
  // five tuning writes; a sixth would run past its end.
  std::array<PrefWrite, 6> writes{also};
  std::copy(tuning.writes().begin(), tuning.writes().end(), writes.begin() + 1);
  return prefs_of(engine()).set_all(writes);
}

void Vantor_CustomizerExample::LoadStats() {
  if (Vantor_CarControllerV3* vehicle = vehicle_of(engine())) vehicle->LoadStats();
  // Runs after the load, so the sliders show the loaded values and not those before it.
  CheckUIs();
}

void Vantor_CustomizerExample::ResetStats() {
  if (Vantor_CarControllerV3* vehicle = vehicle_of(engine())) vehicle->ResetStats();
  CheckUIs();
}

void Vantor_CustomizerExample::CheckUIs() {
  const Vantor_CarControllerV3* vehicle = vehicle_of(engine());
  if (!vehicle) return;
  const VehicleTuning& t = vehicle->tuning();
  const auto show = [](Slider* slider, float v) {
    // Set silently, or a connected slider would report a change and send its own value back
    // through the tuning setters.
    if (slider) slider->set_value_silently(v);
  };
  show(FrontCamberSlider, t.front_camber);
  show(RearCamberSlider, t.rear_camber);
  show(SuspensionDistanceSlider, t.suspension_distance);
  show(SpringSlider, t.spring);
  show(DamperSlider, t.damper);
}

namespace {
// `field` picks one member of the tuning; working on a copy keeps the others, and the whole set
// goes back through set_tuning.
void change_tuning(Engine& engine, float VehicleTuning::*field, float value) {
  Vantor_CarControllerV3* vehicle = vehicle_of(engine);
  if (!vehicle) return;
  VehicleTuning t = vehicle->tuning();
  t.*field = value;
  vehicle->set_tuning(t);
}
}  // namespace

void Vantor_CustomizerExample::SetFrontCamber(float v) { change_tuning(engine(), &VehicleTuning::front_camber, v); }
void Vantor_CustomizerExample::SetRearCamber(float v) { change_tuning(engine(), &VehicleTuning::rear_camber, v); }
void Vantor_CustomizerExample::SetSuspensionDistance(float v) {
  change_tuning(engine(), &VehicleTuning::suspension_distance, v);
}
void Vantor_CustomizerExample::SetSpring(float v) { change_tuning(engine(), &VehicleTuning::spring, v); }
void Vantor_CustomizerExample::SetDamper(float v) { change_tuning(engine(), &VehicleTuning::damper, v); }

// =============================================================================================
// slider connections
// =============================================================================================
namespace {
// The callback holds the object's id, not the customiser's address, and resolves it at each
// change: once the customiser has gone or is switched off, the change is ignored. The engine is
// held by reference and so must outlive the slider's callbacks.
template <class F>
void connect(Slider& slider, Vantor_CustomizerExample& customizer, F call) {
  Engine& engine = customizer.engine();
  const std::uint64_t id = customizer.object().id();
  slider.on_value_changed.push_back([&engine, id, call](float value) {
    Object* o = engine.resolve(id);
    Vantor_CustomizerExample* c = o ? o->get<Vantor_CustomizerExample>() : nullptr;
    if (c && c->active_and_enabled()) call(*c, value);
  });
}
}  // namespace

void connect_tuning_slider(Slider& slider, Vantor_CustomizerExample& customizer,
                           void (Vantor_CustomizerExample::*set)(float)) {
  connect(slider, customizer, [set](Vantor_CustomizerExample& c, float v) { (c.*set)(v); });
}

void connect_rim_slider(Slider& slider, Vantor_CustomizerExample& customizer) {
  connect(slider, customizer, [](Vantor_CustomizerExample& c, float v) { c.ChangeWheelsBySlider(v); });
}

}  // namespace bl
