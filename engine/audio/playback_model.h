// Player state as the game set it, advanced by time: what the silent and recording devices play
// (internal to the audio module).
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace zv::audio {

struct SoundEntry {
  std::string name;
  SoundInfo info;
  uint32_t generation = 1;  // >= 1; raised each time a freed slot is given to a new sound
  bool live = true;         // false once freed, until the slot is reused
};

struct PlayerState {
  SoundId sound;
  bool loop = false;
  float volume_db = 0.0f;
  float pitch = 1.0f;
  bool playing = false;
  double pos_frames = 0.0;  // in the sound's frames, 0 <= pos < frames while playing
  double consumed = 0.0;    // source frames read since the player was made
};

class PlaybackModel {
 public:
  SoundId add_sound(std::string name, SoundInfo info);
  const SoundEntry* sound(SoundId s) const;  // null for an invalid or stale id
  // Frees the sound's slot (reused by a later add_sound under a new generation); players holding
  // it stop and hold none. False for an invalid or stale id.
  bool free_sound(SoundId s);
  PlayerId add_player();
  PlayerState* player(PlayerId p);  // null for an invalid or stale id
  const PlayerState* player(PlayerId p) const;
  size_t player_count() const { return players_.size(); }
  PlayerState& player_at(size_t i) { return players_[i]; }

  void set_stream(PlayerState& p, SoundId s);  // stops the player
  void play(PlayerState& p, double from_sec);  // no-op without a valid sound
  void stop(PlayerState& p);
  double position_sec(const PlayerState& p) const;
  // Moves a playing player on by dt seconds at its pitch; loops wrap, others stop at the end.
  void advance_player(PlayerState& p, double dt);
  void advance(double dt);  // advance_player on every player

 private:
  std::vector<SoundEntry> sounds_;
  std::vector<PlayerState> players_;
};

float clamp_pitch(float scale);

}  // namespace zv::audio
