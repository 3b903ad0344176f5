// The login screen: its build, layout, login mode, entry actions and camera.
#include "core/login_screen.h"

#include <algorithm>
#include <cmath>

#include "core/asset_mgr.h"
#include "core/host_bridge.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/panel_styles.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/ui_state.h"
#include "core/widget_kit.h"
#include "engine/ui/option_button.h"
#include "engine/ui/screen.h"

namespace zv {
namespace {

// key_art() tries this path first and the fallback when it yields no valid texture. The
// screen-change callback releases both paths.
constexpr const char* KEY_ART = "assets/ui/apple_art/hero_zorvik.jpg";
constexpr const char* KEY_ART_FALLBACK = "assets/ui/loader/hero-slide-0.png";
constexpr const char* LOGO = "assets/ui/apple_art/logo_zorvik.png";
constexpr const char* CTA_GOLD = "assets/ui/apple_art/btn_cta_gold.jpg";
constexpr const char* SERVER_EN = "♦ Server: Zorvik • Speed 01 [SMOOTH] • 35 Karts • 27 Tracks";
constexpr const char* SERVER_VI = "♦ Máy chủ: Zorvik • Cụm Tốc Độ 01 [MƯỢT] • 35 Siêu Xe • 27 Map";
// The status colours are passed to set_status by address, where a null pointer means "keep the
// label's present colour".
const ui::Color STATUS_INFO{0.62f, 0.92f, 1.0f, 1};
const ui::Color STATUS_ERROR{1.0f, 0.48f, 0.42f, 1};

// One state of the chamfered entry buttons.
struct Chamfer {
  // fill is the background, border the edge colour and glow the shadow colour.
  Color fill, border, glow;
  // a is the radius of the top-left and bottom-right corners, b that of the other two. bevel is
  // the bottom border's width and glow_size the shadow's size.
  int a, b, bevel, glow_size;
};
// Indexed normal, hover, pressed, the order apply_chamfer reads. Hover widens the glow from 14 to
// 18; pressed cuts it to 6 and thins the bottom edge from 3 to 2, so the button seems to sink.
const Chamfer REGISTER_LOOK[3] = {
    {{0.04f, 0.15f, 0.34f, 0.84f},
     {0.24f, 0.88f, 1.0f, 0.96f},
     {0.08f, 0.72f, 1.0f, 0.42f},
     20,
     5,
     3,
     14},
    {{0.08f, 0.24f, 0.48f, 0.94f},
     {0.68f, 0.98f, 1.0f, 1.0f},
     {0.18f, 0.86f, 1.0f, 0.65f},
     20,
     5,
     3,
     18},
    {{0.02f, 0.10f, 0.24f, 0.94f},
     {0.24f, 0.88f, 1.0f, 0.85f},
     {0.08f, 0.72f, 1.0f, 0.25f},
     20,
     5,
     2,
     6},
};
// Same order as REGISTER_LOOK, with a dimmer border and a smaller glow (8, 12, 4), so the guest
// button stands out less than the register one.
const Chamfer GUEST_LOOK[3] = {
    {{0.04f, 0.08f, 0.16f, 0.74f},
     {0.56f, 0.74f, 0.94f, 0.56f},
     {0.0f, 0.0f, 0.0f, 0.35f},
     18,
     5,
     2,
     8},
    {{0.08f, 0.14f, 0.26f, 0.88f},
     {0.76f, 0.90f, 1.0f, 0.85f},
     {0.14f, 0.54f, 0.86f, 0.40f},
     18,
     5,
     2,
     12},
    {{0.02f, 0.05f, 0.12f, 0.90f},
     {0.56f, 0.74f, 0.94f, 0.70f},
     {0.0f, 0.0f, 0.0f, 0.20f},
     18,
     5,
     1,
     4},
};

// Makes a new box on every call, so changing one button's style later cannot alter another's.
std::shared_ptr<ui::StyleBoxFlat> chamfer_style(const Chamfer& c) {
  auto box = std::make_shared<ui::StyleBoxFlat>();
  box->bg_color = c.fill;
  box->border_color = c.border;
  box->border_width[ui::SIDE_LEFT] = box->border_width[ui::SIDE_RIGHT] = 2;
  box->border_width[ui::SIDE_TOP] = 2;
  // The other three edges are fixed at 2. A bevel of 3 makes the bottom edge heavier, and the
  // guest button's pressed bevel of 1 makes it lighter.
  box->border_width[ui::SIDE_BOTTOM] = static_cast<float>(c.bevel);
  // Equal radii sit on opposite corners: with a = 20 and b = 5, top-left and bottom-right are
  // round while the other two are nearly square.
  box->corner_radius[ui::CORNER_TL] = box->corner_radius[ui::CORNER_BR] = static_cast<float>(c.a);
  box->corner_radius[ui::CORNER_TR] = box->corner_radius[ui::CORNER_BL] = static_cast<float>(c.b);
  box->shadow_color = c.glow;
  box->shadow_size = static_cast<float>(c.glow_size);
  box->shadow_offset = {0, 4};
  box->anti_aliasing = true;
  box->anti_aliasing_size = 1.5f;
  box->content_margin[ui::SIDE_LEFT] = box->content_margin[ui::SIDE_RIGHT] = 20;
  box->content_margin[ui::SIDE_TOP] = box->content_margin[ui::SIDE_BOTTOM] = 8;
  return box;
}

// The array reference accepts exactly three looks, so a table of another length does not compile.
// Other button states, such as disabled, keep whatever style the button already had.
void apply_chamfer(ui::Button& b, const Chamfer (&look)[3], ui::Color font) {
  b.set_style(ui::ButtonState::normal, chamfer_style(look[0]));
  b.set_style(ui::ButtonState::hover, chamfer_style(look[1]));
  b.set_style(ui::ButtonState::pressed, chamfer_style(look[2]));
  for (auto s : {ui::ButtonState::normal, ui::ButtonState::hover, ui::ButtonState::pressed})
    b.set_font_color(s, font);
}

// A control that fills its parent and lets the pointer through.
template <typename T>
T* add_full(ui::Control& parent, std::unique_ptr<T> c, bool ignore_pointer = true) {
  // Ownership moves to the parent at the end; the caller gets back what add_child returns, for
  // further set-up of the same control.
  c->set_anchors_and_offsets_preset(ui::LayoutPreset::full_rect);
  // Passing false leaves the control's own filter in place, which the auth overlay needs because
  // it must catch presses.
  if (ignore_pointer) c->set_mouse_filter(ui::MouseFilter::ignore);
  return parent.add_child(std::move(c));
}

}  // namespace

LoginScreen::LoginScreen(Main& m) : m_(m) {
  // Saved accounts need both the storage and the vault. With either one missing the member stays
  // unset, so code that uses it has to check first.
  if (m.storage && m.vault) _saved_accounts.emplace(*m.storage, *m.vault, m.host);
  register_translation_steps();
  // The key art is drawn by this screen alone: its texture is freed while another screen shows
  // and loaded again when this one returns.
  m_.screen_changes.add("login_art", [this](std::string_view st) {
    auto* art = m_.find_widget<ui::TextureRect>("login_bg_art");
    if (!art) return;
    if (st != UiState::login) {
      // The texture was already dropped, for example when going from one non-login screen to
      // another, so nothing is released a second time.
      if (!art->texture().valid()) return;
      // The widget lets go of its texture before the asset manager is told to release it. Which of
      // the two images was loaded is not recorded, hence both releases.
      art->set_texture({});
      m_.assets.release_tex(KEY_ART);
      m_.assets.release_tex(KEY_ART_FALLBACK);
    } else if (!art->texture().valid()) {
      art->set_texture(key_art());
    }
  });
}

// The result can still be invalid when neither image loads. The builder checks for that before it
// creates the art widget.
ui::TextureRef LoginScreen::key_art() {
  ui::TextureRef art = m_.kit.ui_texture(KEY_ART);
  return art.valid() ? art : m_.kit.ui_texture(KEY_ART_FALLBACK);
}

// Picks the language at the moment of the call. Text already set on a widget does not follow a
// later language change by itself; it has to be set again.
std::string LoginScreen::tr(const char* en, const char* vi) const {
  return en_vi(m_.text_helpers._is_en(), en, vi);
}

// Builds the tree from back to front: art, scrims, brand and dock, then the auth overlay, which
// must come after the dock to cover it. Widgets needed later are registered under string keys, and
// the mode and layout steps find them by those keys, so a key changed here must change there too.
void LoginScreen::_build_login_ui() {
  ui::Control* root = m_.kit.root_ctrl.get();
  if (!root) return;
  auto panel_own = std::make_unique<ui::Control>();
  panel_own->name = "login_panel";
  ui::Control* panel = add_full(*root, std::move(panel_own));
  login_panel = panel;

  // 1. Backdrop: the key art covers the screen, cropped, inside a clipping layer.
  auto clip = std::make_unique<ui::Control>();
  clip->set_clip_contents(true);
  ui::Control* clip_c = add_full(*panel, std::move(clip));
  // Without art no "login_bg_art" widget is registered, and both the screen-change callback and
  // the camera update skip their work on it.
  if (ui::TextureRef art = key_art(); art.valid()) {
    auto* bg = add_full(
        *clip_c,
        std::make_unique<ui::TextureRect>(ui::TextureRectOptions{
            .texture = art, .stretch = ui::StretchMode::keep_aspect_covered, .expand = true}));
    m_.set_widget("login_bg_art", bg);
  }
  // 2. Scrims across the top and the bottom.
  auto* top = panel->add<ui::ColorRect>(ui::Color{0.02f, 0.04f, 0.10f, 0.56f});
  // Anchored to the top edge at full width; the offsets make it a band 66 high.
  top->set_anchors(0, 0, 1, 0);
  top->set_offsets(0, 0, 0, 66);
  top->set_mouse_filter(ui::MouseFilter::ignore);
  auto* bot = panel->add<ui::ColorRect>(ui::Color{0.02f, 0.04f, 0.10f, 0.68f});
  bot->set_anchors(0, 1, 1, 1);
  // Anchored to the bottom edge, so the negative top offset makes a band 152 high that follows the
  // edge when the view is resized.
  bot->set_offsets(0, -152, 0, 0);
  bot->set_mouse_filter(ui::MouseFilter::ignore);

  build_brand(*panel);
  build_entry_dock(*panel);

  // 7. The auth overlay takes every press outside the card, so nothing behind it reacts.
  auto* overlay = add_full(
      *panel, std::make_unique<ui::ColorRect>(ui::Color{0.01f, 0.03f, 0.09f, 0.74f}), false);
  // Set explicitly because add_full was told not to touch the filter here.
  overlay->set_mouse_filter(ui::MouseFilter::stop);
  overlay->set_visible(false);
  _login_auth_overlay = overlay;
  // The card is a child of the overlay, so showing or hiding the overlay does the same for the
  // whole form.
  build_auth_card(*overlay);

  // 8. Mode, layout, and the layout hooked to size changes once.
  _set_login_mode("login");
  _layout_login_responsive();
  if (!layout_hooked_) {
    panel->resized.connect([this] { _layout_login_responsive(); });
    layout_hooked_ = true;
  }
}

void LoginScreen::build_brand(ui::Control& panel) {
  const float sx = m_.device.safe_x();  // fixed at build time, as the badges'
  // 3. Brand column.
  auto* brand = panel.add<ui::VBoxContainer>(
      ui::BoxOptions{.separation = 0, .alignment = ui::BoxAlign::center});
  // Anchoring both sides at the middle with offsets of -210 and 210 gives a centred column 420
  // wide, starting 6 below the top.
  brand->set_anchors(0.5f, 0, 0.5f, 0);
  brand->set_offsets(-210, 6, 210, 114);
  brand->set_mouse_filter(ui::MouseFilter::ignore);
  ui::TextureRef logo = m_.kit.ui_texture(LOGO);
  // The logo's key exists only when its texture loaded; otherwise the layout's size for it is
  // skipped and the text title below shows instead.
  if (logo.valid()) {
    auto* l = brand->add<ui::TextureRect>(
        ui::TextureRectOptions{.texture = logo,
                               .stretch = ui::StretchMode::keep_aspect_centered,
                               .expand = true,
                               .h_flags = ui::SIZE_SHRINK_CENTER,
                               .mouse_filter = ui::MouseFilter::ignore});
    m_.set_widget("login_logo_rect", l);
  }
  // Created in both cases and hidden when the logo is valid, so "login_title_lbl" can be looked up
  // either way.
  auto* title = brand->add<ui::Label>(ui::LabelOptions{.text = "ZORVIK",
                                                       .size = 26,
                                                       .color = palette::GOLD_FIGURE,
                                                       .outline = {7, {0.04f, 0.14f, 0.34f, 0.96f}},
                                                       .h_align = ui::HAlign::center,
                                                       .mouse_filter = ui::MouseFilter::ignore,
                                                       .visible = !logo.valid()});
  m_.set_widget("login_title_lbl", title);
  brand->add<ui::Label>(ui::LabelOptions{.text = "RACING • DRIFT • COMPETE",
                                         .size = 10,
                                         .color = ui::Color{0.80f, 0.96f, 1.0f, 0.94f},
                                         .outline = {4, {0, 0, 0, 0.90f}},
                                         .h_align = ui::HAlign::center,
                                         .mouse_filter = ui::MouseFilter::ignore});

  // 4. Server status pill, top left.
  auto* pill = panel.add<ui::PanelContainer>(
      ui::PanelOptions{.style = m_.kit._make_panel_style({0.03f, 0.08f, 0.18f, 0.80f},
                                                         {0.20f, 0.88f, 0.62f, 0.72f}, 999, 12, 5),
                       .mouse_filter = ui::MouseFilter::ignore});
  pill->set_anchors(0, 0, 0, 0);
  // The pill is 252 by 30 and moves right by the side safe margin.
  pill->set_offsets(sx, 12, sx + 252, 42);
  pill->add<ui::Label>(ui::LabelOptions{.text = "♦ SERVER ONLINE • SG/GLOBAL • v112",
                                        .size = 11,
                                        .color = ui::Color{0.46f, 1.0f, 0.78f, 1},
                                        .v_align = ui::VAlign::center,
                                        .mouse_filter = ui::MouseFilter::ignore});

  // 5. Language badges, top right; a manual choice locks the language.
  auto* badges =
      panel.add<ui::HBoxContainer>(ui::BoxOptions{.separation = 6, .alignment = ui::BoxAlign::end});
  badges->set_anchors(1, 0, 1, 0);
  // The strip is 116 wide and ends one safe margin short of the right edge: with sx = 20 it spans
  // -136 to -20. Two badges of 42 and the gap of 6 take 90 of that.
  badges->set_offsets(-(116 + sx), 12, -sx, 48);
  auto vn = m_.kit._make_round_icon_badge("VN", "", 42, {0.10f, 0.48f, 0.34f, 0.90f},
                                          {0.32f, 0.92f, 0.68f, 0.78f},
                                          [this] { m_.i18n.set_lang("vi", true); });
  m_.set_widget("btn_login_vi", badges->add_child(std::move(vn)));
  auto en = m_.kit._make_round_icon_badge("EN", "", 42, {0.12f, 0.30f, 0.58f, 0.90f},
                                          {0.34f, 0.82f, 1.0f, 0.78f},
                                          [this] { m_.i18n.set_lang("en", true); });
  m_.set_widget("btn_login_en", badges->add_child(std::move(en)));
}

void LoginScreen::build_entry_dock(ui::Control& panel) {
  // 6. Entry dock: a transparent panel placed by the layout.
  auto clear = std::make_shared<ui::StyleBoxFlat>();
  // Leaves the background unpainted while the box still supplies the content margins.
  clear->draw_center = false;
  clear->content_margin[ui::SIDE_LEFT] = clear->content_margin[ui::SIDE_RIGHT] = 12;
  clear->content_margin[ui::SIDE_TOP] = 4;
  clear->content_margin[ui::SIDE_BOTTOM] = 6;
  auto* dock = panel.add<ui::PanelContainer>(
      ui::PanelOptions{.style = clear, .mouse_filter = ui::MouseFilter::ignore});
  m_.set_widget("login_entry_dock", dock);
  auto* col = dock->add<ui::VBoxContainer>(
      ui::BoxOptions{.separation = 8, .alignment = ui::BoxAlign::center});

  auto* srv = col->add<ui::PanelContainer>(
      ui::PanelOptions{.style = m_.kit._make_panel_style({0.02f, 0.06f, 0.14f, 0.72f},
                                                         {0.28f, 0.88f, 1.0f, 0.56f}, 999, 14, 4),
                       .h_flags = ui::SIZE_SHRINK_CENTER});
  auto* srv_lbl = srv->add<ui::Label>(ui::LabelOptions{.text = tr(SERVER_EN, SERVER_VI),
                                                       .size = 11,
                                                       .color = ui::Color{0.82f, 0.97f, 1.0f, 1},
                                                       .h_align = ui::HAlign::center});
  m_.set_widget("login_server_lbl", srv_lbl);

  // Starts hidden and is kept as a member instead of under a key. Showing it raises the dock's
  // minimum height, so the layout has to run again for the dock to grow.
  _login_slots_box = col->add<ui::HBoxContainer>(
      ui::BoxOptions{.separation = 6, .alignment = ui::BoxAlign::center, .visible = false});

  auto* row = col->add<ui::HBoxContainer>(
      ui::BoxOptions{.separation = 12, .alignment = ui::BoxAlign::center});
  auto open_login =
      m_.kit._make_btn(tr("► LOGIN", "► ĐĂNG NHẬP"), {0.98f, 0.58f, 0.04f, 0.98f}, 96, 38, 17);
  // One texture serves all three states: values above 1 brighten it for hover and those below 1
  // darken it for pressed. The entries must stay in the same order as states.
  const Color tints[3] = {
      {1.0f, 1.0f, 1.0f, 1.0f}, {1.12f, 1.10f, 1.05f, 1.0f}, {0.84f, 0.80f, 0.74f, 1.0f}};
  const ui::ButtonState states[3] = {ui::ButtonState::normal, ui::ButtonState::hover,
                                     ui::ButtonState::pressed};
  for (int i = 0; i < 3; ++i) {
    open_login->set_style(states[i], m_.kit._make_tex_btn_style(CTA_GOLD, tints[i], 22, 10));
    open_login->set_font_color(states[i], {0.12f, 0.05f, 0.01f, 1});
  }
  open_login->set_font_shadow({1.0f, 0.95f, 0.68f, 0.65f}, {0, 1});
  // Opens the form in login mode and sends nothing; the request starts from the card's submit
  // button or from Enter in the password field.
  open_login->pressed.connect([this] { _show_auth_overlay("login"); });
  // The key lets the layout give the button its minimum size, which replaces one set earlier: 212
  // by 52, or 176 by 46 in a compact view.
  m_.set_widget("btn_open_login_ref", row->add_child(std::move(open_login)));

  auto open_reg =
      m_.kit._make_btn(tr("♦ REGISTER", "♦ ĐĂNG KÝ"), {0.04f, 0.16f, 0.34f, 0.86f}, 96, 38, 14);
  apply_chamfer(*open_reg, REGISTER_LOOK, {0.86f, 0.98f, 1.0f, 1});
  open_reg->pressed.connect([this] { _show_auth_overlay("register"); });
  m_.set_widget("btn_open_reg_ref", row->add_child(std::move(open_reg)));

  auto guest =
      m_.kit._make_btn(tr("► GUEST PLAY", "► CHƠI NGAY"), {0.04f, 0.08f, 0.16f, 0.76f}, 96, 38, 13);
  apply_chamfer(*guest, GUEST_LOOK, {0.80f, 0.90f, 0.98f, 1});
  // Unlike the other two entry buttons this one starts the sign-in at once, without the auth card.
  guest->pressed.connect([this] { _guest_sign_in(); });
  m_.set_widget("btn_guest_ref", row->add_child(std::move(guest)));

  auto* foot = col->add<ui::HBoxContainer>(
      ui::BoxOptions{.separation = 10, .alignment = ui::BoxAlign::center});
  foot->add<ui::Label>(ui::LabelOptions{.text = "Zorvik Global • v112",
                                        .size = 10,
                                        .color = ui::Color{0.64f, 0.78f, 0.94f, 0.86f},
                                        .v_align = ui::VAlign::center,
                                        .v_flags = ui::SIZE_SHRINK_CENTER});
  // The press handler outlives this function, so it copies path instead of capturing it by
  // reference. The copy is just a pointer: pass string literals, not the buffer of a temporary
  // string.
  auto footer_badge = [&](const char* en, const char* vi, const char* path, const char* key) {
    auto b = m_.kit._make_round_icon_badge(tr(en, vi), "", 66, {0.04f, 0.08f, 0.16f, 0.65f},
                                           {1.0f, 1.0f, 1.0f, 0.18f},
                                           [this, path] { m_.net.open_portal_url(path); });
    b->set_custom_minimum_size({66, 22});
    b->set_font_size(10);
    m_.set_widget(key, foot->add_child(std::move(b)));
  };
  footer_badge("Privacy", "Bảo mật", "/privacy", "btn_priv_ref");
  footer_badge("Support", "Hỗ trợ", "/support", "btn_supp_ref");

  // Empty until a message is set; _guest_sign_in writes its progress here because the card's own
  // status label is hidden while the overlay is closed.
  auto* status = col->add<ui::Label>(ui::LabelOptions{.size = 11,
                                                      .color = ui::Color{0.76f, 0.96f, 1.0f, 1},
                                                      .outline = {4, {0, 0, 0, 0.90f}},
                                                      .h_align = ui::HAlign::center});
  m_.set_widget("login_entry_status_lbl", status);
}

// One card serves both modes. The user name and password fields are shared, and _set_login_mode
// toggles the registration row and the two submit buttons.
void LoginScreen::build_auth_card(ui::Control& overlay) {
  auto* card = overlay.add<ui::PanelContainer>(
      ui::PanelOptions{.style = m_.kit._make_panel_style({0.04f, 0.09f, 0.21f, 0.96f},
                                                         {0.24f, 0.78f, 1.0f, 0.88f}, 18, 16, 12)});
  // The panel style bounds its radius; the card keeps its own 18.
  if (auto* box = dynamic_cast<ui::StyleBoxFlat*>(card->style().get()))
    box->set_corner_radius_all(18);
  m_.set_widget("login_card_ref", card);
  auto* col = card->add<ui::VBoxContainer>(ui::BoxOptions{.separation = 8});
  m_.set_widget("login_vbox_ref", col);

  auto* tabs = col->add<ui::HBoxContainer>(ui::BoxOptions{.separation = 6});
  auto tab_login =
      m_.kit._make_btn(tr("LOGIN", "ĐĂNG NHẬP"), {0.14f, 0.46f, 0.84f, 1}, 110, 34, 12);
  tab_login->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  // Changing tabs leaves the fields alone, so a name and password typed in one mode are still
  // there in the other.
  tab_login->pressed.connect([this] { _set_login_mode("login"); });
  m_.set_widget("login_tab_login", tabs->add_child(std::move(tab_login)));
  auto tab_reg = m_.kit._make_btn(tr("REGISTER", "ĐĂNG KÝ"), {0.10f, 0.18f, 0.34f, 1}, 110, 34, 12);
  tab_reg->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  tab_reg->pressed.connect([this] { _set_login_mode("register"); });
  m_.set_widget("login_tab_reg", tabs->add_child(std::move(tab_reg)));
  auto close = m_.kit._make_btn("X", {0.54f, 0.16f, 0.24f, 0.92f}, 36, 34, 13);
  // Closing hides the overlay without clearing the fields or cancelling a request already sent.
  close->pressed.connect([this] { _hide_auth_overlay(); });
  tabs->add_child(std::move(close));

  auto* user = col->add<ui::LineEdit>(
      ui::LineEditOptions{.placeholder = tr("Username", "Tên đăng nhập"), .size = 14});
  m_.set_widget("login_user_inp", user);
  auto* pass = col->add<ui::LineEdit>(
      ui::LineEditOptions{.placeholder = tr("Password", "Mật khẩu"), .size = 14, .secret = true});
  // Enter goes through a handler that looks at the current mode, as this field belongs to both the
  // login and the register form.
  pass->text_submitted.connect([this](const std::string&) { _on_password_submitted(); });
  m_.set_widget("login_pass_inp", pass);

  auto* reg_row = col->add<ui::HBoxContainer>(ui::BoxOptions{.separation = 6, .visible = false});
  m_.set_widget("login_reg_row", reg_row);
  auto* nick = reg_row->add<ui::LineEdit>(ui::LineEditOptions{
      .placeholder = m_.i18n.t("nick_ph"), .size = 13, .h_flags = ui::SIZE_EXPAND_FILL});
  m_.set_widget("login_nick_inp", nick);
  auto* gen = reg_row->add<ui::OptionButton>();
  // The order is part of the contract with register_request, which reads selected index 1 as "F"
  // and the rest as "M". Reordering these items would send the wrong gender.
  gen->add_item(m_.i18n.t("gender_m"), 0);
  gen->add_item(m_.i18n.t("gender_f"), 1);
  gen->select(0);
  m_.set_widget("login_gen_opt", gen);

  auto* status = col->add<ui::Label>(ui::LabelOptions{.text = m_.i18n.t("login_hint"),
                                                      .size = 11,
                                                      .color = STATUS_INFO,
                                                      .h_align = ui::HAlign::center,
                                                      .autowrap = true});
  m_.set_widget("auth_status_lbl", status);

  auto login_btn = m_.kit._make_btn(m_.i18n.t("btn_login"), {0.92f, 0.48f, 0.06f, 1}, 240, 38, 14);
  login_btn->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  login_btn->pressed.connect([this] { _login_attempt(); });
  m_.set_widget("btn_login_ref", col->add_child(std::move(login_btn)));
  auto reg_btn = m_.kit._make_btn(m_.i18n.t("btn_register"), {0.12f, 0.54f, 0.84f, 1}, 240, 38, 14);
  reg_btn->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  // Matches the login mode that the build ends in; _set_login_mode keeps exactly one of the two
  // submit buttons visible.
  reg_btn->set_visible(false);
  reg_btn->pressed.connect([this] { _register_attempt(); });
  m_.set_widget("btn_reg_ref", col->add_child(std::move(reg_btn)));

  for (ui::LineEdit* f : {user, pass, nick}) m_.device._bind_mobile_input(f, nullptr, "OK");
}

// "register" selects registration and any other string gives the login form. Calling it again with
// the same mode is harmless: it sets the same visibility and styles.
void LoginScreen::_set_login_mode(const std::string& mode) {
  // Stored first because the layout call at the end reads it to choose the card's height.
  _login_mode = mode;
  const bool reg = mode == "register";
  if (auto* c = m_.find_widget("login_reg_row")) c->set_visible(reg);
  if (auto* c = m_.find_widget("btn_reg_ref")) c->set_visible(reg);
  if (auto* c = m_.find_widget("btn_login_ref")) c->set_visible(!reg);
  // Refreshes a tab's text in the current language and highlights the active one.
  auto restyle = [this](const char* key, const std::string& text, bool active) {
    auto* tab = m_.find_widget<ui::Button>(key);
    if (!tab) return;
    tab->set_text(text);
    auto box =
        active
            ? m_.kit._make_panel_style({0.14f, 0.50f, 0.88f, 1}, {0.32f, 0.88f, 1.0f, 1}, 9, 8, 4)
            : m_.kit._make_panel_style({0.09f, 0.16f, 0.30f, 1}, {0.22f, 0.38f, 0.62f, 1}, 9, 8, 4);
    box->set_corner_radius_all(9);
    // Only the normal state is replaced; hover and pressed keep the look the button was created
    // with.
    tab->set_style(ui::ButtonState::normal, box);
  };
  restyle("login_tab_login", tr("LOGIN", "ĐĂNG NHẬP"), !reg);
  restyle("login_tab_reg", tr("REGISTER", "ĐĂNG KÝ"), reg);
  // The card's height depends on the mode: in a regular view it is 276 for login and 324 for
  // registration.
  _layout_login_responsive();
}

// Recomputes every placement from the current view size, safe margin and mode, so it can run
// repeatedly without drift. It runs on mode changes and on panel resizes, and passes over widgets
// that are not registered.
void LoginScreen::_layout_login_responsive() {
  ui::UiScreen* canvas = m_.kit.canvas.get();
  if (!canvas) return;
  const ui::Vec2 view = canvas->size();
  // The braces fill LoginLayoutInput by position, so reordering that struct's members would
  // silently swap width and height here.
  const LoginLayout l =
      compute_login_layout({view.x, view.y, m_.device.safe_bot(), _login_mode == "register"});
  if (auto* dock = m_.find_widget("login_entry_dock")) {
    // Its content (and the slot strip once shown) may need more than the table's height: the
    // dock then grows upward, its bottom edge staying where the table puts it.
    const float h = std::max(l.dock_h, dock->combined_minimum_size().y);
    dock->set_anchors(0.5f, 1, 0.5f, 1);
    // Offsets count from the bottom centre. With a view 800 wide, a regular height and a safe
    // margin of 8, the dock is 588 wide and 24 above the edge: a height of 142 gives -294, -166,
    // 294, -24. If the content needs 180, the top becomes -204 and the bottom stays at -24.
    dock->set_offsets(-l.dock_w / 2, -(l.dock_bottom + h), l.dock_w / 2, -l.dock_bottom);
  }
  auto min_size = [this](const char* key, Size2 s) {
    if (auto* c = m_.find_widget(key)) c->set_custom_minimum_size({s.w, s.h});
  };
  min_size("btn_open_login_ref", l.open_login_btn);
  min_size("btn_open_reg_ref", l.open_register_btn);
  min_size("btn_guest_ref", l.guest_btn);
  min_size("login_logo_rect", l.logo);
  if (auto* card = m_.find_widget("login_card_ref")) {
    card->set_anchors(0.5f, 0.5f, 0.5f, 0.5f);
    // Half the size on either side of the centre: a regular login card of 404 by 276 gets -202,
    // -138, 202, 138.
    card->set_offsets(-l.card_w / 2, -l.card_h / 2, l.card_w / 2, l.card_h / 2);
  }
  if (auto* col = m_.find_widget<ui::VBoxContainer>("login_vbox_ref"))
    col->set_separation(l.card_spacing);
  // Only heights here: the widths are the builder's and the text fitting's.
  auto min_h = [this](const char* key, float h) {
    // Writes the present minimum width back, because the setter takes both dimensions and a zero
    // would discard it.
    if (auto* c = m_.find_widget(key)) c->set_custom_minimum_size({c->custom_minimum_size().x, h});
  };
  for (const char* key : {"login_user_inp", "login_pass_inp", "login_nick_inp", "login_gen_opt"})
    min_h(key, l.field_min_h);
  for (const char* key : {"btn_login_ref", "btn_reg_ref"}) min_h(key, l.submit_min_h);
}

// The mode is set while the overlay may still be hidden, so the card appears with the right fields
// and height already in place.
void LoginScreen::_show_auth_overlay(const std::string& mode) {
  _set_login_mode(mode);
  // The handle yields null when there is no overlay, for instance before the build, and the call
  // then changes just the mode.
  if (auto* o = _login_auth_overlay.get()) o->set_visible(true);
}

void LoginScreen::_hide_auth_overlay() {
  if (auto* o = _login_auth_overlay.get()) o->set_visible(false);
}

// A missing label is ignored, so callers need not know whether the screen is built. A null color
// changes the text alone.
void LoginScreen::set_status(const std::string& key, const std::string& text,
                             const ui::Color* color) {
  if (auto* l = m_.find_widget<ui::Label>(key)) {
    l->set_text(text);
    if (color) l->set_font_color(*color);
  }
}

void LoginScreen::_guest_sign_in() {
  // Runs before anything else, so a dropped press leaves the stored credentials, the button and
  // the status texts as they were.
  if (!debounce_.accept(EntryAction::guest, m_.clock.ticks_msec())) return;
  // A guest is never saved as a slot.
  _last_login_user.clear();
  _last_login_pass.clear();
  if (auto* b = m_.find_widget<ui::Button>("btn_guest_ref")) {
    // The button is still disabled when this method returns. The debounce alone would let a second
    // press through after 1400 ms, while a slow reply can take longer.
    b->set_disabled(true);
    b->set_text(tr("CONNECTING...", "ĐANG VÀO GAME..."));
  }
  const std::string connecting = m_.i18n.t("connecting");
  // The same text goes to the dock's label and the card's, so it can be read with the overlay open
  // or closed.
  set_status("login_entry_status_lbl", connecting, nullptr);
  set_status("auth_status_lbl", connecting, nullptr);
  m_.net.http_guest_login();
}

// Changes the card's status line and nothing else. Both callers use it before they disable their
// button, so the user can correct the fields and try again.
void LoginScreen::fail_attempt_fields(const char* en, const char* vi) {
  set_status("auth_status_lbl", tr(en, vi), &STATUS_ERROR);
}

// The order matters: debounce, read and check the fields, remember the credentials, disable the
// button, then send. A refused form returns before any stored state or button changes.
void LoginScreen::_login_attempt() {
  // A press with empty fields uses up the window too: if it comes at 0, another at 1000 is dropped
  // even with the fields filled in, and one at 1400 goes through.
  if (!debounce_.accept(EntryAction::login, m_.clock.ticks_msec())) return;
  auto* user = m_.find_widget<ui::LineEdit>("login_user_inp");
  auto* pass = m_.find_widget<ui::LineEdit>("login_pass_inp");
  // A missing field counts as empty and ends in the error below. The views passed in need to last
  // just for this call, since the result owns its strings.
  auto cred = login_credentials(user ? user->text() : "", pass ? pass->text() : "");
  if (!cred) {
    fail_attempt_fields("Please enter username & password!",
                        "Vui lòng nhập tài khoản và mật khẩu!");
    return;
  }
  // Stored before the request goes out, so the pair that was sent is already in place when the
  // reply arrives. The name is the trimmed one.
  _last_login_user = cred->user;
  _last_login_pass = cred->pass;
  // Besides blocking clicks, this is the flag _on_password_submitted checks to ignore Enter while
  // a request is pending.
  if (auto* b = m_.find_widget<ui::Button>("btn_login_ref")) b->set_disabled(true);
  set_status("auth_status_lbl", m_.i18n.t("connecting"), &STATUS_INFO);
  m_.net.http_login(cred->user, cred->pass);
}

// Follows the same steps as _login_attempt but has its own debounce slot, so a recent login press
// does not hold back a registration.
void LoginScreen::_register_attempt() {
  if (!debounce_.accept(EntryAction::reg, m_.clock.ticks_msec())) return;
  auto* gen = m_.find_widget<ui::OptionButton>("login_gen_opt");
  auto* user = m_.find_widget<ui::LineEdit>("login_user_inp");
  auto* pass = m_.find_widget<ui::LineEdit>("login_pass_inp");
  auto* nick = m_.find_widget<ui::LineEdit>("login_nick_inp");
  // A missing picker counts as index 0, "M", and a blank nickname becomes the trimmed user name.
  // Only an empty name or password refuses the form.
  auto req = register_request(user ? user->text() : "", pass ? pass->text() : "",
                              nick ? nick->text() : "", gen ? gen->selected() : 0);
  if (!req) {
    fail_attempt_fields("Please enter username & password!",
                        "Vui lòng nhập tài khoản và mật khẩu!");
    return;
  }
  _last_login_user = req->user;
  _last_login_pass = req->pass;
  if (auto* b = m_.find_widget<ui::Button>("btn_reg_ref")) b->set_disabled(true);
  set_status("auth_status_lbl", m_.i18n.t("creating_acc"), &STATUS_INFO);
  m_.net.http_register(req->user, req->pass, req->nick, req->gender);
}

// Gives the Enter key the same path as the visible submit button, debounce included.
void LoginScreen::_on_password_submitted() {
  const bool reg = _login_mode == "register";
  // The form's submit button stays disabled until its reply: a second Enter meanwhile would
  // start a second sign-in and a second socket.
  auto* submit = m_.find_widget<ui::Button>(reg ? "btn_reg_ref" : "btn_login_ref");
  // A button that is not found does not block the attempt; the debounce still applies in that
  // case.
  if (submit && submit->disabled()) return;
  if (reg)
    _register_attempt();
  else
    _login_attempt();
}

// Meant to be called repeatedly with the time since the last call. Without a camera it returns at
// once, and the key art does not move either.
void LoginScreen::update_login_camera(double dt) {
  gfx::Camera3D* cam = m_.main_cam.get();
  if (!cam) return;
  // The art's scale and the camera's target are computed from absolute time, so uneven steps add
  // no error to them; dt affects just the easing.
  const double t = m_.now();
  if (auto* art = m_.find_widget("login_bg_art")) {
    // The scale swings between 1.00 and 1.04. It does not go below 1, which would bare the
    // screen's edges, and the clipping layer cuts off the excess.
    const float s = 1.02f + 0.02f * static_cast<float>(std::sin(0.45 * t));
    // Set on every call because the art's size follows the view; a stale pivot would make the zoom
    // drift off centre after a resize.
    art->set_pivot_offset({art->size().x * 0.5f, art->size().y * 0.5f});
    art->set_scale({s, s});
  }
  // The target circles slowly: x runs from -0.60 to 0.44 and z from 2.75 to 3.15 at one shared
  // rate, which traces an ellipse, while y moves between 1.00 and 1.16 at another rate.
  const gfx::Vec3 target{static_cast<float>(-0.08 + 0.52 * std::sin(0.30 * t)),
                         static_cast<float>(1.08 + 0.08 * std::cos(0.44 * t)),
                         static_cast<float>(2.95 + 0.20 * std::cos(0.30 * t))};
  // The share of the remaining gap closed in this step: dt = 0.02 gives 0.07. After a long stall,
  // dt = 0.5 would give 1.75 and overshoot, so the cap makes it land on the target.
  const float kf = static_cast<float>(std::min(1.0, 3.5 * dt));
  const float kp = static_cast<float>(std::min(1.0, 3.2 * dt));
  // Eases from whatever field of view the camera had, so arriving from another view causes no
  // jump.
  cam->fov += (50.0f - cam->fov) * kf;
  cam->position = cam->position + (target - cam->position) * kp;
  // Comes after the move, because the direction to the fixed point depends on the new position.
  cam->look_at({-0.04f, 0.44f, 0.0f});
}

}  // namespace zv
