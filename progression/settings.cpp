// The settings dialog and the settings that last: each control takes effect at once and stores
// what the next start reads back.
#include "progression/settings.h"

#include <cmath>
#include <memory>

#include "core/app_shell.h"
#include "core/asset_mgr.h"
#include "core/gfx_profile.h"
#include "core/i18n.h"
#include "core/login_rules.h"
#include "core/login_screen.h"
#include "core/main.h"
#include "core/modal_window.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "presentation/race_hud.h"
#include "race/race_controls.h"
#include "store/store.h"
#include "store/topup.h"

namespace zv {
namespace {

// The two greens and oranges mark the current choice: green for graphics, language and switches
// that are on, orange for tilt sensitivity. Dark blue is the look of what is not chosen.
constexpr Color CHOSEN_GREEN{0.16f, 0.66f, 0.34f, 0.98f};
constexpr Color CHOSEN_ORANGE{0.95f, 0.52f, 0.08f, 0.98f};
constexpr Color DARK_BLUE{0.10f, 0.20f, 0.42f, 0.92f};
constexpr Color DANGER{0.62f, 0.14f, 0.20f, 0.95f};
constexpr Color ARMED_YELLOW{1.0f, 0.92f, 0.20f, 1.0f};

// "65%": a slider value times 100, rounded.
std::string percent_text(double v) { return std::to_string(std::lround(v * 100.0)) + "%"; }

}  // namespace

// With uid 42 the result ends in "/en?ref=42" in English and "/?ref=42" in Vietnamese. The base
// must come without a closing slash, or the path would start with two.
std::string invite_link(const std::string& base_url, bool en, int64_t uid) {
  return base_url + (en ? "/en" : "/") + "?ref=" + std::to_string(uid);
}

// Registers two callbacks with the shell. Both hold this object's address, so it has to live for
// as long as the shell may call them.
Settings::Settings(Main& m) : m_(m), store_(m.storage, m.host) {
  // A successful account link rebuilds this dialog while the modal window shows.
  m_.shell.set_reopen_settings([this] { _open_settings_modal(); });
  // A deletion that went through also forgets the account's saved slot (its sealed password).
  m_.shell.set_after_account_deleted([this] {
    // An empty name means that no deletion started from this dialog is waiting, and then no saved
    // slot is touched.
    if (!deleting_user_.empty()) m_.login._remove_account_slot(deleting_user_);
    deleting_user_.clear();
  });
}

// Copies the stored record into the objects that own each value. It assigns directly instead of
// calling the setters, so loading neither writes the record back nor touches widgets.
void Settings::load_stored_settings() {
  const StoredSettings s = store_.load();
  // The profile is only remembered here; the start-up fetches it through start_graphics_profile
  // and applies it.
  start_gfx_ = s.gfx_profile;
  m_.assets.set_volumes(s.bgm_volume, s.sfx_volume);
  _show_fps_hud = s.show_fps_hud;
  tilt_sensitivity = s.tilt_sensitivity;
  // The choice is kept as an optional, so that "never chosen" survives the next persist instead of
  // turning into a fixed on or off.
  touch_choice_ = s.touch_pads;
  // The device detection set the defaults; a choice the player made outranks them.
  if (touch_choice_) m_.controls.show_touch_controls = *touch_choice_;
  m_.controls.tilt_steer_enabled = s.tilt_steer;
  // The page is called only for values other than the defaults: tilt switched on, or a sensitivity
  // other than 1.0. The exact comparison works because the store's reader returns one of three
  // fixed steps; a stored 1.05 comes back as exactly 1.0.
  if (m_.host) {
    if (s.tilt_steer && m_.host->has_function("__setTiltControl"))
      m_.host->call("__setTiltControl", Json::array({true}));
    if (s.tilt_sensitivity != 1.0f && m_.host->has_function("__setTiltSensitivity"))
      m_.host->call("__setTiltSensitivity", Json::array({s.tilt_sensitivity}));
  }
}

// Writes the whole record each time, gathered from the live values and not from a cached copy. A
// setter must therefore change the live value first and call this afterwards, or the old value is
// stored again.
void Settings::persist() {
  StoredSettings s;
  // This is the profile in force, not the one remembered from the load. A call made before the
  // start-up has applied the stored profile would replace it with whatever the graphics hold at
  // that moment.
  s.gfx_profile = m_.graphics._gfx_profile;
  s.bgm_volume = m_.assets.bgm_volume_linear;
  s.sfx_volume = m_.assets.sfx_volume_linear;
  s.show_fps_hud = _show_fps_hud;
  // Stores the player's choice and not the current visibility, so a default that came from the
  // device detection is never saved as if the player had picked it.
  s.touch_pads = touch_choice_;
  s.tilt_steer = m_.controls.tilt_steer_enabled;
  s.tilt_sensitivity = tilt_sensitivity;
  store_.save(s);
}

// Effects of the controls

void Settings::choose_graphics_profile(const std::string& profile, const std::string& label) {
  // Applying comes before persist, which reads the profile back from the graphics.
  m_.graphics._apply_graphics_profile(profile);
  persist();
  m_.kit._show_toast(en_vi(m_.text_helpers._is_en(), "♦ Graphics: ", "♦ Đồ hoạ: ") + label);
  // The rebuild moves the green mark to the new choice. It comes last because it replaces the
  // dialog that holds the pressed button.
  _open_settings_modal();
}

// Takes the new step in the order value, record, page, dialog; the rebuild at the end moves the
// orange mark.
void Settings::choose_tilt_sensitivity(float value) {
  tilt_sensitivity = value;
  persist();
  if (m_.host && m_.host->has_function("__setTiltSensitivity"))
    m_.host->call("__setTiltSensitivity", Json::array({value}));
  _open_settings_modal();
}

// Changes the visibility now and also records it as the player's own choice, which from the next
// start on outranks the device detection.
void Settings::set_touch_pads(bool on) {
  m_.controls.show_touch_controls = on;
  touch_choice_ = on;
  // The HUD's pads may not exist when the dialog is used; a missing one is skipped and the flag is
  // stored all the same.
  for (ui::Control* pad : {m_.hud.left_touch_pad.get(), m_.hud.right_touch_pad.get()})
    if (pad) pad->set_visible(on);
  persist();
}

// Unlike the load, which calls the page only to turn tilt on, this passes both on and off, since
// the page may already be steering by tilt.
void Settings::set_tilt_steer(bool on) {
  m_.controls.tilt_steer_enabled = on;
  if (m_.host && m_.host->has_function("__setTiltControl"))
    m_.host->call("__setTiltControl", Json::array({on}));
  persist();
}

// The flag is changed and stored even when the line's label does not exist at the moment.
void Settings::set_fps_line(bool on) {
  _show_fps_hud = on;
  if (ui::Label* l = m_.kit._lbl_fps_hud.get()) l->set_visible(on);
  persist();
}

// The language is not a field of the stored record, so there is no persist here. The server is
// sent the language read back after the change, not the argument, and so hears what is really in
// force.
void Settings::choose_language(const std::string& lang) {
  m_.i18n.set_lang(lang, true);
  m_.net.send_op("C2S_SET_LANG", {{"lang", m_.i18n.lang()}});
  _open_settings_modal();
}

// set_volumes takes both levels at once, so the effects level is passed back unchanged. The label
// is looked up by key each time and is simply skipped when the dialog is not there. The record is
// written on every change of the slider, not only when it is let go.
void Settings::set_music_volume(double v) {
  m_.assets.set_volumes(static_cast<float>(v), m_.assets.sfx_volume_linear);
  if (auto* l = m_.find_widget<ui::Label>("settings_bgm_pct")) l->set_text(percent_text(v));
  persist();
}

// The mirror of the music setter: here the music level is the one passed through unchanged.
void Settings::set_effects_volume(double v) {
  m_.assets.set_volumes(m_.assets.bgm_volume_linear, static_cast<float>(v));
  if (auto* l = m_.find_widget<ui::Label>("settings_sfx_pct")) l->set_text(percent_text(v));
  persist();
}

// Uses the id taken when the dialog was built, so the link belongs to the profile that the dialog
// was drawn for.
void Settings::copy_invite_link() {
  const bool en = m_.text_helpers._is_en();
  const std::string link = invite_link(m_.net.base_url, en, invite_uid_);
  // The window's clipboard is always set; the page's own copy function is called in addition, when
  // a host offers it.
  m_.window.clipboard_set(link);
  // The page writes its own clipboard; the link travels JSON-encoded, a failure there is its own.
  if (m_.host && m_.host->has_function("__ZV_COPY_TEXT__"))
    m_.host->call("__ZV_COPY_TEXT__", Json::array({link}));
  m_.kit._show_toast(en_vi(en, "Copied Invite Link! +150 CP!", "Đã copy Link Mời Bạn! +150 Xu!"));
}

void Settings::open_community_chat() {
  // Only a web address opens; anything else the profile holds gives way to the built-in one.
  std::string url = jstr(m_.net.profile, "discordInviteUrl");
  // A missing address fails this check too, so both cases end at the built-in invite.
  if (!is_http_or_https_url(url)) url = DEFAULT_DISCORD_INVITE_URL;
  m_.net.open_external_url(url);
}

// Two-step deletion driven by the caller's flag. The first press sets the flag, relabels the
// button and returns; the second finds the flag set, disables the button and sends the request.
// Since the flag is a reference to state shared with the button's handler, it is still set when
// the second press comes.
void Settings::press_delete(ui::Button& btn, bool& armed) {
  const bool en = m_.text_helpers._is_en();
  // The role is checked before the flag, so a GM account is refused on each press and the button
  // never gets armed.
  if (jstr(m_.net.profile, "role") == "gm") {
    m_.kit._show_toast(en_vi(en, "GM accounts cannot be deleted.", "Không thể xoá tài khoản GM."));
    return;
  }
  if (!armed) {
    armed = true;
    btn.set_text(en_vi(en, "CONFIRM!", "XÁC NHẬN!"));
    btn.set_font_color(ui::ButtonState::normal, ARMED_YELLOW);
    btn.set_font_color(ui::ButtonState::hover, ARMED_YELLOW);
    m_.kit._show_toast(en_vi(en, "Tap again to permanently erase your account!",
                             "Bấm thêm lần nữa để xoá vĩnh viễn tài khoản!"));
    return;
  }
  // Disabled before the request goes out, so further taps can't send it a second time.
  btn.set_disabled(true);
  // The login name is kept for the saved slot: the profile is gone once the reply is in.
  deleting_user_ = jstr(m_.net.profile, "username", m_.login._last_login_user);
  // The name must be recorded before this call, because the callback set in the constructor reads
  // it to find the slot to forget.
  m_.net.http_delete_account();
}

// Building

void Settings::_open_settings_modal() {
  const bool en = m_.text_helpers._is_en();
  m_.modal._clear_modal(en_vi(en, "♦ SYSTEM SETTINGS", "♦ CÀI ĐẶT HỆ THỐNG"));
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  // With no body to fill, the method ends before the id for the invite link is refreshed.
  if (!body) return;
  invite_uid_ = jint(m_.net.profile, "id", 0);
  auto* cards = body->add<ui::HBoxContainer>(ui::BoxOptions{.separation = 14});
  cards->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  build_graphics_card(*cards);
  build_audio_card(*cards);
  // The link strip goes below the two cards and only for guests; a rebuild after a successful link
  // leaves it out once the profile says so.
  if (jbool(m_.net.profile, "isGuest", false)) build_link_strip(*body);
}

namespace {

// A card filling its share of the row: a heading (with its icon when that loads) over a column.
ui::VBoxContainer* add_card(Main& m, ui::Control& parent, const std::string& heading,
                            const std::string& icon) {
  // Both cards ask to expand, so they share the width of the row between them.
  auto* card = parent.add<ui::PanelContainer>(
      {.style = m.kit._make_panel_style(palette::CARD, palette::FRAME, 16, 14, 12)});
  card->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  auto* col = card->add<ui::VBoxContainer>(ui::BoxOptions{.separation = 8});
  auto* head = col->add<ui::HBoxContainer>(ui::BoxOptions{.separation = 8});
  ui::TextureRef tex = m.kit.ui_texture(icon);
  if (tex.valid())
    head->add<ui::TextureRect>({.texture = tex,
                                .stretch = ui::StretchMode::keep_aspect_centered,
                                .expand = true,
                                .min_size = {26, 26}});
  head->add<ui::Label>({.text = heading, .size = 16, .color = palette::TITLE_GOLD, .bold = true});
  return col;
}

// Returns the label so that a caller can let it expand and push the control beside it to the right
// edge.
ui::Label* add_caption(ui::Control& parent, const std::string& text) {
  return parent.add<ui::Label>({.text = text, .size = 14, .color = Color{0.82f, 0.90f, 1, 1}});
}

}  // namespace

// Fills the left card with two rows of choices and three switches. The choices rebuild the dialog
// when pressed, while the switches only repaint themselves.
void Settings::build_graphics_card(ui::Control& parent) {
  const bool en = m_.text_helpers._is_en();
  ui::VBoxContainer* col =
      add_card(m_, parent, en_vi(en, "GRAPHICS & CONTROLS", "ĐỒ HỌA & ĐIỀU KHIỂN"),
               "assets/ui/pro_icons/ic_dock_refit.png");
  add_caption(*col, en_vi(en, "Graphics Quality:", "Cấu hình đồ họa:"));
  auto* gfx_row = col->add<ui::HBoxContainer>(ui::BoxOptions{.separation = 6});
  // The profile strings must be among those parse_stored_settings accepts. One added here alone
  // would work until the next start, when the reader would drop it for the default.
  struct Choice {
    const char* profile;
    const char* en;
    const char* vi;
  };
  for (const Choice& c :
       {Choice{"perf", "PERF 60", "MƯỢT 60"}, Choice{"balanced", "BALANCED", "CÂN BẰNG"},
        Choice{"quality", "ULTRA HD", "SIÊU NÉT"}}) {
    const std::string label = en_vi(en, c.en, c.vi);
    const bool current = m_.graphics._gfx_profile == c.profile;
    auto* b =
        gfx_row->add_child(m_.kit._make_btn(label, current ? CHOSEN_GREEN : DARK_BLUE, 96, 36, 13));
    b->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    m_.set_widget(std::string("settings_gfx_") + c.profile, b);
    // The handler needs its own copy, because the loop's entry is gone by the time the button is
    // pressed.
    const std::string profile = c.profile;
    b->pressed.connect([this, profile, label] { choose_graphics_profile(profile, label); });
  }
  add_caption(*col, en_vi(en, "Tilt Sensitivity:", "Độ nhạy lái nghiêng:"));
  auto* tilt_row = col->add<ui::HBoxContainer>(ui::BoxOptions{.separation = 6});
  // These values are the same three that tilt_sensitivity_step knows. A step added only here would
  // be turned into one of the others at the next load.
  struct Step {
    float value;
    const char* key;
    const char* en;
    const char* vi;
  };
  for (const Step& s : {Step{0.65f, "low", "LOW", "NHẸ"}, Step{1.0f, "mid", "MID", "VỪA"},
                        Step{1.45f, "high", "HIGH", "NHẠY"}}) {
    // Compared with a tolerance instead of exactly. The steps lie at least 0.35 apart, so at most
    // one button is marked: at 1.0 the LOW button differs by 0.35 and stays blue.
    const bool current = std::fabs(tilt_sensitivity - s.value) < 0.1f;
    auto* b = tilt_row->add_child(
        m_.kit._make_btn(en_vi(en, s.en, s.vi), current ? CHOSEN_ORANGE : DARK_BLUE, 80, 34, 13));
    b->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    m_.set_widget(std::string("settings_tilt_") + s.key, b);
    const float v = s.value;
    b->pressed.connect([this, v] { choose_tilt_sensitivity(v); });
  }
  // The three switches apply at once and leave the dialog as it is.
  struct Switch {
    const char* key;
    const char* en;
    const char* vi;
    bool on;
    void (Settings::*set)(bool);
  };
  for (const Switch& s :
       {Switch{"settings_touch_switch", "On-Screen Touch Pad", "Phím cảm ứng khi đua",
               m_.controls.show_touch_controls, &Settings::set_touch_pads},
        Switch{"settings_tilt_switch", "Tilt Gyro Steering", "Lái nghiêng điện thoại",
               m_.controls.tilt_steer_enabled, &Settings::set_tilt_steer},
        Switch{"settings_fps_switch", "Show Live FPS & Ping", "Hiển thị FPS & Ping", _show_fps_hud,
               &Settings::set_fps_line}}) {
    auto* row = col->add<ui::HBoxContainer>(ui::BoxOptions{.separation = 8});
    add_caption(*row, en_vi(en, s.en, s.vi))->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    auto* sw = row->add_child(m_.kit._make_btn(s.on ? "ON" : "OFF", DARK_BLUE, 72, 32, 13));
    sw->set_toggle_mode(true);
    // The starting state is set before the handler is connected, so building the dialog can't run
    // a setter.
    sw->set_pressed(s.on);
    // Repaints one switch for a given state. It takes the button as a parameter and captures only
    // this object, so a copy can be kept by the handler below after the method has returned.
    auto paint = [this](ui::Button& b, bool on) {
      b.set_text(on ? "ON" : "OFF");
      // A switch that is on draws its pressed face: every face shows the state.
      const Color fill = on ? CHOSEN_GREEN : DARK_BLUE;
      // The fill is shared by the three faces: pressed is 12 percent darker and hover 12 percent
      // lighter, so the button still reacts to the pointer while showing its state.
      b.set_style(ui::ButtonState::normal,
                  m_.kit._make_panel_style(fill, palette::FRAME, 999, 10, 4));
      b.set_style(ui::ButtonState::pressed,
                  m_.kit._make_panel_style(fill.darkened(0.12f), palette::FRAME, 999, 10, 4));
      b.set_style(ui::ButtonState::hover,
                  m_.kit._make_panel_style(fill.lightened(0.12f), palette::GOLD_RIM, 999, 10, 4));
    };
    paint(*sw, s.on);
    m_.set_widget(s.key, sw);
    // The setter pointer is copied out of the loop's entry, which does not outlive the loop.
    auto set = s.set;
    ui::WeakRef<ui::Button> ref(sw);
    sw->toggled.connect([this, set, ref, paint](bool on) {
      (this->*set)(on);
      // The button is looked up after the setter has run, so a setter that removed it would cause
      // no repaint of a dead widget.
      if (ui::Button* b = ref.get()) paint(*b, on);
    });
  }
}

// Fills the right card: languages, the two volumes, then the account rows at the bottom.
void Settings::build_audio_card(ui::Control& parent) {
  const bool en = m_.text_helpers._is_en();
  ui::VBoxContainer* col =
      add_card(m_, parent, en_vi(en, "AUDIO & LANGUAGE", "ÂM THANH & NGÔN NGỮ"),
               "assets/ui/pro_icons/ic_gear.png");
  auto* lang_row = col->add<ui::HBoxContainer>(ui::BoxOptions{.separation = 6});
  for (const char* lang : {"vi", "en"}) {
    const bool current = m_.i18n.lang() == lang;
    // Each language is written in its own words whatever the current one is, so a player can find
    // the way back from a language they can't read.
    auto* b = lang_row->add_child(
        m_.kit._make_btn(std::string(lang) == "vi" ? "♦ Tiếng Việt" : "♦ English",
                         current ? CHOSEN_GREEN : DARK_BLUE, 120, 36, 14));
    b->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    m_.set_widget(std::string("settings_lang_") + lang, b);
    const std::string l = lang;
    b->pressed.connect([this, l] { choose_language(l); });
  }
  // The key is the middle part of the widget names. "bgm" gives "settings_bgm_pct", the very name
  // that set_music_volume looks up, so changing a key here leaves its percentage standing still.
  struct Volume {
    const char* key;
    const char* en;
    const char* vi;
    float value;
    void (Settings::*set)(double);
  };
  for (const Volume& v : {Volume{"bgm", "Music Volume (BGM)", "Nhạc nền (BGM)",
                                 m_.assets.bgm_volume_linear, &Settings::set_music_volume},
                          Volume{"sfx", "Engine & Drift (SFX)", "Động cơ & Drift (SFX)",
                                 m_.assets.sfx_volume_linear, &Settings::set_effects_volume}}) {
    auto* row = col->add<ui::HBoxContainer>(ui::BoxOptions{.separation = 8});
    add_caption(*row, en_vi(en, v.en, v.vi))->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    auto* pct = row->add<ui::Label>(
        {.text = percent_text(v.value), .size = 14, .color = palette::GOLD_FIGURE, .bold = true});
    m_.set_widget(std::string("settings_") + v.key + "_pct", pct);
    auto* slider = col->add<ui::HSlider>();
    slider->set_range(0.0, 1.0);
    // Steps of 0.05 over 0 to 1 give 21 positions, so the figure moves in fives: 0%, 5%, up to
    // 100%.
    slider->set_step(0.05);
    // Placed without a signal, as the starting position is no change by the player and must not be
    // stored as one.
    slider->set_value_no_signal(v.value);
    slider->set_custom_minimum_size({200, 24});
    slider->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    m_.set_widget(std::string("settings_") + v.key + "_slider", slider);
    auto set = v.set;
    slider->value_changed.connect([this, set](double x) { (this->*set)(x); });
  }
  build_account_rows(*col);
}

// Adds two rows to the audio card: top-up and invite, then the smaller link and account buttons.
void Settings::build_account_rows(ui::Control& col) {
  const bool en = m_.text_helpers._is_en();
  auto* row = col.add<ui::HBoxContainer>(ui::BoxOptions{.separation = 6});
  // When the top-up is not allowed its button is not created at all, so the invite button fills
  // the row and the key "settings_topup_btn" is not registered by this build.
  if (settings_shows_topup(Main::PAYMENTS_ENABLED, Net::IS_STORE_BUILD)) {
    auto* topup = row->add_child(m_.kit._make_btn(en_vi(en, "♦ Top-Up & VIP", "♦ Nạp Xu & VIP"),
                                                  palette::OFFER, 120, 36, 13));
    topup->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    m_.set_widget("settings_topup_btn", topup);
    topup->pressed.connect([this] { m_.topup._open_quick_topup_modal(); });
  }
  auto* invite = row->add_child(m_.kit._make_btn(
      en_vi(en, "♦ Invite (+150 CP)", "♦ Mời Bạn (+150 Xu)"), palette::ACTION, 120, 36, 13));
  invite->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  m_.set_widget("settings_invite_btn", invite);
  invite->pressed.connect([this] { copy_invite_link(); });

  auto* links = col.add<ui::HBoxContainer>(ui::BoxOptions{.separation = 6});
  // Creates and registers one button of the lower row and returns it, so that the caller can
  // connect its own action. Its captures are references to locals, so it must not be kept beyond
  // this method.
  auto add = [&](const char* key, const std::string& text, Color fill) {
    auto* b = links->add_child(m_.kit._make_btn(text, fill, 64, 34, 12));
    b->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    m_.set_widget(key, b);
    return b;
  };
  add("settings_discord_btn", "► Discord", Color{0.34f, 0.40f, 0.92f, 0.95f})
      ->pressed.connect([this] { open_community_chat(); });
  add("settings_privacy_btn", en_vi(en, "Privacy", "Bảo Mật"), DARK_BLUE)->pressed.connect([this] {
    m_.net.open_portal_url("/en/privacy");
  });
  add("settings_signout_btn", en_vi(en, "Sign Out", "Đổi TK"), DARK_BLUE)->pressed.connect([this] {
    m_.login._logout_to_switch_account();
  });
  // The armed step belongs to this build of the dialog: a rebuild starts from the first step.
  auto armed = std::make_shared<bool>(false);
  ui::Button* del = add("settings_delete_btn", en_vi(en, "Delete", "Xoá TK"), DANGER);
  ui::WeakRef<ui::Button> ref(del);
  // The handler shares ownership of the flag, which keeps it alive between the two presses after
  // this method has ended. The button itself is held weakly, and a press without it neither arms
  // nor deletes.
  del->pressed.connect([this, ref, armed] {
    if (ui::Button* b = ref.get()) press_delete(*b, *armed);
  });
}

// A compact link form for guests. Unlike the form on the racer card, it makes no length check of
// its own and leaves its button enabled, so a refused link can be tried again from the same strip.
void Settings::build_link_strip(ui::Control& parent) {
  const bool en = m_.text_helpers._is_en();
  auto* strip = parent.add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style(palette::CARD, palette::GOLD_EDGE, 14, 12, 8)});
  strip->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  auto* row = strip->add<ui::HBoxContainer>(ui::BoxOptions{.separation = 8});
  row->add<ui::Label>({.text = en_vi(en, "♦ Link +100 CP:", "♦ Liên kết +100 Xu:"),
                       .size = 14,
                       .color = palette::TITLE_GOLD,
                       .bold = true});
  auto* user = row->add<ui::LineEdit>(
      {.placeholder = en_vi(en, "Username", "Tên đăng nhập"), .size = 14, .min_size = {150, 34}});
  user->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  m_.set_widget("settings_link_user", user);
  auto* pass = row->add<ui::LineEdit>({.placeholder = en_vi(en, "Password (4+)", "Mật khẩu (4+)"),
                                       .size = 14,
                                       .secret = true,
                                       .min_size = {150, 34}});
  pass->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  m_.set_widget("settings_link_pass", pass);
  auto* link =
      row->add_child(m_.kit._make_btn(en_vi(en, "LINK", "LIÊN KẾT"), palette::OFFER, 96, 34, 13));
  m_.set_widget("settings_link_btn", link);
  ui::WeakRef<ui::LineEdit> u(user), p(pass);
  // The server judges both fields; the name is sent trimmed and as the nickname too.
  link->pressed.connect([this, u, p] {
    // Both fields must still exist; otherwise the press sends nothing.
    if (!u || !p) return;
    // Typing " racer1 " sends "racer1" as both login name and nickname. The password goes exactly
    // as typed, spaces included.
    const std::string name = trim_ws(u->text());
    m_.net.http_link_account(name, p->text(), name);
  });
}

}  // namespace zv
