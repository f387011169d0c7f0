/*
 * Renders the mixer into memory and measures the samples, so pitch, loudness and silence are
 * checked without a sound device. Commands are pushed into the mixer's queue and take effect in a
 * later render; most tests render once to let a change settle and measure the next stretch. The
 * queue is also tested alone, for refusing items when full and for order across two threads. The
 * last tests go through Audio, first by rendering its mixer directly and then with SDL's dummy
 * driver.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/mixer.h"

namespace bl::test {
namespace {

constexpr int kRate = 48000;

// The buffer is interleaved stereo and render() counts frames: 0.5 s is 24000 frames, or 48000
// floats. Calls on one mixer continue where the last one stopped.
std::vector<float> render(Mixer& mixer, float seconds) {
  std::vector<float> out(std::size_t(seconds * kRate) * 2);
  mixer.render(out.data(), int(out.size() / 2));
  return out;
}

// The skip is in frames, not samples, so it means the same time as in a mono signal.
std::vector<float> left_channel(const std::vector<float>& stereo, std::size_t skip_frames = 0) {
  std::vector<float> mono;
  for (std::size_t f = skip_frames; f < stereo.size() / 2; ++f) mono.push_back(stereo[2 * f]);
  return mono;
}

// A sum, not a mean, so it grows with length: compare only buffers of equal duration.
double energy(const std::vector<float>& samples) {
  double e = 0.0;
  for (float s : samples) e += double(s) * double(s);
  return e;
}

// A NaN loses the comparison in std::max and leaves no trace here, so a peak within range does not
// prove that the samples are finite.
float peak(const std::vector<float>& samples) {
  float p = 0.f;
  for (float s : samples) p = std::max(p, std::fabs(s));
  return p;
}

// The fundamental by autocorrelation: the shortest lag (within 15..500 Hz) at which the signal
// matches itself nearly as well as at its best. Every harmonic repeats at the fundamental's
// period, and multiples of the period match no better, so the shortest good lag is the period.
float fundamental(const std::vector<float>& x) {
  const int min_lag = kRate / 500, max_lag = kRate / 15;
  // Lags run from 96 to 3200, and one more is computed so that the last candidate has a right-hand
  // neighbour to compare with.
  std::vector<double> r(std::size_t(max_lag + 2), 0.0);
  for (int lag = min_lag; lag <= max_lag + 1; ++lag) {
    double sum = 0.0;
    for (std::size_t i = 0; i + std::size_t(lag) < x.size(); ++i) sum += double(x[i]) * double(x[i + std::size_t(lag)]);
    // Longer lags have fewer products, so the mean is taken to keep them comparable. The signal
    // must be longer than the largest lag, or the unsigned subtraction wraps.
    r[std::size_t(lag)] = sum / double(x.size() - std::size_t(lag));
  }
  const double best = *std::max_element(r.begin() + min_lag, r.end());
  for (int lag = min_lag + 1; lag <= max_lag; ++lag) {
    const std::size_t k = std::size_t(lag);
    // At 60 Hz the period is 800 frames; lag 1600 matches as well but comes later, so the first
    // local peak wins.
    if (r[k] >= 0.9 * best && r[k] >= r[k - 1] && r[k] >= r[k + 1]) return float(kRate) / float(lag);
  }
  return 0.f;
}

AudioCommand loop(Loop which, float gain, float frequency, float load = 0.f) {
  AudioCommand c;
  c.kind = AudioCommand::Kind::SetLoop;
  c.id = std::uint8_t(which);
  c.loop = {gain, frequency, load, 0.f};
  return c;
}

AudioCommand cue(Cue which, float gain) {
  AudioCommand c;
  c.kind = AudioCommand::Kind::Play;
  c.id = std::uint8_t(which);
  c.gain = gain;
  return c;
}

AudioCommand master(float gain) {
  AudioCommand c;
  c.kind = AudioCommand::Kind::SetMaster;
  c.gain = gain;
  return c;
}

TEST(Mixer, EnginePitchFollowsTheFiringRate) {
  float last = 0.f;
  for (float hz : {30.f, 60.f, 120.f, 200.f}) {
    Mixer mixer(kRate);
    mixer.push(loop(Loop::Engine, 0.6f, hz));
    // Leaves out the first 0.1 s, so the start of the loop does not disturb the measurement.
    const std::vector<float> x = left_channel(render(mixer, 0.35f), kRate / 10);
    const float measured = fundamental(x);
    EXPECT_NEAR(measured, hz, hz * 0.04f) << "engine at " << hz << " Hz";
    EXPECT_GT(measured, last);
    last = measured;
  }
}

TEST(Mixer, SilenceWhenNothingPlaysAndOnceALoopIsTurnedOff) {
  Mixer mixer(kRate);
  EXPECT_EQ(peak(render(mixer, 0.1f)), 0.f);

  mixer.push(loop(Loop::Engine, 0.6f, 40.f));
  EXPECT_GT(peak(render(mixer, 0.2f)), 0.05f);
  mixer.push(loop(Loop::Engine, 0.f, 40.f));
  render(mixer, 0.5f);  // the glide down
  EXPECT_LT(peak(render(mixer, 0.1f)), 1e-4f);
}

TEST(Mixer, ACueAddsEnergyInProportionToItsPowerAndEnds) {
  std::vector<double> energies;
  for (float gain : {0.25f, 0.5f, 1.f}) {
    Mixer mixer(kRate);
    mixer.push(cue(Cue::Thud, gain));
    // A fresh mixer for each gain and the same duration make the sums comparable: from 0.25 to 0.5
    // the gain doubles and the energy grows fourfold.
    energies.push_back(energy(render(mixer, 0.6f)));
    EXPECT_EQ(mixer.active_cues(), 0) << "the thud is over after 0.6 s";
  }
  // Below the limiter the mixer is linear: power goes with the square of the gain.
  EXPECT_NEAR(energies[1] / energies[0], 4.0, 0.4);
  EXPECT_NEAR(energies[2] / energies[1], 4.0, 0.6);
}

TEST(Mixer, MasterGainZeroIsSilenceAndComesBack) {
  Mixer mixer(kRate);
  mixer.push(loop(Loop::Engine, 0.6f, 50.f));
  mixer.push(master(0.f));
  render(mixer, 0.3f);
  EXPECT_LT(peak(render(mixer, 0.2f)), 1e-4f);
  mixer.push(master(1.f));
  render(mixer, 0.2f);
  EXPECT_GT(peak(render(mixer, 0.2f)), 0.05f);
}

TEST(Mixer, OutputStaysWithinRangeWithEverythingAtOnce) {
  Mixer mixer(kRate);
  mixer.push(loop(Loop::Engine, 1.f, 80.f, 1.f));
  mixer.push(loop(Loop::Squeal, 1.f, 1.f));
  for (int k = 0; k < int(Cue::kCount); ++k) mixer.push(cue(Cue(k), 1.f));
  const std::vector<float> out = render(mixer, 0.3f);
  EXPECT_LE(peak(out), 1.f);
  for (float s : out) ASSERT_TRUE(std::isfinite(s));
}

TEST(Mixer, AFullQueueDropsInsteadOfWaiting) {
  Mixer mixer(kRate);
  int accepted = 0;
  // Nothing renders in between, so the queue only fills: the last 100 pushes are refused and
  // counted.
  for (int k = 0; k < int(Mixer::kQueueSize) + 100; ++k) accepted += mixer.push(cue(Cue::Click, 1.f)) ? 1 : 0;
  EXPECT_EQ(accepted, int(Mixer::kQueueSize));
  EXPECT_EQ(mixer.dropped(), 100u);
  mixer.apply_commands();
  EXPECT_TRUE(mixer.push(cue(Cue::Click, 1.f)));
}

TEST(SpscQueue, CarriesEveryItemInOrderAcrossThreads) {
  SpscQueue<int, 64> queue;
  constexpr int kItems = 200000;
  std::thread producer([&] {
    // A refused push leaves k as it is, so the same item is tried again until the reader has made
    // room.
    for (int k = 0; k < kItems;)
      if (queue.push(k)) ++k;
  });
  int expected = 0, got = 0;
  while (expected < kItems) {
    if (queue.pop(got)) {
      ASSERT_EQ(got, expected++);
    }
  }
  producer.join();
}

TEST(Audio, MuteAndSuspendSilenceTheMasterAndKeepTheVolume) {
  Audio audio(kRate);
  audio.set_master_volume(0.7f);
  audio.set_loop(Loop::Engine, {0.6f, 50.f, 0.f, 0.f});
  audio.set_muted(true);
  std::vector<float> out(std::size_t(kRate / 2) * 2);
  audio.mixer().render(out.data(), kRate / 2);
  audio.mixer().render(out.data(), kRate / 10);
  // The second render overwrote only the first 0.1 s of the buffer; the rest still holds the fade
  // into silence.
  EXPECT_LT(peak(std::vector<float>(out.begin(), out.begin() + kRate / 10 * 2)), 1e-4f);
  audio.set_muted(false);
  audio.set_suspended(true);
  audio.mixer().render(out.data(), kRate / 2);
  // Looks at the second half of the buffer only, from 0.25 s on, once the fade is over.
  EXPECT_LT(peak(std::vector<float>(out.begin() + kRate / 4 * 2, out.end())), 1e-4f);
  EXPECT_FLOAT_EQ(audio.master_volume(), 0.7f);
  audio.set_suspended(false);
  audio.mixer().render(out.data(), kRate / 2);
  EXPECT_GT(peak(out), 0.02f);
}

TEST(Audio, OpensSdlsDummyDeviceAndClosesWhilePlaying) {
  // Must be set before the device is opened; the dummy driver needs no sound hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Audio audio(kRate);
  ASSERT_TRUE(audio.open_device());
  audio.set_loop(Loop::Engine, {0.5f, 40.f, 0.f, 0.f});
  audio.play(Cue::Chime);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  audio.close_device();
  EXPECT_FALSE(audio.device_open());
  EXPECT_EQ(audio.cues_played(Cue::Chime), 1);
}

}  // namespace
}  // namespace bl::test
