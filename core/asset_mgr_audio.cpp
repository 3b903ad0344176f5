// AssetMgr audio: the music, the effect pool, the drift player and the engine loop.
#include <algorithm>
#include <cmath>

#include "core/asset_mgr.h"
#include "engine/util/log.h"

namespace zv {

namespace {

constexpr const char* AUDIO_DIR = "assets/audio/";
constexpr const char* SFX_HIT = "sfx_hit.ogg";
constexpr const char* SFX_DRIFT = "sfx_drift.ogg";
constexpr const char* SFX_ENGINE = "sfx_engine.ogg";

// A finite value clamped to lo..hi; NaN reads as lo.
float clampf(float v, float lo, float hi) {
  if (!(v == v)) return lo;
  return std::min(hi, std::max(lo, v));
}

uint64_t gap_ms(const std::string& file) {
  if (file == SFX_HIT) return 450;
  if (file == SFX_DRIFT) return 900;
  return 160;
}

}  // namespace

float AssetMgr::db_of(float linear, float floor) {
  return 20.0f * std::log10(std::max(floor, clampf(linear, 0.0f, 1e6f)));
}

std::optional<AssetMgr::Stream> AssetMgr::load_stream(const std::string& file, bool loop) {
  const std::string key = file + (loop ? "_L" : "_1");
  auto it = streams_.find(key);
  if (it != streams_.end()) return it->second;
  std::optional<std::string> bytes = read_packaged(AUDIO_DIR + file);
  if (!bytes) {
    const std::string name = loggable(file);
    log_warn_once("asset", "audio:" + name, "no sound " + name);
    return std::nullopt;
  }
  audio::SoundId s = deps_.audio.load_ogg(*bytes, file);
  if (!s.is_valid()) return std::nullopt;  // the device has said why
  Stream st{s, loop};
  streams_[key] = st;
  return st;
}

// One music level everywhere, so switching tracks never makes the level jump; a volume at or
// below 0.001 is muted.
float AssetMgr::music_level_db() const {
  if (bgm_volume_linear <= 0.001f) return MUTED_DB;
  return db_of(bgm_volume_linear * BGM_MIX, 0.001f);
}

void AssetMgr::play_bgm(const std::string& file) {
  // Only one track plays at a time: the one it replaces is freed (decoded whole it is several
  // MB) and decoded again when it comes back.
  if (!current_bgm_.empty() && current_bgm_ != file) {
    auto old = streams_.find(current_bgm_ + "_L");
    if (old != streams_.end()) {
      deps_.audio.free_sound(old->second.sound);
      streams_.erase(old);
    }
  }
  current_bgm_ = file;  // kept even when it fails to load
  std::optional<Stream> st = load_stream(current_bgm_, true);
  if (!st) return;
  audio::AudioDevice& a = deps_.audio;
  a.set_stream(music_player_, st->sound);
  a.set_loop(music_player_, true);
  a.set_pitch(music_player_, 1.0f);
  a.set_volume_db(music_player_, music_level_db());
  a.play(music_player_, 0.0f);  // from the top, even when this track was already playing
}

void AssetMgr::set_bgm_pitch(float pitch) {
  deps_.audio.set_pitch(music_player_, clampf(pitch, 0.75f, 1.35f));
}

void AssetMgr::unlock_audio_on_input() {
  const bool may_play = !current_bgm_.empty() && bgm_volume_linear > 0.01f;
  audio::AudioDevice& a = deps_.audio;
  // Natively nothing holds sound back, so every press, the first included, only resumes music
  // that is not playing; the web page's autoplay lock makes the first press start it afresh.
  if (unlocked_ || deps_.native) {
    unlocked_ = true;
    if (may_play && !a.is_playing(music_player_) && a.stream_of(music_player_).is_valid())
      a.play(music_player_, 0.0f);
    return;
  }
  unlocked_ = true;
  if (!may_play) return;
  std::optional<Stream> st = load_stream(current_bgm_, true);
  if (!st) return;
  // The pitch is left as it is: only a new track resets it.
  a.set_stream(music_player_, st->sound);
  a.set_loop(music_player_, true);
  a.set_volume_db(music_player_, music_level_db());
  a.play(music_player_, 0.0f);
}

void AssetMgr::play_sfx(const std::string& file, float pitch, float volume_factor) {
  if (sfx_volume_linear <= 0.001f) return;
  const uint64_t now = deps_.clock.ticks_msec();
  auto last = last_play_ms_.find(file);
  if (last != last_play_ms_.end() && now - last->second < gap_ms(file)) return;
  last_play_ms_[file] = now;
  std::optional<Stream> st = load_stream(file, false);
  if (!st) return;
  const float factor = clampf(volume_factor, 0.0f, 1e3f);
  audio::AudioDevice& a = deps_.audio;
  if (file == SFX_DRIFT) {
    if (a.is_playing(drift_player_)) return;
    a.set_stream(drift_player_, st->sound);
    a.set_loop(drift_player_, false);
    a.set_pitch(drift_player_, clampf(pitch, 0.85f, 1.25f));
    a.set_volume_db(drift_player_, db_of(sfx_volume_linear * 0.44f * factor, 0.001f));
    a.play(drift_player_, 0.0f);
    return;
  }
  audio::PlayerId p = pool_[size_t(pool_cursor_)];
  pool_cursor_ = (pool_cursor_ + 1) % SFX_POOL_SIZE;
  a.set_stream(p, st->sound);  // cuts off whatever the player still had
  a.set_loop(p, false);
  a.set_pitch(p, clampf(pitch, 0.75f, 1.45f));
  a.set_volume_db(p, db_of(sfx_volume_linear * 0.78f * factor, 0.001f));
  a.play(p, 0.0f);
}

void AssetMgr::set_volumes(float music, float effects) {
  bgm_volume_linear = clampf(music, 0.0f, 1.0f);
  sfx_volume_linear = clampf(effects, 0.0f, 1.0f);
  audio::AudioDevice& a = deps_.audio;
  const bool fx_muted = sfx_volume_linear <= 0.001f;
  a.set_volume_db(music_player_, music_level_db());
  for (audio::PlayerId p : pool_)
    a.set_volume_db(p, fx_muted ? MUTED_DB : db_of(sfx_volume_linear * 0.78f, 0.001f));
  a.set_volume_db(drift_player_, fx_muted ? MUTED_DB : db_of(sfx_volume_linear * 0.44f, 0.001f));
  if (a.is_playing(engine_player_)) set_engine_level(0.44f);
}

void AssetMgr::set_engine_level(float mix) {
  const bool muted = sfx_volume_linear <= 0.001f;
  deps_.audio.set_volume_db(engine_player_,
                            muted ? MUTED_DB : db_of(sfx_volume_linear * mix, 0.0005f));
}

void AssetMgr::start_engine_loop() {
  audio::AudioDevice& a = deps_.audio;
  if (!engine_has_stream_ && !engine_load_failed_) {
    // The engine keeps its own stream, outside the stream cache. Packaged files never change,
    // so a missing or broken one is tried once, not on every race frame.
    std::optional<std::string> bytes = read_packaged(std::string(AUDIO_DIR) + SFX_ENGINE);
    audio::SoundId s = bytes ? a.load_ogg(*bytes, SFX_ENGINE) : audio::SoundId{};
    if (s.is_valid()) {
      a.set_stream(engine_player_, s);
      a.set_loop(engine_player_, true);
      engine_has_stream_ = true;
    } else {
      engine_load_failed_ = true;
      log_warn("asset", "no usable engine sound %s%s", AUDIO_DIR, SFX_ENGINE);
    }
  }
  if (!engine_has_stream_) return;
  engine_pitch_ = 0.76f;
  a.set_pitch(engine_player_, engine_pitch_);
  set_engine_level(0.36f);
  if (!a.is_playing(engine_player_)) a.play(engine_player_, 0.0f);
}

void AssetMgr::update_engine_rpm(float speed_kmh, const std::string& boost_mode, float dt) {
  audio::AudioDevice& a = deps_.audio;
  if (!a.is_playing(engine_player_)) {
    start_engine_loop();
    if (!a.is_playing(engine_player_)) return;
  }
  const float s = clampf(speed_kmh / 285.0f, 0.0f, 1.0f);
  float target = 0.76f + (1.38f - 0.76f) * s;
  float boost_gain = 0.0f;
  if (boost_mode == "CWW" || boost_mode == "NITRO" || boost_mode == "TEAM_NITRO") {
    target = std::max(target, 1.52f);
    boost_gain = 0.10f;
  } else if (boost_mode == "MINI") {
    target = std::max(target, 1.44f);
    boost_gain = 0.05f;
  }
  engine_pitch_ += (target - engine_pitch_) * std::min(1.0f, 9.0f * clampf(dt, 0.0f, 1.0f));
  a.set_pitch(engine_player_, engine_pitch_);
  set_engine_level(0.36f + 0.20f * s + boost_gain);
}

void AssetMgr::stop_engine_loop() {
  if (deps_.audio.is_playing(engine_player_)) deps_.audio.stop(engine_player_);
}

}  // namespace zv
