// The audio device for tests: plays nothing, logs every call, advances positions by update(dt)
// honouring pitch and loop, stops non-looping players at their end, and counts the sample frames
// each player would have rendered.
#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/playback_model.h"

namespace zv::audio {

class RecordingAudio final : public AudioDevice {
 public:
  SoundId load_ogg(std::string_view bytes, const std::string& name) override;
  SoundInfo sound_info(SoundId s) const override;
  bool free_sound(SoundId s) override;
  PlayerId make_player() override;
  void set_stream(PlayerId p, SoundId s) override;
  void set_loop(PlayerId p, bool loop) override;
  void set_volume_db(PlayerId p, float db) override;
  void set_pitch(PlayerId p, float scale) override;
  void play(PlayerId p, float from_sec = 0.0f) override;
  void stop(PlayerId p) override;
  bool is_playing(PlayerId p) const override;
  double position_sec(PlayerId p) const override;
  SoundId stream_of(PlayerId p) const override;
  void update(double dt) override;

  // Source sample frames the player has read since it was made (pitch 1.5 reads 1.5x as many).
  int64_t frames_rendered(PlayerId p) const;
  float volume_db(PlayerId p) const;
  float pitch(PlayerId p) const;
  bool loop(PlayerId p) const;
  // The calls of one kind ("play", "stop", ...), oldest first.
  std::vector<AudioCall> calls_of(std::string_view what) const;

  std::vector<AudioCall> calls;  // every call, oldest first; tests may clear it

 private:
  void record(const char* what, PlayerId p, double value);
  PlaybackModel model_;
};

}  // namespace zv::audio
