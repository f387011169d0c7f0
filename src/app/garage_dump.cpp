/*
 * Builds the "garage" section of a script's dump out of the scene objects and the saved
 * preferences. register_garage_dump hands fill_garage to the dump registry under that name, and
 * fill_garage starts from the customizer, whose car index also forms the preference key of the
 * saved rim. Parts that a scene may lack, such as the body renderer or the neon, become null and a
 * missing panel tree becomes an empty array, so their keys stay in the output.
 */
#include "app/garage_dump.h"

#include <cmath>

#include "app/dump_numbers.h"
#include "app/script_registry.h"
#include "garage/flow.h"
#include "garage/res.h"
#include "garage/vantor_customizer_example.h"
#include "platform/core/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/projector.h"
#include "platform/vehicle/vantor_car_controller_v3.h"

namespace bl {

namespace {

nlohmann::json colour(const Color& c) {
  return {thousandths(c.r), thousandths(c.g), thousandths(c.b), thousandths(c.a)};
}

// The names come out in the order of this array, whatever order the panels were opened in.
void fill_open_panels(const Flow& f, nlohmann::json& out) {
  out = nlohmann::json::array();
  const Object* const panels[] = {f.MainButtons,       f.ColorButtons,      f.DecalsButtons,    f.WheelButtons,
                                  f.BasicColorPanel,   f.CandyColorPanel,   f.ArmyColorPanel,   f.SpecialColorPanel,
                                  f.AlloyRimsPanel,    f.ChamberPanel,      f.SuspensionPanel,  f.BasicDecalPanel,
                                  f.FlagsDecalPanel,   f.SpecialDecalPanel, f.NeonColorPanel,   f.OkPanel,
                                  f.Transission};
  for (const Object* p : panels)
    if (Flow::open(p)) out.push_back(p->name());
}

void fill_garage(Engine& engine, nlohmann::json& section) {
  Vantor_CustomizerExample* c = Vantor_CustomizerExample::Instance(engine);
  if (!c) {
    section = nullptr;
    return;
  }
  const int car = c->car_index();
  section["car"] = car;
  if (const MeshRenderer* body = c->body_renderer())
    section["body"] = {{"color", colour(body->material.color)}, {"texture", body->material.main_texture}};
  else
    section["body"] = nullptr;

  const PrefStore* prefs = engine.service<PrefStore>();
  // For car 2 the key is "Car2Rim". A missing key and a missing preference store both read as 0.
  const int saved_rim = prefs ? prefs->get_int("Car" + std::to_string(car) + "Rim", 0) : 0;
  const Vantor_CarControllerV3* vehicle = c->player_vehicle();
  // Rim 0 is a valid index, so only a negative value or a missing vehicle becomes null.
  section["rim"] = {{"fitted", vehicle && vehicle->fitted_rim() >= 0 ? nlohmann::json(vehicle->fitted_rim()) : nullptr},
                    {"saved", saved_rim}};

  const Object* neon = engine.find_with_tag("Neon");
  const Projector* projector = neon ? neon->get<Projector>() : nullptr;
  // A projector that is switched off is still reported, with "on" false; null means that none was
  // found.
  if (projector)
    section["neon"] = {{"on", projector->enabled()}, {"color", colour(projector->material.color)}};
  else
    section["neon"] = nullptr;

  if (const Flow* flow = Flow::instance) fill_open_panels(*flow, section["open"]);
  else section["open"] = nlohmann::json::array();

  nlohmann::json& picture = section["picture"];
  const std::size_t slot = std::size_t(Vantor_CustomizerExample::kPictureSlot);
  // The index is valid only when the list holds more than kPictureSlot entries; a shorter list
  // gives null.
  picture["slot18"] = c->textures.size() > slot ? nlohmann::json(c->textures[slot]) : nullptr;
  const res* loader = engine.find_component<res>();
  const res::State state = loader ? loader->state() : res::State{};
  picture["loaded"] = state.loaded;
  picture["source"] = state.source;
  if (state.loaded) {
    picture["width"] = state.width;
    picture["height"] = state.height;
    picture["source_width"] = state.source_width;
    picture["source_height"] = state.source_height;
  } else {
    picture["keeps"] = "the scene texture";
    picture["reason"] = loader ? state.reason : "no picture loader in the scene";
  }
}

}  // namespace

void register_garage_dump() { register_dump_section("garage", fill_garage); }

}  // namespace bl
