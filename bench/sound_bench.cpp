// The mixer's cost on the audio thread: rendering one 512-frame buffer (the device's block) with
// the engine note alone, and with every loop and cue at once. A 48 kHz device asks for a buffer
// every 10.7 ms.
//
//   bench_sound [--wav FILE] [benchmark flags]
// --wav writes eight seconds of the car as the game voices it (a start, a rev up and down with
// the squeal, a thud, the lever, a chime) to a 16-bit stereo WAV, to listen to without a window.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/audio/mixer.h"
#include "sound/car_sound.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;

bl::AudioCommand set_loop(bl::Loop loop, bl::LoopParams p) {
  bl::AudioCommand c;
  c.kind = bl::AudioCommand::Kind::SetLoop;
  c.id = std::uint8_t(loop);
  c.loop = p;
  return c;
}

bl::AudioCommand play(bl::Cue cue, float gain = 1.f) {
  bl::AudioCommand c;
  c.kind = bl::AudioCommand::Kind::Play;
  c.id = std::uint8_t(cue);
  c.gain = gain;
  return c;
}

void BM_EngineNote(benchmark::State& state) {
  bl::Mixer mixer(kRate);
  mixer.push(set_loop(bl::Loop::Engine, {0.5f, 60.f, 0.5f, 0.f}));
  std::vector<float> out(kBlock * 2);
  for (auto _ : state) {
    mixer.render(out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_EngineNote);

void BM_EverythingAtOnce(benchmark::State& state) {
  bl::Mixer mixer(kRate);
  mixer.push(set_loop(bl::Loop::Engine, {0.5f, 60.f, 0.5f, 0.f}));
  mixer.push(set_loop(bl::Loop::Squeal, {0.5f, 1.f, 0.f, 0.f}));
  std::vector<float> out(kBlock * 2);
  int block = 0;
  for (auto _ : state) {
    if (block++ % 8 == 0)  // keep all sixteen cue voices busy
      for (int k = 0; k < bl::Mixer::kCueVoices; ++k) mixer.push(play(bl::Cue(k % int(bl::Cue::kCount))));
    mixer.render(out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_EverythingAtOnce);

void put16(std::FILE* f, std::uint16_t v) { std::fwrite(&v, 2, 1, f); }
void put32(std::FILE* f, std::uint32_t v) { std::fwrite(&v, 4, 1, f); }

bool write_demo(const char* path) {
  bl::Mixer mixer(kRate);
  std::vector<float> all;
  std::vector<float> block(kBlock * 2);
  const int blocks = 8 * kRate / kBlock;
  mixer.push(play(bl::Cue::Starter, 0.7f));
  for (int b = 0; b < blocks; ++b) {
    const float t = float(b * kBlock) / kRate;
    const float rev = t < 1.f ? 0.f : t < 4.f ? (t - 1.f) / 3.f : t < 6.f ? 1.f - (t - 4.f) / 2.f : 0.f;
    const float rpm = 850.f + rev * 4500.f;
    const float load = t > 1.f && t < 4.f ? 1.f : 0.f;
    mixer.push(set_loop(bl::Loop::Engine, {0.3f + 0.25f * load + 0.15f * rpm / 6000.f, bl::CarSound::firing_hz(rpm), load, 0.f}));
    mixer.push(set_loop(bl::Loop::Squeal, {t > 4.5f && t < 5.5f ? 0.4f : 0.f, 1.f, 0.f, 0.f}));
    if (b == int(6.2f * kRate / kBlock)) mixer.push(play(bl::Cue::Thud, 0.9f));
    if (b == int(6.9f * kRate / kBlock)) mixer.push(play(bl::Cue::GearClick, 0.8f));
    if (b == int(7.2f * kRate / kBlock)) mixer.push(play(bl::Cue::Chime));
    mixer.render(block.data(), kBlock);
    all.insert(all.end(), block.begin(), block.end());
  }
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const std::uint32_t data_bytes = std::uint32_t(all.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  put32(f, 36 + data_bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put32(f, 16);
  put16(f, 1);  // PCM
  put16(f, 2);
  put32(f, kRate);
  put32(f, kRate * 4);
  put16(f, 4);
  put16(f, 16);
  std::fwrite("data", 1, 4, f);
  put32(f, data_bytes);
  for (float s : all) put16(f, std::uint16_t(std::int16_t(s * 32767.f)));
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int k = 1; k + 1 < argc; ++k) {
    if (std::strcmp(argv[k], "--wav") == 0) {
      if (!write_demo(argv[k + 1])) {
        std::fprintf(stderr, "bench_sound: could not write %s\n", argv[k + 1]);
        return 1;
      }
      std::printf("wrote %s\n", argv[k + 1]);
      return 0;
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
