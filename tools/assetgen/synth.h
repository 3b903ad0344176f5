// Sound synthesis for the generated music and effects: oscillators, envelopes, filters, and a
// loop buffer whose note tails wrap around so a rendered loop repeats without a seam.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv::assetgen {

constexpr float TAU = 6.28318530718f;

float midi_hz(float note);

// Deterministic white noise.
class Noise {
 public:
  explicit Noise(uint32_t seed = 1) : s_(seed ? seed : 1) {}
  float next();  // -1..1

 private:
  uint32_t s_;
};

// A one-pole low-pass filter.
struct OnePole {
  float z = 0;
  float run(float x, float cutoff_hz, float rate);
};

// A state-variable filter; `run` returns the low, band or high output.
struct Svf {
  float low = 0, band = 0;
  enum Mode { lowpass, bandpass, highpass };
  float run(float x, float cutoff_hz, float q, float rate, Mode mode);
};

// A band-limited sawtooth (polyBLEP), square and a plain sine, phase in 0..1.
float saw_blep(float phase, float dphase);
float square_blep(float phase, float dphase, float width = 0.5f);

// A mono or stereo buffer; adding past the end wraps to the start when `wrap` is set.
class Mixdown {
 public:
  Mixdown(int rate, int channels, double seconds, bool wrap);
  int rate() const { return rate_; }
  size_t frames() const { return frames_; }
  // Adds one sample at a frame index with a pan (-1 left .. +1 right).
  void add(int64_t frame, float v, float pan = 0.0f);
  // Scales so the peak is `peak`, with a gentle soft clip.
  void normalize(float peak);
  // Fades the first and last milliseconds (one-shots only).
  void fade_edges(float in_ms, float out_ms);
  const std::vector<float>& samples() const { return buf_; }

 private:
  int rate_, channels_;
  size_t frames_;
  bool wrap_;
  std::vector<float> buf_;
};

// Instruments render one note into a mixdown at a start time (seconds) for a duration.
void inst_pad(Mixdown& m, double t, double dur, float note, float vel, float pan);
void inst_epiano(Mixdown& m, double t, double dur, float note, float vel, float pan);
void inst_bass(Mixdown& m, double t, double dur, float note, float vel, float cutoff);
void inst_pluck(Mixdown& m, double t, double dur, float note, float vel, float pan);
void inst_lead(Mixdown& m, double t, double dur, float note, float vel, float pan);
void inst_brass(Mixdown& m, double t, double dur, float note, float vel, float pan);
void inst_bell(Mixdown& m, double t, float note, float vel, float decay, float pan);
void drum_kick(Mixdown& m, double t, float vel);
void drum_snare(Mixdown& m, double t, float vel);
void drum_hat(Mixdown& m, double t, float vel, bool open);
void drum_clap(Mixdown& m, double t, float vel);

}  // namespace zv::assetgen
