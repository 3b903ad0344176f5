/*
 * Synthesizes the music loops and sound effects in memory and writes them out as Ogg files. Two
 * tables drive the work: one describes each song as notes and settings, the other pairs each
 * effect with a length and a drawing function. generate_audio walks both, renders each entry into
 * a Mixdown, and passes the resulting PcmBuffer to write_ogg. The engine loop stands outside the
 * tables, so its file name is spelled out in both public functions and must match.
 */
#include "tools/assetgen/audio_gen.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "tools/assetgen/ogg_writer.h"
#include "tools/assetgen/synth.h"

namespace zv::assetgen {

namespace {

constexpr int RATE = 44100;

// A song: chords one bar each, a style of drums, bass, arpeggio and melody.
struct Song {
  const char* file;
  float bpm;
  // Must not be empty, since the bar number is taken modulo its size.
  std::vector<std::vector<int>> chords;  // midi notes, root first
  int bars;                              // total bars; chords repeat
  bool driving;                          // eighth-note bass and four-on-the-floor
  int arp_division;                      // arpeggio notes per beat (0: none)
  // -2 holds the previous note for another half beat, so {81, -2, 79} is one full beat of 81 and
  // then 79.
  std::vector<int> melody;               // one note per half beat, -1 rest; repeats
  float pad_level;
};

// The channel count is passed in rather than read from the mixdown, so it has to equal the count
// the mixdown was built with.
PcmBuffer to_pcm(const Mixdown& m, int channels) {
  PcmBuffer p;
  p.sample_rate = m.rate();
  p.channels = channels;
  p.samples = m.samples();
  return p;
}

// Times are in seconds from the loop start. At 96 bpm a beat is 0.625 s and a bar 2.5 s, so eight
// bars make a 20 s loop.
PcmBuffer render_song(const Song& s) {
  double beat = 60.0 / s.bpm, bar = beat * 4;
  Mixdown m(RATE, 2, bar * s.bars, true);
  for (int b = 0; b < s.bars; ++b) {
    const auto& ch = s.chords[size_t(b) % s.chords.size()];
    double t0 = b * bar;
    // Pad: the chord an octave up, held for the bar.
    for (size_t k = 0; k < ch.size(); ++k)
      inst_pad(m, t0, bar * 0.96, float(ch[k] + 12), s.pad_level, -0.5f + float(k) / ch.size());
    // The relaxed style: stabs fall 0, 1.5 and 3 beats into the bar.
    if (!s.driving) {
      // Electric-piano stabs on beats 1 and 2.5, a root-fifth bass.
      for (double st : {0.0, 1.5, 3.0})
        for (size_t k = 0; k < ch.size(); ++k)
          inst_epiano(m, t0 + st * beat, beat * 0.9, float(ch[k] + 12), 0.10f, 0.3f);
      // Root an octave down, then its fifth, then the root again: a chord on 65 gives 53, 60, 53.
      inst_bass(m, t0, beat * 1.8, float(ch[0] - 12), 0.42f, 500.0f);
      inst_bass(m, t0 + 2 * beat, beat * 0.9, float(ch[0] - 12 + 7), 0.34f, 500.0f);
      inst_bass(m, t0 + 3 * beat, beat * 0.9, float(ch[0] - 12), 0.34f, 500.0f);
      for (int q = 0; q < 4; ++q) {
        if (q % 2 == 0)
          drum_kick(m, t0 + q * beat, 0.55f);
        else
          drum_snare(m, t0 + q * beat, 0.22f);
      }
      for (int e = 0; e < 8; ++e) drum_hat(m, t0 + e * beat * 0.5, e % 2 ? 0.10f : 0.16f, false);
    } else {
      for (int e = 0; e < 8; ++e) {
        // The fourth and eighth notes jump up an octave, so a root of 57 plays 45, 45, 45, 57
        // twice per bar.
        float note = float(ch[0] - 12 + ((e % 4 == 3) ? 12 : 0));
        inst_bass(m, t0 + e * beat * 0.5, beat * 0.42, note, 0.5f, 900.0f);
      }
      for (int q = 0; q < 4; ++q) {
        drum_kick(m, t0 + q * beat, 0.75f);
        if (q % 2 == 1) {
          drum_snare(m, t0 + q * beat, 0.34f);
          drum_clap(m, t0 + q * beat, 0.18f);
        }
      }
      // Sixteenth-note hats, louder on the off-beat eighths (2, 6, 10, 14). The final flag is true
      // only at 6 and 14.
      for (int sx = 0; sx < 16; ++sx)
        drum_hat(m, t0 + sx * beat * 0.25, sx % 4 == 2 ? 0.2f : 0.09f, sx % 8 == 6);
    }
    if (s.arp_division > 0) {
      int n = 4 * s.arp_division;
      double step = beat / s.arp_division;
      for (int i = 0; i < n; ++i) {
        // The cycle is one longer than the chord: its notes two octaves up, then the root three
        // octaves up. {57, 60, 64} gives 81, 84, 88, 93. The index restarts each bar, so a cycle
        // that does not divide the bar evenly is cut short there.
        int idx = i % int(ch.size() + 1);
        float note = idx < int(ch.size()) ? float(ch[size_t(idx)] + 24) : float(ch[0] + 36);
        inst_pluck(m, t0 + i * step, step * 0.8, note, 0.13f, (i % 2) ? 0.4f : -0.4f);
      }
    }
  }
  // The melody plays over the second half of the loop, so the loop breathes.
  if (!s.melody.empty()) {
    double half = beat * 0.5;
    int steps = s.bars * 8;
    for (int i = steps / 2; i < steps; ++i) {
      int note = s.melody[size_t(i - steps / 2) % s.melody.size()];
      // Skips rests and also holds, whose time was already added to the length of the note before
      // them.
      if (note < 0) continue;
      int len = 1;
      // Counts the holds that follow. The check against steps comes first and ends a held note at
      // the end of the loop, even where the melody index would wrap round.
      while (i + len < steps && s.melody[size_t(i + len - steps / 2) % s.melody.size()] == -2)
        ++len;
      inst_lead(m, i * half, half * len * 0.92, float(note), s.driving ? 0.16f : 0.12f, 0.1f);
    }
  }
  // Runs once every voice is mixed in, so the levels above matter only relative to each other.
  m.normalize(0.82f);
  return to_pcm(m, 2);
}

// One-shot effects, mono.
using Fx = std::function<void(Mixdown&)>;

// The effect draws into a mono buffer of the given length. The fade comes last so that it shapes
// the final, normalized signal.
PcmBuffer render_fx(double seconds, const Fx& fx, float peak = 0.9f) {
  Mixdown m(RATE, 1, seconds, false);
  fx(m);
  m.normalize(peak);
  m.fade_edges(2.0f, 30.0f);
  return to_pcm(m, 1);
}

// Calls f for each frame of a time span with the absolute frame in the mix and the seconds since
// the span began. A span at 1.0 s starts at frame 44100 with x = 0, so envelopes can be written as
// if every sound began at zero.
template <class F>
void each(Mixdown& m, double t0, double len, F&& f) {
  int64_t a = int64_t(t0 * m.rate()), n = int64_t(len * m.rate());
  for (int64_t i = 0; i < n; ++i) f(a + i, float(i) / m.rate());
}

void fx_hit(Mixdown& m) {
  Noise n(5);
  Svf f;
  float ph = 0;
  each(m, 0, 0.4, [&](int64_t fr, float x) {
    // Phase is summed in cycles, one step per sample, so the wave stays continuous while the pitch
    // drops from 195 Hz towards 55 Hz. Computing it as frequency times time would distort the
    // glide.
    ph += (55.0f + 140.0f * std::exp(-x * 18.0f)) / RATE;
    float body = std::sin(TAU * ph) * std::exp(-x * 9.0f);
    float crunch = f.run(n.next(), 900.0f, 0.8f, RATE, Svf::lowpass) * std::exp(-x * 16.0f);
    // tanh squeezes the overdriven sum into -1 to 1, which adds grit instead of hard clipping.
    m.add(fr, std::tanh((body + 1.8f * crunch) * 2.2f));
  });
}

void fx_win(Mixdown& m) {
  const int notes[] = {72, 76, 79, 84, 88};
  // A rising C major arpeggio, one bell every 75 ms.
  for (int i = 0; i < 5; ++i) inst_bell(m, i * 0.075, float(notes[i]), 0.5f + 0.1f * i, 3.2f, 0);
  inst_pad(m, 0.3, 0.5, 72, 0.2f, 0);
}

void fx_item_get(Mixdown& m) {
  inst_bell(m, 0.0, 88, 0.6f, 6.0f, 0);
  inst_bell(m, 0.07, 95, 0.7f, 5.0f, 0);
  Noise n(9);
  Svf f;
  each(m, 0.05, 0.35, [&](int64_t fr, float x) {
    float v = f.run(n.next(), 9000.0f, 2.0f, RATE, Svf::bandpass) * std::exp(-x * 9.0f);
    // The sine term swings the gain between 0 and 1 thirty times a second, which makes the noise
    // shimmer.
    m.add(fr, v * 0.25f * (0.5f + 0.5f * std::sin(TAU * 30.0f * x)));
  });
}

void fx_nitro(Mixdown& m) {
  Noise n(13);
  Svf f;
  float ph = 0;
  each(m, 0, 1.1, [&](int64_t fr, float x) {
    // The filter climbs from 350 to 3550 Hz over 0.7 s and then stays there.
    float sweep = 350.0f + 3200.0f * std::min(1.0f, x / 0.7f);
    float whoosh = f.run(n.next(), sweep, 1.6f, RATE, Svf::bandpass);
    ph += (70.0f + 60.0f * x) / RATE;
    float roar = saw_blep(std::fmod(ph, 1.0f), 90.0f / RATE) * 0.35f;
    // Fades in over 1/12 s, holds until 0.55 s, then decays exponentially. The inner max keeps the
    // decay from starting early.
    float env = std::min(1.0f, x * 12.0f) * std::exp(-std::max(0.0f, x - 0.55f) * 5.0f);
    m.add(fr, (whoosh * 1.4f + roar) * env);
  });
}

void fx_missile(Mixdown& m) {
  Noise n(17);
  Svf f;
  float ph = 0;
  each(m, 0, 1.2, [&](int64_t fr, float x) {
    float burst = f.run(n.next(), 1400.0f, 0.8f, RATE, Svf::lowpass) * std::exp(-x * 7.0f);
    // The whistle falls from 2200 Hz to roughly 800 Hz by the end of the 1.2 s.
    ph += (1900.0f * std::exp(-x * 1.1f) + 300.0f) / RATE;
    float whistle = std::sin(TAU * ph) * std::min(1.0f, x * 6.0f) * std::exp(-x * 1.8f);
    m.add(fr, burst * 1.2f + whistle * 0.35f);
  });
}

void fx_finish(Mixdown& m) {
  // Two short chords lead into a longer, fuller one, with the kick landing on the same instant as
  // the last chord.
  for (int k : {67, 72, 76}) inst_brass(m, 0.0, 0.18, float(k), 0.22f, 0);
  for (int k : {67, 72, 76}) inst_brass(m, 0.22, 0.18, float(k), 0.22f, 0);
  for (int k : {72, 76, 79, 84}) inst_brass(m, 0.44, 1.0, float(k), 0.25f, 0);
  drum_kick(m, 0.44, 0.6f);
  for (int i = 0; i < 6; ++i) inst_bell(m, 0.5 + i * 0.05, float(84 + (i % 3) * 4), 0.15f, 4.0f, 0);
}

void fx_drift(Mixdown& m) {
  Noise n(21);
  Svf f1, f2;
  float ph = 0;
  each(m, 0, 0.85, [&](int64_t fr, float x) {
    // One 13 Hz wobble of 4% drives both the noise filter and the tone, so they waver together;
    // the tone moves between 1104 and 1196 Hz.
    float wob = 1.0f + 0.04f * std::sin(TAU * 13.0f * x);
    float screech = f1.run(n.next(), 2300.0f * wob, 6.0f, RATE, Svf::bandpass);
    ph += 1150.0f * wob / RATE;
    float tone = std::sin(TAU * ph) + 0.3f * std::sin(TAU * ph * 2.0f);
    float rub = f2.run(n.next(), 500.0f, 0.7f, RATE, Svf::lowpass);
    // The last 0.2 s ramps down linearly to zero at 0.85 s. That number repeats the span length
    // above, so change both together.
    float env = std::min(1.0f, x * 18.0f) * std::min(1.0f, (0.85f - x) * 5.0f);
    m.add(fr, (screech * 1.6f + tone * 0.22f + rub * 0.5f) * env);
  });
}

void fx_cww(Mixdown& m) {
  float ph = 0;
  each(m, 0, 0.75, [&](int64_t fr, float x) {
    // Rises by equal ratios, not equal steps, from 260 Hz to 1300 Hz at 0.45 s, which the ear
    // hears as an even climb.
    float hz = 260.0f * std::pow(5.0f, std::min(1.0f, x / 0.45f));
    ph += hz / RATE;
    float v = square_blep(std::fmod(ph, 1.0f), hz / RATE, 0.35f) * 0.4f;
    float env = std::min(1.0f, x * 30.0f) * std::exp(-std::max(0.0f, x - 0.45f) * 9.0f);
    m.add(fr, v * env);
  });
  inst_bell(m, 0.4, 96, 0.5f, 6.0f, 0);
  inst_bell(m, 0.46, 100, 0.4f, 6.0f, 0);
}

void fx_countdown(Mixdown& m) {
  // Three short beeps a second apart, then the long high start tone.
  for (int i = 0; i < 3; ++i) {
    each(m, i * 1.0, 0.22, [&](int64_t fr, float x) {
      // The pitch is constant here, so the phase can come straight from time with no running sum.
      float v = square_blep(std::fmod(660.0f * x, 1.0f), 660.0f / RATE) * 0.3f +
                std::sin(TAU * 660.0f * x) * 0.5f;
      // A 5 ms fade in and a 25 ms fade out avoid clicks at the ends of the beep.
      m.add(fr, v * std::min(1.0f, x * 200.0f) * std::min(1.0f, (0.22f - x) * 40.0f));
    });
  }
  // An octave above the beeps; it holds until 0.4 s and then dies away.
  each(m, 3.0, 0.7, [&](int64_t fr, float x) {
    float v = square_blep(std::fmod(1320.0f * x, 1.0f), 1320.0f / RATE) * 0.25f +
              std::sin(TAU * 1320.0f * x) * 0.5f;
    m.add(fr, v * std::min(1.0f, x * 200.0f) * std::exp(-std::max(0.0f, x - 0.4f) * 8.0f));
  });
}

// The flag selects the noise seed, the pitch range and the two formant frequencies. A single
// generator supplies the voice settings, the breath noise and the clap times in turn, so adding or
// removing a draw changes everything after it.
void fx_cheer(Mixdown& m, bool female) {
  Noise rnd(female ? 31 : 37);
  // A small crowd: voices on vowel formants with a pitch swell, plus clapping.
  for (int v = 0; v < 18; ++v) {
    float base = female ? 230.0f + 140.0f * (rnd.next() * 0.5f + 0.5f)
                        : 105.0f + 70.0f * (rnd.next() * 0.5f + 0.5f);
    float start = 0.05f + 0.25f * (rnd.next() * 0.5f + 0.5f);
    float len = 1.3f + 0.5f * (rnd.next() * 0.5f + 0.5f);
    float f1 = female ? 850.0f : 700.0f, f2 = female ? 1500.0f : 1200.0f;
    float pan = rnd.next();
    // Filters and phase are created per voice, because sharing them would carry one voice's state
    // into the next.
    Svf a, b;
    float ph = 0;
    (void)pan;
    each(m, start, len, [&](int64_t fr, float x) {
      float swell = 1.0f + 0.18f * std::sin(3.14159f * x / len);
      float hz = base * swell * (1.0f + 0.01f * std::sin(TAU * 6.0f * x));
      ph += hz / RATE;
      float src = saw_blep(std::fmod(ph, 1.0f), hz / RATE) + 0.3f * rnd.next();
      float y = a.run(src, f1, 5.0f, RATE, Svf::bandpass) +
                0.6f * b.run(src, f2, 6.0f, RATE, Svf::bandpass);
      float env = std::min(1.0f, x * 6.0f) * std::min(1.0f, (len - x) * 3.0f);
      m.add(fr, y * env * 0.12f);
    });
  }
  for (int c = 0; c < 40; ++c) {
    float t = 0.1f + 1.9f * (rnd.next() * 0.5f + 0.5f);
    drum_clap(m, t, 0.12f);
  }
}

// The engine loop: exactly 48 cycles of the base in one second, so it repeats seamlessly; the
// firing pulses of a small four-stroke plus a little intake noise, all low-passed.
PcmBuffer render_engine() {
  // Does not go through render_fx, since its edge fades would leave a dip at every repeat of the
  // loop.
  Mixdown m(RATE, 1, 1.0, true);
  Noise n(41);
  Svf f, g;
  const float base = 48.0f;
  // Run the filters over two passes so their state at the loop start matches the end.
  for (int pass = 0; pass < 2; ++pass) {
    for (int64_t i = 0; i < RATE; ++i) {
      float x = float(i) / RATE;
      // Keeps only the positive half of a 96 Hz sine and raises it to the sixth power, giving two
      // narrow pulses per base cycle: a height of 0.5 shrinks to about 0.016.
      float fire = std::pow(std::max(0.0f, std::sin(TAU * base * 2.0f * x)), 6.0f);
      float body =
          0.55f * std::sin(TAU * base * x) + 0.3f * std::sin(TAU * base * 3.0f * x) + 0.9f * fire;
      float hiss = g.run(n.next(), 1800.0f, 0.8f, RATE, Svf::bandpass) * (0.2f + 0.4f * fire);
      float v = f.run(body + hiss * 0.5f, 1100.0f, 0.9f, RATE, Svf::lowpass);
      // The first pass only settles the filters; adding it too would mix the loop twice.
      if (pass == 1) m.add(i, v);
    }
  }
  m.normalize(0.8f);
  return to_pcm(m, 1);
}

// Values follow the field order of Song. Each melody has 32 half-beat entries, or four bars, which
// fills the second half of an eight-bar song exactly once.
std::vector<Song> songs() {
  return {
      {"bgm_lobby_1.ogg",
       96,
       {{65, 69, 72, 76}, {62, 65, 69, 72}, {58, 62, 65, 69}, {60, 64, 67, 70}},
       8,
       false,
       2,
       {81, -2, 79, 77, -2, -2, 76, 77, 79, -2, -2, -2, 77, 76, 74, -2,
        72, -2, 74, 76, -2, 77, 76, -2, 72, -2, -2, -2, -1, -1, -1, -1},
       0.10f},
      {"bgm_race_1.ogg",
       140,
       {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}},
       8,
       true,
       4,
       {76, 76, 79, 76, 74, 72, 74, -2, 72, 72, 76, 72, 71, 67, 69, -2,
        76, 76, 79, 81, 79, 76, 74, -2, 72, 74, 76, 74, 72, 71, 69, -2},
       0.08f},
      {"bgm_race_2.ogg",
       128,
       {{52, 55, 59}, {48, 52, 55}, {55, 59, 62}, {50, 54, 57}},
       8,
       true,
       4,
       {71, -2, 74, 71, 69, -2, 67, -2, 64, -2, 67, 69, 71, -2, -2, -2,
        74, -2, 76, 74, 71, -2, 69, 67, 69, -2, 71, -2, 66, -2, -2, -2},
       0.12f},
      {"bgm_race_3.ogg",
       150,
       {{50, 53, 57}, {46, 50, 53}, {43, 46, 50}, {45, 49, 52}},
       8,
       true,
       4,
       {74, 74, 77, 74, 81, -2, 79, 77, 76, 76, 77, 76, 73, -2, -2, -2,
        74, 77, 81, 86, 84, 81, 79, 77, 76, 79, 81, 79, 76, 73, 69, -2},
       0.07f},
  };
}

struct Effect {
  const char* file;
  // Buffer length, which should cover the last sound drawn: the countdown's final tone ends at 3.7
  // s of 3.8 s.
  double seconds;
  Fx fx;
};

// The cheers are wrapped in lambdas to fix the flag, because Fx takes only the mixdown.
std::vector<Effect> effects() {
  return {
      {"sfx_hit.ogg", 0.42, fx_hit},
      {"sfx_win.ogg", 1.3, fx_win},
      {"sfx_item_get.ogg", 0.6, fx_item_get},
      {"sfx_nitro.ogg", 1.15, fx_nitro},
      {"sfx_missile.ogg", 1.25, fx_missile},
      {"sfx_finish.ogg", 1.9, fx_finish},
      {"sfx_drift.ogg", 0.85, fx_drift},
      {"sfx_cww.ogg", 0.9, fx_cww},
      {"sfx_countdown.ogg", 3.8, fx_countdown},
      {"sfx_cheer_f.ogg", 2.4, [](Mixdown& m) { fx_cheer(m, true); }},
      {"sfx_cheer_m.ogg", 2.4, [](Mixdown& m) { fx_cheer(m, false); }},
  };
}

}  // namespace

// Reads the same tables as generate_audio, so a new song or effect shows up here without further
// edits.
std::vector<std::string> audio_file_names() {
  std::vector<std::string> out;
  for (const auto& s : songs()) out.push_back(s.file);
  for (const auto& e : effects()) out.push_back(e.file);
  out.push_back("sfx_engine.ogg");
  return out;
}

bool generate_audio(const std::string& root) {
  const std::string dir = root + "/assets/audio/";
  bool ok = true;
  // &= does not short-circuit, so the remaining files are still rendered and written after a
  // failure.
  for (const auto& s : songs()) ok &= write_ogg(dir + s.file, render_song(s), 0.25f);
  for (const auto& e : effects()) ok &= write_ogg(dir + e.file, render_fx(e.seconds, e.fx), 0.4f);
  ok &= write_ogg(dir + "sfx_engine.ogg", render_engine(), 0.4f);
  if (!ok) std::fprintf(stderr, "assetgen: an audio file failed to write\n");
  return ok;
}

}  // namespace zv::assetgen
