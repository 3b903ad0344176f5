// The race HUD's touch pads, quick-chat bar, coach banner and finish column, the N2O gauge's
// drawing and the HUD's re-translation.
#include "core/asset_mgr.h"
#include "core/host_bridge.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/net.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "presentation/coach.h"
#include "presentation/finish_screen.h"
#include "presentation/race_hud.h"
#include "presentation/race_hud_rules.h"
#include "presentation/race_time.h"
#include "race/camera_presets.h"
#include "race/kart_placement.h"
#include "race/race_controls.h"

namespace zv {
namespace {

// Both halves of the rectangle are written, anchors first, so nothing of an earlier placement
// stays in the control.
void place(ui::Control& c, const AnchorRect& r) {
  c.set_anchors(r.anchor_left, r.anchor_top, r.anchor_right, r.anchor_bottom);
  c.set_offsets(r.offset_left, r.offset_top, r.offset_right, r.offset_bottom);
}

}  // namespace

// The base is drawn first so that the fill lies over it. At a ratio of 0.25 a gauge 200 px wide
// gets the whole fill image squeezed into its left 50 px; at 0 the fill is skipped and only the
// base remains.
void TextureGauge::draw(ui::DrawContext& ctx) {
  const ui::Rect2 r{{0, 0}, size()};
  if (base.valid()) ctx.dl.add_texture(r, ctx.xf, base, {{0, 0}, {1, 1}}, ctx.modulate);
  const float k = static_cast<float>(ratio());
  // The whole fill image stretched over the filled part (a nine-patch without margins), not
  // cropped to it.
  if (fill.valid() && k > 0)
    ctx.dl.add_texture({{0, 0}, {r.size.x * k, r.size.y}}, ctx.xf, fill, {{0, 0}, {1, 1}},
                       ctx.modulate);
}

// Builds both clusters first, then one button for each TOUCH_PADS entry, and last the two image
// icons, which need the reverse and nitro buttons already stored in their members. The margins are
// read once here, and each pad's position is relative to its cluster.
void RaceHud::build_touch_pads(ui::Control& hud) {
  const RaceHudLayout lay = compute_race_hud_layout(m_.device.safe_x(), m_.device.safe_bot());
  auto cluster = [&](const AnchorRect& r, const char* name) {
    auto* c = hud.add<ui::Control>();
    c->name = name;
    // The cluster is only a frame for its pads, so it must not take the touches that land in the
    // gaps between them.
    c->set_mouse_filter(ui::MouseFilter::ignore);
    place(*c, r);
    return c;
  };
  ui::Control* left = cluster(lay.left_touch_pad, "left_touch_pad");
  ui::Control* right = cluster(lay.right_touch_pad, "right_touch_pad");
  left_touch_pad = left;
  right_touch_pad = right;
  for (const TouchPad& pad_def : TOUCH_PADS) {
    // Only the drift pad carries words; the others get an empty label and are told apart by their
    // icons. The two line breaks push the word below the drift icon.
    const bool drift = std::string_view(pad_def.action) == "drift";
    auto pad = m_.controls._make_circle_pad(drift ? "\n\n" + m_.i18n.t("pad_drift") : "",
                                            pad_def.color, pad_def.diameter, pad_def.font_size);
    pad->name = pad_def.member;
    pad->set_position(pad_def.pos);
    ui::Button* b = (pad_def.right_cluster ? right : left)->add_child(std::move(pad));
    // The handlers keep this pointer after the loop ends, which holds because it points into the
    // TOUCH_PADS table, not at a local copy.
    const TouchPad* s = &pad_def;
    b->button_down.connect(life_.guard([this, s] {
      m_.controls.apply_pad_flags(s->press, true);
      if (*s->haptic) m_.text_helpers._haptic(s->haptic);
    }));
    // Only the flags named in the release set are cleared. The sets for nitro and W-Jet are empty,
    // and none names latch_gas, so lifting a finger from a steering pad does not ask for the
    // latched gas to be dropped.
    b->button_up.connect(
        life_.guard([this, s] { m_.controls.apply_pad_flags(s->release, false); }));
    // A mouse click raises a tap again when it completes: the press alone may fall between sends.
    if (pad_def.repeat_on_click)
      b->pressed.connect(life_.guard([this, s] { m_.controls.apply_pad_flags(s->press, true); }));
    if (*pad_def.overlay) {
      auto* icon = b->add<CockpitIconOverlay>();
      icon->icon_kind = pad_def.overlay;
      icon->accent = pad_def.accent;
      if (drift) {
        // The icon is centred across the 112 px pad (16 + 80 + 16) and ends at y 72, which leaves
        // the lower part free for the label.
        icon->set_position({16, 4});
        icon->set_size({80, 68});
      } else {
        icon->set_anchors_and_offsets_preset(ui::LayoutPreset::full_rect);
      }
    }
    // The button is registered under the table's member name as well as kept in the HUD's own
    // handle below, so a new action in the table also needs a line here if the HUD is to reach its
    // pad.
    m_.set_widget(pad_def.member, b);
    const std::string_view a = pad_def.action;
    if (a == "left") btn_pad_left = b;
    if (a == "right") btn_pad_right = b;
    if (a == "reverse") btn_pad_reverse = b;
    if (a == "drift") btn_pad_drift = b;
    if (a == "nitro") btn_pad_nitro = b;
    if (a == "wjet") btn_pad_wjet = b;
    if (a == "brake") btn_pad_brake = b;
  }
  // Reverse and nitro have an empty overlay in the table, so their pictures are added as images
  // here. Both ignore the mouse so that the press reaches the button beneath.
  if (ui::Button* rev = btn_pad_reverse.get()) {
    auto* icon = rev->add<ui::TextureRect>(
        {.texture = m_.kit.ui_texture("assets/ui/pro_icons/ic_hud_reverse.png"),
         .stretch = ui::StretchMode::keep_aspect_centered,
         .expand = true,
         .mouse_filter = ui::MouseFilter::ignore});
    icon->set_anchors_and_offsets_preset(ui::LayoutPreset::full_rect, 14);
  }
  if (ui::Button* nitro = btn_pad_nitro.get()) {
    auto* icon = nitro->add<ui::TextureRect>({.texture = prop_icon("NITRO"),
                                              .stretch = ui::StretchMode::keep_aspect_centered,
                                              .expand = true,
                                              .mouse_filter = ui::MouseFilter::ignore});
    // Centres the 60 px picture in the 88 px pad (14 + 60 + 14). The handle is kept because
    // write_own_hud swaps the texture for the item held.
    icon->set_position({14, 14});
    icon->set_size({60, 60});
    tex_pad_nitro_icon = icon;
  }
}

// Must run after race_hud is set: the link that hides the bar together with the HUD is made only
// if the HUD exists at this point.
void RaceHud::build_quick_chat_bar(ui::Control& root) {
  const RaceHudLayout lay = compute_race_hud_layout(m_.device.safe_x(), m_.device.safe_bot());
  // Under the root, above the modal window (order 40), and only ever shown with the HUD.
  auto* bar = root.add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style({0.03f, 0.07f, 0.16f, 0.90f}, {0.26f, 0.78f, 1.0f, 0.75f},
                                         14, 10, 6),
       .z_index = 45,
       .visible = false,
       .name = "quick_chat_bar"});
  place(*bar, lay.quick_chat_bar);
  quick_chat_bar = bar;
  m_.set_widget("race_quick_chat_bar", bar);
  auto* row = bar->add<ui::HBoxContainer>({.separation = 8, .alignment = ui::BoxAlign::center});
  const bool en = m_.text_helpers._is_en();
  for (int i = 0; i < static_cast<int>(QUICK_CHAT_LINES.size()); ++i) {
    auto btn = m_.kit._make_btn(en ? QUICK_CHAT_LINES[i].en : QUICK_CHAT_LINES[i].vi,
                                {0.10f, 0.30f, 0.56f, 0.92f}, 78, 30, 11);
    // The index is captured by value and sent as the message number, so the order of
    // QUICK_CHAT_LINES is part of what the server receives; moving a line there changes what a
    // button says to the others. Sending also closes the bar.
    btn->pressed.connect(life_.guard([this, i] {
      m_.net.send_op("C2S_RACE_QUICK_CHAT", Json{{"msgIdx", i}});
      if (ui::Control* b = quick_chat_bar.get()) b->hide();
    }));
    m_.set_widget("btn_quick_chat_" + std::to_string(i), row->add_child(std::move(btn)));
  }
  if (ui::Control* hud = race_hud.get())
    hud->visibility_changed.connect(life_.guard([this] {
      // Both widgets are looked up again when the signal comes, since either may be gone by then.
      // The handler only hides: the HUD coming back does not reopen the bar.
      ui::Control* h = race_hud.get();
      if (ui::Control* b = quick_chat_bar.get(); b && h && !h->visible()) b->hide();
    }));
}

// Builds three panels, all hidden at first: the coach banner, the pointer bubble and the finish
// panel. Their showing is not decided here; the panels are handed to m_.coach and m_.finish, and
// the labels are kept in handles and registered by name.
void RaceHud::build_coach_and_finish(ui::Control& hud) {
  const RaceHudLayout lay = compute_race_hud_layout(m_.device.safe_x(), m_.device.safe_bot());
  const bool en = m_.text_helpers._is_en();
  auto* coach = hud.add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style({0.03f, 0.07f, 0.16f, 0.90f}, {1.0f, 0.84f, 0.26f, 0.85f},
                                         14, 12, 6),
       .visible = false,
       .name = "coach_panel"});
  place(*coach, lay.coach_panel);
  auto* col = coach->add<ui::VBoxContainer>({.separation = 2});
  auto* head = col->add<ui::HBoxContainer>({.separation = 8});
  lbl_coach_step = head->add<ui::Label>({.size = 14,
                                         .color = {1.0f, 0.86f, 0.26f},
                                         .bold = true,
                                         .h_flags = ui::SIZE_EXPAND_FILL,
                                         .mouse_filter = ui::MouseFilter::ignore});
  ui::Button* done = head->add_child(
      m_.kit._make_btn(en_vi(en, "Done", "Hoàn tất"), {0.10f, 0.56f, 0.30f, 0.94f}, 78, 24, 11));
  done->pressed.connect(life_.guard([this] { m_.coach.press_done(); }));
  btn_coach_done = done;
  m_.set_widget("btn_coach_done", done);
  lbl_coach_desc = col->add<ui::Label>({.size = 13,
                                        .color = {0.90f, 0.96f, 1.0f},
                                        .autowrap = true,
                                        .mouse_filter = ui::MouseFilter::ignore});

  // Unlike its two neighbours this panel gets no rectangle from the layout, only a minimum width
  // of 220 px.
  auto* pointer = hud.add<ui::PanelContainer>(
      {.style =
           m_.kit._make_panel_style({0.95f, 0.48f, 0.08f, 0.95f}, {1.0f, 0.88f, 0.30f}, 999, 12, 4),
       .min_size = {220, 0},
       .mouse_filter = ui::MouseFilter::ignore,
       .visible = false,
       .name = "tut_pointer_panel"});
  m_.coach.attach_panels(coach, pointer);
  m_.set_widget("coach_panel", coach);
  m_.set_widget("tut_pointer_panel", pointer);
  lbl_tut_pointer = pointer->add<ui::Label>({.size = 14,
                                             .color = WHITE,
                                             .bold = true,
                                             .h_align = ui::HAlign::center,
                                             .mouse_filter = ui::MouseFilter::ignore});
  // Registered only now because all three labels must have been created before their handles can
  // be read.
  m_.set_widget("lbl_coach_step", lbl_coach_step.get());
  m_.set_widget("lbl_coach_desc", lbl_coach_desc.get());
  m_.set_widget("lbl_tut_pointer", lbl_tut_pointer.get());

  auto* finish = hud.add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style({0.02f, 0.05f, 0.12f, 0.90f}, {0.26f, 0.78f, 1.0f, 0.75f}),
       .visible = false,
       .name = "finish_panel"});
  place(*finish, lay.finish_panel);
  m_.finish.attach_panel(finish);
  finish_vbox = finish->add<ui::VBoxContainer>({.separation = 5});
}

// The pads without words are emptied, not translated. This also wipes the W-Jet pad's "x2", which
// write_own_hud puts back with the next snapshot if two boosts are still ready.
void RaceHud::retranslate() {
  if (ui::Button* b = btn_quit_race.get()) b->set_text("");
  for (ui::Button* b : {btn_pad_left.get(), btn_pad_right.get(), btn_pad_reverse.get(),
                        btn_pad_nitro.get(), btn_pad_wjet.get(), btn_pad_brake.get()})
    if (b) b->set_text("");
  // Must keep the same two leading line breaks as build_touch_pads, or the word would slide up
  // under the icon.
  if (ui::Button* b = btn_pad_drift.get()) b->set_text("\n\n" + m_.i18n.t("pad_drift"));
  // Runs after the texts above, so anything it sets on the pads stands over them.
  m_.controls._sync_auto_hud_visuals();
}

void RaceHud::_cycle_camera_preset() {
  // A reference, so the assignment below stores the new choice in the placement object itself. The
  // name is read after the step, and the button and the toast therefore both show the preset now
  // in force.
  int& idx = m_.placement._cam_preset_idx;
  idx = next_camera_preset(idx);
  const CameraFraming& p = camera_preset(idx);
  const bool en = m_.text_helpers._is_en();
  const std::string name = en ? p.name_en : p.name_vi;
  if (ui::Button* btn = btn_cam_hud.get()) btn->set_text(name);
  m_.assets.play_sfx("sfx_item_get.ogg", 1.18f, 0.45f);
  m_.kit._show_toast(en_vi(en, "♦ Camera: ", "♦ Góc nhìn Camera: ") + name);
}

std::string RaceHud::_fmt_ms(int64_t ms) { return fmt_ms(ms); }

}  // namespace zv
