// The social dialog: the tab strip and its three tabs (friends with the pending requests and the
// party bar, players online with the search, the couple card), drawn whole from the last list.
#include <algorithm>

#include "core/host_bridge.h"
#include "core/main.h"
#include "core/modal_parts.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "engine/ui/line_edit.h"
#include "lobby/chat_rules.h"
#include "lobby/duels.h"
#include "lobby/social.h"
#include "lobby/social_modals.h"
#include "lobby/social_rows.h"
#include "lobby/social_rules.h"

namespace zv {

// Draws the social dialog whole from the last cached list and sends the ops its rows and buttons
// ask for. Opening it or changing the tab draws the cache at once and then requests a list, whose
// arrival redraws the dialog while it is shown. _render_friends_modal builds the frame and the tab
// strip, then hands the body to one of three tab methods. Since a redraw replaces the widgets and
// the cached records, handlers hold copied ids and names, and reach widgets through weak
// references.
void Social::_open_friends_modal(const std::string& tab) {
  // Copied before the drawing starts: tab may be the string held by the pressed tab button's
  // handler, and the drawing replaces that button.
  if (!tab.empty()) _social_tab = tab;
  // The dialog draws what is cached now and again when the fresh list arrives.
  _render_friends_modal();
  m_.net.send_op("C2S_SOCIAL_LIST", {{"query", _social_search_query}});
}

// Stores the query before asking, because the reply's redraw fills the new search field from it
// and picks the list by it. Typing "  An " keeps and sends "An". Nothing is redrawn here, so the
// old rows stay until the list arrives.
void Social::_submit_social_search(const std::string& text) {
  _social_search_query = trim_chat_text(text);
  m_.net.send_op("C2S_SOCIAL_LIST", {{"query", _social_search_query}});
}

void Social::_render_friends_modal() {
  const bool en = m_.text_helpers._is_en();
  // Has to run on each drawing, as a shorter list would not overwrite all the old keys: going from
  // eight friends to three would leave those ending in _3 to _7 naming freed widgets.
  row_keys_.forget();
  m_.modal._clear_modal(en_vi(en, "SOCIAL • FRIENDS • PARTY", "CỘNG ĐỒNG • BẠN BÈ • TỔ ĐỘI"),
                        FRIENDS_MODAL);
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  // Any other kept text is drawn as "friends". The strip and the choice of content below both use
  // this result, not _social_tab, so the highlighted tab and the rows cannot disagree.
  const char* tab = _social_tab == "online"   ? "online"
                    : _social_tab == "couple" ? "couple"
                                              : "friends";
  auto* strip = body->add<ui::HBoxContainer>({.separation = 6});
  struct TabEntry {
    const char* id;
    const char* en;
    const char* vi;
  };
  const TabEntry tabs[] = {{"friends", "♦ FRIENDS", "♦ BẠN BÈ"},
                           {"online", "♦ ONLINE & SEARCH", "♦ ONLINE & TÌM BẠN"},
                           {"couple", "♦ COUPLE", "♦ CẶP ĐÔI"}};
  std::vector<ui::Button*> tab_btns;
  for (const TabEntry& t : tabs) {
    // The string_view compares characters; comparing the two const char* directly would compare
    // addresses.
    const bool shown = std::string_view(tab) == t.id;
    auto* b = strip->add_child(m_.kit._make_btn(
        en_vi(en, t.en, t.vi), shown ? SOCIAL_ORANGE : SOCIAL_DARK_BLUE, 96, 38, 14));
    b->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    // The id becomes a std::string owned by the handler, since _open_friends_modal takes a string
    // and the table of tabs is local to this drawing.
    b->pressed.connect([this, id = std::string(t.id)] { _open_friends_modal(id); });
    key(std::string("social_tab_") + t.id, b);
    tab_btns.push_back(b);
  }
  // Equal widths: each tab's least width is the widest label's, the rest shared equally.
  float widest = 0;
  // Needs a loop of its own, because the last label may be the widest. Least widths of 96, 150 and
  // 110 make all three tabs 150, and the expand flag then shares what is left.
  for (ui::Button* b : tab_btns) widest = std::max(widest, b->combined_minimum_size().x);
  for (ui::Button* b : tab_btns) b->set_custom_minimum_size({widest, 38});
  if (std::string_view(tab) == "online") return render_online_tab(*body, en);
  if (std::string_view(tab) == "couple") return render_couple_tab(*body, en);
  render_friends_tab(*body, en);
}

void Social::render_friends_tab(ui::VBoxContainer& body, bool en) {
  const Json& profile = m_.net.profile;
  // A reference into the cached list or the profile behind it, good for this drawing only; a
  // button that needs a value from it must copy that value.
  const Json& pending =
      social_list_array(_social_data_cache, "pendingRequests", profile, "pendingFriendRequests");
  if (!pending.empty()) {
    // The header gives the full number of requests, also when the cap below draws fewer rows.
    const std::string n = std::to_string(pending.size());
    key("social_pending_hdr",
        body.add<ui::Label>({.text = en ? "♦ PENDING INVITES (" + n + ")"
                                        : "♦ LỜI MỜI KẾT BẠN CHỜ DUYỆT (" + n + ")",
                             .size = 15,
                             .color = palette::TITLE_GOLD}));
    const RowCap cap = cap_rows(pending.size());
    for (size_t i = 0; i < cap.shown; ++i) {
      const Json& req = pending[i];
      const std::string idx = std::to_string(i);
      const int64_t from = jint(req, "fromUid", 0);
      SocialRow r =
          add_social_row(m_, body, palette::GOLD_EDGE,
                         kart_icon_path(m_, jint(req, "kartId", 10020)), palette::GOLD_EDGE);
      key("social_pending_lbl_" + idx,
          add_row_text(*r.text_col,
                       strip_unsupported_glyphs(jstr(req, "fromName", "Racer")) + " • Lv." +
                           std::to_string(jint(req, "level", 1)),
                       WHITE, 15));
      // The answer goes out before the list request, so that the list asked for can already
      // reflect it. The row itself stays until that list redraws the dialog.
      auto answer = [this, from](bool accept) {
        m_.net.send_op("C2S_FRIEND_RESPOND", {{"fromUid", from}, {"accept", accept}});
        m_.net.send_op("C2S_SOCIAL_LIST", {{"query", _social_search_query}});
      };
      key("social_pending_ok_" + idx, add_row_button(m_, *r.row, en_vi(en, "► OK", "► ĐỒNG Ý"),
                                                     palette::ACCEPT, [answer] { answer(true); }));
      key("social_pending_x_" + idx,
          add_row_button(
              m_, *r.row, "X", {0.62f, 0.16f, 0.16f, 1}, [answer] { answer(false); }, 40));
    }
    add_rows_left_out(body, cap.rest, en);
  }
  // The party bar: information only.
  auto* party = body.add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style({0.10f, 0.20f, 0.12f, 0.9f}, SOCIAL_ONLINE, 12, 10, 6)});
  auto* prow = party->add<ui::HBoxContainer>({.separation = 8});
  add_icon(m_, *prow, "assets/ui/pro_icons/ic_gift_rookie.png", 28);
  key("social_party_lbl", prow->add<ui::Label>({.text = en_vi(en, "Party Bonus: +15% Gold & EXP",
                                                              "Tổ Đội Cùng Phòng: +15% Vàng & EXP"),
                                                .size = 14,
                                                .color = SOCIAL_ONLINE,
                                                .v_align = ui::VAlign::center}));

  const Json& friends = social_list_array(_social_data_cache, "friends", profile, "friends");
  // Checked after the requests and the party bar, so a player without friends still sees both,
  // followed by a button that leads to the online tab.
  if (friends.empty()) {
    auto* col = body.add<ui::VBoxContainer>({.separation = 8, .h_flags = ui::SIZE_EXPAND_FILL});
    add_icon(m_, *col, "assets/ui/pro_icons/ic_dock_clan.png", 72);
    auto* row = add_modal_button_row(*col);
    auto* find = row->add_child(m_.kit._make_btn(
        en_vi(en, "► FIND FRIENDS", "► TÌM & KẾT BẠN NGAY"), palette::OFFER, 200, 42, 15));
    find->pressed.connect([this] { _open_friends_modal("online"); });
    key("btn_social_find", find);
    return;
  }
  // "RING" only without any couple record; a record, even one without a partner, has none.
  const bool no_couple = !social_couple(_social_data_cache, profile).is_object();
  // Read once per drawing: entering or leaving a room changes the invite buttons only when the
  // dialog is drawn again.
  const bool in_room = m_.screens.ui_state == UiState::room;
  const RowCap cap = cap_rows(friends.size());
  for (size_t i = 0; i < cap.shown; ++i) {
    const Json& f = friends[i];
    const std::string idx = std::to_string(i);
    const int64_t uid = jint(f, "uid", 0);
    const std::string name = strip_unsupported_glyphs(jstr(f, "nickname", "Racer"));
    // A record without the online field counts as online, for its tint and its "ON" text.
    const bool online = jbool(f, "online", true);
    const Color tint = online ? SOCIAL_ONLINE : SOCIAL_OFFLINE;
    SocialRow r =
        add_social_row(m_, body, tint, kart_icon_path(m_, jint(f, "kartId", 10020)), tint);
    key("social_friend_name_" + idx, add_row_text(*r.text_col, name, WHITE, 15));
    key("social_friend_state_" + idx, add_row_text(*r.text_col, online ? "ON" : "OFF", tint, 12));
    const bool gifted = jbool(f, "giftedToday", false);
    // Made without a handler first, because the handler connected below refers to the button
    // itself, which does not exist until this call returns.
    ui::Button* gift = add_row_button(m_, *r.row, gifted ? "OK" : "+500G", palette::OFFER, {}, 64);
    gift->set_disabled(gifted);
    // The button is disabled and marked right after sending, without waiting for the server, so a
    // second press cannot send the gift again. The mark lives in this widget alone: the next
    // drawing goes by giftedToday once more.
    gift->pressed.connect([this, uid, w = ui::WeakRef<ui::Button>(gift)] {
      m_.net.send_op("C2S_FRIEND_GIFT", {{"targetUid", uid}});
      if (ui::Button* b = w.get()) {
        b->set_disabled(true);
        b->set_text("OK");
      }
    });
    key("social_friend_gift_" + idx, gift);
    key("social_friend_dm_" + idx,
        add_row_button(m_, *r.row, en_vi(en, "DM", "NHẮN"), palette::ACTION,
                       [this, uid, name] { _open_dm_modal(uid, name); }));
    // The invite and ring buttons are drawn under conditions, so their keys may be absent for a
    // row that does exist.
    if (in_room)
      key("social_friend_inv_" + idx,
          add_row_button(m_, *r.row, en_vi(en, "INV", "MỜI"), palette::ACCEPT, [this, uid] {
            m_.net.send_op("C2S_ROOM_INVITE_FRIEND", {{"targetUid", uid}});
          }));
    if (no_couple)
      key("social_friend_ring_" + idx,
          add_row_button(
              m_, *r.row, en_vi(en, "RING", "CẦU HÔN"), {0.85f, 0.30f, 0.62f, 1}, [this, uid] {
                m_.net.send_op("C2S_COUPLE_ACTION", {{"action", "propose"}, {"targetUid", uid}});
              }));
    key("social_friend_duel_" + idx,
        add_row_button(
            m_, *r.row, "1v1", palette::SEND,
            [this, uid, name] { m_.duels._open_player_quick_challenge_modal(uid, name); }, 52));
    // Closes the whole dialog instead of taking out the one row. The cached list is not edited, so
    // the friend leaves it only when a newer list replaces it.
    key("social_friend_remove_" + idx,
        add_row_button(
            m_, *r.row, "X", {0.62f, 0.16f, 0.16f, 1},
            [this, uid] {
              m_.net.send_op("C2S_FRIEND_REMOVE", {{"targetUid", uid}});
              m_.modal.close();
            },
            40));
  }
  add_rows_left_out(body, cap.rest, en);
}

// Draws the search line before looking at the list, so that a search without results can still be
// changed.
void Social::render_online_tab(ui::VBoxContainer& body, bool en) {
  auto* search = body.add<ui::HBoxContainer>({.separation = 6});
  auto* field = search->add<ui::LineEdit>();
  // Each drawing makes a new field, so the last submitted query is put back into it; otherwise an
  // arriving list would blank the search it answers.
  field->set_text(_social_search_query);
  field->set_placeholder(
      en_vi(en, "Tap to type Name or #ID...", "Chạm để gõ Tên hoặc #ID tay đua..."));
  field->set_font_size(14);
  field->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  field->set_custom_minimum_size({120, 38});
  field->text_submitted.connect([this](const std::string& t) { _submit_social_search(t); });
  m_.device._bind_mobile_input(
      field, [this](const std::string& t) { _submit_social_search(t); },
      en_vi(en, "SEARCH", "TÌM"));
  key("social_search_inp", field);
  auto* go = search->add_child(m_.kit._make_btn(en_vi(en, "SEARCH", "TÌM KIẾM"), palette::ACTION));
  // Takes the field's text at the press and goes through the same method as the field's own
  // submit, so trimming and storing happen in one place.
  go->pressed.connect([this, w = ui::WeakRef<ui::LineEdit>(field)] {
    if (ui::LineEdit* f = w.get()) _submit_social_search(f->text());
  });
  key("btn_social_search", go);

  // Read first only to learn whether any online players came; that and the query decide which of
  // the cache's arrays is drawn.
  const Json& online = jarr(_social_data_cache, "onlinePlayers");
  const Json& list =
      jarr(_social_data_cache, online_tab_list_key(_social_search_query, online.empty()));
  if (list.empty()) {
    key("social_online_empty",
        add_modal_line(body, en_vi(en, "Loading players...", "Đang tải danh sách tay đua...")));
    return;
  }
  const bool in_room = m_.screens.ui_state == UiState::room;
  const RowCap cap = cap_rows(list.size());
  for (size_t i = 0; i < cap.shown; ++i) {
    const Json& p = list[i];
    const std::string idx = std::to_string(i);
    const int64_t uid = jint(p, "uid", 0);
    const std::string name = strip_unsupported_glyphs(jstr(p, "nickname", "Racer"));
    const bool is_online = jbool(p, "online", true);
    const Color tint = is_online ? SOCIAL_ONLINE : SOCIAL_OFFLINE;
    SocialRow r =
        add_social_row(m_, body, tint, kart_icon_path(m_, jint(p, "kartId", 10020)), tint);
    key("social_player_name_" + idx, add_row_text(*r.text_col, name, WHITE, 15));
    // Built piece by piece because the rank may be missing: uid 1024 with rank "Gold" gives "#1024
    // • Gold • ON", without a rank "#1024 • ON".
    std::string sub = "#" + std::to_string(uid);
    const std::string rank = strip_unsupported_glyphs(jstr(p, en ? "rankNameEn" : "rankNameVi"));
    if (!rank.empty()) sub += " • " + rank;
    sub += is_online ? " • ON" : " • OFF";
    key("social_player_sub_" + idx, add_row_text(*r.text_col, sub, tint, 12));
    // Only asks the server for the profile; no card is opened here from the row's shorter record.
    key("social_player_info_" + idx,
        add_row_button(m_, *r.row, en_vi(en, "INFO", "SOI"), palette::BUTTON, [this, uid] {
          m_.net.send_op("C2S_PLAYER_PROFILE", {{"targetUid", uid}});
        }));
    // Stricter than the friends tab, where being in a room is enough: here the player must be
    // online too.
    if (in_room && is_online)
      key("social_player_inv_" + idx,
          add_row_button(m_, *r.row, en_vi(en, "INV", "MỜI"), palette::ACCEPT, [this, uid] {
            m_.net.send_op("C2S_ROOM_INVITE_FRIEND", {{"targetUid", uid}});
          }));
    // A missing isFriend reads as false and offers the button. As with the gift, the handler is
    // connected afterwards so that it can refer to its own button, which it disables once the
    // request is sent.
    if (!jbool(p, "isFriend", false)) {
      ui::Button* add = add_row_button(m_, *r.row, en_vi(en, "+ ADD", "+ BẠN"), palette::OFFER, {});
      add->pressed.connect([this, uid, name, w = ui::WeakRef<ui::Button>(add)] {
        m_.net.send_op("C2S_FRIEND_ADD", {{"targetUid", uid}, {"targetName", name}});
        if (ui::Button* b = w.get()) b->set_disabled(true);
      });
      key("social_player_add_" + idx, add);
    }
    key("social_player_dm_" + idx,
        add_row_button(m_, *r.row, en_vi(en, "DM", "NHẮN"), palette::ACTION,
                       [this, uid, name] { _open_dm_modal(uid, name); }));
  }
  add_rows_left_out(body, cap.rest, en);
}

void Social::render_couple_tab(ui::VBoxContainer& body, bool en) {
  // May be something other than an object when there is no couple. The state is worked out first,
  // and the readings below fall back to "Racer", 1 and 100, which the text for no couple does not
  // use.
  const Json& couple = social_couple(_social_data_cache, m_.net.profile);
  const CoupleState state = couple_state(couple);
  auto* card = body.add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style({0.18f, 0.06f, 0.16f, 0.92f}, {1.0f, 0.55f, 0.85f, 1}, 16,
                                         16, 12)});
  auto* col = card->add<ui::VBoxContainer>({.separation = 8});
  add_icon(m_, *col, "assets/ui/pro_icons/ic_vip_crown.png", 56);
  const std::string partner = jstr(couple, "partnerName", "Racer");  // shown as received
  const int64_t ring = jint(couple, "ringLevel", 1), intimacy = jint(couple, "intimacy", 100);
  std::string text;
  // Has no default case: a new CoupleState would leave the text empty until it is given a case
  // here. Married to "Linh" at ring level 2 with intimacy 340 reads "Linh  •  Lv.2  •  ♦ 340".
  switch (state) {
    case CoupleState::married:
      text = partner + "  •  Lv." + std::to_string(ring) + "  •  ♦ " + std::to_string(intimacy);
      break;
    case CoupleState::waiting_for_partner:
      text = partner + en_vi(en, " • Pending...", " • Đang chờ đồng ý...");
      break;
    case CoupleState::proposed_to_me:
      text = partner + en_vi(en, " • Proposed!", " • Cầu hôn bạn!");
      break;
    case CoupleState::none:
      text = en_vi(en, "No Couple • 50 CP Ring", "Chưa kết đôi • Nhẫn 50 Xu");
      break;
  }
  key("social_couple_lbl", add_modal_line(*col, text, 16));
  if (state == CoupleState::married) {
    // Drawn for a married couple only, so social_couple_bar is missing in the other states. The
    // range is set before the value, so that the value is placed against the maximum worked out
    // for this couple.
    const IntimacyBar bar = intimacy_bar(ring, intimacy);
    auto* pb = col->add<ui::ProgressBar>();
    pb->show_percentage = false;
    pb->set_step(0);
    pb->set_range(0, static_cast<double>(bar.max));
    pb->set_value(static_cast<double>(bar.value));
    pb->set_custom_minimum_size({0, 16});
    key("social_couple_bar", pb);
  }
  ui::HBoxContainer* buttons = add_modal_button_row(*col);
  // Names just the action, without a target, unlike the proposal sent from a friend's row. It
  // neither redraws nor asks for a list, so the card keeps its old state until a new list arrives.
  // The handlers copy it and pass literals, which stay valid.
  auto send = [this](const char* action) {
    m_.net.send_op("C2S_COUPLE_ACTION", {{"action", action}});
  };
  // Returns early so that the closing "X" below is not offered where there is nothing to end.
  if (state == CoupleState::none) {
    key("btn_couple_find", add_row_button(
                               m_, *buttons, en_vi(en, "► FIND", "► TÌM BẠN"), palette::OFFER,
                               [this] { _open_friends_modal("online"); }, 120));
    return;
  }
  if (state == CoupleState::married)
    key("btn_couple_gift", add_row_button(
                               m_, *buttons, en_vi(en, "♦ GIFT (3K)", "♦ HOA (3K)"),
                               {0.85f, 0.30f, 0.62f, 1}, [send] { send("gift"); }, 120));
  if (state == CoupleState::proposed_to_me)
    key("btn_couple_accept", add_row_button(m_, *buttons, en_vi(en, "► OK", "► ĐỒNG Ý"),
                                            palette::ACCEPT, [send] { send("accept"); }));
  // Reached in the three remaining states, and the same "divorce" action is sent in each: by a
  // married player, by one still waiting for an answer, for whom it is the only button, and by one
  // who was proposed to, where it stands beside the accept button.
  key("btn_couple_divorce",
      add_row_button(
          m_, *buttons, "X", {0.62f, 0.16f, 0.16f, 1}, [send] { send("divorce"); }, 44));
}

}  // namespace zv
