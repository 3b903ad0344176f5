// The trials dialog: the tab row, the licence cards, the campaign's summary, stage rows and the
// boss row; and the results of both kinds of race.
#include "progression/trials.h"

#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/login_screen.h"
#include "core/main.h"
#include "core/modal_window.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "lobby/chat.h"
#include "progression/evolution_rules.h"
#include "progression/progression_modals.h"
#include "progression/trials_rules.h"
#include "store/topup.h"

namespace zv {
namespace {

// Components run from 0 to 1 in the order red, green, blue, alpha. ORANGE marks the chosen tab and
// the buttons of exams not yet passed, GREEN what is already passed or holds a star.
constexpr Color ORANGE{0.95f, 0.52f, 0.08f, 1.0f};
constexpr Color DARK_BLUE{0.10f, 0.20f, 0.42f, 0.92f};
constexpr Color GREEN{0.18f, 0.72f, 0.36f, 1.0f};
constexpr Color RED_ORANGE{0.92f, 0.36f, 0.14f, 1.0f};
constexpr Color BLUE_EDGE{0.30f, 0.55f, 1.0f, 1.0f};
constexpr Color VIOLET{0.52f, 0.30f, 0.86f, 1.0f};

// Adds nothing and returns null when the texture is not valid, so the row simply closes up around
// the labels. The callers here ignore the result, and a new one that uses it has to check for
// null.
ui::TextureRect* add_picture(ui::Control& parent, WidgetKit& kit, const std::string& path, float w,
                             float h) {
  ui::TextureRef tex = kit.ui_texture(path);
  if (!tex.valid()) return nullptr;
  return parent.add<ui::TextureRect>({.texture = tex,
                                      .stretch = ui::StretchMode::keep_aspect_centered,
                                      .expand = true,
                                      .min_size = {w, h},
                                      .h_flags = ui::SIZE_SHRINK_CENTER,
                                      .v_flags = ui::SIZE_SHRINK_CENTER});
}

}  // namespace

// Both results go through one handler and differ only in the colour of their chat log line. The
// lambdas keep `this`, so the object has to stay at its address for as long as they are
// registered.
Trials::Trials(Main& m) : m_(m) {
  m_.ops.add("S2C_LICENSE_RESULT", "trials",
             [this](const Json& d) { _handle_trial_result(d, "#ffd166"); });
  m_.ops.add("S2C_FUBEN_RESULT", "trials",
             [this](const Json& d) { _handle_trial_result(d, "#66f2ff"); });
}

// Every call builds the whole dialog again from the current profile, and the tab buttons switch by
// calling it with their own id. A name other than the two known ones changes nothing in the
// remembered tab, so it acts like the empty default.
void Trials::_open_boss_modal(const std::string& tab) {
  if (tab == "license" || tab == "fuben") _boss_modal_tab = tab;
  m_.modal._clear_modal(m_.i18n.t("boss_title"), FUBEN_MODAL);
  // The number of stage rows follows the catalog and the licence tab has none, so the keys of the
  // last drawing are dropped before new ones are set. Going from nine stages to eight would
  // otherwise leave `fuben_row_8` standing for a row that is no longer drawn.
  row_keys_.forget();
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  // Without a body nothing is drawn, but the tab chosen above is already stored and the next
  // successful opening shows it.
  if (!body) return;
  const bool en = m_.text_helpers._is_en();
  const bool license = _boss_modal_tab == "license";
  auto* tabs = body->add<ui::HBoxContainer>({.separation = 8, .h_flags = ui::SIZE_EXPAND_FILL});
  struct TabButton {
    const char* id;
    std::string text;
    bool chosen;
  };
  for (const TabButton& t :
       {TabButton{"license", en_vi(en, "♦ LICENSE EXAMS (B • A • S)", "♦ THI BẰNG LÁI (B • A • S)"),
                  license},
        TabButton{"fuben", en_vi(en, "► 9-CHAPTER FUBEN CAMPAIGN", "► PHÓ BẢN VƯỢT ẢI (9 CHƯƠNG)"),
                  !license}}) {
    ui::Button* b =
        tabs->add_child(m_.kit._make_btn(t.text, t.chosen ? ORANGE : DARK_BLUE, 0, 40, 14));
    b->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    // The click comes long after `t` has gone out of scope, so the lambda holds its own copy of
    // the id.
    b->pressed.connect([this, id = std::string(t.id)] { _open_boss_modal(id); });
    m_.set_widget(std::string("boss_tab_") + t.id, b);
  }
  if (license)
    draw_license_tab(*body, en);
  else
    draw_fuben_tab(*body, en);
}

// Draws one card per entry of LICENSE_CARDS, side by side and sharing the width. Widget keys are
// built from the tier, not the position: `lic_card_1`, `lic_card_1_title` and `lic_card_1_btn`
// belong to class B.
void Trials::draw_license_tab(ui::VBoxContainer& body, bool en) {
  WidgetKit& kit = m_.kit;
  const Json& profile = m_.net.profile;
  auto* row = body.add<ui::HBoxContainer>({.separation = 10, .h_flags = ui::SIZE_EXPAND_FILL});
  for (const LicenseCard& c : LICENSE_CARDS) {
    // Passing is cumulative: with a profile tier of 2 the cards 1 and 2 turn green and offer a
    // re-test, while card 3 keeps its own colour and the start label.
    const bool passed = license_passed(profile, c.tier);
    const Color edge = passed ? GREEN : c.colour;
    const std::string key = "lic_card_" + std::to_string(c.tier);
    auto* card = row->add<ui::PanelContainer>(
        {.style = kit._make_panel_style(palette::CARD, edge, 14, 10, 10),
         .h_flags = ui::SIZE_EXPAND_FILL});
    m_.set_widget(key, card);
    auto* col = card->add<ui::VBoxContainer>({.separation = 6, .alignment = ui::BoxAlign::center});
    // A card whose art does not load goes without the picture and keeps its title, rewards and
    // button. The minimum width of 0 lets the picture take the card's width, with only the height
    // of 96 asked for.
    if (ui::TextureRef art = kit.ui_texture(c.art); art.valid())
      col->add<ui::TextureRect>({.texture = art,
                                 .stretch = ui::StretchMode::keep_aspect_covered,
                                 .expand = true,
                                 .min_size = {0, 96},
                                 .h_flags = ui::SIZE_EXPAND_FILL});
    m_.set_widget(key + "_title",
                  col->add<ui::Label>({.text = std::string(en ? c.title_en : c.title_vi) +
                                               (passed ? " ♦ ĐÃ ĐẠT" : ""),
                                       .size = 16,
                                       .color = edge,
                                       .bold = true,
                                       .h_align = ui::HAlign::center,
                                       .h_flags = ui::SIZE_EXPAND_FILL}));
    auto* rewards =
        col->add<ui::HBoxContainer>({.separation = 6, .alignment = ui::BoxAlign::center});
    add_picture(*rewards, kit, "assets/ui/pro_icons/ic_gold.png", 20, 20);
    rewards->add<ui::Label>({.text = c.gold_label, .size = 13, .color = palette::GOLD_FIGURE});
    add_picture(*rewards, kit, c.extra_icon, 22, 22);
    rewards->add<ui::Label>({.text = c.extra_label, .size = 13, .color = WHITE});
    ui::Button* go = col->add_child(kit._make_btn(
        passed ? en_vi(en, "► RE-TEST", "► THI LẠI") : en_vi(en, "► START", "► THI NGAY"),
        passed ? GREEN : ORANGE, 140, 36));
    go->set_h_size_flags(ui::SIZE_SHRINK_CENTER);
    // A passed card sends the same request as a new one; only its label and colour differ. The
    // tier is copied because the loop variable is gone by the time of the click.
    go->pressed.connect([this, tier = c.tier] {
      m_.modal.close();
      m_.net.send_op("C2S_LICENSE_START", {{"tier", tier}});
    });
    m_.set_widget(key + "_btn", go);
  }
}

// Draws the star summary, then the stage rows, then the boss duels. Widgets with fixed names are
// registered through `m_.set_widget`, the stage rows through `row_keys_`, because only their
// number changes from one drawing to the next.
void Trials::draw_fuben_tab(ui::VBoxContainer& body, bool en) {
  WidgetKit& kit = m_.kit;
  const Json& profile = m_.net.profile;
  auto* summary = body.add<ui::PanelContainer>(
      {.style = kit._make_panel_style({0.16f, 0.12f, 0.02f, 0.9f}, palette::GOLD_EDGE, 12, 12, 8),
       .h_flags = ui::SIZE_EXPAND_FILL});
  auto* srow =
      summary->add<ui::HBoxContainer>({.separation = 8, .alignment = ui::BoxAlign::center});
  // The 27 in the text below is fixed, nine chapters of three stars each, and does not follow the
  // length of the catalog.
  const std::string total = std::to_string(fuben_total_stars(profile));
  m_.set_widget(
      "fuben_summary_lbl",
      srow->add<ui::Label>(
          {.text = en ? "♦ FuBen Mastery: " + total +
                            " / 27 ♦  •  Race manually or tap [AUTO CLEAR 20 CP] for instant "
                            "3-Star sweep!"
                      : "♦ Tổng Sao Vượt Ải: " + total +
                            " / 27 ♦  •  Đua tay hoặc bấm [VƯỢT TỰ ĐỘNG 20 XU] để nhận ngay 3 "
                            "Sao & Vàng!",
           .size = 14,
           .color = palette::GOLD_FIGURE,
           .autowrap = true,
           .h_flags = ui::SIZE_EXPAND_FILL,
           .v_flags = ui::SIZE_SHRINK_CENTER}));
  // With payments off neither the button nor its key `btn_fuben_topup` is made by this drawing, so
  // code looking for it has to accept its absence.
  if (Main::PAYMENTS_ENABLED) {
    ui::Button* top =
        srow->add_child(kit._make_btn(en_vi(en, "+ TOP UP", "+ NẠP XU"), VIOLET, 110, 34, 13));
    top->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
    top->pressed.connect([this] { m_.topup._open_quick_topup_modal(); });
    m_.set_widget("btn_fuben_topup", top);
  }

  // The catalog alone decides which rows appear and in what order. Progress is only looked up by
  // stage id, so a stage without an entry still gets its row, with 0 stars.
  const Json& progress = jobj(profile, "fubenProgress");
  size_t i = 0;
  for (const Json* stage : list_records(jarr(profile, "fubenStagesCatalog"))) {
    const StageRow r = fuben_stage_row(*stage, progress, en);
    // The key counts positions from 0 and is not the stage id: if the first record is stage 1, its
    // row is `fuben_row_0`, while its buttons send 1.
    const std::string key = "fuben_row_" + std::to_string(i++);
    auto* card = body.add<ui::PanelContainer>(
        {.style = kit._make_panel_style(palette::CARD,
                                        r.gold_border ? palette::GOLD_EDGE : BLUE_EDGE, 12, 12, 6),
         .h_flags = ui::SIZE_EXPAND_FILL});
    row_keys_.set(key, card);
    auto* row = card->add<ui::HBoxContainer>({.separation = 8, .alignment = ui::BoxAlign::center});
    auto* text = row->add<ui::VBoxContainer>({.separation = 2, .h_flags = ui::SIZE_EXPAND_FILL});
    row_keys_.set(key + "_line1", text->add<ui::Label>({.text = r.first_line,
                                                        .size = 14,
                                                        .color = WHITE,
                                                        .bold = true,
                                                        .clip_text = true,
                                                        .h_flags = ui::SIZE_EXPAND_FILL}));
    row_keys_.set(key + "_line2", text->add<ui::Label>({.text = r.second_line,
                                                        .size = 12,
                                                        .color = {0.70f, 0.85f, 1.0f, 1.0f},
                                                        .clip_text = true,
                                                        .h_flags = ui::SIZE_EXPAND_FILL}));
    // Both click handlers outlive `r`, so they capture this plain number by value.
    const int64_t id = r.stage_id;
    // One star is enough for the green button, but the gold edge needs three: a stage with 2 stars
    // shows a green button inside a blue edge.
    ui::Button* start =
        row->add_child(kit._make_btn(en_vi(en, "► Stage ", "► Vào Ải ") + std::to_string(id),
                                     r.stars > 0 ? GREEN : RED_ORANGE, 110, 34, 13));
    start->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
    start->pressed.connect([this, id] {
      m_.modal.close();
      m_.net.send_op("C2S_FUBEN_START", {{"stageId", id}});
    });
    row_keys_.set(key + "_start", start);
    ui::Button* auto_clear = row->add_child(kit._make_btn(
        en_vi(en, "♦ Auto Clear (20 CP)", "♦ Vượt Tự Động (20 Xu)"), VIOLET, 150, 34, 13));
    auto_clear->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
    // The dialog stays open: the server's profile update redraws it.
    auto_clear->pressed.connect([this, id] {
      m_.net.send_op("C2S_FUBEN_AUTO_CLEAR", {{"stageId", id}});
    });
    row_keys_.set(key + "_auto", auto_clear);
  }

  auto* bosses = body.add<ui::HBoxContainer>(
      {.separation = 8, .alignment = ui::BoxAlign::center, .h_flags = ui::SIZE_EXPAND_FILL});
  m_.set_widget("boss_row", bosses);
  // The duels come from a fixed table and do not depend on the profile, so their keys `boss_btn_`
  // plus id are the same in every drawing.
  for (const BossDuel& b : BOSS_DUELS) {
    ui::Button* btn = bosses->add_child(kit._make_btn(en ? b.en : b.vi, ORANGE, 0, 36, 13));
    btn->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    btn->pressed.connect([this, id = std::string(b.id)] {
      m_.modal.close();
      m_.net.send_op("C2S_ARENA_CHALLENGE_BOSS", {{"bossId", id}});
    });
    m_.set_widget(std::string("boss_btn_") + b.id, btn);
  }
}

// Reads only `passed` and `message` from the record; no reward is worked out or added to the
// profile here. A record without `passed` counts as failed and plays the hit sound.
void Trials::_handle_trial_result(const Json& d, const char* log_color) {
  m_.assets.play_sfx(jbool(d, "passed", false) ? "sfx_win.ogg" : "sfx_hit.ogg");
  // Stripped once, before both uses, so that the toast and the chat line show the same text.
  const std::string msg = strip_unsupported_glyphs(jstr(d, "message"));
  m_.kit._show_toast(msg);
  // Shown literally: no character of the server's words is taken as markup.
  m_.chat.append_log_line(log_color, ">> " + msg, false);
  m_.login._update_profile_hud();
}

}  // namespace zv
