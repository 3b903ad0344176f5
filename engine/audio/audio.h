// Audio playback: OGG streams played through players with loop flag, volume in dB and pitch.
//
// The OpenAL device runs silent when no sound card answers. The recording device plays nothing
// and keeps a log of every call, and advances playback by a driven time, for tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv::audio {

// A decoded sound; generation-checked so a stale id is invalid rather than dangerous.
struct SoundId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool is_valid() const { return generation != 0; }
};

struct PlayerId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool is_valid() const { return generation != 0; }
};

struct SoundInfo {
  int channels = 0;
  int sample_rate = 0;
  int64_t frames = 0;  // sample frames per channel
  double length_sec() const { return sample_rate > 0 ? double(frames) / sample_rate : 0.0; }
};

// One recorded call on the recording device.
struct AudioCall {
  std::string what;  // "play", "stop", "volume", "pitch", "loop", "stream"
  uint32_t player = 0;
  std::string sound;  // the sound's name given at load
  double value = 0;   // dB for volume, scale for pitch, start position for play, 0/1 for loop
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Decodes OGG Vorbis bytes; invalid id (and a warning) when they are not a valid stream.
  // Packaged files only: the decoder is not safe against crafted input from outside.
  virtual SoundId load_ogg(std::string_view bytes, const std::string& name) = 0;
  virtual SoundInfo sound_info(SoundId s) const = 0;
  // Frees a decoded sound; players holding it stop and hold none. Its id (and every copy) is
  // stale from then on. False for an invalid or stale id.
  virtual bool free_sound(SoundId s) = 0;
  virtual PlayerId make_player() = 0;
  virtual void set_stream(PlayerId p, SoundId s) = 0;
  virtual void set_loop(PlayerId p, bool loop) = 0;
  virtual void set_volume_db(PlayerId p, float db) = 0;  // -80 dB or less is silent
  virtual void set_pitch(PlayerId p, float scale) = 0;   // playback rate, clamped to 0.01-4
  virtual void play(PlayerId p, float from_sec = 0.0f) = 0;
  virtual void stop(PlayerId p) = 0;
  virtual bool is_playing(PlayerId p) const = 0;
  virtual double position_sec(PlayerId p) const = 0;
  virtual SoundId stream_of(PlayerId p) const = 0;
  // Called once per frame (streams refill, finished players stop).
  virtual void update(double dt) = 0;
};

// Linear gain of a level in dB: 10^(dB/20); -80 dB or less (and NaN) is 0.
float db_to_gain(float db);

// OpenAL Soft on the named output (null: the default one); falls back to a silent device that
// still tracks state and advances positions when no device opens.
std::unique_ptr<AudioDevice> make_openal_device(const char* device_name = nullptr);

// The recording device (recording_audio.h) plays nothing, logs every call as AudioCall, advances
// positions by update(dt) and counts the sample frames it would have rendered.

}  // namespace zv::audio
