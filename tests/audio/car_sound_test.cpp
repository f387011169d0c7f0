// The car's sounds, read from a real car in the real physics: silence with the engine off, the
// starter and a note that follows the engine, a click at each lever position, a squeal only when
// the tyres slide, and one thud per impact with a power that follows its speed.
#include "platform/audio/audio.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "sound/car_sound.h"
#include "sound/sound_hooks.h"
#include "sound/sound_settings.h"
#include "vehicle/vehicle_fixture.h"

namespace bl::test {
namespace {

class CarSoundTest : public VehicleTest {
 protected:
  CarSoundTest() : car(make_car()) {
    engine.set_service<Audio>(&audio);
    engine.build_scene([&](Engine& e) { sound = &e.create("Sound").add<CarSound>(); });
    seconds(0.5f);
  }
  // The cars still switch off as the engine goes, after this fixture's members: they must not
  // reach an Audio that has gone.
  ~CarSoundTest() override { engine.set_service<Audio>(nullptr); }
  const LoopParams& note() const { return audio.loop(Loop::Engine); }

  Audio audio;
  Vantor_CarControllerV3& car;
  CarSound* sound = nullptr;
};

TEST_F(CarSoundTest, AStoppedEngineIsSilentAndAStartedOneFollowsItsSpeed) {
  EXPECT_EQ(note().gain, 0.f);
  EXPECT_EQ(audio.cues_played(Cue::Starter), 0);

  car.start_engine();
  seconds(0.5f);
  EXPECT_EQ(audio.cues_played(Cue::Starter), 1);
  EXPECT_GT(note().gain, 0.f);
  const float idle = note().frequency;
  EXPECT_NEAR(idle, CarSound::firing_hz(std::max(car.engine_rpm(), sound->idle_rpm)), 0.5f);

  input.set_axis("Vertical", 1.f);
  seconds(3.f);
  EXPECT_GT(note().frequency, idle * 1.5f) << "the note rises with the engine";
  EXPECT_GT(note().load, 0.9f);

  input.set_axis("Vertical", 0.f);
  car.stop_engine();
  seconds(0.2f);
  EXPECT_EQ(note().gain, 0.f);
  EXPECT_EQ(audio.cues_played(Cue::Starter), 1);
}

TEST_F(CarSoundTest, TheLeverClicksOncePerPosition) {
  car.semi_automatic_gear = true;
  car.neutral = true;
  frame();
  car.neutral = false;  // park -> drive
  frame();
  car.change_gear(-1);  // drive -> reverse
  frame();
  frame();
  EXPECT_EQ(audio.cues_played(Cue::GearClick), 3);
}

TEST_F(CarSoundTest, TyresSquealOnlyWhileTheySlide) {
  car.start_engine();
  input.set_axis("Vertical", 1.f);
  seconds(2.5f);
  EXPECT_EQ(audio.loop(Loop::Squeal).gain, 0.f) << "straight on, the tyres roll";
  input.set_axis("Vertical", 0.f);
  input.set_axis("Horizontal", 1.f);
  input.set_key(Key::Space, true);
  float loudest = 0.f;
  for (int k = 0; k < 60; ++k) {
    frame();
    loudest = std::max(loudest, audio.loop(Loop::Squeal).gain);
  }
  EXPECT_GT(loudest, 0.1f) << "a handbrake turn squeals";
}

TEST_F(CarSoundTest, EachImpactThudsOnceWithPowerInStepWithItsSpeed) {
  engine.build_scene([&](Engine& e) {
    Object& wall = e.create("Wall");
    wall.set_position({0.f, 1.f, 12.f});
    wall.add<BoxCollider>().size = {10.f, 2.f, 0.5f};
  });
  car.start_engine();
  input.set_axis("Vertical", 1.f);
  seconds_until([&] { return car.impact_count() > 0; }, 10.f);
  input.set_axis("Vertical", 0.f);
  frame();
  ASSERT_GT(car.impact_count(), 0);
  EXPECT_EQ(audio.cues_played(Cue::Thud), car.impact_count());

  // Power is gain squared: twice the speed, twice the power, up to the full-power speed.
  for (float v : {1.f, 2.f, 4.f}) {
    const float g1 = sound->thud_gain(v), g2 = sound->thud_gain(2.f * v);
    EXPECT_NEAR(g2 * g2 / (g1 * g1), 2.f, 1e-4f) << v << " m/s";
  }
  EXPECT_FLOAT_EQ(sound->thud_gain(100.f), 1.f);
  EXPECT_EQ(sound->thud_gain(0.f), 0.f);
}

class SoundSettingsTest : public VehicleTest {
 protected:
  SoundSettingsTest() {
    install_sound_hooks();
    engine.set_service<Audio>(&audio);
    engine.build_scene([&](Engine& e) {
      Object& o = e.create("Sound");
      Slider& slider = e.create("Volume", &o).add<Slider>();
      settings = &o.add<SoundSettings>();
      settings->VolumeSliders.push_back(&slider);
      this->slider = &slider;
      button = &e.create("MuteBtn", &o).add<Button>();
      button->on_click.push_back(bind(*settings, "ToggleMute"));
    });
    frame();
  }
  ~SoundSettingsTest() override {
    Button::press_hook = nullptr;
    engine.set_service<Audio>(nullptr);
  }

  Audio audio;
  SoundSettings* settings = nullptr;
  Slider* slider = nullptr;
  Button* button = nullptr;
};

TEST_F(SoundSettingsTest, StoredVolumeAndMuteReachTheMixerAndTheSlider) {
  struct Case {
    int stored;
    float heard;
  };
  for (const Case& c : {Case{40, 0.4f}, Case{0, 0.f}, Case{5000, 1.f}, Case{-7, 0.f}}) {
    prefs->set_int("SoundVolume", c.stored);
    frame();
    EXPECT_FLOAT_EQ(audio.master_volume(), c.heard) << c.stored;
    EXPECT_FLOAT_EQ(slider->value(), c.heard * 100.f) << c.stored;
  }

  slider->set_value(65.f);
  EXPECT_EQ(prefs->get_int("SoundVolume"), 65);

  EXPECT_FALSE(audio.muted());
  ASSERT_TRUE(button->press());
  frame();
  EXPECT_EQ(prefs->get_int("SoundMute"), 1);
  EXPECT_TRUE(audio.muted());
  EXPECT_EQ(audio.cues_played(Cue::Click), 1) << "a press clicks";
  button->press();
  frame();
  EXPECT_FALSE(audio.muted());
}

}  // namespace
}  // namespace bl::test
