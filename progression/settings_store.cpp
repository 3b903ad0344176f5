/*
 * Turns the settings into one JSON record and back, and keeps its text in the page's storage when
 * there is a host, else in a local file. Reading starts from the defaults and replaces a field
 * only with a value that passes its check, so damaged text still yields usable settings. Writing
 * uses the same keys, so a key must change on both sides together.
 */
#include "progression/settings_store.h"

#include <cmath>

#include "engine/util/json.h"
#include "engine/util/log.h"

namespace zv {
namespace {

// A volume as stored: a finite number held to 0..1, else the default.
float volume_of(const Json& rec, const char* key, float def) {
  const Json* v = jfind(rec, key);
  if (!v || !v->is_number()) return def;
  const double d = v->get<double>();
  if (!std::isfinite(d)) return def;
  // Out-of-range numbers are clamped, not refused: 1.7 becomes 1 and -0.2 becomes 0.
  return static_cast<float>(std::fmin(1.0, std::fmax(0.0, d)));
}

}  // namespace

// Snaps to the nearby step, so 1.4 gives 1.45, while 0.8 is near none and gives 1.0. Returning the
// exact constant lets callers compare with ==.
float tilt_sensitivity_step(double v) {
  for (float step : {0.65f, 1.0f, 1.45f})
    if (std::fabs(v - step) < 0.1) return step;
  return 1.0f;
}

StoredSettings parse_stored_settings(std::string_view text) {
  StoredSettings s;
  const Json rec = json_parse(text);
  if (!rec.is_object()) return s;
  const std::string gfx = jstr(rec, "gfxProfile", s.gfx_profile);
  // An unknown profile name keeps the default.
  if (gfx == "perf" || gfx == "balanced" || gfx == "quality") s.gfx_profile = gfx;
  s.bgm_volume = volume_of(rec, "bgmVolume", s.bgm_volume);
  s.sfx_volume = volume_of(rec, "sfxVolume", s.sfx_volume);
  s.show_fps_hud = jbool(rec, "showFps", s.show_fps_hud);
  // Without a boolean the choice stays empty, meaning the device decides.
  if (const Json* t = jfind(rec, "touchPads"); t && t->is_boolean()) s.touch_pads = t->get<bool>();
  s.tilt_steer = jbool(rec, "tiltSteer", s.tilt_steer);
  if (const Json* t = jfind(rec, "tiltSensitivity"); t && t->is_number())
    s.tilt_sensitivity = tilt_sensitivity_step(t->get<double>());
  return s;
}

std::string stored_settings_text(const StoredSettings& s) {
  Json rec = {{"gfxProfile", s.gfx_profile}, {"bgmVolume", s.bgm_volume},
              {"sfxVolume", s.sfx_volume},   {"showFps", s.show_fps_hud},
              {"tiltSteer", s.tilt_steer},   {"tiltSensitivity", s.tilt_sensitivity}};
  // Left out when the player has made no choice, which the reader turns back into none.
  if (s.touch_pads) rec["touchPads"] = *s.touch_pads;
  return json_dump(rec);
}

StoredSettings SettingsStore::load() const {
  std::optional<std::string> text;
  // A host wins even if file storage exists too; with neither, the defaults are returned.
  if (host_)
    text = host_->storage_get(WEB_KEY);
  else if (storage_)
    text = storage_->read(FILE);
  return text ? parse_stored_settings(*text) : StoredSettings{};
}

void SettingsStore::save(const StoredSettings& s) {
  const std::string text = stored_settings_text(s);
  if (host_) {
    host_->storage_set(WEB_KEY, text);  // a failing page storage is ignored
    return;
  }
  if (storage_ && !storage_->write(FILE, text))
    log_warn_once("settings", "settings_write", "settings could not be written");
}

}  // namespace zv
