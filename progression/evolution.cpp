// The evolution dialog: the tab row and the four tabs, and the arrival of the server's record.
#include "progression/evolution.h"

#include <cstdlib>

#include "core/asset_mgr.h"
#include "core/format.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/modal_parts.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/screen_states.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "engine/util/log.h"
#include "lobby/rooms.h"
#include "presentation/race_time.h"
#include "progression/evolution_rules.h"
#include "progression/progression.h"
#include "progression/progression_modals.h"

namespace zv {
namespace {

constexpr Color ORANGE{0.95f, 0.52f, 0.08f, 1.0f};
constexpr Color DIM_BLUE{0.12f, 0.18f, 0.30f, 0.86f};
constexpr Color DARK_BLUE{0.10f, 0.20f, 0.42f, 0.92f};

struct EvoTab {
  const char* id;
  const char* vi;
  const char* en;
};
// The ids tie several places together: _open_evolution_modal compares them with the current tab
// and picks the drawing method by them, and the widget names are built from them, as in
// evo_tab_daily. A renamed id has to change in all of these.
constexpr EvoTab EVO_TABS[] = {{"daily", "NGÀY & TUẦN", "DAILY & WEEKLY"},
                               {"rival", "RIVAL & GHOST", "RIVAL & GHOST"},
                               {"clan", "CLAN TUẦN", "CLAN WEEKLY"},
                               {"ref", "MỜI BẠN", "REFERRAL"}};

std::string num(int64_t n) { return std::to_string(n); }

// The absolute value as text, also for the one negative number without a positive twin.
std::string abs_num(int64_t n) {
  // The subtraction is done unsigned, where it wraps and is well defined; negating the lowest
  // int64_t would overflow. For -5 the cast gives 2^64 - 5, and 0 minus that wraps to 5. The
  // lowest value gives 9223372036854775808.
  const uint64_t u = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  return std::to_string(u);
}

// Reads one language only: when that key is missing, the other language's text is not tried.
std::string text_of(const Json& r, const char* vi_key, const char* en_key, bool en) {
  return strip_unsupported_glyphs(jstr(r, en ? en_key : vi_key));
}

}  // namespace

Evolution::Evolution(Main& m) : m_(m) {
  m_.ops.add("S2C_EVOLUTION_STATE", "evolution",
             [this](const Json& d) { _handle_evolution_state(d); });
  // The challenges and the ghost result belong to the account that received them.
  m_.session_resets.add("evolution", [this] {
    // An empty record also makes the next opening of the dialog ask for a sync, so the new account
    // does not see the old one's progress. The pending page code and the current tab are kept
    // across the reset.
    _evolution_data = Json::object();
    _last_challenge_result = Json::object();
  });
}

// extra is taken by value, so the action can be written into it without touching the caller's
// object. Anything but an object is replaced by an empty one. The action is written last and wins
// over an "action" key that extra already holds.
void Evolution::send_action(const std::string& action, Json extra) {
  if (!extra.is_object()) extra = Json::object();
  extra["action"] = action;
  m_.net.send_op("C2S_EVOLUTION_ACTION", extra);
}

// Nothing is sent from here; the code waits in _pending_challenge_code until
// _handle_evolution_state finds the player in the lobby. A rejected code leaves an earlier pending
// one in place. The log line gives the size only, not the text.
void Evolution::read_page_challenge_code(const Json& code) {
  if (std::optional<std::string> c = page_challenge_code(code)) {
    _pending_challenge_code = *c;
    return;
  }
  // The page's code goes to the server as it stands: an oversized or odd one is not sent.
  if (code.is_string() && !strip_unsupported_glyphs(code.get_ref<const std::string&>()).empty())
    log_warn("evolution",
             "challenge code from the page dropped (%zu bytes, over 64 or not printable)",
             code.get_ref<const std::string&>().size());
}

void Evolution::_handle_evolution_state(const Json& d) {
  // Both parts are optional. An answer that carries only a message leaves the held record and the
  // last ghost result untouched. The record is replaced whole, not merged, so references and
  // pointers into the old one must not be kept across this call.
  if (const Json* evo = jfind(d, "evolution"); evo && evo->is_object()) _evolution_data = *evo;
  if (const Json* cr = jfind(d, "challengeResult"); cr && cr->is_object())
    _last_challenge_result = *cr;
  // Has to follow the assignment above, because the card is drawn from _evolution_data.
  _refresh_living_lobby_evo_bar();
  const std::string msg = strip_unsupported_glyphs(jstr(d, "message"));
  if (!msg.empty()) {
    // An answer without "ok" counts as a failure and plays the hit sound.
    m_.assets.play_sfx(jbool(d, "ok", false) ? "sfx_win.ogg" : "sfx_hit.ogg");
    m_.kit._show_toast(msg);
  }
  const Json& created = jobj(d, "createdChallenge");
  const std::string url_vi = jstr(created, "shareUrl");
  // shareUrl alone decides whether anything is shared; the English link only takes its place when
  // the interface is English.
  if (!url_vi.empty()) {
    // An English link that is missing or empty falls back to the one link there is.
    const std::string url_en = jstr(created, "shareUrlEn");
    const std::string link = m_.text_helpers._is_en() && !url_en.empty() ? url_en : url_vi;
    m_.progression._share_url_native(link, "Zorvik Ghost Challenge #" + jstr(created, "code"));
  }
  // The open dialog is rebuilt from the new record on the tab the player is on. This is how a
  // claimed button changes its look and how the syncing line gives way to content; the buttons
  // themselves change nothing locally.
  if (m_.modal.shows(EVOLUTION_MODAL)) _open_evolution_modal(_active_evo_tab);
  if (!_pending_challenge_code.empty() && m_.screens.ui_state == UiState::lobby) {
    const std::string code = _pending_challenge_code;
    // Cleared before sending, so one code starts one challenge however many records follow.
    // Outside the lobby it stays pending, and the next record that arrives in the lobby sends it.
    _pending_challenge_code.clear();
    send_action("start_challenge", {{"code", code}});
  }
}

void Evolution::_open_evolution_modal(const std::string& tab_name) {
  // Copied before the window is cleared, and only the member is read afterwards. tab_name may
  // refer to the string held by the pressed tab button, which belongs to the content being
  // replaced, or to the member itself, for which the assignment changes nothing.
  _active_evo_tab = tab_name;
  const bool en = m_.text_helpers._is_en();
  // The kind passed here is what lets _handle_evolution_state recognise this dialog and redraw it
  // when a record arrives.
  m_.modal._clear_modal(en_vi(en, "♦ ZV EVOLUTION • CHALLENGES, RIVAL, CLAN & REFERRAL",
                              "♦ ZV EVOLUTION • THỬ THÁCH, RIVAL, CLAN & MỜI BẠN"),
                        EVOLUTION_MODAL);
  row_keys_.forget();
  // The answer does not come back here directly: it arrives as S2C_EVOLUTION_STATE, whose handler
  // stores the record and opens the dialog again on the same tab.
  if (_evolution_data.empty()) send_action("sync");
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  auto* tabs = body->add<ui::HBoxContainer>({.separation = 6, .h_flags = ui::SIZE_EXPAND_FILL});
  for (const EvoTab& t : EVO_TABS) {
    const bool current = _active_evo_tab == t.id;
    // The width of 0 together with the expand flag lets the four buttons share the row, whatever
    // the length of their texts.
    ui::Button* b = tabs->add_child(
        m_.kit._make_btn(en ? t.en : t.vi, current ? ORANGE : DARK_BLUE, 0, 36, 13));
    b->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    b->pressed.connect([this, id = std::string(t.id)] { _open_evolution_modal(id); });
    m_.set_widget(std::string("evo_tab_") + t.id, b);
  }
  // The tab row above is already drawn, so the player can switch tabs while waiting. The drawing
  // methods are not run without a record, since they would show their default values as if they
  // were progress.
  if (_evolution_data.empty()) {
    row_keys_.set("evo_sync_lbl",
                  add_modal_line(*body,
                                 en_vi(en, "Syncing Evolution data from server...",
                                       "Đang đồng bộ dữ liệu ZV Evolution từ máy chủ..."),
                                 15));
    return;
  }
  // A name that is none of the four ids leaves the tab row with no tab marked and nothing below
  // it.
  if (_active_evo_tab == "daily") draw_daily_tab(*body, en);
  if (_active_evo_tab == "rival") draw_rival_tab(*body, en);
  if (_active_evo_tab == "clan") draw_clan_tab(*body, en);
  if (_active_evo_tab == "ref") draw_ref_tab(*body, en);
}

// Returns the inner column and not the panel, so callers add their lines and buttons straight to
// the result. The body owns both.
ui::VBoxContainer* Evolution::add_card(ui::VBoxContainer& body, Color edge) {
  auto* card = body.add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style(palette::CARD, edge, 14, 14, 10),
       .h_flags = ui::SIZE_EXPAND_FILL});
  return card->add<ui::VBoxContainer>({.separation = 6, .h_flags = ui::SIZE_EXPAND_FILL});
}

namespace {
// A card's button keeps its own width, at the card's left.
ui::Button* shrink(ui::Button* b) {
  b->set_h_size_flags(ui::SIZE_SHRINK_BEGIN);
  return b;
}
}  // namespace

// Shared by the weekly, clan and referral lists. The label and button are registered under the key
// with _lbl and _btn added, so evo_weekly_0 gives evo_weekly_0_lbl and evo_weekly_0_btn; two rows
// in one drawing must not share a key.
void Evolution::add_milestone_row(ui::VBoxContainer& body, const Json& m, bool en, bool wide_gaps,
                                  const std::string& claim_action, const std::string& key) {
  const char* gap = wide_gaps ? "  " : " ";
  // Used only when the milestone has no target: a progress of 40 then reads (40/100) in the clan
  // list and (40/1) in the others.
  const int64_t target_default = claim_action == "claim_clan" ? 100 : 1;
  const std::string line = text_of(m, "labelVi", "labelEn", en) + gap + "(" +
                           num(jint(m, "progress", 0)) + "/" +
                           num(jint(m, "target", target_default)) + ")" + gap + "•" + gap + "+" +
                           fmt_num(jint(m, "rewardGold", 0)) + " " + m_.i18n.t("gold_unit") +
                           ", +" + num(jint(m, "rewardCoupons", 0)) + " " + m_.i18n.t("xu_unit");
  auto* row = body.add<ui::HBoxContainer>({.separation = 8, .h_flags = ui::SIZE_EXPAND_FILL});
  row_keys_.set(key + "_lbl", row->add<ui::Label>({.text = line,
                                                   .size = 14,
                                                   .autowrap = true,
                                                   .h_flags = ui::SIZE_EXPAND_FILL,
                                                   .v_flags = ui::SIZE_SHRINK_CENTER}));
  const MilestoneButton look = milestone_button(m, en);
  ui::Button* b =
      row->add_child(m_.kit._make_btn(look.text, look.orange ? ORANGE : DIM_BLUE, 110, 34, 13));
  b->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
  b->set_disabled(!look.enabled);
  // The id is copied now because m points into _evolution_data, which the next record replaces
  // while the button may still exist. The press only sends the claim; the row changes with the
  // record that answers it.
  b->pressed.connect([this, claim_action, id = jstr(m, "id")] {
    send_action(claim_action, {{"milestoneId", id}});
  });
  row_keys_.set(key + "_btn", b);
}

// Draws up to three parts from top to bottom: the welcome-back card when one is on offer, the
// daily challenge with its single button, and the weekly milestones directly in the body without a
// card.
void Evolution::draw_daily_tab(ui::VBoxContainer& body, bool en) {
  const Json& evo = _evolution_data;
  if (jbool(evo, "comebackAvailable", false)) {
    ui::VBoxContainer* card = add_card(body, palette::GOLD_EDGE);
    // Only the number of days comes from the record, with 3 when it is missing. The gold and
    // coupon amounts are part of the fixed text, so a change of the gift on the server has to be
    // made here too.
    const std::string days = num(jint(evo, "comebackDaysAway", 3));
    row_keys_.set(
        "evo_comeback_lbl",
        add_modal_line(
            *card,
            en ? "♦ WELCOME BACK PACK! Returned after " + days + " days -> +12,000 Gold & +50 CP"
               : "♦ QUÀ CHÀO MỪNG QUAY LẠI! Nghỉ " + days + " ngày -> +12.000 Vàng & +50 Xu",
            15, false));
    ui::Button* b = shrink(card->add_child(
        m_.kit._make_btn(en_vi(en, "► CLAIM", "► NHẬN NGAY"), ORANGE, 140, 36, 13)));
    b->pressed.connect([this] { send_action("claim_comeback"); });
    row_keys_.set("evo_comeback_btn", b);
  }
  const Json& daily = jobj(evo, "dailyChallenge");
  ui::VBoxContainer* card = add_card(body, {0.55f, 0.85f, 1.0f, 0.9f});
  const std::string streak = num(jint(evo, "streakDays", 1));
  const std::string title = text_of(daily, "titleVi", "titleEn", en);
  row_keys_.set("evo_daily_head_lbl",
                add_modal_line(*card,
                               (en ? "♦ DAILY SKILL CHALLENGE (Streak: " + streak + " days) — "
                                   : "♦ THỬ THÁCH KỸ NĂNG NGÀY (Chuỗi " + streak + " ngày) — ") +
                                   title,
                               16, false));
  const std::string line = text_of(daily, "descVi", "descEn", en) + "  (" +
                           num(jint(daily, "progress", 0)) + "/" + num(jint(daily, "target", 1)) +
                           ")  •  +" + fmt_num(jint(daily, "rewardGold", 0)) + " " +
                           m_.i18n.t("gold_unit") + " & +" + num(jint(daily, "rewardCoupons", 0)) +
                           " " + m_.i18n.t("xu_unit");
  row_keys_.set("evo_daily_lbl", add_modal_line(*card, line, 14, false));
  // The rules pick text, colour and action together, and the handlers below are attached by
  // action. A claimed challenge gets no handler at all.
  const DailyButton look = daily_button(daily, en);
  ui::Button* b = shrink(
      card->add_child(m_.kit._make_btn(look.text, look.orange ? ORANGE : DARK_BLUE, 140, 36, 13)));
  b->set_disabled(!look.enabled);
  if (look.action == DailyAction::claim) b->pressed.connect([this] { send_action("claim_daily"); });
  if (look.action == DailyAction::race)
    b->pressed.connect([this] {
      // The dialog is closed first, so it does not stay over the room that the quick join may lead
      // to.
      m_.modal.close();
      m_.net.send_op("C2S_ROOM_QUICK_JOIN", {{"mode", "speed"}});
    });
  row_keys_.set("evo_daily_btn", b);

  // The dialog takes its milestones from the list inside "weekly", whereas the Today card reads
  // the separate "weeklyMilestones" at the top of the record. A change to the record's shape has
  // to consider both.
  const Json& weekly = jobj(evo, "weekly");
  row_keys_.set("evo_weekly_head_lbl",
                add_modal_line(body,
                               en_vi(en, "♦ WEEKLY MILESTONES (", "♦ THỬ THÁCH TUẦN (") +
                                   strip_unsupported_glyphs(jstr(weekly, "key")) + ")",
                               16, false));
  int i = 0;
  for (const Json* m : list_records(jarr(weekly, "milestones")))
    add_milestone_row(body, *m, en, true, "claim_weekly", "evo_weekly_" + num(i++));
}

void Evolution::draw_rival_tab(ui::VBoxContainer& body, bool en) {
  const Json& evo = _evolution_data;
  const Json& rival = jobj(evo, "rival");
  ui::VBoxContainer* card = add_card(body, {1.0f, 0.42f, 0.22f, 0.9f});
  std::string text;
  if (!jstr(rival, "nickname").empty()) {
    // The difference is seen from the rival's side: 120 reads "Ahead by 120 RP" for the rival, -45
    // reads "You lead by 45 RP". Zero takes the second wording. The minus sign is dropped by
    // abs_num because the words already say who leads.
    const int64_t diff = jint(rival, "rpDiff", 0);
    text = "♦ REAL RIVAL: " + strip_unsupported_glyphs(jstr(rival, "nickname")) + " • Lv." +
           num(jint(rival, "level", 1)) + " • " + text_of(rival, "rankNameVi", "rankNameEn", en) +
           " (" + num(jint(rival, "rankPoints", 0)) + " RP)\n" +
           (diff > 0 ? en_vi(en, "Ahead by ", "Đang dẫn bạn ") + num(diff) + " RP"
                     : en_vi(en, "You lead by ", "Bạn đang dẫn ") + abs_num(diff) + " RP");
  } else {
    text = en_vi(en, "No Rival matched yet — complete more ranked races!",
                 "Chưa có Đối Thủ Rival cùng hạng — hãy đua thêm để hệ thống ghép đối thủ thật!");
  }
  row_keys_.set("evo_rival_lbl", add_modal_line(*card, text, 15, false));
  ui::Button* create = shrink(card->add_child(
      m_.kit._make_btn(en_vi(en, "♦ CREATE GHOST", "♦ TẠO KÈO GHOST"), ORANGE, 160, 36, 13)));
  // The track is read at the press and not while drawing, so it follows a room change made while
  // the dialog is open. MAP12 is used when the room has no trackId.
  create->pressed.connect([this] {
    // The room the player was last in, also after leaving it.
    send_action("create_challenge",
                {{"trackId", jstr(m_.rooms.current_room, "trackId", "MAP12")}, {"targetMs", 0}});
  });
  row_keys_.set("evo_create_ghost_btn", create);

  add_modal_line(body,
                 en_vi(en, "♦ YOUR SHAREABLE GHOST CHALLENGES (14-Day Viral Links)",
                       "♦ KÈO GHOST CHALLENGE CỦA BẠN (Link chia sẻ Zalo / Facebook / Discord)"),
                 16, false);
  // These pointers lead into _evolution_data and are good for this drawing only. The buttons below
  // therefore copy the code and the link they need.
  const std::vector<const Json*> ghosts = list_records(jarr(evo, "myChallenges"));
  if (ghosts.empty())
    row_keys_.set(
        "evo_ghost_hint_lbl",
        add_modal_line(body,
                       en_vi(en,
                             "Tap [CREATE GHOST] above or after any race to generate a shareable "
                             "challenge link!",
                             "Bấm [TẠO KÈO GHOST] ở trên hoặc ngay sau khi đua xong để tạo link "
                             "thách đấu bạn bè!"),
                       14, false));
  int i = 0;
  for (const Json* g : ghosts) {
    const std::string key = "evo_ghost_" + num(i++);
    // The code is kept as the server gave it for sharing and starting; only the shown line is
    // stripped of unsupported glyphs. A stripped code could fail to match on the server.
    const std::string code = jstr(*g, "code");
    // The last pair is wins over tries: 3 beats in 8 attempts reads (3/8).
    const std::string line = "#" + strip_unsupported_glyphs(code) + " • " +
                             text_of(*g, "trackNameVi", "trackNameEn", en) + " • " +
                             fmt_ms(jint(*g, "targetMs", 0)) + " (" + num(jint(*g, "beats", 0)) +
                             "/" + num(jint(*g, "attempts", 0)) + ")";
    auto* row = body.add<ui::HBoxContainer>({.separation = 8, .h_flags = ui::SIZE_EXPAND_FILL});
    row_keys_.set(key + "_lbl", row->add<ui::Label>({.text = line,
                                                     .size = 14,
                                                     .clip_text = true,
                                                     .h_flags = ui::SIZE_EXPAND_FILL,
                                                     .v_flags = ui::SIZE_SHRINK_CENTER}));
    ui::Button* share =
        row->add_child(m_.kit._make_btn(en_vi(en, "♦ SHARE", "♦ CHIA SẺ"), DARK_BLUE, 96, 34, 13));
    share->pressed.connect([this, url = jstr(*g, "shareUrl"), code] {
      m_.progression._share_url_native(url, "Zorvik Ghost #" + code);
    });
    row_keys_.set(key + "_share", share);
    ui::Button* race =
        row->add_child(m_.kit._make_btn(en_vi(en, "► RACE", "► ĐUA"), ORANGE, 86, 34, 13));
    // Sends the same action as a code brought by the page, but at once, since the player chose it
    // here.
    race->pressed.connect([this, code] {
      m_.modal.close();
      send_action("start_challenge", {{"code", code}});
    });
    row_keys_.set(key + "_race", race);
  }
}

void Evolution::draw_clan_tab(ui::VBoxContainer& body, bool en) {
  const Json& evo = _evolution_data;
  const Json& clan = jobj(evo, "clanWeekly");
  // Here an id of 0 or a missing one means no clan, and the hint to join is shown instead of
  // progress. The rivalry board below is drawn in both cases.
  if (jint(clan, "clanId", 0) > 0) {
    const std::string key = strip_unsupported_glyphs(jstr(clan, "weeklyKey"));
    const std::string pts = num(jint(clan, "points", 0)), races = num(jint(clan, "races", 0)),
                      wins = num(jint(clan, "wins", 0));
    ui::Label* l = add_modal_line(body,
                                  en ? "♦ Clan Weekly Progress (" + key + "): " + pts + " pts • " +
                                           races + " races • " + wins + " wins"
                                     : "♦ Thành Tích Đội Đua Tuần (" + key + "): " + pts +
                                           " điểm • " + races + " ván • " + wins + " thắng",
                                  15, false);
    l->set_font_color(palette::TITLE_GOLD);
    row_keys_.set("evo_clan_lbl", l);
    int i = 0;
    for (const Json* m : list_records(jarr(clan, "milestones")))
      add_milestone_row(body, *m, en, false, "claim_clan", "evo_clan_" + num(i++));
  } else {
    row_keys_.set(
        "evo_clan_lbl",
        add_modal_line(body,
                       en_vi(en,
                             "Join or create a Clan in the Bottom Dock [CLAN] to unlock Weekly "
                             "Clan Milestones & Rivalry!",
                             "Hãy gia nhập hoặc lập Đội Đua ở nút [CLAN] dưới cùng để cùng đồng "
                             "đội cày Điểm Tuần nhận thưởng!"),
                       14, false));
  }
  add_modal_line(body, en_vi(en, "♦ TOP CLAN WEEKLY RIVALRY", "♦ BẢNG XẾP HẠNG ĐỘI ĐUA TUẦN"), 16,
                 false);
  int n = 0;
  for (const Json* row : list_records(jarr(evo, "clanLeaderboard"))) {
    // The rank is the position in the received list, so the server's order is what the player
    // sees. Ranks start at 1 and keys at 0: the row "#1" is evo_clan_board_0.
    ++n;
    // Badge and name are joined before the stripping, so an unsupported badge disappears without
    // touching the name. A row without a badge gets the diamond.
    const std::string who =
        strip_unsupported_glyphs(jstr(*row, "badge", "♦") + " " + jstr(*row, "name"));
    const std::string pts = num(jint(*row, "points", 0)), races = num(jint(*row, "races", 0));
    row_keys_.set(
        "evo_clan_board_" + num(n - 1),
        add_modal_line(body,
                       "#" + num(n) + " " + who + " — " + pts +
                           (en ? " pts (" + races + " races)" : " điểm (" + races + " ván)"),
                       14, false));
  }
}

void Evolution::draw_ref_tab(ui::VBoxContainer& body, bool en) {
  const Json& ref = jobj(_evolution_data, "referral");
  // Without an inviteUrl the site's own address is shown and shared, so the button still has a
  // link to give. The unstripped text is what gets shared; the stripped copy is for the label
  // only.
  const std::string url = jstr(ref, "inviteUrl", ZV_WEB_ORIGIN);
  const std::string count = num(jint(ref, "qualifiedCount", 0));
  ui::VBoxContainer* card = add_card(body, {0.30f, 0.90f, 0.45f, 0.9f});
  const std::string shown = strip_unsupported_glyphs(url);
  row_keys_.set(
      "evo_ref_lbl",
      add_modal_line(*card,
                     en ? "♦ Invite Friends & Earn Milestones (Qualified = Tutorial + 2 real "
                          "races)\nQualified Friends: " +
                              count + " • Link: " + shown
                        : "♦ Mời Bạn Bè Đua Chung (Hợp lệ = Bạn hoàn thành Tân Thủ + 2 ván "
                          "thật)\nBạn đủ điều kiện: " +
                              count + " • Link: " + shown,
                     14, false));
  ui::Button* share = shrink(card->add_child(
      m_.kit._make_btn(en_vi(en, "♦ SHARE LINK", "♦ CHIA SẺ LINK"), palette::ACCEPT, 150, 36, 13)));
  share->pressed.connect(
      [this, url] { m_.progression._share_url_native(url, "Join me on Zorvik 3D Racing!"); });
  row_keys_.set("evo_ref_share_btn", share);
  int i = 0;
  for (const Json* m : list_records(jarr(ref, "milestones")))
    add_milestone_row(body, *m, en, false, "claim_referral", "evo_ref_" + num(i++));
}

}  // namespace zv
