// The finish screen's build: the race stops, the podium goes up, and the finish panel gets its
// header row, the standings cards and the follow-up buttons. The reward cards and what the
// buttons do are in finish_flow.cpp.
#include "presentation/finish_screen.h"

#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/login_screen.h"
#include "core/main.h"
#include "core/net.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "engine/util/log.h"
#include "lobby/rooms.h"
#include "presentation/coach.h"
#include "presentation/finish_rules.h"
#include "presentation/podium.h"
#include "presentation/race_hud.h"
#include "progression/evolution.h"
#include "race/race_load.h"
#include "race/race_rules.h"

namespace zv {
namespace {

// Accepts null, so callers can pass widgets the HUD has not built or has already freed.
void set_shown(ui::Control* c, bool on) {
  if (c) c->set_visible(on);
}

const Color GOLD_NAME{1.0f, 0.92f, 0.30f, 1}, PALE_NAME{0.92f, 0.96f, 1.0f, 1};

}  // namespace

// The two hooks are the only work done here. Everything else waits for
// _show_race_finish_standings, since the HUD widgets are looked up when a finish needs them.
FinishScreen::FinishScreen(Main& m) : m_(m) {
  // The panel of an earlier finish never shows over a new race or outside races.
  m_.race_starts.add("finish", [this](const RaceStart&) { set_shown(finish_panel.get(), false); });
  m_.race_ends.add("finish", [this] { set_shown(finish_panel.get(), false); });
}

// Runs the whole switch from race to finish. The own result and the track name are stored first
// because the header, the cards and the buttons read them from members; then the race stops, the
// podium is built, the panel is refilled, and last it is decided whether the reward cards or the
// panel show first.
void FinishScreen::_show_race_finish_standings(const Json& d) {
  // Gives this finish its own number. A popup fade begun under an earlier finish compares it at
  // its end and then leaves this one alone.
  ++generation_;
  finish_ = d;
  // A copy, not a reference: adopt_return_room later compares it with the current room to see
  // whether anything has changed since the finish.
  room_at_finish_ = m_.rooms.current_room;
  // More standings than a race holds are a server's fault: the podium, the own result and the
  // cards see the first MAX_STANDINGS.
  bool cut = false;
  const Json standings = capped_list(d, "standings", MAX_STANDINGS, cut);
  if (cut) log_warn_once("finish", "S2C_RACE_FINISH:cap", "standings beyond 16 were dropped");
  const Json& room = m_.rooms.current_room;
  // The payload's track wins, then the room's, then a fixed default, so the time trial and the
  // ghost challenge have a track id to send.
  track_id_ = jstr(d, "trackId", jstr(room, "trackId", "MAP12"));
  track_name_ = m_.rooms._track_display_name(room);
  const Json& profile = m_.net.profile;
  // A profile without an id searches for -999. A standing without a uid reads as 0, so the two are
  // not taken for a match.
  const MyFinish me = my_finish(standings, jint(profile, "id", -999),
                                jint(jobj(profile, "equipped"), "kartId", 10020));
  my_time_ms_ = me.time_ms, my_rank_ = me.rank, my_kart_ = me.kart_id;
  // Comes before the podium is built, so that the race has ended by the time its scene is
  // replaced.
  stop_race();
  m_.podium._build_3d_victory_podium(standings);
  m_.hud._set_speed_state(0.0f, "", 1.0);
  RaceHud& h = m_.hud;
  // Hides the driving controls and gauges, and the tutorial's two widgets with them. Entries may
  // be null, and the casts only bring the differing widget types to the one type the list needs.
  for (ui::Control* c :
       {h.left_touch_pad.get(), h.right_touch_pad.get(), h.auto_status_pill.get(),
        h.quick_chat_bar.get(), m_.coach.coach_panel.get(), m_.coach.tut_pointer_panel.get(),
        h.race_slot_frame.get(), h.minimap_widget.get(), h.tacho_widget.get(), h.tex_n2o_bar.get(),
        static_cast<ui::Control*>(h.tex_n2o_full_glow.get()), h.cooper_bar_wrap.get(),
        static_cast<ui::Control*>(h.rank_list_vbox.get())})
    set_shown(c, false);
  // The label's parent is hidden, not just the label, so the holder does not stay behind as an
  // empty frame.
  if (ui::Label* rank = h.lbl_rank.get())
    if (ui::Control* holder = rank->parent()) holder->hide();
  ui::VBoxContainer* box = h.finish_vbox.get();
  // Without the panel's box only its contents are skipped; the timers, the kept room and the
  // reward cards below are still handled.
  if (box) {
    // The box is reused from finish to finish, so the old rows have to go before the new ones are
    // added.
    box->queue_free_children();
    build_header(*box, d);
    build_standings(*box, standings);
    build_buttons(*box, d);
  }
  // The cards of the previous finish go, whatever this one offers.
  _finish_card_btns.clear();
  _finish_card_status_lbl = {};
  _finish_card_close_btn = {};
  // Stops countdowns of the previous finish, which would otherwise hide the new popup or leave for
  // the room too early.
  _finish_card_hide_t = _finish_auto_room_t = 0.0;
  if (ui::Control* old = _finish_card_popup.get()) old->queue_free();
  _finish_card_popup = {};
  const Json* payload_room = jfind(d, "room");
  // Chooses the room that back_to_room may adopt: the payload's if it is an object, else the
  // current one.
  _finish_last_room_payload =
      payload_room && payload_room->is_object() ? *payload_room : m_.rooms.current_room;
  // A payload without the flag counts as offering cards. With cards the 10 s countdown does not
  // start here; it waits for a card result or a skip, so the player is not sent away while
  // choosing. Without cards it starts at once.
  if (jbool(d, "canFlipCard", true))
    build_card_popup();
  else
    _finish_auto_room_t = 10.0;
  // Tests the popup itself and not the flag, because build_card_popup makes none when the HUD is
  // missing; the panel must then show straight away.
  if (!_finish_card_popup)
    show_panel();
  else
    set_shown(finish_panel.get(), false);  // a panel left from an earlier finish waits too
  m_.net.send_op("C2S_QUEST_LIST");
}

// Ends what would go on by itself after the line: the race, the HUD's alerts and the looping
// engine sound. The two finish sounds and the cheer then start together, each a little quieter
// than the one before.
void FinishScreen::stop_race() {
  m_.race_load.finish_race();
  m_.hud.end_race_alerts();
  m_.assets.stop_engine_loop();
  m_.assets.play_sfx("sfx_finish.ogg", 1.0f, 0.95f);
  m_.assets.play_sfx("sfx_win.ogg", 1.0f, 0.85f);
  m_.assets.play_sfx(
      jstr(m_.net.profile, "gender", "M") == "F" ? "sfx_cheer_f.ogg" : "sfx_cheer_m.ogg", 1.0f,
      0.80f);
  m_.login._update_profile_hud();
}

// Fills the row from left to right: icon, title with team tag, progress pill, rank pill. It reads
// the own rank and time from members, so these must be set before the call.
void FinishScreen::build_header(ui::VBoxContainer& box, const Json& d) {
  const bool en = m_.text_helpers._is_en();
  auto* row = box.add<ui::HBoxContainer>({.separation = 10});
  if (ui::TextureRef icon = m_.kit.ui_texture("assets/ui/pro_icons/ic_dock_rank.png"); icon.valid())
    row->add<ui::TextureRect>({.texture = icon,
                               .stretch = ui::StretchMode::keep_aspect_centered,
                               .expand = true,
                               .min_size = {24, 24},
                               .mouse_filter = ui::MouseFilter::ignore});
  const std::string team = jstr(d, "winningTeam");
  // Empty unless the mode is "cooper" and a winning team is named; the tag label is then left out
  // altogether.
  const std::string tag = finish_team_tag(jstr(d, "mode"), team, en);
  // The title takes the spare width; the team tag follows it in the team's own colour.
  auto* title_row = row->add<ui::HBoxContainer>(
      {.separation = 0, .h_flags = ui::SIZE_EXPAND_FILL, .mouse_filter = ui::MouseFilter::ignore});
  // Clipped and expanding, so a long track name is cut short instead of pushing the pills out of
  // the row.
  auto* title = title_row->add<ui::Label>(
      {.text = en_vi(en, "RACE RESULTS • ", "KẾT QUẢ CHUNG CUỘC • ") + track_name_,
       .size = 15,
       .color = Color{1.0f, 0.88f, 0.25f, 1},
       .clip_text = true,
       .h_flags = ui::SIZE_EXPAND_FILL,
       .mouse_filter = ui::MouseFilter::ignore,
       .name = "finish_title"});
  m_.set_widget("finish_title", title);
  if (!tag.empty()) {
    auto* tag_lbl = title_row->add<ui::Label>({.text = tag,
                                               .size = 15,
                                               .color = finish_team_tag_color(team),
                                               .mouse_filter = ui::MouseFilter::ignore,
                                               .name = "finish_team_tag"});
    m_.set_widget("finish_team_tag", tag_lbl);
  }
  build_progress_pill(*row);
  // One colour per rank gives all three tones of the pill: darkened for the fill, plain for the
  // border, lightened for the text.
  const Color c = finish_rank_pill_color(my_rank_);
  auto* pill = row->add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style(c.darkened(0.62f), c, 10, 10, 3),
       .mouse_filter = ui::MouseFilter::ignore});
  std::string text = "TOP #" + std::to_string(my_rank_);
  // A time of 0 means no time: rank 2 without one reads just "TOP #2".
  if (my_time_ms_ > 0) text += " • " + m_.hud._fmt_ms(my_time_ms_);
  auto* lbl = pill->add<ui::Label>({.text = text,
                                    .size = 12,
                                    .color = c.lightened(0.35f),
                                    .mouse_filter = ui::MouseFilter::ignore});
  m_.set_widget("finish_rank_pill", lbl);
}

// Gathers up to three short parts, for the daily challenge, the rival and the last ghost
// challenge, and joins them into one label. With progress 1 of 2 and a ghost beaten it reads "♦
// Daily 1/2 • Ghost: WIN!" in English. With no part to show it adds nothing and returns null.
ui::Control* FinishScreen::build_progress_pill(ui::Control& row) {
  const bool en = m_.text_helpers._is_en();
  std::vector<std::string> parts;
  const Json& evo = m_.evolution._evolution_data;
  // Without evolution data both the daily and the rival part are left out, so no "0/2" made of
  // defaults appears.
  if (evo.is_object() && !evo.empty()) {
    const Json& daily = jobj(evo, "dailyChallenge");
    parts.push_back(en_vi(en, "Daily ", "Ngày ") + std::to_string(jint(daily, "progress", 0)) +
                    "/" + std::to_string(jint(daily, "target", 2)));
    const Json& rival = jobj(evo, "rival");
    if (!jstr(rival, "nickname").empty()) {
      // A positive difference is shown as points, 35 as "+35 RP"; 0 or less counts as beaten.
      const int64_t diff = jint(rival, "rpDiff", 0);
      parts.push_back("Rival: " + (diff > 0 ? "+" + std::to_string(diff) + " RP"
                                            : std::string(en_vi(en, "BEATEN!", "ĐÃ VƯỢT!"))));
    }
  }
  const Json& ghost = m_.evolution._last_challenge_result;
  // An empty code means there is no challenge result to report.
  if (!jstr(ghost, "code").empty()) {
    const bool beat = jbool(ghost, "beat", false);
    parts.push_back(en ? (beat ? "Ghost: WIN!" : "Ghost: TRY")
                       : (beat ? "Ghost: THẮNG!" : "Ghost: CHƯA QUA"));
  }
  if (parts.empty()) return nullptr;
  std::string text = "♦ ";
  // The separator goes before each part but the first, so none is left at either end.
  for (size_t i = 0; i < parts.size(); ++i) text += (i ? " • " : "") + parts[i];
  auto* pill = row.add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style({0.06f, 0.16f, 0.30f, 0.92f}, {0.28f, 0.84f, 1.0f, 0.65f},
                                         10, 10, 3),
       .mouse_filter = ui::MouseFilter::ignore});
  auto* lbl = pill->add<ui::Label>({.text = text,
                                    .size = 11,
                                    .color = Color{0.55f, 0.94f, 1.0f, 1},
                                    .mouse_filter = ui::MouseFilter::ignore});
  m_.set_widget("finish_progress_pill", lbl);
  return pill;
}

// Puts the cards in a scroll area that takes the panel's spare height, so a long list scrolls and
// the button row below stays in view. The cards follow the order of the standings; they are not
// sorted here.
void FinishScreen::build_standings(ui::VBoxContainer& box, const Json& standings) {
  auto* scroll = box.add<ui::ScrollContainer>();
  scroll->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  scroll->set_v_size_flags(ui::SIZE_EXPAND_FILL);
  scroll->set_horizontal_mode(ui::ScrollMode::disabled);
  m_._register_touch_scroll(scroll);
  // A lone racer gets one column, so that the card fills the width instead of half of it.
  auto* grid = scroll->add<ui::GridContainer>({.columns = standings.size() <= 1 ? 1 : 2,
                                               .h_separation = 8,
                                               .v_separation = 6,
                                               .h_flags = ui::SIZE_EXPAND_FILL,
                                               .name = "finish_grid"});
  m_.set_widget("finish_grid", grid);
  // The keys of the last finish's cards go with them.
  for (const std::string& k : card_keys_) m_.widgets.erase(k);
  card_keys_.clear();
  // Entries that are not objects are skipped, so one bad entry costs one card and not the list.
  for (const Json& s : standings)
    if (s.is_object()) build_card(*grid, s);
}

// Registers a widget and notes its key for removal at the next finish. Whatever carries a uid in
// its key has to go through here; widgets with fixed keys are simply overwritten and need no note.
void FinishScreen::card_widget(const std::string& key, ui::Control* c) {
  m_.set_widget(key, c);
  card_keys_.push_back(key);
}

// Builds one racer's card from left to right: rank badge, name, record mark, like and add buttons,
// time, rewards. The name takes the spare width, so the rest lines up at the right edge.
void FinishScreen::build_card(ui::GridContainer& grid, const Json& s) {
  const bool en = m_.text_helpers._is_en();
  const int64_t uid = jint(s, "uid", 0), rank = jint(s, "rank", 1);
  // The -999 for a missing profile id keeps a standing without a uid, read as 0, from being marked
  // as the player's own.
  const bool mine = uid == jint(m_.net.profile, "id", -999);
  const Color accent = finish_card_accent(rank);
  auto* card = grid.add<ui::PanelContainer>(
      {.style = mine ? m_.kit._make_panel_style({0.11f, 0.16f, 0.28f, 0.94f},
                                                {1.0f, 0.86f, 0.26f, 0.95f}, 10, 10, 6)
                     : m_.kit._make_panel_style({0.05f, 0.10f, 0.21f, 0.90f},
                                                {accent.r, accent.g, accent.b, 0.45f}, 10, 10, 6),
       .h_flags = ui::SIZE_EXPAND_FILL});
  // The stem of all the keys of this card: uid 42 gives "finish_card_42", then
  // "finish_card_42_name", "finish_card_42_rewardGold" and so on.
  const std::string key = "finish_card_" + std::to_string(uid);
  card_widget(key, card);
  auto* row = card->add<ui::HBoxContainer>({.separation = 8});
  auto* badge = row->add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style(accent.darkened(0.55f), accent, 8, 6, 2),
       .min_size = {36, 26},
       .mouse_filter = ui::MouseFilter::ignore});
  badge->add<ui::Label>({.text = "#" + std::to_string(rank),
                         .size = 12,
                         .color = accent.lightened(0.30f),
                         .h_align = ui::HAlign::center,
                         .v_align = ui::VAlign::center,
                         .mouse_filter = ui::MouseFilter::ignore});
  const std::string name = m_.text_helpers._racer_display_name(s);
  card_widget(key + "_name",
              row->add<ui::Label>({.text = finish_card_name(name, jbool(s, "teamWinBonus", false)),
                                   .size = 13,
                                   .color = mine ? GOLD_NAME : PALE_NAME,
                                   .clip_text = true,
                                   .h_flags = ui::SIZE_EXPAND_FILL,
                                   .mouse_filter = ui::MouseFilter::ignore}));
  if (jbool(s, "newRecord", false)) {
    auto* rec = row->add<ui::PanelContainer>(
        {.style = m_.kit._make_panel_style({0.55f, 0.24f, 0.04f, 0.95f}, {1.0f, 0.78f, 0.18f, 1}, 6,
                                           6, 2),
         .mouse_filter = ui::MouseFilter::ignore});
    rec->add<ui::Label>({.text = en_vi(en, "♦ NEW REC!", "♦ KỶ LỤC!"),
                         .size = 10,
                         .color = Color{1.0f, 0.94f, 0.40f, 1},
                         .mouse_filter = ui::MouseFilter::ignore});
  }
  // The player's own card gets neither a like nor an add button.
  if (!mine) {
    ui::Button* like = row->add_child(m_.kit._make_btn("LIKE", {0.68f, 0.18f, 0.44f}, 44, 24, 9));
    card_widget(key + "_like", like);
    // The uid is held by value and the button weakly, since the standings entry is gone by the
    // time of the press and the next finish frees the card.
    like->pressed.connect(life_.guard([this, uid, w = ui::WeakRef<ui::Button>(like)] {
      m_.net.send_op("C2S_PLAYER_LIKE", {{"targetUid", uid}});
      // Locks and reads "OK" as soon as the request is sent, without waiting for an answer, so
      // each button sends once.
      if (ui::Button* b = w.get()) b->set_disabled(true), b->set_text("OK");
    }));
    // Bots and entries without a real uid can be liked but not added as friends.
    if (uid > 0 && !jbool(s, "isBot", false)) {
      ui::Button* add = row->add_child(
          m_.kit._make_btn(en_vi(en, "+ADD", "+BẠN"), {0.08f, 0.44f, 0.32f}, 46, 24, 9));
      card_widget(key + "_add", add);
      // The name is sent in full, not in the shortened form the card shows.
      add->pressed.connect(life_.guard([this, uid, name, w = ui::WeakRef<ui::Button>(add)] {
        m_.net.send_op("C2S_FRIEND_ADD", {{"targetUid", uid}, {"targetName", name}});
        if (ui::Button* b = w.get()) b->set_disabled(true), b->set_text("OK");
      }));
    }
  }
  // The flag decides, not the time: a racer not marked as finished gets the "dnf" text even if a
  // time was sent.
  card_widget(key + "_time",
              row->add<ui::Label>({.text = jbool(s, "finished", false)
                                               ? m_.hud._fmt_ms(jint(s, "finishTimeMs", 0))
                                               : m_.i18n.t("dnf"),
                                   .size = 12,
                                   .color = Color{0.45f, 0.94f, 1.0f, 1},
                                   .mouse_filter = ui::MouseFilter::ignore}));
  // Gold reads with grouped digits; coupons are small counts and stay plain.
  const struct {
    // The payload field to read, which also ends the widget key of the amount.
    const char* key;
    const char* icon;
    Color color;
    bool grouped;
  } rewards[] = {
      {"rewardGold", "assets/ui/pro_icons/ic_gold.png", {1.0f, 0.86f, 0.26f, 1}, true},
      {"rewardCoupons", "assets/ui/pro_icons/ic_gem.png", {0.98f, 0.56f, 0.98f, 1}, false}};
  for (const auto& r : rewards) {
    const int64_t amount = jint(s, r.key, 0);
    // A reward that is missing, 0 or negative leaves no trace, neither icon nor "+0".
    if (amount <= 0) continue;
    auto* hold =
        row->add<ui::HBoxContainer>({.separation = 3, .mouse_filter = ui::MouseFilter::ignore});
    // Without the icon the amount still shows, told apart by its colour alone.
    if (ui::TextureRef icon = m_.kit.ui_texture(r.icon); icon.valid())
      hold->add<ui::TextureRect>({.texture = icon,
                                  .stretch = ui::StretchMode::keep_aspect_centered,
                                  .expand = true,
                                  .min_size = {15, 15},
                                  .mouse_filter = ui::MouseFilter::ignore});
    card_widget(key + "_" + r.key,
                hold->add<ui::Label>({.text = "+" + (r.grouped ? WidgetKit::_fmt_num(amount)
                                                               : std::to_string(amount)),
                                      .size = 11,
                                      .color = r.color,
                                      .mouse_filter = ui::MouseFilter::ignore}));
  }
}

}  // namespace zv
