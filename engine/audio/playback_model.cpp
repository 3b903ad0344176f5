/*
 * Tracks which sounds exist and what each player is doing, without producing any audio. Ids pair a
 * slot index with a generation, and lookups check both before handing out a slot. Positions are
 * kept in source frames: play sets them, advance moves them by elapsed time, and stop returns them
 * to zero.
 */
#include "engine/audio/playback_model.h"

#include <algorithm>
#include <cmath>

namespace zv::audio {

// Players are never freed, so every live player id has generation 1; the check still turns away
// ids from another device or made up by hand. A sound's slot raises its generation on reuse.
constexpr uint32_t GEN = 1;

float clamp_pitch(float scale) {
  if (!std::isfinite(scale)) return 1.0f;
  return std::clamp(scale, 0.01f, 4.0f);
}

float db_to_gain(float db) {
  if (!(db > -80.0f)) return 0.0f;  // also NaN
  return std::pow(10.0f, std::min(db, 24.0f) / 20.0f);
}

SoundId PlaybackModel::add_sound(std::string name, SoundInfo info) {
  for (size_t i = 0; i < sounds_.size(); ++i) {
    SoundEntry& e = sounds_[i];
    if (e.live) continue;
    // free_sound leaves the generation in the slot, so the first reuse moves it from 1 to 2 and
    // ids of the old sound stop matching.
    e = SoundEntry{std::move(name), info, e.generation + 1, true};
    return SoundId{uint32_t(i), e.generation};
  }
  sounds_.push_back({std::move(name), info, GEN, true});
  return SoundId{uint32_t(sounds_.size() - 1), GEN};
}

const SoundEntry* PlaybackModel::sound(SoundId s) const {
  if (s.generation == 0 || s.index >= sounds_.size()) return nullptr;
  const SoundEntry& e = sounds_[s.index];
  // The live flag matters between freeing and reuse, when the old generation still matches.
  return e.live && e.generation == s.generation ? &e : nullptr;
}

bool PlaybackModel::free_sound(SoundId s) {
  if (!sound(s)) return false;
  for (PlayerState& p : players_) {
    if (p.sound.index == s.index && p.sound.generation == s.generation) set_stream(p, SoundId{});
  }
  SoundEntry& e = sounds_[s.index];
  e.live = false;
  e.name.clear();
  e.name.shrink_to_fit();
  e.info = {};
  return true;
}

// Players are only appended, so an index stays fixed; OpenAlAudio keeps its sources_ parallel to
// it.
PlayerId PlaybackModel::add_player() {
  players_.emplace_back();
  return PlayerId{uint32_t(players_.size() - 1), GEN};
}

PlayerState* PlaybackModel::player(PlayerId p) {
  if (p.generation != GEN || p.index >= players_.size()) return nullptr;
  return &players_[p.index];
}

const PlayerState* PlaybackModel::player(PlayerId p) const {
  if (p.generation != GEN || p.index >= players_.size()) return nullptr;
  return &players_[p.index];
}

void PlaybackModel::set_stream(PlayerState& p, SoundId s) {
  p.sound = sound(s) ? s : SoundId{};
  stop(p);
}

void PlaybackModel::play(PlayerState& p, double from_sec) {
  const SoundEntry* s = sound(p.sound);
  if (!s) return;
  double start = std::isfinite(from_sec) ? from_sec * s->info.sample_rate : 0.0;
  // A start at or past the end begins from zero: 2.0 s into a 96000-frame sound at 48000 Hz is
  // already out of range.
  if (start < 0 || start >= double(s->info.frames)) start = 0;
  p.pos_frames = start;
  p.playing = true;
}

void PlaybackModel::stop(PlayerState& p) {
  p.playing = false;
  p.pos_frames = 0;
}

double PlaybackModel::position_sec(const PlayerState& p) const {
  const SoundEntry* s = sound(p.sound);
  if (!s || !p.playing) return 0.0;
  return p.pos_frames / s->info.sample_rate;
}

void PlaybackModel::advance(double dt) {
  for (PlayerState& p : players_) advance_player(p, dt);
}

void PlaybackModel::advance_player(PlayerState& p, double dt) {
  const SoundEntry* s = sound(p.sound);
  if (!(dt > 0) || !p.playing || !s) return;
  double len = double(s->info.frames);
  double step = dt * s->info.sample_rate * p.pitch;
  if (p.loop) {
    p.consumed += step;
    // The overshoot carries into the next pass: frame 90000 of 96000 plus a step of 12000 lands on
    // 6000.
    p.pos_frames = std::fmod(p.pos_frames + step, len);
  } else if (p.pos_frames + step >= len) {
    // Only the frames that were left count, and they are added before stop zeroes the position.
    p.consumed += len - p.pos_frames;
    stop(p);
  } else {
    p.consumed += step;
    p.pos_frames += step;
  }
}

}  // namespace zv::audio
