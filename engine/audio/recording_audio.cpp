/*
 * Keeps players and sounds in a PlaybackModel and notes the calls that change them in a public
 * log. Each player setter, play and stop looks the player up, changes its state if the id is
 * valid, then logs through record. Queries read the same state, and time moves on only through
 * update. Loading, making players and updating add no log entry.
 */
#include "engine/audio/recording_audio.h"

#include <cmath>

#include "engine/audio/ogg_decode.h"
#include "engine/util/log.h"

namespace zv::audio {

SoundId RecordingAudio::load_ogg(std::string_view bytes, const std::string& name) {
  DecodedSound d;
  if (!decode_ogg(bytes, d, false)) {
    log_warn("audio", "not an OGG Vorbis stream: %s", name.c_str());
    return {};
  }
  // Only the info outlives this call; the decoded sound itself is a local.
  return model_.add_sound(name, d.info);
}

SoundInfo RecordingAudio::sound_info(SoundId s) const {
  const SoundEntry* e = model_.sound(s);
  return e ? e->info : SoundInfo{};
}

bool RecordingAudio::free_sound(SoundId s) {
  const SoundEntry* e = model_.sound(s);
  if (!e) return false;
  // Logged before the slot is freed, while e still gives the name. The player index 0 is a filler
  // here, since no player is involved.
  calls.push_back({"free", 0, e->name, 0});
  return model_.free_sound(s);
}

PlayerId RecordingAudio::make_player() { return model_.add_player(); }

// Runs after the change, so a "stream" entry names the newly set sound. A stale player is still
// logged, with an empty sound name.
void RecordingAudio::record(const char* what, PlayerId p, double value) {
  const PlayerState* st = model_.player(p);
  const SoundEntry* s = st ? model_.sound(st->sound) : nullptr;
  calls.push_back({what, p.index, s ? s->name : std::string(), value});
}

void RecordingAudio::set_stream(PlayerId p, SoundId s) {
  if (PlayerState* st = model_.player(p)) model_.set_stream(*st, s);
  record("stream", p, 0);
}

void RecordingAudio::set_loop(PlayerId p, bool loop) {
  if (PlayerState* st = model_.player(p)) st->loop = loop;
  record("loop", p, loop ? 1 : 0);
}

void RecordingAudio::set_volume_db(PlayerId p, float db) {
  if (PlayerState* st = model_.player(p)) st->volume_db = db;
  record("volume", p, db);
}

void RecordingAudio::set_pitch(PlayerId p, float scale) {
  // Clamped first, so the log holds the pitch in force, not the one asked for.
  scale = clamp_pitch(scale);
  if (PlayerState* st = model_.player(p)) st->pitch = scale;
  record("pitch", p, scale);
}

void RecordingAudio::play(PlayerId p, float from_sec) {
  if (PlayerState* st = model_.player(p)) model_.play(*st, from_sec);
  record("play", p, from_sec);
}

void RecordingAudio::stop(PlayerId p) {
  if (PlayerState* st = model_.player(p)) model_.stop(*st);
  record("stop", p, 0);
}

bool RecordingAudio::is_playing(PlayerId p) const {
  const PlayerState* st = model_.player(p);
  return st && st->playing;
}

double RecordingAudio::position_sec(PlayerId p) const {
  const PlayerState* st = model_.player(p);
  return st ? model_.position_sec(*st) : 0.0;
}

SoundId RecordingAudio::stream_of(PlayerId p) const {
  const PlayerState* st = model_.player(p);
  return st ? st->sound : SoundId{};
}

void RecordingAudio::update(double dt) { model_.advance(dt); }

int64_t RecordingAudio::frames_rendered(PlayerId p) const {
  const PlayerState* st = model_.player(p);
  // Many small steps sum with rounding error: a frame within a millionth counts as whole.
  return st ? static_cast<int64_t>(std::floor(st->consumed + 1e-6)) : 0;
}

float RecordingAudio::volume_db(PlayerId p) const {
  const PlayerState* st = model_.player(p);
  return st ? st->volume_db : 0.0f;
}

float RecordingAudio::pitch(PlayerId p) const {
  const PlayerState* st = model_.player(p);
  // An invalid id reads as 1, the same as a new player.
  return st ? st->pitch : 1.0f;
}

bool RecordingAudio::loop(PlayerId p) const {
  const PlayerState* st = model_.player(p);
  return st && st->loop;
}

std::vector<AudioCall> RecordingAudio::calls_of(std::string_view what) const {
  // Copies, so the result survives clearing the log.
  std::vector<AudioCall> out;
  for (const AudioCall& c : calls)
    if (c.what == what) out.push_back(c);
  return out;
}

}  // namespace zv::audio
