// progression/settings_store.h: the settings a player expects to find again at the next start:
// graphics profile, volumes, the FPS line, touch pads and tilt. One JSON record, natively
// "settings.json" in the per-user data folder, on the web "zv_settings_v1" in the page's storage.
// Anything missing, of the wrong type or out of range reads as its default.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/host_page.h"
#include "engine/platform/storage.h"

namespace zv {

struct StoredSettings {
  std::string gfx_profile = "quality";  // "perf", "balanced" or "quality"
  float bgm_volume = 0.65f;             // 0..1
  float sfx_volume = 0.85f;             // 0..1
  bool show_fps_hud = true;
  std::optional<bool> touch_pads;  // none until the player sets it: the device's default holds
  bool tilt_steer = false;
  float tilt_sensitivity = 1.0f;  // 0.65, 1.0 or 1.45
};

// The record read from stored text; defaults for whatever cannot be read.
StoredSettings parse_stored_settings(std::string_view text);
// The text stored for these settings.
std::string stored_settings_text(const StoredSettings& s);
// The sensitivity step a value stands for: 0.65, 1.0 or 1.45, the one within 0.1; else 1.0.
float tilt_sensitivity_step(double v);

// Reads and writes the record through the page's storage on the web (host set) or the data folder
// natively (storage set); with neither nothing is remembered.
class SettingsStore {
 public:
  static constexpr const char* FILE = "settings.json";
  static constexpr const char* WEB_KEY = "zv_settings_v1";

  SettingsStore(platform::UserStorage* storage, platform::HostPage* host)
      : storage_(storage), host_(host) {}
  StoredSettings load() const;         // defaults when absent or unreadable
  void save(const StoredSettings& s);  // a failing write is logged once and ignored

 private:
  platform::UserStorage* storage_;  // null: no data folder
  platform::HostPage* host_;        // null natively
};

}  // namespace zv
