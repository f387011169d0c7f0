// Vantor_CustomizerExample: the look of the car on show. The vehicle package's customiser, kept
// with its stock tuning operations, extended by the game with the car's body finish, neon and rim:
//
//   preview   SetColor, SetTexture, NeonColor, ChangeWheelsBySlider change the car at once and
//             save nothing;
//   save      SelectTexture, SelectNeon, SelectRim write the car's saved look ("Car" + i + ...);
//   restore   every frame the saved look is put back on whatever car is on show, except the part
//             whose garage panel (Flow) is open, so closing a panel brings the saved look back.
//
// Saved look of car i (integers, absent reads 0): "Car<i>Body" 1 = the finish is the texture slot
// "Car<i>BodyTexture"; "Car<i>BodyCol" 1 = the finish is the paint colour "Car<i>BodyColor";
// "Car<i>Neon" 1 with "Car<i>NeonColor"; "Car<i>Rim". The global "Decal" 1 means the player's
// picture (slot 18) is on the body: the body restore then stands aside, and the picture is put on
// each body that comes on show once (and again when slot 18 takes another picture), so the car
// wears it from the start of the garage while a decal previewed over it stays until the car changes.
//
// The render data it changes: the Material of the MeshRenderer on the first active object tagged
// "Body" (colour = paint, main texture = a name in the TextureTable) and the Projector on the
// object tagged "Neon" (enabled = lit, material colour = glow). Textures are names, so `textures`
// and `DefaultTextures` hold texture names.
//
// Indices from saved progress or from a preview are checked against their arrays: one outside is
// never used; the step that needs it is skipped and logged once per array.
//
// The car index is CanvasManager's `i`, read afresh at every use (car 0 without a controller).
// Other components reach the customiser through Instance(), which finds it lazily and caches it.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/prefs/pref_key.h"
#include "platform/ui/color.h"

namespace bl {

class MeshRenderer;
struct PrefWrite;
class Projector;
class Slider;
class Vantor_CarControllerV3;

class Vantor_CustomizerExample final : public Component {
  BL_COMPONENT(Vantor_CustomizerExample)
 public:
  // ---- the package's stock tuning controls (scene); only the stock operations use them ----
  Object* TuningMenu = nullptr;
  Slider* FrontCamberSlider = nullptr;
  Slider* RearCamberSlider = nullptr;
  Slider* SuspensionDistanceSlider = nullptr;
  Slider* SpringSlider = nullptr;
  Slider* DamperSlider = nullptr;

  // ---- the game's fields (scene) ----
  std::vector<Color> Colors;                // palette of body paint and neon
  std::vector<std::string> textures;        // body texture slots; 0 = car's default, 18 = picture
  std::vector<std::string> DefaultTextures; // default body texture of each showroom car
  int TextureIndex = 0;                     // texture slot last previewed
  int ColorIndex = 0;                       // paint colour last previewed
  int NeonColorIndex = 0;                   // neon colour last previewed (or loaded at start)
  Object* NeonProjector = nullptr;          // the object tagged "Neon", looked up every frame
  int RimIndex = 0;                         // rim model last previewed
  bool NeonLight = false;                   // a neon preview is lit; every garage Back clears it

  static constexpr int kPictureSlot = 18;
  // A new picture came into slot 18 (a dropped file): the body on show wears it on the next frame.
  void wear_new_picture() { pictured_body_ = 0; }

  // The customiser of the scene: the cached one, else the first in the scene (then cached).
  static Vantor_CustomizerExample* Instance(Engine& engine);

  // ---- previews ----
  void SetColor(int i);
  void SetTexture(int i);
  void NeonColor(int i);
  void ChangeWheelsBySlider(const Slider& slider);
  void ChangeWheelsBySlider(float slider_value);  // the same, for scripts

  // ---- saves ----
  void SelectTexture();
  void SelectNeon();
  void SelectRim();

  // ---- stock tuning operations: forward to the active player vehicle ----
  void SaveStats();
  // The tuning saved together with `also` (the garage's payment) in one transaction: both or
  // neither. False when there is no player vehicle or the store refused (logged).
  bool SaveStats(const PrefWrite& also);
  void LoadStats();  // then CheckUIs
  void ResetStats();
  void CheckUIs();   // the stock sliders show the vehicle's current values
  void SetFrontCamber(float degrees);
  void SetRearCamber(float degrees);
  void SetSuspensionDistance(float metres);
  void SetSpring(float newtons_per_metre);
  void SetDamper(float newton_seconds_per_metre);

  // ---- timed task ----
  Task wait();

  // The body's renderer (first active "Body"), or null.
  MeshRenderer* body_renderer() const;
  // The active player vehicle of this scene, or null.
  Vantor_CarControllerV3* player_vehicle() const;
  int car_index() const;

 protected:
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  void restore_body(int car);
  void restore_rim(int car);
  void restore_neon(int car);
  // Entry `index` of a table, or null (logged once per table) when it lies outside.
  const Color* color_at(int index, const char* what) const;
  const std::string* texture_at(int index, const char* what) const;

  static inline Vantor_CustomizerExample* instance_ = nullptr;
  PrefKey key_;
  std::uint64_t neon_id_ = 0;  // NeonProjector's id, to check it still lives
  std::uint64_t pictured_body_ = 0;  // the body the picture was last put on ("Decal" 1)
  std::string pictured_texture_;     // ... and the slot 18 texture it got

  void wear_picture();
};

// Every change of `slider` calls `set` on the customiser, while it lives and runs. By id, since
// the slider may outlive the customiser's object.
void connect_tuning_slider(Slider& slider, Vantor_CustomizerExample& customizer,
                           void (Vantor_CustomizerExample::*set)(float));
// Every change of the rim slider previews that rim.
void connect_rim_slider(Slider& slider, Vantor_CustomizerExample& customizer);

}  // namespace bl
