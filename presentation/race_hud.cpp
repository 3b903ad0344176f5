/*
 * Builds the race HUD's widget tree once and puts its elements back to their starting values
 * around each race. The constructor only registers steps with Main for translation, session reset,
 * race start, race end and screen change; _build_race_hud creates the tree later and leaves it
 * hidden until a screen change shows it. Parent widgets own their children while the members hold
 * weak references, which the steps test because they can run before the build. Presses on the item
 * frame and the buttons go on to the controls, the device or the HUD's own methods.
 */
#include "presentation/race_hud.h"

#include "core/asset_mgr.h"
#include "core/host_bridge.h"
#include "core/i18n.h"
#include "core/layout_rules.h"
#include "core/main.h"
#include "core/net.h"
#include "core/widget_kit.h"
#include "presentation/race_hud_rules.h"
#include "presentation/race_time.h"
#include "race/race_controls.h"

namespace zv {
namespace {

// Each name is both the key in prop_tex_map and part of the icon's file name, so a new kind needs
// a matching prop_<kind>.png.
constexpr const char* PROP_KINDS[] = {"NITRO",  "TEAM_NITRO", "MISSILE", "BANANA",
                                      "SHIELD", "MAGNET",     "UFO",     "DEVIL"};
constexpr Color GOLD{1.0f, 0.86f, 0.26f};
constexpr Color DARK_OUTLINE{0.01f, 0.03f, 0.08f, 0.95f};

void place(ui::Control& c, const AnchorRect& r) {
  c.set_anchors(r.anchor_left, r.anchor_top, r.anchor_right, r.anchor_bottom);
  c.set_offsets(r.offset_left, r.offset_top, r.offset_right, r.offset_bottom);
}

// A centred alert or banner label, hidden, that lets the pointer through.
ui::Label* add_alert(ui::Control& parent, const AnchorRect& r, float size, Color color,
                     ui::Outline outline = {5, DARK_OUTLINE}) {
  auto* l = parent.add<ui::Label>({.size = size,
                                   .color = color,
                                   .outline = outline,
                                   .bold = true,
                                   .h_align = ui::HAlign::center,
                                   .v_align = ui::VAlign::center,
                                   .mouse_filter = ui::MouseFilter::ignore,
                                   .visible = false});
  // The label is returned hidden and, unless the caller sets a text, empty; a caller that wants it
  // on screen from the start has to call show().
  place(*l, r);
  return l;
}

}  // namespace

// No widget exists yet at this point, so nothing here may touch one directly; the steps look the
// widgets up when they run.
RaceHud::RaceHud(Main& m) : m_(m) {
  m_.translations.add("race_hud", [this] { retranslate(); });
  // A session that ends takes its race along: no alert input or rival dot outlives it.
  m_.session_resets.add("race_hud", [this] {
    _missile_warn_timer = 0.0;
    _finish_countdown_sec = 0;
    if (MinimapWidget* map = minimap()) map->update_racers(Json::array(), -999);
    // The quick-chat bar hangs on the UI root and not under race_hud, so hiding the HUD would
    // leave it open.
    if (ui::Control* bar = quick_chat_bar.get()) bar->hide();
  });
  m_.race_starts.add("race_hud", [this](const RaceStart& r) { start_race(r.room, r.track); });
  m_.race_ends.add("race_hud", [this] {
    // start_race sets the co-op gauge again from the room's mode but does not touch the auto-drive
    // pill, so a pill left visible here would carry over into the next race.
    for (ui::Control* c : {cooper_bar_wrap.get(), auto_status_pill.get()})
      if (c) c->set_visible(false);
    _set_speed_state(0.0f, "", 1.0f);
  });
  m_.screen_changes.add("race_hud", [this](std::string_view st) {
    if (ui::Control* hud = race_hud.get()) hud->set_visible(ui_state_visibility(st).race_hud);
    // The pads' own flag is read again on every screen change, whatever the new state is, so a
    // changed touch setting takes effect at the next change.
    for (ui::Control* pad : {left_touch_pad.get(), right_touch_pad.get()})
      if (pad) pad->set_visible(m_.controls.show_touch_controls);
  });
}

// The HUD is never rebuilt, so whatever the last race wrote would still show until new values
// arrive. Each widget is tested first, which lets a start before the build pass without effect on
// the labels.
void RaceHud::start_race(const Json& room, const Json& track) {
  _missile_warn_timer = 0.0;
  _finish_countdown_sec = 0;
  // The label is made visible but empty: it shows nothing until a digit is written, and it needs
  // no separate show() then.
  if (ui::Label* l = lbl_countdown.get()) l->set_text(""), l->set_visible(true);
  for (ui::Label* warn : {lbl_wrong_way.get(), lbl_turn_warn.get(), lbl_hazard_warn.get(),
                          lbl_finish_countdown.get()})
    if (warn) warn->set_visible(false);
  // A room without a "mode" counts as "speed", so the gauge stays hidden for it.
  if (ui::Control* bar = cooper_bar_wrap.get())
    bar->set_visible(jstr(room, "mode", "speed") == "cooper");
  auto set_text = [](ui::Label* l, const std::string& text) {
    if (l) l->set_text(text);
  };
  set_text(lbl_speed.get(), "000");
  set_text(lbl_boost_badge.get(), "KM/H");
  // A track with laps 3 gives the translated word followed by "1 / 3", and one without the field
  // gives "1 / 2". No space is added after the word, so any gap has to come from the translation.
  set_text(lbl_lap.get(), m_.i18n.t("hud_lap") + "1 / " + std::to_string(jint(track, "laps", 2)));
  set_text(lbl_timer.get(), "00:00.00");
  if (TachometerWidget* t = tacho()) t->set_telemetry(0.0f, "");
}

// Uses find because operator[] would add an empty entry for an unknown kind. A kind whose icon
// failed to load is not in the map either and gets the same invalid reference.
ui::TextureRef RaceHud::prop_icon(const std::string& kind) const {
  auto it = prop_tex_map.find(kind);
  return it == prop_tex_map.end() ? ui::TextureRef{} : it->second;
}

void RaceHud::_build_race_hud() {
  ui::Control* root = m_.kit.root_ctrl.get();
  // Without a root nothing is built or marked as built, so a later call can still succeed; once
  // race_hud is alive, further calls do nothing and cannot create a second tree.
  if (!root || race_hud) return;
  for (const char* k : PROP_KINDS) {
    ui::TextureRef tex = m_.kit.ui_texture(std::string("assets/ui/hud/prop_") + k + ".png");
    if (tex.valid()) prop_tex_map[k] = tex;
  }
  tex_flame_blue = m_.assets.load_tex("assets/ui/hud/flame_blue.png");
  tex_flame_orange = m_.assets.load_tex("assets/ui/hud/flame_orange.png");

  auto* hud = root->add<ui::Control>();
  hud->name = "race_hud";
  hud->set_anchors_and_offsets_preset(ui::LayoutPreset::full_rect);
  // The layer covers the whole screen, so it has to ignore the pointer or it would take presses
  // meant for what lies beneath it.
  hud->set_mouse_filter(ui::MouseFilter::ignore);
  race_hud = hud;
  // Added before the other children, so that it draws underneath them.
  auto* lines = hud->add<SpeedLinesOverlay>();
  lines->set_anchors_and_offsets_preset(ui::LayoutPreset::full_rect);
  speed_lines_widget = lines;
  // The builders below each compute this layout again from the same margins; the margins must not
  // change during the build, or the groups would be placed for different screens.
  const RaceHudLayout lay = compute_race_hud_layout(m_.device.safe_x(), m_.device.safe_bot());
  lbl_mode_hud_banner = add_alert(*hud, lay.mode_banner, 18, GOLD);
  build_top_left(*hud);
  build_top_right(*hud);
  build_bottom_centre(*hud);
  build_alert_labels(*hud);
  build_touch_pads(*hud);
  build_coach_and_finish(*hud);
  // Takes the root and not hud, and comes after the HUD is added, so the bar lies outside race_hud
  // and does not follow its visibility.
  build_quick_chat_bar(*root);
  // Hidden only as a whole: the children keep their own flags, so showing race_hud brings back
  // just those that are visible themselves.
  hud->hide();
}

void RaceHud::build_top_left(ui::Control& hud) {
  const RaceHudLayout lay = compute_race_hud_layout(m_.device.safe_x(), m_.device.safe_bot());
  auto* stack = hud.add<ui::VBoxContainer>({.separation = 6});
  stack->set_mouse_filter(ui::MouseFilter::ignore);
  place(*stack, lay.top_left_stack);

  auto* frame =
      stack->add<ui::TextureRect>({.texture = m_.kit.ui_texture("assets/ui/hud/slot_frame.png"),
                                   .expand = true,
                                   .min_size = {154, 80},
                                   .h_flags = ui::SIZE_SHRINK_BEGIN,
                                   .mouse_filter = ui::MouseFilter::stop,
                                   .name = "race_slot_frame"});
  // Any press on the frame or either icon asks the next input send for a swap.
  frame->gui_input.connect([this](ui::InputEvent& e) {
    // A release arrives as the same kind of event with pressed false; testing the flag keeps one
    // tap from asking for two swaps.
    const bool press = (e.kind == ui::InputEvent::Kind::mouse_button && e.pressed) ||
                       (e.kind == ui::InputEvent::Kind::touch && e.pressed);
    if (!press) return;
    m_.controls.request_prop_swap();
    // Marks the press as handled, so that it does not also act on something else; other events
    // return above and stay unaccepted.
    e.accept();
  });
  race_slot_frame = frame;
  // Both icons ignore the pointer, which is what lets a press on them reach the frame's handler.
  auto* slot2 = frame->add<ui::TextureRect>({.stretch = ui::StretchMode::keep_aspect_centered,
                                             .expand = true,
                                             .mouse_filter = ui::MouseFilter::ignore});
  // The icons sit at fixed pixels matched to the 154 x 80 frame art: this one covers x 9 to 57 and
  // the active one x 82 to 144. A different frame size needs new positions for both.
  slot2->set_position({9, 19});
  slot2->set_size({48, 48});
  tex_slot_2 = slot2;
  auto* slot1 = frame->add<ui::TextureRect>({.stretch = ui::StretchMode::keep_aspect_centered,
                                             .expand = true,
                                             .mouse_filter = ui::MouseFilter::ignore});
  slot1->set_position({82, 10});
  slot1->set_size({62, 62});
  tex_slot_1 = slot1;

  auto* badge = stack->add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style({0.03f, 0.07f, 0.16f, 0.78f}, {1.0f, 0.84f, 0.26f, 0.7f},
                                         10, 12, 2),
       .h_flags = ui::SIZE_SHRINK_BEGIN,
       .mouse_filter = ui::MouseFilter::ignore});
  // The text only fills the badge until a real rank is written; it is not taken from the room.
  lbl_rank = badge->add<ui::Label>({.text = "1 / 6",
                                    .size = 22,
                                    .color = GOLD,
                                    .outline = {4, DARK_OUTLINE},
                                    .bold = true,
                                    .mouse_filter = ui::MouseFilter::ignore});
  // Starts empty and keeps growing downwards as rows are added, which is why it is the last child
  // of the stack.
  auto* list = stack->add<ui::VBoxContainer>({.separation = 3});
  list->set_mouse_filter(ui::MouseFilter::ignore);
  rank_list_vbox = list;
}

// Gives up ownership through release(), so the caller must take the pointer over at once; the
// callers here wrap it in a unique_ptr and hand that to add_child. The icon is a file name inside
// pro_icons.
ui::Button* RaceHud::make_icon_button(const std::string& icon, bool quit) {
  auto btn = m_.kit._make_btn("", {0.05f, 0.14f, 0.30f, 0.92f}, 40, 40, 12);
  const Color fill = quit ? Color{0.46f, 0.06f, 0.10f, 0.94f} : Color{0.05f, 0.14f, 0.30f, 0.92f};
  const Color border = quit ? Color{1.0f, 0.52f, 0.52f, 0.95f} : Color{0.26f, 0.78f, 1.0f, 0.65f};
  btn->set_style(ui::ButtonState::normal, m_.kit._make_panel_style(fill, border, 12, 7, 7));
  // Hover and pressed are derived from the same fill, 12 % lighter and 12 % darker, so the red
  // quit button and the blue ones react alike.
  btn->set_style(ui::ButtonState::hover,
                 m_.kit._make_panel_style(fill.lightened(0.12f), border, 12, 7, 7));
  btn->set_style(ui::ButtonState::pressed,
                 m_.kit._make_panel_style(fill.darkened(0.12f), WHITE, 12, 7, 7));
  btn->set_icon(m_.kit.ui_texture("assets/ui/pro_icons/" + icon));
  btn->set_expand_icon(true);
  return btn.release();
}

void RaceHud::build_top_right(ui::Control& hud) {
  const RaceHudLayout lay = compute_race_hud_layout(m_.device.safe_x(), m_.device.safe_bot());
  auto* stack = hud.add<ui::VBoxContainer>({.separation = 6});
  stack->set_mouse_filter(ui::MouseFilter::ignore);
  place(*stack, lay.top_right_stack);
  auto* row = stack->add<ui::HBoxContainer>({.separation = 5});
  row->set_mouse_filter(ui::MouseFilter::ignore);

  auto* card = row->add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style({0.03f, 0.07f, 0.16f, 0.80f}, {0.26f, 0.78f, 1.0f, 0.55f},
                                         10, 10, 0),
       .min_size = {0, 40},
       .h_flags = ui::SIZE_EXPAND_FILL,
       .mouse_filter = ui::MouseFilter::ignore});
  // The two lines' boxes overlap a little, so the card stays as tall as the buttons.
  auto* col = card->add<ui::VBoxContainer>({.separation = -5, .alignment = ui::BoxAlign::center});
  col->set_mouse_filter(ui::MouseFilter::ignore);
  // Only a starting value, the same 2 that start_race falls back on; start_race writes the track's
  // own count.
  const int laps = 2;
  lbl_lap = col->add<ui::Label>({.text = m_.i18n.t("hud_lap") + "1 / " + std::to_string(laps),
                                 .size = 13,
                                 .color = GOLD,
                                 .outline = {3, DARK_OUTLINE},
                                 .bold = true,
                                 .clip_text = true,
                                 .mouse_filter = ui::MouseFilter::ignore});
  lbl_timer = col->add<ui::Label>({.text = "00:00.00",
                                   .size = 15,
                                   .color = {0.72f, 0.95f, 1.0f},
                                   .outline = {3, DARK_OUTLINE},
                                   .bold = true,
                                   .mouse_filter = ui::MouseFilter::ignore});

  auto auto_btn =
      m_.kit._make_btn(m_.i18n.t("btn_auto_off"), {0.05f, 0.18f, 0.34f, 0.88f}, 104, 40, 12);
  auto_btn->pressed.connect(life_.guard([this] { m_.controls._toggle_auto_drive(); }));
  // The press handler is connected before the move, since auto_btn is empty once add_child has
  // taken the button; the returned pointer is what the member keeps.
  btn_auto_hud = row->add_child(std::move(auto_btn));

  ui::Button* cam =
      row->add_child(std::unique_ptr<ui::Button>(make_icon_button("ic_hud_cam.png", false)));
  cam->pressed.connect(life_.guard([this] { _cycle_camera_preset(); }));
  btn_cam_hud = cam;
  ui::Button* chat =
      row->add_child(std::unique_ptr<ui::Button>(make_icon_button("ic_hud_chat.png", false)));
  chat->pressed.connect(life_.guard([this] {
    // The bar is built after this row, so it is looked up at press time; capturing it here would
    // capture null.
    if (ui::Control* bar = quick_chat_bar.get()) bar->set_visible(!bar->visible());
  }));
  btn_quick_chat = chat;
  ui::Button* mic =
      row->add_child(std::unique_ptr<ui::Button>(make_icon_button("ic_hud_mic_off.png", false)));
  mic->pressed.connect(life_.guard([this] { m_.device._toggle_voice_mic(); }));
  // Starts with the mic-off icon, and the speaker button below with the speaker-on one.
  _btn_race_mic = mic;
  ui::Button* spk =
      row->add_child(std::unique_ptr<ui::Button>(make_icon_button("ic_hud_spk_on.png", false)));
  spk->pressed.connect(life_.guard([this] { m_.device._toggle_voice_speaker(); }));
  _btn_race_spk = spk;
  ui::Button* quit =
      row->add_child(std::unique_ptr<ui::Button>(make_icon_button("ic_hud_exit.png", true)));
  // Opens the confirmation only; the race is not left by this press itself.
  quit->pressed.connect(life_.guard([this] { _open_quit_race_confirm_modal(); }));
  btn_quit_race = quit;
  // These three can also be reached by string key. The keys are separate from the member names, so
  // renaming a member does not change them.
  m_.set_widget("_btn_race_mic", mic);
  m_.set_widget("_btn_race_spk", spk);
  m_.set_widget("btn_quit_race", quit);

  auto* map = stack->add<MinimapWidget>();
  map->set_custom_minimum_size({128, 128});
  // Keeps the map at its 128 px width against the right edge, where the row above would otherwise
  // have it stretched to the stack's full width.
  map->set_h_size_flags(ui::SIZE_SHRINK_END);
  map->set_v_size_flags(ui::SIZE_SHRINK_BEGIN);
  minimap_widget = map;
}

// Stacks the co-op bar, the dial and the N2O gauge from top to bottom. Because the stack is packed
// against its lower end, showing or hiding the bar at the top leaves the other two where they are.
void RaceHud::build_bottom_centre(ui::Control& hud) {
  const RaceHudLayout lay = compute_race_hud_layout(m_.device.safe_x(), m_.device.safe_bot());
  // Packed against the bottom with overlapping edges, so the gauge, dial and co-op bar touch.
  auto* stack = hud.add<ui::VBoxContainer>({.separation = -2, .alignment = ui::BoxAlign::end});
  stack->set_mouse_filter(ui::MouseFilter::ignore);
  place(*stack, lay.bottom_center_stack);

  auto* coop = stack->add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style({0.03f, 0.07f, 0.16f, 0.80f}, {0.26f, 0.78f, 1.0f, 0.55f},
                                         8, 10, 2),
       .min_size = {246, 30},
       .h_flags = ui::SIZE_SHRINK_CENTER,
       .mouse_filter = ui::MouseFilter::ignore,
       .visible = false});
  cooper_bar_wrap = coop;
  auto* coop_col = coop->add<ui::VBoxContainer>({.separation = 1});
  coop_col->set_mouse_filter(ui::MouseFilter::ignore);
  lbl_cooper_bar = coop_col->add<ui::Label>({.text = cooper_bar_text(true, 0, false),
                                             .size = 10,
                                             .color = {0.86f, 0.95f, 1.0f},
                                             .outline = {3, DARK_OUTLINE},
                                             .h_align = ui::HAlign::center,
                                             .mouse_filter = ui::MouseFilter::ignore});
  auto* prog = coop_col->add<ui::ProgressBar>();
  // 226 wide leaves 10 px on either side of the panel's minimum width of 246.
  prog->set_custom_minimum_size({226, 8});
  prog->set_h_size_flags(ui::SIZE_SHRINK_CENTER);
  prog->set_range(0, 100);
  prog->set_value(0);
  prog->set_mouse_filter(ui::MouseFilter::ignore);
  prog->bg_style = m_.kit._make_panel_style({0.02f, 0.04f, 0.10f, 0.9f}, {0, 0, 0, 0}, 4, 0, 0);
  prog->fill_style = m_.kit._make_panel_style({0.20f, 0.72f, 1.0f, 0.95f}, {0, 0, 0, 0}, 4, 0, 0);
  cooper_prog = prog;

  auto* dial = stack->add<TachometerWidget>();
  dial->set_custom_minimum_size({190, 86});
  dial->set_h_size_flags(ui::SIZE_SHRINK_CENTER);
  tacho_widget = dial;
  auto* speed = dial->add<ui::Label>({.text = "000",
                                      .size = 24,
                                      .color = {1.0f, 0.92f, 0.22f},
                                      .outline = {5, DARK_OUTLINE},
                                      .bold = true,
                                      .h_align = ui::HAlign::center,
                                      .v_align = ui::VAlign::bottom,
                                      .mouse_filter = ui::MouseFilter::ignore});
  // Anchored to the middle of the dial's bottom edge: the box is 140 wide and, on an 86 px dial,
  // runs from y 28 to y 66.
  speed->set_anchors(0.5f, 1, 0.5f, 1);
  speed->set_offsets(-70, -58, 70, -20);
  lbl_speed = speed;
  auto* badge = dial->add<ui::Label>({.text = "KM/H",
                                      .size = 11,
                                      .color = {0.30f, 0.92f, 1.0f},
                                      .outline = {3, DARK_OUTLINE},
                                      .bold = true,
                                      .h_align = ui::HAlign::center,
                                      .v_align = ui::VAlign::top,
                                      .mouse_filter = ui::MouseFilter::ignore});
  badge->set_anchors(0.5f, 1, 0.5f, 1);
  // Starts at -20, exactly where the speed's box ends. The digits align to the bottom and the
  // badge to the top, so the two lines meet at that edge whatever their font sizes.
  badge->set_offsets(-70, -20, 70, -4);
  lbl_boost_badge = badge;

  auto* gauge = stack->add<TextureGauge>();
  gauge->base = m_.kit.ui_texture("assets/ui/hud/n2o_bar_base.png");
  gauge->fill = m_.kit.ui_texture("assets/ui/hud/n2o_bar_fill.png");
  gauge->set_custom_minimum_size({280, 52});
  gauge->set_h_size_flags(ui::SIZE_SHRINK_CENTER);
  // The range matches the 0 to 100 of the value the gauge is cut at, so a snapshot's figure needs
  // no scaling.
  gauge->set_range(0, 100);
  gauge->set_value(0);
  tex_n2o_bar = gauge;
  // A child of the gauge spread over its full rect, so it follows the gauge's size and is hidden
  // along with it.
  auto* glow =
      gauge->add<ui::TextureRect>({.texture = m_.kit.ui_texture("assets/ui/hud/n2o_full_glow.png"),
                                   .expand = true,
                                   .mouse_filter = ui::MouseFilter::ignore,
                                   .visible = false});
  glow->set_anchors_and_offsets_preset(ui::LayoutPreset::full_rect);
  glow->set_modulate({1, 1, 1, 0.70f});
  tex_n2o_full_glow = glow;
}

void RaceHud::build_alert_labels(ui::Control& hud) {
  const RaceHudLayout lay = compute_race_hud_layout(m_.device.safe_x(), m_.device.safe_bot());
  lbl_countdown = add_alert(hud, lay.countdown, 64, GOLD, {8, DARK_OUTLINE});
  // add_alert returns its labels hidden; this one is silent through its empty text instead of its
  // visibility.
  lbl_countdown->show();
  lbl_callout = add_alert(hud, lay.callout, 26, {0.25f, 0.96f, 1.0f});
  // Idle means transparent, not hidden. RaceVfx::_flash_callout raises the alpha to 1 and fades it
  // back to 0 but never changes visibility, so without the show() below no callout would appear.
  lbl_callout->set_modulate({1, 1, 1, 0});
  lbl_callout->show();
  lbl_turn_warn =
      add_alert(hud, lay.turn_warn, 34, {1.0f, 0.92f, 0.2f}, {6, {0.22f, 0.10f, 0.02f, 0.95f}});
  lbl_wrong_way = add_alert(hud, lay.wrong_way, 28, {1.0f, 0.22f, 0.22f});
  // The wording is fixed, so it is set at the build; start_race hides the label and leaves the
  // text in place.
  lbl_wrong_way->set_text(m_.i18n.t("warn_wrong_way"));
  lbl_hazard_warn = add_alert(hud, lay.hazard_warn, 22, {1.0f, 0.20f, 0.20f});
  lbl_finish_countdown =
      add_alert(hud, lay.finish_countdown, 58, {1.0f, 0.24f, 0.22f}, {8, DARK_OUTLINE});
  // The size is not settled while building and can change later, so the pivot is set again at each
  // resize: a 200 x 80 label gets (100, 40) and scales about its middle. The handler holds a weak
  // reference, so it does not rely on the label still being there.
  lbl_finish_countdown->resized.connect([l = ui::WeakRef<ui::Control>(lbl_finish_countdown.get())] {
    if (ui::Control* c = l.get()) c->set_pivot_offset(c->size() * 0.5f);
  });

  auto* pill = hud.add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style({0.10f, 0.07f, 0.02f, 0.86f}, {1.0f, 0.84f, 0.26f, 0.95f},
                                         999, 14, 3),
       .mouse_filter = ui::MouseFilter::ignore,
       .visible = false});
  place(*pill, lay.auto_status_pill);
  auto_status_pill = pill;
  // Has no visibility flag of its own here: it appears and disappears with the pill around it.
  lbl_auto_status = pill->add<ui::Label>({.text = m_.i18n.t("auto_pill_on"),
                                          .size = 11,
                                          .color = {1.0f, 0.94f, 0.62f},
                                          .h_align = ui::HAlign::center,
                                          .v_align = ui::VAlign::center,
                                          .mouse_filter = ui::MouseFilter::ignore});
}

}  // namespace zv
