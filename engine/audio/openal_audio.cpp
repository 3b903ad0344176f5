// OpenAL Soft output. Sounds are decoded whole into AL buffers (ours are short, music a few MB),
// so update() only reads back which players finished. With no device the same class runs silent
// on the playback model, so the game's view of its players is the same either way.
#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/efx.h>)
#include <AL/efx.h>
#endif

#include "engine/audio/ogg_decode.h"
#include "engine/audio/playback_model.h"
#include "engine/util/log.h"

namespace zv::audio {
namespace {

class OpenAlAudio final : public AudioDevice {
 public:
  explicit OpenAlAudio(const char* device_name) {
    device_ = alcOpenDevice(device_name);
    // No auxiliary sends: the game uses no effect slots, and each voice's send state is memory.
#ifdef ALC_MAX_AUXILIARY_SENDS
    const ALCint attrs[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
#else
    const ALCint* attrs = nullptr;
#endif
    if (device_) context_ = alcCreateContext(device_, attrs);
    if (context_ && alcMakeContextCurrent(context_)) {
      live_ = true;
    } else {
      log_warn("audio", "no audio device; running silent");
      close();
    }
  }
  ~OpenAlAudio() override {
    if (live_) {
      for (ALuint s : sources_)
        if (s) alDeleteSources(1, &s);
      for (ALuint b : buffers_)
        if (b) alDeleteBuffers(1, &b);
    }
    close();
  }

  SoundId load_ogg(std::string_view bytes, const std::string& name) override {
    DecodedSound d;
    if (!decode_ogg(bytes, d, live_)) {
      log_warn("audio", "not an OGG Vorbis stream: %s", name.c_str());
      return {};
    }
    ALuint buf = 0;
    if (live_) {
      alGetError();
      alGenBuffers(1, &buf);
      ALenum format = d.info.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
      alBufferData(buf, format, d.pcm.data(), ALsizei(d.pcm.size() * sizeof(int16_t)),
                   d.info.sample_rate);
      if (alGetError() != AL_NO_ERROR) {
        log_warn("audio", "cannot upload %s", name.c_str());
        if (buf) alDeleteBuffers(1, &buf);
        return {};
      }
    }
    const SoundId id = model_.add_sound(name, d.info);
    if (id.index >= buffers_.size()) buffers_.resize(size_t(id.index) + 1, 0);
    buffers_[id.index] = buf;
    return id;
  }

  bool free_sound(SoundId s) override {
    if (!model_.sound(s)) return false;
    // A buffer still queued on a source cannot be deleted: detach it from every holder first.
    for (size_t i = 0; i < model_.player_count(); ++i) {
      const PlayerState& p = model_.player_at(i);
      if (p.sound.index != s.index || p.sound.generation != s.generation) continue;
      if (ALuint src = i < sources_.size() ? sources_[i] : 0) {
        alSourceStop(src);
        alSourcei(src, AL_BUFFER, 0);
      }
    }
    if (ALuint& buf = buffers_[s.index]) {
      alDeleteBuffers(1, &buf);
      buf = 0;
    }
    return model_.free_sound(s);
  }

  SoundInfo sound_info(SoundId s) const override {
    const SoundEntry* e = model_.sound(s);
    return e ? e->info : SoundInfo{};
  }

  PlayerId make_player() override {
    ALuint src = 0;
    if (live_) {
      alGetError();
      alGenSources(1, &src);
      // Out of voices: the player still exists and keeps its state, it is just never heard.
      if (alGetError() != AL_NO_ERROR) src = 0;
    }
    sources_.push_back(src);
    return model_.add_player();
  }

  void set_stream(PlayerId p, SoundId s) override {
    PlayerState* st = model_.player(p);
    if (!st) return;
    model_.set_stream(*st, s);
    if (ALuint src = source(p)) {
      alSourceStop(src);
      alSourcei(src, AL_BUFFER, model_.sound(st->sound) ? ALint(buffers_[st->sound.index]) : 0);
    }
  }

  void set_loop(PlayerId p, bool loop) override {
    PlayerState* st = model_.player(p);
    if (!st) return;
    st->loop = loop;
    if (ALuint src = source(p)) alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }

  void set_volume_db(PlayerId p, float db) override {
    PlayerState* st = model_.player(p);
    if (!st) return;
    st->volume_db = db;
    if (ALuint src = source(p)) alSourcef(src, AL_GAIN, db_to_gain(db));
  }

  void set_pitch(PlayerId p, float scale) override {
    PlayerState* st = model_.player(p);
    if (!st) return;
    st->pitch = clamp_pitch(scale);
    if (ALuint src = source(p)) alSourcef(src, AL_PITCH, st->pitch);
  }

  void play(PlayerId p, float from_sec) override {
    PlayerState* st = model_.player(p);
    if (!st) return;
    model_.play(*st, from_sec);
    ALuint src = source(p);
    if (!src || !st->playing) return;
    // Rewound first, then the offset, which applies when it starts. The browser's OpenAL seeks
    // past the end of a source's buffers when a played-out source is given an offset, and fails.
    alSourceStop(src);
    alSourceRewind(src);
    const double at = model_.position_sec(*st);
    if (at > 0.0) alSourcef(src, AL_SEC_OFFSET, float(at));
    alSourcePlay(src);
  }

  void stop(PlayerId p) override {
    PlayerState* st = model_.player(p);
    if (!st) return;
    model_.stop(*st);
    if (ALuint src = source(p)) alSourceStop(src);
  }

  bool is_playing(PlayerId p) const override {
    const PlayerState* st = model_.player(p);
    return st && st->playing;
  }

  double position_sec(PlayerId p) const override {
    const PlayerState* st = model_.player(p);
    if (!st || !st->playing) return 0.0;
    if (ALuint src = source(p)) {
      ALfloat sec = 0;
      alGetSourcef(src, AL_SEC_OFFSET, &sec);
      return sec;
    }
    return model_.position_sec(*st);
  }

  SoundId stream_of(PlayerId p) const override {
    const PlayerState* st = model_.player(p);
    return st ? st->sound : SoundId{};
  }

  void update(double dt) override {
    if (!live_) {
      model_.advance(dt);
      return;
    }
    // The mixer owns time: only learn which sources ran out.
    for (size_t i = 0; i < model_.player_count(); ++i) {
      PlayerState& st = model_.player_at(i);
      if (!st.playing || !sources_[i]) continue;
      ALint state = AL_STOPPED;
      alGetSourcei(sources_[i], AL_SOURCE_STATE, &state);
      if (state == AL_STOPPED) model_.stop(st);
    }
    // Players without a voice still advance, so they finish like the others.
    for (size_t i = 0; i < model_.player_count(); ++i)
      if (!sources_[i]) model_.advance_player(model_.player_at(i), dt);
  }

 private:
  ALuint source(PlayerId p) const { return live_ && model_.player(p) ? sources_[p.index] : 0; }

  void close() {
    if (context_) {
      if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
      alcDestroyContext(context_);
    }
    if (device_) alcCloseDevice(device_);
    context_ = nullptr, device_ = nullptr, live_ = false;
  }

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  bool live_ = false;
  PlaybackModel model_;
  std::vector<ALuint> buffers_;  // by sound index; 0 when silent
  std::vector<ALuint> sources_;  // by player index; 0 when silent or out of voices
};

}  // namespace

std::unique_ptr<AudioDevice> make_openal_device(const char* device_name) {
  return std::make_unique<OpenAlAudio>(device_name);
}

}  // namespace zv::audio
