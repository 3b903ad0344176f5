/*
 * Synthesizes notes and drum hits and sums them into one sample buffer. An instrument runs a
 * callback through render(), which walks the frames of the note; the callback builds a sample from
 * oscillators or noise, shapes it with a filter or an envelope, and hands it to Mixdown::add().
 * Oscillator phases, noise and filter state are local to a call, so notes do not affect one
 * another. normalize() and fade_edges() work on the whole buffer and belong after the last note,
 * because add() keeps summing into the same samples.
 */
#include "tools/assetgen/synth.h"

#include <algorithm>
#include <cmath>

namespace zv::assetgen {

float midi_hz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// A xorshift step. A state of 0 would stay 0 and return -1 for good, so the state must not be
// zero.
float Noise::next() {
  s_ ^= s_ << 13;
  s_ ^= s_ >> 17;
  s_ ^= s_ << 5;
  return float(s_) / 2147483648.0f - 1.0f;
}

float OnePole::run(float x, float cutoff_hz, float rate) {
  float a = 1.0f - std::exp(-TAU * cutoff_hz / rate);
  z += (x - z) * a;
  return z;
}

float Svf::run(float x, float cutoff_hz, float q, float rate, Mode mode) {
  // Trapezoidal state-variable filter: stable at any cutoff below Nyquist.
  float g = std::tan(3.14159265f * std::min(cutoff_hz, rate * 0.45f) / rate);
  // The cap above, at 0.45 of the rate, keeps tan away from its pole at half the rate, and the
  // floor on q bounds the damping k. band and low carry over between calls, so a voice needs its
  // own filter.
  float k = 1.0f / std::max(0.3f, q);
  float a1 = 1.0f / (1.0f + g * (g + k)), a2 = g * a1, a3 = g * a2;
  float v3 = x - low;
  float v1 = a1 * band + a2 * v3;
  float v2 = low + a2 * band + a3 * v3;
  band = 2.0f * v1 - band;
  low = 2.0f * v2 - low;
  switch (mode) {
    case lowpass: return v2;
    case bandpass: return v1;
    default: return x - k * v1 - v2;
  }
}

namespace {

// Smooths the jump at phase 0 over one sample on either side to reduce aliasing. At t = 0 it
// returns -1, so saw_blep gives 0, the middle of its drop from 1 to -1.
float blep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

float frac(float x) { return x - std::floor(x); }

}  // namespace

float saw_blep(float phase, float dphase) { return 2.0f * phase - 1.0f - blep(phase, dphase); }

float square_blep(float phase, float dphase, float width) {
  float v = phase < width ? 1.0f : -1.0f;
  v += blep(phase, dphase);
  // Shifts the phase so that the edge at width lands on 0, where blep expects a jump, and
  // subtracts because this edge falls.
  v -= blep(frac(phase + 1.0f - width), dphase);
  return v;
}

// buf_ is sized from frames_, and members initialise in declaration order, so frames_ must stay
// declared before buf_.
Mixdown::Mixdown(int rate, int channels, double seconds, bool wrap)
    : rate_(rate),
      channels_(channels),
      frames_(size_t(seconds * rate)),
      wrap_(wrap),
      buf_(frames_ * channels, 0.0f) {}

void Mixdown::add(int64_t frame, float v, float pan) {
  if (frames_ == 0) return;
  if (wrap_) {
    // % keeps the sign of a negative frame, hence the second step: with 1000 frames, 1200 lands on
    // 200 and -1 on 999. Tails past the end thus ring on at the start of the loop.
    frame %= int64_t(frames_);
    if (frame < 0) frame += int64_t(frames_);
  } else if (frame < 0 || frame >= int64_t(frames_)) {
    return;
  }
  if (channels_ == 1) {
    buf_[size_t(frame)] += v;
    return;
  }
  // Equal power: the squares of l and r add up to 1, so the centre gets 0.707 on both sides. A pan
  // outside -1 to 1 would take the root of a negative number.
  float l = std::sqrt(0.5f * (1.0f - pan)), r = std::sqrt(0.5f * (1.0f + pan));
  buf_[size_t(frame) * 2] += v * l;
  buf_[size_t(frame) * 2 + 1] += v * r;
}

void Mixdown::normalize(float peak) {
  float mx = 1e-6f;
  for (float s : buf_) mx = std::max(mx, std::fabs(s));
  float k = peak / mx;
  // Soft saturation after scaling: with peak 1 the loudest sample ends at 1, while quiet ones gain
  // a further 1.37 or so (1.1 / 0.80).
  for (float& s : buf_) s = std::tanh(s * k * 1.1f) / std::tanh(1.1f);
}

void Mixdown::fade_edges(float in_ms, float out_ms) {
  size_t in = size_t(in_ms * 0.001f * rate_), out = size_t(out_ms * 0.001f * rate_);
  for (size_t f = 0; f < frames_; ++f) {
    float g = 1.0f;
    // A fade of zero frames never enters its branch, so neither division sees a zero.
    if (f < in) g = float(f) / float(in);
    if (f + out > frames_) g = std::min(g, float(frames_ - f) / float(out));
    for (int c = 0; c < channels_; ++c) buf_[f * channels_ + c] *= g;
  }
}

namespace {

// Attack-decay-sustain-release level at time x (seconds into the note) for a note of `dur`.
float adsr(float x, float dur, float a, float d, float s, float r) {
  float lv;
  if (x < a)
    lv = x / a;
  else if (x < a + d)
    lv = 1.0f - (1.0f - s) * (x - a) / d;
  else
    lv = s;
  // The release scales whatever level the note has, so one shorter than its attack fades as well.
  // For the pad with dur 1, x = 1.45 gives 0.8 * (1 - 0.45 / 0.9) = 0.4. Callers render at least r
  // beyond dur, or the tail would be cut with a click.
  if (x > dur) lv *= std::max(0.0f, 1.0f - (x - dur) / r);
  return lv;
}

template <class F>
void render(Mixdown& m, double t, double len, F&& f) {
  int64_t start = int64_t(t * m.rate());
  int64_t n = int64_t(len * m.rate());
  // Time is computed from i instead of being summed, so rounding does not build up over a long
  // note.
  for (int64_t i = 0; i < n; ++i) f(start + i, float(i) / m.rate());
}

}  // namespace

void inst_pad(Mixdown& m, double t, double dur, float note, float vel, float pan) {
  float hz = midi_hz(note), rate = float(m.rate());
  float ph[3] = {0.0f, 0.33f, 0.66f};
  const float det[3] = {0.996f, 1.0f, 1.004f};
  Svf f;
  render(m, t, dur + 0.9, [&](int64_t fr, float x) {
    float v = 0;
    for (int k = 0; k < 3; ++k) {
      float dp = hz * det[k] / rate;
      v += saw_blep(ph[k], dp);
      ph[k] = std::fmod(ph[k] + dp, 1.0f);
    }
    float cut = 700.0f + 500.0f * std::sin(x * 1.3f);
    v = f.run(v / 3.0f, cut, 0.8f, rate, Svf::lowpass);
    m.add(fr, v * vel * adsr(x, float(dur), 0.35f, 0.4f, 0.8f, 0.9f), pan);
  });
}

void inst_epiano(Mixdown& m, double t, double dur, float note, float vel, float pan) {
  float hz = midi_hz(note);
  render(m, t, dur + 0.6, [&](int64_t fr, float x) {
    // Modulates the phase at twice the pitch with a depth that dies away, so the note starts
    // bright and settles towards a plain sine.
    float mod = std::sin(TAU * hz * 2.0f * x) * 1.4f * std::exp(-x * 5.0f);
    float v = std::sin(TAU * hz * x + mod) * std::exp(-x * 1.6f);
    v += 0.25f * std::sin(TAU * hz * 4.0f * x) * std::exp(-x * 8.0f);
    m.add(fr, v * vel * adsr(x, float(dur), 0.004f, 0.1f, 1.0f, 0.5f), pan);
  });
}

void inst_bass(Mixdown& m, double t, double dur, float note, float vel, float cutoff) {
  float hz = midi_hz(note), rate = float(m.rate()), ph = 0;
  Svf f;
  render(m, t, dur + 0.08, [&](int64_t fr, float x) {
    float dp = hz / rate;
    float v = 0.6f * saw_blep(ph, dp) + 0.6f * std::sin(TAU * ph);
    ph = std::fmod(ph + dp, 1.0f);
    float cut = cutoff * (0.4f + 1.6f * std::exp(-x * 9.0f));
    v = f.run(v, cut, 1.2f, rate, Svf::lowpass);
    m.add(fr, v * vel * adsr(x, float(dur), 0.004f, 0.12f, 0.75f, 0.06f), 0.0f);
  });
}

void inst_pluck(Mixdown& m, double t, double dur, float note, float vel, float pan) {
  float hz = midi_hz(note), rate = float(m.rate()), ph = 0;
  Svf f;
  render(m, t, dur + 0.35, [&](int64_t fr, float x) {
    float dp = hz / rate;
    float v = square_blep(ph, dp, 0.3f);
    ph = std::fmod(ph + dp, 1.0f);
    v = f.run(v, 400.0f + 5000.0f * std::exp(-x * 14.0f), 1.0f, rate, Svf::lowpass);
    m.add(fr, v * vel * std::exp(-x * 6.0f) * adsr(x, float(dur), 0.002f, 0.05f, 1.0f, 0.3f), pan);
  });
}

void inst_lead(Mixdown& m, double t, double dur, float note, float vel, float pan) {
  float hz = midi_hz(note), rate = float(m.rate()), ph1 = 0, ph2 = 0.5f;
  Svf f;
  render(m, t, dur + 0.2, [&](int64_t fr, float x) {
    float vib = 1.0f + 0.006f * std::sin(TAU * 5.5f * x) * std::min(1.0f, x * 3.0f);
    float dp1 = hz * vib / rate, dp2 = hz * vib * 1.005f / rate;
    float v = 0.5f * saw_blep(ph1, dp1) + 0.5f * square_blep(ph2, dp2);
    // The pitch moves with the vibrato, so the phase has to be accumulated; computing it as
    // frequency times x would make it jump.
    ph1 = std::fmod(ph1 + dp1, 1.0f);
    ph2 = std::fmod(ph2 + dp2, 1.0f);
    v = f.run(v, 2600.0f, 0.9f, rate, Svf::lowpass);
    m.add(fr, v * vel * adsr(x, float(dur), 0.01f, 0.15f, 0.7f, 0.18f), pan);
  });
}

void inst_brass(Mixdown& m, double t, double dur, float note, float vel, float pan) {
  float hz = midi_hz(note), rate = float(m.rate()), ph = 0, ph2 = 0.2f;
  Svf f;
  render(m, t, dur + 0.25, [&](int64_t fr, float x) {
    float dp = hz / rate, dp2 = hz * 1.003f / rate;
    float v = 0.5f * saw_blep(ph, dp) + 0.5f * saw_blep(ph2, dp2);
    ph = std::fmod(ph + dp, 1.0f);
    ph2 = std::fmod(ph2 + dp2, 1.0f);
    float env = adsr(x, float(dur), 0.04f, 0.2f, 0.8f, 0.22f);
    v = f.run(v, 600.0f + 3000.0f * env, 0.8f, rate, Svf::lowpass);
    m.add(fr, v * vel * env, pan);
  });
}

void inst_bell(Mixdown& m, double t, float note, float vel, float decay, float pan) {
  float hz = midi_hz(note);
  // There is no held part, so decay sets the length: after 4 / decay seconds exp(-4), about 2%, is
  // left. decay must be above 0.
  render(m, t, 4.0 / decay, [&](int64_t fr, float x) {
    float v = std::sin(TAU * hz * x) * std::exp(-x * decay);
    v += 0.45f * std::sin(TAU * hz * 2.76f * x) * std::exp(-x * decay * 2.2f);
    v += 0.2f * std::sin(TAU * hz * 5.4f * x) * std::exp(-x * decay * 4.0f);
    m.add(fr, v * vel * std::min(1.0f, x * 400.0f), pan);
  });
}

void drum_kick(Mixdown& m, double t, float vel) {
  float ph = 0, rate = float(m.rate());
  render(m, t, 0.42, [&](int64_t fr, float x) {
    float hz = 48.0f + 110.0f * std::exp(-x * 28.0f);
    ph += hz / rate;
    float v = std::sin(TAU * ph) * std::exp(-x * 7.5f);
    v += 0.35f * std::exp(-x * 220.0f);  // click
    m.add(fr, std::tanh(v * 1.6f) * vel, 0.0f);
  });
}

void drum_snare(Mixdown& m, double t, float vel) {
  // Seeding from the start time gives hits at different moments different noise, yet the same
  // output on each run.
  Noise n(uint32_t(t * 1000) + 7);
  Svf f;
  float rate = float(m.rate());
  render(m, t, 0.3, [&](int64_t fr, float x) {
    float tone = std::sin(TAU * 190.0f * x) * std::exp(-x * 22.0f);
    float nz = f.run(n.next(), 3800.0f, 0.7f, rate, Svf::bandpass) * std::exp(-x * 13.0f);
    m.add(fr, (0.6f * tone + 1.5f * nz) * vel, 0.05f);
  });
}

void drum_hat(Mixdown& m, double t, float vel, bool open) {
  Noise n(uint32_t(t * 977) + 3);
  Svf f;
  float rate = float(m.rate()), dec = open ? 9.0f : 45.0f;
  render(m, t, open ? 0.4 : 0.09, [&](int64_t fr, float x) {
    float v = f.run(n.next(), 8000.0f, 0.7f, rate, Svf::highpass) * std::exp(-x * dec);
    m.add(fr, v * vel, 0.25f);
  });
}

void drum_clap(Mixdown& m, double t, float vel) {
  Noise n(uint32_t(t * 613) + 11);
  Svf f;
  float rate = float(m.rate());
  render(m, t, 0.35, [&](int64_t fr, float x) {
    float burst = 0;
    // Three bursts 11 ms apart imitate several hands; the slower exponential below adds the tail.
    for (int k = 0; k < 3; ++k)
      burst += (x > k * 0.011f) ? std::exp(-(x - k * 0.011f) * 60.0f) : 0.0f;
    float env = burst * 0.5f + std::exp(-x * 11.0f) * 0.6f;
    float v = f.run(n.next(), 1600.0f, 1.2f, rate, Svf::bandpass) * env;
    m.add(fr, v * vel * 1.6f, -0.1f);
  });
}

}  // namespace zv::assetgen
