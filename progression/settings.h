// progression/settings.h: the settings dialog (graphics, tilt, touch pads, the FPS line,
// language, volumes, invite and community links, sign-out, account deletion and the guest link
// strip), and the settings that last from one start to the next.
#pragma once

#include <optional>
#include <string>

#include "engine/ui/control.h"
#include "engine/ui/widgets.h"
#include "progression/settings_store.h"

namespace zv {

class Main;

// The community chat's invite address when the profile brings none that opens.
inline constexpr const char* DEFAULT_DISCORD_INVITE_URL = "https://discord.gg/zorvik";
// The top-up button of the dialog shows only with payments on and outside store builds.
constexpr bool settings_shows_topup(bool payments_enabled, bool is_store_build) {
  return payments_enabled && !is_store_build;
}
// The invite link: the origin, "/en" in English or "/" in Vietnamese, then "?ref=" and the uid.
std::string invite_link(const std::string& base_url, bool en, int64_t uid);

class Settings {
 public:
  explicit Settings(Main& m);
  // Start-up
  // After the device detection, before the world and the screens are built: reads the stored
  // settings and applies them (volumes, FPS line, touch pads, tilt; the page told of tilt).
  void load_stored_settings();
  const std::string& start_graphics_profile() const { return start_gfx_; }  // for the start-up
  // The dialog
  // Rebuilds the whole dialog from the current values (no kind); the delete button starts
  // disarmed.
  void _open_settings_modal();
  // Each control's effect, as its press or move makes it (each stores the settings)
  void choose_graphics_profile(const std::string& profile, const std::string& label);
  void choose_tilt_sensitivity(float value);
  void set_touch_pads(bool on);                   // shows or hides both race pad clusters at once
  void set_tilt_steer(bool on);                   // and tells the page on the web
  void set_fps_line(bool on);                     // shows or hides the line at once
  void choose_language(const std::string& lang);  // manual; sent; the dialog rebuilt
  void set_music_volume(double v);
  void set_effects_volume(double v);
  void copy_invite_link();     // clipboard (and the page's on the web), then the toast
  void open_community_chat();  // the profile's http(s) address, else the built-in one

  bool _show_fps_hud = true;      // the FPS and ping line shows
  float tilt_sensitivity = 1.0f;  // 0.65, 1.0 or 1.45

 private:
  void build_graphics_card(ui::Control& parent);
  void build_audio_card(ui::Control& parent);
  void build_account_rows(ui::Control& parent);
  void build_link_strip(ui::Control& parent);
  void press_delete(ui::Button& btn, bool& armed);
  void persist();

  Main& m_;
  SettingsStore store_;
  std::string start_gfx_ = "quality";  // the stored profile, applied by the start-up
  std::optional<bool> touch_choice_;   // the player's own touch-pad choice; none: the device's
  int64_t invite_uid_ = 0;             // the profile's id when the dialog was built
  std::string deleting_user_;          // the login name of the deletion in flight; "" when none
};

}  // namespace zv
