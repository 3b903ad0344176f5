// The chat dock and the news ticker in the running client: sending (trim, scope, macros, no
// echo of its own), the log from server records and tabs, the notice rules, links clicked in the
// log, the dock's open/maximise transitions, the ticker's motion over stepped frames, and what a
// session's end empties.
#include "core/login_screen.h"
#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "engine/platform/keys.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/rich_text.h"
#include "lobby/chat.h"
#include "lobby/chat_log_scroll.h"
#include "lobby/chat_rules.h"
#include "lobby/duel_modals.h"
#include "lobby/lobby_fixture.h"
#include "lobby/lobby_screen.h"
#include "lobby/rooms.h"
#include "store/garage.h"

namespace zv::lobbytest {
namespace {

std::string log_text(LobbyRig& r) { return r.m.chat.chat_log->parsed_text(); }

void press_enter(LobbyRig& r) {
  r.rig.key(platform::keys::KEY_ENTER);
  r.rig.step(0.016);
}

TEST(ChatDock, SendTrimsScopesEmptiesAndNeverEchoes) {
  LobbyRig r("en");
  r.enter_lobby();
  const std::string before = log_text(r);
  ASSERT_TRUE(r.click("btn_chat_toggle"));  // open the history so the field is reachable anyway
  ASSERT_TRUE(r.rig.type("chat_input", "   "));
  press_enter(r);
  EXPECT_TRUE(r.sent().empty());
  EXPECT_EQ(r.w<ui::LineEdit>("chat_input")->text(), "   ");  // the field keeps it

  r.w<ui::LineEdit>("chat_input")->set_text("");
  ASSERT_TRUE(r.rig.type("chat_input", "  hello all  "));
  press_enter(r);
  ASSERT_EQ(r.sent().size(), 1u);
  EXPECT_EQ(r.sent()[0].op, "C2S_CHAT_SEND");
  EXPECT_EQ(r.sent()[0].d, Json({{"text", "hello all"}, {"scope", "world"}}));
  EXPECT_EQ(r.w<ui::LineEdit>("chat_input")->text(), "");
  EXPECT_EQ(log_text(r), before);  // only the server's copy shows

  r.m.screens._set_ui_state(UiState::room);
  r.mark();
  ASSERT_TRUE(r.rig.type("chat_input", "gg"));
  ASSERT_TRUE(r.click("btn_chat_send"));
  ASSERT_EQ(r.sent().size(), 1u);
  EXPECT_EQ(r.sent()[0].d, Json({{"text", "gg"}, {"scope", "room"}}));
}

TEST(ChatDock, MacrosSendTheirMessageAndEmptyTheField) {
  LobbyRig r("vi");
  r.enter_lobby();
  ASSERT_TRUE(r.click("btn_chat_toggle"));
  ASSERT_TRUE(r.click("btn_chat_expand"));
  ASSERT_TRUE(r.w("chat_qbar")->is_visible_in_tree());
  EXPECT_EQ(r.button("chat_macro_1"), "♦ Solo 1v1!");
  r.w<ui::LineEdit>("chat_input")->set_text("draft");
  ASSERT_TRUE(r.click("chat_macro_0"));
  ASSERT_EQ(r.sent().size(), 1u);
  EXPECT_EQ(r.sent()[0].d,
            Json({{"text", "Ai đua Tốc Độ không vào phòng nào!"}, {"scope", "world"}}));
  EXPECT_EQ(r.w<ui::LineEdit>("chat_input")->text(), "");
}

TEST(ChatDock, LogFromRecordsTabsAndTheWelcomeLine) {
  LobbyRig r("en");
  r.enter_lobby();
  EXPECT_EQ(log_text(r), "[SERVER] [System] Welcome to Zorvik • 15 3D Day & Night Tracks!");
  r.feed("S2C_CHAT_MSG", {{"scope", "world"}, {"sender", "Kim"}, {"uid", 3}, {"text", "yo"}});
  r.feed("S2C_CHAT_MSG", {{"scope", "achievement"}, {"text", "Lan won a kart"}});
  EXPECT_EQ(log_text(r), "[TG] Kim: yo\n[LOA SV] Lan won a kart");
  ASSERT_TRUE(r.click("btn_chat_toggle"));
  ASSERT_TRUE(r.click("chat_tab_recruit"));
  EXPECT_EQ(r.m.chat.chat_filter(), "recruit");
  EXPECT_EQ(log_text(r), "");  // no recruitment yet: empty, no welcome
  ASSERT_TRUE(r.click("chat_tab_achievement"));
  EXPECT_EQ(log_text(r), "[LOA SV] Lan won a kart");
  // The active tab is drawn in its colour with the gold border, the others dark blue.
  auto fill = [&](const char* f) {
    auto* b = r.w<ui::Button>(std::string("chat_tab_") + f);
    return std::static_pointer_cast<ui::StyleBoxFlat>(b->style(ui::ButtonState::normal))->bg_color;
  };
  EXPECT_GT(fill("achievement").r, 0.5f);
  EXPECT_LT(fill("world").r, 0.2f);
  EXPECT_LT(fill("all").r, 0.2f);
  // A private-message line lives in the log view only, until the next redraw.
  ASSERT_TRUE(r.click("chat_tab_all"));
  r.feed("S2C_DM_MSG", {{"fromName", "Lan"}, {"toName", "Kim"}, {"text", "[b]psst"}});
  EXPECT_NE(log_text(r).find("[MẬT] Lan -> Kim: [b]psst"), std::string::npos);
  r.feed("S2C_CHAT_MSG", {{"scope", "world"}, {"sender", "Kim"}, {"text", "again"}});
  EXPECT_EQ(log_text(r).find("[MẬT]"), std::string::npos);
}

// Each new record changes the log by its own line (the oldest one going once the buffer is full)
// instead of setting it whole: under every tab, past the cap and after a long history, the log
// reads exactly as a redraw of the buffer would draw it.
TEST(ChatDock, NewLinesChangeTheLogAsARedrawWould) {
  for (const char* tab : {"all", "world", "achievement"}) {
    SCOPED_TRACE(tab);
    LobbyRig r("en");
    r.enter_lobby();
    ASSERT_TRUE(r.click("btn_chat_toggle"));
    ASSERT_TRUE(r.click(std::string("chat_tab_") + tab));
    auto check = [&] {
      const std::string incremental = log_text(r);
      const int lines = r.m.chat.chat_log->line_count();
      r.m.chat._render_world_chat_log();
      EXPECT_EQ(incremental, log_text(r));
      EXPECT_EQ(lines, r.m.chat.chat_log->line_count());
    };
    for (int i = 0; i < 60; ++i) {
      const char* scope = i % 3 == 0 ? "achievement" : i % 3 == 1 ? "world" : "room";
      r.feed("S2C_CHAT_MSG", {{"scope", scope},
                              {"sender", "K" + std::to_string(i)},
                              {"uid", i + 1},
                              {"text", "line " + std::to_string(i)}});
      if (i == 0 || i == 41 || i == 42 || i == 59) check();
    }
    Json history = Json::array();
    for (int i = 0; i < 120; ++i)
      history.push_back({{"scope", i % 2 ? "world" : "achievement"}, {"text", std::to_string(i)}});
    r.feed("S2C_WORLD_HISTORY", {{"messages", history}});
    r.feed("S2C_CHAT_MSG", {{"scope", "world"}, {"sender", "Z"}, {"text", "after history"}});
    check();
  }
}

TEST(ChatDock, TheLogRestsOnTheNewestLine) {
  LobbyRig r("en");
  r.enter_lobby();
  ASSERT_TRUE(r.click("btn_chat_toggle"));
  for (int i = 0; i < 30; ++i)
    r.feed("S2C_CHAT_MSG",
           {{"scope", "world"}, {"sender", "K"}, {"text", "line " + std::to_string(i)}});
  r.rig.step(0.05);
  ChatLogScroll& scroll = *r.w<ChatLogScroll>("chat_log_scroll");
  ASSERT_GT(scroll.max_scroll().y, 100.0f);
  EXPECT_FLOAT_EQ(scroll.scroll_v(), scroll.max_scroll().y);
  scroll.set_scroll_v(0);  // the player reads back; the next line brings the view down again
  r.feed("S2C_CHAT_MSG", {{"scope", "world"}, {"sender", "K"}, {"text", "newest"}});
  r.rig.step(0.05);
  EXPECT_FLOAT_EQ(scroll.scroll_v(), scroll.max_scroll().y);
}

TEST(ChatDock, NoticeRules) {
  LobbyRig r("en");
  r.enter_lobby();
  struct Row {
    const char* name;
    Json d;
    const char* toast;
    bool sound, log_line;
    const char* ticker;
  };
  const Row rows[] = {
      {"broadcast",
       {{"text", "Double gold tonight"}, {"broadcast", true}},
       "♦ Double gold tonight",
       true,
       false,
       "Double gold tonight"},
      {"megaphone prefix counts as broadcast",
       {{"text", "[Loa Toàn Máy Chủ] Kim got S-kart"}, {"broadcast", false}},
       "♦ [Loa Toàn Máy Chủ] Kim got S-kart",
       true,
       false,
       "[Loa Toàn Máy Chủ] Kim got S-kart"},
      {"plain notice",
       {{"text", "Server restarts soon"}},
       "Server restarts soon",
       false,
       true,
       "Server restarts soon"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const size_t lines = r.m.chat.world_chat_buffer().size();
    r.later();
    r.mark();
    r.feed("S2C_SYSTEM_NOTICE", row.d);
    ASSERT_FALSE(r.toasts().empty());
    EXPECT_EQ(r.toasts().back(), row.toast);
    const auto s = r.sounds();
    EXPECT_EQ(std::count(s.begin(), s.end(), "sfx_item_get.ogg") > 0, row.sound);
    EXPECT_EQ(r.m.chat.world_chat_buffer().size(), lines + (row.log_line ? 1 : 0));
    EXPECT_EQ(r.m.chat.marquee_queue().front(), row.ticker);
    EXPECT_EQ(r.label("world_marquee_lbl"), row.ticker);
  }
  EXPECT_NE(log_text(r).find("[SERVER] Server restarts soon"), std::string::npos);
  EXPECT_EQ(log_text(r).find("Double gold"), std::string::npos);
}

// A broadcast's toast stands under the ticker, between the rail with the logo and the right
// column, in the lobby and in the room, on a wide and a compact window; its text fits its band.
TEST(ChatDock, BroadcastToastClearsTheTickerAndItsNeighbours) {
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{900, 480}}) {
    SCOPED_TRACE(w);
    LobbyRig r("vi", w, h);
    r.enter_lobby();
    auto check = [&](std::initializer_list<const char*> keys) {
      r.feed("S2C_SYSTEM_NOTICE",
             {{"text", "[Loa Toàn Máy Chủ] Cuối tuần nhân đôi Vàng!"}, {"broadcast", true}});
      r.rig.step(0.05);
      ui::Label* toast = r.m.kit.toast_lbl.get();
      ASSERT_TRUE(toast);
      const ui::Rect2 t = toast->global_rect();
      float text_w = 0;
      for (const auto& line : toast->lines()) text_w = std::max(text_w, line.width);
      EXPECT_LE(text_w, t.size.x);
      for (const char* key : keys) {
        ui::Control* c = r.w(key);
        ASSERT_TRUE(c) << key;
        const ui::Rect2 o = c->global_rect().intersection(t);
        EXPECT_EQ(o.size.x * o.size.y, 0.0f) << key;
      }
    };
    r.m.set_widget("world_marquee_panel", r.m.chat.world_marquee_panel.get());
    r.m.set_widget("right_stack_box", r.m.lobby_screen.right_stack_box.get());
    r.m.set_widget("left_events_box", r.m.lobby_screen.left_events_box.get());
    check({"world_marquee_panel", "right_stack_box", "left_events_box", "lobby_logo"});
    r.feed("S2C_ROOM_STATE", {{"room", {{"id", 7}, {"hostUid", 4242}, {"seats", Json::array()}}}});
    ASSERT_EQ(r.m.screens.ui_state, UiState::room);
    r.m.set_widget("room_panel", r.m.rooms.room_panel.get());
    check({"world_marquee_panel", "room_panel"});
  }
}

TEST(ChatDock, LinksInTheLog) {
  LobbyRig r("en");
  r.enter_lobby();
  r.feed("S2C_CHAT_MSG", {{"scope", "recruit"},
                          {"sender", "Kim:the:Great"},
                          {"uid", 12},
                          {"roomId", 77.0},
                          {"text", "come"}});
  r.feed("S2C_CHAT_MSG", {{"scope", "recruit"}, {"sender", "Lan"}, {"text", "no room"}});
  ui::RichText& log = *r.m.chat.chat_log;
  ASSERT_EQ(log.metas().size(), 4u);
  log.meta_clicked.emit(log.metas()[1]);  // "► VÀO PHÒNG" of the first line
  ASSERT_EQ(r.sent().size(), 1u);
  EXPECT_EQ(r.sent()[0].op, "C2S_ROOM_JOIN");
  EXPECT_EQ(r.sent()[0].d, Json({{"roomId", 77}}));
  log.meta_clicked.emit(log.metas()[3]);  // no roomId: nothing
  EXPECT_EQ(r.sent().size(), 1u);
  log.meta_clicked.emit(log.metas()[0]);  // the name keeps its colons
  EXPECT_TRUE(r.m.modal.shows(DUEL_SEND_MODAL));
  EXPECT_EQ(r.m.modal.modal_title_lbl->text(), "SOLO 1v1 • Kim:the:Great");
  r.m._on_packet("S2C_CHAT_MSG", Json::object());  // a record with no keys is drawn by defaults
  r.m.chat._on_chat_meta_clicked("player:5");
  r.m.chat._on_chat_meta_clicked("join:abc");
  EXPECT_EQ(r.sent().size(), 1u);
}

TEST(ChatDock, OpenMaximiseCloseAndTheStatesThatRestore) {
  LobbyRig r("en");
  r.enter_lobby();
  Chat& l = r.m.chat;
  auto popup_shown = [&] { return l.chat_history_popup->visible(); };
  EXPECT_FALSE(l.chat_expanded());
  EXPECT_FALSE(popup_shown());
  EXPECT_EQ(r.button("btn_chat_toggle"), "Chat ▲");
  ASSERT_TRUE(r.click("btn_chat_toggle"));
  EXPECT_TRUE(popup_shown());
  EXPECT_EQ(r.button("btn_chat_toggle"), "Chat ▼");
  const float normal_w = r.m.screens.last_layout.chat_w;
  ASSERT_TRUE(r.click("btn_chat_expand"));
  EXPECT_TRUE(l.chat_maximized());
  EXPECT_EQ(r.button("btn_chat_expand"), "▼ MIN");
  EXPECT_TRUE(r.w("chat_qbar")->visible());
  EXPECT_GT(r.m.screens.last_layout.chat_w, normal_w);
  EXPECT_EQ(r.m.screens.last_layout.chat_font_size, 15);
  ASSERT_TRUE(r.click("btn_chat_toggle"));  // closing un-maximises
  EXPECT_FALSE(popup_shown());
  EXPECT_FALSE(l.chat_maximized());
  EXPECT_EQ(r.button("btn_chat_expand"), "▲ MAX");
  ASSERT_TRUE(r.click("btn_chat_toggle"));
  EXPECT_EQ(r.m.screens.last_layout.chat_w, normal_w);

  // Entering the lobby closes the history but keeps the maximised flag.
  ASSERT_TRUE(r.click("btn_chat_expand"));
  r.m.screens._set_ui_state(UiState::lobby);
  EXPECT_FALSE(popup_shown());
  EXPECT_EQ(r.button("btn_chat_toggle"), "Chat ▲");
  EXPECT_TRUE(l.chat_maximized());
  // A dialog opening while maximised restores it.
  r.m.garage._open_garage_modal();
  EXPECT_FALSE(l.chat_maximized());
  EXPECT_EQ(r.button("btn_chat_expand"), "▲ MAX");
  // Entering the room restores it too.
  r.m.modal.close();
  ASSERT_TRUE(r.click("btn_chat_toggle"));
  ASSERT_TRUE(r.click("btn_chat_expand"));
  r.m.screens._set_ui_state(UiState::room);
  EXPECT_FALSE(l.chat_maximized());
  EXPECT_FALSE(popup_shown());
}

TEST(ChatDock, TickerRunsOverSteppedFrames) {
  LobbyRig r("en");
  r.enter_lobby();
  Chat& l = r.m.chat;
  ui::Control* l_clip = r.w("world_marquee_clip");
  auto* l_lbl = r.w<ui::Label>("world_marquee_lbl");
  ASSERT_TRUE(l_clip && l_lbl);
  r.rig.step(0.1);
  const float clip_w = l_clip->size().x;
  ASSERT_GT(clip_w, 100.0f);
  // The welcome text runs from the left edge and is in no queue.
  EXPECT_LT(l.marquee_scroll_x(), 0.0f);
  EXPECT_TRUE(l.marquee_queue().empty());
  const std::string welcome = l_lbl->text();

  r.feed("S2C_SYSTEM_NOTICE", {{"text", "first"}, {"broadcast", true}});
  r.feed("S2C_SYSTEM_NOTICE", {{"text", "second"}, {"broadcast", true}});
  EXPECT_EQ(l_lbl->text(), "second");
  const float start = l.marquee_scroll_x();
  EXPECT_FLOAT_EQ(start, std::max(260.0f, clip_w + 24.0f));
  r.rig.step(1.0);
  EXPECT_NEAR(l.marquee_scroll_x(), start - 82.0f, 2.0f);
  EXPECT_NEAR(l_lbl->position().x, l.marquee_scroll_x(), 0.01f);
  EXPECT_FLOAT_EQ(l_lbl->position().y, 2.0f);
  // Past its end the next queued text enters from the right.
  const float lbl_w = std::max(260.0f, l_lbl->combined_minimum_size().x);
  const float restart = std::max(240.0f, clip_w) + 28.0f;
  while (l_lbl->text() == "second") {
    ASSERT_GT(l.marquee_scroll_x(), -(lbl_w + 36.0f) - 2.0f);
    r.rig.step(1.0 / 60);
  }
  EXPECT_EQ(l_lbl->text(), "first");
  EXPECT_EQ(l.marquee_idx(), 1);
  EXPECT_FLOAT_EQ(l.marquee_scroll_x(), restart);

  // With an empty queue the welcome text enters again from the right.
  LobbyRig q("en");
  q.enter_lobby();
  Chat& ql = q.m.chat;
  auto* ql_lbl = q.w<ui::Label>("world_marquee_lbl");
  ASSERT_TRUE(ql_lbl);
  const float w0 = std::max(260.0f, ql_lbl->combined_minimum_size().x);
  q.rig.step((w0 + 36.0f - ql.marquee_scroll_x()) / 82.0f + 0.1);
  EXPECT_EQ(ql_lbl->text(), welcome);
  EXPECT_GT(ql.marquee_scroll_x(), 200.0f);
  // Hidden (racing), it stands still.
  q.m.screens._set_ui_state(UiState::racing);
  const float held = ql.marquee_scroll_x();
  q.rig.step(0.5);
  EXPECT_EQ(ql.marquee_scroll_x(), held);
}

TEST(ChatDock, HistoryRefillsBufferAndTickerWhole) {
  LobbyRig r("en");
  r.enter_lobby();
  Json history = Json::array();
  for (int i = 0; i < 60; ++i)
    history.push_back({{"scope", i == 10 ? "server" : "world"}, {"text", "h" + std::to_string(i)}});
  history.push_back("not a record");
  r.feed("S2C_WORLD_HISTORY", {{"messages", history}});
  EXPECT_EQ(r.m.chat.world_chat_buffer().size(), 60u);
  EXPECT_EQ(r.m.chat.marquee_queue(), std::vector<std::string>{"h10"});
  EXPECT_EQ(r.label("world_marquee_lbl"), "h10");
  EXPECT_FLOAT_EQ(r.m.chat.marquee_scroll_x(), 320.0f);
  r.feed("S2C_CHAT_MSG", {{"scope", "world"}, {"text", "live"}});
  EXPECT_EQ(r.m.chat.world_chat_buffer().size(), 60u);
  EXPECT_EQ(jstr(r.m.chat.world_chat_buffer().back(), "text"), "live");
}

TEST(ChatDock, SessionEndEmptiesWhatTheAccountHeard) {
  LobbyRig r("en");
  r.enter_lobby();
  r.feed("S2C_CHAT_MSG", {{"scope", "server"}, {"text", "for Kim"}});
  ASSERT_FALSE(r.m.chat.marquee_queue().empty());
  r.m.login._logout_to_switch_account();
  EXPECT_TRUE(r.m.chat.world_chat_buffer().empty());
  EXPECT_TRUE(r.m.chat.marquee_queue().empty());
  EXPECT_EQ(log_text(r), "[SERVER] [System] Welcome to Zorvik • 15 3D Day & Night Tracks!");
  EXPECT_TRUE(r.m.rooms.rooms_cache().empty());
}

TEST(ChatDock, RetranslationRewordsTabsFieldAndSend) {
  LobbyRig r("vi");
  r.enter_lobby();
  // The start-up's re-translation already gave the bare word.
  EXPECT_EQ(r.button("btn_chat_send"), "Gửi");
  EXPECT_EQ(r.button("chat_tab_achievement"), "LOA SV");
  EXPECT_EQ(r.w<ui::LineEdit>("chat_input")->placeholder(), "Nhập tin nhắn trò chuyện...");
  r.rig.i18n->set_lang("en", true);
  EXPECT_EQ(r.button("btn_chat_send"), "Send");
  EXPECT_EQ(r.button("chat_tab_all"), "ALL");
  EXPECT_EQ(r.button("chat_tab_achievement"), "FEED");
  EXPECT_EQ(r.button("chat_tab_recruit"), "RACE");
  EXPECT_EQ(r.w<ui::LineEdit>("chat_input")->placeholder(), "Chat with global racers...");
  EXPECT_EQ(r.button("chat_macro_0"), "► Ai đua không?");  // the start-up language stays
}

}  // namespace
}  // namespace zv::lobbytest
